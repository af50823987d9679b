"""Decorations drawn in Python and handed to ImageMagick as PNG: magnified sprites, a maze
pattern and confetti. All random choices come from a fixed-seed generator of our own, so
every build draws the same pictures."""

import os

import pcxfile
import sprites


class Lcg:
    """A small linear congruential generator; the same sequence on every platform."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, n):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def sprite_png(work, name, scale):
    """The named game sprite magnified, value 0 clear."""
    path = os.path.join(work, "%s_x%d.png" % (name, scale))
    w, h, pixels, palette = sprites.all_sprites()[name]
    pcxfile.write_png(path, w * scale, h * scale, sprites.rgba(pixels, palette, True, scale, w))
    return path


def maze_cells(cols, rows, seed):
    """A perfect maze by depth-first carving: the set of open (x, y) cells on a grid of
    2*cols+1 by 2*rows+1, walls everywhere else."""
    rnd = Lcg(seed)
    open_cells = {(1, 1)}
    stack = [(1, 1)]
    while stack:
        x, y = stack[-1]
        options = [(dx, dy) for dx, dy in ((2, 0), (-2, 0), (0, 2), (0, -2))
                   if 0 < x + dx < 2 * cols and 0 < y + dy < 2 * rows and (x + dx, y + dy) not in open_cells]
        if not options:
            stack.pop()
            continue
        dx, dy = options[rnd.next(len(options))]
        open_cells.add((x + dx // 2, y + dy // 2))
        open_cells.add((x + dx, y + dy))
        stack.append((x + dx, y + dy))
    return open_cells


def maze_png(work, name, cols, rows, cell, colour, alpha, seed):
    """Maze walls as translucent squares of `cell` pixels."""
    gw, gh = 2 * cols + 1, 2 * rows + 1
    open_cells = maze_cells(cols, rows, seed)
    w, h = gw * cell, gh * cell
    wall = bytes(colour) + bytes((alpha,))
    clear = b"\0\0\0\0"
    rows_out = []
    for gy in range(gh):
        line = b"".join((clear if (gx, gy) in open_cells else wall) * cell for gx in range(gw))
        rows_out.append(line * cell)
    path = os.path.join(work, name + ".png")
    pcxfile.write_png(path, w, h, b"".join(rows_out))
    return path


def wall_maze_png(work, name, cols, rows, seed, scale=1):
    """A maze built of the game's own wall tile, floor left clear."""
    gw, gh = 2 * cols + 1, 2 * rows + 1
    open_cells = maze_cells(cols, rows, seed)
    tw, th, tile, palette = sprites.all_sprites()["stena"]
    size = 16 * scale
    w, h = gw * size, gh * size
    out = bytearray(w * h * 4)
    tile_rgba = sprites.rgba(tile, palette, False, scale, tw)
    for gy in range(gh):
        for gx in range(gw):
            if (gx, gy) in open_cells:
                continue
            for y in range(size):
                src = tile_rgba[y * size * 4:(y + 1) * size * 4]
                at = ((gy * size + y) * w + gx * size) * 4
                out[at:at + size * 4] = src
    path = os.path.join(work, name + ".png")
    pcxfile.write_png(path, w, h, bytes(out))
    return path


def confetti(w, h, count, seed, colours):
    """ImageMagick draw arguments for small tilted confetti rectangles."""
    rnd = Lcg(seed)
    args = []
    for _ in range(count):
        x, y = rnd.next(w), rnd.next(h)
        c = colours[rnd.next(len(colours))]
        dx, dy = 2 + rnd.next(6), 2 + rnd.next(6)
        args += ["-fill", c, "-draw", "polygon %d,%d %d,%d %d,%d %d,%d" % (
            x, y, x + dx, y + dy // 2, x + dx - dy // 2, y + dy + 2, x - dy // 2, y + dy)]
    return args
