"""Writes every small game picture into the given pcx folder."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pcxfile  # noqa: E402
import sprites  # noqa: E402


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, pixels, palette) in sorted(sprites.all_sprites().items()):
        pcxfile.write_pcx(os.path.join(folder, name + ".pcx"), w, h, pixels, palette, 5)


if __name__ == "__main__":
    main()
