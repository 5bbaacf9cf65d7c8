"""The demo's level catalogue: data/Resources/Levels/LevelDefinitions.xml with the one
location "Bakery", and its three day files in data/Resources/Levels/Bakery/ (ids 1-3)
with their length, goals, dialog texts and customers. Day 2 has a daily special, day 3
has broken equipment and equipment bought for the player.

Plain fixed text, so every run writes the same bytes. make_demo_data.py calls make().
"""

DEFINITIONS = """<Levels>
    <Level name="Bakery" id="1" folder="Data\\Resources\\Levels\\Bakery" shop="BakeryShop" />
</Levels>
"""

# (id, name, time, goal, supergoal, intro, success, failed, extra elements, customers)
DAYS = [
    (1, "Opening day", 180, 150, 250,
     "Welcome to your own bakery! Serve every customer before the clock runs out.",
     "A fine first day. The town is talking about your bread.",
     "Not quite enough. Try the day again.",
     '    <MovieIntro>Story, opening</MovieIntro>\n',
     [("granny", 1), ("student", 1), ("granny", 2)]),
    (2, "Market day", 210, 250, 400,
     "It is market day: the special of the day pays extra.",
     "The market loved your special.",
     "The market crowd went home hungry.",
     '    <DailySpecial goal="60" orderPrice="12.5" superGoal="90" />\n',
     [("student", 1), ("worker", 2), ("granny", 2), ("worker", 3)]),
    (3, "Broken oven", 240, 350, 550,
     "The old oven broke overnight. A new one waits at the second work spot.",
     "Even with a broken oven, you made it.",
     "The broken oven cost you the day.",
     '    <BrokenEquipment>oven1</BrokenEquipment>\n'
     '    <AutoBuyEquipment>\n'
     '        <Oven2 workspot="2" />\n'
     '    </AutoBuyEquipment>\n'
     '    <MovieOutro>Story</MovieOutro>\n',
     [("worker", 2), ("student", 2), ("granny", 3), ("worker", 3), ("student", 3)]),
]


def day_xml(day):
    (ident, name, time, goal, supergoal, intro, success, failed, extra, customers) = day
    lines = ['<Sublevel id="%d" name="%s" time="%d" goal="%d" supergoal="%d" maxCustomerCount="4">'
             % (ident, name, time, goal, supergoal),
             "    <Intro>%s</Intro>" % intro,
             "    <OutroSuccess>%s</OutroSuccess>" % success,
             "    <OutroFailed>%s</OutroFailed>" % failed,
             "    <InteriorFolder>Bakery</InteriorFolder>",
             "    <EquipmentFolder>Bakery</EquipmentFolder>",
             "    <EquipmentFolderShop>BakeryShop</EquipmentFolderShop>",
             "    <MainCharacter>Baker</MainCharacter>"]
    text = "\n".join(lines) + "\n" + extra
    for kind, difficulty in customers:
        text += '    <Customer name="%s" difficulty="%d" />\n' % (kind, difficulty)
    return text + "</Sublevel>\n"


def make(save_text):
    save_text("Resources/Levels/LevelDefinitions.xml", DEFINITIONS)
    for day in DAYS:
        save_text("Resources/Levels/Bakery/day%d.xml" % day[0], day_xml(day))
