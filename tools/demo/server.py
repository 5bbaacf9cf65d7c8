"""Demo content of the automatic server: a serving trolley that serves three customers
by itself, its picture while its icon is out, and the small covered plate the player
drags to a customer. Writes the three pictures to "Images/Equipment/", adds them to
the manifest's "Equipment" group and gives the bakery description its element
(BAKERY_FRAGMENT, joined by tools/demo/equipment.py). Fixed shapes only, so every run
writes the same bytes; tools/make_demo_data.py runs main() after the equipment."""
import os
from demo import draw as _draw


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def trolley(away=False):
    """A trolley with two shelves and wheels; greyed while its icon is out."""
    b = _base()
    w, h = 96, 110
    body, rim = ((70, 150, 150), (30, 90, 90)) if not away else ((150, 160, 160), (100, 110, 110))
    px = b.canvas(w, h)
    for top in (8, 52):
        shelf = _draw.rounded_box(w, 14, body, rim, 5, 0.3)
        for y in range(14):
            for x in range(w):
                if shelf[y * w + x][3]:
                    px[(top + y) * w + x] = shelf[y * w + x]
    for y in range(8, 92):
        for x in list(range(8, 14)) + list(range(w - 14, w - 8)):
            px[y * w + x] = rim + (255,)
    for cx in (18, w - 18):
        for y in range(88, h):
            for x in range(cx - 11, cx + 11):
                cov = b.disc_coverage(x, y, cx, 99, 10, 10)
                if cov > 0:
                    px[y * w + x] = b.over(px[y * w + x], (40, 40, 45, b.clamp(255 * cov)))
    # A covered plate waits on the top shelf while the trolley is ready.
    if not away:
        for y in range(0, 10):
            for x in range(28, 68):
                cov = b.disc_coverage(x, y, 48, 10, 18, 10)
                if cov > 0 and y < 9:
                    px[y * w + x] = b.over(px[y * w + x], (230, 230, 235, b.clamp(255 * cov)))
    return w, h, px


def icon():
    """The covered plate the player carries to a customer."""
    b = _base()
    size = 40
    px = b.canvas(size, size)
    for y in range(size):
        for x in range(size):
            dome = b.disc_coverage(x, y, 20, 26, 16, 16) if y < 27 else 0.0
            plate = b.disc_coverage(x, y, 20, 30, 19, 5)
            if plate > 0:
                px[y * size + x] = b.over(px[y * size + x], (250, 250, 250, b.clamp(255 * plate)))
            if dome > 0:
                shade = b.mix((240, 240, 245), (150, 160, 170), (x / size))
                px[y * size + x] = b.over(px[y * size + x], shade + (b.clamp(255 * dome),))
            if abs(x - 20) < 3 and 6 <= y < 10:
                px[y * size + x] = (90, 90, 100, 255)
    return size, size, px


MANIFEST_LINES = """    <Image id="SERVER" path="server"/>
    <Image id="SERVER_AWAY" path="server_away"/>
    <Image id="SERVER_ICON" path="server_icon"/>
"""


def main(root):
    b = _base()
    b.write_png("Images/Equipment/server.png", *trolley())
    b.write_png("Images/Equipment/server_away.png", *trolley(away=True))
    b.write_png("Images/Equipment/server_icon.png", *icon())
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    group = text.find('<Resources id="Equipment">')
    if group >= 0 and 'path="server"' not in text:
        end = text.find("  </Resources>", group)
        text = text[:end] + MANIFEST_LINES + text[end:]
        b.save("Properties/resources.xml", text.encode("ascii"))
