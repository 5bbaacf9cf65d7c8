"""The demo's play screen "Bakery" and the cash colours.

- data/Resources/Screens/Bakery/: its resource manifest (section "Bakery") with the clock,
  closed sign, money-up coin and seat-selector pictures drawn here; the layout with three
  layer bands, six way-points and the work spots (four customer seats, each with its
  child's spot, bubble and money); the scene images; the animation groups (the room of
  tools/demo/room.py on the lowest layer, a spinning coin);
  the scene file with the HUD labels and the two cash animations.
- the HUD's "Menu" and "skip_tutorial" buttons (a tutorial shows the second in place of
  the first), and a text hint over a speech-bubble picture for the "show_hint" command.
- data/Images/Init/: the application's hand and pressed-hand cursors, which a tutorial's
  scripted cursor shows as well.
- data/Resources/Dialogs/Bakery.xml: the intro, success, failed and menu dialogs, the
  day's options ("MenuOption", opened from the pause menu), and the transparent locker
  a tutorial step puts over the room to take the player's clicks.
- data/Resources/Screens/CashColors.xml.

Fixed shapes and text only, so every run writes the same bytes. make_demo_data.py calls
main(ROOT).
"""

import math

from demo.draw import DIALOG_UP_TIME
from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png
from demo import draw as _draw

FOLDER = "Resources/Screens/Bakery"


def clock(x, y):
    dx, dy = x - 31.5, y - 31.5
    d = dx * dx + dy * dy
    if d > 31 * 31:
        return (0, 0, 0, 0)
    if d > 27 * 27:
        return (120, 70, 30, 255)
    if abs(dx) < 2 and -24 < dy < 0:
        return (40, 30, 20, 255)
    return (250, 244, 225, 255)


def hand(x, y):
    return (40, 30, 20, 255) if 2 <= x <= 5 else (0, 0, 0, 0)


# The sign's word in a 5 x 7 block letter, each cell drawn 3 x 3 pixels.
_SIGN_WORD = "CLOSED"
_LETTERS = {
    "C": (" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"),
    "L": ("#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"),
    "O": (" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),
    "S": (" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "),
    "E": ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"),
    "D": ("#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "),
}


def _sign_letter_at(x, y):
    # Six letters 15 pixels wide, 3 apart, from x = 11; rows from y = 14.
    if y < 14 or y >= 35 or x < 11:
        return False
    index, column = divmod(x - 11, 18)
    if index >= len(_SIGN_WORD) or column >= 15:
        return False
    return _LETTERS[_SIGN_WORD[index]][(y - 14) // 3][column // 3] == "#"


def closed_sign(x, y):
    if y < 4 or y > 43 or x < 2 or x > 125:
        return (0, 0, 0, 0)
    border = x < 6 or x > 121 or y < 8 or y > 39
    if border:
        return (90, 40, 20, 255)
    return (250, 240, 220, 255) if _sign_letter_at(x, y) else (200, 40, 40, 255)


def coin_strip(x, y):
    # Four frames of 24 pixels: a coin that narrows as it spins.
    frame, cx = divmod(x, 24)
    half = (11, 7, 3, 7)[frame]
    dx, dy = cx - 11.5, y - 11.5
    if (dx * dx) / (half * half) + (dy * dy) / 121.0 > 1.0:
        return (0, 0, 0, 0)
    return (240, 200, 40, 255)


def seat(x, y):
    dx, dy = x - 23.5, y - 11.5
    inside = (dx * dx) / 576.0 + (dy * dy) / 144.0 <= 1.0
    return (60, 180, 90, 140) if inside else (0, 0, 0, 0)


def hint_bubble(x, y):
    # A rounded cream panel with a darker rim and a small tail at the bottom left.
    w, h, r = 200, 52, 14
    cx = min(max(x, r), w - 1 - r)
    cy = min(max(y, r), h - 1 - r)
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if y >= h:
        tail = 24 <= x <= 24 + (59 - y) * 2
        return (120, 80, 40, 255) if tail else (0, 0, 0, 0)
    if d > r:
        return (0, 0, 0, 0)
    if d > r - 2:
        return (120, 80, 40, 255)
    return (255, 244, 214, 235)


def cursor(pressed):
    def pixel(x, y):
        # A pointing hand: a finger up from a rounded palm, the pressed one shifted down.
        top = 6 if pressed else 2
        finger = 11 <= x <= 16 and top <= y <= 18
        palm = (x - 15) ** 2 / 64.0 + (y - 22) ** 2 / 40.0 <= 1.0
        if not (finger or palm):
            return (0, 0, 0, 0)
        edge = not ((12 <= x <= 15 and top + 1 <= y <= 18)
                    or (x - 15) ** 2 / 49.0 + (y - 22) ** 2 / 30.0 <= 1.0)
        if edge:
            return (30, 30, 30, 255)
        return (250, 210, 170, 255) if not pressed else (235, 180, 140, 255)
    return pixel


def _star(x, y, cx, cy, outer, inner, points=5):
    # Inside a star of `points` tips around (cx, cy), one tip straight up.
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > outer:
        return False
    a = (math.atan2(dx, -dy) % (2 * math.pi / points)) / (2 * math.pi / points)
    edge = inner + (outer - inner) * abs(1 - 2 * a)
    return r <= edge


def logo(rim, face, stars):
    # A round medal of 128 pixels: a dark rim, a coloured face, one or two pale stars.
    def pixel(x, y):
        dx, dy = x - 63.5, y - 63.5
        d = dx * dx + dy * dy
        if d > 62 * 62:
            return (0, 0, 0, 0)
        if d > 54 * 54:
            return rim + (255,)
        for cx, cy, outer in stars:
            if _star(x, y, cx, cy, outer, outer * 0.45):
                return (255, 250, 225, 255)
        return face + (255,)
    return pixel


# The goal logos that glide in when a payment reaches a goal (and the daily special's
# when such a day opens): gold with one star, rose with two, teal with one.
LOGOS = [
    ("ID_IMAGE_GOAL_LOGO", "goal_logo.png", logo((150, 100, 20), (250, 200, 40), [(63.5, 66, 34)])),
    ("ID_IMAGE_SUPER_GOAL_LOGO", "super_goal_logo.png",
     logo((120, 30, 80), (235, 90, 170), [(44, 66, 22), (84, 66, 22)])),
    ("ID_IMAGE_DAILY_SPECIAL_LOGO", "daily_special_logo.png", logo((20, 90, 90), (60, 190, 180), [(63.5, 66, 30)])),
]

# Loaded at start-up with the Init group (their pictures beside its own in
# data/Images/Init): every play screen shows the logos, and the
# floating amounts of money are written in FONT_CREAMPUF18.
# The application's hand and pressed-hand cursors (numbers 1 and 12), loaded at start-up
# with the main pointer; a tutorial's own cursor shows them too.
CURSORS = [("IMAGE_CURSOR_HAND", "cursor_hand.png", False), ("IMAGE_CURSOR_PRES", "cursor_press.png", True)]

INIT_MANIFEST = ("    <SetDefaults path=\"Data\\Images\\Init\" idprefix=\"\"/>\n"
                 + "".join('    <Image id="%s" path="%s"/>\n' % (i, f) for i, f, _ in LOGOS)
                 + "".join('    <Image id="%s" path="%s"/>\n' % (i, f) for i, f, _ in CURSORS)
                 + "    <SetDefaults path=\"Data\\Fonts\" idprefix=\"FONT_\"/>\n"
                 + '    <Font id="CREAMPUF18" path="main_font.txt"/>\n')


IMAGES = [
    ("ROOM", "room.png", 1024, 768, None),  # drawn by tools/demo/room.py
    ("CLOCK", "clock.png", 64, 64, clock),
    ("CLOCK_HAND", "hand.png", 8, 28, hand),
    ("LEVEL_CLOSE", "closed.png", 128, 48, closed_sign),
    ("MONEY_UP", "coin.png", 96, 24, coin_strip),
    ("SEAT", "seat.png", 48, 24, seat),
    ("HINT", "hint.png", 200, 60, hint_bubble),
]

def clock_sector(k):
    """The daily special's clock face after k sixths of the day: a half dial under the
    clock's middle, ringed in brown, filled clockwise from three o'clock in a shade of its
    own by k sixths of its half turn. Faces 7 and 8 are full (the clock never shows them)."""
    face = (40 + 25 * k, 170 - 10 * k, 150)
    cx, cy = 17.5, 2.5

    def pixel(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d > 17 or dy < 0:
            return (0, 0, 0, 0)
        if d > 15.5:
            return (120, 70, 30, 255)
        if math.atan2(dy, dx) <= min(k, 6) * math.pi / 6 + 1e-9:
            return face + (255,)
        return (250, 244, 225, 255)
    return pixel


# Drawn over the clock in place of its hand on a day with a daily special.
SECTORS = [("CLOCK_SECTOR_%d" % k, "sector%d.png" % k, clock_sector(k)) for k in range(1, 9)]

MANIFEST = """<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="Bakery">
    <SetDefaults path="Data\\Resources\\Screens\\Bakery" idprefix="IMAGE_BAKERY_"/>
%s    <SetDefaults path="Data\\Resources\\Screens\\Bakery" idprefix="ID_IMAGE_"/>
%s  </Resources>
</ResourceManifest>
""" % ("".join('    <Image id="%s" path="%s"%s/>\n' % (i, f, ' cols="4"' if i == "MONEY_UP" else "")
               for i, f, _, _, _ in IMAGES),
       "".join('    <Image id="%s" path="%s"/>\n' % (i, f) for i, f, _ in SECTORS))

# The heroine serves the rug's seats from between them (waypoint 3), not from behind
# the guest on the left one, where the guest hid her and the cake she brought.
WAYPOINTS = [(120, 520), (300, 520), (500, 520), (735, 520), (500, 400), (300, 640)]
LINKS = ["1", "0 2 5", "1 3 4", "2", "2", "1"]
SPOTS = [  # id, x, y, allow, default, nearest[, x1, y1]
    (0, 120, 430, "oven", "oven", "0"),
    (1, 300, 430, "tray", "tray", "1"),
    (2, 500, 330, "decoration, tray, floursack", "", "4"),
    # Four seats along the counter, each with the spot a child of the party stands on
    # beside it; the order bubble and the money left behind, one of each per seat, in
    # seat order. A party's wide bubble takes the bubble spot's second position, over
    # the pair.
    (3, 420, 600, "customer", "", "2"),
    (4, 560, 600, "customer", "", "2"),
    (5, 300, 700, "trash", "trash", "5"),
    (6, 860, 200, "fridge", "fridge2", "3"),
    (7, 370, 390, "bubble", "", "2", 315, 390),
    (8, 510, 390, "bubble", "", "2", 486, 390),
    (9, 420, 660, "money", "", "2"),
    (10, 560, 660, "money", "", "2"),
    (11, 700, 600, "customer", "", "3"),
    (12, 840, 600, "customer", "", "3"),
    # A pair's wide bubble ends before the next seat's bubble begins, whoever sits there.
    (13, 650, 390, "bubble", "", "3", 637, 390),
    (14, 790, 390, "bubble", "", "3", 795, 390),
    (15, 700, 660, "money", "", "3"),
    (16, 840, 660, "money", "", "3"),
    (17, 360, 600, "doubleCustomer", "", "2"),
    (18, 630, 600, "doubleCustomer", "", "2"),
    (19, 770, 600, "doubleCustomer", "", "3"),
    (20, 900, 600, "doubleCustomer", "", "3"),
    # A second oven's place in the front corner, empty until one is bought; left of the
    # first oven's button, which stays in sight and in reach beside it.
    (21, 6, 582, "oven", "", "5"),
    # The back wall's places for the cake finishing stations: the icing counter left
    # of the sack, the heroine's decoration station under the window; empty until the
    # day that brings them.
    (22, 190, 262, "froster", "", "1"),
    (23, 640, 205, "mirastation", "", "4"),
    # The TV's place on the wall over the bread shelf, empty until a day brings one.
    (24, 215, 176, "tv", "", "1"),
    # The cookie oven's place on the wall between the bread shelf and the window (its
    # bottom middle), empty until the day that brings it.
    (25, 540, 180, "microwave", "", "4"),
]


# The seats beside each seat, by spot id: the customers' neighbours for the behaviours
# that act on the guest next to them.
NEIGHBOURS = {3: "4", 4: "3 11", 11: "4 12", 12: "11"}




def layout(waypoints=WAYPOINTS, links=LINKS, spots=SPOTS, neighbours=NEIGHBOURS, serving_layers=False):
    """With serving_layers (a room whose guests wait along a serving line), the layers
    above; otherwise every spot takes the band of its height."""
    if serving_layers:
        return _draw.serving_layout_xml(waypoints, links, spots, neighbours)
    return _draw.layout_xml(waypoints, links, spots, neighbours)


SCENE_IMAGES = """<?xml version="1.0"?>
<SceneImages>
  <BackImages>
    <Image id="counter_shadow" image="IMAGE_BAKERY_SEAT" x="480" y="700"/>
  </BackImages>
  <Images>
    <Image id="ID_LEVEL_CLOCK_BACK" image="IMAGE_BAKERY_CLOCK" x="940" y="20"/>
    <Image id="ID_LEVEL_CLOCK_HAND" image="IMAGE_BAKERY_CLOCK_HAND" x="968" y="24"/>
    <Image id="ID_LEVEL_CLOSE" image="IMAGE_BAKERY_LEVEL_CLOSE" x="448" y="-60" layer="255">
      <Moving points="(448,-60)(448,300)" time="20" step="8"/>
    </Image>
    <Image id="ID_MONEY_UP_ANIM" image="IMAGE_BAKERY_MONEY_UP" x="0" y="0">
      <Sequence frames="0 1 2 3"/><Timing fps="12" pause="0"/>
    </Image>
    <Image id="ID_SEAT_SELECTOR_3" image="IMAGE_BAKERY_SEAT" x="396" y="610"/>
    <Image id="ID_SEAT_SELECTOR_4" image="IMAGE_BAKERY_SEAT" x="536" y="610"/>
    <Image id="ID_SEAT_SELECTOR_11" image="IMAGE_BAKERY_SEAT" x="676" y="610"/>
    <Image id="ID_SEAT_SELECTOR_12" image="IMAGE_BAKERY_SEAT" x="816" y="610"/>
  </Images>
  <TextHint id="hint_cookie" text="Fresh cookies here!" font="FONT_CREAMPUF18" image="IMAGE_BAKERY_HINT" indents="14 14"
            locked_pos="180 340" font_color="90 50 20"/>
</SceneImages>
"""

# The room is the lowest layer's first object, so everything else is drawn over it.
ANIMATIONS = """<?xml version="1.0"?>
<Animations>
  <Images layer="0">
    <Image id="room" image="IMAGE_BAKERY_ROOM" x="0" y="0"/>
  </Images>
  <Images layer="1">
    <Image id="spinning_coin" image="IMAGE_BAKERY_MONEY_UP" x="40" y="40">
      <Sequence frames="0 1 2 3"/><Timing fps="8"/>
    </Image>
  </Images>
</Animations>
"""


SHADOW = "0xFF201008"


def label(name, x, y, text, color="0xFFFFFFFF"):
    return ('      <Label name="%s" offset="%d %d"><Width>160</Width><Height>24</Height><Text>%s</Text>'
            '<Colors><Bkg>0x01000000</Bkg><Text>%s</Text></Colors></Label>\n' % (name, x, y, text, color))


def shadowed(name, x, y, text, color="0xFFFFFFFF"):
    # The screen writes the same text into NAME1 in the second cash colours: here a
    # shadow one pixel down and right, listed first so that it lies beneath.
    return label(name + "1", x + 1, y + 1, text, SHADOW) + label(name, x, y, text, color)


def button(name, x, y, text, command):
    return ('      <Button name="%s" offset="%d %d"><Text>%s</Text><DownTime>0</DownTime>\n'
            '        <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>\n'
            '        <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>\n'
            '        <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>\n'
            '      </Button>\n' % (name, x, y, text, command))


SCENE = ("""<?xml version="1.0"?>
<!-- The demo's play screen. Made by tools/demo/screen.py. Its guests, heroine, clock and
     particles move in every update, so the scene asks for a repaint in every update. -->
<Bakery>
  <Layers><DlgName>IntroDialog</DlgName><DlgName>IntroDialog1</DlgName><DlgName>MenuDialog</DlgName><DlgName>MenuOption</DlgName><DlgName>SuccessDialog</DlgName><DlgName>SuccessDialog1</DlgName><DlgName>FailedDialog</DlgName><DlgName>MenuQuitDialog</DlgName><DlgName>ExitDialog</DlgName><DlgName>TranparentLocker</DlgName></Layers>
  <Cfg><ViewPort>0 0 1024 768</ViewPort><Region>0 0 1024 768</Region><MarkDirty>true</MarkDirty></Cfg>
  <InterfaceLayer>
    <Hud type="widget">
""" + shadowed("game_cash", 20, 12, "$%.2f", "0xFF30E080")
    + shadowed("game_goal", 200, 12, "Goal: $%.2f") + shadowed("game_super_goal", 200, 12, "Super: $%.2f")
    # A daily special's count on one line, its goal written as the money day's is.
    + label("served_customers", 600, 12, "Served: %d")
    + label("served_customers_goal", 700, 12, "of %g") + label("served_customers_supergoal", 700, 12, "Super: %g")
    + """      <AniImage name="ani_cash_coin" offset="180 12">
        <Image>IMAGE_BAKERY_MONEY_UP</Image><Ani delay="8" type="LOOP"><Frame>0 3</Frame></Ani>
      </AniImage>
      <AniImage name="ani_cash_fail" offset="180 12">
        <Image>IMAGE_BAKERY_MONEY_UP</Image><Ani delay="30" type="LOOP"><Frame>2 2</Frame></Ani>
      </AniImage>
""" + button("Menu", 852, 716, "Menu", "show_dlg(MenuDialog)")
    + button("skip_tutorial", 852, 716, "Skip", "deactivate_tutorial_system") + """    </Hud>
    <Dialog type="widget"/>
  </InterfaceLayer>
  <Keyboard>
    <Key><KeyCode>27</KeyCode><Cmd>show_dlg(MenuDialog)</Cmd></Key>
  </Keyboard>
</Bakery>
""")


# The play screen's dialogs have the front end's look (tools/demo/dialogs.py): the cream
# panel, brown texts on no background, the header in the menu's font. Two buttons at most
# stand side by side; the intro's "Relaxed" and "Timed" share a place, as the screen shows
# only the one for the other mode.
DIALOG_W, DIALOG_H = 500, 320
BUTTON_X = (70, 270)


def dialog(name, title, body, buttons, extra=None, rect="262 200 %d %d" % (DIALOG_W, DIALOG_H), body_name=None,
           body_height=64):
    width, height = (int(v) for v in rect.split()[2:])
    if body_name is None:
        body_name = "intro_content" if name.startswith("Intro") else "outro_content"
    out = ['  <%s Modal="true" wantsFocus="true" layer="dialog" rect="%s">' % (name, rect),
           _draw.header(title, width),
           '    <Label name="%s" offset="40 64"><Width>%d</Width><Height>%d</Height><Text>%s</Text>%s</Label>'
           % (body_name, width - 80, body_height, body, _draw.TEXT_COLORS)]
    if extra:
        out.append(extra)
    if not name.startswith(("Intro", "Menu")):
        # The day's figures, each under its caption.
        for i, (result, caption) in enumerate((("game_cash_earned", "Earned"), ("game_tips_earned", "Tips"),
                                               ("game_cash_lost", "Lost"), ("game_cash_total", "Total"))):
            out.append('    <Label name="%s_caption" offset="%d 140"><Width>100</Width><Height>22</Height>'
                       '<Text>%s</Text>%s</Label>'
                       % (result, 40 + 105 * i, caption, FIGURE_CAPTION_COLORS))
            out.append('    <Label name="%s" offset="%d 166"><Width>100</Width><Height>24</Height><Text>$0.00</Text>%s</Label>'
                       % (result, 40 + 105 * i, FIGURE_COLORS))
        # What the figures are made of, so a total of nothing beside a loss on the HUD
        # reads as the rule it is.
        out.append('    <Label name="results_note" offset="40 196"><Width>%d</Width><Height>44</Height><Text>%s</Text>%s</Label>'
                   % (width - 80, RESULTS_NOTE, FIGURE_CAPTION_COLORS))
    for i, (button, text, command) in enumerate(buttons):
        x = BUTTON_X[min(i, len(BUTTON_X) - 1)]
        out.append('    <Button name="%s" offset="%d %d"><Text>%s</Text><DownTime>0</DownTime>%s'
                   % (button, x, height - 70, text, DIALOG_UP_TIME))
        out.append('      <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>')
        out.append('      <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>')
        out.append('      <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>')
        out.append('      <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>' % command)
        out.append('      <Snd><ButtonPress>SOUND_BUTTONPRESS</ButtonPress></Snd>')
        out.append('    </Button>')
    out.append(_draw.panel(title.replace(" %d", "")))
    out.append('  </%s>' % name)
    return "\n".join(out)


# Escape in the pause and its leave question: back one step, as their second button.
ESCAPE_KEY = "    <Keyboard>\n      <Key><KeyCode>27</KeyCode><Cmd>%s</Cmd></Key>\n    </Keyboard>"

# Under the results' figures: what "Lost" counts and how the total is reached.
RESULTS_NOTE = ("Lost: what was left unsold at closing, thrown away, stolen or missed on the phone. Total:"
                " earned and tips less what was lost, never below $0.00.")

# The figures' captions lighter than their amounts.
FIGURE_CAPTION_COLORS = "<Colors><Bkg>0x00000000</Bkg><Text>0xFF8A6A4A</Text></Colors>"
FIGURE_COLORS = "<Colors><Bkg>0x00000000</Bkg><Text>%s</Text></Colors>" % _draw.TEXT

INTRO_BUTTONS = [
    ("button_start", "Start", "intro_dialog"),
    ("button_start_relaxed", "Relaxed", "relaxed_mode_on;intro_dialog"),
    ("button_start_normal", "Timed", "relaxed_mode_off;intro_dialog")]
SUCCESS_BUTTONS = [
    ("continue", "Continue", "success_dialog(continue);success_dialog(post_continue)"),
    ("mainmenu", "Menu", "success_dialog(mainmenu)")]
SPECIAL_GOAL = ('    <Label name="customers_supergoal_caption" offset="40 160"><Width>300</Width><Height>24</Height>'
                '<Text>Today\'s special: customers to serve</Text>%s</Label>\n'
                '    <Label name="customers_supergoal" offset="350 160"><Width>100</Width><Height>24</Height><Text>0</Text>%s</Label>'
                % (_draw.TEXT_COLORS, _draw.TEXT_COLORS))

# The mode the start button plays, named by the screen beside the other mode's button.
MODE_LINE = ('    <Label name="intro_mode" offset="40 216"><Width>420</Width><Height>24</Height>'
             '<Text>Timed</Text>%s</Label>' % _draw.TEXT_COLORS)

def _button(name, x, y, text, command):
    return "\n".join([
        '    <Button name="%s" offset="%d %d"><Text>%s</Text><DownTime>0</DownTime>%s' % (name, x, y, text, DIALOG_UP_TIME),
        '      <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>',
        '      <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>',
        '      <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>',
        '      <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>' % command,
        '      <Snd><ButtonPress>SOUND_BUTTONPRESS</ButtonPress></Snd>',
        '    </Button>'])


PAUSE_OPTIONS = _button("options", 170, 98, "Options", "hide_dlg(MenuDialog);show_game_options")


def _menu_option():
    # The front end's options dialog, with no show event of its own: the screen's
    # "show_game_options" prepares it. Its OK goes back to the pause.
    text = _draw.options_dialog().replace("OptionsDialog", "MenuOption").replace('<Button name="ok"', '<Button name="options_ok"')
    text = text.replace("    <Commands><Show><Cmd>options_show</Cmd></Show></Commands>\n", "")
    text = text.replace("<ButtonDepress>hide_dlg(MenuOption)</ButtonDepress>",
                        "<ButtonDepress>hide_dlg(MenuOption);show_dlg(MenuDialog)</ButtonDepress>")
    return text.replace("<Cmd>hide_dlg(MenuOption)</Cmd>", "<Cmd>hide_dlg(MenuOption);show_dlg(MenuDialog)</Cmd>")


MENU_OPTION = _menu_option()

DIALOGS = "\n".join([
    '<?xml version="1.0"?>',
    '<!-- The play screen\'s dialogs. Made by tools/demo/screen.py. -->',
    "<Dialogs>",
    dialog("IntroDialog", "Day %d", "ID_INTRO", INTRO_BUTTONS, extra=MODE_LINE),
    # A day with a daily special opens and closes with these: the intro names the
    # special's goal in served customers.
    dialog("IntroDialog1", "Day %d", "ID_INTRO", INTRO_BUTTONS, extra=SPECIAL_GOAL + "\n" + MODE_LINE),
    dialog("SuccessDialog", "Well done", "ID_OUTRO", SUCCESS_BUTTONS),
    dialog("SuccessDialog1", "Well done", "ID_OUTRO", SUCCESS_BUTTONS),
    dialog("FailedDialog", "Closed", "ID_OUTRO", [
        ("restart", "Again", "failed_dialog(restart)"), ("mainmenu", "Menu", "failed_dialog(mainmenu)")]),
    # The pause: smaller, in the middle of the room, saying why the day stands still;
    # its options open the game's options dialog in its place.
    dialog("MenuDialog", "Paused", "^ALIGN:CENTER^The clock waits while you rest.", [
        ("resume", "Resume", "menu_dialog"), ("mainmenu", "Leave", "hide_dlg(MenuDialog);show_dlg(MenuQuitDialog)")],
        extra=PAUSE_OPTIONS + "\n" + ESCAPE_KEY % "menu_dialog", rect="262 244 500 220", body_name="pause_text",
        body_height=28),
    # The options of a day, read from the settings in force each time they open.
    MENU_OPTION,
    # Quitting asks first: a day left before closing time keeps nothing of it.
    # Left, the day leads back to the town map, where it can be chosen again.
    dialog("MenuQuitDialog", "Leave the day?",
           "^ALIGN:CENTER^The bakery closes early: today's takings are not kept.", [
        ("mainmenu", "Leave", "hide_dlg(MenuQuitDialog);menu_dialog(progress_screen)"),
        ("stay", "Stay", "hide_dlg(MenuQuitDialog);show_dlg(MenuDialog)")],
        extra=ESCAPE_KEY % "hide_dlg(MenuQuitDialog);show_dlg(MenuDialog)", rect="262 244 500 220",
        body_name="quit_text"),
    # A tutorial step's lock on the player's mouse: nothing to see, it only takes the clicks,
    # and play goes on behind it (a modal dialog would pause the day).
    '  <TranparentLocker Modal="false" layer="dialog" rect="0 0 1024 768">',
    '    <Panel draw="false"/>',
    '  </TranparentLocker>',
    "</Dialogs>", ""])

CASH_COLORS = """<?xml version="1.0"?>
<CashColors>
  <Label0>
    <Positive red="48" green="224" blue="128" alpha="255"/>
    <Negative red="230" green="40" blue="40" alpha="255"/>
  </Label0>
  <Label1>
    <Positive red="32" green="16" blue="8" alpha="255"/>
    <Negative red="32" green="16" blue="8" alpha="255"/>
  </Label1>
</CashColors>
"""


def main(root):
    for _, name, width, height, pixel in IMAGES:
        if pixel:
            _save(root, FOLDER + "/" + name, _png(width, height, pixel))
    for _, name, pixel in SECTORS:
        _save(root, FOLDER + "/" + name, _png(36, 24, pixel))
    for _, name, pixel in LOGOS:
        _save(root, "Images/Init/" + name, _png(128, 128, pixel))
    for _, name, pressed in CURSORS:
        _save(root, "Images/Init/" + name, _png(32, 32, cursor(pressed)))
    _text(root, FOLDER + "/resources.xml", MANIFEST)
    _text(root, FOLDER + "/layout.xml", layout(serving_layers=True))
    _text(root, FOLDER + "/sceneimages.xml", SCENE_IMAGES)
    _text(root, FOLDER + "/animations.xml", ANIMATIONS)
    _text(root, FOLDER + "/Bakery.xml", SCENE)
    _text(root, "Resources/Dialogs/Bakery.xml", DIALOGS)
    _text(root, "Resources/Screens/CashColors.xml", CASH_COLORS)
