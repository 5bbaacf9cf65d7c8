"""Demo content of the game objects: a walker strip with eight facings, a pulsing
sign, the money-up sparkle "ID_MONEY_UP_ANIM", a check mark with its
"Data/Resources/Check/Check.xml", a hint background and an "Images" list whose
children move. Drawn here from code; tools/make_demo_data.py runs main() after it
has written the base manifest, and main() adds the "Objects" group to it."""
import math
import os
from demo import draw as _draw


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


FACING_DIRECTIONS = [(1, 0), (1, -1), (0, -1), (-1, -1), (-1, 0), (-1, 1), (0, 1), (1, 1)]


def walker(size=48, frames=4):
    """Eight rows (facings 0 east .. 7 south-east) of four walking frames."""
    b = _base()
    w, h = size * frames, size * 8
    px = b.canvas(w, h)
    for facing, (fx, fy) in enumerate(FACING_DIRECTIONS):
        norm = math.hypot(fx, fy)
        fx, fy = fx / norm, fy / norm
        for frame in range(frames):
            ox, oy = frame * size, facing * size
            swing = math.sin(frame * math.pi / 2) * 5
            for y in range(size):
                for x in range(size):
                    c = (0, 0, 0, 0)
                    # Two feet, swinging across the facing.
                    for side in (-1, 1):
                        lx = size / 2 + side * 7 - fy * swing * side
                        ly = size * 0.82 + fx * swing * side * 0.3
                        cov = b.disc_coverage(x, y, lx, ly, 5, 4)
                        if cov > 0:
                            c = b.over(c, (90, 50, 30, b.clamp(255 * cov)))
                    cov = b.disc_coverage(x, y, size / 2, size * 0.5, 15, 17)
                    if cov > 0:
                        c = b.over(c, b.mix((250, 240, 225), (230, 150, 110), y / size) + (b.clamp(255 * cov),))
                    # The nose shows where the walker looks.
                    cov = b.disc_coverage(x, y, size / 2 + fx * 12, size * 0.45 + fy * 12, 4, 4)
                    if cov > 0:
                        c = b.over(c, (200, 60, 50, b.clamp(255 * cov)))
                    px[(oy + y) * w + ox + x] = c
    return w, h, px


def sign(width=128, height=56):
    b = _base()
    px = b.canvas(width, height)
    text = "OPEN"
    scale = 4
    tw = len(text) * 6 * scale - scale
    tx, ty = (width - tw) // 2, (height - 7 * scale) // 2
    for y in range(height):
        for x in range(width):
            inside = b.disc_coverage(x, y, width / 2, height / 2, width / 2 - 1, height / 2 - 1)
            if inside <= 0:
                continue
            c = b.mix((255, 215, 120), (230, 140, 40), y / height) + (b.clamp(255 * inside),)
            gi, gx = divmod(x - tx, 6 * scale)
            if 0 <= gi < len(text) and x >= tx:
                cov = b.glyph_coverage(text[gi], gx, y - ty, scale)
                if cov > 0:
                    c = b.over(c, (120, 40, 20, b.clamp(255 * cov)))
            px[y * width + x] = c
    return width, height, px


def money_up(size=48, frames=6):
    """A ring of sparks opening and fading, one frame per cel."""
    b = _base()
    w, h = size * frames, size
    px = b.canvas(w, h)
    for frame in range(frames):
        k = (frame + 1) / frames
        for y in range(size):
            for x in range(size):
                c = (0, 0, 0, 0)
                for spark in range(8):
                    a = spark * math.pi / 4 + k
                    sx, sy = size / 2 + math.cos(a) * k * 18, size / 2 + math.sin(a) * k * 18
                    cov = b.disc_coverage(x, y, sx, sy, 3.5, 3.5)
                    if cov > 0:
                        c = b.over(c, (255, 230, 90, b.clamp(255 * cov * (1.1 - k))))
                px[y * w + frame * size + x] = c
    return w, h, px


def check_mark(size=32):
    b = _base()
    px = b.canvas(size, size)
    segments = [((6, 17), (13, 25)), ((13, 25), (27, 8))]
    for y in range(size):
        for x in range(size):
            best = 99.0
            for (x1, y1), (x2, y2) in segments:
                dx, dy = x2 - x1, y2 - y1
                t = max(0.0, min(1.0, ((x + 0.5 - x1) * dx + (y + 0.5 - y1) * dy) / (dx * dx + dy * dy)))
                best = min(best, math.hypot(x + 0.5 - x1 - t * dx, y + 0.5 - y1 - t * dy))
            cov = 1.0 - b.smooth(2.5, 3.5, best)
            if cov > 0:
                px[y * size + x] = (60, 190, 70, b.clamp(255 * cov))
    return size, size, px


def hint_background(width=240, height=80):
    b = _base()
    px = b.canvas(width, height)
    r = 14
    for y in range(height):
        for x in range(width):
            cx = min(max(x + 0.5, r), width - r)
            cy = min(max(y + 0.5, r), height - r)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cov = 1.0 - b.smooth(r - 1.5, r, d)
            if cov <= 0:
                continue
            edge = b.smooth(r - 4, r - 2, d)
            c = b.mix(b.mix((255, 248, 225), (245, 225, 180), y / height), (150, 100, 50), edge)
            px[y * width + x] = c + (b.clamp(235 * cov),)
    return width, height, px


CHECK_XML = """<?xml version="1.0"?>
<!-- The check mark shown on queued targets. Made by tools/demo/objects.py. -->
<Check>
  <Image id="IMAGE_CHECK" scale="1.0"/>
  <AlphedColor red="255" green="255" blue="255" alpha="150"/>
</Check>
"""

IMAGES_XML = """<?xml version="1.0"?>
<!-- Background decorations of the demo scene: an "Images" list read into an image
     object container. Made by tools/demo/objects.py. -->
<Scene>
  <Images>
    <Image id="SIGN" image="IMAGE_SIGN" xdec="40" ydec="40" layer="1">
      <Timing fps="12" pause="0"/>
      <Scale start="1.0" stop="1.15" delta="0.05" time="400"/>
    </Image>
    <Image id="SPARKS" image="ID_MONEY_UP_ANIM" layer="2">
      <Sequence frames="0 1 2 3 4 5"/>
      <Timing fps="12" pause="1" pause_draw="false"/>
      <Moving points="(120,600)(300,560)(480,620)(660,560)" time="20" step="4" spline="true"/>
      <Sound start="" end=""/>
    </Image>
    <Image id="WALKER_LOOP" image="IMAGE_WALKER" layer="3">
      <Sequence frames="0 1 2 3"/>
      <Timing fps="8" pause="0"/>
      <Moving points="(860,300)(860,520)(700,520)" time="30" step="3"/>
    </Image>
  </Images>
</Scene>
"""

MANIFEST_GROUP = """
  <Resources id="Objects">
    <SetDefaults path="Data\\Images\\Objects" idprefix="IMAGE_"/>
    <Image id="WALKER" path="walker" rows="8" cols="4"/>
    <Image id="SIGN" path="sign"/>
    <Image id="CHECK" path="check"/>
    <Image id="HINT_BG" path="hint_bg"/>
    <SetDefaults path="Data\\Images\\Objects" idprefix=""/>
    <Image id="ID_MONEY_UP_ANIM" path="money_up" cols="6"/>
  </Resources>
"""


def main(root):
    b = _base()
    b.write_png("Images/Objects/walker.png", *walker())
    b.write_png("Images/Objects/sign.png", *sign())
    b.write_png("Images/Objects/money_up.png", *money_up())
    b.write_png("Images/Objects/check.png", *check_mark())
    b.write_png("Images/Objects/hint_bg.png", *hint_background())
    b.save_text("Resources/Check/Check.xml", CHECK_XML)
    b.save_text("Resources/Objects/Images.xml", IMAGES_XML)
    # The group goes in once, before the manifest's end, beside the other modules' groups.
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Objects">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))  # committed with plain line ends
