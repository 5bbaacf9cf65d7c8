#!/usr/bin/env python3
"""Makes the small test pictures of the image loader tests from pixel formulas that
the tests repeat. Needs ImageMagick's convert (with its OpenJPEG delegate). Run it
from this folder; the outputs are committed, so the tests never need it."""
import os
import subprocess
import tempfile


def picture(x, y, alpha=True):
    """The 8 by 4 test picture: every pixel different, alpha by column."""
    alphas = [255, 0, 128, 255, 64, 255, 200, 255]
    a = alphas[x] if alpha else 255
    return (30 * x + 10, 60 * y + 5, (x * 37 + y * 71) % 256, a)


def grey(x, y):
    v = 30 * x + 7 * y + 3
    return (v, v, v, 255)


def binary_alpha(x, y):
    r, g, b, _ = picture(x, y)
    return (r, g, b, 0 if x == 1 else 255)


QUADRANTS = [(200, 30, 40), (20, 180, 60), (40, 50, 220), (250, 250, 250)]


def quadrant(x, y):
    """16 by 16, four flat 8 by 8 blocks: JPEG keeps them to within a step or two."""
    r, g, b = QUADRANTS[(y // 8) * 2 + x // 8]
    return (r, g, b, 255)


def tall(x, y):
    """8 by 10, for the interlaced GIF (ten rows use all four passes)."""
    if x == 1:
        return (0, 0, 0, 0)
    return (30 * x + 10, 25 * y + 5, (x * 37 + y * 71) % 256, 255)


def write_interlaced_gif(path, width, height, pixel):
    """An interlaced GIF written by hand: one colour per distinct pixel, index 0
    transparent, rows stored in the four-pass order, LZW codes kept at 9 bits by a
    clear code every 250 codes."""
    colours = [(0, 0, 0)]
    index = {}
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b, a = pixel(x, y)
            if a == 0:
                row.append(0)
                continue
            if (r, g, b) not in index:
                index[(r, g, b)] = len(colours)
                colours.append((r, g, b))
            row.append(index[(r, g, b)])
        rows.append(row)
    order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    codes = [256]
    for n, value in enumerate(v for y in order for v in rows[y]):
        if n and n % 250 == 0:
            codes.append(256)
        codes.append(value)
    codes.append(257)
    bits = 0
    nbits = 0
    data = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 0xFF)
    out = bytearray(b"GIF89a")
    out += bytes([width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0xF7, 0, 0])
    table = colours + [(0, 0, 0)] * (256 - len(colours))
    for c in table:
        out += bytes(c)
    out += bytes([0x21, 0xF9, 4, 1, 0, 0, 0, 0])
    out += bytes([0x2C, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0x40, 8])
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out += bytes([len(chunk)]) + chunk
    out += bytes([0, 0x3B])
    with open(path, "wb") as f:
        f.write(out)


def raw(width, height, pixel):
    out = bytearray()
    for y in range(height):
        for x in range(width):
            out += bytes(pixel(x, y))
    return bytes(out)


def convert(width, height, pixel, target, *options):
    with tempfile.NamedTemporaryFile(suffix=".rgba", delete=False) as f:
        f.write(raw(width, height, pixel))
        name = f.name
    try:
        subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", f"rgba:{name}", *options, target],
                       check=True)
    finally:
        os.unlink(name)


def main():
    convert(8, 4, picture, "PNG32:picture.png")
    convert(8, 4, picture, "PNG64:picture16.png")
    convert(8, 4, picture, "PNG32:interlaced.png", "-interlace", "PNG")
    convert(8, 4, grey, "grey.png", "-type", "Grayscale")
    convert(8, 4, binary_alpha, "PNG8:palette.png")
    convert(8, 4, binary_alpha, "picture.gif")
    write_interlaced_gif("interlaced.gif", 8, 10, tall)
    convert(16, 16, quadrant, "picture.jpg", "-quality", "100", "-sampling-factor", "1x1")
    convert(16, 16, lambda x, y: (QUADRANTS[(y // 8) * 2 + x // 8][1],) * 3 + (255,), "grey.jpg", "-quality", "100",
            "-type", "Grayscale")
    convert(8, 4, lambda x, y: picture(x, y, False), "picture.j2k", "-quality", "0")
    convert(8, 4, picture, "picture.jp2", "-quality", "0")
    os.makedirs("alpha", exist_ok=True)
    convert(8, 4, lambda x, y: picture(x, y, False), "alpha/sprite.png")
    convert(8, 4, lambda x, y: (x * 32, x * 32, x * 32, 255), "alpha/_sprite.png")
    convert(8, 4, lambda x, y: picture(x, y, False), "alpha/odd.png")
    convert(4, 4, lambda x, y: (9, 9, 9, 255), "alpha/_odd.png")
    convert(8, 4, lambda x, y: (x * 32, y * 60, 100 + x, 255), "alpha/_lonely.png")


if __name__ == "__main__":
    main()
