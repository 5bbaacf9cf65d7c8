"""The rooms the play screens stand in, and the harbour's play screen.

- data/Resources/Screens/Bakery/room.png: the bakery's room at 1024x768 (a papered back
  wall with a curtained window, a shelf of loaves and a chalkboard, wood panelling, a tiled
  kitchen floor, and plank flooring with a rug where the customers wait); screen.py's
  manifest and "animations.xml" show it as the lowest scene layer.
- data/Resources/Screens/Harbour/: the harbour cafe's play screen: its own room picture
  (a plank wall with portholes onto the sea, a life ring, a deck floor), its manifest
  (section "Harbour"; the clock, sign, coin and seat pictures are the bakery's files under
  ids of its own), a layout of its own numbers written by writers.py's layout_xml(), the
  scene images, the animations with its room, and its scene file; its dialogs file.
- The harbour location's interior, equipment, food and products: the bakery's as this run
  wrote them (writers.written_text()), named for the harbour (the level files reuse the
  bakery's interior, equipment folder and heroine); the interior pictures stay the
  bakery's files.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after every other module, since the harbour copies what they wrote for the bakery.
"""
import math
import os

from demo import draw as _draw
from demo.draw import BEAM, RUG, chalkboard as _chalkboard, in_ellipse as _in_ellipse
from demo.draw import in_rounded as _rounded, lerp as _mix, shade as _shade
from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png

WIDTH, HEIGHT = 1024, 768


# ---- the bakery

BAKERY_WALL_END = 372     # the panelling's foot; the floor starts below the skirting
BAKERY_FLOOR = 384
SHOP_FLOOR_X = 600        # the customers' side of the room, boarded instead of tiled
SHOP_FLOOR_Y = 470


def _bakery_window(x, y):
    """A white-framed window onto a morning sky and a green hill; None outside it."""
    x0, y0, x1, y1 = 640, 92, 800, 252
    if y1 <= y < y1 + 12 and x0 - 14 <= x <= x1 + 14:  # the sill
        return _shade((236, 226, 210), 0.18 if y > y1 + 8 else 0.0)
    if not (x0 <= x <= x1 and y0 <= y < y1):
        return None
    frame = x < x0 + 9 or x > x1 - 9 or y < y0 + 9 or y >= y1 - 9
    mullion = abs(x - (x0 + x1) / 2) < 3 or abs(y - (y0 + y1) / 2) < 3
    if frame or mullion:
        edge = x in (x0, x1) or y in (y0, y1 - 1)
        return (176, 160, 140) if edge else (246, 242, 234)
    if y > 206 + ((x - 690) / 60.0) ** 2 * 6:  # a green hill under the sky
        return _mix((150, 196, 130), (120, 170, 104), (y - 200) / 50.0)
    for cx, cy, rx, ry in ((690, 130, 26, 9), (712, 124, 18, 8), (758, 160, 22, 7)):
        if _in_ellipse(x, y, cx, cy, rx, ry):
            return (250, 250, 248)
    return _mix((176, 212, 236), (222, 236, 242), (y - y0) / float(y1 - y0))


def _curtain(x, y):
    """Rose curtains gathered at both sides of the window."""
    for left in (612, 800):
        if left <= x < left + 40 and 84 <= y < 292:
            # Folds: a soft light and dark rhythm across the cloth, narrower at the tie.
            fold = ((x - left) % 10) / 10.0
            tie = 220 <= y < 230
            base = (226, 168, 160) if not tie else (196, 120, 110)
            return _shade(base, 0.12 * abs(fold - 0.5) * 2)
    if 606 <= x <= 846 and 80 <= y < 86:  # the rail
        return (150, 110, 80)
    return None


def _shelf(x, y):
    """A shelf along the left wall with loaves on it."""
    if 36 <= x <= 440 and 214 <= y < 224:
        return (150, 104, 66) if y < 221 else (116, 80, 50)
    if 60 <= x < 428 and 224 <= y < 236 and (x - 60) % 120 < 8:  # brackets
        return (130, 90, 58)
    for i, cx in enumerate((80, 150, 214, 286, 352, 410)):
        rx, ry = (26, 16) if i % 2 == 0 else (20, 20)
        cy = 214 - ry
        if _in_ellipse(x, y, cx, cy, rx, ry):
            crust = (204, 146, 82) if i % 2 == 0 else (186, 128, 70)
            top = (y - (cy - ry)) / (2.0 * ry)
            slash = i % 2 == 0 and abs((x - cx) - (y - cy) * 1.5) % 14 < 2 and top < 0.6
            return _shade(crust, 0.2 if slash else 0.12 * top - 0.06)
    return None


def bakery_room(x, y):
    if y < BEAM:
        grain = 0.06 * (((x // 3) * 7 + y * 13) % 5 == 0)
        return _shade((124, 86, 58), 0.25 if y >= BEAM - 4 else grain) + (255,)
    if y < 300:
        for part in (_bakery_window, _curtain, _shelf, _chalkboard):
            colour = part(x, y)
            if colour is not None:
                return colour + (255,)
        stripe = (x // 24) % 2
        wall = _mix((250, 238, 214), (244, 226, 200), y / 300.0)
        return _shade(wall, 0.025 * stripe) + (255,)
    if y < BAKERY_WALL_END:  # wood panelling with a rail on top
        if y < 308:
            return ((178, 130, 88) if y < 305 else (150, 106, 70)) + (255,)
        groove = (x % 64) < 3
        return _shade((204, 160, 116), 0.2 if groove else 0.04 * ((x // 64) % 2)) + (255,)
    if y < BAKERY_FLOOR:
        return (112, 78, 50, 255)
    if x >= SHOP_FLOOR_X and y >= SHOP_FLOOR_Y:
        # The shop side: a rug under the waiting customers on boards of warm wood.
        x0, y0, x1, y1 = RUG
        if _rounded(x, y, x0, y0, x1, y1, 28):
            if not _rounded(x, y, x0 + 12, y0 + 12, x1 - 12, y1 - 12, 20):
                return (236, 226, 200, 255)
            band = (_rounded(x, y, x0 + 28, y0 + 26, x1 - 28, y1 - 26, 14)
                    and not _rounded(x, y, x0 + 36, y0 + 34, x1 - 36, y1 - 34, 10))
            return ((236, 226, 200) if band else (158, 182, 150)) + (255,)
        row = (y - SHOP_FLOOR_Y) // 28
        seam = (y - SHOP_FLOOR_Y) % 28 < 2 or (x + row * 97) % 180 < 2
        return _shade((196, 150, 106), 0.22 if seam else 0.05 * (row % 3)) + (255,)
    # The kitchen floor: large cream and biscuit tiles with soft grout.
    tx, ty = x // 64, (y - BAKERY_FLOOR) // 48
    if x % 64 < 2 or (y - BAKERY_FLOOR) % 48 < 2:
        return (206, 186, 156, 255)
    tile = (240, 228, 206) if (tx + ty) % 2 == 0 else (224, 202, 172)
    return _shade(tile, 0.06 * (y - BAKERY_FLOOR) / float(HEIGHT - BAKERY_FLOOR)) + (255,)


# ---- the harbour cafe

HARBOUR_WALL_END = 360
HARBOUR_FLOOR = 372


def _porthole(x, y, cx, cy, boat):
    """A round brass-rimmed window onto the sea; None outside it."""
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > 58:
        return None
    if d > 48:
        return _shade((200, 164, 90), 0.25 * (d - 48) / 10.0)
    horizon = cy + 8
    if y < horizon:
        sky = _mix((170, 210, 232), (226, 238, 242), (y - (cy - 48)) / 56.0)
        if boat:
            sail = cx - 4 <= x <= cx + 14 and y >= cy - 26 + (x - cx + 4) * 1.2 and x >= cx - 4 + 0
            if sail and y < horizon - 4:
                return (250, 248, 240)
            if cx - 12 <= x <= cx + 22 and horizon - 4 <= y < horizon:
                return (170, 80, 60)
        return sky
    wave = ((x + (y - horizon) * 3) // 14) % 3 == 0 and (y - horizon) % 9 == 0
    return (210, 230, 236) if wave else _mix((92, 150, 180), (60, 112, 150), (y - horizon) / 40.0)


def _life_ring(x, y):
    cx, cy = 380, 168
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if 22 <= d <= 40:
        angle = math.atan2(y - cy, x - cx)
        quarter = int((angle + math.pi) / (math.pi / 2) + 0.5) % 2
        return (226, 92, 76) if quarter else (248, 244, 236)
    if 376 <= x <= 384 and 112 <= y < 128:  # its hook
        return (120, 96, 70)
    return None


def _rope(x, y):
    """A rope swag along the top of the panelling."""
    sag = 10 * abs(math.sin((x % 128) / 128.0 * math.pi))
    centre = 286 + sag
    if abs(y - centre) < 3:
        twist = (x + int(y)) % 8 < 4
        return (196, 168, 120) if twist else (170, 140, 96)
    return None


def harbour_room(x, y):
    if y < BEAM:
        grain = 0.06 * (((x // 3) * 7 + y * 13) % 5 == 0)
        return _shade((58, 80, 104), 0.3 if y >= BEAM - 4 else grain) + (255,)
    if y < 300:
        for part in (lambda a, b: _porthole(a, b, 600, 168, True), lambda a, b: _porthole(a, b, 760, 168, False),
                     _life_ring, _rope, _chalkboard):
            colour = part(x, y)
            if colour is not None:
                return colour + (255,)
        # Painted boards, sea-mist blue, one seam every 30 pixels.
        seam = (y - 10) % 30 < 2
        board = _mix((214, 228, 234), (196, 214, 224), y / 300.0)
        return _shade(board, 0.14 if seam else 0.02 * (((y - 10) // 30) % 2)) + (255,)
    if y < HARBOUR_WALL_END:
        if y < 306:
            return (232, 236, 236, 255)
        groove = (x % 48) < 3
        return _shade((92, 126, 150), 0.18 if groove else 0.0) + (255,)
    if y < HARBOUR_FLOOR:
        return (60, 72, 84, 255)
    x0, y0, x1, y1 = RUG
    if _rounded(x, y, x0, y0, x1, y1, 28):
        # A striped rug where the guests wait.
        if not _rounded(x, y, x0 + 8, y0 + 8, x1 - 8, y1 - 8, 22):
            return (60, 84, 116, 255)
        return ((242, 238, 226) if ((x - x0) // 22) % 2 else (110, 140, 170)) + (255,)
    # Deck planks of honey wood with staggered ends and a nail at each end.
    row = (y - HARBOUR_FLOOR) // 32
    offset = (row * 137) % 256
    along = (x + offset) % 256
    seam = (y - HARBOUR_FLOOR) % 32 < 2 or along < 2
    nail = along in (6, 7) and (y - HARBOUR_FLOOR) % 32 in (8, 9, 22, 23)
    if seam:
        return (140, 104, 66, 255)
    if nail:
        return (110, 96, 84, 255)
    return _shade((214, 172, 120), 0.05 * (row % 3)) + (255,)


# ---- the harbour's play screen

HARBOUR = "Resources/Screens/Harbour"
# The bakery's screen and interior, whose files (written by screen.py and interior.py) the
# harbour takes under names of its own.
BAKERY_SCREEN = "Resources/Screens/Bakery"
BAKERY_INTERIOR = "Resources/Interior/Bakery"

# The harbour cafe's kitchen is on the left by the portholes, its guests wait on the right
# behind the counter; the interior's counter, plant and lamp stand where the bakery's do.
# The heroine serves both seats from between them (way-point 3), not from behind the
# guest on the first one, who hid her and the cake she brought.
HARBOUR_WAYPOINTS = [(110, 520), (280, 520), (480, 520), (775, 520), (480, 400), (280, 640)]
HARBOUR_LINKS = ["1", "0 2 5", "1 3 4", "2", "2", "1"]
HARBOUR_SPOTS = [  # id, x, y, allow, default, nearest[, x1, y1]
    (0, 100, 430, "oven", "oven", "0"),
    (1, 280, 430, "tray", "tray", "1"),
    (2, 470, 330, "decoration, tray, floursack", "", "4"),
    (3, 710, 600, "customer", "", "3"),
    (4, 840, 600, "customer", "", "3"),
    (5, 280, 700, "trash", "trash", "5"),
    (6, 870, 250, "fridge", "fridge2", "3"),
    # The order bubbles stand as high over the seats as the bakery's: lower, the guest's
    # head would hide the middle of the row of hearts under them. A pair's wide bubble
    # (x1) stands over the pair and ends before the other seat's bubble begins.
    (7, 650, 390, "bubble", "", "3", 602, 390),
    (8, 790, 390, "bubble", "", "3", 797, 390),
    (9, 710, 660, "money", "", "3"),
    (10, 840, 660, "money", "", "3"),
    # The phone on the wall between the kitchen and the counter, empty until a day
    # brings one; each seat's take-away box on the counter beside its guest.
    (11, 590, 250, "phone", "", "4"),
    (12, 650, 700, "box", "", "3"),
    (13, 930, 700, "box", "", "3"),
    # The caller's order bubble beside the phone.
    (14, 660, 190, "orderphone", "", "4"),
]
# The harbour's own: the TV on the wall over the oven, empty until a day brings one.
HARBOUR_TV_SPOT = (15, 120, 200, "tv", "", "0")
# Where the second of a pair stands, one spot a seat: beside her partner on the side
# away from the other seat, so she never stands where another guest sits down.
HARBOUR_PAIR_SPOTS = [(16, 645, 600, "doubleCustomer", "", "3"), (17, 905, 600, "doubleCustomer", "", "3")]


def _harbour_text(text):
    """The bakery screen's text for the harbour: its pictures under the harbour's ids."""
    return text.replace("IMAGE_BAKERY_", "IMAGE_HARBOUR_")


def harbour_manifest(bakery_manifest):
    return ("""<?xml version="1.0"?>
<!-- The harbour cafe's screen: its room, and the bakery screen's pictures under ids of
     its own. Made by tools/demo/room.py. -->
<ResourceManifest>
  <Resources id="Harbour">
    <SetDefaults path="Data\\Resources\\Screens\\Harbour" idprefix="IMAGE_HARBOUR_"/>
    <Image id="ROOM" path="room.png"/>
    <SetDefaults path="Data\\Resources\\Screens\\Bakery" idprefix="IMAGE_HARBOUR_"/>
""" + _draw.bakery_screen_pictures(bakery_manifest) + "  </Resources>\n</ResourceManifest>\n")


def harbour_interior():
    """The bakery's interior files for the harbour's group; the pictures are the bakery's."""
    bakery = {name: _draw.written_text(BAKERY_INTERIOR + "/" + name)
              for name in ("resources.xml", "Description.xml", "Interior.xml", "Improvements.xml")}
    manifest = bakery["resources.xml"].replace('id="Bakery"', 'id="Harbour"').replace(
        "The bakery's interior pictures.", "The harbour's interior: the bakery's pictures.").replace(
        "tools/demo/interior.py", "tools/demo/room.py")
    return {
        "resources.xml": manifest,
        "Description.xml": bakery["Description.xml"],
        "Interior.xml": bakery["Interior.xml"],
        "Improvements.xml": bakery["Improvements.xml"],
    }


def harbour_equipment(text):
    """The bakery's equipment for the harbour, whose trash stands in its spot from the
    first day: the layout places only compulsory stations, and no harbour day buys one."""
    start = text.index("\n  <Trash>") + 1
    end = text.index(">", start)
    return text[:end] + ' itCompulsory="true"' + text[end:]


def _copy(root, source, target):
    with open(os.path.join(root, source), "rb") as f:
        _save(root, target, f.read())


def main(root):
    def bakery(name):
        return _draw.written_text(BAKERY_SCREEN + "/" + name)

    _save(root, BAKERY_SCREEN + "/room.png", _png(WIDTH, HEIGHT, bakery_room))

    _save(root, HARBOUR + "/room.png", _png(WIDTH, HEIGHT, harbour_room))
    _text(root, HARBOUR + "/resources.xml", harbour_manifest(bakery("resources.xml")))
    _text(root, HARBOUR + "/layout.xml", _draw.serving_layout_xml(HARBOUR_WAYPOINTS, HARBOUR_LINKS,
                                                                  HARBOUR_SPOTS + [HARBOUR_TV_SPOT] + HARBOUR_PAIR_SPOTS,
                                                                  {3: "4", 4: "3"}))
    _text(root, HARBOUR + "/sceneimages.xml", _harbour_text(bakery("sceneimages.xml")))
    _text(root, HARBOUR + "/animations.xml", _harbour_text(bakery("animations.xml")))
    scene = _harbour_text(bakery("Bakery.xml")).replace("<Bakery>", "<Harbour>").replace("</Bakery>", "</Harbour>")
    _text(root, HARBOUR + "/Harbour.xml", scene.replace("tools/demo/screen.py", "tools/demo/room.py"))
    # The play screen's dialogs as the bakery has them, the decoration station's included:
    # the shop or a later day may bring that station here too.
    dialogs = _draw.written_text("Resources/Dialogs/Bakery.xml")
    _text(root, "Resources/Dialogs/Harbour.xml", dialogs.replace("tools/demo/screen.py", "tools/demo/room.py"))

    for name, text in harbour_interior().items():
        _text(root, "Resources/Interior/Harbour/" + name, text)
    for folder in ("Equipment", "Food", "Products"):
        source = os.path.join(root, "Resources", folder, "Bakery")
        for name in sorted(os.listdir(source)):
            if (folder, name) == ("Equipment", "Equipment.xml"):
                with open(os.path.join(source, name), encoding="utf-8") as f:
                    _text(root, "Resources/Equipment/Harbour/Equipment.xml", harbour_equipment(f.read()))
                continue
            _copy(root, "Resources/%s/Bakery/%s" % (folder, name), "Resources/%s/Harbour/%s" % (folder, name))
