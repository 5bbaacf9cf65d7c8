"""Demo content of the bakery's service stations: a trash bin with a lid that swings
over four cels, a phone with a two-picture ring, and a TV with a noise channel, two
channels and their buttons. Writes the pictures to "Images/Equipment", adds them to
the manifest's "Equipment" group, and gives tools/demo/equipment.py the stations'
templates (BAKERY_FRAGMENT) and info records (DESCRIPTION_FRAGMENT) for the bakery's
files. Drawn here from code with a fixed seed; tools/make_demo_data.py runs main()
after the equipment content."""
import math
import os
import random
from demo import draw as _draw
from demo.draw import _box, tv


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def trash():
    """A green bin with ribs and a closed lid."""
    b = _base()
    w, h = 70, 80
    px = b.canvas(w, h)
    body = _box(56, 64, (70, 140, 80), (40, 90, 50), 6, 0.2)
    for y in range(64):
        for x in range(56):
            c = body[y * 56 + x]
            if c[3] and x % 12 == 6:
                c = (50, 110, 60, c[3])
            px[(y + 16) * w + x + 7] = c
    lid = _box(70, 14, (60, 120, 70), (35, 80, 45), 5, 0.3)
    for y in range(14):
        for x in range(70):
            px[(y + 4) * w + x] = lid[y * 70 + x]
    return w, h, px


def trash_lid(rows=4):
    """The bin with its lid lifted higher in each cel, then back."""
    b = _base()
    w, h, closed = trash()
    px = b.canvas(w, h * rows)
    lift = [0, 8, 14, 6]
    for row in range(rows):
        for y in range(h):
            for x in range(w):
                if y >= 18:
                    px[(row * h + y) * w + x] = closed[y * w + x]
        lid = _box(70, 14, (60, 120, 70), (35, 80, 45), 5, 0.3)
        top = 4 - lift[row] // 2
        for y in range(14):
            for x in range(70):
                c = lid[y * 70 + x]
                if c[3] and 0 <= top + y < h:
                    px[(row * h + top + y) * w + x] = c
    return w, h * rows, px


def phone(ring=None):
    """A red desk phone; ringing pictures shake it and draw sound marks."""
    b = _base()
    w, h = 70, 50
    px = b.canvas(w, h)
    shift = {None: 0, 0: -2, 1: 2}[ring]
    base = _box(50, 26, (200, 50, 50), (130, 30, 30), 6, 0.2)
    for y in range(26):
        for x in range(50):
            if base[y * 50 + x][3]:
                px[(y + 22) * w + x + 10 + shift] = base[y * 50 + x]
    handset = _box(60, 12, (170, 40, 40), (110, 25, 25), 5, 0.3)
    for y in range(12):
        for x in range(60):
            if handset[y * 60 + x][3]:
                px[(y + 10) * w + x + 5 + shift] = handset[y * 60 + x]
    for y in range(28, 44):
        for x in range(28, 42):
            cov = b.disc_coverage(x, y, 35 + shift, 35, 6, 6)
            if cov > 0:
                px[y * w + x] = b.over(px[y * w + x], (240, 230, 210, b.clamp(255 * cov)))
    if ring is not None:
        for k in range(3):
            x = 2 + k * 3 if ring == 0 else w - 3 - k * 3
            for y in range(2 + k * 2, 9 - k):
                px[y * w + x] = (250, 200, 40, 255)
    return w, h, px


def noise(rows=2, w=64, h=48):
    """Grey static, a new pattern in each cel."""
    rnd = random.Random(26)
    px = []
    for _ in range(rows):
        for _ in range(w * h):
            v = rnd.randint(40, 220)
            px.append((v, v, v, 255))
    return w, h * rows, px


def channel(hue, rows=3, w=64, h=48):
    """A channel: a sun over hills whose light changes over its cels."""
    b = _base()
    px = []
    for row in range(rows):
        t = row / float(rows - 1)
        for y in range(h):
            for x in range(w):
                sky = b.mix(hue, (255, 250, 230), y / h * 0.5 + 0.2 * t)
                hill = 34 + 6 * math.sin(x / 9.0 + row)
                c = (60, 150, 60) if y > hill else sky
                sun = b.disc_coverage(x, y, 14 + 30 * t, 16, 7, 7)
                if sun > 0 and y <= hill:
                    c = b.mix(c, (255, 220, 60), sun)
                px.append(tuple(c) + (255,))
    return w, h * rows, px


def cooking(rows=3, w=64, h=48):
    """The cooking channel: a red pot on a stove, its steam rising over its cels."""
    b = _base()
    px = []
    for row in range(rows):
        for y in range(h):
            for x in range(w):
                c = (235, 215, 170) if y < 36 else (90, 70, 60)  # the kitchen wall, the stove
                if 18 <= x <= 46 and 22 <= y <= 36:
                    c = (200, 40, 30)  # the pot
                elif 14 <= x <= 50 and 20 <= y <= 22:
                    c = (150, 30, 20)  # its rim
                for k in range(3):
                    sx, sy = 24 + 8 * k, 14 - (row * 4 + k * 3) % 12
                    if b.disc_coverage(x, y, sx, sy, 3, 3) > 0.5:
                        c = (250, 250, 250)  # the steam
                px.append(tuple(c) + (255,))
    return w, h * rows, px


def tv_button(number):
    """A round channel button with its number in the demo's glyphs."""
    b = _base()
    size = 22
    px = b.canvas(size, size)
    for y in range(size):
        for x in range(size):
            cov = b.disc_coverage(x, y, size / 2, size / 2, 10, 10)
            if cov > 0:
                px[y * size + x] = (240, 200, 60, b.clamp(255 * cov))
    rows = b.GLYPHS[str(number)].split()
    for gy, bits in enumerate(rows):
        for gx, bit in enumerate(bits):
            if bit == "1":
                x, y = 8 + gx, 7 + gy
                px[y * size + x] = (90, 50, 20, 255)
    return size, size, px


MANIFEST_LINES = """    <Image id="TRASH" path="trash"/>
    <Image id="TRASH_LID" path="trash_lid" rows="4"/>
    <Image id="PHONE" path="phone"/>
    <Image id="PHONE_RING_0" path="phone_ring_0"/>
    <Image id="PHONE_RING_1" path="phone_ring_1"/>
    <Image id="TV" path="tv"/>
    <Image id="TV_NOISE" path="tv_noise" rows="2"/>
    <Image id="TV_SUN" path="tv_sun" rows="3"/>
    <Image id="TV_SEA" path="tv_sea" rows="3"/>
    <Image id="TV_COOKING" path="tv_cooking" rows="3"/>
    <Image id="TV_BUTTON_1" path="tv_button_1"/>
    <Image id="TV_BUTTON_2" path="tv_button_2"/>
"""


def main(root):
    b = _base()
    b.write_png("Images/Equipment/trash.png", *trash())
    b.write_png("Images/Equipment/trash_lid.png", *trash_lid())
    b.write_png("Images/Equipment/phone.png", *phone())
    for ring in range(2):
        b.write_png("Images/Equipment/phone_ring_%d.png" % ring, *phone(ring))
    b.write_png("Images/Equipment/tv.png", *tv())
    b.write_png("Images/Equipment/tv_noise.png", *noise())
    b.write_png("Images/Equipment/tv_sun.png", *channel((120, 170, 240)))
    b.write_png("Images/Equipment/tv_sea.png", *channel((40, 90, 200)))
    b.write_png("Images/Equipment/tv_cooking.png", *cooking())
    for number in (1, 2):
        b.write_png("Images/Equipment/tv_button_%d.png" % number, *tv_button(number))
    # The pictures go at the end of the "Equipment" group, once.
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    group = text.find('<Resources id="Equipment">')
    if group >= 0 and 'id="TV_NOISE"' not in text:
        end = text.find("  </Resources>", group)
        text = text[:end] + MANIFEST_LINES + text[end:]
        b.save("Properties/resources.xml", text.encode("ascii"))
