"""The drawing primitives the demo modules share: colour arithmetic, coverage of
shapes, compositing, the 5 by 7 glyph alphabet and the title lettering, the dialogs' and
standard controls' look, and the rooms' painting the locations share (the beam, the rug,
the chalkboard). It stands on writers.py alone and re-exports its writers, so a module's
one handle on the base reaches both."""
import math
import sys

from demo.writers import (ROOT, bakery_screen_pictures, layout_xml, read_layout, save, save_text,  # noqa: F401
                          serving_layout_xml,
                          write_by_convert, write_gif, write_grey_png, write_png, write_tga, written_text)


def _base():
    # The pieces moved here from the stations reach the primitives through the handle
    # they use in their own modules.
    return sys.modules[__name__]


def clamp(v):
    return max(0, min(255, int(v)))


def mix(c1, c2, t):
    return tuple(clamp(a + (b - a) * t) for a, b in zip(c1, c2))


def canvas(width, height, colour=(0, 0, 0, 0)):
    return [colour] * (width * height)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def counter_body(px, w, h, top, rim, upper, lower, light=0.0):
    """A station's counter from row `top` down: a 4-pixel rim round a front shaded from
    `upper` to `lower`, lightened by `light` for its highlighted picture."""
    for y in range(top, h):
        for x in range(w):
            edge = min(x, y - top, w - 1 - x, h - 1 - y)
            c = rim if edge < 4 else mix(upper, lower, (y - top) / (h - top))
            if light:
                c = mix(c, (255, 255, 255), light)
            px[y * w + x] = tuple(c) + (255,)


def disc_coverage(x, y, cx, cy, rx, ry):
    """Anti-aliased coverage of an ellipse at pixel centre (x, y)."""
    d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
    return 1.0 - smooth(1.0 - 1.2 / max(rx, ry), 1.0, d)


def over(dst, src):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa / 255.0
    oa = a + da / 255.0 * (1 - a)
    if oa <= 0:
        return (0, 0, 0, 0)
    blend = lambda s, d: clamp((s * a + d * (da / 255.0) * (1 - a)) / oa)
    return (blend(sr, dr), blend(sg, dg), blend(sb, db), clamp(oa * 255))


# ---- glyphs: a 5 by 7 pixel alphabet, one string of rows per character

GLYPHS = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    ".": "00000 00000 00000 00000 00000 01100 01100", ",": "00000 00000 00000 00000 01100 00100 01000",
    "!": "00100 00100 00100 00100 00100 00000 00100", "?": "01110 10001 00001 00010 00100 00000 00100",
    ":": "00000 01100 01100 00000 01100 01100 00000", "-": "00000 00000 00000 11111 00000 00000 00000",
    "'": "00100 00100 01000 00000 00000 00000 00000", "%": "11001 11010 00010 00100 01000 01011 10011",
    # Money is written with its sign in every font, the floating amounts included.
    "$": "00100 01111 10100 01110 00101 11110 00100",
}


def glyph_on(ch, gx, gy):
    rows = GLYPHS[ch].split()
    return 0 <= gy < 7 and 0 <= gx < 5 and rows[gy][gx] == "1"


def glyph_coverage(ch, x, y, scale):
    """Coverage of a glyph drawn with rounded cells of `scale` pixels, 4x4 samples."""
    total = 0
    for sy in range(4):
        for sx in range(4):
            px = (x + (sx + 0.5) / 4) / scale
            py = (y + (sy + 0.5) / 4) / scale
            gx, gy = int(px), int(py)
            if not glyph_on(ch, gx, gy):
                continue
            fx, fy = px - gx - 0.5, py - gy - 0.5
            # Round the outer corners of each cell that has no neighbour there.
            nx = 1 if fx > 0 else -1
            ny = 1 if fy > 0 else -1
            corner = not glyph_on(ch, gx + nx, gy) and not glyph_on(ch, gx, gy + ny)
            if corner and fx * fx + fy * fy > 0.25 and abs(fx) > 0 and abs(fy) > 0 and (abs(fx) + abs(fy)) > 0.62:
                continue
            total += 1
    return total / 16.0


def title_image(text, scale):
    pad = scale * 2
    w = pad * 2 + len(text) * 6 * scale - scale
    h = pad * 2 + 7 * scale
    fill = canvas(w, h)
    for i, ch in enumerate(text):
        ox = pad + i * 6 * scale
        for y in range(7 * scale):
            for x in range(5 * scale):
                cov = glyph_coverage(ch, x, y, scale)
                if cov > 0:
                    t = y / (7.0 * scale)
                    c = mix((255, 226, 120), (230, 120, 30), t)
                    fill[(pad + y) * w + ox + x] = c + (clamp(cov * 255),)
    # A dark outline and a drop shadow, made by spreading the fill's alpha.
    out = canvas(w, h)
    r = max(2, scale // 4)
    alpha = [p[3] for p in fill]
    for y in range(h):
        for x in range(w):
            best = 0
            shadow = 0
            for dy in range(-r, r + 1):
                yy = y + dy
                if not 0 <= yy < h:
                    continue
                for dx in range(-r, r + 1):
                    xx = x + dx
                    if 0 <= xx < w and dx * dx + dy * dy <= r * r:
                        best = max(best, alpha[yy * w + xx])
            sx, sy = x - r, y - r
            if 0 <= sx < w and 0 <= sy < h:
                shadow = alpha[sy * w + sx]
            p = (0, 0, 0, 0)
            p = over(p, (40, 20, 10, shadow // 2))
            p = over(p, (90, 40, 20, best))
            p = over(p, fill[y * w + x])
            out[y * w + x] = p
    return w, h, out


BUTTON_LOOK = """<Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
        <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
        <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>"""


# What a dialog's button adds: every release counts. A button's release cool-down runs
# only while the button is on show, so one that closes its dialog would keep the rest of
# it for the dialog's next showing and drop the first click there.
DIALOG_UP_TIME = "<UpTime>0</UpTime>"


def button(name, offset, text, command, sound="SOUND_CLICK", indent=6, tag="Button", in_dialog=False):
    """A button of the demo's look that runs `command` when released; `sound` None
    for a silent one. Its first line stands `indent` spaces in; `in_dialog` for one
    of a dialog (DIALOG_UP_TIME)."""
    pad = " " * indent
    lines = ['%s<%s name="%s" offset="%s"><Text>%s</Text><DownTime>0</DownTime>%s'
             % (pad, tag, name, offset, text, DIALOG_UP_TIME if in_dialog else ""),
             "%s  %s" % (pad, BUTTON_LOOK),
             "%s  <Cmd><ButtonDepress>%s</ButtonDepress></Cmd>" % (pad, command)]
    if sound:
        lines.append("%s  <Snd><ButtonPress>%s</ButtonPress></Snd>" % (pad, sound))
    lines.append("%s</%s>" % (pad, tag))
    return "\n".join(lines)


def dialog_end(header, escape):
    """The closing blocks of a dialog: its panel under `header` and Escape bound to
    the command `escape`. The dialog draws no header: dialogs.header() shows it."""
    return """    <Panel>
      <ComponentImage>IMAGE_CTRL_PANEL</ComponentImage>
      <RenderMode>BOX</RenderMode>
      <Header>%s</Header>
      <Colors><Header>0xFF5A3210</Header></Colors>
    </Panel>
    <Keyboard>
      <Key><KeyCode>27</KeyCode><Cmd>%s</Cmd></Key>
    </Keyboard>""" % (header, escape)


LABEL_COLORS = "<Colors><Bkg>0x01000000</Bkg><Text>0xFF5A3210</Text></Colors>"


def dialog_button(name, offset, text, command, sound="SOUND_BUTTONPRESS", tag="Button"):
    return button(name, offset, text, command, sound, 4, tag, in_dialog=True)


# The front end's look: the cream panel drawn as a box, brown text on no background
# (a label's own background is a grey field) and the header in the menu's font.
TEXT = "0xFF5A3210"


HEADER = "0xFF8A3A10"


TEXT_COLORS = "<Colors><Bkg>0x00000000</Bkg><Text>%s</Text></Colors>" % TEXT


HEADER_FONT = "FONT_MAINMENU"


def panel(header_text, indent="    "):
    """A dialog's panel: the cream box, and the header it names (kept by the dialog for
    whoever asks; a dialog draws no header of its own, header() shows it)."""
    pad = indent
    return ("%s<Panel>\n%s  <ComponentImage>IMAGE_CTRL_PANEL</ComponentImage>\n%s  <RenderMode>BOX</RenderMode>\n"
            "%s  <Header>%s</Header>\n%s  <Colors><Header>%s</Header></Colors>\n%s</Panel>"
            % (pad, pad, pad, pad, header_text, pad, HEADER, pad))


def header(text, width, indent="    ", top=16, name="header"):
    """The header line of a dialog `width` wide: centred over the panel in the menu's
    font. The play screen writes the day into the intro's one ("header")."""
    return ('%s<Label name="%s" offset="20 %d"><Width>%d</Width><Height>32</Height>'
            '<Text>^ALIGN:CENTER^%s</Text><Font>%s</Font>'
            '<Colors><Bkg>0x00000000</Bkg><Text>%s</Text></Colors></Label>'
            % (indent, name, top, width - 40, text, HEADER_FONT, HEADER))


def screen_end(layer, root):
    """The close of a front-end screen: its widget layer `layer`, the dialog layer over it,
    Escape asking whether to quit as on the main menu, and its `root` element."""
    return """    </%s>
    <Dialog type="widget"/>
  </InterfaceLayer>
  <!-- Escape asks whether to quit, as on the main menu. -->
  <Keyboard>
    <Key><KeyCode>27</KeyCode><Cmd>show_dlg(ExitDialog)</Cmd></Key>
  </Keyboard>
</%s>
""" % (layer, root)


# The standard controls' looks, each control's inner lines; indented() sets them in place.
CHECKBOX_LOOK = """<Unchecked rect="0 0 24 24">IMAGE_UI_CHECKBOX</Unchecked><Checked rect="24 0 24 24">IMAGE_UI_CHECKBOX</Checked>
<Over rect="48 0 24 24">IMAGE_UI_CHECKBOX</Over><OverChecked rect="72 0 24 24">IMAGE_UI_CHECKBOX</OverChecked>"""


EDIT_LOOK = """<Bkg rect="0 0 24 24">IMAGE_UI_EDIT</Bkg>
<Colors><Text>0xFF4A2A10</Text><HiLite>0xFFD08040</HiLite><HiLiteText>0xFFFFFFFF</HiLiteText></Colors>"""


LIST_LOOK = """<Colors><Bkg>0xFFFBEBD0</Bkg><Outline>0xFF8C5C30</Outline><Text>0xFF4A2A10</Text><Select>0xFFE8B070</Select></Colors>
<Scrollbar><Width>16</Width>
  <Bkg rect="0 0 16 24">IMAGE_UI_SCROLL_TRACK</Bkg><Thumb rect="0 0 16 24">IMAGE_UI_SCROLL_THUMB</Thumb>
  <ButtonUp><Normal rect="0 0 16 16">IMAGE_UI_SCROLL_ARROWS</Normal></ButtonUp>
  <ButtonDown><Normal rect="0 16 16 16">IMAGE_UI_SCROLL_ARROWS</Normal></ButtonDown>
</Scrollbar>"""


def indented(text, pad):
    return "\n".join(" " * pad + line for line in text.split("\n"))


# The options dialog of the demo menu: the volumes, the mute, a name field and a list of
# bakers. The main menu and the play screen show the game's part of it, options_dialog().
OPTIONS_DIALOG = """  <OptionsDialog Modal="true" wantsFocus="true" layer="dialog" rect="262 184 500 400">
%(header)s
    <Label name="music_label" offset="40 62"><Width>120</Width><Height>24</Height>
      <Text>ID_DEMO_OPTIONS_MUSIC</Text>%(label)s</Label>
    <Slider name="music" offset="170 64">
      <Track>IMAGE_UI_SLIDER_TRACK</Track><Thumb>IMAGE_UI_SLIDER_THUMB</Thumb><Width>260</Width><Height>20</Height>
      <Cmd><SliderVal>options_music_volume</SliderVal></Cmd>
    </Slider>
    <Label name="sound_label" offset="40 98"><Width>120</Width><Height>24</Height>
      <Text>ID_DEMO_OPTIONS_SOUND</Text>%(label)s</Label>
    <Slider name="sound" offset="170 100">
      <Track>IMAGE_UI_SLIDER_TRACK</Track><Thumb>IMAGE_UI_SLIDER_THUMB</Thumb><Width>260</Width><Height>20</Height>
      <Cmd><SliderVal>options_sound_volume</SliderVal></Cmd>
    </Slider>
    <Checkbox name="mute" offset="170 132">
%(checkbox)s
      <Cmd><CheckboxChecked>options_mute(true)</CheckboxChecked><CheckboxUnchecked>options_mute(false)</CheckboxUnchecked></Cmd>
    </Checkbox>
    <Label name="mute_label" offset="40 134"><Width>120</Width><Height>24</Height>
      <Text>ID_DEMO_OPTIONS_MUTE</Text>%(label)s</Label>
    <Label name="name_label" offset="40 172"><Width>120</Width><Height>24</Height>
      <Text>ID_DEMO_OPTIONS_NAME</Text>%(label)s</Label>
    <Edit name="player" offset="170 168">
      <Width>260</Width><Height>28</Height><MaxChars>16</MaxChars><DenyChars>^\\</DenyChars>
%(edit)s
    </Edit>
    <List name="bakers" offset="170 208">
      <Width>244</Width><Height>112</Height><DrawOutline>true</DrawOutline>
%(list)s
    </List>
%(ok)s
    <Commands><Show><Cmd>options_show</Cmd></Show></Commands>
%(end)s
  </OptionsDialog>
""" % {"label": LABEL_COLORS, "end": dialog_end("Options", "hide_dlg(OptionsDialog)"),
       "header": header("Options", 500), "checkbox": indented(CHECKBOX_LOOK, 6), "edit": indented(EDIT_LOOK, 6),
       "list": indented(LIST_LOOK, 6),
       "ok": button("ok", "170 336", "ID_DEMO_OPTIONS_OK", "hide_dlg(OptionsDialog)", "SOUND_BUTTONPRESS", 4,
                     in_dialog=True)}


def options_dialog():
    """The game's options: the demo menu's dialog with the same controls and commands but
    for the name field and list the framework's demo shows off."""
    dialog = OPTIONS_DIALOG.rstrip("\n")
    cut_from = dialog.index('    <Label name="name_label"')
    cut_to = dialog.index("    </List>\n") + len("    </List>\n")
    dialog = dialog[:cut_from] + dialog[cut_to:]
    return (dialog.replace('rect="262 184 500 400"', 'rect="262 234 500 250"', 1)
            .replace('<Button name="ok" offset="170 336">', '<Button name="ok" offset="170 186">', 1))


def rounded_box(w, h, body, rim, radius=10, light=0.0):
    """A box with rounded corners, a darker rim and a soft top light."""
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            dx = max(radius - x, 0, x - (w - 1 - radius))
            dy = max(radius - y, 0, y - (h - 1 - radius))
            d = math.hypot(dx, dy)
            if d > radius:
                continue
            a = b.clamp(255 * min(1.0, radius + 0.5 - d))
            edge = min(x, y, w - 1 - x, h - 1 - y)
            c = rim if edge < 4 else b.mix(body, (255, 255, 255), light * (1 - y / h))
            px[y * w + x] = tuple(c) + (a,)
    return px


def cake_oven(grey=False, gold=False):
    """The cake oven: a tall brown body with a dark baking chamber behind its door; the
    golden oven is the same oven in gold."""
    b = _base()
    w, h = 180, 150
    body, rim = ((130, 125, 120), (85, 80, 75)) if grey else ((150, 95, 60), (95, 55, 30))
    if gold:
        body, rim = (225, 180, 60), (150, 110, 30)
    px = rounded_box(w, h, body, rim, 12, 0.25)
    for y in range(30, 120):
        for x in range(20, 160):
            px[y * w + x] = b.mix((45, 25, 20), (90, 45, 25), (y - 30) / 90) + (255,)
    for y in range(128, 140):
        for x in range(20, 160):
            px[y * w + x] = (200, 200, 210, 255)
    return w, h, px


def door_frame(step, steps=4, w=140, h=90):
    """One frame of an oven door w x h: a glass pane that slides down over the chamber."""
    b = _base()
    px = b.canvas(w, h)
    cover = int(h * step / (steps - 1))
    for y in range(cover):
        for x in range(w):
            edge = min(x, y, w - 1 - x, cover - 1 - y)
            if edge < 4:
                px[y * w + x] = (70, 70, 80, 255)
            else:
                px[y * w + x] = b.mix((120, 160, 190), (60, 90, 120), y / h) + (150,)
    return w, h, px


def gradient_box(w, h, radius, top, bottom, rim, rim_width=2):
    """A vertical gradient box with rounded corners and a rim, antialiased."""
    pixels = []
    for y in range(h):
        t = y / max(1, h - 1)
        fill = tuple(clamp(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(w):
            cx = min(max(x + 0.5, radius), w - radius)
            cy = min(max(y + 0.5, radius), h - radius)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            cover = max(0.0, min(1.0, radius - d + 0.5))
            edge = min(x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5)
            c = rim if (d > radius - rim_width or edge < rim_width) else fill
            pixels.append((c[0], c[1], c[2], clamp(255 * cover)))
    return pixels


def _box(w, h, body, rim, radius, light=0.0):
    return rounded_box(w, h, body, rim, radius, light)


def tv():
    """The TV set: a wooden cabinet whose screen is left open for the channels."""
    b = _base()
    w, h = 170, 130
    px = _box(w, h, (120, 80, 50), (80, 50, 30), 12, 0.2)
    for y in range(14, 100):
        for x in range(16, 146):
            px[y * w + x] = (0, 0, 0, 0)
    for k, cy in enumerate((30, 60)):
        for y in range(h):
            for x in range(146, w):
                cov = b.disc_coverage(x, y, 158, cy, 6, 6)
                if cov > 0:
                    px[y * w + x] = b.over(px[y * w + x], (200, 190, 170, b.clamp(255 * cov)))
    return w, h, px


# ---- the rooms' painting: colours and shapes the play screens' rooms share, and the
# pieces of the bakery's room that the other locations' rooms repeat

def lerp(a, b, t):
    """The colour t of the way from a to b, t held to 0..1, each channel cut to a whole."""
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def shade(colour, k):
    """`colour` darkened by k, or lightened by -k."""
    return lerp(colour, (0, 0, 0), k) if k > 0 else lerp(colour, (255, 255, 255), -k)


def in_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def in_rounded(x, y, x0, y0, x1, y1, r):
    """Inside the rectangle x0..x1, y0..y1 with corners rounded by r."""
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


BEAM = 56                 # a ceiling beam behind the HUD's labels, dark enough to read them on
RUG = (628, 512, 900, 636)  # where the guests wait, a rug or a mat


def chalkboard(x, y):
    """A menu board right of the window, on the bakery's and the barn's wall: wood
    frame, slate, a few chalk lines; None outside it."""
    x0, y0, x1, y1 = 872, 100, 1004, 236
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return None
    if x < x0 + 7 or x > x1 - 7 or y < y0 + 7 or y > y1 - 7:
        return (160, 112, 72)
    for row, length in ((124, 80), (146, 100), (168, 64), (190, 90), (212, 72)):
        if row <= y < row + 3 and x0 + 18 <= x < x0 + 18 + length:
            return (226, 228, 220)
    return (64, 80, 74)
