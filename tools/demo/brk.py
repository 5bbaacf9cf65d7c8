"""The bakery's fridge and the pictures of a breakdown.

- "Fridge2": a plain station with three shelves (product trays) on which the heroine
  leaves cakes and from which she takes them again; what is left in it at the end of a
  won day is there the next day. FRAGMENT and DESCRIPTION_FRAGMENT join the bakery's
  equipment files (tools/demo/equipment.py); its work spot comes from tools/demo/screen.py.
- The broken looks of the fridge and of the cake oven, which the third day breaks.
The pictures go at the end of the manifest's "Equipment" group.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after the equipment content.
"""
import os
from demo import draw as _draw


MANIFEST_LINES = """    <Image id="FRIDGE" path="fridge"/>
    <Image id="FRIDGE_HL" path="fridge_hl"/>
    <Image id="FRIDGE_BROKEN" path="fridge_broken"/>
    <Image id="CAKEOVEN_BROKEN" path="cake_oven_broken"/>
"""


def fridge(light=0.0, grey=False):
    """A tall white cabinet with a glass door over three shelves; dull grey when broken."""
    b = _base()
    w, h = 120, 180
    body, pane = ((170, 170, 170), (150, 150, 155)) if grey else ((235, 240, 245), (190, 215, 235))
    px = _draw.rounded_box(w, h, body, (150, 160, 175), 10, 0.2 + light)
    for y in range(14, 170):
        for x in range(10, 110):
            glass = b.mix(pane, (225, 240, 250), (x - 10) / 100 * (0.3 if grey else 1.0))
            px[y * w + x] = b.mix(glass, (255, 255, 255), light) + (255,)
    for shelf in (64, 114, 164):
        for y in range(shelf, shelf + 4):
            for x in range(10, 110):
                px[y * w + x] = (160, 170, 185, 255)
    for y in range(70, 110):
        for x in range(112, 116):
            px[y * w + x] = (120, 125, 135, 255)
    return w, h, px


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def main(root):
    b = _base()
    b.write_png("Images/Equipment/fridge.png", *fridge())
    b.write_png("Images/Equipment/fridge_hl.png", *fridge(light=0.3))
    b.write_png("Images/Equipment/fridge_broken.png", *fridge(grey=True))
    b.write_png("Images/Equipment/cake_oven_broken.png", *_draw.cake_oven(grey=True))
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    group = text.find('<Resources id="Equipment">')
    missing = "".join(line + "\n" for line in MANIFEST_LINES.splitlines() if line not in text)
    if group >= 0 and missing:
        end = text.find("  </Resources>", group)
        text = text[:end] + missing + text[end:]
        b.save("Properties/resources.xml", text.encode("ascii"))
