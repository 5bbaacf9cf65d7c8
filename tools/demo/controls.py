"""The demo's controls: button looks, a panel, progress strips, tab images, a star
strip and a conveyor belt strip drawn here, the strings file "Data/Resources/Strings.xml" and a control file
"Data/Resources/Controls/Demo.xml" that the game shows over its start picture.

Everything comes from fixed numbers, so every run writes the same bytes.
make_demo_data.py calls make() and puts MANIFEST into the resource manifest.
"""
import math
from demo.draw import clamp, gradient_box as rounded_box

MANIFEST = r"""  <Resources id="Controls">
    <SetDefaults path="Data\Images\Controls" idprefix="IMAGE_"/>
    <Image id="CTRL_BUTTON" path="button.png"/>
    <Image id="CTRL_PANEL" path="panel.png"/>
    <Image id="CTRL_PROGRESS_BACK" path="progress_back.png"/>
    <Image id="CTRL_PROGRESS_BAR" path="progress_bar.png"/>
    <Image id="CTRL_TAB" path="tab.png"/>
    <Image id="CTRL_TAB_LINE" path="tab_line.png"/>
    <Image id="CTRL_TAB_POINTER" path="tab_pointer.png"/>
    <Image id="CTRL_STAR" path="star.png" cols="8"/>
    <Image id="CTRL_BELT" path="belt.png" cols="2"/>
    <Image id="CTRL_ARROW" path="arrow.png"/>
  </Resources>

"""

STRINGS = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The texts the demo shows, by text id. Made by tools/demo/controls.py. -->
<Strings>
  <Text ID_DEMO_BAKE="Bake!"/>
  <Text ID_DEMO_SERVE="Serve"/>
  <Text ID_DEMO_BREADS="Breads"/>
  <Text ID_DEMO_CAKES="Cakes"/>
  <Text ID_DEMO_PIES="Pies"/>
  <Text ID_DEMO_BAKE_HINT="Puts a fresh tray of bread in the oven."/>
</Strings>
"""

CONTROLS = """<?xml version="1.0"?>
<!-- The demo's controls over the start picture. Made by tools/demo/controls.py. -->
<Controls rect="292 262 440 320">
  <Image name="panel" offset="0 0">
    <Normal>IMAGE_CTRL_PANEL</Normal><RenderMode>BOX</RenderMode>
    <Width>440</Width><Height>320</Height><AllowMouse>false</AllowMouse>
  </Image>
  <Tab name="tabs" offset="30 24">
    <Width>380</Width><Height>44</Height>
    <Line rect="0 0 9 3">IMAGE_CTRL_TAB_LINE</Line>
    <Pointer>IMAGE_CTRL_TAB_POINTER</Pointer>
    <Tabs rect="0 0 380 44">
      <Button name="Default" offset="10 0"><Text>ID_DEMO_BREADS</Text><DownTime>0</DownTime>
        <Normal rect="0 0 100 30">IMAGE_CTRL_TAB</Normal><Over rect="0 30 100 30">IMAGE_CTRL_TAB</Over>
        <Disabled rect="0 60 100 30">IMAGE_CTRL_TAB</Disabled>
        <Colors><Text>0xFF5A3210</Text><TextHilite>0xFFFFFFFF</TextHilite></Colors></Button>
      <Button name="cakes" offset="140 0"><Text>ID_DEMO_CAKES</Text><DownTime>0</DownTime>
        <Normal rect="0 0 100 30">IMAGE_CTRL_TAB</Normal><Over rect="0 30 100 30">IMAGE_CTRL_TAB</Over>
        <Disabled rect="0 60 100 30">IMAGE_CTRL_TAB</Disabled>
        <Colors><Text>0xFF5A3210</Text><TextHilite>0xFFFFFFFF</TextHilite></Colors></Button>
      <Button name="pies" offset="270 0"><Text>ID_DEMO_PIES</Text><DownTime>0</DownTime>
        <Normal rect="0 0 100 30">IMAGE_CTRL_TAB</Normal><Over rect="0 30 100 30">IMAGE_CTRL_TAB</Over>
        <Disabled rect="0 60 100 30">IMAGE_CTRL_TAB</Disabled>
        <Colors><Text>0xFF5A3210</Text><TextHilite>0xFFFFFFFF</TextHilite></Colors></Button>
    </Tabs>
  </Tab>
  <ProgressBar name="oven" offset="100 110">
    <Back>IMAGE_CTRL_PROGRESS_BACK</Back><Bar>IMAGE_CTRL_PROGRESS_BAR</Bar>
    <Value><Min>0</Min><Max>100</Max><Pos>65</Pos></Value>
  </ProgressBar>
  <GuiRect name="shelf" offset="40 160"><Width>360</Width><Height>6</Height>
    <Colors><Bkg>0xFF8A5A2A</Bkg></Colors></GuiRect>
  <Button name="star" offset="196 176" visible="false">
    <Normal rect="336 0 48 48">IMAGE_CTRL_STAR</Normal><AllowMouse>false</AllowMouse>
    <Efx><Show><Img>IMAGE_CTRL_STAR</Img><Anim delay="12" type="ONCE"><Frame>0 7</Frame></Anim></Show></Efx>
  </Button>
  <AniImage name="belt" offset="40 226">
    <Image>IMAGE_CTRL_BELT</Image><Ani delay="30" type="LOOP"><Frame>0 1</Frame></Ani>
    <Action><SCROLL dir="1 0" speed="0.5"/></Action>
  </AniImage>
  <Button name="bake" offset="60 240"><Text>ID_DEMO_BAKE</Text><DownTickDelay>25</DownTickDelay><Hint>bake_hint</Hint>
    <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
    <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
    <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>
    <Cmd><ButtonDepress>echo(Bake!)</ButtonDepress></Cmd><Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>
  </Button>
  <Button name="serve" offset="240 240"><Text>ID_DEMO_SERVE</Text>
    <Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
    <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
    <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>
    <Cmd><ButtonDepress>echo(Serve)</ButtonDepress></Cmd><Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd>
  </Button>
  <Hint name="bake_hint" offset="60 284"><Width>260</Width><Height>28</Height>
    <Text>ID_DEMO_BAKE_HINT</Text><DrawOutline>true</DrawOutline>
    <Colors><Bkg>0xFF3A2410</Bkg><Outline>0xFFFFD080</Outline><Text>0xFFFFF0C8</Text></Colors>
  </Hint>
</Controls>
"""


def button_sheet():
    w, h = 160, 40
    rows = [
        rounded_box(w, h, 12, (214, 120, 52), (150, 70, 24), (90, 40, 12)),   # normal
        rounded_box(w, h, 12, (240, 150, 70), (180, 94, 36), (110, 52, 16)),  # over
        rounded_box(w, h, 12, (150, 70, 24), (200, 110, 46), (80, 34, 10)),   # down
    ]
    return w, h * 3, [p for row in rows for p in row]


def panel():
    w = h = 48
    return w, h, rounded_box(w, h, 14, (252, 236, 204), (232, 204, 160), (140, 92, 48), 3)


def progress(filled):
    w, h = 240, 20
    if filled:
        top, bottom, rim = (250, 200, 70), (220, 120, 30), (150, 80, 20)
    else:
        top, bottom, rim = (90, 60, 40), (60, 40, 26), (40, 26, 16)
    return w, h, rounded_box(w, h, 9, top, bottom, rim)


def tab_sheet():
    w, h = 100, 30
    rows = [
        rounded_box(w, h, 8, (246, 222, 176), (220, 186, 130), (150, 100, 50)),  # normal
        rounded_box(w, h, 8, (214, 140, 70), (180, 100, 44), (120, 64, 24)),     # over
        rounded_box(w, h, 8, (190, 110, 50), (160, 84, 34), (110, 56, 20)),      # selected
    ]
    return w, h * 3, [p for row in rows for p in row]


def tab_line():
    w, h = 9, 3
    return w, h, [(140, 92, 48, 255)] * (w * h)


def tab_pointer():
    w, h = 20, 8
    pixels = []
    for y in range(h):
        for x in range(w):
            inside = abs(x + 0.5 - w / 2) <= (h - y) * w / (2 * h)
            pixels.append((200, 110, 40, 255 if inside else 0))
    return w, h, pixels


def star_strip(frames=8, size=48):
    """A five-pointed star that grows and turns across the cels."""
    w = frames * size
    pixels = [(0, 0, 0, 0)] * (w * size)
    for f in range(frames):
        scale = 0.35 + 0.65 * f / (frames - 1)
        turn = f * math.pi / 20
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
                r = math.hypot(dx, dy)
                a = math.atan2(dy, dx) - turn
                spike = 0.55 + 0.45 * abs(math.cos(2.5 * a))
                edge = size * 0.46 * scale * spike
                cover = max(0.0, min(1.0, edge - r + 0.5))
                if cover > 0:
                    glow = 1 - r / (size * 0.5)
                    pixels[y * w + f * size + x] = (255, clamp(200 + 55 * glow), clamp(80 + 120 * glow), clamp(255 * cover))
    return w, size, pixels


def belt_strip(cels=2, w=360, h=10):
    """A conveyor belt with slanted ribs; the second cel lights the rollers."""
    pixels = []
    for y in range(h):
        for c in range(cels):
            for x in range(w):
                rib = (x + y) % 12 < 3
                edge = y in (0, h - 1)
                shade = 90 if rib else 60
                if edge:
                    shade = 140 if c == 1 and x % 24 < 12 else 110
                pixels.append((shade, clamp(shade * 0.8), clamp(shade * 0.6), 255))
    return cels * w, h, pixels


def arrow(size=48):
    """The tutorial's pointer: a thick arrow pointing down, its tip at the middle of the
    bottom edge, orange like the buttons with a dark rim; edges sampled 4 x 4 a pixel."""
    half = size / 2

    def inside(x, y, grow):
        shaft = abs(x - half) <= 8 + grow and 2 - grow <= y <= 26
        head = 20 - grow <= y <= size - 1 + grow and abs(x - half) <= (size - 1 - y) * 0.85 + grow
        return shaft or head

    pixels = []
    for y in range(size):
        t = y / (size - 1)
        fill = tuple(clamp(a + (b - a) * t) for a, b in zip((246, 160, 80), (200, 96, 32)))
        for x in range(size):
            outer = inner = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    outer += inside(px, py, 0)
                    inner += inside(px, py, -2.5)
            if not outer:
                pixels.append((0, 0, 0, 0))
                continue
            rim = (90, 40, 12)
            k = inner / outer
            colour = tuple(clamp(r + (f - r) * k) for r, f in zip(rim, fill))
            pixels.append(colour + (clamp(255 * outer / 16),))
    return size, size, pixels


def make(write_png, save_text):
    write_png("Images/Controls/button.png", *button_sheet())
    write_png("Images/Controls/panel.png", *panel())
    write_png("Images/Controls/progress_back.png", *progress(False))
    write_png("Images/Controls/progress_bar.png", *progress(True))
    write_png("Images/Controls/tab.png", *tab_sheet())
    write_png("Images/Controls/tab_line.png", *tab_line())
    write_png("Images/Controls/tab_pointer.png", *tab_pointer())
    write_png("Images/Controls/star.png", *star_strip())
    write_png("Images/Controls/belt.png", *belt_strip())
    write_png("Images/Controls/arrow.png", *arrow())
    save_text("Resources/Strings.xml", STRINGS)
    save_text("Resources/Controls/Demo.xml", CONTROLS)
