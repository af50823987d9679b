"""A contact sheet of the small pictures, magnified, for looking at them: preview_sprites.py OUT.png"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcxfile  # noqa: E402
import sprites  # noqa: E402

SCALE = 6
CELL = 16 * SCALE + 8


def main():
    items = sorted(sprites.all_sprites().items())
    cols = 8
    rows = (len(items) + cols - 1) // cols
    width, height = cols * CELL, rows * CELL
    canvas = bytearray(b"\x20\x26\x36\xff" * (width * height))
    for n, (name, (w, h, pixels, palette)) in enumerate(items):
        img = sprites.rgba(pixels, palette, scale=SCALE, width=w)
        ox, oy = (n % cols) * CELL + 4, (n // cols) * CELL + 4
        for y in range(h * SCALE):
            for x in range(w * SCALE):
                px = img[(y * w * SCALE + x) * 4:(y * w * SCALE + x) * 4 + 4]
                if px[3]:
                    i = ((oy + y) * width + ox + x) * 4
                    canvas[i:i + 4] = px
    pcxfile.write_png(sys.argv[1], width, height, bytes(canvas))


if __name__ == "__main__":
    main()
