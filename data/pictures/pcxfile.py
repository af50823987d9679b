"""Picture files for arena: the 8-bit PCX subset the game reads, plus the small PNG and
BMP helpers the generators use to hand pictures to and from ImageMagick."""

import struct
import zlib


def encode_row(row):
    """Runs of at most 63 equal values within one row; a single value of 192 or more
    (and, as the game's own tools do, of 64 or more) gets a count byte of 1."""
    out = bytearray()
    i, n_all = 0, len(row)
    while i < n_all:
        v = row[i]
        n = 1
        while n < 63 and i + n < n_all and row[i + n] == v:
            n += 1
        if n > 1:
            out += bytes((192 + n, v))
        elif v < 64:
            out.append(v)
        else:
            out += bytes((193, v))
        i += n
    return bytes(out)


def write_pcx(path, width, height, pixels, palette, colours):
    """pixels: width*height values, row-major; palette: list of (r, g, b) 0..255, at most 256.
    Refuses values outside 0..colours-1, since the game only shows entries below the count."""
    if len(pixels) != width * height:
        raise ValueError("%s: %d pixels for %dx%d" % (path, len(pixels), width, height))
    top = max(pixels)
    if top >= colours:
        raise ValueError("%s: value %d outside %d colours" % (path, top, colours))
    header = bytearray(128)
    header[0:4] = bytes((10, 5, 1, 8))
    struct.pack_into("<HHHHHH", header, 4, 0, 0, width - 1, height - 1, 72, 72)
    header[65] = 1
    struct.pack_into("<HH", header, 66, width, 1)
    body = bytearray(header)
    for y in range(height):
        body += encode_row(pixels[y * width:(y + 1) * width])
    body.append(12)
    for i in range(256):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        body += bytes((r, g, b))
    with open(path, "wb") as f:
        f.write(body)


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4. Written unfiltered; only for ImageMagick to read."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * width * 4:(y + 1) * width * 4]

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_bmp8(path):
    """An uncompressed 8-bit BMP as ImageMagick writes it: (width, height, pixels, palette)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size = struct.unpack_from("<I", data, 14)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    compression = struct.unpack_from("<I", data, 30)[0]
    used = struct.unpack_from("<I", data, 46)[0] or 256
    if bits != 8 or compression != 0:
        raise ValueError("%s: not an uncompressed 8-bit BMP" % path)
    pal_at = 14 + header_size
    palette = []
    for i in range(used):
        b, g, r = data[pal_at + 4 * i:pal_at + 4 * i + 3]
        palette.append((r, g, b))
    stride = (width + 3) & ~3
    rows = []
    bottom_up = height > 0
    height = abs(height)
    for y in range(height):
        start = offset + y * stride
        rows.append(data[start:start + width])
    if bottom_up:
        rows.reverse()
    return width, height, b"".join(rows), palette
