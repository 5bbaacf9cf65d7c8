"""The sounds the game's code plays by name that no other demo list holds: the day's
events (goals, closing, the cuckoo, winning and losing), the stations (ovens, doors,
the phone, the decorators, the froster, the trash, breakdowns), the heroine (placing,
swapping, a wrong move), the break-time meter, the customers' happy and cake-maker
cues, and the tutorial and trophy pop-ups. Each is synthesised here from the partials,
noise and strings of tools/make_sounds.py with fixed numbers and a fixed seed, so every
run writes the same bytes. The list "Data/Sounds/GameSounds.xml" goes into the start-up
group; the machines' running sounds loop until their station stops them."""
import math
import os
import random

import make_sounds


def _sounds():
    return make_sounds


def _chime(notes, gap, length=0.5):
    """Bell notes one after another (midi numbers), gap seconds apart."""
    s = _sounds()
    partials = [(1.0, 1.0, 1.0), (2.0, 0.3, 0.6), (3.0, 0.1, 0.4)]
    out = s.silence(gap * (len(notes) - 1) + length + 0.1)
    for i, note in enumerate(notes):
        s.add(out, s.bell(s.midi(note), length, partials, length * 0.4, attack=0.004), int(i * gap * s.RATE), 0.7)
    return out


def _hum(freq, seconds, rng, wobble=0.0, grit=0.0):
    """A steady machine tone for a loop: a low fundamental with a few harmonics, a slow
    beat and some filtered noise, whole cycles only so the loop has no seam."""
    s = _sounds()
    n = int(seconds * s.RATE)
    out = []
    for i in range(n):
        t = i / s.RATE
        v = math.sin(2 * math.pi * freq * t) + 0.4 * math.sin(4 * math.pi * freq * t) + 0.15 * math.sin(6 * math.pi * freq * t)
        if wobble:
            v *= 0.8 + 0.2 * math.sin(2 * math.pi * wobble * t)
        out.append(v)
    if grit:
        noise = s.noise(seconds, rng, 1800, 1e9, attack=0.0)
        s.add(out, noise, 0, grit)
    return out


def _thud(rng, freq=90.0, seconds=0.25, bright=2500):
    """A soft knock: a falling low tone under a short burst of noise."""
    s = _sounds()
    out = s.sweep(freq * 1.6, freq, seconds, seconds * 0.3)
    s.add(out, s.noise(0.04, rng, bright, 0.01), 0, 0.6)
    return out


def _door(rng, up):
    """A door: a creak gliding up (opening) or down (closing), then a latch."""
    s = _sounds()
    out = s.sweep(300, 520, 0.25, 0.2) if up else s.sweep(520, 280, 0.22, 0.2)
    s.add(out, s.highpass(s.noise(0.25, rng, 4000, 0.2), 900), 0, 0.25)
    latch = s.highpass(s.noise(0.03, rng, 7000, 0.006), 1200)
    s.add(out, latch, int(0.2 * s.RATE), 0.8)
    return out + s.silence(0.05)


def _ring(rng):
    """A telephone's double ring, then a pause: the loop of a ringing phone."""
    s = _sounds()
    out = s.silence(2.0)
    for start in (0.0, 0.45):
        n = int(0.35 * s.RATE)
        burst = [0.6 * math.sin(2 * math.pi * 1200 * i / s.RATE) * (1 if (i // int(s.RATE / 40)) % 2 == 0 else 0.4)
                 for i in range(n)]
        s.add(out, s.fade_tail(burst, 0.01), int(start * s.RATE))
    return out


def _fireworks(rng):
    s = _sounds()
    out = s.silence(1.6)
    for k in range(5):
        at = int((0.1 + 0.28 * k) * s.RATE)
        s.add(out, s.sweep(300 + 60 * k, 1500 + 100 * k, 0.18, 0.1), at, 0.3)
        s.add(out, s.noise(0.5, rng, 5000, 0.12), at + int(0.18 * s.RATE), 0.7)
    return out


def recipes(rng):
    """Sound id -> (samples, loops)."""
    s = _sounds()
    return {
        # The day.
        "SOUND_GOAL": (_chime([72, 76, 79], 0.09, 0.6), False),
        "SOUND_SUPER_GOAL": (_chime([72, 76, 79, 84, 88], 0.08, 0.7), False),
        "SOUND_SUPERSTAR_FIREWORKS": (_fireworks(rng), False),
        "SOUND_DAILY_SPECIAL": (_chime([79, 84, 79, 84], 0.12, 0.4), False),
        "SOUND_CLOSED": (_chime([67, 60], 0.25, 0.8), False),
        "SOUND_CUCKOO": (_chime([76, 72, 76, 72], 0.3, 0.3), False),
        "SOUND_WINLEVEL": (_chime([60, 64, 67, 72, 76, 79, 84], 0.1, 0.9), False),
        "SOUND_LOSELEVEL": (_chime([67, 63, 60, 55], 0.22, 0.8), False),
        "SOUND_BREAK_TIME": (_chime([69, 74, 78], 0.15, 0.6), False),
        "SOUND_BREAK_TIME_ADD": (s.sweep(500, 900, 0.12, 0.06) + s.silence(0.02), False),
        "SOUND_BREAK_TIME_CLICK": (s.highpass(s.noise(0.03, rng, 8000, 0.005), 1500) + s.silence(0.02), False),
        "SOUND_TUT_POPUP": (s.sweep(600, 1200, 0.16, 0.08) + s.silence(0.03), False),
        "SOUND_TROPHY_EARNED": (_chime([76, 79, 83, 88], 0.1, 0.9), False),
        # The heroine and the customers.
        "SOUND_PLACE": (_thud(rng, 140, 0.15, 3500), False),
        "SOUND_SWAPRIGHTCLICK": (s.sweep(900, 450, 0.12, 0.06) + s.silence(0.02), False),
        "SOUND_WRONG": (s.sweep(220, 160, 0.35, 0.2), False),
        "SOUND_HAPPY": (_chime([76, 81], 0.1, 0.4), False),
        "SOUND_CAKEMAKER": (_chime([84, 88, 91], 0.07, 0.5), False),
        "SOUND_MOUSOVER_INGAME": (s.bell(1800, 0.06, [(1.0, 1.0, 1.0)], 0.015, attack=0.001), False),
        # The stations.
        "SOUND_OVEN_OPEN": (_door(rng, True), False),
        "SOUND_OVEN_CLOSED": (_door(rng, False), False),
        "SOUND_CAKEOVENOPEN": (_door(rng, True), False),
        "SOUND_COOKIEDOOROPEN": (_door(rng, True), False),
        "SOUND_FLOWERMATEOPEN": (_door(rng, True), False),
        "SOUND_OVEN_WORKING": (_hum(60, 2.0, rng, wobble=1.0, grit=0.3), True),
        "SOUND_OVEN": (_hum(55, 2.0, rng, wobble=0.5, grit=0.4), True),
        "SOUND_COOKIEOVENRUN": (_hum(120, 2.0, rng, wobble=2.0, grit=0.1), True),
        "SOUND_FIREOVEN": (s.highpass(s.noise(1.0, rng, 2500, 0.6), 200), False),
        "SOUND_COOKIEREADY": (s.bell(1568.0, 1.0, [(1.0, 1.0, 1.0), (2.76, 0.3, 0.5)], 0.3), False),
        "SOUND_FLOWERREADY": (_chime([79, 86], 0.12, 0.6), False),
        "SOUND_DECORATOR": (_hum(180, 1.0, rng, wobble=4.0, grit=0.2), True),
        "SOUND_DECORATORA": (_hum(200, 1.0, rng, wobble=5.0, grit=0.2), True),
        "SOUND_DECORATORB": (_hum(160, 1.0, rng, wobble=3.0, grit=0.2), True),
        "SOUND_FROSTER": (_hum(240, 1.0, rng, wobble=6.0, grit=0.3), True),
        "SOUND_PHONE": (_ring(rng), True),
        "SOUND_PHONEORDER": (_chime([74, 79], 0.15, 0.4), False),
        "SOUND_CHANGECHANNEL": (s.highpass(s.noise(0.15, rng, 9000, 0.08), 2000) + s.silence(0.02), False),
        "SOUND_TRASH": (_thud(rng, 70, 0.35, 1800), False),
        "SOUND_EQUIPMENT_CRASH": (_thud(rng, 60, 0.5, 5000) + s.highpass(s.noise(0.3, rng, 6000, 0.1), 1000), False),
    }


def sound_list(made):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- The sounds the game's code plays by name. Made by tools/demo/sounds.py. -->", "<Sounds>"]
    for alias in sorted(made):
        loops = made[alias]
        lines.append('  <sound alias="%s">' % alias)
        lines.append('    <file%s FadeInSpeed="0">Data\\Sounds\\Game\\%s</file>'
                     % (' loop="true"' if loops else "", alias.lower()))
        lines.append("  </sound>")
    lines += ["</Sounds>", ""]
    return "\n".join(lines)


def main(root):
    s = _sounds()
    rng = random.Random(20261230)
    made = {}
    folder = os.path.join(root, "Sounds", "Game")
    os.makedirs(folder, exist_ok=True)
    for alias, (samples, loops) in sorted(recipes(rng).items()):
        samples = s.normalise(samples, 0.8)
        if not loops:
            s.fade_tail(samples)
        s.write_wave(os.path.join(folder, alias.lower() + ".wav"), samples)
        made[alias] = loops
    with open(os.path.join(root, "Sounds", "GameSounds.xml"), "wb") as f:
        f.write(sound_list(made).replace("\n", "\r\n").encode("ascii"))
