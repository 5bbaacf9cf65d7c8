"""Demo content of the bakery's icing counter (a station of group "froster"): a cake
layer put on it gets a coat of lemon icing, which the heroine's decoration station then
decorates. A counter with a bowl of icing and a spatula, lit when hovered. Writes:

- FRAGMENT, the station's template, which tools/demo/equipment.py joins to the bakery's
  "Resources/Equipment/Bakery/Equipment.xml" (its template name is its group);
- DESCRIPTION_FRAGMENT, its info record for "Description.xml";
- the "Froster" group of the manifest.

Drawn here from code with fixed numbers, so every run writes the same bytes.
tools/make_demo_data.py runs main() after the decoration station's content.
"""
import os
from demo import draw as _draw

MANIFEST_GROUP = """
  <Resources id="Froster">
    <SetDefaults path="Data\\Images\\Froster" idprefix="IMAGE_FROSTER_"/>
    <Image id="STATION" path="station"/>
    <Image id="STATION_HL" path="station_hl"/>
  </Resources>
"""


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def station(light=0.0):
    """A low counter with a bowl of lemon icing and a spatula leaning in it."""
    b = _base()
    w, h = 150, 120
    px = b.canvas(w, h)
    b.counter_body(px, w, h, 50, (110, 90, 60), (235, 215, 170), (190, 160, 110), light)
    for y in range(20, 62):
        for x in range(w):
            bowl = b.disc_coverage(x, y, 105, 44, 30, 18)
            if bowl > 0 and y >= 40:
                px[y * w + x] = b.over(px[y * w + x], (170, 200, 220, b.clamp(255 * bowl)))
            icing = b.disc_coverage(x, y, 105, 40, 26, 7)
            if icing > 0:
                px[y * w + x] = b.over(px[y * w + x], (250, 235, 120, b.clamp(255 * icing)))
    for y in range(14, 42):
        x0 = 118 + (42 - y) // 3
        for x in range(x0, x0 + 4):
            px[y * w + x] = (150, 150, 160, 255)
    return w, h, px


def main(root):
    b = _base()
    b.write_png("Images/Froster/station.png", *station())
    b.write_png("Images/Froster/station_hl.png", *station(light=0.25))
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Froster">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))
