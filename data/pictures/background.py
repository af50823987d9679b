"""The game screen's backdrop: floor tiles under the 33 x 27 board cells, a frame, and the
four corners tinted in the colour of the contestant whose panel sits there.
background.py OUT.pcx WORKDIR"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import imagemagick as im  # noqa: E402
import pcxfile  # noqa: E402

W, H = 640, 480
LEFT, TOP, CELL, COLS, ROWS = 56, 24, 16, 33, 27
RIGHT, BOTTOM = LEFT + COLS * CELL, TOP + ROWS * CELL   # first column and row after the board

# Floor tints: base, lit edge, shaded edge, speck. Three tints keep the floor from looking flat.
TINTS = [
    ((26, 32, 50), (36, 44, 66), (18, 22, 36), (31, 38, 58)),
    ((28, 34, 54), (38, 46, 70), (19, 23, 38), (33, 40, 62)),
    ((24, 30, 47), (34, 41, 62), (17, 21, 34), (29, 36, 55)),
]
FRAME = [(70, 60, 30), (150, 120, 50), (210, 176, 80), (40, 32, 16)]
CORNERS = [((0, 0), (200, 50, 50)), ((W - 1, 0), (60, 180, 70)),
           ((0, H - 1), (60, 110, 220)), ((W - 1, H - 1), (210, 180, 40))]


def floor(x, y):
    cx, cy = (x - LEFT) // CELL, (y - TOP) // CELL
    tx, ty = (x - LEFT) % CELL, (y - TOP) % CELL
    tint = TINTS[(cx * 7 + cy * 13 + (cx * cy) % 5) % 3]
    if tx == 0 or ty == 0:
        return tint[1]
    if tx == CELL - 1 or ty == CELL - 1:
        return tint[2]
    if (tx * 5 + ty * 11 + cx * 3 + cy) % 17 == 0:
        return tint[3]
    return tint[0]


def margin(x, y):
    level = y * 8 // H
    base = (10 + level, 12 + level // 2, 28 + level)
    best = None
    for (px, py), colour in CORNERS:
        d = max(abs(x - px) / 220.0, abs(y - py) / 150.0)
        if d < 1.0:
            strength = int((1.0 - d) * 4) / 10.0   # four steps of glow
            best = tuple(int(b + (c - b) * strength * 0.55) for b, c in zip(base, colour))
    return best or base


def frame(x, y):
    """A three-pixel bevelled frame just outside the board."""
    d = max(LEFT - 1 - x, x - RIGHT, TOP - 1 - y, y - BOTTOM)
    if d == 0 or d == 3:
        return FRAME[3] if d == 3 else FRAME[0]
    return FRAME[2] if d == 1 else FRAME[1]


def pixel(x, y):
    if LEFT <= x < RIGHT and TOP <= y < BOTTOM:
        return floor(x, y)
    if LEFT - 4 <= x < RIGHT + 4 and TOP - 4 <= y < BOTTOM + 4:
        return frame(x, y)
    return margin(x, y)


def main():
    out, work = sys.argv[1], os.path.join(sys.argv[2], "background")
    os.makedirs(work, exist_ok=True)
    rgba = bytearray()
    for y in range(H):
        for x in range(W):
            rgba += bytes(pixel(x, y)) + b"\xff"
    png = os.path.join(work, "background.png")
    pcxfile.write_png(png, W, H, bytes(rgba))
    im.quantize_to_pcx(png, out, 49, work, dither=False, black_first=False)


if __name__ == "__main__":
    main()
