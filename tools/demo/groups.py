"""Demo content of the group, arrival and tutorial behaviours: a sublevel of thirty
customers on the six seats that between them carry all 26 behaviours (a tutorial
stretch held by a Tutorialman and a ScenarioHolder, a Twiner pair, a phone caller and
a double customer among them), the Lena template with its TV preference, and tones for
the Politician's, the Cameraman's and the Fireman's sounds. The sounds join the
customers' manifest (group "Customers"). tools/make_demo_data.py runs main() after the
behaviours' module."""
from demo import draw as _draw
from demo import writers as _writers

SOUNDS = {
    "SOUND_ID_POLITICIANHEART": ([523, 784, 1046], 0.5), "SOUND_ID_FILMING": ([1760, 1760, 2217], 0.3),
    "SOUND_ID_FIREMAN": ([466, 932], 0.6),
}

LENA = """  <Customer id="4" name="Lena" fullName="Lena who likes the cooking channel" sound="SOUND_GIRL_ENTERS">
    <Properties startHearts="5" heartRate="12.0" tip="0.5" treatReaction="1" tvPreferernce="3"/>
    <Animation sequenceFile="Data/Resources/Customers/Sequences/lena.xml"/>
  </Customer>
"""


def lena_sequence(text):
    """The girl's pictures (`text`, her sequence file), with slow special animations
    (2 s each) so that a camera has time to turn."""
    text = text.replace('<Image id="ID_SPECIAL" image="IMAGE_CUSTOMER_GIRL_8">\n      <Timing fps="8"/>',
                        '<Image id="ID_SPECIAL" image="IMAGE_CUSTOMER_GIRL_8">\n      <Timing fps="2"/>')
    text = text.replace('<Image id="ID_SPECIAL2" image="IMAGE_CUSTOMER_GIRL_9">\n      <Timing fps="8"/>',
                        '<Image id="ID_SPECIAL2" image="IMAGE_CUSTOMER_GIRL_9">\n      <Timing fps="2"/>')
    return text

# (template, difficulty, seconds after the previous one, seat or None, behaviours, extra
# children). The order watcher comes first, so that the display stand still holds its product;
# the next two are the tutorial stretch.
GUESTS = [
    ("Boy", 0, 1.0, None, '<DCWatcher/>', ""),
    ("Girl", 0, 1.5, None, '<Tutorialman/>', ""),
    ("Boy", 0, 1.5, None, '<ScenarioHolder/>', ""),
    ("Girl", 0, 1.5, None, '<VIP timeBeforeMenu="2.0" timeAfterMenu="3.0"/>', ""),
    ("Boy", 0, 1.5, None, '<MiraLover/>', ""),
    ("Girl", 0, 1.5, None, '<Politician/>', ""),
    ("Boy", 0, 1.5, None, '<HeartGiver hearts="5"/>', ""),
    ("Lena", 0, 1.5, None, '<Lena favoriteChanelID="3"/>', ""),
    ("Girl", 0, 1.5, None, '<FortuneTeller/>', ""),
    ("Lena", 0, 1.5, None, '<Cameraman/>', ""),
    ("Boy", 0, 1.5, 2, '<Stuntman/>', ""),
    ("Girl", 0, 0.5, 3, '<Fireman patience="4.0"/>', ""),
    ("Girl", 0, 1.5, None, '<Jack/>', ""),
    ("Boy", 0, 1.5, None, '<Disliker name="GIRL" value="2"/>', ""),
    ("Girl", 1, 1.5, 1, '<Pirate patience="2.0" killTime="1.0"/>', ""),
    ("Boy", 0, 1.5, None, '<SomebodyLover hearts="5" name="girl"/>', ""),
    ("Girl", 0, 1.5, None, '<SRStarter wait="1.0"/>', ""),
    ("Boy", 0, 1.5, None, '<MoneyGrabber grabTimer="0.5"/>', ""),
    ("Girl", 0, 1.5, None, '<Ninja patience="2.0" action="1.0"/>', ""),
    ("Boy", 0, 1.5, None, '<Freezer patience="1.0"/>', ""),
    ("Girl", 0, 1.5, None, '<Dude minTips="2" maxTips="3"/>', ""),
    ("Boy", 0, 1.5, None, '<MenuHelper leftTimer="1.0" rightTimer="1.0"/>', ""),
    ("Girl", 1, 1.5, 5, '<HeartRemover hearts="3" patience="1.0"/>', ""),
    ("Boy", 0, 1.5, None, '<CopyOrder actionTime="1.0"/>', ""),
    ("Girl", 0, 1.5, None, '<Twiner linkWith="Boy" waitTime="1.0"/>', ""),
    ("Boy", 0, 0.5, None, '<Twiner linkWith="Girl" waitTime="1.0"/>', ""),
    ("Caller", 0, 1.5, None, "", "<Phone/>"),
    ("Boy", 0, 1.5, None, "", '<ChildCustomer name="Girl" difficulty="0"><Orders><BirthdayCake/></Orders></ChildCustomer>'),
    ("Girl", 1, 1.5, None, "", ""),
    # Last and well after the others, since it turns everyone present into a plain boy.
    ("Girl", 0, 50.0, None, '<Mutator mutateTo="Boy" patience="3.0" actionWaiting="1.0"/>', ""),
]


def sublevel():
    lines = ['<?xml version="1.0"?>',
             "<!-- Thirty guests with every behaviour. Made by tools/demo/groups.py. -->",
             '<Sublevel id="91" name="Every guest" time="300" goal="300" supergoal="500" maxCustomerCount="6">',
             "    <InteriorFolder>Bakery</InteriorFolder>",
             "    <EquipmentFolder>Bakery</EquipmentFolder>",
             "    <MainCharacter>Mira</MainCharacter>"]
    for name, difficulty, delta, seat, unique, extra in GUESTS:
        position = ' specialPosition="%d"' % seat if seat is not None else ""
        inner = "<Orders><BirthdayCake/></Orders>"
        if unique:
            inner += "<UniqueData>%s</UniqueData>" % unique
        lines.append('    <Customer name="%s" difficulty="%d" deltaTime="%.1f"%s>%s%s</Customer>'
                     % (name, difficulty, delta, position, inner, extra))
    lines += ["</Sublevel>", ""]
    return "\n".join(lines)


def sound_list():
    return _writers.sound_list(SOUNDS, "Customers")


def manifest(behaviours_manifest):
    """The behaviours' manifest with this module's sound list added."""
    line = '    <Sound id="SOUND_GROUP_DESCRIPTIONS" path="GroupSounds.xml"/>\n'
    return behaviours_manifest.replace("  </Resources>", line + "  </Resources>")


def templates(text):
    return text.replace("</Customers>", LENA + "</Customers>")


def main(root):
    b = _draw
    for alias, (freqs, seconds) in sorted(SOUNDS.items()):
        b.save("Sounds/Customers/%s.wav" % alias.lower(), _writers.tone(freqs, seconds))
    b.save_text("Sounds/Customers/GroupSounds.xml", sound_list())
    b.save_text("Resources/Customers/CustomerResources.xml",
                manifest(b.written_text("Resources/Customers/CustomerResources.xml")))
    b.save_text("Resources/Customers/CustomerTemplates.xml",
                templates(b.written_text("Resources/Customers/CustomerTemplates.xml")))
    b.save_text("Resources/Customers/Sequences/lena.xml",
                lena_sequence(b.written_text("Resources/Customers/Sequences/girl.xml")))
    # Kept beside the customers, not among the days, until a level lists it.
    b.save_text("Resources/Customers/Sublevels/EveryGuest.xml", sublevel())
