"""The first content: the cursor and the start screen's background, the sample pictures
of the game's images in every format the loaders read (PNG, grey PNG, TGA, GIF, JPEG,
JPEG 2000), the main menu's background and title, the bitmap font drawn from the glyph
alphabet, and the base resource manifest the other modules' groups join.
Fixed shapes only, so every run writes the same bytes. make_demo_data.py runs it first."""
import math

from demo.draw import canvas, clamp, disc_coverage, glyph_coverage, mix, over, smooth, title_image
from demo.writers import save, save_text, write_by_convert, write_gif, write_grey_png, write_png, write_tga


# ---- the pictures

def start_background():
    w, h = 1024, 768
    px = []
    cream, peach = (255, 240, 214), (246, 196, 150)
    for y in range(h):
        for x in range(w):
            if y < 96:
                # A striped awning with a scalloped edge.
                stripe = (x // 64) % 2
                edge = 80 + 14 * math.sin((x % 64) / 64.0 * math.pi)
                if y < edge:
                    c = (200, 40, 50) if stripe else (250, 246, 240)
                    shade = 1.0 - 0.25 * (y / edge)
                    px.append(tuple(clamp(v * shade) for v in c) + (255,))
                    continue
            if y >= 600:
                # A chequered floor.
                tile = ((x // 48) + ((y - 600) // 24)) % 2
                c = (150, 96, 60) if tile else (214, 170, 120)
                px.append(c + (255,))
                continue
            t = (y - 96) / 504.0
            c = mix(cream, peach, t)
            # Soft light spots like lamps over the counter.
            glow = sum(math.exp(-((x - lx) ** 2 + (y - 140) ** 2) / 9000.0) for lx in (256, 512, 768))
            c = tuple(clamp(v + 40 * glow) for v in c)
            px.append(c + (255,))
    return w, h, px


def menu_background():
    w, h = 1024, 768
    px = []
    for y in range(h):
        for x in range(w):
            v = 0.5 + 0.5 * math.sin(x / 37.0 + math.sin(y / 53.0) * 2.0)
            c = mix((120, 60, 40), (190, 120, 70), v * (0.6 + 0.4 * y / h))
            px.append(c + (255,))
    return w, h, px


def bread():
    w, h = 192, 128
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = disc_coverage(x, y, 96, 70, 88, 52)
            if cov <= 0:
                continue
            top = max(0.0, 1.0 - (y - 18) / 100.0)
            c = mix((150, 80, 30), (230, 160, 80), top)
            # Three score marks across the crust.
            for k in (-1, 0, 1):
                d = abs((x - 96 - 40 * k) + (y - 60) * 0.6)
                if d < 4 and abs(y - 60) < 28:
                    c = mix(c, (250, 220, 160), 1 - d / 4)
            px[y * w + x] = c + (clamp(cov * 255),)
    return w, h, px


def cake():
    w, h = 160, 160
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            if 60 <= y < 140 and 20 <= x < 140:
                band = ((y - 60) // 16) % 2
                c = (250, 200, 215) if band else (120, 60, 40)
                px[y * w + x] = c + (255,)
            cov = disc_coverage(x, y, 80, 60, 62, 18)
            if cov > 0:
                px[y * w + x] = over(px[y * w + x], (255, 240, 245, clamp(cov * 255)))
            cherry = disc_coverage(x, y, 80, 38, 11, 11)
            if cherry > 0:
                px[y * w + x] = over(px[y * w + x], (200, 20, 40, clamp(cherry * 255)))
    return w, h, px


def croissant_strip(frames=8, size=64):
    """Frames of a turning croissant side by side, for a looping animation."""
    w, h = frames * size, size
    px = canvas(w, h)
    for f in range(frames):
        angle = 2 * math.pi * f / frames
        for y in range(size):
            for x in range(size):
                dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
                rx = dx * math.cos(angle) + dy * math.sin(angle)
                ry = -dx * math.sin(angle) + dy * math.cos(angle)
                r = math.hypot(rx, ry + 10)
                if 10 < r < 24 and ry < 6:
                    seg = int((math.atan2(ry + 10, rx) + math.pi) / (math.pi / 5))
                    c = (220, 150, 60) if seg % 2 else (190, 110, 40)
                    px[y * w + f * size + x] = c + (255,)
    return w, h, px


def counter():
    w, h = 256, 96
    px = []
    for y in range(h):
        for x in range(w):
            grain = 0.5 + 0.5 * math.sin(x / 6.0 + math.sin(y / 9.0) * 3)
            c = mix((110, 70, 40), (160, 110, 70), grain)
            if y < 10:
                c = (230, 225, 215)
            px.append(c + (255,))
    return w, h, px


def counter_alpha():
    w, h = 256, 96
    return w, h, [clamp(255 * (1 - smooth(80, 96, y)) * smooth(0, 8, min(x, w - 1 - x))) for y in range(h) for x in range(w)]


def plate():
    w, h = 128, 128
    px = canvas(w, h, (235, 230, 220, 255))
    for y in range(h):
        for x in range(w):
            d = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
            if d < 60:
                c = (255, 255, 255) if d < 40 or d > 52 else (120, 160, 220)
                px[y * w + x] = c + (255,)
    return w, h, px


def sparkle_cells(cols=4, rows=2, size=32):
    """Eight cels of a growing star, opaque; the alpha comes from the alpha grid."""
    w, h = cols * size, rows * size
    px = canvas(w, h, (0, 0, 0, 255))
    for cel in range(cols * rows):
        cx, cy = (cel % cols) * size, (cel // cols) * size
        k = (cel + 1) / float(cols * rows)
        for y in range(size):
            for x in range(size):
                dx, dy = abs(x + 0.5 - size / 2), abs(y + 0.5 - size / 2)
                star = max(0.0, 1.0 - (dx * dy) / (18.0 * k) - math.hypot(dx, dy) / (size * 0.55 * k))
                px[(cy + y) * w + cx + x] = mix((255, 200, 40), (255, 255, 230), star) + (255,)
    return w, h, px


def sparkle_grid(size=32):
    vals = []
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
            vals.append(clamp(255 * (1 - smooth(4, size / 2, d))))
    return size, size, vals


def steam():
    w, h = 64, 128
    px = canvas(w, h)
    for y in range(h):
        for x in range(w):
            wave = 32 + 10 * math.sin(y / 12.0)
            a = max(0.0, 1 - abs(x - wave) / 12.0) * (y / h)
            px[y * w + x] = (250, 250, 255, clamp(a * 200))
    return w, h, px


def cursor_main():
    """A 32 by 32 arrow pointer: white with a dark outline, hot spot at (0, 0)."""
    w = h = 32
    px = canvas(w, h)
    tip = [(0, 0), (0, 22), (6, 17), (10, 26), (14, 24), (10, 15), (17, 15)]

    def inside(x, y):
        n = len(tip)
        c = False
        for i in range(n):
            x1, y1 = tip[i]
            x2, y2 = tip[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return c

    for y in range(h):
        for x in range(w):
            samples = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
            if not samples:
                continue
            edge = any(not inside(x + 0.5 + dx, y + 0.5 + dy) for dx in (-1.2, 1.2) for dy in (-1.2, 1.2))
            c = (30, 20, 10) if edge else (255, 250, 240)
            px[y * w + x] = c + (clamp(samples / 9.0 * 255),)
    return w, h, px


# ---- the bitmap font

FONT_CHARS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?:-'%$"
FONT_SCALE = 3


def font_strip():
    """All glyphs side by side: a white fill on transparent, for tinting when drawn."""
    cell = 6 * FONT_SCALE
    h = 9 * FONT_SCALE
    w = cell * (len(FONT_CHARS) + 1)
    px = canvas(w, h)
    for i, ch in enumerate(FONT_CHARS):
        ox = i * cell
        for y in range(7 * FONT_SCALE):
            for x in range(5 * FONT_SCALE):
                cov = glyph_coverage(ch, x, y, FONT_SCALE)
                if cov > 0:
                    px[(FONT_SCALE + y) * w + ox + x] = (255, 255, 255, clamp(cov * 255))
    return w, h, px


def font_description():
    cell = 6 * FONT_SCALE
    h = 9 * FONT_SCALE
    quoted = lambda ch: "\"'\"" if ch == "'" else "'%s'" % ch
    chars = " ".join(quoted(c) for c in FONT_CHARS)
    rects = " ".join("(%d 0 %d %d)" % (i * cell, cell, h) for i in range(len(FONT_CHARS)))
    widths = " ".join(str(cell) for _ in FONT_CHARS)
    lower = "abcdefghijklmnopqrstuvwxyz"
    return "\n".join([
        "# The demo's bitmap font: one white fill layer tinted by the text colour, and a",
        "# shadow layer used when the font carries the tag SHADOW.",
        "SetDefaultPointSize 16;",
        "Define Chars (%s);" % chars,
        "CreateLayer Main;",
        "LayerSetImage Main 'main_font.png';",
        "LayerSetImageMap Main Chars (%s);" % rects,
        "LayerSetCharWidths Main Chars (%s);" % widths,
        "LayerSetCharWidths Main (' ') (%d);" % (4 * FONT_SCALE),
        "LayerSetAscent Main %d;" % (8 * FONT_SCALE),
        "LayerSetHeight Main %d;" % h,
        "LayerSetPointSize Main 16;",
        "SetCharMap (%s) (%s);" % (" ".join("'%s'" % c for c in lower), " ".join("'%s'" % c.upper() for c in lower)),
        "CreateLayerFrom Shadow Main;",
        "LayerSetOffset Shadow (2 2);",
        "LayerSetColorMult Shadow (0 0 0 0.6);",
        "LayerSetBaseOrder Shadow -1;",
        "LayerRequireTags Shadow ('shadow');",
        "",
    ])


MANIFEST = """<?xml version="1.0"?>
<!-- The demo's resources: what the program loads at start-up (Init,
     with the sound descriptions for the sound manager), what the loading
     thread brings in (Game, MainMenu). Made by tools/make_demo_data.py. -->
<ResourceManifest>
  <Resources id="Init">
    <SetDefaults path="Data\\Images\\Init" idprefix="IMAGE_"/>
    <Image id="CURSOR_MAIN" path="cursor_main" nopal/>
    <Image id="START_BACKGROUND" path="start_background" nopal/>
    <SetDefaults path="Data\\Sounds" idprefix=""/>
    <Sound id="SOUND_DESCRIPTIONS" path="Sounds.xml"/>
    <Sound id="SOUND_GAME_DESCRIPTIONS" path="GameSounds.xml"/>
@HUD@  </Resources>

  <Resources id="Game">
    <SetDefaults path="Data\\Images\\Game" idprefix="IMAGE_"/>
    <Image id="BREAD" path="Bread.png"/>
    <Image id="CAKE" path="cake"/>
    <Image id="CROISSANT_SPIN" path="croissant" cols="8" anim="loop" framedelay="80"/>
    <Image id="COUNTER" path="counter" alphaimage="counter_alpha.png"/>
    <Image id="PLATE" path="plate.j2k"/>
    <Image id="SPARKLE" path="sparkle" rows="2" cols="4" alphagrid="sparkle_grid.png" anim="pingpong" framedelay="60"/>
    <Image id="STEAM" path="steam.jp2" noload/>
  </Resources>

  <Resources id="MainMenu">
    <SetDefaults path="Data\\Images\\MainMenu" idprefix="IMAGE_"/>
    <Image id="MAINMENU_BACKGROUND" path="background.jpg" nopal/>
    <Image id="TITLE" path="title"/>
    <SetDefaults path="Data\\Fonts" idprefix="FONT_"/>
    <Font id="MAINMENU" path="main_font.txt" tags="shadow"/>
  </Resources>
</ResourceManifest>
"""


def main():
    write_png("Images/Init/cursor_main.png", *cursor_main())
    write_by_convert("Images/Init/start_background.jpg", *start_background(), "-quality", "88")

    write_png("Images/Game/Bread.png", *bread())
    write_tga("Images/Game/cake.tga", *cake())
    write_gif("Images/Game/croissant.gif", *croissant_strip())
    write_by_convert("Images/Game/counter.jpg", *counter(), "-quality", "90")
    write_grey_png("Images/Game/counter_alpha.png", *counter_alpha())
    write_by_convert("Images/Game/plate.j2k", *plate(), "-quality", "0")
    write_png("Images/Game/sparkle.png", *sparkle_cells())
    write_grey_png("Images/Game/sparkle_grid.png", *sparkle_grid())
    write_by_convert("Images/Game/steam.jp2", *steam(), "-quality", "0")

    write_by_convert("Images/MainMenu/background.jpg", *menu_background(), "-quality", "85")
    write_png("Images/MainMenu/title.png", *title_image("BAKERY", 14))

    write_png("Fonts/main_font.png", *font_strip())
    save_text("Fonts/main_font.txt", font_description())


def write_manifest(init_images, groups):
    """The base manifest with the play screen's start-up pictures in its Init group and
    `groups` (the particles' and the controls' groups) before its end. It keeps the plain
    line ends it is committed with."""
    manifest = MANIFEST.replace("@HUD@", init_images).replace("</ResourceManifest>",
                                "\n" + groups + "</ResourceManifest>")
    save("Properties/resources.xml", manifest.encode("ascii"))
