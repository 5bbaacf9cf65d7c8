#!/usr/bin/env python3
"""Makes the demo content of data/ from code alone: every picture is computed here,
the bitmap font is drawn from the glyph patterns below, and the resource manifest
names them all. PNG, TGA and GIF files are written by this script with the standard
library; JPEG and JPEG 2000 files are encoded from our own pixels by ImageMagick's
convert (Debian package imagemagick), the only outside tool it needs.

The outputs are committed, so a fresh clone never needs to run this. Run it from
anywhere: python3 tools/make_demo_data.py
"""
import math
import os
import struct
import subprocess
import tempfile
import zlib

from demo import particles
from demo import progress
from demo import controls
from demo import dialogs
from demo import scenes

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


# ---- file writers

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


# ---- drawing helpers

def clamp(v):
    return max(0, min(255, int(v)))


def mix(c1, c2, t):
    return tuple(clamp(a + (b - a) * t) for a, b in zip(c1, c2))


def canvas(width, height, colour=(0, 0, 0, 0)):
    return [colour] * (width * height)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def counter_body(px, w, h, top, rim, upper, lower, light=0.0):
    """A station's counter from row `top` down: a 4-pixel rim round a front shaded from
    `upper` to `lower`, lightened by `light` for its highlighted picture."""
    for y in range(top, h):
        for x in range(w):
            edge = min(x, y - top, w - 1 - x, h - 1 - y)
            c = rim if edge < 4 else mix(upper, lower, (y - top) / (h - top))
            if light:
                c = mix(c, (255, 255, 255), light)
            px[y * w + x] = tuple(c) + (255,)


def disc_coverage(x, y, cx, cy, rx, ry):
    """Anti-aliased coverage of an ellipse at pixel centre (x, y)."""
    d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
    return 1.0 - smooth(1.0 - 1.2 / max(rx, ry), 1.0, d)


def over(dst, src):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa / 255.0
    oa = a + da / 255.0 * (1 - a)
    if oa <= 0:
        return (0, 0, 0, 0)
    blend = lambda s, d: clamp((s * a + d * (da / 255.0) * (1 - a)) / oa)
    return (blend(sr, dr), blend(sg, dg), blend(sb, db), clamp(oa * 255))


# ---- glyphs: a 5 by 7 pixel alphabet, one string of rows per character

GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    ".": "00000 00000 00000 00000 00000 01100 01100", ",": "00000 00000 00000 00000 01100 00100 01000",
    "!": "00100 00100 00100 00100 00100 00000 00100", "?": "01110 10001 00001 00010 00100 00000 00100",
    ":": "00000 01100 01100 00000 01100 01100 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
    "'": "00100 00100 01000 00000 00000 00000 00000", "%": "11001 11010 00010 00100 01000 01011 10011",
    # Money is written with its sign in every font, the floating amounts included.
    "$": "00100 01111 10100 01110 00101 11110 00100",
}


def glyph_on(ch, gx, gy):
    rows = GLYPHS[ch].split()
    return 0 <= gy < 7 and 0 <= gx < 5 and rows[gy][gx] == "1"


def glyph_coverage(ch, x, y, scale):
    """Coverage of a glyph drawn with rounded cells of `scale` pixels, 4x4 samples."""
    total = 0
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / scale
            py = (y + (sy + 0.5) / 4) / scale
            gx, gy = int(px), int(py)
            if not glyph_on(ch, gx, gy):
                continue
            fx, fy = px - gx - 0.5, py - gy - 0.5
            # Round the outer corners of each cell that has no neighbour there.
            nx = 1 if fx > 0 else -1
            ny = 1 if fy > 0 else -1
            corner = not glyph_on(ch, gx + nx, gy) and not glyph_on(ch, gx, gy + ny)
            if corner and fx * fx + fy * fy > 0.25 and abs(fx) > 0 and abs(fy) > 0 and (abs(fx) + abs(fy)) > 0.62:
                continue
            total += 1
    return total / 16.0


# ---- the pictures

def start_background():
    w, h = 1024, 768
    px = []
    cream, peach = (255, 240, 214), (246, 196, 150)
    for y in range(h):
        for x in range(w):
            if y < 96:
                # A striped awning with a scalloped edge.
                stripe = (x // 64) % 2
                edge = 80 + 14 * math.sin((x % 64) / 64.0 * math.pi)
                if y < edge:
                    c = (200, 40, 50) if stripe else (250, 246, 240)
                    shade = 1.0 - 0.25 * (y / edge)
                    px.append(tuple(clamp(v * shade) for v in c) + (255,))
                    continue
            if y >= 600:
                # A chequered floor.
                tile = ((x // 48) + ((y - 600) // 24)) % 2
                c = (150, 96, 60) if tile else (214, 170, 120)
                px.append(c + (255,))
                continue
            t = (y - 96) / 504.0
            c = mix(cream, peach, t)
            # Soft light spots like lamps over the counter.
            glow = sum(math.exp(-((x - lx) ** 2 + (y - 140) ** 2) / 9000.0) for lx in (256, 512, 768))
            c = tuple(clamp(v + 40 * glow) for v in c)
            px.append(c + (255,))
    return w, h, px


def menu_background():
    w, h = 1024, 768
    px = []
    for y in range(h):
        for x in range(w):
            v = 0.5 + 0.5 * math.sin(x / 37.0 + math.sin(y / 53.0) * 2.0)
            c = mix((120, 60, 40), (190, 120, 70), v * (0.6 + 0.4 * y / h))
            px.append(c + (255,))
    return w, h, px


def title_image(text, scale):
    pad = scale * 2
    w = pad * 2 + len(text) * 6 * scale - scale
    h = pad * 2 + 7 * scale
    fill = canvas(w, h)
    for i, ch in enumerate(text):
        ox = pad + i * 6 * scale
        for y in range(7 * scale):
            for x in range(5 * scale):
                cov = glyph_coverage(ch, x, y, scale)
                if cov > 0:
                    t = y / (7.0 * scale)
                    c = mix((255, 226, 120), (230, 120, 30), t)
                    fill[(pad + y) * w + ox + x] = c + (clamp(cov * 255),)
    # A dark outline and a drop shadow, made by spreading the fill's alpha.
    out = canvas(w, h)
    r = max(2, scale // 4)
    alpha = [p[3] for p in fill]
    for y in range(h):
        for x in range(w):
            best = 0
            shadow = 0
            for dy in range(-r, r + 1):
                yy = y + dy
                if not 0 <= yy < h:
                    continue
                for dx in range(-r, r + 1):
                    xx = x + dx
                    if 0 <= xx < w and dx * dx + dy * dy <= r * r:
                        best = max(best, alpha[yy * w + xx])
            sx, sy = x - r, y - r
            if 0 <= sx < w and 0 <= sy < h:
                shadow = alpha[sy * w + sx]
            p = (0, 0, 0, 0)
            p = over(p, (40, 20, 10, shadow // 2))
            p = over(p, (90, 40, 20, best))
            p = over(p, fill[y * w + x])
            out[y * w + x] = p
    return w, h, out


def bread():
    w, h = 192, 128
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = disc_coverage(x, y, 96, 70, 88, 52)
            if cov <= 0:
                continue
            top = max(0.0, 1.0 - (y - 18) / 100.0)
            c = mix((150, 80, 30), (230, 160, 80), top)
            # Three score marks across the crust.
            for k in (-1, 0, 1):
                d = abs((x - 96 - 40 * k) + (y - 60) * 0.6)
                if d < 4 and abs(y - 60) < 28:
                    c = mix(c, (250, 220, 160), 1 - d / 4)
            px[y * w + x] = c + (clamp(cov * 255),)
    return w, h, px


def cake():
    w, h = 160, 160
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            if 60 <= y < 140 and 20 <= x < 140:
                band = ((y - 60) // 16) % 2
                c = (250, 200, 215) if band else (120, 60, 40)
                px[y * w + x] = c + (255,)
            cov = disc_coverage(x, y, 80, 60, 62, 18)
            if cov > 0:
                px[y * w + x] = over(px[y * w + x], (255, 240, 245, clamp(cov * 255)))
            cherry = disc_coverage(x, y, 80, 38, 11, 11)
            if cherry > 0:
                px[y * w + x] = over(px[y * w + x], (200, 20, 40, clamp(cherry * 255)))
    return w, h, px


def croissant_strip(frames=8, size=64):
    """Frames of a turning croissant side by side, for a looping animation."""
    w, h = frames * size, size
    px = canvas(w, h)
    for f in range(frames):
        angle = 2 * math.pi * f / frames
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
                rx = dx * math.cos(angle) + dy * math.sin(angle)
                ry = -dx * math.sin(angle) + dy * math.cos(angle)
                r = math.hypot(rx, ry + 10)
                if 10 < r < 24 and ry < 6:
                    seg = int((math.atan2(ry + 10, rx) + math.pi) / (math.pi / 5))
                    c = (220, 150, 60) if seg % 2 else (190, 110, 40)
                    px[y * w + f * size + x] = c + (255,)
    return w, h, px


def counter():
    w, h = 256, 96
    px = []
    for y in range(h):
        for x in range(w):
            grain = 0.5 + 0.5 * math.sin(x / 6.0 + math.sin(y / 9.0) * 3)
            c = mix((110, 70, 40), (160, 110, 70), grain)
            if y < 10:
                c = (230, 225, 215)
            px.append(c + (255,))
    return w, h, px


def counter_alpha():
    w, h = 256, 96
    return w, h, [clamp(255 * (1 - smooth(80, 96, y)) * smooth(0, 8, min(x, w - 1 - x))) for y in range(h) for x in range(w)]


def plate():
    w, h = 128, 128
    px = canvas(w, h, (235, 230, 220, 255))
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
            if d < 60:
                c = (255, 255, 255) if d < 40 or d > 52 else (120, 160, 220)
                px[y * w + x] = c + (255,)
    return w, h, px


def sparkle_cells(cols=4, rows=2, size=32):
    """Eight cels of a growing star, opaque; the alpha comes from the alpha grid."""
    w, h = cols * size, rows * size
    px = canvas(w, h, (0, 0, 0, 255))
    for cel in range(cols * rows):
        cx, cy = (cel % cols) * size, (cel // cols) * size
        k = (cel + 1) / float(cols * rows)
        for y in range(size):
            for x in range(size):
                dx, dy = abs(x + 0.5 - size / 2), abs(y + 0.5 - size / 2)
                star = max(0.0, 1.0 - (dx * dy) / (18.0 * k) - math.hypot(dx, dy) / (size * 0.55 * k))
                px[(cy + y) * w + cx + x] = mix((255, 200, 40), (255, 255, 230), star) + (255,)
    return w, h, px


def sparkle_grid(size=32):
    vals = []
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            vals.append(clamp(255 * (1 - smooth(4, size / 2, d))))
    return size, size, vals


def steam():
    w, h = 64, 128
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            wave = 32 + 10 * math.sin(y / 12.0)
            a = max(0.0, 1 - abs(x - wave) / 12.0) * (y / h)
            px[y * w + x] = (250, 250, 255, clamp(a * 200))
    return w, h, px


def cursor_main():
    """A 32 by 32 arrow pointer: white with a dark outline, hot spot at (0, 0)."""
    w = h = 32
    px = canvas(w, h)
    tip = [(0, 0), (0, 22), (6, 17), (10, 26), (14, 24), (10, 15), (17, 15)]

    def inside(x, y):
        n = len(tip)
        c = False
        for i in range(n):
            x1, y1 = tip[i]
            x2, y2 = tip[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c

    for y in range(h):
        for x in range(w):
            samples = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
            if not samples:
                continue
            edge = any(not inside(x + 0.5 + dx, y + 0.5 + dy) for dx in (-1.2, 1.2) for dy in (-1.2, 1.2))
            c = (30, 20, 10) if edge else (255, 250, 240)
            px[y * w + x] = c + (clamp(samples / 9.0 * 255),)
    return w, h, px


# ---- the bitmap font

FONT_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:-'%$"
FONT_SCALE = 3


def font_strip():
    """All glyphs side by side: a white fill on transparent, for tinting when drawn."""
    cell = 6 * FONT_SCALE
    h = 9 * FONT_SCALE
    w = cell * (len(FONT_CHARS) + 1)
    px = canvas(w, h)
    for i, ch in enumerate(FONT_CHARS):
        ox = i * cell
        for y in range(7 * FONT_SCALE):
            for x in range(5 * FONT_SCALE):
                cov = glyph_coverage(ch, x, y, FONT_SCALE)
                if cov > 0:
                    px[(FONT_SCALE + y) * w + ox + x] = (255, 255, 255, clamp(cov * 255))
    return w, h, px


def font_description():
    cell = 6 * FONT_SCALE
    h = 9 * FONT_SCALE
    quoted = lambda ch: "\"'\"" if ch == "'" else "'%s'" % ch
    chars = " ".join(quoted(c) for c in FONT_CHARS)
    rects = " ".join("(%d 0 %d %d)" % (i * cell, cell, h) for i in range(len(FONT_CHARS)))
    widths = " ".join(str(cell) for _ in FONT_CHARS)
    lower = "abcdefghijklmnopqrstuvwxyz"
    return "\n".join([
        "# The demo's bitmap font: one white fill layer tinted by the text colour, and a",
        "# shadow layer used when the font carries the tag SHADOW.",
        "SetDefaultPointSize 16;",
        "Define Chars (%s);" % chars,
        "CreateLayer Main;",
        "LayerSetImage Main 'main_font.png';",
        "LayerSetImageMap Main Chars (%s);" % rects,
        "LayerSetCharWidths Main Chars (%s);" % widths,
        "LayerSetCharWidths Main (' ') (%d);" % (4 * FONT_SCALE),
        "LayerSetAscent Main %d;" % (8 * FONT_SCALE),
        "LayerSetHeight Main %d;" % h,
        "LayerSetPointSize Main 16;",
        "SetCharMap (%s) (%s);" % (" ".join("'%s'" % c for c in lower), " ".join("'%s'" % c.upper() for c in lower)),
        "CreateLayerFrom Shadow Main;",
        "LayerSetOffset Shadow (2 2);",
        "LayerSetColorMult Shadow (0 0 0 0.6);",
        "LayerSetBaseOrder Shadow -1;",
        "LayerRequireTags Shadow ('shadow');",
        "",
    ])


MANIFEST = """<?xml version="1.0"?>
<!-- The demo's resources: what the program loads at start-up (Init,
     with the sound descriptions for the sound manager), what the loading
     thread brings in (Game, MainMenu). Made by tools/make_demo_data.py. -->
<ResourceManifest>
  <Resources id="Init">
    <SetDefaults path="Data\\Images\\Init" idprefix="IMAGE_"/>
    <Image id="CURSOR_MAIN" path="cursor_main" nopal/>
    <Image id="START_BACKGROUND" path="start_background" nopal/>
    <SetDefaults path="Data\\Sounds" idprefix=""/>
    <Sound id="SOUND_DESCRIPTIONS" path="Sounds.xml"/>
    <Sound id="SOUND_GAME_DESCRIPTIONS" path="GameSounds.xml"/>
@HUD@  </Resources>

  <Resources id="Game">
    <SetDefaults path="Data\\Images\\Game" idprefix="IMAGE_"/>
    <Image id="BREAD" path="Bread.png"/>
    <Image id="CAKE" path="cake"/>
    <Image id="CROISSANT_SPIN" path="croissant" cols="8" anim="loop" framedelay="80"/>
    <Image id="COUNTER" path="counter" alphaimage="counter_alpha.png"/>
    <Image id="PLATE" path="plate.j2k"/>
    <Image id="SPARKLE" path="sparkle" rows="2" cols="4" alphagrid="sparkle_grid.png" anim="pingpong" framedelay="60"/>
    <Image id="STEAM" path="steam.jp2" noload/>
  </Resources>

  <Resources id="MainMenu">
    <SetDefaults path="Data\\Images\\MainMenu" idprefix="IMAGE_"/>
    <Image id="MAINMENU_BACKGROUND" path="background.jpg" nopal/>
    <Image id="TITLE" path="title"/>
    <SetDefaults path="Data\\Fonts" idprefix="FONT_"/>
    <Font id="MAINMENU" path="main_font.txt" tags="shadow"/>
  </Resources>
</ResourceManifest>
"""


def main():
    write_png("Images/Init/cursor_main.png", *cursor_main())
    write_by_convert("Images/Init/start_background.jpg", *start_background(), "-quality", "88")

    write_png("Images/Game/Bread.png", *bread())
    write_tga("Images/Game/cake.tga", *cake())
    write_gif("Images/Game/croissant.gif", *croissant_strip())
    write_by_convert("Images/Game/counter.jpg", *counter(), "-quality", "90")
    write_grey_png("Images/Game/counter_alpha.png", *counter_alpha())
    write_by_convert("Images/Game/plate.j2k", *plate(), "-quality", "0")
    write_png("Images/Game/sparkle.png", *sparkle_cells())
    write_grey_png("Images/Game/sparkle_grid.png", *sparkle_grid())
    write_by_convert("Images/Game/steam.jp2", *steam(), "-quality", "0")

    write_by_convert("Images/MainMenu/background.jpg", *menu_background(), "-quality", "85")
    write_png("Images/MainMenu/title.png", *title_image("BAKERY", 14))

    write_png("Fonts/main_font.png", *font_strip())
    save_text("Fonts/main_font.txt", font_description())
    particles.make(save, save_text, write_png)
    progress.make(save_text)
    controls.make(write_png, save_text)
    dialogs.make(save_text)
    scenes.make(save_text)
    # The manifest keeps the plain line ends it is committed with.
    from demo import screen as play_screen
    manifest = MANIFEST.replace("@HUD@", play_screen.INIT_MANIFEST).replace("</ResourceManifest>",
                                "\n" + particles.MANIFEST + controls.MANIFEST + "</ResourceManifest>")
    save("Properties/resources.xml", manifest.encode("ascii"))
    from demo import objects
    objects.main(ROOT)
    from demo import food
    food.main(ROOT)
    from demo import uicontrols
    uicontrols.main(ROOT)
    from demo import customers
    customers.main(ROOT)
    from demo import equipment
    equipment.main(ROOT)
    from demo import server
    server.main(ROOT)
    from demo import service
    service.main(ROOT)
    from demo import transitions
    transitions.main(ROOT)
    from demo import behaviours
    behaviours.main(ROOT)
    from demo import groups
    groups.main(ROOT)
    from demo import screen
    screen.main(ROOT)
    from demo import decoration
    decoration.main(ROOT)
    from demo import froster
    froster.main(ROOT)
    from demo import interior
    interior.main(ROOT)
    from demo import heroine
    heroine.main(ROOT)
    from demo import brk
    brk.main(ROOT)
    from demo import app
    app.main(ROOT)
    from demo import frontend_map
    frontend_map.main(ROOT)
    from demo import frontend_shop
    frontend_shop.main(ROOT)
    from demo import frontend
    frontend.main(ROOT)
    from demo import room
    room.main(ROOT)
    from demo import sounds
    sounds.main(ROOT)
    from demo import orchard
    orchard.main(ROOT)
    from demo import mill
    mill.main(ROOT)
    # Last: the other locations copy the bakery's stations as they were.
    decoration.bakery_cookie_oven(ROOT)


if __name__ == "__main__":
    main()
