"""The demo bakery's interior and its sugar-rush meter.

- data/Resources/Interior/Bakery/: the resource manifest (group "Bakery") with the
  interior pictures drawn here, "Description.xml" (a counter and a lamp in three levels
  and a plant; the free ones are the starting interior; the second lamp stops the
  breakdowns, the third counter's tip jar raises every customer's tip and the third
  lamp's cosy light their patience), "Interior.xml" (each item's images
  and the shop's highlight images) and "Improvements.xml" (the heroine's speed, a
  customer seat, fewer breakdowns, larger tips and longer patience).
- data/Resources/PowerUps/Config_ShugarRush_Bakery.xml: the default rush configuration,
  with the meter's back, fill and logo pictures in the manifest group "PowerUps".
- EQUIPMENT_FRAGMENT and DESCRIPTION_FRAGMENT: a compulsory food generator for
  "Resources/Equipment/Bakery/", joined to the bakery's stations by tools/demo/equipment.py.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after the equipment and screen content.
"""
import os

from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png

FOLDER = "Resources/Interior/Bakery"


def _mix(a, b, t):
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def counter(top, front):
    def pixel(x, y):
        if y < 14:
            return top + (255,)
        stripe = (x // 40) % 2
        return _mix(front, (0, 0, 0), 0.15 * stripe + 0.2 * (y - 14) / 66.0) + (255,)
    return pixel


def highlight(width, height):
    def pixel(x, y):
        edge = min(x, y, width - 1 - x, height - 1 - y)
        return (255, 240, 120, 200) if edge < 4 else (0, 0, 0, 0)
    return pixel


def plant(x, y):
    dx, dy = x - 23.5, y - 20
    if y >= 44 and 12 <= x < 36:
        return (170, 90, 50, 255)
    if dx * dx + dy * dy < 20 * 20 and y < 44:
        shade = 0.3 * ((x // 6 + y // 6) % 2)
        return _mix((60, 160, 70), (30, 100, 40), shade) + (255,)
    return (0, 0, 0, 0)


def lamp(frame_count, dim=(200, 170, 80), bright=(255, 250, 200)):
    # Frames side by side: the bulb's glow rises and falls.
    def pixel(x, y):
        frame, cx = divmod(x, 32)
        if cx in (15, 16) and y < 16:
            return (60, 50, 40, 255)
        dx, dy = cx - 15.5, y - 26
        if dx * dx + dy * dy < 100:
            t = (0.2, 0.6, 1.0, 0.6)[frame % frame_count]
            return _mix(dim, bright, t) + (255,)
        return (0, 0, 0, 0)
    return pixel


def tip_jar_counter(x, y):
    # The counter with a glass jar of coins standing on its right end, clear of the
    # display stand some days put at its left.
    if 460 <= x < 492 and y < 14:
        return (230, 190, 60, 255) if (x + y) % 5 else (250, 225, 120, 255)
    return counter((250, 240, 215), (40, 110, 120))(x, y)


# The shop's and the interior menu's 32 x 32 pictures of what each item is: a counter
# with its top, a potted plant, a lamp with its shade.
OUTLINE = (90, 60, 30, 255)


def counter_icon(x, y):
    if 6 <= y < 11 and 1 <= x < 31:
        return OUTLINE if y == 6 or x in (1, 30) else (225, 225, 230, 255)  # the top slab
    if 11 <= y < 29 and 3 <= x < 29:
        if x in (3, 28) or y == 28:
            return OUTLINE
        # Three panels in the front.
        return (120, 80, 45, 255) if (x - 4) % 8 in (0, 7) or y in (13, 26) else (165, 112, 64, 255)
    return (0, 0, 0, 0)


def plant_icon(x, y):
    if 20 <= y < 30 and 9 + (y - 20) // 3 <= x < 23 - (y - 20) // 3:
        return OUTLINE if y in (20, 29) else (190, 95, 55, 255)  # the pot
    dx, dy = x - 16, y - 11
    for cx, cy, r in ((16, 8, 7), (10, 13, 5), (22, 13, 5)):
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return (40, 120, 50, 255) if (dx + dy) % 4 == 0 else (70, 165, 75, 255)
    return (0, 0, 0, 0)


def lamp_icon(x, y):
    if 3 <= y < 15:
        half = 5 + (y - 3) // 2  # the shade widens downward
        if 16 - half <= x < 16 + half:
            return OUTLINE if y in (3, 14) or x in (16 - half, 15 + half) else (250, 215, 110, 255)
    if 15 <= y < 26 and 15 <= x < 17:
        return OUTLINE  # the stem
    if 26 <= y < 30 and 9 <= x < 23:
        return OUTLINE if y in (26, 29) else (150, 110, 70, 255)  # the foot
    if 15 <= y < 19 and 10 <= x < 22 and (x + y) % 3 == 0:
        return (255, 240, 170, 200)  # its light
    return (0, 0, 0, 0)


def rush_back(x, y):
    edge = min(x, y, 279 - x, 29 - y)
    if edge < 3:
        return (90, 40, 60, 255)
    return (250, 235, 240, 255)


def rush_fill(x, y):
    # White to pink, so the charging tint and the working colours both read.
    return _mix((255, 255, 255), (255, 120, 170), y / 8.0) + (255,)


def rush_logo(x, y):
    dx, dy = x - 79.5, y - 29.5
    if (dx * dx) / (80 * 80) + (dy * dy) / (30 * 30) > 1:
        return (0, 0, 0, 0)
    ring = (dx * dx) / (70 * 70) + (dy * dy) / (22 * 22) > 1
    return (200, 40, 90, 255) if ring else (255, 210, 230, 255)


IMAGES = [  # id, file, width, height, pixel, extra attributes
    # The counter runs under all four seats, so every seat's money lies on it.
    ("COUNTER1", "counter1.png", 520, 80, counter((235, 225, 205), (150, 100, 60)), ""),
    ("COUNTER2", "counter2.png", 520, 80, counter((245, 245, 250), (120, 60, 90)), ""),
    ("COUNTER_HL", "counter_hl.png", 520, 80, highlight(520, 80), ""),
    ("PLANT0", "plant.png", 48, 64, plant, ""),
    ("PLANT_HL", "plant_hl.png", 48, 64, highlight(48, 64), ""),
    ("COUNTER3", "counter3.png", 520, 80, tip_jar_counter, ""),
    ("LAMP1", "lamp.png", 128, 40, lamp(4), ' cols="4"'),
    ("LAMP3", "lamp3.png", 128, 40, lamp(4, (210, 110, 50), (255, 180, 110)), ' cols="4"'),
    ("ICON_COUNTER", "icon_counter.png", 32, 32, counter_icon, ""),
    ("ICON_PLANT", "icon_plant.png", 32, 32, plant_icon, ""),
    ("ICON_LAMP", "icon_lamp.png", 32, 32, lamp_icon, ""),
]

RUSH_IMAGES = [
    ("RUSH_BACK", "rush_back.png", 280, 30, rush_back),
    ("RUSH_FILL", "rush_fill.png", 253, 9, rush_fill),
    ("RUSH_LOGO", "rush_logo.png", 160, 60, rush_logo),
]

MANIFEST = """<?xml version="1.0"?>
<!-- The bakery's interior pictures. Made by tools/demo/interior.py. -->
<ResourceManifest>
  <Resources id="Bakery">
    <SetDefaults path="Data\\Resources\\Interior\\Bakery" idprefix="IMAGE_INTERIOR_"/>
%s  </Resources>
</ResourceManifest>
""" % "".join('    <Image id="%s" path="%s"%s/>\n' % (i, f, extra)
                                         for i, f, _, _, _, extra in IMAGES)

DESCRIPTION = """<?xml version="1.0"?>
<!-- The bakery's interior items; a free item is part of the starting interior at the
     level its name ends in. Made by tools/demo/interior.py. -->
<Interior>
  <Counter1><Group>counter</Group><Next>counter2</Next><Price>0</Price><Improvement>FasterMira1</Improvement></Counter1>
  <Counter2><Group>counter</Group><Next>counter3</Next><Text>Marble counter</Text><Price>30</Price><SellPrice>15</SellPrice><Improvement>FasterMira2</Improvement></Counter2>
  <Counter3><Group>counter</Group><Text>Tip jar counter</Text><Price>15</Price><SellPrice>8</SellPrice><Improvement>TipJar</Improvement></Counter3>
  <Plant0><Group>plant</Group><Price>0</Price><Improvement>ExtraSeat</Improvement></Plant0>
  <Lamp1><Group>lamp</Group><Next>lamp2</Next><Price>0</Price></Lamp1>
  <Lamp2><Group>lamp</Group><Next>lamp3</Next><Text>Steady lamp</Text><Price>20</Price><SellPrice>10</SellPrice><Improvement>SteadyOvens</Improvement></Lamp2>
  <Lamp3><Group>lamp</Group><Text>Cosy lamp</Text><Price>15</Price><SellPrice>8</SellPrice><Improvement>CosyLight</Improvement></Lamp3>
</Interior>
"""

INTERIOR = """<?xml version="1.0"?>
<!-- Where each interior item stands, and its highlight in the shop. Made by tools/demo/interior.py. -->
<Interior>
  <Counter1 icon_image="IMAGE_INTERIOR_ICON_COUNTER">
    <Images><Image id="INTERIOR_COUNTER" image="IMAGE_INTERIOR_COUNTER1" x="360" y="640" layer="1" allow_over="true" allow_click="true"/></Images>
    <ImagesHL><Image id="INTERIOR_COUNTER_HL" image="IMAGE_INTERIOR_COUNTER_HL" x="360" y="640" layer="2"/></ImagesHL>
  </Counter1>
  <Counter2 icon_image="IMAGE_INTERIOR_ICON_COUNTER">
    <Images><Image id="INTERIOR_COUNTER" image="IMAGE_INTERIOR_COUNTER2" x="360" y="640" layer="1" allow_over="true" allow_click="true"/></Images>
    <ImagesHL><Image id="INTERIOR_COUNTER_HL" image="IMAGE_INTERIOR_COUNTER_HL" x="360" y="640" layer="2"/></ImagesHL>
  </Counter2>
  <Counter3 icon_image="IMAGE_INTERIOR_ICON_COUNTER">
    <Images><Image id="INTERIOR_COUNTER" image="IMAGE_INTERIOR_COUNTER3" x="360" y="640" layer="1" allow_over="true" allow_click="true"/></Images>
    <ImagesHL><Image id="INTERIOR_COUNTER_HL" image="IMAGE_INTERIOR_COUNTER_HL" x="360" y="640" layer="2"/></ImagesHL>
  </Counter3>
  <Plant0 icon_image="IMAGE_INTERIOR_ICON_PLANT">
    <Images>
      <Image id="INTERIOR_PLANT" image="IMAGE_INTERIOR_PLANT0" x="960" y="560" layer="1" allow_over="true" allow_click="true"/>
      <Image id="INTERIOR_PLANT_SHOP" image="IMAGE_INTERIOR_PLANT0" x="20" y="560" layer="1" exclude_from_scene="true"/>
    </Images>
    <ImagesHL><Image id="INTERIOR_PLANT_HL" image="IMAGE_INTERIOR_PLANT_HL" x="960" y="560" layer="2"/></ImagesHL>
  </Plant0>
  <Lamp1 icon_image="IMAGE_INTERIOR_ICON_LAMP">
    <Images>
      <Image id="INTERIOR_LAMP" image="IMAGE_INTERIOR_LAMP1" x="600" y="96" layer="1">
        <Sequence frames="0 1 2 3"/><Timing fps="6" pause="2"/>
      </Image>
    </Images>
  </Lamp1>
  <Lamp2 icon_image="IMAGE_INTERIOR_ICON_LAMP">
    <Images>
      <Image id="INTERIOR_LAMP" image="IMAGE_INTERIOR_LAMP1" x="600" y="96" layer="1">
        <Sequence frames="0 1 2 3"/><Timing fps="12" pause="1"/>
      </Image>
    </Images>
  </Lamp2>
  <Lamp3 icon_image="IMAGE_INTERIOR_ICON_LAMP">
    <Images>
      <Image id="INTERIOR_LAMP" image="IMAGE_INTERIOR_LAMP3" x="600" y="96" layer="1">
        <Sequence frames="0 1 2 3"/><Timing fps="4" pause="2"/>
      </Image>
    </Images>
  </Lamp3>
</Interior>
"""

IMPROVEMENTS = """<?xml version="1.0"?>
<!-- What the interior items improve. Made by tools/demo/interior.py. -->
<Improvements>
  <FasterMira1><Group>fastermira</Group><Text>ID_FASTER_MIRA</Text><Value>5</Value></FasterMira1>
  <FasterMira2><Group>fastermira</Group><Text>ID_FASTER_MIRA</Text><Value>5;10</Value></FasterMira2>
  <ExtraSeat><Group>customerslot</Group><Value>4</Value></ExtraSeat>
  <SteadyOvens><Group>stopbreakequipment</Group><Value>10</Value></SteadyOvens>
  <TipJar><Group>tipsplus</Group><Value>2</Value></TipJar>
  <CosyLight><Group>patienceplus</Group><Value>10</Value></CosyLight>
</Improvements>
"""

RUSH_CONFIG = """<?xml version="1.0"?>
<!-- The sugar rush of the bakery: three equal actions in a row make a chain, ten points
     start the rush, which lasts twenty seconds and pays more the longer the run.
     Made by tools/demo/interior.py. -->
<PowerUp>
  <ProgressMeter x="372" y="8" points_to_start="10" points_to_work="20" points_plus="1" points_minus="1"
                 actions_amount="3" time_limit="20">
    <Image id="BAR_BACK" image="IMAGE_POWERUP_RUSH_BACK"/>
    <Image id="BAR_METER" image="IMAGE_POWERUP_RUSH_FILL" x="12" y="11"/>
    <Image id="LOGO" image="IMAGE_POWERUP_RUSH_LOGO"/>
    <Progress step_index="0" denomination="1"/>
    <Progress step_index="5" denomination="2"/>
    <Progress step_index="10" denomination="3"/>
    <Action id="ACTION_FOOD_TAKEN"/>
    <Action id="ACTION_ORDER_GIVEN"/>
    <Action id="ACTION_MENUS_GIVEN"/>
    <Action id="ACTION_MONEY_TAKEN" active="false" resets="true"/>
  </ProgressMeter>
</PowerUp>
"""

MANIFEST_GROUP = """
  <Resources id="PowerUps">
    <SetDefaults path="Data\\Images\\PowerUps" idprefix="IMAGE_POWERUP_"/>
%s  </Resources>
""" % "".join('    <Image id="%s" path="%s"/>\n' % (i, f) for i, f, _, _, _ in RUSH_IMAGES)


def main(root):
    for _, name, width, height, pixel, _ in IMAGES:
        _save(root, FOLDER + "/" + name, _png(width, height, pixel))
    _text(root, FOLDER + "/resources.xml", MANIFEST)
    _text(root, FOLDER + "/Description.xml", DESCRIPTION)
    _text(root, FOLDER + "/Interior.xml", INTERIOR)
    _text(root, FOLDER + "/Improvements.xml", IMPROVEMENTS)
    for _, name, width, height, pixel in RUSH_IMAGES:
        _save(root, "Images/PowerUps/" + name, _png(width, height, pixel))
    _text(root, "Resources/PowerUps/Config_ShugarRush_Bakery.xml", RUSH_CONFIG)
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="PowerUps">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        _save(root, "Properties/resources.xml", text.encode("ascii"))
