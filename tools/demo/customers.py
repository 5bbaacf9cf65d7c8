"""Demo content of the customers: two customer kinds and a phone caller with the ten
animation ids as drawn strips, two difficulties, the third-person bubbles with their
heart strips, the take-away box, the money piles with their highlighted pictures and
tones for the customers' sounds; a six-seat layout with neighbours and every spot
kind, a sublevel of ten customers (one double, one on the phone) that the headless day
plays, and the bubbles' label font. Written under data/Resources/Customers, data/Images/
Customers and data/Sounds/Customers with their own manifest (group "Customers").
tools/make_demo_data.py runs main() after the base manifest is written."""
import math
from demo import draw as _draw
from demo import writers as _writers
from demo.writers import tone

STATES = ["ID_HAPPY", "ID_IDLE", "ID_UPSET", "ID_MENU", "ID_EATING", "ID_DRINKING",
          "ID_AWAY1", "ID_AWAY2", "ID_SPECIAL", "ID_SPECIAL2"]
CEL_W, CEL_H, CELS = 64, 128, 4


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def figure(coat, skin, state_index):
    """A standing figure drawn in CELS cels side by side; each state moves a little
    differently (a nod, a sway, a hop) so the strips can be told apart."""
    b = _base()
    w, h = CEL_W * CELS, CEL_H
    px = b.canvas(w, h)
    for cel in range(CELS):
        phase = math.sin(cel / CELS * 2 * math.pi)
        dx = phase * (2 + state_index % 3)
        dy = abs(phase) * (state_index % 4)
        for y in range(CEL_H):
            for x in range(CEL_W):
                c = (0, 0, 0, 0)
                cx = CEL_W / 2 + dx
                cov = b.disc_coverage(x, y, cx, 28 - dy, 18, 18)
                if cov > 0:
                    c = b.over(c, skin + (b.clamp(255 * cov),))
                if 48 - dy <= y < 124 - dy and abs(x - cx) < 22 - (y - 48) * 0.05:
                    c = b.over(c, b.mix(coat, (0, 0, 0), (y - 48) / 200) + (255,))
                if state_index in (0, 3) and abs(y - (34 - dy)) < 2 and abs(x - cx) < 7:
                    c = (120, 40, 40, 255)  # a smile
                if state_index in (2, 7) and abs(y - (20 - dy)) < 2 and abs(x - cx) < 12:
                    c = (60, 30, 20, 255)  # frowning brows
                px[y * w + cel * CEL_W + x] = c
    return w, h, px


def box_shape(w, h, colour, frames=1):
    b = _base()
    px = b.canvas(w * frames, h)
    for f in range(frames):
        lid = f / max(1, frames - 1)
        for y in range(h):
            for x in range(w):
                inside = 4 <= x < w - 4 and h * 0.3 <= y < h - 2
                top = y < h * 0.3 and abs(x - w / 2) < (w / 2 - 4) * lid
                if inside or top:
                    px[y * w * frames + f * w + x] = b.mix(colour, (255, 255, 255), 0.2 * (y / h)) + (255,)
    return w * frames, h, px


def panel(w, h, fill, rim):
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = b.disc_coverage(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
            if cov > 0:
                edge = min(x, y, w - 1 - x, h - 1 - y)
                px[y * w + x] = (rim if edge < 3 else fill) + (b.clamp(255 * cov),)
    return w, h, px


def heart(size, colour, rows=1, grow=True):
    b = _base()
    px = b.canvas(size, size * rows)
    for row in range(rows):
        t = (row + 1) / rows if grow else 1 - row / rows
        r = size * 0.25 * t
        for y in range(size):
            for x in range(size):
                cov = max(b.disc_coverage(x, y, size * 0.35, size * 0.4, r, r),
                          b.disc_coverage(x, y, size * 0.65, size * 0.4, r, r))
                if y > size * 0.4 and abs(x - size / 2) < (size * 0.9 - y) * t * 0.9:
                    cov = 1.0
                if cov > 0:
                    px[(row * size + y) * size + x] = colour + (b.clamp(255 * cov),)
    return size, size * rows, px


def coins(count, lit):
    b = _base()
    w, h = 48, 32
    px = b.canvas(w, h)
    gold = (250, 230, 120) if lit else (220, 180, 50)
    for i in range(count):
        cx, cy = 12 + (i * 9) % 26, 22 - (i // 3) * 5
        for y in range(h):
            for x in range(w):
                cov = b.disc_coverage(x, y, cx, cy, 9, 5)
                if cov > 0:
                    px[y * w + x] = b.over(px[y * w + x], b.mix(gold, (140, 100, 20), 0.3) + (b.clamp(255 * cov),))
    return w, h, px


SOUNDS = {
    "SOUND_ANGRY": ([220, 233], 0.4), "SOUND_COOKIEEAT": ([660, 880], 0.2),
    "SOUND_CUSTOMER_HAPPYLEAVING": ([523, 659, 784], 0.6), "SOUND_CUSTOMER_LEAVEANGRY": ([196, 185], 0.6),
    "SOUND_CUSTOMER_GIVEMENU": ([440, 554], 0.3), "SOUND_CASH": ([1046, 1318], 0.3),
    "SOUND_BOXIT": ([330, 392], 0.25), "SOUND_GIRL_ENTERS": ([587, 740], 0.3), "SOUND_BOY_ENTERS": ([392, 494], 0.3),
}

KINDS = [("girl", "Girl", (200, 70, 110), (240, 200, 170)), ("boy", "Boy", (60, 110, 200), (225, 185, 150)),
         ("caller", "Caller", (90, 160, 90), (230, 195, 160))]


def sequence(kind):
    lines = ["<Customers>", "  <Customer>"]
    for i, state in enumerate(STATES):
        lines.append('    <Image id="%s" image="IMAGE_CUSTOMER_%s_%d">' % (state, kind.upper(), i))
        lines.append('      <Timing fps="8"/>')
        lines.append("    </Image>")
    lines += ["  </Customer>", "</Customers>", ""]
    return "\n".join(lines)


# Patience is a heart every "heartRate" seconds: a girl waits 80 s, a boy 60 s (an
# impatient one, difficulty 1, two seconds a heart less), long enough for a first-time
# player's cake. A decorated cake takes three stations and the decoration dialog, over a
# minute at a person's pace, so its guest is a patient one (difficulty 2, ten seconds a
# heart more: a boy waits 100 s), time for the party beside him first.
TEMPLATES = """<Customers>
  <Customer id="1" name="Girl" fullName="Girl with a hat" sound="SOUND_GIRL_ENTERS">
    <Properties startHearts="5" heartRate="16.0" tip="0.5" treatReaction="1" menu="0" tvPreferernce="1"/>
    <Animation sequenceFile="Data/Resources/Customers/Sequences/girl.xml"/>
  </Customer>
  <Customer id="2" name="Boy" fullName="Boy in a blue coat" sound="SOUND_BOY_ENTERS">
    <Properties startHearts="4" heartRate="15.0" tip="0.75" treatReaction="1" tvPreferernce="2"/>
    <Animation sequenceFile="Data/Resources/Customers/Sequences/boy.xml"/>
  </Customer>
  <Customer id="3" name="Caller" fullName="Caller on the phone">
    <Properties startHearts="4" heartRate="15.0" tip="0.5" itPhone="true"/>
    <Animation sequenceFile="Data/Resources/Customers/Sequences/caller.xml"/>
  </Customer>
</Customers>
"""

DIFFICULTIES = """<Difficulties>
  <Property id="0"/>
  <Property id="1" heartRate="-2.0" tip="0.25"/>
  <Property id="2" heartRate="10.0"/>
</Difficulties>
"""


# The double bubble shows the pair's cakes side by side; the single one shows a guest's
# second cake standing on the first.
def bubble(big):
    w = 150 if big else 100
    hearts = "\n".join('    <Heart x="%d" y="62" x1="%d" y1="62"/>' % (8 + i * 16, w - 24 - i * 16) for i in range(5))
    return """<Bubble>
  <Images>
    <NormalImage imageID="IMAGE_BUBBLE%(s)s"/>
    <NormalHL imageID="IMAGE_BUBBLE%(s)s_HL"/>
    <NormalRed imageID="IMAGE_BUBBLE%(s)s_RED"/>
    <MenuImage imageID="IMAGE_BUBBLE_MENU"/>
    <QuestionImage imageID="IMAGE_BUBBLE_QUESTION"/>
  </Images>
  <EtalonHeart>
    <NormalHeart imageID="IMAGE_BUBBLES_HEART"/>
    <AppearHeart imageID="IMAGE_BUBBLES_HEART_APPEAR" animationTime="0.3"/>
    <DisappearHeart imageID="IMAGE_BUBBLES_HEART_DISAPPEAR" animationTime="0.3"/>
  </EtalonHeart>
  <FoodPositions>
    <FoodPosition x="20" y="10" width="40" height="40"/>%(second)s
  </FoodPositions>
  <MenuPosition x="%(mx)d" y="12"/>
  <QuestionPosition x="%(mx)d" y="12"/>
  <Hearts>
%(hearts)s
  </Hearts>
  <BlinkColor red="120" green="200" blue="255"/>
  <!-- A cake of the bakery's stations is a 64 x 64 picture: this centres it above
       the hearts. A crown cake ("Cake") starts at the same place and is then centred
       on its own picture, a little lower. -->
  <ProductExceptions>
    <single x="-2" y="-16"/>
    <Cake x="-2" y="-16"/>
  </ProductExceptions>
  <TextOptions font="FONT_BUBBLE_LABEL" red="90" green="40" blue="20" alpha="255">
    <Point x="%(lx)d" y="50"/>
  </TextOptions>
</Bubble>
""" % {"s": "_BIG" if big else "", "hearts": hearts, "mx": w // 2 - 16,
       "second": '\n    <FoodPosition x="%d" y="%d" width="40" height="40"/>' % ((80, 10) if big else (20, -6)),
       "lx": w - 36}


BOX = """<BoxTemplate hideProductFrame="3" drawBackWallFrom="0" waitTime="0.5">
  <Images>
    <Animation imageID="IMAGE_BOX_ANIMATION"/>
    <BackWall imageID="IMAGE_BOX_BACK"/>
  </Images>
  <BackWallPosition x="0" y="0"/>
  <ProductPosition x="8" y="4"/>
  <ExchangePosition x="0" y="-4"/>
</BoxTemplate>
"""


# Six seats along the counter. Each seat's customer spot also takes the second half of
# a double customer, and carries the bubble, money and box spots at the same place,
# as the play screen's layout lists them; neighbours are the seats beside it.
def layout():
    lines = ['<?xml version="1.0"?>', "<!-- Six-seat customer layout. Made by tools/demo/customers.py. -->",
             "<Layout>", "  <customerslot>"]
    for i in range(6):
        x = 110 + i * 160
        neighbours = ",".join(str(n) for n in (i - 1, i + 1) if 0 <= n < 6)
        names = "customer_reserved doubleCustomer_reserved bubble money box"
        lines.append('    <WorkSpot index="%d" x="%d" y="600" x1="%d" y1="330" layer="%d" flip="%s" neighbor="%s" '
                     'allowed="%s"/>' % (i, x, x - 40, 20 + i, "true" if i % 2 else "false", neighbours, names))
    lines += ["  </customerslot>", "</Layout>", ""]
    return "\n".join(lines)


# Ten customers a few seconds apart; the fourth brings a child along, the seventh calls.
DAY_CUSTOMERS = [("Girl", 0, 2.0, 1), ("Boy", 1, 3.0, 1), ("Girl", 1, 2.5, 2), ("Boy", 0, 4.0, 1),
                 ("Girl", 0, 3.0, 1), ("Boy", 1, 2.0, 1), ("Caller", 0, 3.0, 1), ("Girl", 1, 2.0, 1),
                 ("Boy", 0, 3.5, 2), ("Girl", 0, 2.0, 1)]


def sublevel():
    lines = ['<?xml version="1.0"?>', "<!-- The customers' demo day. Made by tools/demo/customers.py. -->",
             '<Sublevel id="90" name="Customer day" maxCustomerCount="4">']
    for n, (name, difficulty, delta, items) in enumerate(DAY_CUSTOMERS):
        order = "<Orders>%s</Orders>" % ("<BirthdayCake/>" * items)
        extra = ""
        if name == "Caller":
            extra = "<Phone/>"
        if n == 3:
            extra = '<ChildCustomer name="Girl" difficulty="0">%s</ChildCustomer>' % order
        lines.append('  <Customer name="%s" difficulty="%d" deltaTime="%.1f">%s%s</Customer>'
                     % (name, difficulty, delta, order, extra))
    lines += ["</Sublevel>", ""]
    return "\n".join(lines)


def manifest():
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<ResourceManifest>", '  <Resources id="Customers">',
             '    <SetDefaults path="Data\\Images\\Customers" idprefix="IMAGE_"/>']
    for kind, _, _, _ in KINDS:
        for i in range(len(STATES)):
            lines.append('    <Image id="CUSTOMER_%s_%d" path="%s_%d" cols="%d"/>' % (kind.upper(), i, kind, i, CELS))
    for name in ["BUBBLE", "BUBBLE_HL", "BUBBLE_RED", "BUBBLE_BIG", "BUBBLE_BIG_HL", "BUBBLE_BIG_RED",
                 "BUBBLE_MENU", "BUBBLE_QUESTION", "BUBBLES_HEART"]:
        lines.append('    <Image id="%s" path="%s"/>' % (name, name.lower()))
    lines.append('    <Image id="BUBBLES_HEART_APPEAR" path="bubbles_heart_appear" rows="4"/>')
    lines.append('    <Image id="BUBBLES_HEART_DISAPPEAR" path="bubbles_heart_disappear" rows="4"/>')
    for i in range(3):
        lines.append('    <Image id="MONEY_%d" path="money_%d"/>' % (i, i))
        lines.append('    <Image id="MONEY_%d_HL" path="money_%d_hl"/>' % (i, i))
    lines.append('    <Image id="BOX_ANIMATION" path="box_animation" cols="4"/>')
    lines.append('    <Image id="BOX_BACK" path="box_back"/>')
    lines.append('    <SetDefaults path="Data\\Fonts" idprefix="FONT_"/>')
    lines.append('    <Font id="BUBBLE_LABEL" path="main_font.txt"/>')
    lines.append('    <SetDefaults path="Data\\Sounds\\Customers" idprefix=""/>')
    lines.append('    <Sound id="SOUND_CUSTOMER_DESCRIPTIONS" path="CustomerSounds.xml"/>')
    lines += ["  </Resources>", "</ResourceManifest>", ""]
    return "\n".join(lines)


def sound_list():
    return _writers.sound_list(SOUNDS, "Customers")


def main(root):
    b = _base()
    for kind, _, coat, skin in KINDS:
        for i in range(len(STATES)):
            b.write_png("Images/Customers/%s_%d.png" % (kind, i), *figure(coat, skin, i))
        b.save_text("Resources/Customers/Sequences/%s.xml" % kind, sequence(kind))
    b.write_png("Images/Customers/bubble.png", *panel(100, 84, (255, 255, 255), (120, 120, 140)))
    b.write_png("Images/Customers/bubble_hl.png", *panel(100, 84, (255, 250, 210), (200, 170, 60)))
    b.write_png("Images/Customers/bubble_red.png", *panel(100, 84, (255, 190, 190), (200, 40, 40)))
    b.write_png("Images/Customers/bubble_big.png", *panel(150, 84, (255, 255, 255), (120, 120, 140)))
    b.write_png("Images/Customers/bubble_big_hl.png", *panel(150, 84, (255, 250, 210), (200, 170, 60)))
    b.write_png("Images/Customers/bubble_big_red.png", *panel(150, 84, (255, 190, 190), (200, 40, 40)))
    b.write_png("Images/Customers/bubble_menu.png", *panel(32, 40, (250, 240, 200), (140, 90, 40)))
    b.write_png("Images/Customers/bubble_question.png", *panel(32, 40, (200, 220, 255), (40, 70, 160)))
    b.write_png("Images/Customers/bubbles_heart.png", *heart(14, (220, 30, 50)))
    b.write_png("Images/Customers/bubbles_heart_appear.png", *heart(14, (240, 80, 90), 4, True))
    b.write_png("Images/Customers/bubbles_heart_disappear.png", *heart(14, (150, 20, 30), 4, False))
    for i, count in enumerate((2, 4, 7)):
        b.write_png("Images/Customers/money_%d.png" % i, *coins(count, False))
        b.write_png("Images/Customers/money_%d_hl.png" % i, *coins(count, True))
    b.write_png("Images/Customers/box_animation.png", *box_shape(56, 48, (190, 140, 80), 4))
    b.write_png("Images/Customers/box_back.png", *box_shape(56, 48, (150, 105, 60)))
    for alias, (freqs, seconds) in sorted(SOUNDS.items()):
        b.save("Sounds/Customers/%s.wav" % alias.lower(), tone(freqs, seconds))
    b.save_text("Sounds/Customers/CustomerSounds.xml", sound_list())
    b.save_text("Resources/Customers/CustomerResources.xml", manifest())
    b.save_text("Resources/Customers/CustomerTemplates.xml", TEMPLATES)
    b.save_text("Resources/Customers/CustomerDifficulties.xml", DIFFICULTIES)
    b.save_text("Resources/Customers/Bubbles/TPSBubble.xml", bubble(False))
    b.save_text("Resources/Customers/Bubbles/TPSBubbleBig.xml", bubble(True))
    b.save_text("Resources/Customers/Boxes/TPS_Box.xml", BOX)
    b.save_text("Resources/Customers/DemoLayout.xml", layout())
    b.save_text("Resources/Customers/DemoSublevel.xml", sublevel())
