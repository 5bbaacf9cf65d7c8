"""Demo content of the heroine's decoration station: a turntable counter, the heroine
beside it in four poses (idle, working, calling, loosing), a puff of sugar over it
while she works, frosted-cake pictures for the cake place and the ring that marks an
unpainted point. Writes:

- STATION, the station's template, which tools/demo/equipment.py joins to the bakery's
  "Resources/Equipment/Bakery/Equipment.xml";
- "Resources/MiraStation/SpecialDecorations.xml": two decorations, a crown of three
  cherries that tops a frosted cake with a cherry, and a dusting of sugar snow that lies
  on a chocolate cake as soon as the dialog opens and brings the cake a topper of
  whichever kind the heroine has to hand;
- "Resources/MiraStation/SpecialDecorationsTemplates.xml": both as the third day's
  templates, the crown for the vanilla layer and the snow for the chocolate one;
- the "SDD" dialog with its "CakePlace" control, added to the play screen's dialog
  file "Resources/Dialogs/Bakery.xml" when that file lacks it;
- the bakery's own cookie oven made compulsory and placed as a microwave, so that the
  third day can bring it (bakery_cookie_oven, which tools/make_demo_data.py runs last);
- the "Decoration" group of the manifest.

Drawn here from code with fixed numbers, so every run writes the same bytes.
tools/make_demo_data.py runs main() after the screen's content.
"""
import math
import os
from demo import draw as _draw

MANIFEST_GROUP = """
  <Resources id="Decoration">
    <SetDefaults path="Data\\Images\\Decoration" idprefix="IMAGE_DECORATION_"/>
    <Image id="STATION" path="station"/>
    <Image id="STATION_HL" path="station_hl"/>
    <Image id="HEROINE" path="heroine" rows="9"/>
    <Image id="PUFF" path="puff" rows="4"/>
    <Image id="FROST_VANILLA" path="frost_vanilla"/>
    <Image id="FROST_CHOCOLATE" path="frost_chocolate"/>
    <Image id="FROST_LEMON" path="frost_lemon"/>
    <Image id="FROST_CHOCOLATE_LEMON" path="frost_chocolate_lemon"/>
    <Image id="POINT" path="point"/>
  </Resources>
"""

# The heroine's sheet: nine cels of 70 x 120, two idle, two working, two calling and
# three of a lost day (she sinks down).
HEROINE_CELS = 9


DECORATIONS = """<?xml version="1.0"?>
<!-- The heroine's special cake decorations. Made by tools/demo/decoration.py. -->
<SpecialDecorations>
  <CherryCrown maxRadius="24">
    <Segments>
      <Cherry x="170" y="150"/>
      <Cherry x="250" y="130"/>
      <Cherry x="330" y="150"/>
    </Segments>
    <Defaults>
      <Cursor>Cherry</Cursor>
    </Defaults>
    <Product type="topper" name="Cherry"/>
    <!-- The cakes it goes on: the ovens' two. -->
    <Shapes><Vanilla/><Chocolate/></Shapes>
  </CherryCrown>
  <!-- Five flakes of sugar snow (the station's white rings), all laid on as the dialog
       opens: nothing is left to paint, so the cake is done at once. Its product names
       the kind alone, so the cake gets one of the toppers at random. -->
  <SugarSnow maxRadius="24">
    <Segments>
      <Snow x="150" y="140"/>
      <Snow x="200" y="120"/>
      <Snow x="250" y="135"/>
      <Snow x="300" y="120"/>
      <Snow x="350" y="140"/>
    </Segments>
    <Defaults>
      <Cursor>Snow</Cursor>
      <AutoFill>true</AutoFill>
    </Defaults>
    <Product type="topper"/>
    <Shapes><Chocolate/></Shapes>
  </SugarSnow>
</SpecialDecorations>
"""

# The decorations each day offers at the station: the crown and the snow on the third
# day, the one with the station (the bakery's and the harbour's third days alike). The
# crown is offered for the vanilla layer alone, the snow for the chocolate one, so the
# cake decides which one the heroine makes.
TEMPLATES = DECORATIONS.replace("special cake decorations.", "special cake decorations offered by day.").replace(
    '    <Product type="topper" name="Cherry"/>\n', '    <Product type="topper" name="Cherry"/>\n    <Sublevels>3</Sublevels>\n').replace(
    '    <Product type="topper"/>\n', '    <Product type="topper"/>\n    <Sublevels>3</Sublevels>\n').replace(
    "<!-- The cakes it goes on: the ovens' two. -->\n    <Shapes><Vanilla/><Chocolate/></Shapes>",
    "<!-- The cake it goes on here: the vanilla layer. -->\n    <Shapes><Vanilla/></Shapes>")

# The cake place is the UI pack's, with the palette of "Resources/Controls/CakePlace.xml".
# A palette picture is 40 x 40: the dragged one hangs centred on the mouse, and a
# painted one is drawn by its top-left corner from the segment's point, so the image
# shift centres it there too (the cherry a little higher, its stalk on the point).
SDD = """  <!-- The heroine's decoration dialog. Made by tools/demo/decoration.py. Not modal:
       the day goes on while the player decorates, so the heroine works with her puff,
       the guests wait, and a second after the last point the dialog closes by itself. -->
  <SDD Modal="false" wantsFocus="true" layer="dialog" rect="262 184 500 400">
    <!-- The cake being decorated is the station's frost image for it, under the points. -->
    <CakePlace name="CakePlace">
      <Size>0 0 500 400</Size>
      <Buttons>
        <Rose x="400" y="40" imageID="IMAGE_UI_PALETTE_ROSE" cursorShift="-20 -20" imageShift="-20 -20"/>
        <Cream x="400" y="100" imageID="IMAGE_UI_PALETTE_CREAM" cursorShift="-20 -20" imageShift="-20 -20"/>
        <Cherry x="400" y="160" imageID="IMAGE_UI_PALETTE_CHERRY" cursorShift="-20 -20" imageShift="-20 -24"/>
      </Buttons>
      <SegmentSound>SOUND_CLICK</SegmentSound>
    </CakePlace>
    <!-- What the dialog is for and what to do, over the cake. -->
    <Label name="sdd_title" offset="24 14"><Width>360</Width><Height>26</Height><Text>Decorate the cake</Text><Colors><Bkg>0x01000000</Bkg><Text>0xFF5A3210</Text></Colors></Label>
    <Label name="sdd_hint" offset="24 42"><Width>360</Width><Height>24</Height><Text>Pick a topping on the right, then click each marked point.</Text><Colors><Bkg>0x01000000</Bkg><Text>0xFF7A5230</Text></Colors></Label>
    <!-- The whole 160 x 40 button picture, inside the dialog's right bottom corner. -->
    <Button name="close" offset="320 344"><Text>Done</Text><DownTime>0</DownTime><UpTime>0</UpTime>
      <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
      <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
      <Cmd><ButtonDepress>sdd_close</ButtonDepress></Cmd>
    </Button>
    <Panel>
      <ComponentImage>IMAGE_CTRL_PANEL</ComponentImage>
      <RenderMode>BOX</RenderMode>
      <Header>Decorate the cake</Header>
    </Panel>
  </SDD>
"""


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def station(light=0.0):
    """A counter with a turntable on top where the cake stands."""
    b = _base()
    w, h = 180, 130
    px = b.canvas(w, h)
    b.counter_body(px, w, h, 40, (120, 80, 120), (230, 190, 220), (180, 130, 170), light)
    for y in range(h):
        for x in range(w):
            cov = b.disc_coverage(x, y, 90, 80, 70, 14)
            if cov > 0 and y < 96:
                px[y * w + x] = b.over(px[y * w + x], (235, 235, 240, b.clamp(255 * cov)))
    return w, h, px


def heroine():
    """The heroine in nine cels: her hair and face, dress and apron, one arm whose height
    follows the pose; the last three cels sink down for a lost day."""
    b = _base()
    w, h = 70, 120
    px = b.canvas(w, h * HEROINE_CELS)
    sways = (-3, 3, -2, 2, 0, 0, 0, 0, 0)
    sinks = (0, 0, 0, 0, 0, 0, 10, 22, 34)
    arms = (60, 60, 48, 54, 24, 18, 64, 64, 64)  # the hand's height
    skin, hair = (250, 214, 180), (110, 60, 30)
    for cel in range(HEROINE_CELS):
        cx = 35 + sways[cel]
        for y in range(h):
            yy = y - sinks[cel]
            for x in range(w):
                c = None
                if b.disc_coverage(x, yy, cx, 22, 13, 14) > 0.5:
                    # Her hair over the brow and her eyes on the room, as she walks it.
                    if yy < 15:
                        c = hair
                    elif 20 <= yy <= 22 and abs(abs(x - cx) - 4) <= 1:
                        c = (40, 30, 60)
                    else:
                        c = skin
                elif b.disc_coverage(x, yy, cx, 20, 15, 14) > 0.5 and yy < 24:
                    c = hair
                elif 36 <= yy < 110 and abs(x - cx) < 12 + (yy - 36) * 0.15:
                    c = (250, 250, 250) if abs(x - cx) <= 6 and yy > 50 else (200, 60, 90)
                elif cx + 12 <= x < cx + 18 and min(42, arms[cel]) <= yy < max(42, arms[cel]) + 6:
                    c = skin
                if c:
                    px[(cel * h + y) * w + x] = c + (255,)
    return w, h * HEROINE_CELS, px


def puff(rows=4):
    """A puff of sugar that swells and fades over four cels."""
    b = _base()
    w, h = 80, 60
    px = b.canvas(w, h * rows)
    for row in range(rows):
        r = 10 + row * 6
        alpha = 220 - row * 50
        for y in range(h):
            for x in range(w):
                cov = 0.0
                for k in range(3):
                    a = k * 2.1 + row * 0.4
                    cov = max(cov, b.disc_coverage(x, y, 40 + math.cos(a) * r * 0.6, 30 + math.sin(a) * r * 0.4, r * 0.7, r * 0.6))
                if cov > 0:
                    px[(row * h + y) * w + x] = (255, 250, 255, b.clamp(alpha * cov))
    return w, h * rows, px


def frosted(cake, icing=((250, 170, 200), (230, 120, 160))):
    """A frosted round cake seen from the front, as the cake place shows it."""
    b = _base()
    w, h = 300, 200
    px = b.canvas(w, h)
    body = (235, 210, 160) if cake == "vanilla" else (110, 60, 40)
    for y in range(h):
        for x in range(w):
            top = b.disc_coverage(x, y, 150, 60, 140, 40)
            side = 20 <= x < 280 and 60 <= y < 170
            bottom = b.disc_coverage(x, y, 150, 170, 130, 28)
            if side or bottom > 0:
                px[y * w + x] = body + (255,)
            if top > 0 or (side and y < 60 + 18 + 6 * math.sin(x / 14)):
                px[y * w + x] = b.mix(icing[0], icing[1], y / h) + (255,)
    return w, h, px


def point():
    """The ring that marks a point still to paint."""
    b = _base()
    s = 16
    px = b.canvas(s, s)
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - s / 2, y + 0.5 - s / 2)
            cover = max(0.0, min(1.0, 1.5 - abs(d - 6)))
            if cover > 0:
                px[y * s + x] = (255, 255, 255, b.clamp(255 * cover))
    return s, s, px


def bakery_cookie_oven(root):
    """The bakery's third day brings the cookie oven, whose chocolate layer is the cake
    the sugar snow goes on: the layout places only compulsory stations, and the cookie
    oven by its station's name, a microwave. Run after the other locations have copied
    the bakery's files, so their cookie ovens stay as they were: bought in the shop,
    with its group."""
    b = _base()
    folder = os.path.join(root, "Resources", "Equipment", "Bakery")
    with open(os.path.join(folder, "Equipment.xml"), encoding="ascii") as f:
        text = f.read().replace("\r\n", "\n")
    tag = '<CookieOven productType="Cake" foodDefinition="Chocolate">'
    if tag in text:
        # Its whole window takes the baker's click: she takes the first layer ready.
        tray = '<ProductTray id="0" x="14" y="16" width="126" height="84"/>'
        # (On the tray's own line, so that the lines after it keep their numbers.)
        text = text.replace(tray, tray[:-2] + '><LeftClickCommand>get</LeftClickCommand></ProductTray>')
        # Every layer left on a tray at closing is charged, so the oven bakes no more than
        # the day's one guest for it buys: one layer a batch (the second plate opens with
        # the gold plate), and a batch as long as that guest's way in (see Description.xml).
        second = '<ProductTray id="2" x="76" y="14" width="60" height="60" scale="0.4">'
        text = text.replace(second, second[:-1] + ' sell="true" unlock="1">')
        # A guest's order is built from the foods the stations' buttons offer, and the oven
        # bakes by itself with no button to press: this one, which it neither draws nor
        # takes clicks on, names its chocolate, so day 3's guest for it orders that layer.
        text = text.replace("    <Microwave/>\n",
                            '    <Microwave/><EqButtons><EqButton id="1" foodDefinition="Chocolate"><Images>'
                            '<ButtonImage id="IMAGE_EQUIPMENT_BUTTON"/><HiliteImage id="IMAGE_EQUIPMENT_BUTTON_HL"/></Images></EqButton></EqButtons>\n', 1)
        text = text.replace("<!-- Bakes a batch by itself whenever it stands empty: one on each plate tray. -->",
                            "<!-- Bakes a layer by itself whenever it stands empty, two with the gold plate. -->")
        b.save_text("Resources/Equipment/Bakery/Equipment.xml",
                    text.replace(tag, tag[:-1] + ' itCompulsory="true">'))
    with open(os.path.join(folder, "Description.xml"), encoding="ascii") as f:
        text = f.read().replace("\r\n", "\n")
    if "<Group>cookieoven</Group>" in text:
        # A batch takes 110 s: the first layer is ready before day 3's guest for it comes
        # in (126 s after the first), and the one it bakes after her is not done before
        # the day ends, so nothing of the oven's own is left to charge at closing.
        text = text.replace("<Group>cookieoven</Group>\n    <Price>35</Price>\n    <TimeToWork>4</TimeToWork>",
                            "<Group>cookieoven</Group>\n    <Price>35</Price>\n    <TimeToWork>110</TimeToWork>")
        b.save_text("Resources/Equipment/Bakery/Description.xml",
                    text.replace("<Group>cookieoven</Group>", "<Group>microwave</Group>"))


def main(root):
    b = _base()
    b.write_png("Images/Decoration/station.png", *station())
    b.write_png("Images/Decoration/station_hl.png", *station(light=0.25))
    b.write_png("Images/Decoration/heroine.png", *heroine())
    b.write_png("Images/Decoration/puff.png", *puff())
    b.write_png("Images/Decoration/frost_vanilla.png", *frosted("vanilla"))
    b.write_png("Images/Decoration/frost_chocolate.png", *frosted("chocolate"))
    b.write_png("Images/Decoration/frost_lemon.png", *frosted("vanilla", ((250, 235, 120), (225, 200, 70))))
    b.write_png("Images/Decoration/frost_chocolate_lemon.png",
                *frosted("chocolate", ((250, 235, 120), (225, 200, 70))))
    b.write_png("Images/Decoration/point.png", *point())
    b.save_text("Resources/MiraStation/SpecialDecorations.xml", DECORATIONS)
    b.save_text("Resources/MiraStation/SpecialDecorationsTemplates.xml", TEMPLATES)
    dialogs = os.path.join(root, "Resources", "Dialogs", "Bakery.xml")
    with open(dialogs, encoding="ascii") as f:
        text = f.read().replace("\r\n", "\n")
    if "<SDD " not in text:
        b.save_text("Resources/Dialogs/Bakery.xml", text.replace("</Dialogs>", SDD + "</Dialogs>"))
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Decoration">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))
