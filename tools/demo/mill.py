"""The mill, the demo town's fourth location: a flower shop in an old water mill.

- data/Resources/Screens/Mill/: its play screen: its own room picture (stone walls with a
  window onto the turning wheel, hanging dried flowers, a flagstone floor), its manifest
  (section "Mill": the room and every picture of the mill's own stations and its
  bouquet; the clock, sign, coin and seat pictures are the bakery's files under ids of
  its own), a layout of its own numbers, the scene images, animations and scene file;
  its dialogs file.
- The mill's stations, in data/Resources/Equipment/Mill/ beside the bakery's:
  - "Flowermate", the flower machine: two leaves close over its back wall while a
    sparkle plays, open again, and a rose grows inside and lands on its tray; a rose left
    in it when the next one starts withers and is lost.
  - "GlassOven", the glass-door oven: a base and a glass door of four frames over a
    food tray.
  - "Blender" with its oil: a mixing bowl over two food trays whose bubbling shows
    only while a mix blends.
  - "Fryer", a food station: two food trays (its baskets) in a basin of oil, whose calm
    picture shows until a basket cooks.
- The mill's products: the bakery's catalogue and a rose ("Rose", a flower of the
  "flower" layout, the template a guest orders).
- The mill's interior, equipment info and food: the bakery's, with the records of the
  mill's own stations added.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after room.py, since the mill copies what the others wrote for the bakery.
"""
import math
import os

from demo import draw as _draw
from demo.draw import BEAM, lerp as _mix, shade as _shade
from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png, eq_button

FOLDER = "Resources/Screens/Mill"
WIDTH, HEIGHT = 1024, 768
CLEAR = (0, 0, 0, 0)


def _box(x, y, w, h, r):
    """Inside a w x h box with corners rounded by r."""
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


# ---- the room

WALL_END = 364
FLOOR = 376


def _wheel_window(x, y):
    """An arched window onto the mill race and a turning wheel; None outside it."""
    x0, x1, top, bottom = 600, 780, 96, 272
    cx = (x0 + x1) / 2.0
    arch = top + 90
    inside = x0 <= x <= x1 and y <= bottom and (y >= arch or (x - cx) ** 2 + (y - arch) ** 2 <= 90 ** 2)
    frame = x0 - 10 <= x <= x1 + 10 and y <= bottom + 10 and (
        y >= arch or (x - cx) ** 2 + (y - arch) ** 2 <= 100 ** 2)
    if not frame:
        return None
    if not inside:
        return (150, 140, 128)
    # The wheel: a dark rim with eight paddles, half under the water.
    d = math.hypot(x - 700, y - 250)
    water = y > 236
    if 58 <= d <= 66 or (d < 66 and int(math.degrees(math.atan2(y - 250, x - 700)) + 360) % 45 < 6):
        return (96, 66, 40) if not water else (70, 80, 90)
    if water:
        ripple = (x + (y // 4) * 7) % 24 < 3
        return (200, 226, 236) if ripple else _mix((86, 140, 168), (52, 96, 128), (y - 236) / 40.0)
    return _mix((186, 214, 232), (232, 240, 238), (y - top) / 140.0)


def _dried_flowers(x, y):
    """Bunches of dried flowers hanging head down from a beam."""
    if 80 <= y < 88 and 40 <= x < 520:
        return (110, 76, 48)
    for i, cx in enumerate(range(80, 520, 72)):
        if abs(x - cx) < 2 and 88 <= y < 120:
            return (96, 120, 70)
        cy = 130
        if (x - cx) ** 2 / 16.0 ** 2 + (y - cy) ** 2 / 14.0 ** 2 <= 1.0:
            petals = [(200, 120, 150), (230, 190, 100), (170, 150, 210)][i % 3]
            dot = (x + y) % 5 == 0
            return _shade(petals, 0.2 if dot else 0.05)
    return None


def room(x, y):
    if y < BEAM:
        grain = 0.06 * (((x // 3) * 5 + y * 11) % 7 == 0)
        return _shade((92, 70, 52), 0.3 if y >= BEAM - 4 else grain) + (255,)
    if y < WALL_END:
        for part in (_wheel_window, _dried_flowers):
            colour = part(x, y)
            if colour is not None:
                return colour + (255,)
        # Rough stone courses, each stone a little lighter or darker than the next.
        row = (y - 56) // 34
        offset = 40 if row % 2 else 0
        col = (x + offset) // 80
        mortar = (y - 56) % 34 < 3 or (x + offset) % 80 < 3
        if mortar:
            return (180, 170, 150, 255)
        tone = ((row * 7 + col * 13) % 5) * 0.03
        return _shade((214, 200, 176), tone) + (255,)
    if y < FLOOR:
        return (96, 82, 66, 255)
    # Flagstones, large and uneven.
    row = (y - FLOOR) // 56
    offset = (row * 53) % 120
    col = (x + offset) // 120
    seam = (y - FLOOR) % 56 < 3 or (x + offset) % 120 < 3
    if seam:
        return (120, 112, 100, 255)
    tone = ((row * 5 + col * 3) % 4) * 0.04
    return _shade((190, 184, 170), tone) + (255,)


# ---- the stations

def _cels(w, h, rows, pixel):
    """A picture of `rows` cels stacked top to bottom; pixel(row, x, y) draws one."""
    return w, h * rows, lambda x, y: pixel(y // h, x, y % h)


def flowermate_body(x, y):
    """The flower machine: a green cabinet with a round-topped opening for its back wall."""
    w, h = 140, 150
    if not _box(x, y, w, h, 12):
        return CLEAR
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 4:
        return (40, 90, 60, 255)
    if 120 <= y < 136 and 14 <= x < 126:
        return (230, 220, 180, 255)  # the tray ledge
    return _shade((84, 160, 110), 0.1 * y / h - 0.1) + (255,)


def flowermate_back(x, y):
    """The chamber behind the leaves: soft glowing glass."""
    w, h = 110, 100
    if not _box(x, y, w, h, 8):
        return CLEAR
    return _mix((250, 244, 210), (200, 230, 200), y / float(h)) + (255,)


def flowermate_stuff(x, y):
    """The brass frame over the leaves, open in the middle."""
    w, h = 118, 108
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 5:
        return (200, 160, 70, 255) if edge > 1 else (120, 90, 40, 255)
    return CLEAR


def leaf(right):
    """A door leaf over four cels, from open (nothing) to closed (half the chamber)."""
    w, h = 55, 100

    def pixel(row, x, y):
        cover = int(w * row / 3.0)
        inner = x  # from the leaf's outer edge
        if inner >= cover:
            return CLEAR
        seam = inner == cover - 1 or y in (0, h - 1)
        return (60, 110, 80, 255) if seam else _shade((120, 190, 140), 0.15 * inner / w) + (255,)

    # The left leaf closes from the chamber's left edge inward, the right one from its right.
    if right:
        return _cels(w, h, 4, lambda row, x, y: pixel(row, w - 1 - x, y))
    return _cels(w, h, 4, pixel)


def sparkle(row, x, y):
    """A star of light that turns over four cels while the leaves are shut."""
    cx, cy = 20, 20
    angle = row * math.pi / 8
    dx, dy = x - cx, y - cy
    rx = dx * math.cos(angle) + dy * math.sin(angle)
    ry = -dx * math.sin(angle) + dy * math.cos(angle)
    if (abs(rx) < 2 and abs(ry) < 16) or (abs(ry) < 2 and abs(rx) < 16):
        return (255, 250, 200, 230)
    return CLEAR


def rose(row, x, y, stage=4, withered=0.0):
    """The rose: a stem and leaves, a bloom that opens as `stage` goes 1 to 4; `withered`
    browns and droops it."""
    w, h = 64, 64
    cx = 32
    stem_top = 64 - 12 * stage
    green = _mix((60, 150, 60), (120, 100, 50), withered)
    if abs(x - cx - withered * (y - 30) * 0.3) < 2 and stem_top <= y < 62:
        return green + (255,)
    if stage >= 2 and ((x - 22) ** 2 / 64.0 + (y - 48) ** 2 / 16.0 <= 1 or (x - 42) ** 2 / 64.0 + (y - 42) ** 2 / 16.0 <= 1):
        return green + (255,)
    radius = 4 + 3 * stage
    by = stem_top - radius + 4 + int(withered * 10)
    d = math.hypot(x - cx, y - by)
    if d <= radius:
        red = _mix((220, 40, 70), (130, 80, 50), withered)
        ring = int(d) % 4 == 0
        return _shade(red, 0.25 if ring else 0.05 * d / radius) + (255,)
    return CLEAR


def grow(row, x, y):
    return rose(row, x, y, stage=row + 1)


def fade(row, x, y):
    return rose(row, x, y, stage=4, withered=(row + 1) / 4.0)


def bouquet(x, y):
    """The finished rose as a product picture: the bloom over a paper cone."""
    if 40 <= y < 64 and abs(x - 32) < (y - 36) * 0.6:
        return _shade((250, 240, 220), 0.1 * ((x // 4) % 2)) + (255,)
    return rose(0, x, y, stage=4)


def flowermate_sign(x, y):
    """The flower machine's shop sign: a wooden plaque with a pink bloom painted on it."""
    if (x - 20) ** 2 / 49.0 + (y - 12) ** 2 / 36.0 <= 1:
        return (230, 80, 150, 255)
    if 1 <= x < 39 and 1 <= y < 23:
        return (190, 140, 70, 255)
    return (110, 70, 30, 255)


def petals(row, x, y):
    """Three pink petals drifting down over the machine while it grows a rose, lower in
    each cel."""
    for px, py in ((8, 6), (22, 14), (32, 4)):
        cy = py + row * 6
        if (x - px) ** 2 / 25.0 + (y - cy) ** 2 / 9.0 <= 1:
            return (240, 110, 170, 255)
    return CLEAR


def bee(row, x, y):
    """A bee that hums over the machine while it works, a little further right in each cel."""
    cx, cy = 9 + row * 4, 15
    if (x - cx) ** 2 / 49.0 + (y - cy) ** 2 / 16.0 <= 1:
        return ((40, 30, 20) if (x - cx) % 4 < 2 else (250, 200, 40)) + (255,)
    if (x - cx) ** 2 + (y - cy + 7) ** 2 <= 12:
        return (235, 245, 250, 255)
    return CLEAR


def rose_button(hilite):
    def pixel(x, y):
        d = math.hypot(x - 17.5, y - 17.5)
        if d > 17:
            return CLEAR
        face = (250, 200, 210) if hilite else (230, 160, 180)
        if d < 7:
            return (210, 40, 70, 255)
        return _mix(face, (150, 70, 90), d / 17.0) + (255,)
    return pixel


def glass_oven(x, y):
    """The glass-door oven's body: a black iron box with a brass rail."""
    w, h = 170, 150
    if not _box(x, y, w, h, 10):
        return CLEAR
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 4:
        return (30, 30, 34, 255)
    if 130 <= y < 136:
        return (210, 170, 80, 255)
    return _shade((70, 70, 78), 0.1 * y / h) + (255,)


def glass_base(x, y):
    """The glowing baking chamber behind the door."""
    w, h = 130, 90
    if not _box(x, y, w, h, 6):
        return CLEAR
    glow = 1.0 - abs(x - w / 2.0) / (w / 2.0)
    return _mix((90, 30, 10), (250, 150, 40), glow * (y / float(h))) + (255,)


def glass_door(step):
    """The glass door in four frames: open (a thin edge at the top) to shut (a tinted
    pane over the chamber with a brass handle)."""
    w, h = 130, 90

    def pixel(x, y):
        cover = 6 + int((h - 6) * step / 3.0)
        if y >= cover:
            return CLEAR
        edge = min(x, y, w - 1 - x, cover - 1 - y)
        if edge < 3:
            return (40, 40, 44, 255)
        if step == 3 and 8 <= y < 12 and 45 <= x < 85:
            return (220, 180, 80, 255)
        return _mix((190, 220, 240), (120, 150, 180), y / float(h)) + (110,)
    return pixel


def blender(x, y):
    """The blender: a copper bowl on a stand, with two spouts for its trays."""
    w, h = 160, 140
    if (x - 80) ** 2 / 70.0 ** 2 + (y - 50) ** 2 / 48.0 ** 2 <= 1 and y >= 30:
        rim = y < 36
        return ((230, 170, 110) if rim else _shade((200, 120, 70), 0.25 * abs(x - 80) / 70.0)) + (255,)
    if 60 <= x < 100 and 96 <= y < 120:
        return (120, 80, 50, 255)
    if 10 <= x < 150 and 120 <= y < 140:
        return (150, 100, 60, 255) if y > 122 else (100, 64, 40, 255)
    return CLEAR


def oil(row, x, y):
    """The bubbling mix inside the bowl: four cels of rising bubbles (cel 0 is calm)."""
    w, h = 120, 24
    if (x - 60) ** 2 / 58.0 ** 2 + (y - 12) ** 2 / 11.0 ** 2 > 1:
        return CLEAR
    for i in range(5):
        bx = 14 + i * 23
        by = 18 - ((row * 5 + i * 7) % 14)
        if (x - bx) ** 2 + (y - by) ** 2 <= 9:
            return (255, 236, 170, 255)
    return _mix((230, 180, 60), (200, 130, 30), y / float(h)) + (255,)


def oil_calm(x, y):
    """The oil at rest: a smooth golden surface with one soft highlight."""
    w, h = 120, 24
    if (x - 60) ** 2 / 58.0 ** 2 + (y - 12) ** 2 / 11.0 ** 2 > 1:
        return CLEAR
    if (x - 40) ** 2 / 18.0 ** 2 + (y - 8) ** 2 / 3.0 ** 2 <= 1:
        return (250, 222, 130, 255)
    return _mix((222, 170, 56), (190, 124, 28), y / float(h)) + (255,)


def fryer(x, y):
    """The food station: a steel fryer, its basin of oil holding two baskets (its food
    trays), with a dial on the front."""
    w, h = 200, 90
    if not _box(x, y, w, h, 8):
        return CLEAR
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 4:
        return (90, 94, 104, 255)
    if 16 <= x < 184 and 12 <= y < 62:
        return (40, 40, 46, 255)  # the basin under the oil
    if (x - 100) ** 2 + (y - 76) ** 2 <= 36:
        return (200, 60, 40, 255)
    return _shade((200, 204, 212), 0.15 * y / h - 0.05 * ((x // 12) % 2)) + (255,)


# ---- the break-time meter

# The meter's back: a cream plaque with a teal pause badge and a dark slot for each of
# the day's stored breaks; a stored break fills its slot with a steaming cup. The
# announcement that glides over the room when a break starts is a large teal badge with
# the same cup.
BREAK_CHARGES = 2
BREAK_SLOT, BREAK_GAP = 36, 4  # the game puts charge icons their width plus 4 apart
BREAK_W, BREAK_H = 52 + BREAK_CHARGES * (BREAK_SLOT + BREAK_GAP), 48
BREAK_TEAL = (40, 170, 190)


def _pause_badge(x, y, cx, cy, r):
    """A round teal badge with the two white bars of a pause; None outside it."""
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return None
    if d > r - 2:
        return (20, 100, 120)
    bar = r * 0.45
    if abs(y - cy) < bar and (abs(x - cx + r * 0.28) < r * 0.14 or abs(x - cx - r * 0.28) < r * 0.14):
        return (250, 250, 245)
    return BREAK_TEAL


def break_back(x, y):
    if not _box(x, y, BREAK_W, BREAK_H, 10):
        return CLEAR
    if min(x, y, BREAK_W - 1 - x, BREAK_H - 1 - y) < 3:
        return (120, 80, 40, 255)
    badge = _pause_badge(x, y, 26, 24, 18)
    if badge:
        return badge + (255,)
    for i in range(BREAK_CHARGES):
        left = 52 + i * (BREAK_SLOT + BREAK_GAP)
        if left <= x < left + BREAK_SLOT and 6 <= y < 6 + BREAK_SLOT and _box(x - left, y - 6, BREAK_SLOT, BREAK_SLOT, 6):
            return (150, 130, 100, 255)
    return (240, 228, 200, 255)


def _cup(x, y, w, h):
    """A white cup on a saucer with steam over it, in a w x h box; None elsewhere."""
    u, v = x / float(w), y / float(h)
    if 0.2 <= u <= 0.7 and 0.45 <= v <= 0.8 and abs(u - 0.45) <= 0.25 - (v - 0.45) * 0.15:
        return (250, 250, 245)
    if 0.68 <= u <= 0.85 and 0.5 <= v <= 0.7 and not (0.72 <= u <= 0.8 and 0.55 <= v <= 0.65):
        return (250, 250, 245)
    if 0.1 <= u <= 0.9 and 0.82 <= v <= 0.9:
        return (220, 220, 230)
    for sx in (0.35, 0.5):
        if 0.1 <= v <= 0.4 and abs(u - sx - 0.04 * math.sin(v * 20)) < 0.025:
            return (230, 245, 250)
    return None


def break_charge(x, y):
    if not _box(x, y, BREAK_SLOT, BREAK_SLOT, 6):
        return CLEAR
    cup = _cup(x, y, BREAK_SLOT, BREAK_SLOT)
    return (cup or BREAK_TEAL) + (255,)


def break_logo(x, y):
    d = math.hypot(x - 60, y - 60)
    if d > 59:
        return CLEAR
    if d > 55:
        return (20, 100, 120, 255)
    cup = _cup(x - 15, y - 15, 90, 90) if 15 <= x < 105 and 15 <= y < 105 else None
    return (cup or BREAK_TEAL) + (255,)


PICTURES = [  # (file, width, height, pixel, manifest attributes)
    ("room.png", WIDTH, HEIGHT, room, ""),
    ("flowermate.png", 140, 150, flowermate_body, ""),
    ("flowermate_back.png", 110, 100, flowermate_back, ""),
    ("flowermate_stuff.png", 118, 108, flowermate_stuff, ""),
    ("flowermate_left.png",) + leaf(False) + (' rows="4"',),
    ("flowermate_right.png",) + leaf(True) + (' rows="4"',),
    ("flowermate_sparkle.png",) + _cels(40, 40, 4, sparkle) + (' rows="4"',),
    ("rose_grow.png",) + _cels(64, 64, 4, grow) + (' rows="4"',),
    ("rose_fade.png",) + _cels(64, 64, 4, fade) + (' rows="4"',),
    ("rose.png", 64, 64, bouquet, ""),
    ("flowermate_sign.png", 40, 24, flowermate_sign, ""),
    ("flowermate_petals.png",) + _cels(40, 40, 4, petals) + (' rows="4"',),
    ("flowermate_bee.png",) + _cels(30, 30, 4, bee) + (' rows="4"',),
    ("rose_button.png", 36, 36, rose_button(False), ""),
    ("rose_button_hl.png", 36, 36, rose_button(True), ""),
    ("glass_oven.png", 170, 150, glass_oven, ""),
    ("glass_base.png", 130, 90, glass_base, ""),
] + [("glass_door_%d.png" % step, 130, 90, glass_door(step), "") for step in range(4)] + [
    ("blender.png", 160, 140, blender, ""),
    ("oil.png",) + _cels(120, 24, 4, oil) + (' rows="4"',),
    ("oil_calm.png", 120, 24, oil_calm, ""),
    ("fryer.png", 200, 90, fryer, ""),
    ("break_back.png", BREAK_W, BREAK_H, break_back, ""),
    ("break_charge.png", BREAK_SLOT, BREAK_SLOT, break_charge, ""),
    ("break_logo.png", 120, 120, break_logo, ""),
]

# The meter in the HUD's free stretch between the served guests and the clock; its first
# charge in the first slot. The announcement takes its place from the game.
BREAK_X, BREAK_Y = 770, 10
BREAK_IMAGES = """    <Image id="ID_BREAK_TIME" image="IMAGE_MILL_BREAK_BACK" x="%d" y="%d"/>
    <Image id="ID_BREAK_TIME_CHARGE" image="IMAGE_MILL_BREAK_CHARGE" x="%d" y="%d"/>
    <Image id="ID_BREAK_TIME_LOGO" image="IMAGE_MILL_BREAK_LOGO" x="0" y="0"/>
""" % (BREAK_X, BREAK_Y, BREAK_X + 52, BREAK_Y + 6)


def _image_id(name):
    return name[:-4].upper()


# ---- the stations' descriptions

def _button(food, command, x, y):
    return eq_button(food, x, y, command, images=("IMAGE_MILL_ROSE_BUTTON", "IMAGE_MILL_ROSE_BUTTON_HL"),
                     icon="IMAGE_MILL_ROSE")


# The flower machine works six seconds: its leaves close in half a second, a sparkle plays
# behind them, they open from 4.0 s so as to be open at 4.5 s, the rose grows during the
# last 1.5 s and stands on the tray at 6 s. A rose left on the tray when the next starts
# withers during the two seconds before the new one grows, and is lost at its price. The
# growing rose stands where the tray puts the finished one (the door's offset counts twice
# for the flower: 15 + 15 + 8 = 38 across, 14 + 14 + 32 = 60 down, the tray's corner); the
# withering one leans to the side, since the tray's rose is drawn over the machine's door.
EQUIPMENT_FRAGMENT = """  <!-- The mill's flower machine: a press of its button grows a rose behind its leaves. -->
  <Flowermate productType="Flower" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_MILL_FLOWERMATE"/>
      <ImageHL id="IMAGE_MILL_FLOWERMATE"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="38" y="60" width="64" height="64">
        <LeftClickCommand>get</LeftClickCommand>
        <RightClickCommand>get</RightClickCommand>
        <WorkAnimationPos x="100" y="-90"/>
      </ProductTray>
    </ProductTrays>
    <!-- The bee that hums over its sign while it works. -->
    <WorkingAnimation id="IMAGE_MILL_FLOWERMATE_BEE" sequence="0 1 2 3 2 1"/>
    <Statusbars>
      <Statusbar id="0" imageID="IMAGE_EQUIPMENT_BAR" x="20" y="-20" productName="Flower"/>
    </Statusbars>
    <EqButtons>
""" + _button("Rose", "create", 52, 156) + """    </EqButtons>
    <!-- Its sign over the machine's right shoulder, and petals drifting above it while a
         rose grows (the animation named after the button's flower, placed from where the
         tray shows its work: the bee's place). -->
    <TopImages>
      <Image id="IMAGE_MILL_FLOWERMATE_SIGN" ox="100" oy="-50"/>
    </TopImages>
    <SpecificAnimations>
      <Rose id="IMAGE_MILL_FLOWERMATE_PETALS" ox="-50" oy="0" sequence="0 1 2 3" fps="6"/>
    </SpecificAnimations>
    <FlowermateDoor doorTime="0.5" x="15" y="14">
      <FlowerCarcase x="8" y="32">
        <GrowAnimation imageID="IMAGE_MILL_ROSE_GROW" sequence="0 1 2 3" animationTime="1.5"/>
        <FadeAnimation imageID="IMAGE_MILL_ROSE_FADE" sequence="0 1 2 3" animationTime="2" x="20" y="4"/>
      </FlowerCarcase>
      <BackWall imageID="IMAGE_MILL_FLOWERMATE_BACK" x="0" y="0"/>
      <DoorStuff imageID="IMAGE_MILL_FLOWERMATE_STUFF" x="-4" y="-4"/>
      <SpecialAnimation imageID="IMAGE_MILL_FLOWERMATE_SPARKLE" x="35" y="30" sequence="0 1 2 3" animationTime="0.8"/>
      <LeftDoor imageID="IMAGE_MILL_FLOWERMATE_LEFT" sequence="0 1 2 3" x="0" y="0"/>
      <RightDoor imageID="IMAGE_MILL_FLOWERMATE_RIGHT" sequence="0 1 2 3" x="55" y="0"/>
    </FlowermateDoor>
  </Flowermate>
  <!-- The glass-door oven: bakes one cookie at a time behind its glass door. -->
  <GlassOven itCooker="true" productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_MILL_GLASS_OVEN"/>
      <ImageHL id="IMAGE_MILL_GLASS_OVEN"/>
    </Images>
    <FoodTrays>
      <FoodTray id="0" x="20" y="20" width="130" height="90">
        <AllowedFood><Cookie/></AllowedFood>
      </FoodTray>
    </FoodTrays>
    <CustomerIndexes indexes="0"/>
    <POvenDoor cookingTime="5">
      <GlassPosition x="20" y="20"/>
      <DoorBase x="20" y="20" baseImage="IMAGE_MILL_GLASS_BASE"/>
      <Animation animationTime="0.5">
        <IMAGE_MILL_GLASS_DOOR_0/>
        <IMAGE_MILL_GLASS_DOOR_1/>
        <IMAGE_MILL_GLASS_DOOR_2/>
        <IMAGE_MILL_GLASS_DOOR_3/>
      </Animation>
      <FoodTypes><Cookie/></FoodTypes>
    </POvenDoor>
  </GlassOven>
  <!-- The blender: a mix on tray 0 bubbles in its bowl and comes out as a drink on tray 1. -->
  <Blender itCooker="true" itBlener="true" productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_MILL_BLENDER"/>
      <ImageHL id="IMAGE_MILL_BLENDER"/>
    </Images>
    <FoodTrays>
      <FoodTray id="0" x="20" y="30" width="120" height="60">
        <AllowedFood><Cookie/></AllowedFood>
      </FoodTray>
      <FoodTray id="1" x="40" y="96" width="80" height="30">
        <AllowedFood><Cookie/></AllowedFood>
      </FoodTray>
    </FoodTrays>
    <OilAnimation trayIDs="0" x="20" y="34">
      <NormalImage id="IMAGE_MILL_OIL_CALM"/>
      <CookingImage id="IMAGE_MILL_OIL"/>
    </OilAnimation>
  </Blender>
  <!-- The food station: a fryer whose two baskets take cookies; its oil lies calm until
       a basket cooks. -->
  <Fryer itCooker="true" productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_MILL_FRYER"/>
      <ImageHL id="IMAGE_MILL_FRYER"/>
    </Images>
    <FoodTrays>
      <FoodTray id="0" x="20" y="14" width="76" height="46">
        <AllowedFood><Cookie/></AllowedFood>
      </FoodTray>
      <FoodTray id="1" x="104" y="14" width="76" height="46">
        <AllowedFood><Cookie/></AllowedFood>
      </FoodTray>
    </FoodTrays>
    <OilAnimation x="40" y="26">
      <NormalImage id="IMAGE_MILL_OIL_CALM"/>
      <CookingImage id="IMAGE_MILL_OIL"/>
    </OilAnimation>
  </Fryer>
"""

DESCRIPTION_FRAGMENT = """  <Flowermate>
    <Group>flowermate</Group>
    <Price>40</Price>
    <TimeToWork>6</TimeToWork>
  </Flowermate>
  <GlassOven>
    <Group>poven</Group>
    <Price>45</Price>
    <TimeToWork>5</TimeToWork>
  </GlassOven>
  <Blender>
    <Group>blender</Group>
    <Price>30</Price>
    <TimeToWork>3</TimeToWork>
  </Blender>
  <Fryer>
    <Group>fryer</Group>
    <Price>20</Price>
  </Fryer>
"""

# The rose: a component of its own kind in a layout of its own, and the template a guest
# orders.
COMPONENT = """  <Flower name="Rose" price="6">
    <Images>
      <Bloom id="IMAGE_MILL_ROSE"/>
    </Images>
  </Flower>
"""

CONFIG = """  <!-- A single rose in its paper cone, as the flower machine hands it out. Flowers keep
       no fixed order: the layout sorts them into its flower slots. -->
  <Config id="flower" width="64" height="64" scale="1.0" rotate="0" relative_pos="false">
    <ImagesOrder>
      <Object type="flower" image="bloom" xdec="0" ydec="0"/>
    </ImagesOrder>
    <TypesOrder fixed="false">
      <flower order="0"/>
    </TypesOrder>
  </Config>
"""

TEMPLATE = """  <!-- The flower machine's rose, as a guest orders it. -->
  <Rose id="Rose" definition="flower">
    <flower name="Rose"/>
  </Rose>
"""


# ---- the play screen

# The mill's kitchen runs along the back wall: the flower machine under the window's
# left, the glass oven and the blender beside it, the food station in front; the guests
# wait on the right, as at the harbour, and the heroine serves them from between their
# seats (way-point 3).
WAYPOINTS = [(110, 520), (280, 520), (480, 520), (775, 520), (480, 420), (280, 640)]
LINKS = ["1", "0 2 5", "1 3 4", "2", "2", "1"]
SPOTS = [  # id, x, y, allow, default, nearest[, x1, y1]
    (0, 110, 420, "poven", "", "0"),
    (1, 280, 420, "blender", "", "1"),
    (2, 480, 400, "flowermate", "Flowermate", "4"),
    (3, 710, 600, "customer", "", "3"),
    (4, 840, 600, "customer", "", "3"),
    (5, 280, 700, "trash", "trash", "5"),
    (6, 870, 250, "fridge", "fridge2", "3"),
    # As high as the bakery's bubbles: lower, the guest's head hides the middle hearts.
    # A pair's wide bubble (x1) ends before the other seat's bubble begins.
    (7, 650, 390, "bubble", "", "3", 602, 390),
    (8, 790, 390, "bubble", "", "3", 797, 390),
    (9, 710, 660, "money", "", "3"),
    (10, 840, 660, "money", "", "3"),
    (11, 110, 700, "fryer", "", "5"),
    (12, 650, 700, "box", "", "3"),
    (13, 930, 700, "box", "", "3"),
    # Where the second of a pair stands, as at the harbour.
    (14, 645, 600, "doubleCustomer", "", "3"),
    (15, 905, 600, "doubleCustomer", "", "3"),
]


def _screen_text(text):
    """The bakery screen's text for the mill: its pictures under the mill's ids."""
    return text.replace("IMAGE_BAKERY_", "IMAGE_MILL_")


def manifest(bakery_manifest):
    return ("""<?xml version="1.0"?>
<!-- The mill's screen: its room and stations, and the bakery screen's pictures under ids
     of its own. Made by tools/demo/mill.py. -->
<ResourceManifest>
  <Resources id="Mill">
    <SetDefaults path="Data\\Resources\\Screens\\Mill" idprefix="IMAGE_MILL_"/>
""" + "".join('    <Image id="%s" path="%s"%s/>\n' % (_image_id(name), name, attributes)
              for name, _, _, _, attributes in PICTURES)
            + """    <SetDefaults path="Data\\Resources\\Screens\\Bakery" idprefix="IMAGE_MILL_"/>
""" + _draw.bakery_screen_pictures(bakery_manifest) + "  </Resources>\n</ResourceManifest>\n")


def _read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read().replace("\r\n", "\n")


def main(root):
    for name, width, height, pixel, _ in PICTURES:
        _save(root, FOLDER + "/" + name, _png(width, height, pixel))
    def bakery(name):
        return _draw.written_text("Resources/Screens/Bakery/" + name)

    _text(root, FOLDER + "/resources.xml", manifest(bakery("resources.xml")))
    _text(root, FOLDER + "/layout.xml", _draw.serving_layout_xml(WAYPOINTS, LINKS, SPOTS, {3: "4", 4: "3"}))
    _text(root, FOLDER + "/sceneimages.xml", _screen_text(bakery("sceneimages.xml")).replace(
        "  </Images>", BREAK_IMAGES + "  </Images>"))
    _text(root, FOLDER + "/animations.xml", _screen_text(bakery("animations.xml")))
    scene = _screen_text(bakery("Bakery.xml")).replace("<Bakery>", "<Mill>").replace("</Bakery>", "</Mill>")
    _text(root, FOLDER + "/Mill.xml", scene.replace("tools/demo/screen.py", "tools/demo/mill.py"))
    # The play screen's dialogs as the bakery has them, the decoration station's included:
    # the shop or a later day may bring that station here too.
    dialogs = _draw.written_text("Resources/Dialogs/Bakery.xml")
    _text(root, "Resources/Dialogs/Mill.xml", dialogs.replace("tools/demo/screen.py", "tools/demo/mill.py"))

    for name in ("resources.xml", "Description.xml", "Interior.xml", "Improvements.xml"):
        text = _draw.written_text("Resources/Interior/Bakery/" + name)
        if name == "resources.xml":
            text = text.replace('id="Bakery"', 'id="Mill"').replace(
                "The bakery's interior pictures.", "The mill's interior: the bakery's pictures.").replace(
                "tools/demo/interior.py", "tools/demo/mill.py")
        _text(root, "Resources/Interior/Mill/" + name, text)

    # The bakery's stations, food and products, with the mill's own added.
    additions = {
        "Equipment/Equipment.xml": ("</Equipment>", EQUIPMENT_FRAGMENT),
        "Equipment/Description.xml": ("</Equipment>", DESCRIPTION_FRAGMENT),
        "Products/Components.xml": ("</BakeryComponents>", COMPONENT),
        "Products/Configs.xml": ("</BakeryConfigs>", CONFIG),
        "Products/Templates.xml": ("</BakeryTemplates>", TEMPLATE),
    }
    for folder in ("Equipment", "Food", "Products"):
        source = os.path.join(root, "Resources", folder, "Bakery")
        for name in sorted(os.listdir(source)):
            text = _read(root, "Resources/%s/Bakery/%s" % (folder, name))
            end, fragment = additions.get(folder + "/" + name, (None, None))
            if end:
                text = text.replace(end, fragment + end)
            _text(root, "Resources/%s/Mill/%s" % (folder, name), text)
