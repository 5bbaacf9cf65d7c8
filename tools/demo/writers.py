"""The bottom of the demo tools: the file writers every module shares (PNG, grey PNG,
TGA, GIF, files handed to ImageMagick's convert, bytes and texts below the data folder).
It imports no other demo module, so any of them can use it."""
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def write_png(path, width, height, pixels):
    """pixels: list of (r, g, b, a) rows top to bottom, width * height entries."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    save(path, data)


def write_grey_png(path, width, height, values):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += bytes(values[y * width:(y + 1) * width])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    save(path, data)


def write_tga(path, width, height, pixels):
    """Uncompressed 32-bit TGA with a top-left origin, the form the loader reads."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8 | 0x20)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((b, g, r, a))
    save(path, header + bytes(body))


def write_gif(path, width, height, pixels):
    """One frame, a palette of at most 255 colours plus a transparent entry 0. Pixels
    with alpha below 128 are transparent; colours are quantised to 6-7-6 levels."""
    palette = [(0, 0, 0)]
    index = {}
    indices = []
    for r, g, b, a in pixels:
        if a < 128:
            indices.append(0)
            continue
        key = (r // 43 * 43, g // 37 * 37, b // 43 * 43)
        if key not in index:
            if len(palette) == 256:
                raise ValueError("too many colours for %s" % path)
            index[key] = len(palette)
            palette.append(key)
        indices.append(index[key])
    while len(palette) < 256:
        palette.append((0, 0, 0))

    # LZW with 9-bit codes and a clear code often enough that the table never grows.
    codes = [256]
    for n, value in enumerate(indices):
        if n and n % 250 == 0:
            codes.append(256)
        codes.append(value)
    codes.append(257)
    bits = nbits = 0
    stream = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            stream.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        stream.append(bits & 0xFF)

    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for colour in palette:
        data += bytes(colour)
    data += bytes((0x21, 0xF9, 4, 1, 0, 0, 0, 0))  # transparency: entry 0
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(8)
    for i in range(0, len(stream), 255):
        block = stream[i:i + 255]
        data.append(len(block))
        data += block
    data += b"\x00\x3b"
    save(path, bytes(data))


def write_by_convert(path, width, height, pixels, *options):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.png")
        write_png(source, width, height, pixels)
        target = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run(["convert", source, *options, target], check=True)


def save(path, data):
    target = path if os.path.isabs(path) else os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def save_text(path, text):
    save(path, text.replace("\n", "\r\n").encode("ascii"))


# ---- writers that take their folder and a pixel function

def save_under(root, path, data):
    target = os.path.join(root, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def save_text_under(root, path, text):
    save_under(root, path, text.replace("\n", "\r\n").encode("ascii"))


def encode_png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); returns the bytes of the PNG file."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
