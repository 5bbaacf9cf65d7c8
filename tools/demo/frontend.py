"""Demo content of the game's front end: the start, title, main-menu and cut-scene
screens and two movies.

- "Data/Resources/Screens/Start/": the studio's picture (group "Start"), shown first.
- "Data/Resources/Screens/Title/": the game's name over the start picture and the
  progress bar "progress" that follows the loading (group "Title").
- "Data/Resources/Screens/MainMenu/": a board behind six buttons (continue, new game,
  options, trophies, high scores, quit), a help and a credits button in the lower
  corners, Escape bound to the exit dialog; the board joins the "MainMenu" group that
  the loading thread loads. Its dialogs in "Data/Resources/Dialogs/MainMenu.xml": the
  options dialog (the demo menu's, draw.options_dialog()), the high-score dialog, the
  help ("HelpDialog": how a day is played) and the credits ("CreditsDialog").
- "Data/Resources/Screens/CutScene/": the frame every movie plays in: a dark back, the
  empty cinema layer "Movie" and a hint that a click skips.
- Movies under "Data/Resources/Movies/<folder>/": "Story/opening", the intro of the
  first day (dawn over the town, a loaf rising with the sun), and "Main/Outro", the
  story's end (the bakery at night under turning stars), each with its own pictures
  (group "Movie_<folder>").
- Their texts, added to "Data/Resources/Strings.xml".

Every picture is drawn here from fixed numbers, so every run writes the same bytes.
make_demo_data.py calls main(ROOT) after the modules whose files it extends.
"""
import math
import os

from demo import draw as _draw
from demo.draw import LABEL_COLORS, dialog_button


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


W, H = 1024, 768

STRINGS = """  <Text ID_FRONT_START_PRESENTS="^ALIGN:CENTER^Brio Games presents"/>
  <Text ID_FRONT_TITLE_LOADING="^ALIGN:CENTER^Warming up the ovens..."/>
  <Text ID_FRONT_MENU_CONTINUE="Continue"/>
  <Text ID_FRONT_MENU_NEW_GAME="New game"/>
  <Text ID_FRONT_MENU_OPTIONS="Options"/>
  <Text ID_FRONT_MENU_TROPHIES="Trophies"/>
  <Text ID_FRONT_MENU_HIGH_SCORES="High scores"/>
  <Text ID_FRONT_MENU_QUIT="Quit"/>
  <Text ID_FRONT_MENU_HELP="Help"/>
  <Text ID_FRONT_MENU_CREDITS="Credits"/>
  <Text ID_FRONT_HELP_1="Click a guest to take the order: the bubble shows what she wants."/>
  <Text ID_FRONT_HELP_2="Click a station to bake it, then click what is done to pick it up."/>
  <Text ID_FRONT_HELP_3="Click the guest again to serve, then the money on the counter."/>
  <Text ID_FRONT_HELP_4="Guests who wait too long lose their hearts and leave."/>
  <Text ID_FRONT_HELP_5="Reach the day's goal before closing time to open the next day."/>
  <Text ID_FRONT_CREDITS_1="^ALIGN:CENTER^^FONT:FONT_MAINMENU^A Brio Games bakery"/>
  <Text ID_FRONT_CREDITS_2="^ALIGN:CENTER^Code, pictures and sounds made by the team"/>
  <Text ID_FRONT_CREDITS_3="^ALIGN:CENTER^with our own scripts, from fixed numbers."/>
  <Text ID_FRONT_CREDITS_4="^ALIGN:CENTER^Thank you for baking with us. ^IMAGE:IMAGE_MENU_HEART^"/>
  <Text ID_FRONT_DIALOG_CLOSE="Close"/>
  <Text ID_FRONT_EXIT_TEXT="^ALIGN:CENTER^Close the bakery for today?"/>
  <Text ID_FRONT_EXIT_YES="Yes"/>
  <Text ID_FRONT_EXIT_NO="No"/>
  <Text ID_FRONT_SCORES_CLOSE="Close"/>
  <Text ID_FRONT_SCORES_NEXT="Next"/>
  <Text ID_FRONT_SCORES_PREV="Back"/>
  <Text ID_FRONT_CUT_SKIP="^ALIGN:CENTER^Click to skip"/>
  <Text ID_FRONT_STORY_1="^ALIGN:CENTER^Every town deserves fresh bread."/>
  <Text ID_FRONT_STORY_2="^ALIGN:CENTER^Mira opens her little bakery at dawn."/>
  <Text ID_FRONT_OUTRO_1="^ALIGN:CENTER^The whole town knows Mira's bakery now."/>
  <Text ID_FRONT_OUTRO_2="^ALIGN:CENTER^The ovens rest until tomorrow. The end."/>
"""


def screen_head(tag, comment, picture, name="picture", layers=""):
    """A screen file's opening up to its first widget layer's full-screen picture;
    `layers` is the line of dialogs it names, if any."""
    return """<?xml version="1.0"?>
<!-- %s Made by tools/demo/frontend.py. -->
<%s>
%s  <Cfg><ViewPort>0 0 1024 768</ViewPort></Cfg>
  <InterfaceLayer>
    <Background type="widget">
      <Image name="%s" offset="0 0">
        <Normal>%s</Normal>
        <Width>1024</Width><Height>768</Height><AllowMouse>false</AllowMouse>
      </Image>
""" % (comment, tag, layers, name, picture)

# ---- screens

START_MANIFEST = r"""<?xml version="1.0"?>
<!-- The start screen's picture. Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="Start">
    <SetDefaults path="Data\Resources\Screens\Start" idprefix="IMAGE_START_"/>
    <Image id="SPLASH" path="splash.jpg"/>
  </Resources>
</ResourceManifest>
"""

START_SCENE = screen_head("Start", "The start screen, shown first while the game loads.",
                          "IMAGE_START_SPLASH") + """\
      <Label name="presents" offset="262 560">
        <Width>500</Width><Height>30</Height>
        <Text>ID_FRONT_START_PRESENTS</Text>
        <Colors><Bkg>0x01000000</Bkg><Text>0xFFFFF0D0</Text></Colors>
      </Label>
    </Background>
  </InterfaceLayer>
</Start>
"""

TITLE_MANIFEST = r"""<?xml version="1.0"?>
<!-- The title screen's pictures. Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="Title">
    <SetDefaults path="Data\Resources\Screens\Title" idprefix="IMAGE_TITLE_"/>
    <Image id="LOGO" path="logo.png"/>
    <Image id="BAR_BACK" path="bar_back.png"/>
    <Image id="BAR_FILL" path="bar_fill.png"/>
  </Resources>
</ResourceManifest>
"""

BAR_W, BAR_H = 480, 28

TITLE_SCENE = screen_head("Title", "The title screen with the loading's progress.",
                          "IMAGE_START_BACKGROUND") + """\
      <Image name="logo" offset="%(logo_x)d 170">
        <Normal>IMAGE_TITLE_LOGO</Normal><AllowMouse>false</AllowMouse>
      </Image>
      <Label name="loading" offset="262 530">
        <Width>500</Width><Height>26</Height>
        <Text>ID_FRONT_TITLE_LOADING</Text>
        %(label)s
      </Label>
    </Background>
    <Bar type="widget">
      <ProgressBar name="progress" offset="%(bar_x)d 562">
        <Back>IMAGE_TITLE_BAR_BACK</Back><Bar>IMAGE_TITLE_BAR_FILL</Bar>
        <Value><Min>0</Min><Max>100</Max><Pos>0</Pos></Value>
      </ProgressBar>
    </Bar>
  </InterfaceLayer>
</Title>
"""

MENU_MANIFEST = r"""<?xml version="1.0"?>
<!-- The main menu's own pictures (the board, the credits' heart); they join the group the loading thread loads.
     Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="MainMenu">
    <SetDefaults path="Data\Resources\Screens\MainMenu" idprefix="IMAGE_MENU_"/>
    <Image id="BOARD" path="board.png"/>
    <Image id="HEART" path="heart.png"/>
  </Resources>
</ResourceManifest>
"""

BOARD_W, BOARD_H = 300, 400
BOARD_X, BOARD_Y = (W - BOARD_W) // 2, 300
MENU_BUTTONS = [("continue", "CONTINUE"), ("new_game", "NEW_GAME"), ("options", "OPTIONS"),
                ("trophies", "TROPHIES"), ("high_scores", "HIGH_SCORES"), ("quit", "QUIT")]
# The help and the credits, each in a lower corner of the screen: the player manager
# shows their dialogs.
CORNER_BUTTONS = [("help", "40 708", "HELP", "show_help"), ("credits", "824 708", "CREDITS", "show_credits")]


def menu_scene():
    buttons = [_draw.button(name, "%d %d" % (BOARD_X + (BOARD_W - 160) // 2, BOARD_Y + 36 + i * 56),
                             "ID_FRONT_MENU_" + text, "main_menu(%s)" % name)
               for i, (name, text) in enumerate(MENU_BUTTONS)]
    buttons += [_draw.button(name, offset, "ID_FRONT_MENU_" + text, command)
                for name, offset, text, command in CORNER_BUTTONS]
    layers = ("  <Layers><DlgName>OptionsDialog</DlgName><DlgName>HighScoreDialog</DlgName>"
              "<DlgName>HelpDialog</DlgName><DlgName>CreditsDialog</DlgName>"
              "<DlgName>ExitDialog</DlgName></Layers>\n")
    return screen_head("MainMenu", "The main menu.", "IMAGE_MAINMENU_BACKGROUND", layers=layers) + """\
      <Image name="title" offset="%(title_x)d 60">
        <Normal>IMAGE_TITLE</Normal><AllowMouse>false</AllowMouse>
      </Image>
      <Image name="board" offset="%(board_x)d %(board_y)d">
        <Normal>IMAGE_MENU_BOARD</Normal><AllowMouse>false</AllowMouse>
      </Image>
    </Background>
    <Menu type="widget">
%(buttons)s
    </Menu>
    <Dialog/>
  </InterfaceLayer>
  <Keyboard>
    <Key><KeyCode>27</KeyCode><Cmd>main_menu(quit)</Cmd></Key>
  </Keyboard>
</MainMenu>
""" % {"title_x": (W - title_width()) // 2, "board_x": BOARD_X, "board_y": BOARD_Y, "buttons": "\n".join(buttons)}


def title_width():
    # The width title_image("BAKERY", 14) of the base script gives.
    scale = 14
    return scale * 2 * 2 + len("BAKERY") * 6 * scale - scale


SCORE_FONT = "FONT_CREAMPUF18"


def score_rows():
    rows = []
    for i in range(10):
        # Each row in a font of its own: the dialog measures the run of dots in it.
        rows.append("""    <Label name="hspos_%d" offset="40 %d"><Width>340</Width><Height>27</Height>
      <Text></Text><Font>%s</Font>%s</Label>""" % (i, 56 + i * 27, SCORE_FONT, LABEL_COLORS))
    # Shown by the dialog only while the board has no entry.
    rows.append("""    <Label name="hs_empty" offset="40 110"><Width>340</Width><Height>60</Height>
      <Text>^ALIGN:CENTER^No scores yet: a baker's score is written here once the whole story is finished.</Text>%s</Label>""" % LABEL_COLORS)
    return "\n".join(rows)


def text_dialog(name, title, line_ids, rect, close, close_id="ID_FRONT_DIALOG_CLOSE"):
    """A dialog of `title` with one label a line of text and the button `close` at its
    foot; Escape closes it too. `rect` is "x y w h"."""
    width, height = (int(v) for v in rect.split()[2:])
    lines = ["""    <Label name="line_%d" offset="30 %d"><Width>%d</Width><Height>26</Height>
      <Text>%s</Text>%s</Label>""" % (i + 1, 64 + i * 30, width - 60, text, LABEL_COLORS)
             for i, text in enumerate(line_ids)]
    close = dialog_button(close, "%d %d" % ((width - 160) // 2, height - 60), close_id, "hide_dlg(%s)" % name)
    return """  <%(name)s Modal="true" wantsFocus="true" layer="dialog" rect="%(rect)s">
%(header)s
%(lines)s
%(close)s
%(end)s
  </%(name)s>""" % {"name": name, "rect": rect, "header": _draw.header(title, width), "lines": "\n".join(lines),
                    "close": close, "end": _draw.dialog_end(title, "hide_dlg(%s)" % name)}


HELP_RECT = "162 184 700 300"
CREDITS_RECT = "262 214 500 250"


def menu_dialogs():
    return """<?xml version="1.0"?>
<!-- The main menu's dialogs: the options, the high scores, the help and the credits
     (the exit question is one of every screen's). Made by tools/demo/frontend.py. -->
<Dialogs>
%(options)s
%(help)s
%(credits)s
  <HighScoreDialog Modal="true" wantsFocus="true" layer="dialog" rect="302 164 420 430">
%(scores_header)s
%(rows)s
%(prev)s
%(next)s
%(close)s
%(scores_end)s
  </HighScoreDialog>
</Dialogs>
""" % {
        "options": _draw.options_dialog(), "rows": score_rows(),
        "help": text_dialog("HelpDialog", "How to play", ["ID_FRONT_HELP_%d" % i for i in range(1, 6)], HELP_RECT,
                            "help_close"),
        "credits": text_dialog("CreditsDialog", "Credits", ["ID_FRONT_CREDITS_%d" % i for i in range(1, 5)],
                               CREDITS_RECT, "credits_close"),
        "scores_header": _draw.header("High scores", 420),
        "prev": dialog_button("button_prev", "30 330", "ID_FRONT_SCORES_PREV", "show_prev_hs_page", None, "BtnSelected"),
        "next": dialog_button("button_next", "230 330", "ID_FRONT_SCORES_NEXT", "show_next_hs_page", None, "BtnSelected"),
        "close": dialog_button("close", "130 370", "ID_FRONT_SCORES_CLOSE", "hide_dlg(HighScoreDialog)"),
        "scores_end": _draw.dialog_end("High scores", "hide_dlg(HighScoreDialog)")}


CUT_MANIFEST = r"""<?xml version="1.0"?>
<!-- The cut-scene frame's picture. Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="CutScene">
    <SetDefaults path="Data\Resources\Screens\CutScene" idprefix="IMAGE_CUTSCENE_"/>
    <Image id="BACK" path="back.jpg"/>
  </Resources>
</ResourceManifest>
"""

CUT_SCENE = screen_head(
    "CutScene", 'The frame every movie plays in: its objects fill the cinema layer "Movie".\n    ',
    "IMAGE_CUTSCENE_BACK", "back") + """\
    </Background>
    <Movie type="cinema"/>
    <Hint type="widget">
      <Label name="skip" offset="362 730"><Width>300</Width><Height>24</Height>
        <Text>ID_FRONT_CUT_SKIP</Text>
        <Colors><Bkg>0x01000000</Bkg><Text>0xFFB0A090</Text></Colors>
      </Label>
    </Hint>
    <Dialog/>
  </InterfaceLayer>
</CutScene>
"""

CUT_DIALOGS = """<?xml version="1.0"?>
<!-- The cut scenes have no dialogs of their own. Made by tools/demo/frontend.py. -->
<Dialogs/>
"""

# ---- movies: (folder, movie, pictures manifest entries, objects)

STORY_MANIFEST = r"""<?xml version="1.0"?>
<!-- The pictures of the "Story" movies. Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="Movie_Story">
    <SetDefaults path="Data\Resources\Movies\Story" idprefix="IMAGE_MOVIE_STORY_"/>
    <Image id="DAWN" path="dawn.jpg"/>
    <Image id="LOAF" path="loaf.png"/>
  </Resources>
</ResourceManifest>
"""

CAPTION = """<Colors><Bkg>0x01000000</Bkg><Text>0xFFFFF4E0</Text></Colors>"""

STORY_OPENING = """<?xml version="1.0"?>
<!-- The first day's intro: dawn over the town, a loaf rises with the sun.
     Length in updates; the script ends it. Made by tools/demo/frontend.py. -->
<Movie length="700">
  <ANIOBJ>
    <offset>0 0</offset>
    <Image>IMAGE_MOVIE_STORY_DAWN</Image><Width>1024</Width><Height>768</Height>
    <Ani delay="100" type="LOOP"><Frame>0 0</Frame></Ani>
  </ANIOBJ>
  <ANIOBJ>
    <offset>432 560</offset>
    <Image>IMAGE_MOVIE_STORY_LOAF</Image><Width>160</Width><Height>110</Height>
    <Ani delay="100" type="LOOP"><Frame>0 0</Frame></Ani>
    <Action><MOVETO end="432 330" speed="1" stime="40"/></Action>
  </ANIOBJ>
  <LABELOBJ>
    <offset>-700 90</offset><Width>700</Width><Height>36</Height>
    <Text>ID_FRONT_STORY_1</Text>%(caption)s
    <Action><MOVETO end="162 90" speed="8"/></Action>
  </LABELOBJ>
  <LABELOBJ>
    <offset>1024 140</offset><Width>700</Width><Height>36</Height>
    <Text>ID_FRONT_STORY_2</Text>%(caption)s
    <Action><MOVETO end="162 140" speed="8" stime="220"/></Action>
  </LABELOBJ>
  <SCRIPTOBJ>
    <Cmd>cut_scene_end</Cmd>
    <Action><EVENT stime="650" event="EXECUTE"/></Action>
  </SCRIPTOBJ>
</Movie>
""" % {"caption": CAPTION}

MAIN_MANIFEST = r"""<?xml version="1.0"?>
<!-- The pictures of the "Main" movies. Made by tools/demo/frontend.py. -->
<ResourceManifest>
  <Resources id="Movie_Main">
    <SetDefaults path="Data\Resources\Movies\Main" idprefix="IMAGE_MOVIE_MAIN_"/>
    <Image id="NIGHT" path="night.jpg"/>
  </Resources>
</ResourceManifest>
"""

MAIN_OUTRO = """<?xml version="1.0"?>
<!-- The story's end: the bakery at night under turning stars.
     Length in updates; the script ends it. Made by tools/demo/frontend.py. -->
<Movie length="800">
  <ANIOBJ>
    <offset>0 0</offset>
    <Image>IMAGE_MOVIE_MAIN_NIGHT</Image><Width>1024</Width><Height>768</Height>
    <Ani delay="100" type="LOOP"><Frame>0 0</Frame></Ani>
  </ANIOBJ>
%(stars)s
  <LABELOBJ>
    <offset>162 -60</offset><Width>700</Width><Height>36</Height>
    <Text>ID_FRONT_OUTRO_1</Text>%(caption)s
    <Action><MOVETO end="162 470" speed="6" stime="30"/></Action>
  </LABELOBJ>
  <LABELOBJ>
    <offset>162 800</offset><Width>700</Width><Height>36</Height>
    <Text>ID_FRONT_OUTRO_2</Text>%(caption)s
    <Action><MOVETO end="162 520" speed="6" stime="260"/></Action>
  </LABELOBJ>
  <SCRIPTOBJ>
    <Cmd>cut_scene_end</Cmd>
    <Action><EVENT stime="760" event="EXECUTE"/></Action>
  </SCRIPTOBJ>
</Movie>
"""

STAR_PLACES = [(120, 70), (300, 140), (520, 60), (700, 120), (880, 80)]


def outro():
    stars = []
    for i, (x, y) in enumerate(STAR_PLACES):
        stars.append("""  <ANIOBJ>
    <offset>%d %d</offset>
    <Image>IMAGE_CTRL_STAR</Image>
    <Ani delay="%d" type="LOOP"><Frame>0 7</Frame></Ani>
  </ANIOBJ>""" % (x, y, 8 + 2 * i))
    return MAIN_OUTRO % {"stars": "\n".join(stars), "caption": CAPTION}


# ---- pictures

def splash():
    """Warm dusk gradient, a sheaf of wheat and the studio's name."""
    b = _base()
    px = []
    for y in range(H):
        t = y / (H - 1)
        row = b.mix((70, 30, 20, 255), (150, 80, 40, 255), t)
        px.extend([row] * W)
    # The sheaf: golden stalks fanning out from one knot.
    cx, cy = W / 2, 470
    for k in range(-4, 5):
        angle = -math.pi / 2 + k * 0.12
        for s in range(0, 230, 2):
            x = cx + math.cos(angle) * s
            y = cy + math.sin(angle) * s
            r = 6 if s > 170 else 2.2
            for yy in range(int(y - r - 1), int(y + r + 2)):
                for xx in range(int(x - r - 1), int(x + r + 2)):
                    if 0 <= xx < W and 0 <= yy < H:
                        cov = b.disc_coverage(xx, yy, x, y, r, r * (1.8 if s > 170 else 1))
                        if cov > 0:
                            i = yy * W + xx
                            px[i] = b.over(px[i], (240, 196, 90, b.clamp(cov * 255)))
    name_w, name_h, name = b.title_image("BRIO", 12)
    ox, oy = (W - name_w) // 2, 130
    for y in range(name_h):
        for x in range(name_w):
            p = name[y * name_w + x]
            if p[3]:
                i = (oy + y) * W + ox + x
                px[i] = b.over(px[i], p)
    return W, H, px


def bar(fill):
    """The progress bar's back (a dark rounded groove) or its fill (a golden bar)."""
    b = _base()
    px = b.canvas(BAR_W, BAR_H)
    r = BAR_H / 2
    for y in range(BAR_H):
        for x in range(BAR_W):
            # Distance to the rounded bar's core line.
            cx = min(max(x + 0.5, r), BAR_W - r)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - r)
            inset = 4 if fill else 0
            cov = max(0.0, min(1.0, r - inset - d + 0.5))
            if cov <= 0:
                continue
            t = y / (BAR_H - 1)
            if fill:
                c = b.mix((255, 222, 120, 255), (220, 120, 30, 255), t)
            else:
                c = b.mix((60, 30, 16, 255), (110, 64, 36, 255), t)
            px[y * BAR_W + x] = c[:3] + (b.clamp(cov * 255),)
    return BAR_W, BAR_H, px


def board():
    """A wooden board with a darker frame, behind the menu's buttons."""
    b = _base()
    px = b.canvas(BOARD_W, BOARD_H)
    for y in range(BOARD_H):
        for x in range(BOARD_W):
            edge = min(x, y, BOARD_W - 1 - x, BOARD_H - 1 - y)
            grain = 0.5 + 0.5 * math.sin(y / 5.0 + math.sin(x / 23.0) * 2.5)
            c = b.mix((150, 96, 52, 255), (176, 120, 70, 255), grain)
            if edge < 10:
                c = b.mix((80, 46, 24, 255), c, edge / 12.0)
            alpha = 255 if edge > 1 else 160
            px[y * BOARD_W + x] = c[:3] + (alpha,)
    return BOARD_W, BOARD_H, px


HEART_SIZE = 20


def heart():
    """A small red heart for the end of the credits, set in the text by its markup."""
    n = HEART_SIZE
    px = []
    for y in range(n):
        for x in range(n):
            # The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, point up.
            u = (x + 0.5 - n / 2) / (n / 2.4)
            v = (n / 2 - y - 0.5) / (n / 2.4) + 0.25
            inside = (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
            px.append((200, 30, 40, 255) if inside else (0, 0, 0, 0))
    return n, n, px


def cut_back():
    """A plain dark back with a soft vignette, the cinema's curtain."""
    b = _base()
    px = []
    for y in range(H):
        for x in range(W):
            d = math.hypot((x - W / 2) / (W / 2), (y - H / 2) / (H / 2))
            v = max(0.0, 1.0 - d * 0.8)
            px.append(b.mix((6, 4, 8, 255), (40, 28, 30, 255), v))
    return W, H, px


def dawn():
    """Sky from rose to pale gold, a rising sun and the town's roofs in silhouette."""
    b = _base()
    px = []
    for y in range(H):
        t = y / (H - 1)
        px.extend([b.mix((120, 150, 220, 255), (255, 196, 150, 255), min(1.0, t * 1.4))] * W)
    sx, sy, sr = 512, 420, 90
    for y in range(sy - sr - 40, sy + sr + 40):
        for x in range(sx - sr - 40, sx + sr + 40):
            d = math.hypot(x - sx, y - sy)
            glow = max(0.0, 1.0 - d / (sr + 40))
            if glow > 0:
                i = y * W + x
                a = 255 if d < sr else b.clamp(glow * 180)
                px[i] = b.over(px[i], (255, 236, 170, a))
    # Roofs: a row of houses of fixed heights.
    heights = [260, 300, 240, 330, 280, 250, 310, 270]
    for y in range(H):
        for x in range(W):
            house = x // 128
            top = H - heights[house % len(heights)]
            roof = top - max(0, 40 - abs((x % 128) - 64) * 40 // 64)
            if y >= roof:
                shade = 0.2 + 0.15 * ((house % 2))
                c = tuple(b.clamp(v * shade) for v in (120, 80, 90))
                # Lit windows.
                wx, wy = x % 128, y - top
                if 30 <= wy < 60 and (20 <= wx < 44 or 84 <= wx < 108):
                    c = (255, 210, 120)
                px[y * W + x] = c + (255,)
    return W, H, px


def loaf():
    """A golden loaf with three scores across its top."""
    b = _base()
    w, h = 160, 110
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = b.disc_coverage(x, y, w / 2, h * 0.58, w * 0.47, h * 0.42)
            if cov <= 0:
                continue
            t = y / (h - 1)
            c = b.mix((246, 190, 100, 255), (170, 90, 30, 255), t)
            for k in (-1, 0, 1):
                cx = w / 2 + k * 34
                if abs((x - cx) - (y - h * 0.35) * 0.5) < 3 and h * 0.22 < y < h * 0.55:
                    c = (250, 226, 170, 255)
            px[y * w + x] = c[:3] + (b.clamp(cov * 255),)
    return w, h, px


def night():
    """A deep blue night, a crescent moon and the bakery with its lit window."""
    b = _base()
    px = []
    for y in range(H):
        t = y / (H - 1)
        px.extend([b.mix((10, 14, 40, 255), (40, 40, 90, 255), t)] * W)
    mx, my = 840, 150
    for y in range(my - 60, my + 60):
        for x in range(mx - 60, mx + 60):
            lit = b.disc_coverage(x, y, mx, my, 50, 50)
            cut = b.disc_coverage(x, y, mx + 22, my - 12, 46, 46)
            cov = lit * (1 - cut)
            if cov > 0:
                i = y * W + x
                px[i] = b.over(px[i], (250, 244, 210, b.clamp(cov * 255)))
    # The bakery: a wide house with a striped awning and a warm window.
    for y in range(560, H):
        for x in range(W):
            c = (30, 24, 36) if not (300 <= x < 724) else (86, 52, 44)
            if 300 <= x < 724 and 600 <= y < 630:
                c = (200, 40, 50) if (x // 32) % 2 else (240, 236, 230)
            if 400 <= x < 624 and 650 <= y < 730:
                c = (255, 204, 110)
            px[y * W + x] = c + (255,)
    return W, H, px


def add_strings(root, b):
    path = os.path.join(root, "Resources", "Strings.xml")
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if "ID_FRONT_START_PRESENTS" not in text:
        b.save_text("Resources/Strings.xml", text.replace("</Strings>", STRINGS + "</Strings>"))


def main(root):
    b = _base()
    b.save_text("Resources/Screens/Start/resources.xml", START_MANIFEST)
    b.save_text("Resources/Screens/Start/Start.xml", START_SCENE)
    b.write_by_convert("Resources/Screens/Start/splash.jpg", *splash(), "-quality", "88")

    logo_w, logo_h, logo = b.title_image("BAKERY", 14)
    b.save_text("Resources/Screens/Title/resources.xml", TITLE_MANIFEST)
    b.save_text("Resources/Screens/Title/Title.xml", TITLE_SCENE % {
        "logo_x": (W - logo_w) // 2, "bar_x": (W - BAR_W) // 2, "label": LABEL_COLORS})
    b.write_png("Resources/Screens/Title/logo.png", logo_w, logo_h, logo)
    b.write_png("Resources/Screens/Title/bar_back.png", *bar(False))
    b.write_png("Resources/Screens/Title/bar_fill.png", *bar(True))

    b.save_text("Resources/Screens/MainMenu/resources.xml", MENU_MANIFEST)
    b.save_text("Resources/Screens/MainMenu/MainMenu.xml", menu_scene())
    b.write_png("Resources/Screens/MainMenu/board.png", *board())
    b.write_png("Resources/Screens/MainMenu/heart.png", *heart())
    b.save_text("Resources/Dialogs/MainMenu.xml", menu_dialogs())

    b.save_text("Resources/Screens/CutScene/resources.xml", CUT_MANIFEST)
    b.save_text("Resources/Screens/CutScene/CutScene.xml", CUT_SCENE)
    b.save_text("Resources/Dialogs/CutScene.xml", CUT_DIALOGS)
    b.write_by_convert("Resources/Screens/CutScene/back.jpg", *cut_back(), "-quality", "88")

    b.save_text("Resources/Movies/Story/resources.xml", STORY_MANIFEST)
    b.save_text("Resources/Movies/Story/opening.xml", STORY_OPENING)
    b.write_by_convert("Resources/Movies/Story/dawn.jpg", *dawn(), "-quality", "88")
    b.write_png("Resources/Movies/Story/loaf.png", *loaf())
    b.save_text("Resources/Movies/Main/resources.xml", MAIN_MANIFEST)
    b.save_text("Resources/Movies/Main/Outro.xml", outro())
    b.write_by_convert("Resources/Movies/Main/night.jpg", *night(), "-quality", "88")

    add_strings(root, b)
