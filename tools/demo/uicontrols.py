"""Demo looks of the standard controls and a cake-decoration palette: a check box
sheet, a text field box, scroll bar track, thumb and arrows, a three-piece slider
track and its thumb, and three palette pictures, all drawn here from code. It writes
"Data/Resources/Controls/Widgets.xml" (one control of each kind in those looks) and
"Data/Resources/Controls/CakePlace.xml" (the "CakePlace" control with its palette,
whose first button is the demo decoration's default "Rose"). tools/make_demo_data.py
runs main() after the base manifest is written; main() adds the "UiControls" group.

Everything comes from fixed numbers, so every run writes the same bytes.
"""
import math
import os

from demo.draw import clamp, gradient_box as rounded_box
from demo import draw as _draw

MANIFEST_GROUP = """
  <Resources id="UiControls">
    <SetDefaults path="Data\\Images\\Controls" idprefix="IMAGE_"/>
    <Image id="UI_CHECKBOX" path="ui_checkbox"/>
    <Image id="UI_EDIT" path="ui_edit"/>
    <Image id="UI_SCROLL_TRACK" path="ui_scroll_track"/>
    <Image id="UI_SCROLL_THUMB" path="ui_scroll_thumb"/>
    <Image id="UI_SCROLL_ARROWS" path="ui_scroll_arrows"/>
    <Image id="UI_SLIDER_TRACK" path="ui_slider_track"/>
    <Image id="UI_SLIDER_THUMB" path="ui_slider_thumb"/>
    <Image id="UI_PALETTE_ROSE" path="ui_palette_rose"/>
    <Image id="UI_PALETTE_CREAM" path="ui_palette_cream"/>
    <Image id="UI_PALETTE_CHERRY" path="ui_palette_cherry"/>
  </Resources>
"""

WIDGETS = """<?xml version="1.0"?>
<!-- One control of each standard kind in the demo looks. Made by tools/demo/uicontrols.py. -->
<Controls rect="312 234 400 300">
  <Checkbox name="music" offset="30 30">
%(checkbox)s
    <Cmd><CheckboxChecked>echo(music on)</CheckboxChecked><CheckboxUnchecked>echo(music off)</CheckboxUnchecked></Cmd>
  </Checkbox>
  <Edit name="player" offset="30 70">
    <Width>220</Width><Height>28</Height><MaxChars>16</MaxChars><DenyChars>^\\</DenyChars>
%(edit)s
  </Edit>
  <List name="bakers" offset="30 116">
    <Width>220</Width><Height>120</Height><DrawOutline>true</DrawOutline>
%(list)s
  </List>
  <Slider name="volume" offset="30 256">
    <Track>IMAGE_UI_SLIDER_TRACK</Track><Thumb>IMAGE_UI_SLIDER_THUMB</Thumb><Width>220</Width><Height>20</Height>
    <Cmd><SliderVal>echo(volume)</SliderVal></Cmd>
  </Slider>
</Controls>
""" % {"checkbox": _draw.indented(_draw.CHECKBOX_LOOK, 4), "edit": _draw.indented(_draw.EDIT_LOOK, 4),
       "list": _draw.indented(_draw.LIST_LOOK, 4)}


CAKE_PLACE = """<?xml version="1.0"?>
<!-- The decoration station's cake place and its palette. Made by tools/demo/uicontrols.py. -->
<Controls rect="262 184 500 400">
  <CakePlace name="CakePlace">
    <Size>0 0 500 400</Size>
    <Buttons>
      <Rose x="400" y="40" imageID="IMAGE_UI_PALETTE_ROSE" cursorShift="-20 -20"/>
      <Cream x="400" y="100" imageID="IMAGE_UI_PALETTE_CREAM" cursorShift="-20 -20"/>
      <Cherry x="400" y="160" imageID="IMAGE_UI_PALETTE_CHERRY" cursorShift="-20 -20" imageShift="0 -4"/>
    </Buttons>
    <SegmentSound>SOUND_CLICK</SegmentSound>
  </CakePlace>
</Controls>
"""


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def box(w, h, radius, top, bottom, rim, rim_width=1):
    """A vertical gradient with rounded, antialiased corners and a thin rim."""
    return rounded_box(w, h, radius, top, bottom, rim, rim_width)


def side_by_side(cells, w, h):
    """Cells of w x h pixels placed left to right in one image."""
    out = []
    for y in range(h):
        for cell in cells:
            out += cell[y * w:(y + 1) * w]
    return len(cells) * w, h, out


def stacked(cells, w, h):
    return w, len(cells) * h, [p for cell in cells for p in cell]


def tick(cell, w, h, colour):
    """A check mark stroked over a cell."""
    out = list(cell)
    for y in range(h):
        for x in range(w):
            # Two strokes: down-right from (6, 12) to (10, 17), then up to (18, 6).
            px, py = x + 0.5, y + 0.5
            d1 = abs((py - 12) - (px - 6) * 1.25) if 6 <= px <= 10.5 else 9
            d2 = abs((py - 17) + (px - 10) * 11 / 8) if 10 <= px <= 18.5 else 9
            cover = max(0.0, min(1.0, 2.0 - min(d1, d2)))
            if cover > 0:
                r, g, b, a = out[y * w + x]
                out[y * w + x] = tuple(clamp(c + (k - c) * cover) for c, k in zip((r, g, b), colour)) + (a,)
    return out


def checkbox_sheet():
    s = 24
    plain = box(s, s, 5, (252, 242, 222), (232, 212, 180), (140, 92, 48), 2)
    over = box(s, s, 5, (255, 226, 180), (240, 190, 130), (180, 100, 40), 2)
    ink = (90, 150, 40)
    return side_by_side([plain, tick(plain, s, s, ink), over, tick(over, s, s, ink)], s, s)


def arrow(s, up):
    cell = box(s, s, 4, (240, 200, 150), (210, 160, 100), (130, 80, 36))
    out = list(cell)
    for y in range(s):
        for x in range(s):
            row = (y + 0.5 - 4) if up else (s - 4 - y - 0.5)
            half = row * 0.6
            if 0 <= row <= 8 and abs(x + 0.5 - s / 2) <= half:
                out[y * s + x] = (90, 50, 20, 255)
    return out


def slider_track():
    """Start cap, middle tile and end cap of 12 x 8 each."""
    w, h = 12, 8
    cap = box(2 * w, h, 4, (120, 80, 50), (170, 120, 80), (80, 50, 26))
    start = [p for y in range(h) for p in cap[y * 2 * w:y * 2 * w + w]]
    end = [p for y in range(h) for p in cap[y * 2 * w + w:(y + 1) * 2 * w]]
    middle = []
    for y in range(h):
        t = y / (h - 1)
        shade = (80, 50, 26) if y in (0, h - 1) else tuple(clamp(a + (b - a) * t) for a, b in zip((120, 80, 50), (170, 120, 80)))
        middle += [shade + (255,)] * w
    return side_by_side([start, middle, end], w, h)


def palette(kind):
    s = 40
    px = [(0, 0, 0, 0)] * (s * s)
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - s / 2, y + 0.5 - s / 2
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            if kind == "rose":
                edge = 15 + 3 * math.cos(5 * a)
                colour = (220 - clamp(r * 3), 70, 110)
            elif kind == "cream":
                edge = 14 + 2 * math.cos(8 * a + r / 3)
                colour = (252, 244, 226 - clamp(r * 2))
            else:
                edge = 13
                colour = (200 - clamp(r * 4), 20, 40)
                if math.hypot(dx + 4, dy + 5) < 3:
                    colour = (255, 220, 220)
            cover = max(0.0, min(1.0, edge - r + 0.5))
            if cover > 0:
                px[y * s + x] = colour + (clamp(255 * cover),)
    return s, s, px


def main(root):
    b = _base()
    b.write_png("Images/Controls/ui_checkbox.png", *checkbox_sheet())
    b.write_png("Images/Controls/ui_edit.png", 24, 24,
                box(24, 24, 6, (255, 250, 240), (246, 232, 208), (150, 100, 50), 2))
    b.write_png("Images/Controls/ui_scroll_track.png", 16, 24, box(16, 24, 6, (200, 170, 130), (220, 190, 150), (150, 110, 70)))
    b.write_png("Images/Controls/ui_scroll_thumb.png", 16, 24, box(16, 24, 6, (214, 120, 52), (150, 70, 24), (90, 40, 12)))
    b.write_png("Images/Controls/ui_scroll_arrows.png", *stacked([arrow(16, True), arrow(16, False)], 16, 16))
    b.write_png("Images/Controls/ui_slider_track.png", *slider_track())
    b.write_png("Images/Controls/ui_slider_thumb.png", 14, 20, box(14, 20, 5, (250, 210, 150), (210, 130, 60), (110, 60, 20)))
    for kind in ("rose", "cream", "cherry"):
        b.write_png("Images/Controls/ui_palette_%s.png" % kind, *palette(kind))
    b.save_text("Resources/Controls/Widgets.xml", WIDGETS)
    b.save_text("Resources/Controls/CakePlace.xml", CAKE_PLACE)
    # The group goes in once, before the manifest's end, beside the other modules' groups.
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="UiControls">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))  # committed with plain line ends
