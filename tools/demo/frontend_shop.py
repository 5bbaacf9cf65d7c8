"""The demo's shop screen and trophy room.

- data/Resources/Screens/Shop/: the scene "Shop.xml" (the money, five offer rows with
  their buy buttons, a message line and the way on to the day), its manifest (group
  "Shop") with the backdrop, the offers panel and the pictures of the offers that have
  none of their own (two pairs of shoes), and "sceneimages.xml".
- data/Resources/Screens/TrophyRoom/: the scene "TrophyRoom.xml" (six shelves, the way
  back to the menu), its manifest (group "TrophyRoom") with the backdrop and each
  trophy's earned and unearned pictures, "sceneimages.xml" and the trophy catalogue
  "Trophies.xml" of six trophies.
- The golden oven the bakery's oven upgrades to and the shoes levels with their prices
  (writers.py's SHOP_DESCRIPTION_FRAGMENT and shop_oven_fragment(), which
  tools/demo/equipment.py joins to the bakery's stations).
- The trophy names in "Data/Resources/Strings.xml".
- data/Resources/Dialogs/Shop.xml and TrophyRoom.xml: empty, neither screen has dialogs.

Fixed shapes only, so every run writes the same bytes. make_demo_data.py calls main(ROOT)
after the equipment, interior and heroine content.
"""
import math
import os
from demo import draw as _draw

SHOP = "Resources/Screens/Shop"
ROOM = "Resources/Screens/TrophyRoom"


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


# ---- pictures

def backdrop(wall_top, wall_bottom, floor, floor_line=450):
    """A wall fading down to a plank floor."""
    b = _base()
    w, h = 1024, 768
    px = []
    for y in range(h):
        if y < floor_line:
            row = b.mix(wall_top, wall_bottom, y / floor_line) + (255,)
            px += [row] * w
            continue
        depth = (y - floor_line) / (h - floor_line)
        base = b.mix(floor, (0, 0, 0), 0.25 * (1 - depth))
        plank = ((y - floor_line) // 36) % 2
        seam = (y - floor_line) % 36 == 0
        for x in range(w):
            joint = (x + 170 * plank) % 256 < 2
            c = b.mix(base, (0, 0, 0), 0.35) if seam or joint else b.mix(base, (255, 255, 255), 0.06 * plank)
            px.append(c + (255,))
    return w, h, px


def shelves_backdrop():
    """The trophy room: a deep green wall with two wooden shelves."""
    w, h, px = backdrop((40, 70, 60), (25, 50, 45), (120, 80, 50), floor_line=700)
    b = _base()
    for top in (252, 532):
        for y in range(top, top + 16):
            for x in range(40, 984):
                px[y * w + x] = b.mix((150, 100, 60), (90, 55, 30), (y - top) / 16) + (255,)
    return w, h, px


def panel(w=444, h=470):
    return w, h, _draw.rounded_box(w, h, (250, 238, 210), (120, 75, 40), 14, 0.3)


def shoes(colour):
    """A shoe from the side: an upper, a lace stripe and a dark sole."""
    b = _base()
    w, h = 72, 48
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            upper = b.disc_coverage(x, y, 30, 28, 26, 16) if x < 52 else b.disc_coverage(x, y, 52, 34, 18, 10)
            if y >= 38:
                if 4 <= x < 70:
                    px[y * w + x] = (50, 40, 35, 255)
            elif upper > 0:
                c = (250, 250, 250) if 16 <= x < 44 and y % 6 < 2 and y < 24 else colour
                px[y * w + x] = tuple(c) + (b.clamp(255 * upper),)
    return w, h, px


def cup(colour, earned):
    """A trophy cup on a plinth; the unearned one is a grey shadow of it."""
    b = _base()
    w, h = 96, 96
    px = b.canvas(w, h)
    body = colour if earned else (90, 95, 100)
    for y in range(h):
        for x in range(w):
            if 14 <= y < 52:
                half = 30 - (y - 14) * 0.45
                if abs(x - 48 + 0.5) < half:
                    shine = 0.5 if earned and 30 < x < 38 else 0.0
                    px[y * w + x] = b.mix(body, (255, 255, 255), shine) + (255 if earned else 160,)
                    continue
                ring = math.hypot(abs(x - 48 + 0.5) - half - 4, y - 26)
                if 3 < ring < 7 and y < 40:
                    px[y * w + x] = tuple(body) + (255 if earned else 160,)
            elif 52 <= y < 70 and abs(x - 48 + 0.5) < 6:
                px[y * w + x] = tuple(body) + (255 if earned else 160,)
            elif 70 <= y < 88 and abs(x - 48 + 0.5) < 26:
                px[y * w + x] = (110, 70, 40, 255) if earned else (70, 70, 75, 160)
    return w, h, px


# ---- the shop

BUTTON = """<Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
        <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
        <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>"""


def label(name, x, y, w, h, text, colour="0xFF5A3210"):
    return ('      <Label name="%s" offset="%d %d"><Width>%d</Width><Height>%d</Height><Text>%s</Text>'
            '<Colors><Bkg>0x01000000</Bkg><Text>%s</Text></Colors></Label>\n' % (name, x, y, w, h, text, colour))


def button(name, x, y, text, command):
    return ('      <Button name="%s" offset="%d %d"><Text>%s</Text><DownTime>0</DownTime>\n        %s\n'
            '        <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>\n'
            '        <Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>\n      </Button>\n'
            % (name, x, y, text, BUTTON, command))


def shop_scene():
    rows = ""
    for i in range(5):
        top = 130 + 84 * i
        rows += label("offer_caption_%d" % i, 662, top + 6, 168, 24, "-")
        rows += label("offer_price_%d" % i, 662, top + 36, 168, 24, "-", "0xFF2E7D32")
        rows += button("offer_buy_%d" % i, 834, top + 16, "Buy", "shop_buy(%d)" % i)
    return ("""<?xml version="1.0"?>
<!-- The shop between two days. Made by tools/demo/frontend_shop.py. -->
<Shop>
  <Cfg><ViewPort>0 0 1024 768</ViewPort><Region>0 0 1024 768</Region></Cfg>
  <InterfaceLayer>
    <Panel type="widget">
""" + label("shop_title", 580, 90, 200, 28, "The shop")
            + label("shop_money", 800, 90, 180, 28, "$0.00", "0xFF2E7D32")
            + rows
            + label("shop_message", 20, 20, 520, 48, " ", "0xFFB02020")
            + button("shop_continue", 844, 700, "Continue", "shop_continue")
            + _draw.screen_end("Panel", "Shop"))


SHOP_IMAGES = [("BACK", "back.png"), ("PANEL", "panel.png"), ("SHOES2", "shoes2.png"), ("SHOES3", "shoes3.png")]

SHOP_MANIFEST = """<?xml version="1.0"?>
<!-- The shop's pictures. Made by tools/demo/frontend_shop.py. -->
<ResourceManifest>
  <Resources id="Shop">
    <SetDefaults path="Data\\Resources\\Screens\\Shop" idprefix="IMAGE_SHOP_"/>
%s  </Resources>
</ResourceManifest>
""" % "".join('    <Image id="%s" path="%s"/>\n' % (i, f) for i, f in SHOP_IMAGES)

SHOP_SCENE_IMAGES = """<?xml version="1.0"?>
<!-- The shop's backdrop and offers panel. Made by tools/demo/frontend_shop.py. -->
<SceneImages>
  <BackImages>
    <Image id="shop_back" image="IMAGE_SHOP_BACK" x="0" y="0"/>
  </BackImages>
  <Images>
    <Image id="shop_panel" image="IMAGE_SHOP_PANEL" x="560" y="80" layer="254" add_to_scene="true"/>
  </Images>
</SceneImages>
"""

# ---- the trophy room

# (id, awarded for, colour, name, what it is for); the announcement shows the earned
# cup as its icon ("IMAGE_TROPHY_ICON_<id>", in the main manifest: the announcement
# comes over any screen, not only the room whose group holds the cups).
TROPHIES = [
    (1, "BAKERY_1_LEVELS_COMPLETED", (200, 140, 70), "First batch",
     "Finish the bakery's first day."),
    (2, "BAKERY_1_LEVELS_0_CUSTOMERS_LOST", (120, 170, 220), "Nobody left hungry",
     "Finish the first day without losing a customer."),
    (3, "BAKERY_FINISHED", (220, 180, 60), "Master baker",
     "Finish every day of the bakery."),
    (4, "BAKERYSHOPSCREEN_OVEN_UPGRADED", (230, 120, 60), "Golden oven",
     "Upgrade the oven as far as it goes."),
    (5, "SUGARRUSH_STARTED_3_TIMES", (220, 110, 170), "Sweet rush",
     "Start the sugar rush three times in one day."),
    (6, "BAKERY_FINISHED_SUPERSTAR", (250, 220, 90), "Star of the town",
     "Reach every day's super goal."),
]


def catalogue():
    lines = ['<?xml version="1.0"?>',
             "<!-- The trophy catalogue and the room's pictures of it. Made by tools/demo/frontend_shop.py. -->",
             "<Trophies>"]
    for ident, awarded, _, _, _ in TROPHIES:
        if ident == 2:
            lines.append("  <!-- Days without a single customer leaving unhappy. -->")
        extra = '\n    <Appearance show="dlg_efx(%s,show,_,alpha,6)"/>\n  ' if ident == 3 else ""
        lines.append('  <Trophy id="%d" awarded_for="%s" image_icon="IMAGE_TROPHY_ICON_%d" image="IMAGE_TROPHY_%d" '
                     'image_off="IMAGE_TROPHY_%d_OFF" layer="1">%s<TextHint>ID_TEXT__TROPHY_%d_HINT</TextHint>'
                     '</Trophy>' % (ident, awarded, ident, ident, ident, extra, ident))
    lines.append("</Trophies>")
    return "\n".join(lines) + "\n"


def room_scene():
    shelves = ""
    for i in range(6):
        x = 62 + 300 * (i % 3)
        y = 150 + 280 * (i // 3)
        shelves += label("trophy_name_%d" % i, x, y + 124, 300, 24, "-", "0xFFFFF0C0")
        shelves += label("trophy_desc_%d" % i, x, y + 150, 300, 48, "-", "0xFFE0E0D0")
        shelves += label("trophy_state_%d" % i, x, y + 200, 300, 24, "-", "0xFFFFD060")
    return ("""<?xml version="1.0"?>
<!-- The trophy room. Made by tools/demo/frontend_shop.py. -->
<TrophyRoom>
  <Cfg><ViewPort>0 0 1024 768</ViewPort><Region>0 0 1024 768</Region></Cfg>
  <InterfaceLayer>
    <Shelves type="widget">
""" + label("room_title", 62, 40, 600, 32, "Trophy room", "0xFFFFF0C0")
            + shelves
            + label("room_message", 20, 744, 800, 20, " ", "0xFFFFB0A0")
            + button("room_back", 844, 700, "Menu", "fadein_command(load_screen(MainMenu))")
            + _draw.screen_end("Shelves", "TrophyRoom"))


ROOM_MANIFEST_HEAD = """<?xml version="1.0"?>
<!-- The trophy room's pictures. Made by tools/demo/frontend_shop.py. -->
<ResourceManifest>
  <Resources id="TrophyRoom">
    <SetDefaults path="Data\\Resources\\Screens\\TrophyRoom" idprefix="IMAGE_"/>
    <Image id="TROPHYROOM_BACK" path="back.png"/>
"""

ROOM_SCENE_IMAGES = """<?xml version="1.0"?>
<!-- The trophy room's backdrop. Made by tools/demo/frontend_shop.py. -->
<SceneImages>
  <BackImages>
    <Image id="room_back" image="IMAGE_TROPHYROOM_BACK" x="0" y="0"/>
  </BackImages>
</SceneImages>
"""


def room_manifest():
    text = ROOM_MANIFEST_HEAD
    for ident, *_ in TROPHIES:
        text += '    <Image id="TROPHY_%d" path="trophy%d.png"/>\n' % (ident, ident)
        text += '    <Image id="TROPHY_%d_OFF" path="trophy%d_off.png"/>\n' % (ident, ident)
    return text + "  </Resources>\n</ResourceManifest>\n"


def icon_group():
    text = ('  <Resources id="TrophyIcons">\n'
            '    <SetDefaults path="Data\\Resources\\Screens\\TrophyRoom" idprefix="IMAGE_"/>\n')
    for ident, *_ in TROPHIES:
        text += '    <Image id="TROPHY_ICON_%d" path="trophy%d.png"/>\n' % (ident, ident)
    return text + "  </Resources>\n"


def strings():
    text = ""
    for ident, _, _, name, hint in TROPHIES:
        text += '  <Text ID_TEXT__TROPHY_%d="%s"/>\n' % (ident, name)
        text += '  <Text ID_TEXT__TROPHY_%d_HINT="%s"/>\n' % (ident, hint)
    return text


NO_DIALOGS = """<?xml version="1.0"?>
<!-- The %s screen has no dialogs of its own. Made by tools/demo/frontend_shop.py. -->
<Dialogs/>
"""


def main(root):
    b = _base()
    b.write_png(SHOP + "/back.png", *backdrop((250, 225, 190), (225, 190, 150), (160, 110, 70)))
    b.write_png(SHOP + "/panel.png", *panel())
    b.write_png(SHOP + "/shoes2.png", *shoes((200, 60, 50)))
    b.write_png(SHOP + "/shoes3.png", *shoes((50, 120, 200)))
    b.save_text(SHOP + "/resources.xml", SHOP_MANIFEST)
    b.save_text(SHOP + "/sceneimages.xml", SHOP_SCENE_IMAGES)
    b.save_text(SHOP + "/Shop.xml", shop_scene())
    for screen in ("Shop", "TrophyRoom"):
        b.save_text("Resources/Dialogs/%s.xml" % screen, NO_DIALOGS % screen)

    b.write_png(ROOM + "/back.png", *shelves_backdrop())
    for ident, _, colour, _, _ in TROPHIES:
        b.write_png(ROOM + "/trophy%d.png" % ident, *cup(colour, True))
        b.write_png(ROOM + "/trophy%d_off.png" % ident, *cup(colour, False))
    b.save_text(ROOM + "/resources.xml", room_manifest())
    b.save_text(ROOM + "/sceneimages.xml", ROOM_SCENE_IMAGES)
    b.save_text(ROOM + "/TrophyRoom.xml", room_scene())
    b.save_text(ROOM + "/Trophies.xml", catalogue())

    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="TrophyIcons">' not in text:
        text = text.replace("</ResourceManifest>", icon_group() + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))  # committed with plain line ends

    path = os.path.join(root, "Resources", "Strings.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if "ID_TEXT__TROPHY_1=" not in text:
        b.save_text("Resources/Strings.xml", text.replace("</Strings>", strings() + "</Strings>"))
