"""Demo content of foods and products: a cookie and its cooking pictures with steam
and a done sparkle, a plate to show foods on, two drinks, a pizza-shop base with
toppings, the food definition files, the done animation, layer offsets and food
templates; the bakery product folder (components, configurations, templates) with its
cake layers, and the special cake decorations with the rose they are painted with.
Drawn here from code; tools/make_demo_data.py runs main() after the base manifest is
written, and main() adds the "Food" group to it."""
import math
import os
from demo import draw as _draw


def _base():
    # The shared writers and drawing primitives, one handle for both floors.
    return _draw


def cels(size, rows, pixel):
    """A strip of `rows` square cels one above the other; `pixel(row, x, y)` gives each
    pixel of a cel, or None to leave it clear."""
    w, h = size, size * rows
    px = _base().canvas(w, h)
    for row in range(rows):
        for y in range(size):
            for x in range(size):
                c = pixel(row, x, y)
                if c is not None:
                    px[(row * size + y) * w + x] = c
    return w, h, px


def blob(size, colour, rim, rows=1, spot=None, ry_scale=1.0):
    """Round pastry pictures stacked in `rows` cels; `spot(row)` gives chip positions."""
    b = _base()

    def pixel(row, x, y):
        c = (0, 0, 0, 0)
        cov = b.disc_coverage(x, y, size / 2, size / 2, size * 0.44, size * 0.44 * ry_scale)
        if cov > 0:
            t = math.hypot(x - size / 2, y - size / 2) / (size / 2)
            c = b.over(c, b.mix(colour, rim, t) + (b.clamp(255 * cov),))
        for cx, cy in (spot(row) if spot else []):
            cov = b.disc_coverage(x, y, cx, cy, 3, 3)
            if cov > 0:
                c = b.over(c, (70, 40, 20, b.clamp(255 * cov)))
        return c
    return cels(size, rows, pixel)


def chips(row):
    return [(14, 14), (30, 20), (20, 32)]


def preparing(size=48, rows=10):
    """The cookie browning over ten cels."""
    b = _base()
    w, h = size, size * rows
    px = b.canvas(w, h)
    for row in range(rows):
        t = row / (rows - 1)
        colour = b.mix((245, 225, 180), (205, 140, 70), t)
        cw, ch, cel = blob(size, colour, b.mix(colour, (120, 70, 30), 0.6), 1, chips)
        px[row * size * w:(row + 1) * size * w] = cel
    return w, h, px


def steam(size=32, rows=4):
    b = _base()

    def pixel(row, x, y):
        wave = math.sin((y / size) * math.pi * 2 + row * math.pi / 2) * 5
        d = abs(x - size / 2 - wave)
        return (255, 255, 255, b.clamp(160 * max(0.0, 1 - d / 5) * (1 - y / size)))
    return cels(size, rows, pixel)


def sparkle(size=32, rows=6):
    b = _base()

    def pixel(row, x, y):
        r = 4 + row * 2
        dx, dy = abs(x - size / 2), abs(y - size / 2)
        star = min(dx, dy) < 1.5 and max(dx, dy) < r
        ring = abs(math.hypot(dx, dy) - r) < 1.2
        return (255, 240, 120, b.clamp(255 * (1 - row / rows))) if star or ring else None
    return cels(size, rows, pixel)


def cup(colour, size=40):
    b = _base()
    px = b.canvas(size, size)
    for y in range(size):
        for x in range(size):
            if 8 <= x < size - 8 and 10 <= y < size - 4:
                px[y * size + x] = (240, 240, 240, 255)
            if 10 <= x < size - 10 and 12 <= y < 20:
                px[y * size + x] = colour + (255,)
    return size, size, px


def rose(size=20):
    """The decoration cursor: a pink rose, a darker heart in a lighter bloom."""
    b = _base()
    px = b.canvas(size, size)
    c = size / 2
    for y in range(size):
        for x in range(size):
            p = (0, 0, 0, 0)
            for r, colour in ((c - 1, (240, 120, 160)), (c * 0.6, (210, 70, 120)), (c * 0.25, (160, 40, 80))):
                cov = b.disc_coverage(x, y, c, c, r, r)
                if cov > 0:
                    p = b.over(p, colour + (b.clamp(255 * cov),))
            px[y * size + x] = p
    return size, size, px


def plate(w=176, h=48):
    """A flat white plate seen from the side, under the foods of the start view."""
    b = _base()
    px = b.canvas(w, h)
    for y in range(h):
        for x in range(w):
            p = (0, 0, 0, 0)
            cov = b.disc_coverage(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1)
            if cov > 0:
                p = b.over(p, (200, 190, 180, b.clamp(255 * cov)))
            cov = b.disc_coverage(x, y, w / 2, h / 2 - 3, w / 2 - 10, h / 2 - 8)
            if cov > 0:
                p = b.over(p, (250, 248, 240, b.clamp(255 * cov)))
            px[y * w + x] = p
    return w, h, px


def square(w, h, colour, border):
    px = [colour + (255,)] * (w * h)
    for y in range(h):
        for x in range(w):
            if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                px[y * w + x] = border + (255,)
    return w, h, px


def ring(size, colour):
    b = _base()
    px = b.canvas(size, size)
    for y in range(size):
        for x in range(size):
            cov = b.disc_coverage(x, y, size / 2, size / 2, size / 2 - 1, size / 2 - 1)
            if cov > 0:
                px[y * size + x] = colour + (b.clamp(255 * cov),)
    return size, size, px


def crown(w, h, colour):
    """Three cherries in a row, the middle one a little higher: the cherry crown the
    decoration dialog paints, as it sits on a cake."""
    b = _base()
    px = b.canvas(w, h)
    r = h / 2 - 2
    centres = ((r + 1, h - r - 1), (w / 2, r + 1), (w - r - 1, h - r - 1))
    for y in range(h):
        for x in range(w):
            cov = max(b.disc_coverage(x, y, cx, cy, r, r) for cx, cy in centres)
            if cov > 0:
                px[y * w + x] = colour + (b.clamp(255 * cov),)
    return w, h, px


FOOD_DEFINITION = """<?xml version="1.0"?>
<!-- Foods of the demo bakery. Made by tools/demo/food.py. -->
<FoodDefinitions>
  <!-- A cookie that bakes with steam and ends in a sparkle. -->
  <Cookie price="1.5" mouseXOffset="-24" mouseYOffset="-24">
    <Images>
      <RawImage id="IMAGE_COOKIE_RAW" ox="0" oy="0"/>
      <CookedImage id="IMAGE_COOKIE"/>
      <DragImage id="IMAGE_COOKIE_RAW" scale="1.1"/>
      <PreparingImage id="IMAGE_COOKIE_BAKING" scale="1.0"/>
      <IconImage id="IMAGE_COOKIE_ICON"/>
      <BubblePictogram id="IMAGE_COOKIE_ICON"/>
      <TransformColor red="255" green="230" blue="200" alpha="255"/>
    </Images>
    <Smoke>
      <Animation timeToAlpha="1.0" timeToAnimation="0.8" imageID="IMAGE_FOOD_STEAM"/>
      <Position x="8" y="-24"/>
    </Smoke>
    <FoodTrayOffset x="0" y="-6"/>
    <DoneAnimationPos x="8" y="-8"/>
    <DefOffset x="0" y="0"/>
    <ExchangeGroup>pastry</ExchangeGroup>
    <ShopScreenDetails unlockAfter="0" shopPrice="0">
      <ShopScreenName>Cookie</ShopScreenName>
      <ShopScreenDesc>A crisp cookie with chocolate chips.</ShopScreenDesc>
    </ShopScreenDetails>
  </Cookie>
  <Coffee price="2" itDrink="true">
    <Images>
      <RawImage id="IMAGE_COFFEE"/>
      <IconImage id="IMAGE_COFFEE"/>
    </Images>
    <ShopScreenDetails unlockAfter="2" shopPrice="25">
      <ShopScreenName>Coffee</ShopScreenName>
      <ShopScreenDesc>Black and hot.</ShopScreenDesc>
    </ShopScreenDetails>
  </Coffee>
  <Tea price="1.75" itDrink="true">
    <Images>
      <RawImage id="IMAGE_TEA"/>
    </Images>
  </Tea>
  <!-- A flat base for toppings; the toppings are spread by the layer offsets. -->
  <Flatbread price="2">
    <Images>
      <RawImage id="IMAGE_FLATBREAD"/>
      <CookedImage id="IMAGE_FLATBREAD" scale="1.0"/>
    </Images>
    <PizzaShopType readyImage="IMAGE_FLATBREAD" x="4" y="4">round</PizzaShopType>
  </Flatbread>
  <Cheese price="0.5">
    <Images>
      <RawImage id="IMAGE_CHEESE"/>
    </Images>
  </Cheese>
  <Olive price="0.25">
    <Images>
      <RawImage id="IMAGE_OLIVE"/>
    </Images>
  </Olive>
</FoodDefinitions>
"""

DEFAULT_DEFINITION = """<?xml version="1.0"?>
<!-- The foods every location knows. Made by tools/demo/food.py. -->
<FoodDefinitions>
  <Cookie price="1">
    <Images>
      <RawImage id="IMAGE_COOKIE_RAW"/>
      <CookedImage id="IMAGE_COOKIE"/>
      <PreparingImage id="IMAGE_COOKIE_BAKING"/>
    </Images>
  </Cookie>
  <Tea price="1.75" itDrink="true">
    <Images>
      <RawImage id="IMAGE_TEA"/>
    </Images>
  </Tea>
</FoodDefinitions>
"""

DONE_ANIMATION = """<?xml version="1.0"?>
<!-- The sparkle over a food that is done. Made by tools/demo/food.py. -->
<DoneAnimation>
  <Image img="IMAGE_FOOD_DONE">
    <Sequence frames="0,1,2,3,4,5"/>
  </Image>
</DoneAnimation>
"""

LAYER_OFFSETS = """<?xml version="1.0"?>
<!-- Where toppings go on a round base, by layer, with one exception. Made by
     tools/demo/food.py. -->
<LayerOffsets>
  <round>
    <Layer id="1">
      <Point x="-10" y="-6"/>
      <Point x="10" y="-6"/>
      <Point x="0" y="8"/>
    </Layer>
    <Layer id="2">
      <Point x="-14" y="0"/>
      <Point x="14" y="0"/>
    </Layer>
    <Exception foodName="Olive">
      <Point x="-6" y="-10"/>
      <Point x="6" y="10"/>
    </Exception>
  </round>
</LayerOffsets>
"""

FOOD_TEMPLATES = """<?xml version="1.0"?>
<!-- Composite foods the customers may ask for. Made by tools/demo/food.py. -->
<FoodTemplates>
  <RoundBread exchangeImageID="IMAGE_FLATBREAD" cat="1" findBy="Flatbread">
    <Layer id="0">
      <Flatbread cooked="true"/>
    </Layer>
    <Layer id="1">
      <Cheese/>
      <Olive/>
    </Layer>
  </RoundBread>
</FoodTemplates>
"""

COMPONENTS = """<?xml version="1.0"?>
<!-- Parts of the demo cakes. Made by tools/demo/food.py. -->
<BakeryComponents>
  <Cake name="Vanilla" price="3">
    <Images>
      <Cake id="IMAGE_CAKE_VANILLA"/>
    </Images>
  </Cake>
  <Cake name="Chocolate" price="4">
    <Images>
      <Cake id="IMAGE_CAKE_CHOCOLATE"/>
    </Images>
  </Cake>
  <Frosting name="Pink" price="2">
    <Images>
      <Top id="IMAGE_FROSTING_PINK"/>
      <Vanilla id="IMAGE_FROSTING_PINK"/>
      <Chocolate id="IMAGE_FROSTING_DARK"/>
    </Images>
  </Frosting>
  <Frosting name="Lemon" price="2">
    <Images>
      <Top id="IMAGE_FROSTING_LEMON"/>
      <Vanilla id="IMAGE_FROSTING_LEMON"/>
      <Chocolate id="IMAGE_FROSTING_LEMON"/>
    </Images>
  </Frosting>
  <Topper name="Cherry" price="1">
    <Images>
      <Top id="IMAGE_TOPPER_CHERRY"/>
    </Images>
  </Topper>
  <Topper name="Star" price="2">
    <Images>
      <Top id="IMAGE_TOPPER_STAR"/>
    </Images>
  </Topper>
</BakeryComponents>
"""

def _types_order(fixed):
    """The order a configuration's layers go in: cake, frosting, topper."""
    return ('    <TypesOrder fixed="%s">\n      <cake order="0"/>\n      <frosting order="1"/>\n'
            '      <topper order="2"/>\n    </TypesOrder>\n' % fixed)


CONFIGS = """<?xml version="1.0"?>
<!-- How the demo cakes are laid out. Made by tools/demo/food.py. -->
<BakeryConfigs>
  <!-- Two layers under a coat and a topper, built one click at a time on the start
       view's food corner. -->
  <Config id="round" width="128" height="128" scale="1.0" rotate="0" relative_pos="false">
    <ImagesOrder>
      <Object type="cake" image="cake" xdec="16" ydec="72"/>
      <Object type="cake" image="cake" xdec="16" ydec="48"/>
      <Object type="frosting" image="_CREATE_FROM_PREVIOUS_NAME_" xdec="16" ydec="40"/>
      <Object type="topper" image="top" xdec="36" ydec="22" scale="1.0" rotate="0"/>
    </ImagesOrder>
""" + _types_order("true") + """    <AddCountOrder>
      <topper count="3" indexes="3"/>
    </AddCountOrder>
  </Config>
  <!-- One layer from the oven, the icing counter's coat right on it and the
       decoration station's topper on the coat: the cake the bakery's stations make,
       drawn to fill a 64 x 64 picture as the heroine's hands, the trays and the
       bubbles take it. -->
  <Config id="single" width="64" height="64" scale="1.0" rotate="0" relative_pos="false">
    <ImagesOrder>
      <Object type="cake" image="cake" xdec="3" ydec="40" scale="0.6"/>
      <Object type="frosting" image="_CREATE_FROM_PREVIOUS_NAME_" xdec="3" ydec="35" scale="0.6"/>
      <Object type="topper" image="top" xdec="10" ydec="21" scale="0.8" rotate="0"/>
    </ImagesOrder>
""" + _types_order("true") + """    <AddCountOrder>
      <topper count="2" indexes="2"/>
    </AddCountOrder>
  </Config>
  <!-- The crown cake a customer orders: the same three layers as "single", but laid out
       by type rather than one after the other, so the order bubble centres it ("Cake").
       Its one layer takes its slot through the add-count positions: the gate asks for
       no component yet, the placing for the first layer name. -->
  <Config id="Cake" width="64" height="64" scale="1.0" rotate="0" relative_pos="false">
    <ImagesOrder>
      <Object type="cake" image="cake" xdec="3" ydec="40" scale="0.6"/>
      <Object type="frosting" image="vanilla" xdec="3" ydec="35" scale="0.6"/>
      <Object type="topper" image="top" xdec="10" ydec="21" scale="0.8" rotate="0"/>
    </ImagesOrder>
""" + _types_order("false") + """    <AddCountOrder>
      <cake count="0" indexes="0"/>
      <cake count="1" indexes="0"/>
    </AddCountOrder>
  </Config>
</BakeryConfigs>
"""

TEMPLATES = """<?xml version="1.0"?>
<!-- Ready-made demo cakes. Made by tools/demo/food.py. -->
<!-- The house cake is what a customer gets whose order the day's stations cannot
     make at all. -->
<BakeryTemplates default="HouseCake">
  <!-- The first cake that holds the oven's vanilla layer: the layer the oven bakes
       takes its picture. -->
  <BirthdayCake id="BirthdayCake" definition="single">
    <cake name="Vanilla"/>
    <frosting name="Pink"/>
    <topper/>
  </BirthdayCake>
  <!-- A vanilla layer under lemon icing from the icing counter; a customer's special
       order has it decorated at the heroine's station. -->
  <LemonCake id="LemonCake" definition="single">
    <cake name="Vanilla"/>
    <frosting name="Lemon"/>
  </LemonCake>
  <!-- The plain layer of the house. -->
  <HouseCake id="HouseCake" definition="single">
    <cake name="Vanilla"/>
  </HouseCake>
  <!-- A cherry on its own, which only the decoration station makes, and never without a
       coated cake under it: an order for it brings the house cake. -->
  <CherryTopper id="CherryTopper" definition="single">
    <topper name="Cherry"/>
  </CherryTopper>
  <!-- The third day's special order: the lemon cake as a crown cake, which the
       decoration station tops with its cherries. Last, so that a layer from the oven
       still finds the birthday cake first. -->
  <CrownCake id="CrownCake" definition="Cake">
    <cake name="Vanilla"/>
    <frosting name="Lemon"/>
  </CrownCake>
  <!-- The cookie oven's chocolate layer on its own: a guest of a day with the cookie oven
       orders it, so the layers the oven bakes by itself are not there for nothing. -->
  <ChocolateLayer id="ChocolateLayer" definition="single">
    <cake name="Chocolate"/>
  </ChocolateLayer>
</BakeryTemplates>
"""

DECORATIONS = """<?xml version="1.0"?>
<!-- Special cake decorations painted on the demo cake. Made by tools/demo/food.py. -->
<SpecialDecorations>
  <Roses maxRadius="20">
    <Segments>
      <Rose x="40" y="40" imageID="IMAGE_DECOR_SPOT"/>
      <Rose x="88" y="40" imageID="IMAGE_DECOR_SPOT"/>
      <Any x="64" y="80" multySegment="true"/>
    </Segments>
    <Defaults>
      <Cursor>Rose</Cursor>
      <AutoFill>false</AutoFill>
    </Defaults>
    <Sublevels>1 2 3</Sublevels>
    <Product type="topper" name="Star"/>
    <Shapes>
      <Round/>
    </Shapes>
  </Roses>
</SpecialDecorations>
"""

MANIFEST_GROUP = """
  <Resources id="Food">
    <SetDefaults path="Data\\Images\\Food" idprefix="IMAGE_"/>
    <Image id="COOKIE_RAW" path="cookie_raw"/>
    <Image id="COOKIE" path="cookie"/>
    <Image id="COOKIE_BAKING" path="cookie_baking" rows="10"/>
    <Image id="COOKIE_ICON" path="cookie_icon"/>
    <Image id="FOOD_STEAM" path="steam" rows="4"/>
    <Image id="FOOD_DONE" path="food_done" rows="6"/>
    <Image id="COFFEE" path="coffee"/>
    <Image id="TEA" path="tea"/>
    <Image id="FLATBREAD" path="flatbread"/>
    <Image id="CHEESE" path="cheese"/>
    <Image id="OLIVE" path="olive"/>
    <Image id="CAKE_VANILLA" path="cake_vanilla"/>
    <Image id="CAKE_CHOCOLATE" path="cake_chocolate"/>
    <Image id="FROSTING_PINK" path="frosting_pink"/>
    <Image id="FROSTING_DARK" path="frosting_dark"/>
    <Image id="FROSTING_LEMON" path="frosting_lemon"/>
    <Image id="TOPPER_CHERRY" path="topper_cherry"/>
    <Image id="TOPPER_STAR" path="topper_star"/>
    <Image id="DECOR_CAKE" path="decor_cake"/>
    <Image id="DECOR_SPOT" path="decor_spot"/>
    <Image id="DECOR_ROSE" path="decor_rose"/>
    <Image id="FOOD_PLATE" path="food_plate"/>
  </Resources>
"""


def main(root):
    b = _base()
    b.write_png("Images/Food/cookie_raw.png", *blob(48, (245, 225, 180), (225, 190, 140), 1, chips))
    b.write_png("Images/Food/cookie.png", *blob(48, (205, 140, 70), (150, 90, 40), 1, chips))
    b.write_png("Images/Food/cookie_baking.png", *preparing())
    b.write_png("Images/Food/cookie_icon.png", *blob(24, (205, 140, 70), (150, 90, 40)))
    b.write_png("Images/Food/steam.png", *steam())
    b.write_png("Images/Food/food_done.png", *sparkle())
    b.write_png("Images/Food/coffee.png", *cup((80, 45, 20)))
    b.write_png("Images/Food/tea.png", *cup((190, 120, 40)))
    b.write_png("Images/Food/flatbread.png", *blob(64, (240, 200, 130), (200, 150, 80), 1, None, 0.8))
    b.write_png("Images/Food/cheese.png", *ring(12, (250, 220, 90)))
    b.write_png("Images/Food/olive.png", *ring(8, (40, 60, 30)))
    b.write_png("Images/Food/cake_vanilla.png", *square(96, 24, (250, 235, 190), (220, 200, 150)))
    b.write_png("Images/Food/cake_chocolate.png", *square(96, 24, (110, 60, 30), (80, 40, 20)))
    b.write_png("Images/Food/frosting_pink.png", *square(96, 8, (250, 160, 190), (230, 120, 160)))
    b.write_png("Images/Food/frosting_dark.png", *square(96, 8, (70, 35, 20), (50, 25, 10)))
    b.write_png("Images/Food/frosting_lemon.png", *square(96, 8, (250, 235, 120), (225, 200, 70)))
    b.write_png("Images/Food/topper_cherry.png", *crown(56, 20, (200, 20, 40)))
    b.write_png("Images/Food/topper_star.png", *ring(24, (250, 210, 60)))
    b.write_png("Images/Food/decor_cake.png", *blob(128, (250, 235, 190), (220, 200, 150)))
    b.write_png("Images/Food/decor_spot.png", *ring(16, (200, 200, 200)))
    b.write_png("Images/Food/decor_rose.png", *rose())
    b.write_png("Images/Food/food_plate.png", *plate())
    b.save_text("Resources/Food/Bakery/FoodDefinition.xml", FOOD_DEFINITION)
    b.save_text("Resources/Food/FoodDefinition.xml", DEFAULT_DEFINITION)
    b.save_text("Resources/Food/DoneAnimation.xml", DONE_ANIMATION)
    b.save_text("Resources/Food/Bakery/LayerOffsets.xml", LAYER_OFFSETS)
    b.save_text("Resources/Food/Bakery/FoodTemplates.xml", FOOD_TEMPLATES)
    b.save_text("Resources/Products/Bakery/Components.xml", COMPONENTS)
    b.save_text("Resources/Products/Bakery/Configs.xml", CONFIGS)
    b.save_text("Resources/Products/Bakery/Templates.xml", TEMPLATES)
    b.save_text("Resources/Decorations/Decorations.xml", DECORATIONS)
    manifest = os.path.join(root, "Properties", "resources.xml")
    with open(manifest, encoding="utf-8") as f:
        text = f.read().replace("\r\n", "\n")
    if '<Resources id="Food">' not in text:
        text = text.replace("</ResourceManifest>", MANIFEST_GROUP.lstrip("\n") + "</ResourceManifest>")
        b.save("Properties/resources.xml", text.encode("ascii"))
