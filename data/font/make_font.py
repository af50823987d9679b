"""Draws the font picture at twice its size in two colours, with its layout marks:
make_font.py OUT.pcx. pcxscale then shrinks it by 2 into five shades.

Layout, in the coordinates of the final 640x480 picture:
- the marker column 4 holds one bar per glyph line, covering the line's rows (tallest
  glyph top to deepest descender);
- the baseline column 6 is ink from the bar's top down to the baseline row only;
- the first line also has a dot at column 3 in the bar's first row and ink in columns 4..7
  on its second row, which is how a reader finds both columns;
- above each bar, a row pair of dashes gives every glyph's first and last column.
Every mark covers whole 2x2 blocks of the large picture, so it stays solid ink after the
shrink, and the glyphs keep three clear columns between each other and two clear rows
above and below their line."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures"))
import pcxfile  # noqa: E402

CHARACTERS = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ" "abcdefghijklmnopqrstuvwxyz" "0123456789"
              " !-():;,./?'\"=+_")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
POINTS = 34          # em of the large picture in pixels: 17 pixels in the game
CELL_W, CELL_H, CELL_BASE = 80, 100, 64
SPACE_WIDTH = 5      # columns of the space glyph
EXTRA = 1            # clear column added to every glyph's right for letter spacing
GLYPHS_PER_LINE = 20
W, H = 640, 480
MARKER, BASELINE_COL, FIRST_GLYPH_COL = 4, 6, 16
LINE_PITCH = 44


def render_cells():
    """Every character in its own cell of one strip, as a grey map (0 = ink)."""
    args = ["convert", "-size", "%dx%d" % (CELL_W * len(CHARACTERS), CELL_H), "xc:white",
            "-font", FONT, "-pointsize", str(POINTS), "-fill", "black", "-density", "72"]
    for i, ch in enumerate(CHARACTERS):
        if ch != " ":
            args += ["-annotate", "+%d+%d" % (i * CELL_W + 16, CELL_BASE), ch]
    args += ["-depth", "8", "gray:-"]
    env = dict(os.environ, MAGICK_THREAD_LIMIT="1")
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, env=env).stdout


def glyph_bitmaps():
    strip = render_cells()
    width = CELL_W * len(CHARACTERS)
    glyphs = []
    for i, ch in enumerate(CHARACTERS):
        ink = set()
        for y in range(CELL_H):
            row = strip[y * width + i * CELL_W:y * width + (i + 1) * CELL_W]
            for x, v in enumerate(row):
                if v < 128:
                    ink.add((x, y - CELL_BASE))   # y relative to the baseline, negative above
        glyphs.append(ink)
    return glyphs


def main():
    out = sys.argv[1]
    glyphs = glyph_bitmaps()
    top = min(y for g in glyphs for (_, y) in g)       # large rows above the baseline (< 0)
    bottom = max(y for g in glyphs for (_, y) in g)
    # In the small picture a large row r lies in small row floor(r / 2); the baseline row is
    # the last row of letters such as "H", the one just above large row 0.
    asc = (-top + 1) // 2         # small rows from the bar's top down to the baseline row
    desc = (bottom + 2) // 2      # small rows below the baseline row

    big = bytearray(2 * W * 2 * H)

    def ink(sx, sy):  # one small pixel as a solid 2x2 block
        for dy in (0, 1):
            for dx in (0, 1):
                big[(2 * sy + dy) * 2 * W + 2 * sx + dx] = 1

    line_starts = []
    lines = [list(range(i, min(i + GLYPHS_PER_LINE, len(CHARACTERS))))
             for i in range(0, len(CHARACTERS), GLYPHS_PER_LINE)]
    for n, members in enumerate(lines):
        bar_top = 20 + n * LINE_PITCH + 8
        baseline = bar_top + asc - 1
        bar_end = baseline + desc + 1
        line_starts.append(bar_top)
        for y in range(bar_top, bar_end):
            ink(MARKER, y)
        for y in range(bar_top, baseline + 1):
            ink(BASELINE_COL, y)
        if n == 0:
            ink(MARKER - 1, bar_top)
            for x in range(MARKER, BASELINE_COL + 2):
                ink(x, bar_top + 1)
        x = FIRST_GLYPH_COL
        for i in members:
            g = glyphs[i]
            if g:
                gx0 = min(px for (px, _) in g)
                gx1 = max(px for (px, _) in g)
                for (px, py) in g:
                    bx = 2 * x + px - gx0
                    by = 2 * (baseline + 1) + py
                    big[by * 2 * W + bx] = 1
                right = (2 * x + gx1 - gx0) // 2 + EXTRA
            else:
                right = x + SPACE_WIDTH - 1
            for dx in range(x, right + 1):
                ink(dx, bar_top - 5)
                ink(dx, bar_top - 4)
            x = right + 4
        if x > W - 4:
            raise SystemExit("font line %d too wide" % (n + 1))
    palette = [(255, 255, 255), (0, 0, 0)]
    pcxfile.write_pcx(out, 2 * W, 2 * H, bytes(big), palette, 2)


if __name__ == "__main__":
    main()
