"""Building ImageMagick command lines for the full-screen pictures, and turning the result
into a PCX picture of a given number of colours."""

import os
import subprocess

import pcxfile

# One thread per picture: the build already runs pictures side by side, and a single
# thread keeps every run's arithmetic in the same order.
ENV = dict(os.environ, MAGICK_THREAD_LIMIT="1")

FONTS = "/usr/share/fonts/truetype/dejavu/"
SANS = FONTS + "DejaVuSans.ttf"
BOLD = FONTS + "DejaVuSans-Bold.ttf"
CONDENSED = FONTS + "DejaVuSansCondensed-Bold.ttf"
SERIF = FONTS + "DejaVuSerif-Bold.ttf"


def text(x, y, words, size, fill, font=BOLD, gravity="NorthWest", stroke=None, stroke_width=0):
    """One line of text; with gravity North the x offset is from the centre."""
    args = ["-gravity", gravity, "-font", font, "-pointsize", str(size), "-fill", fill]
    if stroke:
        args += ["-stroke", stroke, "-strokewidth", str(stroke_width)]
    else:
        args += ["-stroke", "none"]
    args += ["-annotate", "+%d+%d" % (x, y), words, "-stroke", "none"]
    return args


def shadowed_text(w, h, x, y, words, size, fill, font=BOLD, gravity="North", blur=3, offset=3,
                  stroke=None, stroke_width=0):
    """Text over a soft dark shadow."""
    shadow = ["(", "-size", "%dx%d" % (w, h), "xc:none"] + text(x + offset, y + offset, words, size, "#000000",
                                                                font, gravity, stroke="#000000" if stroke else None,
                                                                stroke_width=stroke_width)
    shadow += ["-blur", "0x%d" % blur, ")", "-gravity", "NorthWest", "-compose", "Over", "-composite"]
    return shadow + text(x, y, words, size, fill, font, gravity, stroke, stroke_width)


def gradient_text(w, h, x, y, words, size, top, bottom, font=BOLD, gravity="North", stroke=None, stroke_width=0):
    """Text filled with a vertical gradient, optionally with an outline drawn below it."""
    args = []
    if stroke:
        args += text(x, y, words, size, stroke, font, gravity, stroke, stroke_width)
    # The gradient runs over the letters' own height: from a little below y to y + size.
    band_top = y + size // 6
    band = max(2, size - size // 6)
    args += ["(", "-size", "%dx%d" % (w, h), "xc:" + bottom,
             "(", "-size", "%dx%d" % (w, band), "gradient:%s-%s" % (top, bottom), ")",
             "-gravity", "NorthWest", "-geometry", "+0+%d" % band_top, "-compose", "Over", "-composite", "+geometry",
             "-fill", top, "-draw", "rectangle 0,0 %d,%d" % (w, max(0, band_top - 1)),
             "(", "-size", "%dx%d" % (w, h), "xc:black"] + text(x, y, words, size, "white", font, gravity)
    args += [")", "-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
             "-gravity", "NorthWest", "-compose", "Over", "-composite"]
    return args


def overlay(path, x, y):
    return [path, "-gravity", "NorthWest", "-geometry", "+%d+%d" % (x, y), "-compose", "Over", "-composite",
            "+geometry"]


def backdrop(w, h, top, bottom, vignette="#383838"):
    """A vertical gradient darkened towards the corners."""
    return ["-size", "%dx%d" % (w, h), "gradient:%s-%s" % (top, bottom),
            "(", "-size", "%dx%d" % (w, h), "radial-gradient:#ffffff-%s" % vignette, ")",
            "-compose", "Multiply", "-composite"]


def render_rgb(args, work, name):
    """Runs convert and returns the path of the rendered PNG."""
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, name + ".png")
    subprocess.run(["convert"] + args + ["-alpha", "off", "PNG24:" + path], check=True, env=ENV)
    return path


def quantize_to_pcx(png, out, colours, work, dither=True, black_first=True):
    """Reduces the picture to at most `colours` colours and writes it as PCX with the
    palette ordered from dark to light, so value 0 is the darkest colour (black where
    the picture has black)."""
    bmp = os.path.join(work, os.path.basename(out) + ".bmp")
    subprocess.run(["convert", png, "-dither", "FloydSteinberg" if dither else "None", "-colors", str(colours),
                    "-type", "Palette", "-compress", "none", "BMP3:" + bmp], check=True, env=ENV)
    w, h, pixels, palette = pcxfile.read_bmp8(bmp)
    used = sorted(set(pixels))
    order = sorted(used, key=lambda i: (sum(palette[i]), palette[i]))
    if len(order) > colours:
        raise SystemExit("%s: %d colours, at most %d allowed" % (out, len(order), colours))
    remap = bytearray(256)
    new_palette = []
    for n, i in enumerate(order):
        remap[i] = n
        new_palette.append(palette[i])
    if black_first and sum(new_palette[0]) <= 12:
        new_palette[0] = (0, 0, 0)
    pcxfile.write_pcx(out, w, h, pixels.translate(bytes(remap)), new_palette, colours)
