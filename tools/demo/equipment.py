"""Demo content of the kitchen equipment: an oven with two food trays, a sign over it
and a glowing working strip, a crate of cookie dough that hands out cookies with a
button on top, and the red cross strip of a wrong food. Writes the description file
"Resources/Equipment/Equipment.xml", "Resources/Equipment/Advanced/Mistake.xml" and
the "Equipment" group of the manifest. Drawn here from code; tools/make_demo_data.py
runs main() after the food content.

The bakery screen's product stations live in "Resources/Equipment/Bakery/": an oven
that bakes a cake behind its door with a flame, a status bar and a button, and a cookie
oven with two plates and three product trays, with their info records in
"Description.xml"."""
import math
import os
from demo import draw as _draw
from demo.draw import rounded_box, cake_oven, door_frame
from demo import writers as _writers
from demo.writers import BAKERY_EQUIPMENT


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def oven(tint=0.0, grey=False):
    """The oven front: a body with two plates where its trays lie and a window."""
    b = _base()
    w, h = 200, 120
    body, rim = (170, 70, 50), (110, 40, 30)
    if grey:
        body, rim = (130, 130, 130), (90, 90, 90)
    px = rounded_box(w, h, body, rim, 12, 0.3 + tint)
    for left in (20, 110):
        for y in range(84, 96):
            for x in range(left, left + 70):
                px[y * w + x] = b.mix((220, 220, 230), (150, 150, 160), (y - 84) / 12) + (255,)
    for y in range(14, 28):
        for x in range(30, 170):
            px[y * w + x] = (60, 30, 25, 255)
    return w, h, px


def glow(rows=4):
    """The window's glow while the oven works: four cels of a pulsing orange band."""
    b = _base()
    w, h = 140, 14
    px = b.canvas(w, h * rows)
    for row in range(rows):
        t = 0.5 + 0.5 * math.sin(row * math.pi / 2)
        for y in range(h):
            for x in range(w):
                px[(row * h + y) * w + x] = b.mix((120, 40, 10), (255, 170, 40), t) + (200,)
    return w, h * rows, px


def sign():
    """The sign over the oven: "OVEN" in the demo's glyphs on a cream board."""
    b = _base()
    w, h = 80, 22
    px = rounded_box(w, h, (250, 240, 210), (150, 110, 70), 6)
    text = "OVEN"
    left = (w - len(text) * 12) // 2
    for i, ch in enumerate(text):
        rows = b.GLYPHS[ch].split()
        for gy, bits in enumerate(rows):
            for gx, bit in enumerate(bits):
                if bit == "1":
                    for sy in range(2):
                        for sx in range(2):
                            x, y = left + i * 12 + gx * 2 + sx, 4 + gy * 2 + sy
                            if 0 <= x < w and 0 <= y < h:
                                px[y * w + x] = (110, 50, 30, 255)
    return w, h, px


def crate(light=0.0):
    """A wooden crate of dough: planks with a lump of dough showing on top."""
    b = _base()
    w, h = 110, 80
    px = rounded_box(w, h, (190, 140, 80), (120, 80, 40), 6, light)
    for y in range(h):
        for x in range(w):
            if px[y * w + x][3] and (y - 6) % 18 < 2:
                px[y * w + x] = (120, 80, 40, 255)
    for y in range(0, 24):
        for x in range(w):
            cov = b.disc_coverage(x, y, w / 2, 18, 38, 14)
            if cov > 0 and y < 20:
                px[y * w + x] = b.over(px[y * w + x], (245, 225, 180, b.clamp(255 * cov)))
    return w, h, px


def button(hilite):
    """A round button with a cookie mark; brighter when highlighted."""
    b = _base()
    size = 36
    px = b.canvas(size, size)
    face = (90, 160, 220) if not hilite else (140, 200, 255)
    for y in range(size):
        for x in range(size):
            cov = b.disc_coverage(x, y, size / 2, size / 2, 16, 16)
            if cov <= 0:
                continue
            t = math.hypot(x - size / 2, y - size / 2) / 16
            c = b.mix(face, (30, 70, 120), t * t) + (b.clamp(255 * cov),)
            inner = b.disc_coverage(x, y, size / 2, size / 2, 7, 7)
            if inner > 0:
                c = b.over(c, (205, 140, 70, b.clamp(255 * inner)))
            px[y * size + x] = c
    return size, size, px


def mistake(size=48, rows=4):
    """A red cross that grows and fades over four cels."""
    b = _base()
    w, h = size, size * rows
    px = b.canvas(w, h)
    for row in range(rows):
        arm = 10 + row * 4
        alpha = 255 - row * 50
        for y in range(size):
            for x in range(size):
                dx, dy = x - size / 2, y - size / 2
                if max(abs(dx), abs(dy)) < arm and min(abs(dx - dy), abs(dx + dy)) < 4:
                    px[(row * size + y) * w + x] = (220, 30, 30, alpha)
    return w, h, px


EQUIPMENT = """<?xml version="1.0"?>
<!-- The demo kitchen's stations. Made by tools/demo/equipment.py. -->
<Equipment>
  <!-- A crate of dough: a click hands out cookies; its button sends the heroine. -->
  <CookieCrate itCompulsory="true">
    <ClickGenerator/>
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_CRATE"/>
      <ImageHL id="IMAGE_EQUIPMENT_CRATE_HL"/>
      <ImageShopIcon id="IMAGE_EQUIPMENT_BUTTON"/>
    </Images>
    <EqButtons>
""" + _writers.eq_button("Cookie", 37, -30, "get") + """    </EqButtons>
  </CookieCrate>
  <!-- An oven that bakes a cookie on each of its two plates in four seconds. -->
  <Oven itCooker="true" cookingTime="4">
    <Food foodType="Cookie"/>
    <FoodTrays>
      <FoodTray id="0" x="20" y="36" width="70" height="54">
        <AllowedFood><Cookie/></AllowedFood>
        <MistakePosition x="11" y="-10"/>
      </FoodTray>
      <FoodTray id="1" x="110" y="36" width="70" height="54">
        <AllowedFood><Cookie/></AllowedFood>
        <MistakePosition x="11" y="-10"/>
      </FoodTray>
    </FoodTrays>
    <CustomerIndexes indexes="0"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_OVEN"/>
      <ImageHL id="IMAGE_EQUIPMENT_OVEN_HL"/>
      <Animation id="IMAGE_EQUIPMENT_OVEN" sequence="0"/>
      <ImageBroken id="IMAGE_EQUIPMENT_OVEN_BROKEN"/>
    </Images>
    <TopImages>
      <Image id="IMAGE_EQUIPMENT_OVEN_SIGN" ox="60" oy="-26"/>
    </TopImages>
    <SpecificAnimations>
      <Glow id="IMAGE_EQUIPMENT_OVEN_GLOW" ox="30" oy="14" sequence="0 1 2 3" fps="8"/>
    </SpecificAnimations>
  </Oven>
</Equipment>
"""


def hold_picture():
    """The held door: a closed pane with a bright handle."""
    w, h, px = door_frame(3)
    for y in range(8, 14):
        for x in range(40, 100):
            px[y * w + x] = (240, 210, 90, 255)
    return w, h, px


def flame(rows=8):
    """A fire that flares and dies over its cels."""
    b = _base()
    w, h = 120, 60
    px = b.canvas(w, h * rows)
    for row in range(rows):
        size = math.sin(math.pi * (row + 0.5) / rows)
        for y in range(h):
            for x in range(w):
                cov = b.disc_coverage(x, y, w / 2, h - 4, 50 * size + 4, (h - 8) * size + 2)
                if cov > 0:
                    t = y / h
                    px[(row * h + y) * w + x] = b.mix((255, 230, 80), (230, 60, 20), 1 - t) + (b.clamp(230 * cov),)
    return w, h * rows, px


def status_bar(rows=10):
    """A bar that fills from left to right over its ten cels."""
    b = _base()
    w, h = 100, 14
    px = b.canvas(w, h * rows)
    for row in range(rows):
        filled = int((w - 4) * (row + 1) / rows)
        for y in range(h):
            for x in range(w):
                edge = min(x, y, w - 1 - x, h - 1 - y)
                if edge < 2:
                    c = (40, 40, 40, 255)
                elif x - 2 < filled:
                    c = b.mix((90, 220, 90), (30, 140, 40), y / h) + (255,)
                else:
                    c = (230, 230, 230, 255)
                px[(row * h + y) * w + x] = c
    return w, h * rows, px


def microwave():
    """The cookie oven: a white box with a dark window and a dial."""
    b = _base()
    w, h = 190, 120
    px = rounded_box(w, h, (235, 235, 240), (150, 150, 160), 10, 0.2)
    for y in range(16, 100):
        for x in range(14, 140):
            px[y * w + x] = (40, 45, 55, 255)
    for y in range(h):
        for x in range(w):
            cov = b.disc_coverage(x, y, 165, 40, 11, 11)
            if cov > 0:
                px[y * w + x] = b.over(px[y * w + x], (180, 60, 50, b.clamp(255 * cov)))
    return w, h, px


def microwave_door(rows=4):
    """The cookie oven's door over four cels, open (nothing) to closed (tinted glass)."""
    b = _base()
    w, h = 126, 84
    px = b.canvas(w, h * rows)
    for row in range(rows):
        alpha = int(190 * row / (rows - 1))
        for y in range(h):
            for x in range(w):
                if alpha:
                    px[(row * h + y) * w + x] = b.mix((150, 190, 220), (80, 110, 140), y / h) + (alpha,)
    return w, h * rows, px


def plate(rim):
    """A flat plate seen from the side."""
    b = _base()
    w, h = 110, 14
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = b.disc_coverage(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
            if cov > 0:
                px[y * w + x] = b.mix((250, 250, 250), rim, abs(y - h / 2) / (h / 2)) + (b.clamp(255 * cov),)
    return w, h, px


BAKERY_DESCRIPTION = """<?xml version="1.0"?>
<!-- What the bakery's shop knows of its stations. Made by tools/demo/equipment.py. -->
<Equipment>
  <Oven>
    <Group>oven</Group>
    <Next>Oven2</Next>
    <Price>30</Price>
    <SellPrice>15</SellPrice>
    <TimeToWork>3</TimeToWork>
  </Oven>
  <CookieOven>
    <Group>cookieoven</Group>
    <Price>35</Price>
    <TimeToWork>4</TimeToWork>
  </CookieOven>
</Equipment>
"""

MISTAKE = """<?xml version="1.0"?>
<!-- The cross shown over a tray that was handed a wrong food. Made by tools/demo/equipment.py. -->
<Customers>
  <Customer>
    <Image>
      <Sequence frames="0,1,2,3"/>
    </Image>
  </Customer>
</Customers>
"""

MANIFEST_GROUP = """
  <Resources id="Equipment">
    <SetDefaults path="Data\\Images\\Equipment" idprefix="IMAGE_EQUIPMENT_"/>
    <Image id="MISTAKE" path="mistake" rows="4"/>
    <Image id="OVEN" path="oven"/>
    <Image id="OVEN_HL" path="oven_hl"/>
    <Image id="OVEN_BROKEN" path="oven_broken"/>
    <Image id="OVEN_GLOW" path="oven_glow" rows="4"/>
    <Image id="OVEN_SIGN" path="oven_sign"/>
    <Image id="CRATE" path="crate"/>
    <Image id="CRATE_HL" path="crate_hl"/>
    <Image id="BUTTON" path="button"/>
    <Image id="BUTTON_HL" path="button_hl"/>
    <Image id="CAKEOVEN" path="cake_oven"/>
    <Image id="CAKEOVEN_GOLD" path="cake_oven_gold"/>
    <Image id="CAKEOVEN_DOOR_0" path="cake_oven_door_0"/>
    <Image id="CAKEOVEN_DOOR_1" path="cake_oven_door_1"/>
    <Image id="CAKEOVEN_DOOR_2" path="cake_oven_door_2"/>
    <Image id="CAKEOVEN_DOOR_3" path="cake_oven_door_3"/>
    <Image id="CAKEOVEN_HOLD" path="cake_oven_hold"/>
    <Image id="FLAME" path="flame" rows="8"/>
    <Image id="BAR" path="status_bar" rows="10"/>
    <Image id="MICROWAVE" path="microwave"/>
    <Image id="MW_DOOR" path="microwave_door" rows="4"/>
    <Image id="PLATE" path="plate"/>
    <Image id="PLATE_GOLD" path="plate_gold"/>
  </Resources>
"""


def main(root):
    b = _base()
    b.write_png("Images/Equipment/oven.png", *oven())
    b.write_png("Images/Equipment/oven_hl.png", *oven(tint=0.3))
    b.write_png("Images/Equipment/oven_broken.png", *oven(grey=True))
    b.write_png("Images/Equipment/oven_glow.png", *glow())
    b.write_png("Images/Equipment/oven_sign.png", *sign())
    b.write_png("Images/Equipment/crate.png", *crate())
    b.write_png("Images/Equipment/crate_hl.png", *crate(light=0.4))
    b.write_png("Images/Equipment/button.png", *button(False))
    b.write_png("Images/Equipment/button_hl.png", *button(True))
    b.write_png("Images/Equipment/mistake.png", *mistake())
    b.write_png("Images/Equipment/cake_oven.png", *cake_oven())
    b.write_png("Images/Equipment/cake_oven_gold.png", *cake_oven(gold=True))
    for step in range(4):
        b.write_png("Images/Equipment/cake_oven_door_%d.png" % step, *door_frame(step))
    b.write_png("Images/Equipment/cake_oven_hold.png", *hold_picture())
    b.write_png("Images/Equipment/flame.png", *flame())
    b.write_png("Images/Equipment/status_bar.png", *status_bar())
    b.write_png("Images/Equipment/microwave.png", *microwave())
    b.write_png("Images/Equipment/microwave_door.png", *microwave_door())
    b.write_png("Images/Equipment/plate.png", *plate((170, 170, 180)))
    b.write_png("Images/Equipment/plate_gold.png", *plate((220, 180, 60)))
    b.save_text("Resources/Equipment/Equipment.xml", EQUIPMENT)
    # The other stations' descriptions and the shop's upgrades: their fragments in writers.py.
    fragments = [_writers.INTERIOR_EQUIPMENT_FRAGMENT, _writers.SERVICE_BAKERY_FRAGMENT,
                 _writers.SERVER_BAKERY_FRAGMENT, _writers.DECORATION_STATION,
                 _writers.FROSTER_FRAGMENT, _writers.shop_oven_fragment()]
    descriptions = [_writers.INTERIOR_DESCRIPTION_FRAGMENT, _writers.SERVICE_DESCRIPTION_FRAGMENT,
                    _writers.SHOP_DESCRIPTION_FRAGMENT, _writers.FROSTER_DESCRIPTION_FRAGMENT]
    fragments.append(_writers.BRK_FRAGMENT)
    descriptions.append(_writers.BRK_DESCRIPTION_FRAGMENT)
    b.save_text("Resources/Equipment/Bakery/Equipment.xml",
                BAKERY_EQUIPMENT.replace("</Equipment>", "".join(fragments) + "</Equipment>"))
    b.save_text("Resources/Equipment/Bakery/Description.xml",
                BAKERY_DESCRIPTION.replace("</Equipment>", "".join(descriptions) + "</Equipment>"))
    b.save_text("Resources/Equipment/Advanced/Mistake.xml", MISTAKE)
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Equipment">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))
