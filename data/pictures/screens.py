"""The full-screen pictures of the show and the results backdrop:
screens.py NAME OUT.pcx WORKDIR"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import decor  # noqa: E402
import imagemagick as im  # noqa: E402

W, H = 640, 480
GOLD_TOP, GOLD_BOTTOM = "#fff4b0", "#d88a10"
TEAM_COLOURS = {"red": "#ff5a48", "green": "#5ee070", "blue": "#6aa8ff", "yellow": "#ffe040"}
CONTESTANTS = [("The Brambloq", "red"), ("Zentrax", "green"), ("biflak", "blue"), ("Bystry Vorn", "yellow")]
CONFETTI = ["#ff5a48", "#5ee070", "#6aa8ff", "#ffe040", "#ffffff", "#c070ff"]


def night(work, seed, top="#0a1030", bottom="#2a0c40"):
    """The common backdrop: a deep gradient with a faint maze behind everything."""
    maze = decor.maze_png(work, "maze%d" % seed, 20, 15, 16, (120, 140, 255), 26, seed)
    return im.backdrop(W, H, top, bottom) + im.overlay(maze, 0, 0)


def title_bar(work, words, y=28, size=44):
    return im.gradient_text(W, H, 0, y, words, size, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=6)


def hazard_stripes(y0, height):
    args = ["-fill", "#ffcc00", "-draw", "rectangle 0,%d %d,%d" % (y0, W - 1, y0 + height - 1), "-fill", "#101010"]
    for x in range(-height, W + height, 48):
        args += ["-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (
            x, y0 + height - 1, x + 24, y0 + height - 1, x + 24 + height, y0, x + height, y0)]
    return args


def warning(work):
    args = ["-size", "%dx%d" % (W, H), "gradient:#1a0000-#000000"]
    args += hazard_stripes(0, 36) + hazard_stripes(H - 36, 36)
    args += im.shadowed_text(W, H, 0, 70, "WARNING", 96, "#ffcc00", font=im.BOLD, stroke="#7a1000", stroke_width=3)
    lines = ["This show contains fast bots, hungry hunters,",
             "sudden walls and flashing beans.",
             "",
             "Contestants may be eaten at any moment.",
             "Viewers are kindly asked not to eat",
             "the beans on the screen."]
    for n, line in enumerate(lines):
        args += im.shadowed_text(W, H, 0, 225 + 30 * n, line, 22, "#f0f0f0", font=im.SANS, blur=2, offset=2)
    return args


def proved_by(work):
    w, h = 280, 92
    args = ["-size", "%dx%d" % (w, h), "xc:black",
            "-fill", "#3a2a00", "-draw", "roundrectangle 2,2 %d,%d 18,18" % (w - 3, h - 3),
            "(", "-size", "%dx%d" % (w - 12, h - 12), "gradient:#2a2a50-#0a0a20", ")",
            "-gravity", "NorthWest", "-geometry", "+6+6", "-compose", "Over", "-composite", "+geometry",
            "-fill", "none", "-stroke", "#e0a020", "-strokewidth", "3",
            "-draw", "roundrectangle 4,4 %d,%d 16,16" % (w - 5, h - 5), "-stroke", "none"]
    args += im.text(22, 20, "proved by", 20, "#d8d8f0", font=im.SANS, gravity="NorthWest")
    args += im.gradient_text(w, h, 22, 8, "QX", 64, GOLD_TOP, GOLD_BOTTOM, gravity="NorthEast",
                             stroke="#2a1200", stroke_width=4)
    args += im.text(22, 52, "maze tested", 14, "#9090b8", font=im.SANS, gravity="NorthWest")
    return args


def intro_title(work):
    args = night(work, 11)
    args += im.shadowed_text(W, H, 0, 86, "welcome to the", 26, "#c8d0ff", font=im.SANS)
    args += ["(", "-size", "%dx%d" % (W, H), "xc:none"] + im.text(8, 130, "ARENA", 150, "#000000", gravity="North")
    args += ["-blur", "0x8", ")", "-compose", "Over", "-composite"]
    args += im.gradient_text(W, H, 0, 122, "ARENA", 150, GOLD_TOP, GOLD_BOTTOM, stroke="#3a1800", stroke_width=10)
    args += im.shadowed_text(W, H, 0, 320, "THE BEAN MAZE CHAMPIONSHIP", 28, "#ffffff")
    args += im.shadowed_text(W, H, 0, 400, "74 games  -  500 turns each  -  4 bots  -  4 hunters", 18,
                             "#a8b0e0", font=im.SANS)
    for n, (name, team) in enumerate(CONTESTANTS):
        args += im.overlay(decor.sprite_png(work, "panacik_%s_right" % team, 3), 40 + n * 56, 16)
        args += im.overlay(decor.sprite_png(work, "panacik_white_left", 3), W - 88 - n * 56, 16) if n < 2 else []
    return args


def intro_contestants(work):
    args = night(work, 12, "#06142a", "#10301a")
    args += title_bar(work, "THE CONTESTANTS")
    for n, (name, team) in enumerate(CONTESTANTS):
        cx, cy = 40 + (n % 2) * 300, 120 + (n // 2) * 170
        args += ["-fill", "#00000070", "-draw", "roundrectangle %d,%d %d,%d 16,16" % (cx, cy, cx + 260, cy + 150)]
        args += ["-fill", "none", "-stroke", TEAM_COLOURS[team], "-strokewidth", "2",
                 "-draw", "roundrectangle %d,%d %d,%d 16,16" % (cx, cy, cx + 260, cy + 150), "-stroke", "none"]
        args += im.overlay(decor.sprite_png(work, "panacik_%s_down" % team, 7), cx + 10, cy + 10)
        args += im.text(cx + 128, cy + 40, "Seat %d" % (n + 1), 16, "#c0c8e8", font=im.SANS)
        size = 24 if len(name) <= 8 else 19
        args += im.shadowed_text(W, H, cx + 128, cy + 70, name, size, TEAM_COLOURS[team], gravity="NorthWest",
                                 blur=2, offset=2)
    return args


def intro_hunters(work):
    args = night(work, 13, "#1a0610", "#050510")
    args += title_bar(work, "THE HUNTERS")
    for n, facing in enumerate(["right", "down", "down", "left"]):
        args += im.overlay(decor.sprite_png(work, "panacik_white_" + facing, 7), 60 + n * 136, 120)
    lines = [("Four hunters roam every maze.", "#ffffff"),
             ("Whoever they catch loses a life.", "#ffffff"),
             ("Three lives per game - use them well!", "#ff7060"),
             ("Only a voracious bot dares to bite back.", "#ffe040")]
    for n, (line, colour) in enumerate(lines):
        args += im.shadowed_text(W, H, 0, 270 + 44 * n, line, 24, colour, font=im.BOLD, blur=2, offset=2)
    for n in range(3):
        args += im.overlay(decor.sprite_png(work, "heart", 2), 270 + n * 36, 440)
    return args


def intro_beans(work):
    args = night(work, 14, "#0a1a10", "#061020")
    args += title_bar(work, "THE BEANS")
    beans = [("zlata", "Golden bean", "+1 point"),
             ("zrava", "Voracious bean", "eat the others, 7 turns"),
             ("tehlova", "Brick bean", "build or break a wall"),
             ("zmetena", "Confusion bean", "scrambled moves, 7 turns"),
             ("neviditelna", "Invisibility bean", "unseen for 7 turns"),
             ("tyckova", "Stick bean", "-3 points. Yuck!"),
             ("otaznik", "Question bean", "a surprise effect")]
    for n, (kind, name, effect) in enumerate(beans):
        col, row = n % 2, n // 2
        if n == 6:
            col = 0.5
        x, y = int(36 + col * 300), 100 + row * 92
        args += im.overlay(decor.sprite_png(work, "fazulka_" + kind, 4), x, y)
        args += im.shadowed_text(W, H, x + 76, y + 10, name, 21, "#ffffff", gravity="NorthWest", blur=2, offset=2)
        args += im.text(x + 76, y + 38, effect, 17, "#b8e8b0", font=im.SANS)
    return args


def logo_master(work):
    """The logo once, large, on black: a gold ring and the name across it."""
    w, h = 600, 420
    args = ["-size", "%dx%d" % (w, h), "xc:black",
            "-fill", "#1c2860", "-draw", "circle 300,210 300,22",
            "-fill", "none", "-stroke", "#f0b030", "-strokewidth", "14", "-draw", "circle 300,210 300,28",
            "-stroke", "#fff0a0", "-strokewidth", "3", "-draw", "circle 300,210 300,26", "-stroke", "none"]
    maze = decor.maze_png(work, "logomaze", 13, 13, 14, (110, 140, 255), 70, 77)
    args += ["(", maze, "(", "-size", "378x378", "xc:black", "-fill", "white", "-draw", "circle 189,189 189,14", ")",
             "-alpha", "off", "-compose", "Multiply", "-composite", ")",
             "-gravity", "NorthWest", "-geometry", "+111+21", "-compose", "Screen", "-composite", "+geometry"]
    args += ["(", "-size", "%dx%d" % (w, h), "xc:none"] + im.text(6, 136, "ARENA", 140, "#000000", gravity="North")
    args += ["-blur", "0x6", ")", "-compose", "Over", "-composite"]
    args += im.gradient_text(w, h, 0, 128, "ARENA", 140, GOLD_TOP, GOLD_BOTTOM, stroke="#3a1800", stroke_width=10)
    args += im.shadowed_text(w, h, 0, 318, "BEAN MAZE CHAMPIONSHIP", 22, "#ffffff", blur=2, offset=2)
    for n, (name, team) in enumerate(CONTESTANTS):
        args += im.overlay(decor.sprite_png(work, "panacik_%s_down" % team, 3), 204 + n * 50, 62)
    return args, w, h


def logo_frame(size):
    def make(work):
        path = im.render_rgb(logo_master(work)[0], work, "logo_master")
        width = max(2, round(600 * size / 300))
        return ["-size", "%dx%d" % (W, H), "xc:black",
                "(", path, "-filter", "Lanczos", "-resize", "%dx" % width, ")",
                "-gravity", "Center", "-compose", "Over", "-composite"]
    return make


def results(work):
    args = night(work, 21, "#0c0c28", "#200a28")
    args += title_bar(work, "FINAL STANDINGS", y=24, size=40)
    for place, y in ((1, 140), (2, 210), (3, 280), (4, 350)):
        args += ["-fill", "#00000080", "-draw", "roundrectangle 24,%d 500,%d 10,10" % (y - 30, y + 12)]
        label = {1: "1st", 2: "2nd", 3: "3rd", 4: "4th"}[place]
        colour = {1: "#ffd040", 2: "#d8dce8", 3: "#e09050", 4: "#8890b0"}[place]
        args += im.shadowed_text(W, H, 40, y - 27, label, 26, colour, gravity="NorthWest", blur=2, offset=2)
    args += trophy(560, 140)
    args += im.shadowed_text(W, H, 0, 410, "74 games played. Thank you, bots!", 20, "#b8c0e8", font=im.SANS)
    return args


def trophy(cx, top):
    gold, dark, light = "#e8a820", "#7a4a00", "#fff0a0"
    return ["-stroke", dark, "-strokewidth", "3", "-fill", "none",
            "-draw", "ellipse %d,%d 22,26 90,270" % (cx - 44, top + 40),
            "-draw", "ellipse %d,%d 22,26 270,90" % (cx + 44, top + 40),
            "-fill", gold, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (
                cx - 48, top, cx + 48, top, cx + 30, top + 80, cx - 30, top + 80),
            "-draw", "ellipse %d,%d 30,18 0,180" % (cx, top + 78),
            "-draw", "rectangle %d,%d %d,%d" % (cx - 8, top + 92, cx + 8, top + 130),
            "-draw", "roundrectangle %d,%d %d,%d 4,4" % (cx - 40, top + 130, cx + 40, top + 150),
            "-draw", "roundrectangle %d,%d %d,%d 4,4" % (cx - 48, top + 150, cx + 48, top + 170),
            "-stroke", "none", "-fill", light, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (
                cx - 36, top + 6, cx - 24, top + 6, cx - 14, top + 66, cx - 22, top + 66),
            "-fill", dark] + im.text(cx - 11, top + 22, "1", 40, dark, gravity="NorthWest")


def outro(n):
    def make(work):
        return OUTROS[n](work)
    return make


def outro_series(work):
    args = night(work, 31, "#200830", "#081028")
    args += decor.confetti(W, H, 160, 5, CONFETTI)
    args += im.gradient_text(W, H, 0, 150, "WHAT A SERIES!", 64, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200",
                             stroke_width=8)
    args += im.shadowed_text(W, H, 0, 260, "74 mazes, 37000 turns, countless beans.", 22, "#ffffff", font=im.SANS)
    return args


def outro_bots(work):
    args = night(work, 32, "#06142a", "#10301a")
    args += title_bar(work, "STARRING")
    for n, (name, team) in enumerate(CONTESTANTS):
        y = 110 + n * 84
        args += im.overlay(decor.sprite_png(work, "panacik_%s_right" % team, 4), 150, y)
        args += im.shadowed_text(W, H, 240, y + 14, name, 32, TEAM_COLOURS[team], gravity="NorthWest")
    return args


def outro_hunters(work):
    args = night(work, 33, "#1a0610", "#050510")
    args += title_bar(work, "AND THE HUNTERS")
    for n, facing in enumerate(["right", "right", "left", "left"]):
        args += im.overlay(decor.sprite_png(work, "panacik_white_" + facing, 6), 40 + n * 150 + (20 if n > 1 else 0), 130)
    args += im.shadowed_text(W, H, 0, 270, "gorvel2", 40, "#ffffff")
    args += im.shadowed_text(W, H, 0, 330, "four times over, never tired, always hungry", 20, "#ff8070", font=im.SANS)
    return args


def outro_maze(work):
    args = ["-size", "%dx%d" % (W, H), "xc:#141a2c"]
    walls = decor.wall_maze_png(work, "outromaze", 19, 14, 99)
    args += im.overlay(walls, 16, 0)
    args += ["-fill", "#000000a8", "-draw", "roundrectangle 90,170 550,310 20,20"]
    args += im.gradient_text(W, H, 0, 186, "THE MAZES", 48, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=6)
    args += im.shadowed_text(W, H, 0, 258, "freshly built for every game, 33 x 27 cells", 19, "#ffffff", font=im.SANS)
    return args


def outro_beans(work):
    args = night(work, 35, "#0a1a10", "#061020")
    rnd = decor.Lcg(123)
    kinds = ["zlata", "zlata", "zlata", "zrava", "tehlova", "zmetena", "neviditelna", "tyckova", "otaznik"]
    for _ in range(46):
        x, y = rnd.next(W - 48), rnd.next(H - 48)
        if 150 < y < 330:
            continue
        args += im.overlay(decor.sprite_png(work, "fazulka_" + kinds[rnd.next(len(kinds))], 2 + rnd.next(2)), x, y)
    args += im.gradient_text(W, H, 0, 170, "THE BEANS", 56, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=6)
    args += im.shadowed_text(W, H, 0, 250, "grown on site, eaten on sight", 24, "#ffffff", font=im.SANS)
    return args


def outro_music(work):
    args = night(work, 36, "#101040", "#300830")
    staff_top = 150
    for n in range(5):
        args += ["-fill", "#ffffff50", "-draw", "rectangle 40,%d 600,%d" % (staff_top + 14 * n, staff_top + 14 * n + 1)]
    rnd = decor.Lcg(7)
    for n in range(14):
        x = 70 + n * 38
        y = staff_top - 10 + rnd.next(9) * 7
        colour = CONFETTI[n % 4]
        args += ["-fill", colour, "-draw", "ellipse %d,%d 8,6 0,360" % (x, y + 40),
                 "-draw", "rectangle %d,%d %d,%d" % (x + 6, y + 4, x + 8, y + 40)]
    args += im.gradient_text(W, H, 0, 40, "MUSIC", 56, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=6)
    args += im.shadowed_text(W, H, 0, 290, "played on our own little synthesiser:", 22, "#ffffff", font=im.SANS)
    args += im.shadowed_text(W, H, 0, 326, "square waves, a bass line and a drum machine", 22, "#ffffff", font=im.SANS)
    return args


def outro_thanks(work):
    args = night(work, 37, "#200830", "#081028")
    args += decor.confetti(W, H, 80, 9, CONFETTI)
    args += im.gradient_text(W, H, 0, 140, "THANK YOU", 80, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=8)
    args += im.shadowed_text(W, H, 0, 260, "to the bot authors, the hunters", 24, "#ffffff", font=im.SANS)
    args += im.shadowed_text(W, H, 0, 296, "and to everyone watching", 24, "#ffffff", font=im.SANS)
    for n in range(3):
        args += im.overlay(decor.sprite_png(work, "heart", 3), 248 + n * 50, 350)
    return args


def outro_next(work):
    args = night(work, 38, "#0a1030", "#2a0c40")
    args += im.shadowed_text(W, H, 0, 150, "SEE YOU AT THE", 36, "#ffffff")
    args += im.gradient_text(W, H, 0, 200, "NEXT ARENA", 72, GOLD_TOP, GOLD_BOTTOM, stroke="#2a1200", stroke_width=8)
    args += im.shadowed_text(W, H, 0, 320, "sharpen your bots", 22, "#c8d0ff", font=im.SANS)
    for n, (name, team) in enumerate(CONTESTANTS):
        args += im.overlay(decor.sprite_png(work, "panacik_%s_up" % team, 4), 200 + n * 64, 380)
    return args


OUTROS = {1: outro_series, 2: outro_bots, 3: outro_hunters, 4: outro_maze,
          5: outro_beans, 6: outro_music, 7: outro_thanks, 8: outro_next}


def final_logo(work):
    path = im.render_rgb(logo_master(work)[0], work, "logo_master")
    return ["-size", "%dx%d" % (W, H), "xc:black",
            "(", path, "-resize", "480x", ")", "-gravity", "North", "-geometry", "+0+40", "-compose", "Over",
            "-composite", "+geometry"] + im.shadowed_text(W, H, 0, 420, "thanks for watching", 20, "#c0c0c0", font=im.SANS)


# name -> (drawing, colour count, transparent-friendly black first)
PICTURES = {
    "warning": (warning, 200),
    "provedbyQX": (proved_by, 200),
    "inoutro/intro_1": (intro_title, 200),
    "inoutro/intro_2": (intro_contestants, 200),
    "inoutro/intro_3": (intro_hunters, 200),
    "inoutro/intro_4": (intro_beans, 200),
    "results": (results, 200),
    "zvblogo": (final_logo, 20),
}
for _size in (5, 10, 20, 30, 40, 60, 80, 100, 150, 200, 250, 300):
    PICTURES["logo/logo%d" % _size] = (logo_frame(_size), 100)
for _n in range(1, 9):
    PICTURES["inoutro/outro_%d" % _n] = (outro(_n), 200)


def main():
    name, out, work = sys.argv[1], sys.argv[2], sys.argv[3]
    draw, colours = PICTURES[name]
    work = os.path.join(work, name.replace("/", "_"))
    os.makedirs(work, exist_ok=True)
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    png = im.render_rgb(draw(work), work, "picture")
    im.quantize_to_pcx(png, out, colours, work, dither=colours > 20)


if __name__ == "__main__":
    main()
