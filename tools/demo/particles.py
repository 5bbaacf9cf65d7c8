"""The demo's particles: three small particle images drawn here, the numbered particle
templates as XML descriptions (data/NewParticles/particleNN.xml) and the binary effect
files (data/Particles/particleNN.psi), written in the layout the game's BinWriter
writes: little-endian, "ZPSI", version 1, then each emitter's image id, blend, seed and
its 27 values in the order of ParticleFields().

Everything comes from fixed numbers and one seeded generator, so every run writes the
same bytes. make_demo_data.py calls make() and puts MANIFEST into the resource manifest.
"""
import math
import random
import struct

SEED = 1417

# The values of one emitter, in the game's stored order: (XML element, attribute,
# names of the numbers it holds).
FIELDS = [
    ("Emission", "rate", ["rate"]),
    ("Emission", "lifetime", ["lifetime"]),
    ("Emission", "delay", ["delay"]),
    ("Emission", "fps", ["fps"]),
    ("Particle", "life", ["life_min", "life_max"]),
    ("Particle", "speed", ["speed_min", "speed_max"]),
    ("Particle", "direction", ["direction"]),
    ("Particle", "spread", ["spread"]),
    ("Particle", "drag", ["drag"]),
    ("Gravity", "value", ["gravity_x", "gravity_y"]),
    ("Size", "start", ["size_start"]),
    ("Size", "end", ["size_end"]),
    ("Size", "variance", ["size_variance"]),
    ("Color", "start", ["start_r", "start_g", "start_b", "start_a"]),
    ("Color", "end", ["end_r", "end_g", "end_b", "end_a"]),
    ("Emitter", "area", ["area_x", "area_y"]),
    ("Emitter", "pathSpeed", ["path_speed"]),
]

DEFAULTS = {
    "rate": 50.0, "lifetime": 0.0, "delay": 0.0, "fps": 0.0, "life_min": 1.0, "life_max": 1.0,
    "speed_min": 0.0, "speed_max": 0.0, "direction": 0.0, "spread": 360.0, "drag": 0.0,
    "gravity_x": 0.0, "gravity_y": 0.0, "size_start": 8.0, "size_end": 8.0, "size_variance": 0.0,
    "start_r": 255.0, "start_g": 255.0, "start_b": 255.0, "start_a": 255.0,
    "end_r": 255.0, "end_g": 255.0, "end_b": 255.0, "end_a": 0.0,
    "area_x": 0.0, "area_y": 0.0, "path_speed": 1.0,
}


def emitter(image, blend="additive", seed=0, colour=None, fade_to=None, **values):
    e = dict(DEFAULTS)
    if colour:
        e["start_r"], e["start_g"], e["start_b"], e["start_a"] = colour
    if fade_to:
        e["end_r"], e["end_g"], e["end_b"], e["end_a"] = fade_to
    for key, value in values.items():
        if key not in e:
            raise KeyError(key)
        e[key] = float(value)
    e["image"] = image
    e["blend"] = blend
    e["seed"] = seed
    return e


# The templates the game numbers: 3 the worn shoes' dust, 6 the dialog border
# sparkles, 8 the sugar rush round a station, 9 the super-goal fireworks, 10 the goal
# logo's trail, 12 the finished cake's outline, 14 the break meter's sparkles, 16 the clock's cuckoo puff, 22 the
# button sparkle, 28 the copied order at a bubble, 30 the mouse effect.
TEMPLATES = {
    3: emitter("IMAGE_PARTICLE_PUFF", "normal", colour=(120, 90, 60, 230), fade_to=(110, 90, 70, 0),
               rate=60, life_min=0.5, life_max=0.9, speed_min=10, speed_max=30, direction=270, spread=120,
               drag=1.5, size_start=12, size_end=24, size_variance=0.3, area_x=10, area_y=4),
    6: emitter("IMAGE_PARTICLE_SPARK", colour=(255, 230, 150, 255), fade_to=(255, 170, 60, 0),
               rate=90, life_min=0.3, life_max=0.7, speed_min=5, speed_max=25, drag=2, size_start=10,
               size_end=3, size_variance=0.4, area_x=3, area_y=3),
    8: emitter("IMAGE_PARTICLE_GLOW", colour=(255, 120, 200, 220), fade_to=(255, 200, 80, 0),
               rate=70, life_min=0.5, life_max=1.0, speed_min=10, speed_max=35, direction=270, spread=60,
               size_start=9, size_end=4, size_variance=0.3),
    9: emitter("IMAGE_PARTICLE_SPARK", colour=(255, 210, 120, 255), fade_to=(255, 60, 40, 0),
               rate=6000, lifetime=0.03, life_min=0.7, life_max=1.3, speed_min=60, speed_max=170,
               drag=1.2, gravity_y=70, size_start=9, size_end=3, size_variance=0.3),
    10: emitter("IMAGE_PARTICLE_GLOW", colour=(255, 250, 210, 200), fade_to=(255, 200, 90, 0),
                rate=60, life_min=0.4, life_max=0.8, speed_min=0, speed_max=15, size_start=12,
                size_end=4, size_variance=0.3, area_x=8, area_y=8),
    12: emitter("IMAGE_PARTICLE_SPARK", colour=(255, 255, 255, 255), fade_to=(255, 150, 210, 0),
                rate=80, life_min=0.4, life_max=0.9, speed_min=5, speed_max=20, drag=1, size_start=10,
                size_end=2, size_variance=0.3, path_speed=1.5),
    14: emitter("IMAGE_PARTICLE_GLOW", colour=(170, 245, 255, 230), fade_to=(60, 200, 230, 0),
                rate=60, life_min=0.5, life_max=1.0, speed_min=5, speed_max=20, size_start=10,
                size_end=3, size_variance=0.3, path_speed=1.0),
    16: emitter("IMAGE_PARTICLE_PUFF", "normal", colour=(255, 255, 255, 200), fade_to=(230, 230, 240, 0),
                rate=60, lifetime=1.0, life_min=0.6, life_max=1.2, speed_min=10, speed_max=40,
                direction=270, spread=90, drag=1, size_start=8, size_end=18, size_variance=0.3),
    22: emitter("IMAGE_PARTICLE_SPARK", colour=(255, 255, 200, 255), fade_to=(255, 190, 60, 0),
                rate=500, lifetime=0.05, life_min=0.3, life_max=0.6, speed_min=20, speed_max=70,
                drag=2.5, size_start=9, size_end=2, size_variance=0.4),
    28: emitter("IMAGE_PARTICLE_GLOW", colour=(140, 255, 150, 220), fade_to=(60, 200, 255, 0),
                rate=80, lifetime=1.0, life_min=0.4, life_max=0.8, speed_min=5, speed_max=20,
                size_start=8, size_end=3, size_variance=0.3),
    30: emitter("IMAGE_PARTICLE_SPARK", colour=(255, 250, 220, 230), fade_to=(255, 180, 80, 0),
                rate=40, life_min=0.3, life_max=0.6, speed_min=5, speed_max=20, gravity_y=20,
                size_start=8, size_end=2, size_variance=0.3, area_x=2, area_y=2),
}

# The binary effects: 0 the global mouse effect, 2 to 5 the bought shoes' levels.
EFFECTS = {
    0: [emitter("IMAGE_PARTICLE_GLOW", colour=(255, 240, 200, 120), fade_to=(255, 190, 120, 0),
                rate=30, life_min=0.3, life_max=0.5, size_start=10, size_end=4),
        emitter("IMAGE_PARTICLE_SPARK", colour=(255, 255, 230, 255), fade_to=(255, 200, 90, 0),
                rate=12, life_min=0.4, life_max=0.8, speed_min=5, speed_max=25, gravity_y=30,
                size_start=7, size_end=2, size_variance=0.4, area_x=3, area_y=3)],
}
for level, (colour, rate) in enumerate([((255, 255, 255, 200), 10), ((160, 220, 255, 220), 16),
                                        ((255, 220, 120, 230), 24), ((255, 140, 220, 255), 34)], start=2):
    EFFECTS[level] = [emitter("IMAGE_PARTICLE_SPARK", colour=colour, fade_to=colour[:3] + (0,),
                              rate=rate, life_min=0.3, life_max=0.7, speed_min=5, speed_max=20,
                              direction=270, spread=140, size_start=7, size_end=2, size_variance=0.3,
                              area_x=10, area_y=3)]

MANIFEST = """  <!-- The images of the particle templates and effects, loaded when particles are on. -->
  <Resources id="Particles">
    <SetDefaults path="Data\\Images\\Particles" idprefix="IMAGE_PARTICLE_"/>
    <Image id="SPARK" path="spark.png"/>
    <Image id="GLOW" path="glow.png"/>
    <Image id="PUFF" path="puff.png"/>
  </Resources>
"""


def number(value):
    """Shortest text that reads back as the same 32-bit float."""
    f32 = struct.unpack("<f", struct.pack("<f", value))[0]
    for digits in range(0, 10):
        text = "%.*f" % (digits, f32)
        if struct.unpack("<f", struct.pack("<f", float(text)))[0] == f32:
            return text
    return repr(f32)


def template_xml(e):
    lines = ['<?xml version="1.0"?>',
             '<!-- A particle template of the demo; made by tools/demo/particles.py. -->',
             '<ParticleSystem version="1" image="%s" blend="%s" seed="%d">' % (e["image"], e["blend"], e["seed"])]
    elements = []
    for element, attribute, names in FIELDS:
        if element not in [name for name, _ in elements]:
            elements.append((element, []))
        values = " ".join(number(e[n]) for n in names)
        dict(elements)[element].append('%s="%s"' % (attribute, values))
    for element, attributes in elements:
        lines.append("  <%s %s/>" % (element, " ".join(attributes)))
    lines.append("</ParticleSystem>")
    return "\n".join(lines) + "\n"


def effect_bytes(emitters):
    out = bytearray(b"ZPSI")
    out += struct.pack("<HH", 1, len(emitters))
    count = sum(len(names) for _, _, names in FIELDS)
    for e in emitters:
        image = e["image"].encode("ascii")
        out += struct.pack("<H", len(image)) + image
        out += struct.pack("<BIH", 1 if e["blend"] == "additive" else 0, e["seed"], count)
        for _, _, names in FIELDS:
            for n in names:
                out += struct.pack("<f", e[n])
    return bytes(out)


# ---- the particle images: 32 by 32, white, shaped by alpha so that a tint colours them

def spark(size=32):
    px = []
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = abs(x + 0.5 - c), abs(y + 0.5 - c)
            core = max(0.0, 1.0 - math.hypot(dx, dy) / (size * 0.22))
            rays = max(0.0, 1.0 - dx / 1.6 - dy / c) + max(0.0, 1.0 - dy / 1.6 - dx / c)
            a = min(1.0, core * core + rays * 0.9)
            px.append((255, 255, 255, int(round(255 * a))))
    return size, size, px


def glow(size=32):
    px = []
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c) / c
            a = math.exp(-4.0 * d * d) if d < 1.0 else 0.0
            px.append((255, 255, 255, int(round(255 * a))))
    return size, size, px


def puff(rng, size=32):
    """A cloud of a few overlapping soft blobs at seeded places."""
    blobs = [(size / 2.0, size / 2.0, size * 0.3)]
    for _ in range(5):
        angle = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(size * 0.12, size * 0.2)
        blobs.append((size / 2.0 + math.cos(angle) * size * 0.18, size / 2.0 + math.sin(angle) * size * 0.18, r))
    px = []
    for y in range(size):
        for x in range(size):
            a = 0.0
            for bx, by, r in blobs:
                d = math.hypot(x + 0.5 - bx, y + 0.5 - by) / r
                a = max(a, 1.0 - d * d) if d < 1.0 else a
            shade = 235 + int(20 * (1.0 - (y + 0.5) / size))
            px.append((shade, shade, shade, int(round(255 * min(1.0, a * 1.3)))))
    return size, size, px


def make(save, save_text, write_png):
    """Writes every particle file under data/ through the caller's writers."""
    rng = random.Random(SEED)
    write_png("Images/Particles/spark.png", *spark())
    write_png("Images/Particles/glow.png", *glow())
    write_png("Images/Particles/puff.png", *puff(rng))
    for number_, e in sorted(TEMPLATES.items()):
        save_text("NewParticles/particle%02d.xml" % number_, template_xml(e))
    for number_, emitters in sorted(EFFECTS.items()):
        save("Particles/particle%02d.psi" % number_, effect_bytes(emitters))
