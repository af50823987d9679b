#!/usr/bin/env python3
"""Beanpicker, an outside bot for arena in plain Python (standard library only).

It walks to the nearest good bean it can see, keeps away from hunters and bad beans, and
otherwise wanders along corridors. Try it: ARENA_SEAT_1='python3 examples/python/bot.py'
"""
import sys

WALL, HUNTER = 0x1, 0x2
GOOD = 0x10 | 0x20 | 0x40 | 0x100  # golden, voracious, brick and invisibility beans
BAD = 0x80 | 0x200 | 0x400         # confusion, stick and question-mark beans
STEPS = {1: (0, -1), 2: (1, 0), 3: (0, 1), 4: (-1, 0)}  # move code: (dx, dy)
OPPOSITE = {1: 3, 2: 4, 3: 1, 4: 2}


def cell(cells, dx, dy):
    """The cell word at offset (dx, dy); the window is sent row by row from the top."""
    if -2 <= dx <= 2 and -2 <= dy <= 2:
        return cells[(dy + 2) * 5 + dx + 2]
    return 0


def unsafe(cells, dx, dy):
    """A hunter on the cell or next to it could catch us there."""
    return any(cell(cells, dx + ex, dy + ey) & HUNTER
               for ex, ey in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)))


def open_steps(cells, avoid_bad):
    return [m for m, (dx, dy) in STEPS.items()
            if not cell(cells, dx, dy) & WALL and not unsafe(cells, dx, dy)
            and not (avoid_bad and cell(cells, dx, dy) & BAD)]


def nearest_bean(cells):
    """First step of a shortest safe path to a good bean in the window, or None."""
    queue = [(dx, dy, m) for m, (dx, dy) in STEPS.items()]
    seen = {(0, 0)}
    while queue:
        x, y, first = queue.pop(0)
        w = cell(cells, x, y)
        if (x, y) in seen or not (-2 <= x <= 2 and -2 <= y <= 2):
            continue
        seen.add((x, y))
        if w & WALL or w & BAD or unsafe(cells, x, y):
            continue
        if w & GOOD:
            return first
        queue.extend((x + dx, y + dy, first) for dx, dy in STEPS.values())
    return None


def choose(cells, heading):
    """The move code and the heading for the next turn."""
    move = nearest_bean(cells)
    if move is None:
        steps = open_steps(cells, True) or open_steps(cells, False)
        if not steps:
            return 0, heading
        # Keep going; at a wall turn right, then left, and go back only from a dead end.
        for m in (heading, heading % 4 + 1, (heading + 2) % 4 + 1, OPPOSITE[heading]):
            if m in steps:
                move = m
                break
    return move, move


def main():
    print("Beanpicker (Python)", flush=True)
    heading = 2
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "init":
            heading = 2
        elif words[0] == "move":
            numbers = [int(w) for w in words[1:]]
            move, heading = choose(numbers[2:27], heading)
            print(move, flush=True)


if __name__ == "__main__":
    main()
