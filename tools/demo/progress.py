"""The demo's player progress content.

- The level catalogue: data/Resources/Levels/LevelDefinitions.xml with the one location
  "Bakery", and its three day files in data/Resources/Levels/Bakery/ (ids 1-3) with their
  length, goals, dialog texts and customers. Day 1 has a tutorial, day 2 a daily special
  and a TV, day 3 broken equipment and equipment bought for the player: the cookie
  oven's chocolate layer, iced, gets the decoration station's sugar snow.
- The tutorials: data/Resources/Tutorials.xml (the game-wide first-time popups), the one
  dialog-templates file they, the day tutorial and the trophy announcements share
  (data/Resources/Dialogs/TutorialTemplates.xml), and day 1's tutorial with its
  scenario of the first cake in data/Resources/Tutorials/Day1/.
There is no high-score certificate file: the game needs none.

Plain fixed text, so every run writes the same bytes. make_demo_data.py calls make().
"""

from demo import draw as _draw
from demo.writers import day_xml, unique

DEFINITIONS = """<Levels>
    <Level name="Bakery" id="1" folder="Data\\Resources\\Levels\\Bakery" shop="Shop" />
    <Level name="Harbour" id="2" folder="Data\\Resources\\Levels\\Harbour" shop="Shop" />
    <Level name="Orchard" id="3" folder="Data\\Resources\\Levels\\Orchard" shop="Shop" />
    <Level name="Mill" id="4" folder="Data\\Resources\\Levels\\Mill" shop="Shop" />
</Levels>
"""

# A party's second customer, the child ordering beside its parent.
CHILD = '<ChildCustomer name="%s" difficulty="1"><Orders><BirthdayCake /></Orders></ChildCustomer>'

# A cake decorated at the heroine's station: lemon icing from the icing counter on the
# oven's layer, crowned with the station's cherries; its bubble shows it as a crown cake.
DECORATED = '<CrownCake specialOrderID="CherryCrown" />'

# Day 1's guests: while the tutorial runs, a guest in the bakery loses no heart and keeps
# further guests outside until it goes, so the first cake may take the player as long as
# it needs. The boy who comes second holds the day's scenario: come in while the tutorial
# runs, he keeps the others out and keeps every heart for as long as he stays, even once
# the tutorial is over.
TUTORIAL_GUEST = '<UniqueData><Tutorialman /></UniqueData>'
SCENARIO_GUEST = '<UniqueData><ScenarioHolder /></UniqueData>'

# (id, name, time, goal, supergoal, intro, success, failed, extra elements, customers
# [, the most customers in at once: 4 when not given]); a customer is (template,
# difficulty[, its further attributes[, its further elements[, its order]]]); the order
# is the bakery's cake when not given.
#
# The pace is a first-time player's: a cake takes about 22 s from the sack to the
# customer at a steady person's pace, so the customers of days 1 and 2 come one by one
# about that far apart ("deltaTime", seconds after the one before), and each waits long
# enough for the cake of the one before it to be finished first. A day lasts little longer
# than its guests need: the first day's three are in within a minute of its working time
# (the tutorial's steps do not count), the second day's four are served within about two
# minutes, the third day's last guest comes in after about two, so each closes well before
# a player would stand a minute in an empty bakery (the guests still in are served after
# closing).
#
# A daily special pays the same price for every order, so the day's money goals are its
# customer goals at that price: the intro's and the HUD's "customers to serve" and the
# win rule, which counts money, say the same thing.
SPECIAL_PRICE = 12.5
SPECIAL_GOAL, SPECIAL_SUPER_GOAL = 3, 4

DAYS = [
    (1, "Opening day", 100, 6, 10,
     "Welcome to your own bakery! Serve every customer before the clock runs out.",
     "A fine first day. The town is talking about your bread.",
     "Not quite enough. Try the day again.",
     '    <MovieIntro>Story, opening</MovieIntro>\n'
     '    <TutorialConfig>Data\\Resources\\Tutorials\\Day1\\Tutorial.xml</TutorialConfig>\n',
     [("Girl", 0, "", TUTORIAL_GUEST), ("Boy", 0, ' deltaTime="25"', SCENARIO_GUEST),
      ("Girl", 1, ' deltaTime="25"', TUTORIAL_GUEST)]),
    (2, "Market day", 140, SPECIAL_GOAL * SPECIAL_PRICE, SPECIAL_SUPER_GOAL * SPECIAL_PRICE,
     "It is market day: the special of the day pays extra.",
     "The market loved your special.",
     "The market crowd went home hungry.",
     '    <DailySpecial goal="%g" orderPrice="%g" superGoal="%g" />\n'
     % (SPECIAL_GOAL, SPECIAL_PRICE, SPECIAL_SUPER_GOAL)
     + '    <AutoBuyEquipment>\n        <TV workspot="24" />\n    </AutoBuyEquipment>\n',
     # The last guest, a boy, dislikes girls, and the girl before him dislikes boys: set
     # down beside her, he loses hearts and so does she. She is the heroine's admirer
     # too: she loses no heart by time, and still takes the heart her TV channel gives.
     # The first boy asks for a cherry, which no station of the day makes: his bubble
     # shows the house cake, the oven's layer, in its place.
     [("Boy", 0, "", "", "<CherryTopper />"), ("Girl", 0, ' deltaTime="22"'),
      ("Girl", 1, ' deltaTime="22"', '<UniqueData><Disliker name="BOY" value="1" /><MiraLover /></UniqueData>'),
      ("Boy", 0, ' deltaTime="22"', '<UniqueData><Disliker name="GIRL" value="2" /></UniqueData>')]),
    (3, "Broken oven", 170, 12, 20,
     "The old oven is worn out and breaks down today, unless the shop's steady lamp keeps it"
     " going. A golden one stands in the front corner, and a cherry crown needs icing from"
     " the new counter and the decoration station.",
     "Old oven or not, you made it.",
     "Not enough sold today: the golden oven bakes as fast as the old one did.",
     '    <BrokenEquipment>oven</BrokenEquipment>\n'
     '    <AutoBuyEquipment>\n'
     '        <Oven2 workspot="21" />\n'
     '        <Froster workspot="22" />\n'
     '        <MiraStation workspot="23" />\n'
     '        <CookieOven workspot="25" />\n'
     '    </AutoBuyEquipment>\n'
     '    <MovieOutro>Main, Outro</MovieOutro>\n',
     # The busiest day: a party of two and the guest who wants the cherry crown open it,
     # the rest follow a little more than a cake's time apart (a second party among them)
     # and wait for a free seat when the four are taken. The crown takes three stations
     # and the decoration dialog, so its guest is a patient one: a first-time player who
     # serves the party first still has his crown done before his last heart. The fifth
     # gives a seated customer back all its hearts.
     [("Girl", 1, ' deltaTime="0" specialPosition="0"', CHILD % "Boy"),
      ("Boy", 2, ' deltaTime="1" specialPosition="1"', "", DECORATED),
      ("Girl", 1, ' deltaTime="25" specialPosition="2"'),
      ("Boy", 1, ' deltaTime="25" specialPosition="3"', CHILD % "Girl"),
      ("Girl", 1, ' deltaTime="25"', '<UniqueData><HeartGiver hearts="5" /></UniqueData>'),
      ("Boy", 1, ' deltaTime="25"'),
      # The last asks for the cookie oven's chocolate layer, which it bakes by itself,
      # one at a time and slowly: its first is ready for her, and the next one it starts
      # when she has hers is not done by the day's end (tools/demo/decoration.py).
      ("Girl", 1, ' deltaTime="25"', "", "<ChocolateLayer />")],
     6),
]


# The dialogs every tutorial step, popup and announcement is built from, in the front
# end's look (tools/demo/dialogs.py). A step's dialog has its text in "label_text" and its
# close button "close_this"; an arrow is a small dialog of its own, the arrow picture alone
# (its tip at the middle of its bottom edge, 24 and 48 from the place it is moved to),
# which lets the clicks through to what it points at; a note (the first-time popups) is
# a tip with no button that takes no clicks either and goes by itself after a while; the announcements name their
# controls as the trophy manager asks. The trophy's picture is its icon at the icon's size.
BUTTON = """<Normal rect="0 0 160 40">IMAGE_CTRL_BUTTON</Normal><Over rect="0 40 160 40">IMAGE_CTRL_BUTTON</Over>
      <Down rect="0 80 160 40">IMAGE_CTRL_BUTTON</Down>
      <Colors><Text>0xFFFFFFFF</Text><TextHilite>0xFFFFF0A0</TextHilite></Colors>"""

TEMPLATES = """<?xml version="1.0"?>
<!-- Tutorial steps, first-time popups and announcements. Made by tools/demo/progress.py. -->
<TutorialTemplates>
  <TemplatePopup layer="dialog" rect="312 40 400 170">
%(tip)s
    <Label name="label_text" offset="30 50"><Width>340</Width><Height>56</Height><Text>...</Text>%(text)s</Label>
    <Button name="close_this" offset="120 114"><Text>OK</Text><DownTime>0</DownTime>
      %(button)s
    </Button>
%(tip_panel)s
  </TemplatePopup>
  <TemplateNote layer="dialog" rect="312 8 400 96" NoParticle="true" NoDrag="true">
%(tip_note)s
    <Label name="label_text" offset="30 44"><Width>340</Width><Height>44</Height><Text>...</Text>%(text)s<AllowMouse>false</AllowMouse></Label>
%(note_panel)s
  </TemplateNote>
  <TemplateArrow layer="dialog" NoParticle="true" NoDrag="true">
    <Panel><ComponentImage>IMAGE_CTRL_ARROW</ComponentImage><RenderMode>NORMAL</RenderMode><AllowMouse>false</AllowMouse></Panel>
  </TemplateArrow>
  <TemplateShowTrophy Modal="true" layer="dialog" rect="312 224 400 320">
%(trophy)s
    <Image name="trophy_image" offset="152 56"><Width>96</Width><Height>96</Height><AllowMouse>false</AllowMouse></Image>
    <Label name="trophy_text" offset="30 168"><Width>340</Width><Height>60</Height><Text>...</Text>%(text)s</Label>
    <Button name="trophy_close" offset="120 250"><Text>Hooray</Text><DownTime>0</DownTime>
      %(button)s
    </Button>
%(trophy_panel)s
  </TemplateShowTrophy>
  <TemplateAttractionUnlock Modal="true" layer="dialog" rect="312 259 400 250">
%(attract)s
    <Label name="attract_text" offset="30 60"><Width>340</Width><Height>90</Height><Text>...</Text>%(text)s</Label>
    <Button name="attract_close" offset="120 176"><Text>OK</Text><DownTime>0</DownTime>
      %(button)s
    </Button>
%(attract_panel)s
  </TemplateAttractionUnlock>
  <TemplateAttractionUnlockRedirect Modal="true" layer="dialog" rect="312 259 400 250">
%(attract)s
    <Label name="attract_text" offset="30 60"><Width>340</Width><Height>90</Height><Text>...</Text>%(text)s</Label>
    <Button name="attract_close" offset="30 176"><Text>Later</Text><DownTime>0</DownTime>
      %(button)s
    </Button>
    <Button name="attract_redirect" offset="210 176"><Text>Go there</Text><DownTime>0</DownTime>
      %(button)s
    </Button>
%(attract_panel)s
  </TemplateAttractionUnlockRedirect>
</TutorialTemplates>
""" % {"button": BUTTON, "text": _draw.TEXT_COLORS,
       "tip": _draw.header("Tip", 400, top=12), "tip_panel": _draw.panel("Tip"),
       "tip_note": _draw.header("Tip", 400, top=8).replace("</Label>", "<AllowMouse>false</AllowMouse></Label>"),
       "note_panel": _draw.panel("Tip").replace("</Panel>", "  <AllowMouse>false</AllowMouse>\n    </Panel>"),
       "trophy": _draw.header("A new trophy", 400), "trophy_panel": _draw.panel("A new trophy"),
       "attract": _draw.header("Something new in town", 400),
       "attract_panel": _draw.panel("Something new in town")}

TUTORIALS = """<?xml version="1.0"?>
<!-- First-time popups, each shown once per player. Made by tools/demo/progress.py. -->
<Tutorials Templates="Data\\Resources\\Dialogs\\TutorialTemplates.xml">
  <TutorialFirstTimeTownScreen DlgName="TemplateNote" NoParticle="true"
      Text="This is your town. New places open as your bakery grows." AutoHide="6"/>
  <TutorialFirstTimeShugarRush DlgName="TemplateNote" NoParticle="true"
      Text="A sugar rush! Every station works twice as fast for a while." AutoHide="5"/>
  <TutorialFirstTimeBreakEquipment DlgName="TemplateNote" NoParticle="true"
      Text="A station has broken down: from now on it works more slowly." AutoHide="5"/>
  <TutorialFirstTimeBreakTime DlgName="TemplateNote" NoParticle="true"
      Text="A happy customer gave you a break: use it to calm everyone down." AutoHide="5"/>
  <TutorialFirstTimeAutoserverOrchard DlgName="TemplateNote" NoParticle="true"
      Text="The serving trolley hands the orders out for you." AutoHide="5"/>
  <TutorialFirstTimeShoppingOven DlgName="TemplateNote" NoParticle="true" Pos="100 200"
      Text="A better oven bakes faster and holds more layers." AutoHide="5"/>
  <TutorialFirstTimeShoppingCookieOven DlgName="TemplateNote" NoParticle="true" Pos="100 200"
      Text="A cookie oven bakes cookies for the customers who ask for them." AutoHide="5"/>
  <TutorialFirstTimeShoppingInterior DlgName="TemplateNote" NoParticle="true" Pos="100 200"
      Text="Nicer furniture keeps your customers patient for longer." AutoHide="5"/>
  <TutorialFirstTimeTrophyRoom DlgName="TemplatePopup" Pos="312 560"
      Text="Every trophy you earn gets a place on these shelves."
      ArrowName="TemplateArrow" ArrowPos="488 500"/>
</Tutorials>
"""

DAY1_TUTORIAL = """<?xml version="1.0"?>
<!-- The first day's tutorial. Made by tools/demo/progress.py. -->
<Tutorial Templates="Data\\Resources\\Dialogs\\TutorialTemplates.xml"
          Scenario="Data\\Resources\\Tutorials\\Day1\\Scenario.xml">
  <DayOneTakeDough DlgName="TemplatePopup" Text="Click the flour sack: Mira fetches some dough."
      ArrowName="TemplateArrow" ArrowPos="476 200"/>
  <DayOneBake DlgName="TemplatePopup" Text="Press the oven's button: Mira puts the dough in and bakes it."
      ArrowName="TemplateArrow" ArrowPos="186 540"/>
  <DayOneTakeLayer DlgName="TemplatePopup" Text="The cake is baked: click it to take it out of the oven."
      ArrowName="TemplateArrow" ArrowPos="186 390"/>
  <DayOneMenu DlgName="TemplatePopup" Text="Click a waiting customer: Mira brings the menu."/>
  <DayOneServe DlgName="TemplatePopup" Text="The customer has chosen: click again to hand over the cake."/>
  <DayOneMoney DlgName="TemplatePopup" Text="When the customer leaves, click the money on the counter."/>
  <DayOneDone DlgName="TemplatePopup" Text="Well done! Serve every customer the same way."/>
</Tutorial>
"""

DAY1_SCENARIO = """<?xml version="1.0"?>
<!-- The first cake from the sack to the money, one step for every event the play asks
     the tutorial about: while a tutorial runs, only the event its next action waits for
     may happen. Steps without a dialog of their own (DayOneFetching, DayOneBaking,
     DayOneInOven) wait for the heroine or the oven. Every step waits for the player as
     long as it takes (timeout 0); only the last word goes by itself after a few seconds.
     Made by tools/demo/progress.py. -->
<Scenario start_delay="1">
  <Action message="level_started" tutorial="DayOneTakeDough" timeout="0"/>
  <Action message="equipment_floursack_gives_food" tutorial="DayOneFetching" timeout="0"/>
  <Action message="mira_takes_product_from_floursack" tutorial="DayOneBake" timeout="0"/>
  <Action message="equipment_oven_accepts_product" tutorial="DayOneInOven" timeout="0"/>
  <Action message="equipment_oven_makes_cake_vanilla" tutorial="DayOneBaking" timeout="0"/>
  <Action message="equipment_oven_work_finished" tutorial="DayOneTakeLayer" timeout="0"/>
  <Action message="mira_takes_product_from_oven" tutorial="DayOneMenu" timeout="0"/>
  <Action message="customer_give_menu" tutorial="DayOneServe" timeout="0"/>
  <Action message="customer_give_product" tutorial="DayOneMoney" timeout="0"/>
  <Action message="customer_click_money" tutorial="DayOneDone" timeout="3"/>
</Scenario>
"""


# The town map's second location, opened once the bakery's three days are won. Its
# guests carry every behaviour the customers have, a few a day, on the cafe's two seats:
# day 1 the kind and odd ones and a phone caller (the day brings the phone), day 2 first
# the VIP who locks the others, then the show people, the TV's fan (the day brings the TV)
# and the pirate, day 3 the
# neighbours' tricks (a thief beside the first guest, ice, smoke, a copied order, a twin
# pair), a Mutator and last the rogues who take turns beside one guest. Every guest
# orders the cake, so a player who keeps baking wins each day; a
# behaviour costs a heart, a seat's wait or a stolen pile, never the day. On day 1 the
# heroine's admirer and Jack are girls, who come in with five hearts, so that the hearts
# they keep show in the row under their bubbles (a boy's fifth is never there), and the
# lover loves girls: the fortune teller who waits beside her gets her hearts back.
#
# A day lasts until its last guest is in at a person's pace: with one oven and the two
# seats a cake takes about 30 s from the sack to the guest, so the guests queue at the
# door and come in as seats free. Day 1's eight in the cafe are all in within its 180 s;
# day 2's last comes in after about four minutes, day 3's (the rogues take turns on one
# seat) after six and a half. Closed before, the guests the day is written for would
# never be seen.
HARBOUR_DAYS = [
    (1, "Fish market", 180, 8, 12,
     "The fishermen are back and hungry for warm rolls. The new phone takes orders too.",
     "The quay smells of fresh bread.", "The fishermen went home hungry.",
     '    <AutoBuyEquipment>\n        <Phone workspot="11" />\n    </AutoBuyEquipment>\n',
     [("Boy", 0, ' specialPosition="0"'),
      ("Girl", 0, ' deltaTime="6" specialPosition="1"', unique('<HeartGiver hearts="5" />')),
      ("Caller", 0, ' deltaTime="8"', "<Phone />"),
      ("Boy", 0, ' deltaTime="14"', unique('<Dude minTips="2" maxTips="3" />')),
      ("Girl", 0, ' deltaTime="14"', unique("<FortuneTeller />")),
      ("Girl", 1, ' deltaTime="14"', unique("<MiraLover />")),
      ("Girl", 1, ' deltaTime="14"', unique("<Politician />")),
      ("Girl", 1, ' deltaTime="14"', unique("<Jack />")),
      ("Girl", 1, ' deltaTime="14"', unique('<SomebodyLover hearts="5" name="girl" />'))]),
    (2, "Ferry day", 255, 10, 16,
     "The ferry brings a crowd of travellers, and a very important one.",
     "Every traveller left with a treat.", "The ferry left without its treats.",
     '    <AutoBuyEquipment>\n        <TV workspot="15" />\n    </AutoBuyEquipment>\n',
     [("Girl", 0, ' specialPosition="0"', unique("<Tutorialman />")),
      ("Girl", 1, ' deltaTime="2" specialPosition="1"', unique('<VIP timeBeforeMenu="2.0" timeAfterMenu="3.0" />')),
      ("Boy", 0, ' deltaTime="4"', unique("<ScenarioHolder />")),
      ("Lena", 0, ' deltaTime="12"', unique('<Lena favoriteChanelID="3" />')),
      ("Lena", 0, ' deltaTime="12"', unique("<Cameraman />")),
      ("Boy", 0, ' deltaTime="12"', unique("<Stuntman />")),
      ("Girl", 0, ' deltaTime="12"', unique('<Fireman patience="4.0" />')),
      ("Boy", 1, ' deltaTime="12"', unique('<Disliker name="GIRL" value="2" />')),
      ("Girl", 1, ' deltaTime="12"', unique('<Pirate patience="2.0" killTime="1.0" />')),
      ("Girl", 1, ' deltaTime="12"', unique('<SRStarter wait="1.0" />')),
      ("Boy", 1, ' deltaTime="12"', unique("<DCWatcher />"))]),
    (3, "Regatta", 390, 14, 22,
     "The regatta is the busiest day of the harbour's year. Keep an eye on your money.",
     "A regatta to remember.", "The regatta was too much this time.", "",
     [("Girl", 1, ' specialPosition="0"'),
      ("Boy", 1, ' deltaTime="1" specialPosition="1"', unique('<MoneyGrabber grabTimer="0.5" />')),
      # The Freezer aims for most of her visit, so the thief beside her is frozen about
      # when her cake is brought; the Ninja, due by then, waits outside for her seat and
      # comes in while his ice still stands: she melts it and he has a heart back.
      ("Boy", 1, ' deltaTime="14"', unique('<Freezer patience="13.5" />')),
      ("Girl", 1, ' deltaTime="14"', unique('<Ninja patience="2.0" action="1.0" />')),
      ("Boy", 1, ' deltaTime="14"', unique('<MenuHelper leftTimer="1.0" rightTimer="1.0" />')),
      # She orders two cakes: the order copied to her from the boy who comes next is
      # his one, so the copy shows in her bubble and one cake then completes it.
      ("Girl", 1, ' deltaTime="14"', unique('<HeartRemover hearts="3" patience="1.0" />'),
       "<BirthdayCake /><BirthdayCake />"),
      ("Boy", 1, ' deltaTime="14"', unique('<CopyOrder actionTime="1.0" />')),
      ("Girl", 1, ' deltaTime="14"', unique('<Twiner linkWith="Boy" waitTime="1.0" />')),
      ("Boy", 1, ' deltaTime="1"', unique('<Twiner linkWith="Girl" waitTime="1.0" />')),
      ("Girl", 1, ' deltaTime="30"', unique('<Mutator mutateTo="Boy" patience="3.0" actionWaiting="1.0" />')),
      # Last, the harbour's rogues play their tricks on one boy on the second seat, each
      # waiting outside for the first seat: the Ninja smokes him; the Freezer who comes in
      # while he is dark clears the smoke and gives him a heart; the boy who hands out
      # menus turns to him and gives him one; and the thief reaches right for his money.
      ("Boy", 0, ' deltaTime="40" specialPosition="1"'),
      ("Girl", 1, ' deltaTime="1" specialPosition="0"', unique('<Ninja patience="3.0" action="1.0" />')),
      ("Boy", 0, ' deltaTime="1" specialPosition="0"', unique('<Freezer patience="20.0" />')),
      ("Boy", 0, ' deltaTime="1" specialPosition="0"', unique('<MenuHelper leftTimer="1.0" rightTimer="1.0" />')),
      ("Boy", 0, ' deltaTime="1" specialPosition="0"', unique('<MoneyGrabber grabTimer="0.5" />'))]),
]


# The mill, opened once the harbour's days are won: a flower shop. Every guest orders the
# flower machine's rose; the glass-door oven joins the machine on day 2, the blender and
# the fryer, a food station, on day 3. Roses take six seconds, so the guests come that
# far apart and more. The fair has break time: a guest saved on her last heart stores a
# break, and a break holds every guest's patience for a while.
MILL_DAYS = [
    (1, "Flower fair", 150, 12, 18,
     "The old mill is a flower shop now. Press the flower machine's button: a rose grows inside.",
     "The fair went home with roses.", "The fair went home without its roses.",
     # A guest served on her last heart stores a break of 20 s, two at most. The shop
     # before the fair has a tip of its own, shown after a moment in there.
     '    <BreakTime seconds="20" charges="2" />\n'
     '    <TutorialConfigShop>Data\\Resources\\Tutorials\\MillShop\\Tutorial.xml</TutorialConfigShop>\n',
     [("Girl", 0, ' specialPosition="0"', "", "<Rose />"),
      ("Boy", 0, ' deltaTime="16"', "", "<Rose />"),
      ("Girl", 0, ' deltaTime="16"', "", "<Rose />")], 2),
    (2, "Glass oven", 150, 12, 18,
     "A glass-door oven stands beside the flower machine today.",
     "Roses and warm bread: a fine day.", "Not enough roses today.",
     '    <AutoBuyEquipment>\n        <GlassOven workspot="0" />\n    </AutoBuyEquipment>\n',
     [("Boy", 0, ' specialPosition="0"', "", "<Rose />"),
      ("Girl", 0, ' deltaTime="16"', "", "<Rose />"),
      ("Boy", 1, ' deltaTime="16"', "", "<Rose />")], 2),
    (3, "Harvest", 150, 12, 18,
     "The harvest brings a blender and a fryer for the mill's kitchen.",
     "The harvest was sweet.", "The harvest was too much this time.",
     '    <AutoBuyEquipment>\n        <GlassOven workspot="0" />\n        <Blender workspot="1" />\n'
     '        <Fryer workspot="11" />\n    </AutoBuyEquipment>\n',
     [("Girl", 1, ' specialPosition="0"', "", "<Rose />"),
      ("Boy", 1, ' deltaTime="16"', "", "<Rose />"),
      ("Girl", 1, ' deltaTime="16"', "", "<Rose />")], 2),
]


# The shop before the mill's fair: once the baker has looked round for two seconds, a
# tip on the flower shop's stations, which goes by itself after a few seconds more.
MILL_SHOP_TUTORIAL = """<?xml version="1.0"?>
<!-- The tip in the shop before the mill's first day. Made by tools/demo/progress.py. -->
<Tutorial Templates="Data\\Resources\\Dialogs\\TutorialTemplates.xml"
          Scenario="Data\\Resources\\Tutorials\\MillShop\\Scenario.xml">
  <MillShopTip DlgName="TemplatePopup" Pos="100 20" Text="The mill sells flowers: its guests ask for roses, not cakes."/>
</Tutorial>
"""

MILL_SHOP_SCENARIO = """<?xml version="1.0"?>
<!-- One step, two seconds after the shop opens; it goes by itself after four more.
     Made by tools/demo/progress.py. -->
<Scenario start_delay="2">
  <Action message="mill_shop_tip_read" tutorial="MillShopTip" timeout="4"/>
</Scenario>
"""


def make(save_text):
    save_text("Resources/Levels/LevelDefinitions.xml", DEFINITIONS)
    for day in DAYS:
        save_text("Resources/Levels/Bakery/day%d.xml" % day[0], day_xml(day))
    for day in HARBOUR_DAYS:
        save_text("Resources/Levels/Harbour/day%d.xml" % day[0], day_xml(day))
    for day in MILL_DAYS:
        save_text("Resources/Levels/Mill/day%d.xml" % day[0], day_xml(day))
    save_text("Resources/Dialogs/TutorialTemplates.xml", TEMPLATES)
    save_text("Resources/Tutorials.xml", TUTORIALS)
    save_text("Resources/Tutorials/Day1/Tutorial.xml", DAY1_TUTORIAL)
    save_text("Resources/Tutorials/Day1/Scenario.xml", DAY1_SCENARIO)
    save_text("Resources/Tutorials/MillShop/Tutorial.xml", MILL_SHOP_TUTORIAL)
    save_text("Resources/Tutorials/MillShop/Scenario.xml", MILL_SHOP_SCENARIO)
