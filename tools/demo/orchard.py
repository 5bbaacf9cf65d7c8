"""The town's third location, the orchard cider barn, and its service stations.

- data/Resources/Screens/Orchard/: the barn's play screen: its room picture (a plank wall
  with a window onto the apple trees, a barrel rack, a flagstone floor), its manifest
  (section "Orchard": the room, the juice button and the barn's sounds; the clock, sign,
  coin and seat pictures are the bakery's files under ids of its own), a layout with work
  spots for the TV, the automatic server, the juice press and the cookie oven, the scene
  images, the animations with its room and a bird that crosses the window and flies back,
  and its scene file, whose HUD carries the juice
  button that sends the press "create_drink(AppleJuice)"; its dialogs file.
- The juice press (a drink machine): its picture, the juice pouring into a glass over six
  cels, and its place in the "Equipment" group of the manifest.
- The barn's equipment folder: the bakery's stations and the juice press, with the shop's
  records of the press and the automatic server; its interior, food and products are the
  bakery's, named for the orchard.
- The barn's sounds: the TV's channel change and its two channels, the cookie oven's run,
  door and ready chimes and the sugar rush's chimes, generated as short tones; the rush
  configuration of the first day, the bakery's with those chimes.
- The five days (data/Resources/Levels/Orchard/): the TV with its channel buttons and a
  phone caller, then the automatic server and the cookie oven, then the juice press with
  the phone again; then the cold snap, which wears out the TV and the baker's bought
  shoes and brings a brick hearth and the second chamber and button of the barn's twin
  oven, and the harvest supper after it, whose shop sells new shoes.
- The cold snap's own equipment folder (Resources/Equipment/Orchard/ColdSnap/): the
  hearth, the twin oven that stands for the barn's oven and the worn TV with its tuning
  picture; their pictures join the "Equipment" group.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after tools/demo/room.py, since the barn copies what the bakery's modules wrote.
"""
import math
import os

from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png
from demo import draw as _draw
from demo import writers as _writers
from demo.writers import day_xml, eq_button, unique
from demo.draw import BEAM, RUG, chalkboard as _chalkboard, in_ellipse as _in_ellipse
from demo.draw import in_rounded as _rounded, lerp as _mix, shade as _shade

WIDTH, HEIGHT = 1024, 768
ORCHARD = "Resources/Screens/Orchard"


# ---- the cider barn

ORCHARD_WALL_END = 364
ORCHARD_FLOOR = 376


def _window(x, y):
    """A wide barn window onto rows of apple trees on a green slope; None outside it."""
    x0, y0, x1, y1 = 560, 86, 840, 250
    if y1 <= y < y1 + 10 and x0 - 12 <= x <= x1 + 12:
        return (120, 84, 52)
    if not (x0 <= x <= x1 and y0 <= y < y1):
        return None
    if x < x0 + 8 or x > x1 - 8 or y < y0 + 8 or y >= y1 - 8 or abs(x - (x0 + x1) / 2) < 4:
        return (140, 98, 60)
    ground = 196 + 10 * math.sin((x - x0) / 46.0)
    for cx in (604, 660, 736, 796):
        if abs(x - cx) < 4 and ground - 26 <= y < ground + 4:
            return (110, 74, 44)  # a trunk
        if _in_ellipse(x, y, cx, ground - 40, 26, 22):
            # The crown with red apples in it.
            if ((x * 7 + y * 13) % 53) < 3 and _in_ellipse(x, y, cx, ground - 40, 22, 18):
                return (210, 40, 40)
            return _shade((80, 150, 60), 0.15 * ((y - ground + 62) / 44.0))
    if y > ground:
        return _mix((132, 186, 90), (104, 160, 72), (y - ground) / 40.0)
    return _mix((168, 208, 236), (226, 238, 240), (y - y0) / float(y1 - y0))


def _barrels(x, y):
    """A rack of two barrels on the wall to the left of the window."""
    for cx in (455, 515):
        if _in_ellipse(x, y, cx, 214, 32, 34):
            hoop = abs(y - 196) < 3 or abs(y - 232) < 3
            stave = (x - cx + 40) % 12 < 2
            if hoop:
                return (90, 90, 96)
            return _shade((168, 108, 60), 0.2 if stave else 0.05 * abs(x - cx) / 32.0)
    if 420 <= x <= 548 and 248 <= y < 256:
        return (110, 74, 44)
    return None


def orchard_room(x, y):
    if y < BEAM:
        grain = 0.06 * (((x // 3) * 7 + y * 13) % 5 == 0)
        return _shade((96, 62, 40), 0.25 if y >= BEAM - 4 else grain) + (255,)
    if y < 300:
        for part in (_window, _barrels, _chalkboard):
            colour = part(x, y)
            if colour is not None:
                return colour + (255,)
        # Wide vertical planks of honey wood with dark seams.
        seam = x % 52 < 2
        plank = _mix((222, 184, 134), (206, 164, 114), y / 300.0)
        return _shade(plank, 0.22 if seam else 0.03 * ((x // 52) % 3)) + (255,)
    if y < ORCHARD_WALL_END:
        if y < 306:
            return (150, 100, 62, 255)
        return _shade((140, 160, 96), 0.15 if (x % 40) < 3 else 0.0) + (255,)
    if y < ORCHARD_FLOOR:
        return (86, 62, 42, 255)
    x0, y0, x1, y1 = RUG
    if _rounded(x, y, x0, y0, x1, y1, 28):
        # A woven straw mat where the guests wait.
        if not _rounded(x, y, x0 + 8, y0 + 8, x1 - 8, y1 - 8, 22):
            return (150, 110, 50, 255)
        weave = ((x // 10) + (y // 10)) % 2
        return ((232, 204, 130) if weave else (214, 184, 110)) + (255,)
    # Grey flagstones in staggered rows.
    row = (y - ORCHARD_FLOOR) // 40
    along = (x + (row % 2) * 36) % 72
    if (y - ORCHARD_FLOOR) % 40 < 3 or along < 3:
        return (120, 116, 104, 255)
    return _shade((184, 178, 162), 0.04 * ((x // 72 + row) % 3)) + (255,)


# ---- the juice press and the juice button

def press():
    """The juice press: a green body with a spout, a window of apples and a tray."""
    b = _base()
    w, h = 120, 150
    px = _draw.rounded_box(w, h, (90, 150, 80), (50, 100, 50), 12, 0.25)
    # The window of apples at the top.
    for y in range(14, 56):
        for x in range(16, w - 16):
            c = (236, 240, 226)
            for cx, cy in ((36, 40), (58, 36), (80, 42), (48, 26), (70, 24)):
                cov = b.disc_coverage(x, y, cx, cy, 9, 9)
                if cov > 0:
                    c = b.mix(c, (210, 40, 40), cov)
            px[y * w + x] = c + (255,)
    # The spout, and the recess the glass stands in.
    for y in range(60, 132):
        for x in range(30, 90):
            px[y * w + x] = (44, 70, 44, 255)
    for y in range(60, 72):
        for x in range(54, 66):
            px[y * w + x] = (190, 190, 200, 255)
    return w, h, px


JUICE_CELS = 6


def stand(light=0.0):
    """The display stand: a wooden cabinet with two white plates behind a pane."""
    b = _base()
    w, h = 152, 96
    px = _draw.rounded_box(w, h, (150, 100, 60), (100, 64, 36), 8, 0.2 + light)
    # The glass front, pale blue, and the two plates in it.
    for y in range(10, 74):
        for x in range(6, w - 6):
            c = b.mix((214, 232, 240), (255, 255, 255), light)
            for cx in (41, 111):
                cov = b.disc_coverage(x, y, cx, 64, 30, 6)
                if cov > 0:
                    c = b.mix(c, (250, 250, 250), cov)
            px[y * w + x] = c + (255,)
    return w, h, px


def pour(rows=JUICE_CELS):
    """A glass under the spout filling with apple juice over its cels, a stream above."""
    w, h = 44, 56
    px = []
    for row in range(rows):
        level = (row + 1) / float(rows)
        for y in range(h):
            for x in range(w):
                inside = 8 <= x < 36 and 18 <= y < 54
                wall = inside and (x < 10 or x >= 34 or y >= 52)
                top = 52 - int(level * 32)
                stream = 20 <= x < 24 and y < top
                if wall:
                    px.append((220, 232, 236, 255))
                elif inside and y >= top:
                    px.append((240, 170, 40, 255))
                elif stream:
                    px.append((250, 190, 60, 255))
                elif inside:
                    px.append((200, 220, 230, 120))
                else:
                    px.append((0, 0, 0, 0))
    return w, h * rows, px


def juice_button(x, y):
    """Three 64 x 64 states (normal, over, down) of a round button with a glass on it."""
    state, cy = divmod(y, 64)
    light = (0.0, 0.25, -0.15)[state]
    d = math.hypot(x + 0.5 - 32, cy + 0.5 - 32)
    if d > 30:
        return (0, 0, 0, 0)
    if d > 26:
        return _shade((120, 70, 20), light) + (255,)
    glass = 22 <= x < 42 and 16 <= cy < 48
    if glass:
        return ((240, 170, 40) if cy >= 26 else (230, 240, 244)) + (255,)
    return _shade((250, 210, 90), light) + (255,)


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


PRESS_FRAGMENT = """  <!-- Presses a glass of apple juice when the juice button is pressed. -->
  <JuicePress preparingTime="5" imageID="IMAGE_EQUIPMENT_PRESS" itCompulsory="true">
    <DrinkMachine/>
    <Food foodType="Cookie"/>
    <DrinkList timeToAnimation="3">
      <AppleJuice animation="IMAGE_EQUIPMENT_PRESS_POUR" x="38" y="76"/>
    </DrinkList>
    <Statusbar imageID="IMAGE_EQUIPMENT_BAR" x="10" y="-20"/>
  </JuicePress>
"""

DESCRIPTION_FRAGMENT = """  <JuicePress>
    <Group>drinkmachine</Group>
    <Text>Juice press</Text>
    <Price>120</Price>
    <TimeToWork>5</TimeToWork>
  </JuicePress>
  <AutoServer>
    <Group>autoserver</Group>
    <Text>Serving trolley</Text>
    <Price>90</Price>
    <TimeToWork>1</TimeToWork>
  </AutoServer>
"""

# The display stand: two plates under glass where the baker sets out what she has made;
# a guest who comes in may ask for what stands there instead of a cake of her own.
STAND_FRAGMENT = """  <!-- Two plates under glass for what the baker sets out. Made by tools/demo/orchard.py. -->
  <DisplayStand itCompulsory="true" productType="Cake">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_DISPLAYSTAND"/>
      <ImageHL id="IMAGE_EQUIPMENT_DISPLAYSTAND_HL"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="8" y="14" width="66" height="56" scale="0.8">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
      <ProductTray id="1" x="78" y="14" width="66" height="56" scale="0.8">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
    </ProductTrays>
  </DisplayStand>
"""

STAND_DESCRIPTION = """  <DisplayStand>
    <Group>displaystand</Group>
    <Text>Display stand</Text>
    <Price>60</Price>
    <TimeToWork>1</TimeToWork>
  </DisplayStand>
"""

MANIFEST_LINES = """    <Image id="PRESS" path="press"/>
    <Image id="PRESS_POUR" path="press_pour" rows="%d"/>
    <Image id="DISPLAYSTAND" path="stand"/>
    <Image id="DISPLAYSTAND_HL" path="stand_hl"/>
""" % JUICE_CELS


# ---- the barn's sounds: (frequencies, seconds)

SOUNDS = {
    "SOUND_CHANGECHANNEL": ([880, 1175], 0.15),
    "SOUND_TV_1": ([523, 659, 784], 0.8),
    "SOUND_TV_2": ([392, 494, 587], 0.8),
    "SOUND_COOKIEOVENRUN": ([110, 165], 1.0),
    "SOUND_COOKIEDOOROPEN": ([330, 247], 0.3),
    "SOUND_COOKIEREADY": ([1046, 1568], 0.5),
    "SOUND_RUSH_STEP": ([660, 990], 0.2),
    "SOUND_RUSH_START": ([523, 784, 1046], 0.6),
    "SOUND_RUSH_END": ([784, 523, 392], 0.6),
}

# The barn's sugar rush: the bakery's meter, with a chime for each of the first three
# chains, a fanfare when the rush begins and a falling one when it ends.
RUSH_FILE = "Resources/PowerUps/Config_ShugarRush_Orchard.xml"
RUSH_SOUNDS = ('    <Sound start="SOUND_RUSH_START" end="SOUND_RUSH_END" step1="SOUND_RUSH_STEP"'
               ' step2="SOUND_RUSH_STEP" step3="SOUND_RUSH_STEP"/>\n')


def rush_config(bakery_rush):
    text = bakery_rush.replace("The sugar rush of the bakery", "The sugar rush of the orchard barn")
    text = text.replace("tools/demo/interior.py", "tools/demo/orchard.py")
    return text.replace("  </ProgressMeter>", RUSH_SOUNDS + "  </ProgressMeter>")


def sound_list():
    return _writers.sound_list(SOUNDS, "Orchard", "<!-- The orchard barn's sounds. Made by tools/demo/orchard.py. -->")


# ---- the play screen

# The bakery's kitchen on the left, the TV on the wall above it, the cookie oven at the
# front left, the juice press by the barrels and the serving trolley between the kitchen
# and the guests' seats; the spots 0-13 stand where the harbour's do. A spot that is not
# the kitchen's (ids 0-2) is the middle of its station's foot.
# The TV and the phone stand in the layout, so they are there from the first day on (a
# location's first day places only the layout's stations).
def spots(harbour_spots):
    """The harbour's spots but its TV's, its caller's bubble's and its pairs' (the barn has
    its own of each), the phone in place from the first day, and the barn's. Every id is
    given once: the game refuses a layout that gives one twice."""
    barn = [spot for spot in harbour_spots if spot[3] not in ("tv", "orderphone", "doubleCustomer")]
    spots = [spot if spot[0] != 11 else spot[:4] + ("Phone",) + spot[5:] for spot in barn] + BARN_SPOTS
    ids = [spot[0] for spot in spots]
    assert len(ids) == len(set(ids)) == max(ids) + 1, "the barn's spot ids are not 0..n-1 once each: %s" % ids
    return spots


BARN_SPOTS = [
    (14, 120, 200, "tv", "TV", "0"),
    (15, 590, 560, "autoserver", "", "2"),
    (16, 310, 300, "drinkmachine", "", "4"),
    (17, 120, 740, "microwave", "", "5"),
    # The caller's order bubble, over the window beside the phone.
    (18, 660, 150, "orderphone", "", "4"),
    # The display stand at the end of the counter, empty until a day brings one.
    (19, 460, 730, "displaystand", "", "2"),
    # The cold snap's hearth, empty until that day brings it.
    (20, 470, 600, "hearth", "", "2"),
    # Where the second of a pair stands, as at the harbour.
    (21, 645, 600, "doubleCustomer", "", "3"),
    (22, 905, 600, "doubleCustomer", "", "3"),
]


def _text_for_orchard(text):
    return text.replace("IMAGE_BAKERY_", "IMAGE_ORCHARD_")


# A bird crosses the barn's window to the right and flies back: its path is a spline
# whose angle mode mirrors the picture whenever it heads back towards where it set out,
# so its beak leads both ways. It keeps above the phone's bubble.
BIRD_W, BIRD_H = 32, 20
BIRD_BODY, BIRD_BEAK = (70, 40, 110), (250, 150, 20)
BIRD_PATH = "(640,100)(740,92)(810,104)(740,116)(640,108)"
BIRD_GROUP = """  <Images layer="1">
    <Image id="window_bird" image="IMAGE_ORCHARD_BIRD" x="640" y="100">
      <Sequence frames="0 1"/><Timing fps="6" pause="0"/>
      <Moving points="%s" time="20" step="2" spline="true" spline_angle="flip_x"/>
    </Image>
  </Images>
""" % BIRD_PATH


def bird(x, y):
    """Two cels of a bird facing right: a violet body with its wing up, then down, and an
    orange beak at its right end."""
    cel, x = divmod(x, BIRD_W)
    wing = 10 - y if cel == 0 else y - 10
    if 0 < wing <= 10 and abs(x - 13) <= 5 - wing // 3:
        return BIRD_BODY + (255,)
    if 26 <= x < 32 and 8 <= y < 12:
        return BIRD_BEAK + (255,)
    dx, dy = (x - 15) / 12.0, (y - 10) / 5.0
    if dx * dx + dy * dy <= 1.0:
        return BIRD_BODY + (255,)
    return (0, 0, 0, 0)


def animations(bakery_animations):
    return _text_for_orchard(bakery_animations).replace("</Animations>", BIRD_GROUP + "</Animations>")


JUICE_BUTTON = """      <Button name="juice" offset="376 196"><DownTime>0</DownTime>
        <Normal rect="0 0 64 64">IMAGE_ORCHARD_JUICE</Normal><Over rect="0 64 64 64">IMAGE_ORCHARD_JUICE</Over>
        <Down rect="0 128 64 64">IMAGE_ORCHARD_JUICE</Down>
        <Cmd><ButtonDepress>create_drink(AppleJuice)</ButtonDepress></Cmd>
      </Button>
"""


def scene(bakery_scene):
    text = _text_for_orchard(bakery_scene).replace("<Bakery>", "<Orchard>").replace("</Bakery>", "</Orchard>")
    text = text.replace("tools/demo/screen.py", "tools/demo/orchard.py")
    return text.replace("    </Hud>", JUICE_BUTTON + "    </Hud>", 1)


def manifest(bakery_manifest):
    return ("""<?xml version="1.0"?>
<!-- The orchard barn's screen: its room, its juice button and sounds, and the bakery
     screen's pictures under ids of its own. Made by tools/demo/orchard.py. -->
<ResourceManifest>
  <Resources id="Orchard">
    <SetDefaults path="Data\\Resources\\Screens\\Orchard" idprefix="IMAGE_ORCHARD_"/>
    <Image id="ROOM" path="room.png"/>
    <Image id="JUICE" path="juice.png"/>
    <Image id="BIRD" path="bird.png" cols="2"/>
    <SetDefaults path="Data\\Sounds\\Orchard" idprefix=""/>
    <Sound id="SOUND_ORCHARD_DESCRIPTIONS" path="OrchardSounds.xml"/>
    <SetDefaults path="Data\\Resources\\Screens\\Bakery" idprefix="IMAGE_ORCHARD_"/>
""" + _draw.bakery_screen_pictures(bakery_manifest) + "  </Resources>\n</ResourceManifest>\n")


def interior_files():
    bakery = {name: _draw.written_text("Resources/Interior/Bakery/" + name)
              for name in ("resources.xml", "Description.xml", "Interior.xml", "Improvements.xml")}
    text = bakery["resources.xml"].replace('id="Bakery"', 'id="Orchard"').replace(
        "The bakery's interior pictures.", "The orchard's interior: the bakery's pictures.").replace(
        "tools/demo/interior.py", "tools/demo/orchard.py")
    return {
        "resources.xml": text,
        "Description.xml": bakery["Description.xml"].replace(LAMP, LAMP.replace("</Price>", "</Price>" + RUSH_TIP_ITEM)),
        "Interior.xml": bakery["Interior.xml"],
        "Improvements.xml": bakery["Improvements.xml"].replace("</Improvements>", RUSH_TIP + "</Improvements>"),
    }


# The barn's old lamp, part of every baker's starting barn, carries the rush tip: the
# screen sums its values and hands them to the rush meter, whose table of payments for
# each point of the rush it leaves as it is.
LAMP = "<Lamp1><Group>lamp</Group><Next>lamp2</Next><Price>0</Price></Lamp1>"
RUSH_TIP_ITEM = "<Improvement>RushTip</Improvement>"
RUSH_TIP = "  <RushTip><Group>shugarrushtip</Group><Value>3;2</Value></RushTip>\n"


# ---- the cold snap: the hearth, the twin oven and the worn-out TV of days 4 and 5

# The two days' own station folder under the barn's: the brick hearth, the twin oven
# and a TV that can show its tuning picture. A day that names the folder loads it after
# the barn's own file, so its TV replaces the barn's there and nowhere else.
COLD_FOLDER = "ColdSnap"
# A chamber of the hearth or of the twin oven; its door's frames and shutter cover it.
CHAMBER_W, CHAMBER_H = 120, 80


def hearth():
    """The brick hearth: red bricks round a sooty chamber, a stone sill below."""
    w, h = 150, 130
    px = []
    for y in range(h):
        for x in range(w):
            if 15 <= x < 15 + CHAMBER_W and 24 <= y < 24 + CHAMBER_H:
                # The chamber, darkest at the back.
                px.append(_mix((40, 22, 16), (86, 44, 26), (y - 24) / float(CHAMBER_H)) + (255,))
                continue
            if 10 <= x < 140 and 108 <= y < 120:
                px.append((176, 170, 160, 255))  # the sill
                continue
            row = y // 12
            seam = y % 12 == 0 or (x + (row % 2) * 14) % 28 == 0
            brick = _shade((178, 70, 48), 0.08 * ((x // 28 + row) % 3))
            px.append(((110, 96, 88) if seam else brick) + (255,))
    return w, h, px


def twin_oven():
    """The twin oven: a long brown body with two baking chambers side by side."""
    b = _base()
    w, h = 290, 130
    px = _draw.rounded_box(w, h, (150, 95, 60), (95, 55, 30), 12, 0.25)
    for left in (15, 155):
        for y in range(24, 24 + CHAMBER_H):
            for x in range(left, left + CHAMBER_W):
                px[y * w + x] = b.mix((45, 25, 20), (90, 45, 25), (y - 24) / float(CHAMBER_H)) + (255,)
        for y in range(108, 118):
            for x in range(left, left + CHAMBER_W):
                px[y * w + x] = (200, 200, 210, 255)
    return w, h, px


def chamber_door(step, steps=4):
    """One frame of a chamber's door: a glass pane that slides down over it."""
    return _draw.door_frame(step, steps, CHAMBER_W, CHAMBER_H)


def shutter():
    """The iron shutter over a chamber not bought: grey slats with a padlock."""
    w, h = CHAMBER_W, CHAMBER_H
    px = []
    for y in range(h):
        for x in range(w):
            if 52 <= x < 68 and 30 <= y < 48:
                px.append((230, 190, 60, 255))  # the padlock
            elif y % 15 < 2:
                px.append((70, 72, 78, 255))
            else:
                px.append(_shade((140, 144, 152), 0.1 * ((y % 15) / 15.0)) + (255,))
    return w, h, px


def broken_tv():
    """The TV worn out: its cabinet greyed, a crack across the screen."""
    w, h, px = _draw.tv()
    out = []
    for i, c in enumerate(px):
        x, y = i % w, i // w
        inside = 16 <= x < 146 and 14 <= y < 100
        crack = inside and (abs((y - 14) - int((x - 16) * 0.66)) < 2 or abs((y - 20) - int((146 - x) * 0.3)) < 2)
        if crack:
            out.append((250, 250, 250, 255))
        elif c[3]:
            grey = (c[0] + c[1] + c[2]) // 3
            out.append((grey, grey, grey, c[3]))
        else:
            out.append(c)
    return w, h, out


TUNING_BARS = [(230, 230, 230), (230, 220, 40), (40, 210, 220), (40, 200, 60), (210, 50, 200), (220, 40, 40),
               (40, 50, 210)]


def tuning(rows=2, w=64, h=48):
    """The tuning picture: seven colour bars under a dark line that rolls between its cels."""
    px = []
    for row in range(rows):
        for y in range(h):
            for x in range(w):
                if (y + row * 6) % 24 < 3:
                    px.append((20, 20, 20, 255))
                else:
                    px.append(TUNING_BARS[x * len(TUNING_BARS) // w] + (255,))
    return w, h * rows, px


# The layer each of the twin oven's buttons bakes, as a small card on the chamber's
# closed door while it bakes: a white card with a slab of the layer on it.
LAYER_ICONS = {"Vanilla": (247, 232, 187), "Chocolate": (108, 58, 28)}
ICON_W, ICON_H = 40, 30


def layer_icon(colour):
    """A white card with a rounded slab of the layer's colour and a darker crust line."""
    w, h = ICON_W, ICON_H
    px = []
    for y in range(h):
        for x in range(w):
            corner = min(x, w - 1 - x) + min(y, h - 1 - y)
            if corner < 3:
                px.append((0, 0, 0, 0))
            elif x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                px.append((90, 90, 96, 255))
            elif 7 <= x < w - 7 and 9 <= y < h - 8:
                px.append((_shade(colour, 0.35) if y == 9 else colour) + (255,))
            else:
                px.append((252, 252, 252, 255))
    return w, h, px


def _icon_id(food):
    return "IMAGE_EQUIPMENT_LAYER_ICON_" + food.upper()


DOOR = """    <Door id="%(tray)d" x="%(x)d" y="24">
      <Flame imageID="IMAGE_EQUIPMENT_FLAME" x="%(x)d" y="44" timeToFlame="1.6"/>
      <Images doorTime="0.4">
        <IMAGE_EQUIPMENT_CHAMBER_DOOR_0/>
        <IMAGE_EQUIPMENT_CHAMBER_DOOR_1/>
        <IMAGE_EQUIPMENT_CHAMBER_DOOR_2/>
        <IMAGE_EQUIPMENT_CHAMBER_DOOR_3/>
      </Images>
      <ImagesHold x="%(x)d" y="24">
        <IMAGE_EQUIPMENT_CHAMBER_SHUTTER/>
      </ImagesHold>
    </Door>
"""


def _door(tray, x, indent=""):
    text = DOOR % {"tray": tray, "x": x}
    return "".join(indent + line + "\n" for line in text.splitlines())


# The buttons bake without dough: a door station that is no oven would burn the dough
# put in as a product left inside, and the twin oven's dough would take its first
# chamber and push the layer into the second.
def _button(tray, food, x, extra="", icon=False):
    """A button; with icon, the chamber door it closes shows the layer's card."""
    return eq_button(food, x, 132, "create", tray, extra, icon=_icon_id(food) if icon else None)


TRAY = """      <ProductTray id="%d" x="%d" y="28" width="112" height="72" scale="0.8"%s>
        <ProductOffset x="%d" y="30"/>
        <LeftClickCommand>get</LeftClickCommand>
        <RightClickCommand>get</RightClickCommand>
      </ProductTray>
"""

BAR = '      <Statusbar id="%d" imageID="IMAGE_EQUIPMENT_BAR" x="%d" y="-20" productName="Cake"/>\n'
SALE = ' sell="true"'
# Where the two chambers stand in the twin oven's picture, and the hearth's one.
CHAMBERS = (15, 155)

# The hearth bakes a chocolate layer behind its door as the oven does, but it is no
# oven: lit again over a layer left inside, it burns that layer, and the baker pays for
# it. The barn's oven on these days is a twin one whose second chamber, with its tray
# and its chocolate button, is sold apart: that chamber stays behind its shutter (the
# hold picture numbered by the digit the oven's name ends in; "Oven" has none, so the
# first) and the button away until a day buys them ("OvenTray1", "OvenBtn1").
COLD_EQUIPMENT = """<?xml version="1.0"?>
<!-- The cold snap's stations. Made by tools/demo/orchard.py. -->
<Equipment>
  <!-- A brick hearth: bakes a chocolate layer; lit over a layer left in, it burns it. -->
  <Hearth productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_HEARTH"/>
      <ImageHL id="IMAGE_EQUIPMENT_HEARTH"/>
    </Images>
    <ProductTrays>
%(hearth_tray)s    </ProductTrays>
    <Statusbars>
%(hearth_bar)s    </Statusbars>
    <EqButtons>
%(hearth_button)s    </EqButtons>
%(hearth_door)s  </Hearth>
  <!-- The barn's oven with a second chamber beside the first, bought apart. -->
  <Oven productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_TWINOVEN"/>
      <ImageHL id="IMAGE_EQUIPMENT_TWINOVEN"/>
    </Images>
    <ProductTrays>
%(twin_trays)s    </ProductTrays>
    <Statusbars>
%(twin_bars)s    </Statusbars>
    <EqButtons>
%(twin_buttons)s    </EqButtons>
    <Doors>
%(twin_doors)s    </Doors>
  </Oven>
""" % {"hearth_tray": TRAY % (0, CHAMBERS[0] + 4, "", 25), "hearth_bar": BAR % (0, 25),
       "hearth_button": _button(1, "Chocolate", 57), "hearth_door": _door(0, CHAMBERS[0]),
       "twin_trays": TRAY % (0, CHAMBERS[0] + 4, "", 25) + TRAY % (1, CHAMBERS[1] + 4, SALE, 25),
       "twin_bars": BAR % (0, CHAMBERS[0] + 10) + BAR % (1, CHAMBERS[1] + 10),
       "twin_buttons": _button(1, "Vanilla", CHAMBERS[0] + 42, icon=True)
       + _button(2, "Chocolate", CHAMBERS[1] + 42, SALE, icon=True),
       "twin_doors": _door(0, CHAMBERS[0], "  ") + _door(1, CHAMBERS[1], "  ")}

# The worn TV: the barn's, with its broken picture and the tuning picture it shows, when
# broken, for a channel that needs a good set (channel 2, the sea).
TUNING_CHANNEL = """    <!-- What a worn set shows for a channel it cannot pick up. -->
    <Chanel chanelID="4" isTuning="true" chanelTime="4">
      <ChanelAnimation animationID="IMAGE_EQUIPMENT_TV_TUNING" timeToAnimation="0.4"/>
    </Chanel>
"""


def cold_equipment(orchard_text):
    start = orchard_text.index("  <!-- Noise until a channel button")
    end = orchard_text.index("  </TV>", start) + len("  </TV>\n")
    tv = orchard_text[start:end].replace(
        '<Image id="IMAGE_EQUIPMENT_TV"/>', '<Image id="IMAGE_EQUIPMENT_TV"/>\n      <ImageBroken id="IMAGE_EQUIPMENT_TV_BROKEN"/>')
    tv = tv.replace("  </TV>", TUNING_CHANNEL + "  </TV>")
    return COLD_EQUIPMENT + tv + "</Equipment>\n"


COLD_DESCRIPTION = """  <Hearth>
    <Group>hearth</Group>
    <Text>Brick hearth</Text>
    <Price>80</Price>
    <TimeToWork>4</TimeToWork>
  </Hearth>
"""

COLD_MANIFEST_LINES = """    <Image id="HEARTH" path="hearth"/>
    <Image id="TWINOVEN" path="twin_oven"/>
    <Image id="CHAMBER_SHUTTER" path="chamber_shutter"/>
    <Image id="CHAMBER_DOOR_0" path="chamber_door_0"/>
    <Image id="CHAMBER_DOOR_1" path="chamber_door_1"/>
    <Image id="CHAMBER_DOOR_2" path="chamber_door_2"/>
    <Image id="CHAMBER_DOOR_3" path="chamber_door_3"/>
    <Image id="TV_BROKEN" path="tv_broken"/>
    <Image id="TV_TUNING" path="tv_tuning" rows="2"/>
""" + "".join('    <Image id="LAYER_ICON_%s" path="layer_icon_%s"/>\n' % (food.upper(), food.lower())
              for food in sorted(LAYER_ICONS))


# ---- the days

# (id, name, time, goal, supergoal, intro, success, failed, extra, customers[, most]) as
# writers.day_xml() takes them. Few guests, a cake's time apart, so a steady baker who also
# works the day's new station wins each day.
DAYS = [
    (1, "Harvest morning", 200, 6, 10,
     "The pickers are in from the trees. Switch the TV on for them: its buttons show when"
     " you point at it. The phone takes orders too.",
     "The pickers went back out humming.", "The pickers went back out hungry.",
     '    <CustomComboConfig>Data/%s</CustomComboConfig>\n' % RUSH_FILE,
     [("Caller", 0, "", "<Phone />"),
      ("Boy", 0, ' deltaTime="2" specialPosition="0"'),
      ("Girl", 0, ' deltaTime="12" specialPosition="1"'),
      ("Boy", 0, ' deltaTime="12"')], 2),
    (2, "Cider fair", 220, 8, 12,
     "The cider fair brings a crowd. The serving trolley serves a guest by itself, and the"
     " cookie oven bakes chocolate layers on its own. What you set out on the display stand,"
     " a guest may ask for.",
     "The fair will be back next year.", "The fair left without its cake.",
     '    <AutoBuyEquipment>\n        <AutoServer workspot="15" />\n        <CookieOven workspot="17" />\n'
     '        <DisplayStand workspot="19" />\n'
     '    </AutoBuyEquipment>\n',
     [("Girl", 0, ' specialPosition="0"'),
      ("Boy", 0, ' deltaTime="6" specialPosition="1"', "", "<ChocolateLayer />"),
      ("Girl", 0, ' deltaTime="20"'),
      ("Boy", 0, ' deltaTime="20"', "", "<ChocolateLayer />"),
      # She asks for what stands on the display stand, when something does.
      ("Girl", 0, ' deltaTime="20"', unique("<DCWatcher />"))], 2),
    (3, "Pressing day", 220, 4, 10,
     "The first apples of the year go through the new juice press: press its button for a"
     " glass. The phone rings again. Layers left in the cookie oven at closing are lost.",
     "The barn smells of fresh juice.", "The juice went to waste today.",
     '    <AutoBuyEquipment>\n        <JuicePress workspot="16" />\n'
     '    </AutoBuyEquipment>\n',
     # This caller orders two cakes: her bubble counts them, and the first brings a
     # heart back.
     [("Caller", 0, "", "<Orders><BirthdayCake /></Orders><Phone />"),
      ("Girl", 0, ' deltaTime="2" specialPosition="0"'),
      ("Boy", 0, ' deltaTime="12"'),
      ("Girl", 0, ' deltaTime="12"')], 2),
    # A frost in the night: the first day that breaks something. The TV comes through it
    # worn (channel 2 shows only the tuning picture now) and so do the shoes the baker
    # bought in the shop, which smoke and slow her down until the shop sells her new ones.
    # The brick hearth is bought for the day, and the second chamber of the barn's oven,
    # a twin one on these days, with its chocolate button.
    (4, "Cold snap", 120, 4, 8,
     "A frost in the night wore out the TV, and any new shoes on your feet. The brick hearth"
     " bakes chocolate layers over an open fire: do not light it over a layer left inside."
     " The oven's second chamber and its chocolate button are yours today.",
     "The barn stayed warm.", "The frost won today.",
     '    <BrokenEquipment>tv shoes</BrokenEquipment>\n'
     '    <AutoBuyEquipment>\n        <Hearth workspot="20" />\n'
     '        <OvenTray1 workspot="1281" />\n        <OvenBtn1 workspot="1537" />\n'
     '    </AutoBuyEquipment>\n',
     [("Girl", 0, ' specialPosition="0"'),
      ("Boy", 0, ' deltaTime="6" specialPosition="1"', "", "<ChocolateLayer />"),
      ("Girl", 0, ' deltaTime="20"')], 2),
    (5, "Harvest supper", 120, 4, 8,
     "The last evening of the harvest. The shop mends what the frost wore out.",
     "The harvest is in.", "The supper went cold.",
     "",
     [("Boy", 0, ' specialPosition="0"'),
      ("Girl", 0, ' deltaTime="12" specialPosition="1"', "", "<ChocolateLayer />"),
      ("Boy", 0, ' deltaTime="20"')], 2),
]

# The chocolate layer the cookie oven bakes, as a customer's order: no icing, no topper.
CHOCOLATE_TEMPLATE = """  <!-- The cookie oven's chocolate layer on its own. Made by tools/demo/orchard.py. -->
  <ChocolateLayer id="ChocolateLayer" definition="single">
    <cake name="Chocolate"/>
  </ChocolateLayer>
"""


# The bakery's service stations, bought for the barn's days: every one stands in the day
# that brings it (the layout places only compulsory stations), and the cookie oven is a
# microwave to the placing, which sets its plate and trays. The trash stands on its spot
# by the kitchen every day.
COMPULSORY = ("Phone", "TV", "AutoServer", "CookieOven", "Trash")


def orchard_equipment(text):
    for tag in COMPULSORY:
        start = text.index("\n  <%s" % tag) + 1
        end = text.index(">", start)
        if "itCompulsory" not in text[start:end]:
            text = text[:end] + ' itCompulsory="true"' + text[end:]
    # A caller waits on the line long enough for a baker busy at the oven.
    text = text.replace('<Phone ringTime="10"', '<Phone ringTime="30"')
    # The cookie oven's whole window takes the baker's click: she takes the first layer
    # that is ready, whichever plate it is on.
    tray = '<ProductTray id="0" x="14" y="16" width="126" height="84"/>'
    text = text.replace(tray, tray[:-2] + '>\n        <LeftClickCommand>get</LeftClickCommand>\n      </ProductTray>')
    # The barn's trolley serves one guest, then goes back to the shop.
    text = text.replace('<AutoServer count="3"', '<AutoServer count="1"')
    return text.replace("</Equipment>", PRESS_FRAGMENT + STAND_FRAGMENT + "</Equipment>")


def orchard_descriptions(text):
    text = text.replace("<Group>cookieoven</Group>", "<Group>microwave</Group>")
    return text.replace("</Equipment>", DESCRIPTION_FRAGMENT + STAND_DESCRIPTION + COLD_DESCRIPTION + "</Equipment>")


def _read(root, path):
    with open(os.path.join(root, path), "rb") as f:
        return f.read()


def main(root):
    b = _base()
    _save(root, ORCHARD + "/room.png", _png(WIDTH, HEIGHT, orchard_room))
    _save(root, ORCHARD + "/juice.png", _png(64, 192, juice_button))
    def bakery(name):
        return _draw.written_text("Resources/Screens/Bakery/" + name)

    _text(root, ORCHARD + "/resources.xml", manifest(bakery("resources.xml")))
    # The barn stands in the harbour's layout, as room.py wrote it.
    waypoints, links, harbour_spots = _draw.read_layout(_draw.written_text("Resources/Screens/Harbour/layout.xml"))
    _text(root, ORCHARD + "/layout.xml", _draw.serving_layout_xml(waypoints, links, spots(harbour_spots), {3: "4", 4: "3"}))
    _text(root, ORCHARD + "/sceneimages.xml", _text_for_orchard(bakery("sceneimages.xml")))
    _text(root, ORCHARD + "/animations.xml", animations(bakery("animations.xml")))
    _save(root, ORCHARD + "/bird.png", _png(2 * BIRD_W, BIRD_H, bird))
    _text(root, ORCHARD + "/Orchard.xml", scene(bakery("Bakery.xml")))
    # The play screen's dialogs as the bakery has them, the decoration station's included:
    # the shop or a later day may bring that station here too.
    dialogs = _draw.written_text("Resources/Dialogs/Bakery.xml")
    _text(root, "Resources/Dialogs/Orchard.xml", dialogs.replace("tools/demo/screen.py", "tools/demo/orchard.py"))
    for name, text in interior_files().items():
        _text(root, "Resources/Interior/Orchard/" + name, text)

    for alias, (freqs, seconds) in sorted(SOUNDS.items()):
        _save(root, "Sounds/Orchard/%s.wav" % alias.lower(), _writers.tone(freqs, seconds))
    _text(root, "Sounds/Orchard/OrchardSounds.xml", sound_list())
    _text(root, RUSH_FILE, rush_config(_draw.written_text("Resources/PowerUps/Config_ShugarRush_Bakery.xml")))

    b.write_png("Images/Equipment/press.png", *press())
    b.write_png("Images/Equipment/press_pour.png", *pour())
    b.write_png("Images/Equipment/stand.png", *stand())
    b.write_png("Images/Equipment/stand_hl.png", *stand(0.25))
    b.write_png("Images/Equipment/hearth.png", *hearth())
    b.write_png("Images/Equipment/twin_oven.png", *twin_oven())
    b.write_png("Images/Equipment/chamber_shutter.png", *shutter())
    for step in range(4):
        b.write_png("Images/Equipment/chamber_door_%d.png" % step, *chamber_door(step))
    for food, colour in sorted(LAYER_ICONS.items()):
        b.write_png("Images/Equipment/layer_icon_%s.png" % food.lower(), *layer_icon(colour))
    b.write_png("Images/Equipment/tv_broken.png", *broken_tv())
    b.write_png("Images/Equipment/tv_tuning.png", *tuning())
    manifest_path = os.path.join(root, "Properties", "resources.xml")
    with open(manifest_path, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    group = text.find('<Resources id="Equipment">')
    if group >= 0 and 'path="stand"' not in text:
        end = text.find("  </Resources>", group)
        text = text[:end] + MANIFEST_LINES + COLD_MANIFEST_LINES + text[end:]
        b.save("Properties/resources.xml", text.encode("ascii"))

    # The bakery's stations and the press; the bakery's foods and products, and a
    # chocolate layer to order.
    for name, change in (("Equipment.xml", orchard_equipment), ("Description.xml", orchard_descriptions)):
        text = _read(root, "Resources/Equipment/Bakery/" + name).decode("ascii").replace("\r\n", "\n")
        _text(root, "Resources/Equipment/Orchard/" + name, change(text))
        if name == "Equipment.xml":
            _text(root, "Resources/Equipment/Orchard/%s/Equipment.xml" % COLD_FOLDER, cold_equipment(change(text)))
    for folder in ("Food", "Products"):
        source = os.path.join(root, "Resources", folder, "Bakery")
        for name in sorted(os.listdir(source)):
            data = _read(root, "Resources/%s/Bakery/%s" % (folder, name))
            if folder == "Products" and name == "Templates.xml":
                text = data.decode("ascii").replace("\r\n", "\n")
                if "<ChocolateLayer " not in text:
                    text = text.replace("</BakeryTemplates>", CHOCOLATE_TEMPLATE + "</BakeryTemplates>")
                data = text.replace("\n", "\r\n").encode("ascii")
            _save(root, "Resources/%s/Orchard/%s" % (folder, name), data)
    for day in DAYS:
        text = day_xml(day)
        if day[0] >= 4:
            text = text.replace("<EquipmentFolder>Bakery</EquipmentFolder>",
                                "<EquipmentFolder>%s</EquipmentFolder>" % COLD_FOLDER)
        _text(root, "Resources/Levels/Orchard/day%d.xml" % day[0], text)
