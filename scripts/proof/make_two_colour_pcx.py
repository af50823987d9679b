#!/usr/bin/env python3
"""Writes a two-colour PCX picture (8 bits, one plane, run-length coded, 256-colour palette)
of the given size: black letters-like blobs on white, the kind of picture pcxscale shrinks.

    make_two_colour_pcx.py OUT WIDTH HEIGHT
"""
import struct
import sys


def row_pixels(y, width):
    # Discs of radius 6 on a 20-pixel grid, plus a thin horizontal rule every 80 rows.
    if y % 80 == 0:
        return bytes([1]) * width
    row = bytearray(width)
    cy = y % 20 - 10
    for x in range(width):
        cx = x % 20 - 10
        if cx * cx + cy * cy <= 36:
            row[x] = 1
    return bytes(row)


def encode(row):
    out = bytearray()
    i = 0
    while i < len(row):
        v = row[i]
        n = 1
        while i + n < len(row) and row[i + n] == v and n < 63:
            n += 1
        if n > 1 or v >= 0xC0:
            out += bytes([0xC0 | n, v])
        else:
            out.append(v)
        i += n
    return out


def main():
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    header = bytearray(128)
    header[0:4] = bytes([10, 5, 1, 8])
    struct.pack_into("<HHHH", header, 4, 0, 0, width - 1, height - 1)
    header[65] = 1
    struct.pack_into("<H", header, 66, width)
    palette = bytearray([12]) + bytearray(768)
    palette[1:4] = bytes([255, 255, 255])
    rows = {}
    with open(path, "wb") as f:
        f.write(header)
        for y in range(height):
            key = y % 80 if y % 80 else -1
            if key not in rows:
                rows[key] = encode(row_pixels(y, width))
            f.write(rows[key])
        f.write(palette)


if __name__ == "__main__":
    main()
