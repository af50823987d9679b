"""Draws the pictures of docs/rules.md from the game's own pictures (the PCX files the build
makes in build/game/pcx), each cell on the floor the game screen shows under it.

    python3 scripts/rules_pictures.py build/game/pcx docs/rules           write them
    python3 scripts/rules_pictures.py build/game/pcx docs/rules --check   compare only

--check exits with status 1 when a kept picture differs from what the sprites give now."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "pictures"))
import pcxfile  # noqa: E402

CELL = 16
SCALE = 2
BOARD_LEFT, BOARD_TOP = 56, 24  # where the game screen puts cell (1, 1)
BEANS = {"golden": "zlata", "voracious": "zrava", "brick": "tehlova", "confusion": "zmetena",
         "invisibility": "neviditelna", "stick": "tyckova", "question": "otaznik"}
ICONS = {"voracious": "zrava", "confusion": "zmetena", "invisibility": "neviditelna", "brick": "tehlova"}
COLOURS = ["red", "green", "blue", "yellow", "white"]


def read_pcx(path):
    """An 8-bit run-length PCX with its palette: (width, height, pixels, palette)."""
    with open(path, "rb") as f:
        data = f.read()
    x0, y0, x1, y1 = (int.from_bytes(data[4 + 2 * i:6 + 2 * i], "little") for i in range(4))
    width, height = x1 - x0 + 1, y1 - y0 + 1
    line = int.from_bytes(data[66:68], "little")
    pixels, i = [], 128
    for _ in range(height):
        row = []
        while len(row) < line:
            b = data[i]
            i += 1
            if b >= 192:
                row += [data[i]] * (b - 192)
                i += 1
            else:
                row.append(b)
        pixels += row[:width]
    palette = [tuple(data[-768 + 3 * k:-765 + 3 * k]) for k in range(256)]
    return width, height, pixels, palette


class Canvas:
    def __init__(self, cells_x, cells_y, floor):
        self.w, self.h = cells_x * CELL, cells_y * CELL
        self.rgb = [(0, 0, 0)] * (self.w * self.h)
        self.floor = floor

    def cell(self, cx, cy, sprite=None, transparent=True):
        """Floor under cell (cx, cy) of the canvas, then the sprite over it (value 0 is see-through)."""
        for y in range(CELL):
            for x in range(CELL):
                self.rgb[(cy * CELL + y) * self.w + cx * CELL + x] = self.floor(cx, cy, x, y)
        if sprite is None:
            return
        w, h, pixels, palette = sprite
        for y in range(h):
            for x in range(w):
                v = pixels[y * w + x]
                if v != 0 or not transparent:
                    self.rgb[(cy * CELL + y) * self.w + cx * CELL + x] = palette[v]

    def save(self, path):
        w, h = self.w * SCALE, self.h * SCALE
        rgba = bytearray()
        for y in range(h):
            for x in range(w):
                rgba += bytes(self.rgb[(y // SCALE) * self.w + x // SCALE]) + b"\xff"
        pcxfile.write_png(path, w, h, bytes(rgba))


def make(pcx, out):
    def load(name):
        return read_pcx(os.path.join(pcx, name + ".pcx"))

    bw, _, back, back_palette = load("background")

    def floor_at(board_x, board_y):
        def floor(cx, cy, x, y):
            px = BOARD_LEFT + (board_x + cx - 1) * CELL + x
            py = BOARD_TOP + (board_y + cy - 1) * CELL + y
            return back_palette[back[py * bw + px]]
        return floor

    wall = load("stena")
    pictures = {}
    for kind, file in BEANS.items():
        pictures["bean-" + kind] = [(0, 0, load("fazulka_" + file))]
    for kind, file in ICONS.items():
        pictures["icon-" + kind] = [(0, 0, load("status_" + file))]
    pictures["wall"] = [(0, 0, wall)]
    pictures["figures"] = [(k, 0, load("panacik_%s_right" % c)) for k, c in enumerate(COLOURS)]
    # A view: the red contestant in the middle, walls, beans, a hunter two cells to the left
    # and the green contestant to the upper right.
    view = [(cx, cy, wall) for cx, cy in [(0, 0), (1, 0), (3, 2), (3, 3), (0, 4), (4, 4), (4, 0)]]
    view += [(2, 2, load("panacik_red_up")), (0, 2, load("panacik_white_right")),
             (3, 1, load("panacik_green_down")), (2, 1, load("fazulka_zlata")),
             (1, 3, load("fazulka_zmetena")), (4, 2, load("fazulka_zlata")), (2, 4, load("fazulka_tyckova"))]
    pictures["view"] = view

    for name, cells in pictures.items():
        cx_max = max(c[0] for c in cells) + 1
        cy_max = max(c[1] for c in cells) + 1
        if name == "view":
            cx_max = cy_max = 5
        canvas = Canvas(cx_max, cy_max, floor_at(10, 10))
        for cx in range(cx_max):
            for cy in range(cy_max):
                canvas.cell(cx, cy)
        for cx, cy, sprite in cells:
            canvas.cell(cx, cy, sprite, transparent=sprite is not wall)
        canvas.save(os.path.join(out, name + ".png"))
    return sorted(n + ".png" for n in pictures)


def main():
    pcx, out = sys.argv[1], sys.argv[2]
    if "--check" not in sys.argv[3:]:
        os.makedirs(out, exist_ok=True)
        make(pcx, out)
        return 0
    with tempfile.TemporaryDirectory() as fresh:
        differ = []
        for name in make(pcx, fresh):
            kept = os.path.join(out, name)
            with open(os.path.join(fresh, name), "rb") as a:
                now = a.read()
            if not os.path.exists(kept) or open(kept, "rb").read() != now:
                differ.append(name)
    for name in differ:
        print("%s differs from what the sprites give now: python3 scripts/rules_pictures.py %s %s" % (os.path.join(out, name), pcx, out))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
