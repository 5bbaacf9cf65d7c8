"""The demo's heroine "Mira": data/Resources/Character/Mira/.

- config.xml: the order of her 24 animations, where a carried product, the plate and
  the shoes overlay sit, her idle timing and speed, and the shoes folder of level 1.
- resources.xml (group "Character"): one strip of four 48x80 cels per animation and the
  plate "IMAGE_ID_PRODUCT_CONTAINER".
- animation.xml: the image descriptions of her animations.
- Shoes1/ to Shoes3/: resources.xml (group "Shoes") and animation.xml of the shoes overlay of
  each level: the red pair she starts in, and the shop's comfy (brick red) and running
  (blue) pairs.

Every picture is computed here from simple shapes, so every run writes the same bytes.
make_demo_data.py calls main(ROOT).
"""
import math

from demo.writers import save_under as _save, save_text_under as _text
from demo.writers import encode_png as _png

FOLDER = "Resources/Character/Mira"
# The colour of each level's pair: the shop's pictures of levels 2 and 3 show the same.
SHOE_COLOURS = {1: (200, 30, 40), 2: (200, 60, 50), 3: (50, 120, 200)}
CEL_W, CEL_H, CELS = 48, 80, 4
# Her feet stand on the way-point: each animation is drawn this far up and left.
OFFSET_X, OFFSET_Y = -24, -76

FACINGS = ["EAST", "NORTH_EAST", "NORTH", "NORTH_WEST", "WEST", "SOUTH_WEST", "SOUTH", "SOUTH_EAST"]
NAMES = FACINGS + ["IDLE_0", "IDLE_1", "IDLE_2", "LOOSE"]
ANIMATIONS = NAMES + ["CAKE_" + n for n in NAMES]  # numbers 0..23


def _facing_vector(n):
    angle = math.radians(45 * (n % 8))
    return math.cos(angle), -math.sin(angle)


def _heroine(number):
    """The pixel function of one strip: a girl in a dress, walking, idling or sad."""
    name = ANIMATIONS[number]
    carrying = name.startswith("CAKE_")
    base = name[5:] if carrying else name
    walking = base in FACINGS
    facing = FACINGS.index(base) if walking else 6
    fx, fy = _facing_vector(facing)
    sad = base == "LOOSE"
    dress = (120, 130, 200, 255) if sad else ((230, 110, 150, 255) if not carrying else (210, 90, 170, 255))

    def pixel(x, y):
        cel, cx = divmod(x, CEL_W)
        phase = cel % CELS
        # Shadow under the feet.
        if 72 <= y <= 79 and ((cx - 24) ** 2) / 196.0 + ((y - 76) ** 2) / 9.0 <= 1.0:
            shadow = (0, 0, 0, 70)
        else:
            shadow = (0, 0, 0, 0)
        # Legs: alternating stride while walking.
        stride = (0, 3, 0, -3)[phase] if walking else 0
        for leg_x in (19 + stride, 26 - stride):
            if leg_x <= cx <= leg_x + 3 and 56 <= y <= 74:
                return (250, 220, 190, 255)
        # Dress: a trapezoid from the shoulders to the knees.
        if 30 <= y <= 58:
            half = 7 + (y - 30) * 0.35
            if abs(cx - 24) <= half:
                return dress
        # Arms: held forward while carrying, waving on an idle pose.
        if carrying and 36 <= y <= 40 and 10 <= cx <= 38:
            return (250, 220, 190, 255)
        if base.startswith("IDLE") and phase in (1, 2) and 14 <= y <= 32 and 38 <= cx <= 41:
            return (250, 220, 190, 255)
        # Head with hair; the face looks where she walks (no face from behind).
        dx, dy = cx - 24, y - 20
        if dx * dx + dy * dy <= 100:
            if y < 14 or (fy < -0.5 and y < 28):
                return (110, 60, 30, 255)
            ex = 24 + int(round(fx * 4))
            if abs(fx) < 0.9 or fx != 0:
                for eye in (ex - 3, ex + 3):
                    if abs(cx - eye) <= 1 and 18 <= y <= 20 and fy > -0.5:
                        return (40, 30, 60, 255)
            if sad and 24 <= y <= 25 and abs(cx - ex) <= 2:
                return (120, 40, 40, 255)
            return (250, 220, 190, 255)
        if dx * dx + (y - 18) ** 2 <= 144 and y < 22:
            return (110, 60, 30, 255)  # hair around the head
        return shadow

    return pixel


def _shoes(number, colour=SHOE_COLOURS[1]):
    walking = ANIMATIONS[number % 12] in FACINGS

    def pixel(x, y):
        cel, cx = divmod(x, CEL_W)
        stride = (0, 3, 0, -3)[cel % CELS] if walking else 0
        for foot_x in (18 + stride, 25 - stride):
            if foot_x <= cx <= foot_x + 5 and 72 <= y <= 75:
                return tuple(colour) + (255,)
        return (0, 0, 0, 0)

    return pixel


def _plate(x, y):
    dx, dy = x - 27.5, y - 6.5
    d = (dx * dx) / (27.5 * 27.5) + (dy * dy) / (6.5 * 6.5)
    if d > 1.0:
        return (0, 0, 0, 0)
    return (170, 170, 180, 255) if d > 0.7 else (250, 250, 252, 255)


def _manifest(group, path, images):
    lines = ['<?xml version="1.0"?>', "<ResourceManifest>", '  <Resources id="%s">' % group,
             '    <SetDefaults path="%s" idprefix="IMAGE_"/>' % path.replace("/", "\\")]
    for image_id, file_name, cols in images:
        lines.append('    <Image id="%s" path="%s"%s/>' % (image_id, file_name, ' cols="%d"' % cols if cols > 1 else ""))
    lines += ["  </Resources>", "</ResourceManifest>", ""]
    return "\n".join(lines)


def _image_descs(prefix, image_prefix, names, x, y, fps):
    lines = ['<?xml version="1.0"?>', "<Animation>", "  <Images>"]
    for name in names:
        lines.append('    <Image id="%s%s" image="IMAGE_%s%s" x="%d" y="%d">' % (prefix, name, image_prefix, name, x, y))
        lines.append('      <Sequence frames="0 1 2 3"/><Timing fps="%d"/>' % fps)
        lines.append("    </Image>")
    lines += ["  </Images>", "</Animation>", ""]
    return "\n".join(lines)


def _shoes_folder(level):
    return FOLDER + "/Shoes%d" % level


def config():
    lines = ['<?xml version="1.0"?>', "<!-- The demo heroine. Made by tools/demo/heroine.py. -->", "<Character>",
             "  <AnimationOrder>"]
    for i, name in enumerate(ANIMATIONS):
        lines.append('    <Animation index="%d" id="ID_MIRA_%s"/>' % (i, name))
    lines += ["  </AnimationOrder>", '  <ConfigTreat scale="0.8" scale_max="64 64">']
    for i in range(12):
        fx, _ = _facing_vector(i) if i < 8 else (0.0, 0.0)
        # Offsets are from her cel's top-left to the product picture's: a 64 x 64 cake
        # (drawn in the picture's lower part) stands on the plate at her forearms, a
        # 48 x 48 food is held before her chest, both a little towards where she walks.
        lines.append('    <Treat index="%d" ox="%d" oy="8" order="%d"/>' % (i, -8 + int(round(fx * 4)), 0 if 1 <= i <= 3 else 1))
    lines += ["  </ConfigTreat>", "  <ResourcesShoes>"]
    lines += ['    <Shoes speed="%d" path="Data/%s"/>' % (level, _shoes_folder(level)) for level in sorted(SHOE_COLOURS)]
    lines += ["  </ResourcesShoes>", "  <ConfigShoes>"]
    for i in range(24):
        lines.append('    <Shoes index="%d" ox="%d" oy="%d"/>' % (i, OFFSET_X, OFFSET_Y))
    lines += ["  </ConfigShoes>", '  <ConfigPlate allowed="">']
    for i in range(12):
        lines.append('    <Plate index="%d" ox="0" oy="8" order="%d" drink_ox="9" drink_oy="16"/>'
                     % (i, 0 if 1 <= i <= 3 else 1))
    lines += ["  </ConfigPlate>", "  <Config>", '    <LayoutOffset y="8"/>', '    <IdleWait val="4" rand="3"/>',
              '    <SpeedUp value="1.0"/>', "  </Config>", "</Character>", ""]
    return "\n".join(lines)


def main(root):
    images = []
    for number, name in enumerate(ANIMATIONS):
        file_name = "mira_%s.png" % name.lower()
        _save(root, FOLDER + "/" + file_name, _png(CEL_W * CELS, CEL_H, _heroine(number)))
        images.append(("MIRA_" + name, file_name, CELS))
    _save(root, FOLDER + "/plate.png", _png(56, 14, _plate))
    images.append(("ID_PRODUCT_CONTAINER", "plate.png", 1))
    _text(root, FOLDER + "/resources.xml", _manifest("Character", "Data/" + FOLDER, images))
    _text(root, FOLDER + "/animation.xml", _image_descs("ID_MIRA_", "MIRA_", ANIMATIONS, OFFSET_X, OFFSET_Y, 8))
    _text(root, FOLDER + "/config.xml", config())

    for level, colour in sorted(SHOE_COLOURS.items()):
        folder = _shoes_folder(level)
        shoe_images = []
        for number, name in enumerate(ANIMATIONS):
            file_name = "shoes_%s.png" % name.lower()
            _save(root, folder + "/" + file_name, _png(CEL_W * CELS, CEL_H, _shoes(number, colour)))
            shoe_images.append(("SHOES_" + name, file_name, CELS))
        _text(root, folder + "/resources.xml", _manifest("Shoes", "Data/" + folder, shoe_images))
        # The overlay is drawn at her way-point plus its own table's offset, so its images
        # carry no offset of their own; the idle companions fall back to the still poses.
        _text(root, folder + "/animation.xml", _image_descs("ID_SHOES_", "SHOES_", ANIMATIONS, 0, 0, 8))
