"""The demo's save-slot screen and town map.

- data/Resources/Screens/SaveSlots/: its manifest (section "SaveSlots") with a wooden
  wall and the slot card drawn here, and the scene: eight slot cards with a caption
  under each, the buttons to play, rename, delete or replace a baker, and the way back.
- data/Resources/Dialogs/SaveSlots.xml: the name dialog "CreatePlayer" (its field
  "PlayerName" takes at most 16 letters, digits, spaces and - ' . _), the question
  "ConfirmSlot" asked before a baker is deleted or replaced, and "SaveUnreadable", the
  offer of a fresh start after a save file that could not be read.
- data/Resources/Screens/ProgressMap/: its manifest (section "ProgressMap") with the
  town, the shop fronts of the demo town ("Bakery", "Harbour", "Orchard") and a padlock
  drawn here, and the scene: one place per location with its padlock and caption, the
  days of the chosen location, the way on through the shop and back to the menu.
- data/Resources/Dialogs/ProgressMap.xml: the map has no dialogs of its own.
- the texts of both screens, of the save-slot captions and of the results of a day
  played again from the map, added to Strings.xml.
The harbour's level and days are in progress.py, its play screen in room.py; the
orchard's days and play screen are in orchard.py, the mill's play screen in mill.py.

Fixed shapes and text only, so every run writes the same bytes. make_demo_data.py calls
main(ROOT) after the strings file exists.
"""
import math
import os

from demo.draw import DIALOG_UP_TIME
from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png
from demo import draw as _draw


def _clamp(v):
    return max(0, min(255, int(v)))


def _mix(a, b, t):
    return tuple(_clamp(p + (q - p) * t) for p, q in zip(a, b))


def _lit(colour, factor):
    return tuple(_clamp(c * factor) for c in colour[:3]) + tuple(colour[3:])


def _states(width, height, pixel):
    """Three button states stacked: normal, over (lighter), down (darker)."""
    def strip(x, y):
        state, row = divmod(y, height)
        r, g, b, a = pixel(x, row)
        factor = (1.0, 1.15, 0.85)[state]
        return (_clamp(r * factor), _clamp(g * factor), _clamp(b * factor), a)
    return width, height * 3, strip


# ---- the save-slot screen's pictures

def wall(x, y):
    """Warm planks with dark seams and a chalkboard for the title."""
    if 300 <= x < 724 and 18 <= y < 82:
        if x < 306 or x >= 718 or y < 24 or y >= 76:
            return (150, 100, 50, 255)
        return (46, 62, 52, 255)
    plank = x // 128
    seam = x % 128 < 3
    base = (182, 128, 78) if plank % 2 else (168, 116, 70)
    grain = 0.92 + 0.08 * math.sin(y / 23.0 + plank * 1.7)
    if seam:
        return (96, 60, 32, 255)
    return _lit(base, grain) + (255,)


def card(x, y):
    w, h = 380, 48
    inside = 3 <= x < w - 3 and 3 <= y < h - 3
    corner = min(x, w - 1 - x) < 6 and min(y, h - 1 - y) < 6 and \
        math.hypot(min(x, w - 1 - x) - 6, min(y, h - 1 - y) - 6) > 6
    if corner:
        return (0, 0, 0, 0)
    if not inside:
        return (120, 70, 30, 255)
    return _mix((252, 240, 210), (236, 214, 170), y / float(h)) + (255,)


# ---- the town map's pictures

def town(x, y):
    """Meadows, a river from the north, a sandy road and the sea in the east."""
    shore = 860 + 30 * math.sin(y / 70.0)
    if x > shore:
        wave = 0.9 + 0.1 * math.sin((x + y) / 9.0)
        return _lit((60, 120, 190), wave) + (255,)
    if x > shore - 14:
        return (230, 210, 150, 255)
    river = 120 + 420 * (y / 768.0) + 40 * math.sin(y / 90.0)
    if abs(x - river) < 22:
        return (80, 150, 210, 255)
    road_y = 470 + 20 * math.sin(x / 120.0)
    if abs(y - road_y) < 12:
        return (214, 184, 128, 255)
    field = 0.93 + 0.07 * math.sin(x / 31.0) * math.sin(y / 27.0)
    return _lit((110, 170, 80), field) + (255,)


def _house(x, y, roof, wall_colour):
    w, h = 160, 140
    if y < 56:
        # A pointed roof over the whole width.
        half = (y + 4) * (w / 2.0) / 56.0
        if abs(x - w / 2.0) <= half:
            return roof + (255,)
        return (0, 0, 0, 0)
    if 12 <= x < w - 12 and y < h:
        if 66 <= x < 94 and y >= 92:
            return (110, 60, 30, 255)   # the door
        if (24 <= x < 54 or 106 <= x < 136) and 72 <= y < 100:
            return (250, 230, 140, 255)  # lit windows
        return wall_colour + (255,)
    return (0, 0, 0, 0)


def bakery_front(x, y):
    return _house(x, y, (200, 50, 50), (245, 225, 190))


def harbour_front(x, y):
    return _house(x, y, (40, 90, 160), (230, 236, 240))


def orchard_front(x, y):
    return _house(x, y, (70, 130, 60), (236, 214, 170))


def mill_front(x, y):
    """The mill: a stone house with a green roof and a water wheel at its side."""
    d = math.hypot(x - 136, y - 116)
    if 15 <= d <= 21 or (d < 21 and int(math.degrees(math.atan2(y - 116, x - 136)) + 360) % 60 < 8):
        return (110, 76, 46, 255)
    return _house(x, y, (70, 140, 80), (214, 204, 186))


def padlock(x, y):
    w, h = 48, 56
    cx = w / 2.0
    if y < 26:
        d = math.hypot(x + 0.5 - cx, y + 0.5 - 24)
        return (90, 90, 100, 255) if 10 <= d <= 16 and y < 24 else (0, 0, 0, 0)
    if 4 <= x < w - 4 and y < h - 2:
        if abs(x + 0.5 - cx) < 4 and 34 <= y < 46:
            return (40, 30, 20, 255)
        return (210, 170, 40, 255)
    return (0, 0, 0, 0)


IMAGES = [
    ("Resources/Screens/SaveSlots/wall.png", 1024, 768, wall),
    ("Resources/Screens/SaveSlots/card.png",) + _states(380, 48, card),
    ("Resources/Screens/ProgressMap/town.png", 1024, 768, town),
    ("Resources/Screens/ProgressMap/bakery.png",) + _states(160, 140, bakery_front),
    ("Resources/Screens/ProgressMap/harbour.png",) + _states(160, 140, harbour_front),
    ("Resources/Screens/ProgressMap/orchard.png",) + _states(160, 140, orchard_front),
    ("Resources/Screens/ProgressMap/mill.png",) + _states(160, 140, mill_front),
    ("Resources/Screens/ProgressMap/lock.png", 48, 56, padlock),
]

SAVESLOTS_MANIFEST = """<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="SaveSlots">
    <SetDefaults path="Data\\Resources\\Screens\\SaveSlots" idprefix="IMAGE_SAVESLOTS_"/>
    <Image id="WALL" path="wall.png"/>
    <Image id="CARD" path="card.png"/>
  </Resources>
</ResourceManifest>
"""

MAP_MANIFEST = """<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="ProgressMap">
    <SetDefaults path="Data\\Resources\\Screens\\ProgressMap" idprefix="IMAGE_PROGRESSMAP_"/>
    <Image id="TOWN" path="town.png"/>
    <Image id="BAKERY" path="bakery.png"/>
    <Image id="HARBOUR" path="harbour.png"/>
    <Image id="ORCHARD" path="orchard.png"/>
    <Image id="MILL" path="mill.png"/>
    <Image id="LOCK" path="lock.png"/>
  </Resources>
</ResourceManifest>
"""

LOOK = ('<Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>\n'
        '        <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>'
        '<Disabled rect="0 80 160 40">IMAGE_CTRL_BUTTON</Disabled>\n'
        # A button that cannot be pressed yet (no slot chosen) says so with faded text.
        '        <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite>'
        '<TextDisabled>0xFFC09A78</TextDisabled></Colors>')
DARK = "<Colors><Bkg>0x01000000</Bkg><Text>0xFF4A2A10</Text></Colors>"
LIGHT = "<Colors><Bkg>0x01000000</Bkg><Text>0xFFFFFFFF</Text></Colors>"


def button(name, x, y, text, command, look=LOOK, indent="      ", in_dialog=False):
    # A dialog's button counts every release (_draw.DIALOG_UP_TIME).
    up_time = DIALOG_UP_TIME if in_dialog else ""
    return ('%s<Button name="%s" offset="%d %d"><Text>%s</Text><DownTime>0</DownTime>%s\n'
            '%s  %s\n'
            '%s  <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>\n'
            '%s  <Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>\n'
            '%s</Button>\n' % (indent, name, x, y, text, up_time, indent, look, indent, command, indent, indent))


def label(name, x, y, width, height, text, colours=DARK, indent="      "):
    return ('%s<Label name="%s" offset="%d %d"><Width>%d</Width><Height>%d</Height><Text>%s</Text>%s</Label>\n'
            % (indent, name, x, y, width, height, text, colours))


def picture(name, x, y, width, height, image):
    return ('      <Image name="%s" offset="%d %d"><Normal>%s</Normal><Width>%d</Width><Height>%d</Height>'
            '<AllowMouse>false</AllowMouse></Image>\n' % (name, x, y, image, width, height))


CARD_LOOK = ('<Normal rect="0 0 380 48">IMAGE_SAVESLOTS_CARD</Normal><Over rect="0 48 380 48">IMAGE_SAVESLOTS_CARD</Over>'
             '<Down rect="0 96 380 48">IMAGE_SAVESLOTS_CARD</Down>\n'
             '        <Colors><Text>0xFF4A2A10</Text><TextHilite>0xFF8A3A10</TextHilite></Colors>')

# Two columns of four slots; each card has its caption under it, with room for the
# caption's two lines before the next card.
SLOT_X = (112, 532)
SLOT_Y = (100, 200, 300, 400)


def slot_controls():
    out = []
    for i in range(8):
        x, y = SLOT_X[i // 4], SLOT_Y[i % 4]
        out.append(button("slot_%d" % i, x, y, "Empty slot", "saveslots_pick(%d)" % i, CARD_LOOK))
        out.append(label("caption_%d" % i, x, y + 50, 380, 48, "", LIGHT))
    return "".join(out)


SAVESLOTS_SCENE = ("""<?xml version="1.0"?>
<!-- The save-slot screen. Made by tools/demo/frontend_map.py. -->
<SaveSlots>
  <Layers><DlgName>CreatePlayer</DlgName><DlgName>ConfirmSlot</DlgName><DlgName>SaveUnreadable</DlgName></Layers>
  <Cfg><ViewPort>0 0 1024 768</ViewPort><Region>0 0 1024 768</Region></Cfg>
  <InterfaceLayer>
    <Slots type="widget">
""" + picture("wall", 0, 0, 1024, 768, "IMAGE_SAVESLOTS_WALL")
    + label("title", 312, 36, 400, 30, "^ALIGN:CENTER^Choose your baker", LIGHT)
    + slot_controls()
    + button("play", 152, 520, "Play", "saveslots_play")
    + button("rename", 332, 520, "Rename", "saveslots_rename")
    + button("delete", 512, 520, "Delete", "saveslots_delete")
    + button("new", 692, 520, "New here", "saveslots_new")
    + button("back", 40, 700, "Menu", "saveslots_back")
    + _draw.screen_end("Slots", "SaveSlots"))

PANEL = """    <Panel>
      <ComponentImage>IMAGE_CTRL_PANEL</ComponentImage>
      <RenderMode>BOX</RenderMode>
      <Header>%s</Header>
      <Colors><Header>0xFF8A3A10</Header></Colors>
    </Panel>
"""

NAME_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -'._"

SAVESLOTS_DIALOGS = ("""<?xml version="1.0"?>
<!-- The save-slot screen's dialogs. Made by tools/demo/frontend_map.py. -->
<Dialogs>
  <CreatePlayer Modal="true" wantsFocus="true" layer="dialog" rect="312 234 400 300">
""" + _draw.header("A new baker", 400) + "\n"
    + label("title", 30, 52, 340, 28, "Your name, baker", DARK, "    ")
    + """    <Edit name="PlayerName" offset="30 86">
      <Width>340</Width><Height>30</Height><MaxChars>16</MaxChars><AllowChars>%s</AllowChars>
      <Bkg rect="0 0 24 24">IMAGE_UI_EDIT</Bkg>
      <Colors><Text>0xFF4A2A10</Text><HiLite>0xFFD08040</HiLite><HiLiteText>0xFFFFFFFF</HiLiteText></Colors>
    </Edit>
""" % NAME_CHARS
    + label("name_error", 30, 130, 340, 50, "", "<Colors><Bkg>0x01000000</Bkg><Text>0xFFC02020</Text></Colors>", "    ")
    + button("ok", 30, 230, "OK", "saveslots_name(ok)", LOOK, "    ", True)
    + button("cancel", 210, 230, "Cancel", "saveslots_name(cancel)", LOOK, "    ", True)
    + PANEL % "A new baker"
    + """    <Keyboard>
      <Key><KeyCode>13</KeyCode><Cmd>saveslots_name(ok)</Cmd></Key>
      <Key><KeyCode>27</KeyCode><Cmd>saveslots_name(cancel)</Cmd></Key>
    </Keyboard>
  </CreatePlayer>
  <ConfirmSlot Modal="true" wantsFocus="true" layer="dialog" rect="312 259 400 250">
""" + _draw.header("Are you sure?", 400) + "\n"
    + label("question", 30, 56, 340, 90, "Are you sure?", DARK, "    ")
    + button("yes", 30, 180, "Yes", "saveslots_confirm(yes)", LOOK, "    ", True)
    + button("no", 210, 180, "No", "saveslots_confirm(no)", LOOK, "    ", True)
    + PANEL % "Are you sure?"
    + """    <Keyboard>
      <Key><KeyCode>27</KeyCode><Cmd>saveslots_confirm(no)</Cmd></Key>
    </Keyboard>
  </ConfirmSlot>
  <SaveUnreadable Modal="true" wantsFocus="true" layer="dialog" rect="262 234 500 300">
""" + _draw.header("The saved game", 500) + "\n"
    + label("message", 30, 56, 440, 140, "Your saved game could not be read.", DARK, "    ")
    + button("fresh", 60, 230, "Start afresh", "saveslots_fresh_start", LOOK, "    ", True)
    + button("keep", 280, 230, "Go on", "hide_dlg(SaveUnreadable)", LOOK, "    ", True)
    + PANEL % "The saved game"
    + """  </SaveUnreadable>
</Dialogs>
""")

# Where each location of the demo town stands: (name, picture, x, y).
PLACES = [("Bakery", "IMAGE_PROGRESSMAP_BAKERY", 250, 250), ("Harbour", "IMAGE_PROGRESSMAP_HARBOUR", 640, 200),
          ("Orchard", "IMAGE_PROGRESSMAP_ORCHARD", 470, 330), ("Mill", "IMAGE_PROGRESSMAP_MILL", 440, 24)]


def place_controls():
    out = []
    for name, image, x, y in PLACES:
        look = ('<Normal rect="0 0 160 140">%(i)s</Normal><Over rect="0 140 160 140">%(i)s</Over>'
                '<Down rect="0 280 160 140">%(i)s</Down><Disabled rect="0 280 160 140">%(i)s</Disabled>\n'
                '        <Colors><Text>0x00FFFFFF</Text></Colors>' % {"i": image})
        out.append(button("location_" + name, x, y, "", "map_location(%s)" % name, look))
        out.append(picture("lock_" + name, x + 56, y + 70, 48, 56, "IMAGE_PROGRESSMAP_LOCK"))
        out.append(label("caption_" + name, x - 20, y + 146, 200, 24, "", LIGHT))
    return "".join(out)


MAP_SCENE = ("""<?xml version="1.0"?>
<!-- The town map. Made by tools/demo/frontend_map.py. -->
<ProgressMap>
  <Layers></Layers>
  <Cfg><ViewPort>0 0 1024 768</ViewPort><Region>0 0 1024 768</Region></Cfg>
  <InterfaceLayer>
    <Town type="widget">
""" + picture("town", 0, 0, 1024, 768, "IMAGE_PROGRESSMAP_TOWN")
    + label("player", 20, 16, 400, 28, "", LIGHT)
    + place_controls()
    + """      <Image name="panel" offset="20 560"><Normal>IMAGE_CTRL_PANEL</Normal><RenderMode>BOX</RenderMode>
        <Width>760</Width><Height>120</Height><AllowMouse>false</AllowMouse></Image>
"""
    + label("map_title", 40, 574, 720, 28, "The town")
    + button("day_1", 40, 620, "Day 1", "map_day(1)")
    + button("day_2", 220, 620, "Day 2", "map_day(2)")
    + button("day_3", 400, 620, "Day 3", "map_day(3)")
    # A place with more days shows the rest under the first three.
    + button("day_4", 40, 668, "Day 4", "map_day(4)")
    + button("day_5", 220, 668, "Day 5", "map_day(5)")
    + button("continue", 600, 620, "On to the shop", "map_continue")
    + button("menu", 840, 710, "Menu", "fadein_command(load_screen(MainMenu))")
    + _draw.screen_end("Town", "ProgressMap"))

MAP_DIALOGS = """<?xml version="1.0"?>
<!-- The town map has no dialogs of its own. Made by tools/demo/frontend_map.py. -->
<Dialogs>
</Dialogs>
"""

STRINGS = """  <Text ID_TEXT__SAVESLOT_TEMPLATE="$location, $day - $points - $cash"/>
  <Text ID_TEXT__SAVESLOTS_DAY="Day"/>
  <Text ID_TEXT__SAVESLOTS_POINTS="Points"/>
  <Text ID_TEXT__SAVESLOTS_CASH="Money"/>
  <Text ID_TEXT__BAKERY_DESCRIPTION="The Corner Bakery"/>
  <Text ID_TEXT__HARBOUR_DESCRIPTION="The Harbour Bakery"/>
  <Text ID_TEXT__ORCHARD_DESCRIPTION="The Orchard Cider Barn"/>
  <Text ID_TEXT__MILL_DESCRIPTION="The Flower Mill"/>
  <Text ID_TEXT__REPLAY_SUCCSESS_DIALOG_TEXT="You beat your best takings of this day: they count from now on."/>
  <Text ID_TEXT__REPLAY_FAILED_DIALOG_TEXT="Your best takings of this day still stand."/>
"""


def main(root):
    for path, width, height, pixel in IMAGES:
        _save(root, path, _png(width, height, pixel))
    _text(root, "Resources/Screens/SaveSlots/resources.xml", SAVESLOTS_MANIFEST)
    _text(root, "Resources/Screens/SaveSlots/SaveSlots.xml", SAVESLOTS_SCENE)
    _text(root, "Resources/Dialogs/SaveSlots.xml", SAVESLOTS_DIALOGS)
    _text(root, "Resources/Screens/ProgressMap/resources.xml", MAP_MANIFEST)
    _text(root, "Resources/Screens/ProgressMap/ProgressMap.xml", MAP_SCENE)
    _text(root, "Resources/Dialogs/ProgressMap.xml", MAP_DIALOGS)
    # The texts join the strings file once.
    strings = os.path.join(root, "Resources", "Strings.xml")
    with open(strings, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if "ID_TEXT__SAVESLOT_TEMPLATE" not in text:
        _text(root, "Resources/Strings.xml", text.replace("</Strings>", STRINGS + "</Strings>"))
