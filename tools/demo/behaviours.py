"""Demo content of the customer behaviours: the ice, lock, mutation and delirium
effect files with their drawn pictures (the mutation one frame per row), the smoke of
the Girl and Boy templates with its picture, tones for the behaviours' sounds and a
sublevel that seats a Freezer, a Ninja, a money grabber, a pirate and a Mutator with
a plain customer on the six seats. Its pictures and sounds join the customers'
manifest (group "Customers"). tools/make_demo_data.py runs main() after the
customers' module."""
import math

from demo import draw as _draw
from demo import writers as _writers


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def ice_block(w, h):
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            edge = min(x, y, w - 1 - x, h - 1 - y)
            shine = 0.5 + 0.5 * math.sin((x + y) / 9.0)
            alpha = 150 if edge > 3 else 220
            px[y * w + x] = b.mix((150, 210, 255), (255, 255, 255), 0.4 * shine) + (alpha,)
    return w, h, px


def star(size, cels):
    b = _base()
    px = b.canvas(size * cels, size)
    for cel in range(cels):
        r = size / 2 * (0.4 + 0.6 * abs(math.sin(cel / cels * math.pi)))
        for y in range(size):
            for x in range(size):
                dx, dy = abs(x + 0.5 - size / 2), abs(y + 0.5 - size / 2)
                if dx * dy < r and dx + dy < r * 1.5:
                    px[y * size * cels + cel * size + x] = (255, 255, 230, 255)
    return size * cels, size, px


def padlock(w, h):
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            body = y >= h * 0.45 and 2 <= x < w - 2
            shackle = y < h * 0.5 and abs(math.hypot(x - w / 2, y - h * 0.45) - w * 0.3) < 2.5
            if body:
                px[y * w + x] = b.mix((200, 160, 40), (120, 90, 20), (y / h - 0.45)) + (255,)
            elif shackle:
                px[y * w + x] = (150, 150, 160, 255)
    return w, h, px


def swirl_rows(size, rows):
    """One frame per row: a ring that opens and fades."""
    b = _base()
    px = b.canvas(size, size * rows)
    for row in range(rows):
        radius = size * (0.15 + 0.08 * row)
        alpha = b.clamp(255 * (1 - row / rows))
        for y in range(size):
            for x in range(size):
                d = math.hypot(x - size / 2, y - size / 2)
                if abs(d - radius) < 3:
                    px[(row * size + y) * size + x] = (190, 90, 230, alpha)
    return size, size * rows, px


def puff(w, h):
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            cov = max(b.disc_coverage(x, y, cx, cy, 14, 12) for cx, cy in ((16, 30), (32, 22), (48, 30), (32, 38)))
            if cov > 0:
                px[y * w + x] = (110, 110, 120, b.clamp(200 * cov))
    return w, h, px


def symbol(kind, size=32):
    """A delirium picture: a circle, a triangle or a square."""
    b = _base()
    px = b.canvas(size, size)
    colour = [(240, 120, 40), (60, 180, 90), (80, 110, 230)][kind]
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5 - size / 2, y + 0.5 - size / 2
            inside = [math.hypot(cx, cy) < size * 0.4, cy > -size * 0.4 and abs(cx) < (cy + size * 0.4) * 0.55,
                      max(abs(cx), abs(cy)) < size * 0.35][kind]
            if inside:
                px[y * size + x] = colour + (255,)
    return size, size, px


SOUNDS = {
    "SOUND_ID_BLUEBUBBLE": ([880, 1175], 0.2), "SOUND_ID_FREEZE": ([1568, 2093], 0.5),
    "SOUND_ID_NINJASMOKE": ([150, 160], 0.5), "SOUND_ID_STEAL": ([740, 494], 0.3),
    "SOUND_ID_MATCHORDER": ([659, 988], 0.3), "SOUND_ID_CUPID_LINK": ([784, 1046, 1318], 0.6),
    "SOUND_ID_PIRATESCARE": ([110, 117], 0.6), "SOUND_ID_TRANSFORM": ([330, 415, 494], 0.7),
}

IMAGES = [("ICE", "ice", ""), ("ICE_STAR", "ice_star", ' cols="4"'), ("LOCK", "lock", ""),
          ("MUTATION", "mutation", ' rows="5"'), ("SMOKE", "smoke", ""),
          ("DELIRIUM_0", "delirium_0", ""), ("DELIRIUM_1", "delirium_1", ""), ("DELIRIUM_2", "delirium_2", "")]

# The ice melts slowly, over nine seconds: long enough for the guest who takes a
# Freezer's seat to come in while it stands.
ICE = """<Ice timeToFreazing="0.5" timeToUnfreaze="9.0" imageID="IMAGE_ICE" x="0" y="4">
  <IceStars>
    <Star x="6" y="10" imageID="IMAGE_ICE_STAR" sequence="0,1,2,3"/>
    <Star x="50" y="40" imageID="IMAGE_ICE_STAR" sequence="2,3,0,1"/>
    <Star x="20" y="96" imageID="IMAGE_ICE_STAR" sequence="1,2,3,0"/>
  </IceStars>
</Ice>
"""

LOCKER = """<CustomerLocker>
  <Animation imageID="IMAGE_LOCK" x="34" y="20" animationTime="0.4" maxZoom="1.0"/>
  <DoubleBubbleAnimationPos x="59" y="20"/>
</CustomerLocker>
"""

MUTATION = """<Mutation x="0" y="-64" animationTime="1.0" imageID="IMAGE_MUTATION"/>
"""

# The delirium's cycle has a step for each listed picture: the first shows the guest's
# real order, the others the triangle and the square, each centred on the point given
# (the shapes are 32 by 32). The circle, last, makes the third step and is never drawn.
DELIRIUM = """<Delirium timeToSequence="5.0" drawOrder="true" x="50" y="28">
  <IMAGE_DELIRIUM_1/>
  <IMAGE_DELIRIUM_2/>
  <IMAGE_DELIRIUM_0/>
</Delirium>
"""

SMOKE = """    <Smoke timeToSmoke="6.0">
      <Sequence timeToWinking="2.0">1,1,0,0,1,0</Sequence>
      <Image imageID="IMAGE_SMOKE" x="0" y="20"/>
      <SmokeColor red="90" green="90" blue="100" alpha="255"/>
    </Smoke>
"""

SUBLEVEL = """<Sublevel id="9" name="Special guests" time="180" goal="120" supergoal="200" maxCustomerCount="6">
    <InteriorFolder>Bakery</InteriorFolder>
    <EquipmentFolder>Bakery</EquipmentFolder>
    <MainCharacter>Baker</MainCharacter>
    <Customer name="Girl" difficulty="0" deltaTime="0" specialPosition="0" />
    <Customer name="Boy" difficulty="0" deltaTime="1" specialPosition="1">
        <UniqueData><Freezer patience="4.0" /></UniqueData>
    </Customer>
    <Customer name="Girl" difficulty="0" deltaTime="1" specialPosition="2">
        <UniqueData><Ninja patience="6.0" action="1.0" /></UniqueData>
    </Customer>
    <Customer name="Boy" difficulty="0" deltaTime="1" specialPosition="3">
        <UniqueData><MoneyGrabber grabTimer="2.0" /></UniqueData>
    </Customer>
    <Customer name="Girl" difficulty="1" deltaTime="1" specialPosition="4">
        <UniqueData><Pirate patience="2.0" killTime="1.0" /></UniqueData>
    </Customer>
    <Customer name="Boy" difficulty="0" deltaTime="1" specialPosition="5">
        <UniqueData>
            <Mutator mutateTo="Girl" patience="8.0" actionWaiting="1.5">
                <MutantUniqueData><SRStarter wait="1.0" /></MutantUniqueData>
            </Mutator>
        </UniqueData>
    </Customer>
</Sublevel>
"""


def sound_list():
    return _writers.sound_list(SOUNDS, "Customers")


def manifest(customers_manifest):
    """The customers' manifest with the behaviours' pictures and sound list added."""
    lines = ['    <SetDefaults path="Data\\Images\\Customers" idprefix="IMAGE_"/>']
    for ident, path, extra in IMAGES:
        lines.append('    <Image id="%s" path="%s"%s/>' % (ident, path, extra))
    lines.append('    <SetDefaults path="Data\\Sounds\\Customers" idprefix=""/>')
    lines.append('    <Sound id="SOUND_BEHAVIOUR_DESCRIPTIONS" path="BehaviourSounds.xml"/>')
    return customers_manifest.replace("  </Resources>", "\n".join(lines) + "\n  </Resources>")


def templates(text):
    """The customers' templates, the Girl and the Boy with their smoke."""
    for name in ("Girl", "Boy"):
        start = text.index('name="%s"' % name)
        end = text.index("  </Customer>", start)
        text = text[:end] + SMOKE + text[end:]
    return text


def main(root):
    b = _base()
    b.write_png("Images/Customers/ice.png", *ice_block(64, 120))
    b.write_png("Images/Customers/ice_star.png", *star(12, 4))
    b.write_png("Images/Customers/lock.png", *padlock(32, 40))
    b.write_png("Images/Customers/mutation.png", *swirl_rows(96, 5))
    b.write_png("Images/Customers/smoke.png", *puff(64, 56))
    for i in range(3):
        b.write_png("Images/Customers/delirium_%d.png" % i, *symbol(i))
    for alias, (freqs, seconds) in sorted(SOUNDS.items()):
        b.save("Sounds/Customers/%s.wav" % alias.lower(), _writers.tone(freqs, seconds))
    b.save_text("Sounds/Customers/BehaviourSounds.xml", sound_list())
    b.save_text("Resources/Customers/CustomerResources.xml",
                manifest(b.written_text("Resources/Customers/CustomerResources.xml")))
    b.save_text("Resources/Customers/CustomerTemplates.xml",
                templates(b.written_text("Resources/Customers/CustomerTemplates.xml")))
    b.save_text("Resources/Customers/Ice.xml", ICE)
    b.save_text("Resources/Customers/CustomerLockerBakery.xml", LOCKER)
    b.save_text("Resources/Customers/Mutation.xml", MUTATION)
    b.save_text("Resources/Customers/Delirium.xml", DELIRIUM)
    # Kept beside the customers, not among the days, until a level lists it.
    b.save_text("Resources/Customers/Sublevels/SpecialGuests.xml", SUBLEVEL)
