"""Demo content of the loading animation and the screen transitions: a starry loading
background "ID_IMAGE_BACK_STARS", a spinner strip and a cupcake for
"Data/Resources/Loading/Animation.xml", the loading text, and the transition sound
"SOUND_TRANSITION" (a soft airy sweep under a two-note chime) with its sound list.
Drawn and synthesised here from fixed numbers, so every run writes the same bytes;
tools/make_demo_data.py runs main() after the base manifest is written, and main()
adds the "Loading" group to it."""
import math
import os
import random

import make_sounds
from demo import draw as _draw


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def _sounds():
    return make_sounds


SCREEN_W, SCREEN_H = 1024, 768
SPINNER_SIZE, SPINNER_CELS = 96, 8


def back_stars():
    """A night-blue gradient strewn with stars of a few sizes."""
    b = _base()
    rng = random.Random(20261229)
    px = []
    for y in range(SCREEN_H):
        t = y / (SCREEN_H - 1)
        row = b.mix((8, 10, 40, 255), (40, 22, 70, 255), t)
        px.extend([row] * SCREEN_W)
    for _ in range(700):
        cx, cy = rng.uniform(0, SCREEN_W), rng.uniform(0, SCREEN_H)
        radius = rng.choice((0.7, 0.9, 1.2, 1.8))
        glow = rng.uniform(0.55, 1.0)
        for y in range(max(0, int(cy - 3)), min(SCREEN_H, int(cy + 4))):
            for x in range(max(0, int(cx - 3)), min(SCREEN_W, int(cx + 4))):
                cov = b.disc_coverage(x, y, cx, cy, radius, radius) * glow
                if cov > 0:
                    i = y * SCREEN_W + x
                    px[i] = b.over(px[i], (255, 250, 225, b.clamp(255 * cov)))
    return SCREEN_W, SCREEN_H, px


def spinner():
    """Eight dots on a ring, the lit one moving on by one place per cel."""
    b = _base()
    w, h = SPINNER_SIZE * SPINNER_CELS, SPINNER_SIZE
    px = b.canvas(w, h)
    centre = SPINNER_SIZE / 2
    for cel in range(SPINNER_CELS):
        for dot in range(8):
            angle = dot * math.pi / 4 - math.pi / 2
            dx = cel * SPINNER_SIZE + centre + math.cos(angle) * 34
            dy = centre + math.sin(angle) * 34
            age = (cel - dot) % 8  # 0: the lit dot, then fading behind it
            level = 1.0 - age / 9.0
            colour = b.mix((120, 70, 40, 255), (255, 205, 120, 255), level)
            r = 7 + 3 * level
            for y in range(int(dy - r - 2), int(dy + r + 3)):
                for x in range(int(dx - r - 2), int(dx + r + 3)):
                    if 0 <= y < h and cel * SPINNER_SIZE <= x < (cel + 1) * SPINNER_SIZE:
                        cov = b.disc_coverage(x, y, dx, dy, r, r)
                        if cov > 0:
                            i = y * w + x
                            px[i] = b.over(px[i], colour[:3] + (b.clamp(255 * cov),))
    return w, h, px


def cupcake(size=64):
    """A cupcake: a ridged paper cup, a pink swirl of frosting and a cherry."""
    b = _base()
    px = b.canvas(size, size)
    for y in range(size):
        for x in range(size):
            c = (0, 0, 0, 0)
            # The cup narrows towards its foot.
            top, foot = size * 0.5, size * 0.92
            if top <= y + 0.5 <= foot:
                t = (y + 0.5 - top) / (foot - top)
                half = size * (0.34 - 0.08 * t)
                edge = half - abs(x + 0.5 - size / 2)
                if edge > 0:
                    ridge = 0.85 + 0.15 * math.cos((x + 0.5) * 0.9)
                    c = b.over(c, (b.clamp(230 * ridge), b.clamp(180 * ridge), b.clamp(90 * ridge),
                                   b.clamp(255 * min(1.0, edge))))
            for k, (ry, rx) in enumerate(((0.50, 0.36), (0.40, 0.28), (0.31, 0.19))):
                cov = b.disc_coverage(x, y, size / 2, size * ry, size * rx, size * 0.11)
                if cov > 0:
                    shade = 1.0 - 0.08 * k
                    c = b.over(c, (b.clamp(250 * shade), b.clamp(160 * shade), b.clamp(190 * shade),
                                   b.clamp(255 * cov)))
            cov = b.disc_coverage(x, y, size / 2, size * 0.2, size * 0.08, size * 0.08)
            if cov > 0:
                c = b.over(c, (200, 20, 40, b.clamp(255 * cov)))
            px[y * size + x] = c
    return size, size, px


def transition_sound():
    """About 0.9 s: airy noise swept up through a high-pass, under a soft two-note
    chime (a fifth apart), so a screen change sounds light rather than loud."""
    s = _sounds()
    rng = random.Random(20261230)
    seconds = 0.9
    out = s.silence(seconds)
    n = len(out)
    # The whoosh: noise whose loudness swells and falls, brightening as it goes.
    air = s.noise(seconds, rng, 5000, 10.0, attack=0.001)
    swell = [math.sin(math.pi * min(1.0, i / (0.75 * n))) ** 2 for i in range(n)]
    air = [a * w for a, w in zip(air, swell)]
    bright = s.highpass(air, 900)
    s.add(out, [0.6 * a + 0.4 * h for a, h in zip(air, bright)], 0, 0.55)
    chime = [(1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.01, 0.12, 0.4)]
    s.add(out, s.bell(s.midi(79), 0.8, chime, 0.22), int(0.12 * s.RATE), 0.30)
    s.add(out, s.bell(s.midi(86), 0.7, chime, 0.20), int(0.26 * s.RATE), 0.26)
    out = s.normalise(out, 0.6)
    return s.fade_tail(out, 0.05)


ANIMATION_XML = """<?xml version="1.0"?>
<!-- The loading animation: a spinner over the middle of the screen and a cupcake
     bobbing beside it; the loading text is centred under the spinner. Made by
     tools/demo/transitions.py. -->
<Loading>
  <Images>
    <Image id="SPINNER" image="IMAGE_LOADING_SPINNER" x="464" y="300">
      <Sequence frames="0 1 2 3 4 5 6 7"/>
      <Timing fps="12" pause="0"/>
    </Image>
    <Image id="CUPCAKE" image="IMAGE_LOADING_CUPCAKE" x="580" y="316">
      <Timing fps="1" pause="0"/>
      <Moving points="(580,316)(580,304)(580,316)" time="40" step="1" spline="true"/>
    </Image>
  </Images>
</Loading>
"""

SOUNDS_XML = """<?xml version="1.0" encoding="utf-8"?>
<!-- The sound that plays as a transition reveals the next screen. Made by
     tools/demo/transitions.py. -->
<Sounds>
  <sound alias="SOUND_TRANSITION">
    <file FadeInSpeed="0">Data\\Sounds\\transition</file>
  </sound>
</Sounds>
"""

MANIFEST_GROUP = """
  <Resources id="Loading">
    <SetDefaults path="Data\\Images\\Loading" idprefix="IMAGE_"/>
    <Image id="LOADING_SPINNER" path="spinner" cols="8"/>
    <Image id="LOADING_CUPCAKE" path="cupcake"/>
    <SetDefaults path="Data\\Images\\Loading" idprefix=""/>
    <Image id="ID_IMAGE_BACK_STARS" path="back_stars" nopal/>
    <SetDefaults path="Data\\Fonts" idprefix="FONT_"/>
    <Font id="LOADING" path="main_font.txt" tags="shadow"/>
    <SetDefaults path="Data\\Sounds" idprefix=""/>
    <Sound id="SOUND_TRANSITIONS" path="Transitions.xml"/>
  </Resources>
"""

LOADING_TEXT = '  <Text ID_TEXT__LOADING="Loading"/>\n'


def main(root):
    b = _base()
    b.write_png("Images/Loading/back_stars.png", *back_stars())
    b.write_png("Images/Loading/spinner.png", *spinner())
    b.write_png("Images/Loading/cupcake.png", *cupcake())
    b.save_text("Resources/Loading/Animation.xml", ANIMATION_XML)
    b.save_text("Sounds/Transitions.xml", SOUNDS_XML)
    _sounds().write_wave(os.path.join(root, "Sounds", "transition.wav"), transition_sound())
    # The loading text joins the strings file once.
    strings = os.path.join(root, "Resources", "Strings.xml")
    with open(strings, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if "ID_TEXT__LOADING" not in text:
        b.save_text("Resources/Strings.xml", text.replace("</Strings>", LOADING_TEXT + "</Strings>"))
    # The group goes in once, before the manifest's end, beside the other modules' groups.
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Loading">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))  # committed with plain line ends
