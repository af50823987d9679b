"""The game's small pictures: wall, heart, beans, figures, status icons and text colours.
Every sprite has five colours: 0 is transparent (or the darkest tone where nothing is
transparent), 1 the outline, 2 the shadow, 3 the main tone and 4 the highlight."""

import math

SIZE = 16

# Figure palettes: outline, dark team colour, team colour, skin / light.
SKIN = (255, 212, 168)
TEAMS = {
    "red": [(0, 0, 0), (36, 8, 10), (160, 24, 28), (236, 56, 48), SKIN],
    "green": [(0, 0, 0), (8, 34, 12), (26, 124, 40), (76, 210, 80), SKIN],
    "blue": [(0, 0, 0), (8, 14, 44), (34, 70, 180), (86, 146, 255), SKIN],
    "yellow": [(0, 0, 0), (40, 30, 0), (186, 146, 0), (252, 222, 50), SKIN],
    # The hunters: pale robes and glowing red eyes.
    "white": [(0, 0, 0), (24, 24, 34), (122, 124, 146), (232, 234, 244), (255, 46, 36)],
}

FIGURE_RIGHT = [
    "................",
    "....111111......",
    "...13333331.....",
    "..1333334331....",
    "..13333333331...",
    "..1122222222211.",
    "...1444444441...",
    "...1444444141...",
    "...1444444441...",
    "....1444441.....",
    "....11333311....",
    "...1333333331...",
    "...1334433331...",
    "...1122222211...",
    "...121....121...",
    "...111....111...",
]

FIGURE_DOWN = [
    "................",
    ".....111111.....",
    "....13333331....",
    "...1333334331...",
    "...1333333331...",
    "..111222222111..",
    "...1444444441...",
    "...1414444141...",
    "...1444444441...",
    "....14411441....",
    "...1113333111...",
    "..133133331331..",
    "..141333333141..",
    "...1122222211...",
    "....121..121....",
    "....111..111....",
]

FIGURE_UP = [
    "................",
    ".....111111.....",
    "....13333331....",
    "...1333334331...",
    "...1333333331...",
    "..112222222211..",
    "...1222222221...",
    "...1222222221...",
    "...1222222221...",
    "....12222221....",
    "...1113333111...",
    "..133133331331..",
    "..141333333141..",
    "...1122222211...",
    "....121..121....",
    "....111..111....",
]

HUNTER_DOWN = [
    "................",
    "......1111......",
    "....11333311....",
    "...1333333331...",
    "..133333333331..",
    "..132222222231..",
    "..132442244231..",
    "..132222222231..",
    "..133333333331..",
    "..133333333331..",
    ".13333333333331.",
    ".13233333333231.",
    ".13333333333331.",
    "1333333333333331",
    "1332133223312331",
    "11.1111..1111.11",
]

HUNTER_RIGHT = [
    "................",
    "......1111......",
    "....11333311....",
    "...1333333331...",
    "..133333333331..",
    "..133333222221..",
    "..133333224421..",
    "..133333222221..",
    "..133333333331..",
    "..133333333331..",
    ".13333333333331.",
    ".13333333333231.",
    ".13333333333331.",
    "1333333333333331",
    "1332133223312331",
    "11.1111..1111.11",
]

HUNTER_UP = [
    "................",
    "......1111......",
    "....11333311....",
    "...1333333331...",
    "..133333333331..",
    "..133333333331..",
    "..133322223331..",
    "..133333333331..",
    "..133333333331..",
    "..133333333331..",
    ".13333333333331.",
    ".13233333333231.",
    ".13333333333331.",
    "1333333333333331",
    "1332133223312331",
    "11.1111..1111.11",
]

FACINGS = ["up", "right", "down", "left"]


def from_art(rows):
    assert len(rows) == SIZE and all(len(r) == SIZE for r in rows), rows
    return [0 if ch == "." else int(ch) for row in rows for ch in row]


def mirror(pixels, width=SIZE):
    out = []
    for y in range(len(pixels) // width):
        out += list(reversed(pixels[y * width:(y + 1) * width]))
    return out


def figure(team, facing):
    hunter = team == "white"
    right = HUNTER_RIGHT if hunter else FIGURE_RIGHT
    art = {"up": HUNTER_UP if hunter else FIGURE_UP,
           "down": HUNTER_DOWN if hunter else FIGURE_DOWN,
           "right": right, "left": right}[facing]
    pixels = from_art(art)
    return mirror(pixels) if facing == "left" else pixels


def outline(fill, width=SIZE, height=SIZE):
    """fill: set of (x, y) inside the shape. Returns pixels with 1 on the rim, 3 inside."""
    pixels = [0] * (width * height)
    for (x, y) in fill:
        rim = any((x + dx, y + dy) not in fill for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        pixels[y * width + x] = 1 if rim else 3
    return pixels


def shade(pixels, fill, cx, cy, rx, ry, highlight, dark_from=0.45, width=SIZE):
    """Shadow towards the lower right, a highlight spot towards the upper left."""
    hx, hy, hr = highlight
    for (x, y) in fill:
        i = y * width + x
        if pixels[i] != 3:
            continue
        px, py = x + 0.5, y + 0.5
        if (px - hx) ** 2 + (py - hy) ** 2 <= hr * hr:
            pixels[i] = 4
        elif ((px - cx) / rx) * 0.55 + ((py - cy) / ry) * 0.85 > dark_from:
            pixels[i] = 2
    return pixels


def bean_shape():
    fill = set()
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            inside = ((px - 8) / 6.7) ** 2 + ((py - 8.6) / 4.9) ** 2 <= 1.0
            dent = (px - 8) ** 2 + (py - 15.2) ** 2 <= 3.4 ** 2
            if inside and not dent:
                fill.add((x, y))
    return fill


def bean(kind):
    fill = bean_shape()
    p = shade(outline(fill), fill, 8, 8.6, 6.7, 4.9, (5.2, 6.3, 1.6))
    put = lambda x, y, v: p.__setitem__(y * SIZE + x, v)
    if kind == "zrava":  # a grin full of teeth
        for x in range(4, 12):
            put(x, 9, 1)
        for x in (4, 6, 8, 10):
            put(x, 8, 4)
            put(x + 1, 10, 4)
    elif kind == "tehlova":  # courses of brick
        for x in range(3, 13):
            put(x, 7, 2)
        for x in range(2, 14):
            put(x, 10, 2)
        for (x, y) in ((6, 5), (10, 5), (5, 8), (9, 8), (12, 8), (7, 11), (11, 11)):
            put(x, y, 2)
            if y + 1 < SIZE and p[(y + 1) * SIZE + x] == 3:
                put(x, y + 1, 2)
    elif kind == "zmetena":  # a swirl
        for step in range(60):
            t = step / 60 * 4.2 * math.pi
            r = 0.35 * t
            x, y = int(8 + r * math.cos(t)), int(8.3 + 0.75 * r * math.sin(t))
            if (x, y) in fill and p[y * SIZE + x] != 1:
                put(x, y, 4)
    elif kind == "neviditelna":  # see-through: every other pixel of the inside is missing
        for (x, y) in fill:
            if p[y * SIZE + x] != 1 and (x + y) % 2 == 0:
                put(x, y, 0)
    elif kind == "otaznik":  # a question mark
        for (x, y) in fill:
            if p[y * SIZE + x] == 4:
                put(x, y, 3)
        mark = [".111.", "11.11", "...11", "..11.", "..1..", ".....", "..1.."]
        for dy, row in enumerate(mark):
            for dx, ch in enumerate(row):
                if ch == "1":
                    put(6 + dx, 4 + dy, 4)
    elif kind == "zlata":  # a glint
        for (x, y) in ((11, 5), (12, 6), (10, 6)):
            if (x, y) in fill:
                put(x, y, 4)
    return p


def stick_bean():
    """A long, limp pole bean lying across the cell."""
    fill = set()
    ax, ay, bx, by = 3.0, 12.5, 13.0, 3.5
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
            qx, qy = ax + t * (bx - ax), ay + t * (by - ay)
            radius = 2.1 + 0.5 * math.sin(t * math.pi * 4) ** 2
            if (px - qx) ** 2 + (py - qy) ** 2 <= radius * radius:
                fill.add((x, y))
    p = outline(fill)
    for (x, y) in fill:
        i = y * SIZE + x
        if p[i] == 3 and (x + y) >= 17:
            p[i] = 2
    for (x, y) in ((5, 10), (8, 7), (11, 4)):
        if p[y * SIZE + x] == 3:
            p[y * SIZE + x] = 4
    # the stalk
    for (x, y) in ((14, 2), (15, 1)):
        p[y * SIZE + x] = 1
    return p


BEANS = {
    "zlata": [(0, 0, 0), (80, 44, 0), (196, 124, 8), (252, 204, 40), (255, 252, 210)],
    "zrava": [(0, 0, 0), (44, 0, 4), (150, 16, 24), (232, 40, 44), (255, 255, 255)],
    "tehlova": [(0, 0, 0), (56, 20, 8), (128, 56, 26), (206, 102, 52), (246, 178, 126)],
    "zmetena": [(0, 0, 0), (36, 0, 56), (108, 36, 160), (172, 82, 226), (246, 206, 255)],
    "neviditelna": [(0, 0, 0), (96, 160, 190), (156, 206, 226), (206, 238, 248), (255, 255, 255)],
    "tyckova": [(0, 0, 0), (34, 28, 6), (98, 94, 30), (150, 146, 54), (214, 206, 124)],
    "otaznik": [(0, 0, 0), (0, 20, 64), (22, 72, 176), (52, 124, 236), (255, 255, 255)],
}


def bean_pixels(kind):
    return stick_bean() if kind == "tyckova" else bean(kind)


def heart():
    fill = set()
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = (x + 0.5 - 8) / 6.6, (9.2 - (y + 0.5)) / 6.6
            # the classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0
            if (px * px + py * py - 1) ** 3 - px * px * py ** 3 <= 0:
                fill.add((x, y))
    return shade(outline(fill), fill, 8, 8, 6, 6, (5.0, 6.0, 1.3), dark_from=0.5)


WALL = [(16, 18, 28), (50, 56, 80), (80, 88, 118), (110, 120, 152), (164, 174, 204)]


def wall():
    """Stone blocks in two courses; the joints line up across neighbouring cells."""
    p = [3] * (SIZE * SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            course = y // 8
            yy = y % 8
            xx = (x + (8 if course else 0)) % 16
            if yy == 7 or xx == 15:
                v = 0
            elif yy == 0 or xx == 0:
                v = 4
            elif yy == 6 or xx == 14:
                v = 1
            else:
                v = 3 if (x * 7 + y * 13) % 11 else 2
            p[y * SIZE + x] = v
    return p


def status_voracious():
    """Open jaws."""
    fill = set()
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5 - 8, y + 0.5 - 8
            angle = math.atan2(-py, px)
            if px * px + py * py <= 7.3 ** 2 and not (-0.62 < angle < 0.62):
                fill.add((x, y))
    p = shade(outline(fill), fill, 8, 8, 7, 7, (5.5, 4.5, 1.4))
    for (x, y) in ((11, 5), (13, 6), (11, 10), (13, 9)):
        p[y * SIZE + x] = 4
    p[4 * SIZE + 7] = 1  # the eye
    return p


def status_confused():
    """A spinning spiral with stars."""
    fill = {(x, y) for y in range(SIZE) for x in range(SIZE) if (x + 0.5 - 8) ** 2 + (y + 0.5 - 8) ** 2 <= 7.4 ** 2}
    p = outline(fill)
    for step in range(140):
        t = step / 140 * 5.0 * math.pi
        r = 0.42 * t
        x, y = int(8 + r * math.cos(t)), int(8 + r * math.sin(t))
        if (x, y) in fill and p[y * SIZE + x] == 3:
            p[y * SIZE + x] = 4
    for (x, y) in fill:
        if p[y * SIZE + x] == 3 and (x - 8) + (y - 8) > 5:
            p[y * SIZE + x] = 2
    return p


def status_invisible():
    """A ghost one can see through."""
    fill = set()
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            head = (px - 8) ** 2 + (py - 7) ** 2 <= 6.2 ** 2
            body = 1.8 <= px <= 14.2 and 7 <= py <= 14.6 - (1.4 if int(px) % 4 in (1, 2) else 0)
            if head or body:
                fill.add((x, y))
    p = outline(fill)
    for (x, y) in fill:
        if p[y * SIZE + x] == 3 and (x + y) % 2:
            p[y * SIZE + x] = 2
    for (x, y) in ((5, 6), (6, 6), (5, 7), (6, 7), (10, 6), (11, 6), (10, 7), (11, 7)):
        p[y * SIZE + x] = 4
    return p


def status_brick():
    """A small stack of bricks."""
    p = [0] * (SIZE * SIZE)
    bricks = [(1, 9, 7, 5), (8, 9, 7, 5), (4, 3, 8, 5)]
    for (bx, by, bw, bh) in bricks:
        for y in range(by, by + bh):
            for x in range(bx, bx + bw):
                if x in (bx, bx + bw - 1) or y in (by, by + bh - 1):
                    v = 1
                elif y == by + 1 or x == bx + 1:
                    v = 4
                elif y == by + bh - 2:
                    v = 2
                else:
                    v = 3
                p[y * SIZE + x] = v
    return p


STATUS = {
    "zrava": (status_voracious, BEANS["zrava"]),
    "zmetena": (status_confused, BEANS["zmetena"]),
    "neviditelna": (status_invisible, BEANS["neviditelna"]),
    "tehlova": (status_brick, BEANS["tehlova"]),
}

# Text colours for scores and the results table: 0 is the outline, 4 the letters' own colour.
TEXT = {
    "red": [(20, 0, 0), (110, 16, 16), (180, 36, 32), (236, 64, 52), (255, 108, 88)],
    "green": [(0, 18, 0), (14, 90, 20), (34, 150, 44), (70, 210, 74), (130, 255, 120)],
    "blue": [(0, 4, 28), (20, 46, 130), (42, 92, 200), (80, 148, 255), (140, 196, 255)],
    "yellow": [(20, 16, 0), (120, 96, 0), (190, 156, 0), (246, 214, 30), (255, 240, 120)],
}


def all_sprites():
    """name -> (width, height, pixels, palette) for every small picture, by game path."""
    out = {}
    out["stena"] = (SIZE, SIZE, wall(), WALL)
    out["heart"] = (SIZE, SIZE, heart(), TEAMS["red"])
    for kind, pal in BEANS.items():
        out["fazulka_" + kind] = (SIZE, SIZE, bean_pixels(kind), pal)
    for team, pal in TEAMS.items():
        for facing in FACINGS:
            out["panacik_%s_%s" % (team, facing)] = (SIZE, SIZE, figure(team, facing), pal)
    for name, (make, pal) in STATUS.items():
        out["status_" + name] = (SIZE, SIZE, make(), pal)
    for name, pal in TEXT.items():
        out["text_" + name] = (5, 1, [0, 1, 2, 3, 4], pal)
    return out


def rgba(pixels, palette, transparent=True, scale=1, width=SIZE):
    """The sprite as RGBA bytes, each pixel scale x scale, value 0 clear when transparent."""
    height = len(pixels) // width
    out = bytearray()
    for y in range(height * scale):
        for x in range(width * scale):
            v = pixels[(y // scale) * width + x // scale]
            if v == 0 and transparent:
                out += b"\0\0\0\0"
            else:
                out += bytes(palette[v]) + b"\xff"
    return bytes(out)
