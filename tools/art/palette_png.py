"""Stores a picture with a palette of 256 colours and opacities (k-means, as the stage pictures
are), a small part of a full-colour PNG for the web download.

    python3 tools/art/palette_png.py PICTURE.png ...   (each rewritten in place)

Reads the pixels through ImageMagick's `convert` (raw RGBA); the same picture gives the same
bytes."""

import subprocess
import sys

import numpy as np

import stage_textures


def main():
    for path in sys.argv[1:]:
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        w, h = int(size[0]), int(size[1])
        raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                             capture_output=True).stdout
        img = np.frombuffer(raw, np.uint8).reshape(h, w, 4).astype(np.float32) / 255.0
        index, palette = stage_textures.quantise(img, np.random.default_rng(3))
        stage_textures.write_palette_png(path, index, palette)


if __name__ == "__main__":
    main()
