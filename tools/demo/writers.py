"""The bottom of the demo tools: the file writers every module shares (PNG, grey PNG,
TGA, GIF, files handed to ImageMagick's convert, bytes and texts below the data folder,
play-screen layouts and day files), the texts this run wrote, for a module that builds on
another's file, and the manifest fragments that one module writes into another's files.
It imports no other demo module, so any of them can use it."""
import io
import math
import os
import struct
import subprocess
import tempfile
import wave
import zlib
from xml.etree import ElementTree

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def write_png(path, width, height, pixels):
    """pixels: list of (r, g, b, a) rows top to bottom, width * height entries."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    save(path, data)


def write_grey_png(path, width, height, values):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += bytes(values[y * width:(y + 1) * width])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    save(path, data)


def write_tga(path, width, height, pixels):
    """Uncompressed 32-bit TGA with a top-left origin, the form the loader reads."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8 | 0x20)
    body = bytearray()
    for r, g, b, a in pixels:
        body += bytes((b, g, r, a))
    save(path, header + bytes(body))


def write_gif(path, width, height, pixels):
    """One frame, a palette of at most 255 colours plus a transparent entry 0. Pixels
    with alpha below 128 are transparent; colours are quantised to 6-7-6 levels."""
    palette = [(0, 0, 0)]
    index = {}
    indices = []
    for r, g, b, a in pixels:
        if a < 128:
            indices.append(0)
            continue
        key = (r // 43 * 43, g // 37 * 37, b // 43 * 43)
        if key not in index:
            if len(palette) == 256:
                raise ValueError("too many colours for %s" % path)
            index[key] = len(palette)
            palette.append(key)
        indices.append(index[key])
    while len(palette) < 256:
        palette.append((0, 0, 0))

    # LZW with 9-bit codes and a clear code often enough that the table never grows.
    codes = [256]
    for n, value in enumerate(indices):
        if n and n % 250 == 0:
            codes.append(256)
        codes.append(value)
    codes.append(257)
    bits = nbits = 0
    stream = bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            stream.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        stream.append(bits & 0xFF)

    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for colour in palette:
        data += bytes(colour)
    data += bytes((0x21, 0xF9, 4, 1, 0, 0, 0, 0))  # transparency: entry 0
    data += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    data.append(8)
    for i in range(0, len(stream), 255):
        block = stream[i:i + 255]
        data.append(len(block))
        data += block
    data += b"\x00\x3b"
    save(path, bytes(data))


def write_by_convert(path, width, height, pixels, *options):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.png")
        write_png(source, width, height, pixels)
        target = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subprocess.run(["convert", source, *options, target], check=True)


def save(path, data):
    target = path if os.path.isabs(path) else os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


# The texts saved in this run, by their full path, each in the order they were written: a
# module that builds on a file another owns (a manifest it extends, a dialog it adapts) reads
# it here, never from the other module.
_WRITTEN = {}


def _remember(target, text):
    _WRITTEN.setdefault(os.path.normpath(target), []).append(text)


def written_text(path, first=False):
    """The text this run saved last at `path` below the data folder, or with `first` the one
    its owner wrote before others added to it. Its owner runs first; a file not written yet
    is an error, so a stale copy on disk is never built on."""
    key = os.path.normpath(path if os.path.isabs(path) else os.path.join(ROOT, path))
    if key not in _WRITTEN:
        raise LookupError("%s is not written yet in this run: the module that makes it runs first" % path)
    return _WRITTEN[key][0 if first else -1]


def save_text(path, text):
    save(path, text.replace("\n", "\r\n").encode("ascii"))
    _remember(path if os.path.isabs(path) else os.path.join(ROOT, path), text)


# ---- writers that take their folder and a pixel function

def save_under(root, path, data):
    target = os.path.join(root, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(data)


def save_text_under(root, path, text):
    save_under(root, path, text.replace("\n", "\r\n").encode("ascii"))
    _remember(os.path.join(root, path), text)


# The drawing layers of a room whose guests wait along a serving line: the back wall,
# the room behind the seats, the heroine on the serving line (her middle at 480 or
# lower), the front. The guests are held on the layer behind her, so she and what she
# carries are never hidden by a guest, and the bubbles on a layer over every band of the
# room (under the closing sign's), so no one's head hides a bubble's hearts or cakes,
# wherever she walks.
SERVING_BANDS = (0, 450, 480, 620)
GUEST_LAYER, BUBBLE_LAYER = 1, 9


def spot_layer(allow):
    if allow == "bubble":
        return BUBBLE_LAYER
    if allow in ("customer", "doubleCustomer", "customer, doubleCustomer"):
        return GUEST_LAYER
    return -1


def serving_layout_xml(waypoints, links, spots, neighbours):
    """layout_xml with the serving line's layers."""
    return layout_xml(waypoints, links, spots, neighbours, SERVING_BANDS, spot_layer)


def layout_xml(waypoints, links, spots, neighbours, bands=(0, 450, 620), layer_of=None):
    """A play screen's layout: the heroine's way-points with their links, and the work spots
    (id, x, y, allow, default, nearest[, x1, y1]), each next to its `neighbours` entry.
    layer_of(allow) gives a spot's layer; without it every spot takes the band of its height."""
    lines = ['<?xml version="1.0"?>', "<Layout>", '  <DefaultCharacterPoint spot_index="1"/>',
             '  <Layers amount="%d">' % len(bands)]
    lines += ['    <Band id="%d" val="%d"/>' % (i, val) for i, val in enumerate(bands)]
    lines += ["  </Layers>", '  <Paths nodes="%d">' % len(waypoints)]
    for i, ((x, y), linked) in enumerate(zip(waypoints, links)):
        lines.append('    <Node id="%d" x="%d" y="%d" path="%s"/>' % (i, x, y, linked))
    lines += ["  </Paths>", '  <WorkSpots amount="%d">' % len(spots)]
    for i, x, y, allow, default, nearest, *second in spots:
        extra = ' default="%s"' % default if default else ""
        if second:
            extra += ' x1="%d" y1="%d"' % tuple(second)
        if i in neighbours:
            extra += ' neighbor="%s"' % neighbours[i]
        orient = ' orientation="topleft"' if i < 3 or allow in ("fridge", "oven", "froster", "mirastation") else ""
        lines.append('    <Spot id="%d" layer="%d" x="%d" y="%d" nearest="%s" allow="%s"%s%s/>'
                     % (i, layer_of(allow) if layer_of else -1, x, y, nearest, allow, orient, extra))
    lines += ["  </WorkSpots>", "</Layout>", ""]
    return "\n".join(lines)


def bakery_screen_pictures(manifest):
    """The picture lines of the bakery screen's `manifest` but its room's: the other
    locations show those pictures under ids of their own, beside a room of their own."""
    head = 'idprefix="IMAGE_BAKERY_"/>\n'
    start = manifest.index(head) + len(head)
    end = manifest.index("    <SetDefaults", start)
    return "".join(line for line in manifest[start:end].splitlines(True) if '<Image id="ROOM" ' not in line)


def read_layout(text):
    """The way-points, their links and the work spots of a layout layout_xml() wrote, in
    the form it takes them: another location can stand in one location's layout."""
    root = ElementTree.fromstring(text)
    nodes = root.find("Paths").findall("Node")
    spots = []
    for spot in root.find("WorkSpots").findall("Spot"):
        a = spot.attrib
        second = (int(a["x1"]), int(a["y1"])) if "x1" in a else ()
        spots.append((int(a["id"]), int(a["x"]), int(a["y"]), a["allow"], a.get("default", ""), a["nearest"]) + second)
    return [(int(n.get("x")), int(n.get("y"))) for n in nodes], [n.get("path") for n in nodes], spots


def encode_png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a); returns the bytes of the PNG file."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def sound_list(aliases, folder, comment=None):
    """A sound list: each alias's file is its name in lower case in Data\\Sounds\\<folder>."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>'] + ([comment] if comment else []) + ["<Sounds>"]
    for alias in sorted(aliases):
        lines.append('  <sound alias="%s">' % alias)
        lines.append('    <file FadeInSpeed="0">Data\\Sounds\\%s\\%s</file>' % (folder, alias.lower()))
        lines.append("  </sound>")
    lines += ["</Sounds>", ""]
    return "\n".join(lines)


# ---- the stations' manifest fragments, joined into the bakery's equipment files

def eq_button(food, x, y, command, ident=1, extra="", images=("IMAGE_EQUIPMENT_BUTTON", "IMAGE_EQUIPMENT_BUTTON_HL"),
              icon=None):
    """A station's button at (x, y) for `food` that runs `command` on either click, in the
    stations' button pictures unless `images` names others; `icon` is the picture the
    station shows of what it works on."""
    lines = ['      <EqButton id="%d" foodDefinition="%s" x="%d" y="%d"%s>' % (ident, food, x, y, extra),
             "        <LeftClickCommand>%s</LeftClickCommand>" % command,
             "        <RightClickCommand>%s</RightClickCommand>" % command,
             "        <Images>",
             '          <ButtonImage id="%s"/>' % images[0],
             '          <HiliteImage id="%s"/>' % images[1]]
    if icon:
        lines.append('          <ImageWorkingIcon id="%s"/>' % icon)
    return "\n".join(lines + ["        </Images>", "      </EqButton>", ""])


BRK_FRAGMENT = """  <!-- The fridge: three shelves that keep cakes overnight. Made by tools/demo/fridge.py. -->
  <Fridge2 itCompulsory="true" productType="Cake">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_FRIDGE"/>
      <ImageHL id="IMAGE_EQUIPMENT_FRIDGE_HL"/>
      <ImageBroken id="IMAGE_EQUIPMENT_FRIDGE_BROKEN"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="12" y="20" width="96" height="44" scale="0.5">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
      <ProductTray id="1" x="12" y="70" width="96" height="44" scale="0.5">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
      <ProductTray id="2" x="12" y="120" width="96" height="44" scale="0.5">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
    </ProductTrays>
  </Fridge2>
"""


BRK_DESCRIPTION_FRAGMENT = """  <Fridge2>
    <Group>fridge</Group>
    <Price>100</Price>
    <SellPrice>50</SellPrice>
    <TimeToWork>1</TimeToWork>
  </Fridge2>
"""


# The button puts the carried layer on and starts the icing; the tray hands the cake
# back (or takes one put down).
FROSTER_FRAGMENT = """  <!-- The icing counter: a cake layer put on it gets a coat of lemon icing.
       Made by tools/demo/froster.py. -->
  <Froster productType="frosting" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_FROSTER_STATION"/>
      <ImageHL id="IMAGE_FROSTER_STATION_HL"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="16" y="8" width="118" height="70">
        <ProductOffset x="10" y="0"/>
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
    </ProductTrays>
    <Statusbars>
      <Statusbar id="0" imageID="IMAGE_EQUIPMENT_BAR" x="35" y="-20" productName="frosting"/>
    </Statusbars>
    <EqButtons>
""" + eq_button("Lemon", 56, 96, "put_create") + """    </EqButtons>
  </Froster>
"""


FROSTER_DESCRIPTION_FRAGMENT = """  <Froster>
    <Group>froster</Group>
    <Text>Icing counter</Text>
    <Price>30</Price>
    <SellPrice>15</SellPrice>
    <TimeToWork>2</TimeToWork>
  </Froster>
"""


SERVER_BAKERY_FRAGMENT = """  <!-- Serves three customers by itself, then goes back to the shop. -->
  <AutoServer count="3" sound="SOUND_PICKUP">
    <Autoserver/>
    <Images>
      <Active>IMAGE_EQUIPMENT_SERVER</Active>
      <Inactive>IMAGE_EQUIPMENT_SERVER_AWAY</Inactive>
    </Images>
    <Icon imageID="IMAGE_EQUIPMENT_SERVER_ICON" x="-20" y="-20" layer="4"/>
  </AutoServer>
"""


SERVICE_BAKERY_FRAGMENT = """  <!-- Takes what the heroine throws away, at the product's price. -->
  <Trash>
    <Trash/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_TRASH"/>
      <Animation id="IMAGE_EQUIPMENT_TRASH_LID" sequence="0 1 2 3"/>
    </Images>
  </Trash>
  <!-- Rings with cake orders from customers who never come in; it stands where a day
       bought it. -->
  <Phone ringTime="10" failCallTime="2" itCompulsory="true">
    <Phone/>
    <AnswerCommand>answer</AnswerCommand>
    <GiveOrderCommand>put</GiveOrderCommand>
    <Images>
      <Image id="IMAGE_EQUIPMENT_PHONE"/>
      <Sequence timeToSequence="0.4" sequence="0 1 0 1">
        <!-- the phone shaking left, then right -->
        <IMAGE_EQUIPMENT_PHONE_RING_0/>
        <IMAGE_EQUIPMENT_PHONE_RING_1/>
      </Sequence>
    </Images>
  </Phone>
  <!-- Noise until a channel button is pressed; fans of a channel gain a heart. It stands
       where a day bought it. -->
  <TV hearts="1" itCompulsory="true">
    <TV/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_TV"/>
    </Images>
    <AnimationRect>16 14 130 86</AnimationRect>
    <Chanel chanelID="0" isNoise="true" chanelTime="5">
      <ChanelAnimation animationID="IMAGE_EQUIPMENT_TV_NOISE" timeToAnimation="0.2"/>
    </Chanel>
    <Chanel chanelID="1" chanelTime="8">
      <ChanelAnimation animationID="IMAGE_EQUIPMENT_TV_SUN" timeToAnimation="3"/>
      <Button buttonImageID="IMAGE_EQUIPMENT_TV_BUTTON_1" x="147" y="19"/>
    </Chanel>
    <Chanel chanelID="2" chanelTime="8" broken="true">
      <ChanelAnimation animationID="IMAGE_EQUIPMENT_TV_SEA" timeToAnimation="3"/>
      <Button buttonImageID="IMAGE_EQUIPMENT_TV_BUTTON_2" x="147" y="49"/>
    </Chanel>
    <!-- The cooking channel has no button: only a fan of it turns the TV to it. -->
    <Chanel chanelID="3" chanelTime="8">
      <ChanelAnimation animationID="IMAGE_EQUIPMENT_TV_COOKING" timeToAnimation="3"/>
    </Chanel>
  </TV>
"""


SERVICE_DESCRIPTION_FRAGMENT = """  <Trash>
    <Group>trash</Group>
    <Price>20</Price>
    <TimeToWork>1</TimeToWork>
  </Trash>
  <Phone>
    <Group>phone</Group>
    <Price>150</Price>
    <TimeToWork>1</TimeToWork>
  </Phone>
  <TV>
    <Group>tv</Group>
    <Price>200</Price>
    <TimeToWork>1</TimeToWork>
  </TV>
"""


INTERIOR_DESCRIPTION_FRAGMENT = """  <FlourSack>
    <Group>floursack</Group>
    <Price>0</Price>
    <TimeToWork>1</TimeToWork>
  </FlourSack>
"""


# A compulsory generator for the bakery screen: a sack of cookie dough.
INTERIOR_EQUIPMENT_FRAGMENT = """  <!-- A sack of dough: a click hands out a cookie. Made by tools/demo/interior.py. -->
  <FlourSack itCompulsory="true" productType="Cookie">
    <ClickGenerator/>
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_CRATE"/>
      <ImageHL id="IMAGE_EQUIPMENT_CRATE_HL"/>
    </Images>
    <!-- The whole sack takes the click and sends the heroine to fetch the dough. -->
    <ProductTrays>
      <ProductTray id="0" x="0" y="0" width="110" height="80">
        <LeftClickCommand>get</LeftClickCommand>
        <RightClickCommand>get</RightClickCommand>
      </ProductTray>
    </ProductTrays>
    <Tutorial first_time="TutorialFirstTimeFlourSack"/>
  </FlourSack>
"""


DECORATION_STATION = """  <!-- The heroine's decoration station: a frosted cake on its turntable is
       decorated in the "SDD" dialog. Made by tools/demo/decoration.py. Its product
       type is the kind of component its decorations put on, so the level's food
       table offers its cherry as a topper. -->
  <MiraStation productType="Topper" itCompulsory="true">
    <MiraStation/>
    <Images>
      <Image id="IMAGE_DECORATION_STATION"/>
      <ImageHL id="IMAGE_DECORATION_STATION_HL"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="58" y="28" width="64" height="64">
        <LeftClickCommand>getput</LeftClickCommand>
        <RightClickCommand>getput</RightClickCommand>
      </ProductTray>
    </ProductTrays>
    <!-- The button sends the heroine to decorate: she puts down the cake she carries,
         and the dialog opens when she arrives. -->
    <EqButtons>
""" + eq_button("Cherry", 72, 134, "put_create") + """    </EqButtons>
    <Segments>
      <Cherry/>
      <Rose/>
    </Segments>
    <FrostImages>
      <!-- By the cake (its component of kind "cake") and its coat: the picture the
           dialog's cake place shows, its top under the points of the decoration's
           segments; the finished decoration's particles run round its outline. -->
      <Vanilla>
        <Pink x="100" y="90">IMAGE_DECORATION_FROST_VANILLA</Pink>
        <Lemon x="100" y="90">IMAGE_DECORATION_FROST_LEMON</Lemon>
      </Vanilla>
      <Chocolate>
        <Pink x="100" y="90">IMAGE_DECORATION_FROST_CHOCOLATE</Pink>
        <Lemon x="100" y="90">IMAGE_DECORATION_FROST_CHOCOLATE_LEMON</Lemon>
      </Chocolate>
    </FrostImages>
    <PuffAnimation x="50" y="-50" animationID="IMAGE_DECORATION_PUFF" fps="10">0 1 2 3</PuffAnimation>
    <MiraAnimation>
      <idle x="-75" y="-40" animationID="IMAGE_DECORATION_HEROINE" fps="3">0 1</idle>
      <working x="-75" y="-40" animationID="IMAGE_DECORATION_HEROINE" fps="6">2 3</working>
      <calling x="-75" y="-40" animationID="IMAGE_DECORATION_HEROINE" fps="4">4 5</calling>
      <loosing x="-75" y="-40" animationID="IMAGE_DECORATION_HEROINE" fps="4">6 7 8</loosing>
    </MiraAnimation>
    <StationAttributes>
      <NonCheckedPoint imageID="IMAGE_DECORATION_POINT" x="-8" y="-8" red="255" green="255" blue="255" alpha="255"/>
    </StationAttributes>
  </MiraStation>
"""


BAKERY_EQUIPMENT = """<?xml version="1.0"?>
<!-- The bakery screen's product stations. Made by tools/demo/equipment.py. -->
<Equipment>
  <!-- Bakes the dough put in into a vanilla cake layer behind its door; baking again over a layer left inside drops that layer. -->
  <Oven productType="Cake" itCompulsory="true">
    <Food foodType="Cookie"/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_CAKEOVEN"/>
      <ImageHL id="IMAGE_EQUIPMENT_CAKEOVEN"/>
      <ImageBroken id="IMAGE_EQUIPMENT_CAKEOVEN_BROKEN"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="26" y="40" width="128" height="80">
        <ProductOffset x="25" y="0"/>
        <LeftClickCommand>get</LeftClickCommand>
        <RightClickCommand>get</RightClickCommand>
      </ProductTray>
    </ProductTrays>
    <Statusbars>
      <Statusbar id="0" imageID="IMAGE_EQUIPMENT_BAR" x="40" y="-20" productName="Cake"/>
    </Statusbars>
    <EqButtons>
""" + eq_button("Vanilla", 72, 152, "put_create") + """    </EqButtons>
    <Door id="0" x="20" y="30">
      <Flame imageID="IMAGE_EQUIPMENT_FLAME" x="30" y="50" timeToFlame="1.6"/>
      <Images doorTime="0.4">
        <!-- open first, closed last -->
        <IMAGE_EQUIPMENT_CAKEOVEN_DOOR_0/>
        <IMAGE_EQUIPMENT_CAKEOVEN_DOOR_1/>
        <IMAGE_EQUIPMENT_CAKEOVEN_DOOR_2/>
        <IMAGE_EQUIPMENT_CAKEOVEN_DOOR_3/>
      </Images>
      <ImagesHold x="20" y="30">
        <IMAGE_EQUIPMENT_CAKEOVEN_HOLD/>
      </ImagesHold>
    </Door>
  </Oven>
  <!-- Bakes a batch by itself whenever it stands empty: one on each plate tray. -->
  <CookieOven productType="Cake" foodDefinition="Chocolate">
    <Microwave/>
    <Images>
      <Image id="IMAGE_EQUIPMENT_MICROWAVE"/>
      <ImageHL id="IMAGE_EQUIPMENT_MICROWAVE"/>
    </Images>
    <ProductTrays>
      <ProductTray id="0" x="14" y="16" width="126" height="84"/>
      <ProductTray id="1" x="14" y="14" width="60" height="60" scale="0.4">
        <LeftClickCommand>get</LeftClickCommand>
      </ProductTray>
      <ProductTray id="2" x="76" y="14" width="60" height="60" scale="0.4">
        <LeftClickCommand>get</LeftClickCommand>
      </ProductTray>
    </ProductTrays>
    <Statusbar imageID="IMAGE_EQUIPMENT_BAR" x="45" y="-20"/>
    <Door doorTimer="0.5" imageID="IMAGE_EQUIPMENT_MW_DOOR" x="14" y="16"/>
    <Plates>
      <Plate id="0" x="22" y="86">
        <Images>
          <Image id="IMAGE_EQUIPMENT_PLATE" ox="0" oy="0"/>
          <ImageShop id="IMAGE_EQUIPMENT_PLATE" ox="0" oy="0"/>
        </Images>
      </Plate>
      <Plate id="1" x="22" y="86">
        <Images>
          <Image id="IMAGE_EQUIPMENT_PLATE_GOLD" ox="0" oy="0"/>
          <ImageShop id="IMAGE_EQUIPMENT_PLATE_GOLD" ox="0" oy="0"/>
        </Images>
      </Plate>
    </Plates>
  </CookieOven>
</Equipment>
"""


# The oven's upgrade and the shoes levels, each naming the next level it leads to. The
# prices fit what the demo's days earn (some $15 a day), so each day can buy something.
SHOP_DESCRIPTION_FRAGMENT = """  <Oven2>
    <Group>oven</Group>
    <Text>Golden oven</Text>
    <Price>40</Price>
    <SellPrice>20</SellPrice>
    <TimeToWork>2</TimeToWork>
  </Oven2>
  <Shoes1>
    <Group>shoes</Group>
    <TimeToWork>1</TimeToWork>
    <Next>Shoes2</Next>
    <Price>0</Price>
  </Shoes1>
  <Shoes2>
    <Group>shoes</Group>
    <TimeToWork>1</TimeToWork>
    <Next>Shoes3</Next>
    <Text>Comfy shoes</Text>
    <Price>10</Price>
  </Shoes2>
  <Shoes3>
    <Group>shoes</Group>
    <TimeToWork>1</TimeToWork>
    <Text>Running shoes</Text>
    <Price>25</Price>
  </Shoes3>
"""


def shop_oven_fragment():
    """The golden oven: the bakery's oven under its own name and in gold. The shop shows
    the picture the room shows, so what is bought looks as it did on offer."""
    text = BAKERY_EQUIPMENT
    start = text.index("  <Oven ")
    end = text.index("  </Oven>") + len("  </Oven>\n")
    oven = text[start:end].replace("<Oven ", "<Oven2 ", 1).replace("</Oven>", "</Oven2>")
    oven = oven.replace('<Image id="IMAGE_EQUIPMENT_CAKEOVEN"/>', '<Image id="IMAGE_EQUIPMENT_CAKEOVEN_GOLD"/>', 1)
    oven = oven.replace('<ImageHL id="IMAGE_EQUIPMENT_CAKEOVEN"/>', '<ImageHL id="IMAGE_EQUIPMENT_CAKEOVEN_GOLD"/>', 1)
    # At 0.4 the oven's 180 by 150 fits the shop's 72-pixel picture box.
    oven = oven.replace("<Images>\n", '<Images>\n      <ImageShop id="IMAGE_EQUIPMENT_CAKEOVEN_GOLD" scale="0.4"/>\n', 1)
    return "  <!-- The oven's upgrade. Made by tools/demo/frontend_shop.py. -->\n" + oven


# ---- the level files

def day_xml(day):
    """A day's level file: (id, name, time, goal, supergoal, intro, success, failed, extra,
    customers[, most guests at once]), in the bakery's interior and stations."""
    (ident, name, time, goal, supergoal, intro, success, failed, extra, customers, *most) = day
    lines = ['<Sublevel id="%d" name="%s" time="%d" goal="%g" supergoal="%g" maxCustomerCount="%d">'
             % (ident, name, time, goal, supergoal, most[0] if most else 4),
             "    <Intro>%s</Intro>" % intro,
             "    <OutroSuccess>%s</OutroSuccess>" % success,
             "    <OutroFailed>%s</OutroFailed>" % failed,
             "    <InteriorFolder>Bakery</InteriorFolder>",
             "    <EquipmentFolder>Bakery</EquipmentFolder>",
             "    <EquipmentFolderShop>BakeryShop</EquipmentFolderShop>",
             "    <MainCharacter>Mira</MainCharacter>"]
    text = "\n".join(lines) + "\n" + extra
    # Each customer orders the bakery's cake unless told otherwise; it is built from what
    # the placed stations offer, so it is the oven's vanilla layer (the birthday cake's
    # pink icing is offered by no station).
    for kind, difficulty, *more in customers:
        defaults = ["", "", "<BirthdayCake />"]
        attributes, elements, order = list(more) + defaults[len(more):]
        text += ('    <Customer name="%s" difficulty="%d"%s><Orders>%s</Orders>%s</Customer>\n'
                 % (kind, difficulty, attributes, order, elements))
    return text + "</Sublevel>\n"


def unique(*behaviours):
    """A guest's own behaviours in a day's file."""
    return "<UniqueData>%s</UniqueData>" % "".join(behaviours)


def tone(freqs, seconds, decay=6.0):
    rate = 22050
    n = int(rate * seconds)
    frames = bytearray()
    for i in range(n):
        t = i / rate
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        v *= math.exp(-decay * t) * 0.5
        frames += struct.pack("<h", int(max(-1, min(1, v)) * 32767))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))
    return out.getvalue()
