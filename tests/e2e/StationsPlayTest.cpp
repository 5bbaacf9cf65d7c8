// The kitchen's stations played through the real game by mouse, each checked by what the
// player sees: the orchard's trash lifting its lid over what the baker throws away, at
// the product's price, and the cookie oven shutting its door on a new batch when its last
// layer is taken (orchard_trash.play), and at once, with two fresh layers, in a sugar
// rush that glows round it (orchard_rush_oven.play); the fridge keeping one layer a shelf
// (orchard_fridge.play); the phone's call that nobody answers
// (orchard_phone_missed.play) and the caller left waiting until her hearts run out
// (orchard_phone_angry.play); the flower machine's sign, and the bee and the petals over
// it while it grows a rose (mill_sign.play). A station record with a fault in a copy of
// the data leaves that station out with a message naming the file, the line and what
// is wrong, and the barn's day goes on (orchard_damaged.play): a drink machine, a TV, a
// serving trolley and a phone; a cake catalogue with a fault is not taken, and the day
// bakes from the one read before.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace Brio {
namespace {

// The HUD's cash box, red below zero (the screens' shared scene).
constexpr int kCash[] = { 16, 10, 110, 26 };
constexpr uint32_t kCashRed = 0xDD2828;

// The orchard's trash on spot 5 (280, 700): a 70 by 80 bin whose lid, shut, lies over
// the rim at 634-637 down (Screens/Orchard/layout.xml, tools/demo/service.py).
constexpr int kTrashRim[] = { 298, 634, 10, 4 };
constexpr uint32_t kLidEdge = 0x23502D, kFloor = 0xB0AA9B;
// The cookie oven on spot 17: its window, and the two plates behind it.
constexpr int kOvenWindow[] = { 40, 636, 120, 60 };
constexpr int kOvenPlates[][4] = { { 39, 650, 60, 30 }, { 101, 650, 60, 30 } };
constexpr uint32_t kDoorClosed = 0x3E4A5A, kOvenOpen = 0x282D37, kChocolate = 0x4E2612;
// The fridge's top two shelves, and where the heroine stands before it with what she
// carries.
constexpr int kShelves[][4] = { { 880, 296, 60, 20 }, { 880, 346, 60, 20 } };
constexpr int kBeforeFridge[] = { 650, 470, 100, 60 };
// The orchard's phone on the wall: its ring marks, and the caller's bubble by the window.
constexpr int kPhoneMarks[] = { 555, 200, 70, 12 };
constexpr int kPhoneBubble[] = { 662, 152, 95, 78 };
constexpr uint32_t kRing = 0xFAC828, kWhite = 0xFFFFFF, kHeart = 0xDC1E32;
// The mill's flower machine on spot 2 (480, 400): its sign over the right shoulder, the
// working bee's cel above it and the petals' cel beside the bee (tools/demo/mill.py).
constexpr int kSign[] = { 580, 350, 40, 24 };
constexpr int kBee[] = { 580, 310, 30, 30 };
constexpr int kPetals[] = { 530, 310, 40, 40 };
constexpr uint32_t kSignWood = 0xBE8C46, kSignBloom = 0xE65096, kPetal = 0xF06EAA, kBeeYellow = 0xFAC828;

// The juice press's glass and the TV's screen (Screens/Orchard/layout.xml); the phone on
// the wall.
constexpr int kPressGlass[] = { 288, 226, 44, 56 };
constexpr int kPressBody[] = { 255, 155, 110, 140 };
constexpr int kTvBody[] = { 40, 75, 160, 120 };
constexpr int kPhone[] = { 565, 212, 50, 36 };
constexpr uint32_t kJuice = 0xF0AA28;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour, int slack = 10)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, slack);
}

TEST(StationsPlay, TheTrashTakesWhatTheBakerThrowsAwayAtItsPriceAndTheCookieOvenRestartsOnItsLastLayer)
{
    PlayFolders folders("stations_trash");
    const PlayProcess run = PlayProcess::Run(Script("orchard_trash.play"), folders.Home(), DemoArgs());
    // The script checks the cash below zero after each throw.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atof(run.Field("money").c_str()), -8.0) << "two chocolate layers at their price";
    EXPECT_EQ(std::atoi(run.Field("served").c_str()), 0);

    const int rim = kTrashRim[2] * kTrashRim[3];
    const Picture shut(Shot(run, "orchard_trash_shut"));
    EXPECT_GT(CountIn(shut, kTrashRim, kLidEdge), rim / 2) << "the lid shut, at " << std::hex << shut.At(305, 635);
    EXPECT_EQ(CountIn(shut, kTrashRim, kFloor), 0);
    EXPECT_EQ(CountIn(shut, kCash, kCashRed), 0);

    // A layer taken off the first plate, the second still on its plate.
    const Picture taken(Shot(run, "orchard_trash_first_taken"));
    EXPECT_GT(CountIn(taken, kOvenWindow, kOvenOpen), 1000);
    EXPECT_EQ(CountIn(taken, kOvenPlates[0], kChocolate, 8), 0);
    EXPECT_GT(CountIn(taken, kOvenPlates[1], kChocolate, 8), 30);

    // Thrown away: the lid lifts off the rim and the cash shows the loss in red.
    const Picture lid(Shot(run, "orchard_trash_lid"));
    EXPECT_GT(CountIn(lid, kTrashRim, kFloor), rim / 2) << "the lid lifted, at " << std::hex << lid.At(305, 635);
    EXPECT_EQ(CountIn(lid, kTrashRim, kLidEdge), 0);
    EXPECT_GT(CountIn(lid, kCash, kCashRed), 5);
    // Then it falls shut again.
    const Picture after(Shot(run, "orchard_trash_after"));
    EXPECT_GT(CountIn(after, kTrashRim, kLidEdge), rim / 2) << "the lid back, at " << std::hex << after.At(305, 635);
    EXPECT_EQ(CountIn(after, kTrashRim, kFloor), 0);

    // The oven's last layer taken: its door shuts on the next batch.
    const Picture restarted(Shot(run, "orchard_trash_oven_shut"));
    EXPECT_GT(CountIn(restarted, kOvenWindow, kDoorClosed), 1000) << std::hex << restarted.At(100, 660);
    EXPECT_EQ(CountIn(restarted, kOvenPlates[1], kChocolate, 8), 0);
}

TEST(StationsPlay, InASugarRushTheCookieOvenGlowsAndBakesItsNextBatchAtOnce)
{
    PlayFolders folders("stations_rush_oven");
    const PlayProcess run = PlayProcess::Run(Script("orchard_rush_oven.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture before(Shot(run, "orchard_rush_before"));
    const Picture on(Shot(run, "orchard_rush_on"));
    EXPECT_GE(on.CountLighter(before, 15, 600, 215, 22), 8) << "the glow over the oven's top edge";
    // Where along the sides the sparks are is the particles' own chance.
    EXPECT_GE(on.CountLighter(before, 12, 620, 16, 120) + on.CountLighter(before, 212, 620, 16, 120), 8)
        << "the glow down its sides";
    // Its last layer taken, the next batch is there at once: no closed door, a fresh layer
    // on each plate while the door swings open again.
    const Picture rebaked(Shot(run, "orchard_rush_rebaked"));
    EXPECT_EQ(CountIn(rebaked, kOvenWindow, kDoorClosed), 0) << std::hex << rebaked.At(100, 660);
    EXPECT_GT(CountIn(rebaked, kOvenPlates[0], kChocolate, 8), 30);
    EXPECT_GT(CountIn(rebaked, kOvenPlates[1], kChocolate, 8), 30);
}

TEST(StationsPlay, AFridgeShelfHoldingALayerTakesNoSecondLayerOnItTheShelfBelowDoes)
{
    PlayFolders folders("stations_fridge");
    const PlayProcess run = PlayProcess::Run(Script("orchard_fridge.play"), folders.Home(), DemoArgs());
    // The script checks that she still carries the second layer after the refusal.
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture refused(Shot(run, "orchard_fridge_refused"));
    EXPECT_GT(CountIn(refused, kShelves[0], kChocolate, 8), 20) << "the first layer on the top shelf";
    EXPECT_EQ(CountIn(refused, kShelves[1], kChocolate, 8), 0);
    EXPECT_GT(CountIn(refused, kBeforeFridge, kChocolate, 8), 20) << "the second still in her hands";
    const Picture kept(Shot(run, "orchard_fridge_kept"));
    EXPECT_GT(CountIn(kept, kShelves[0], kChocolate, 8), 20);
    EXPECT_GT(CountIn(kept, kShelves[1], kChocolate, 8), 20) << "the second on the shelf below";
    EXPECT_EQ(CountIn(kept, kBeforeFridge, kChocolate, 8), 0);
}

TEST(StationsPlay, ACallNobodyAnswersRingsOutAndCostsNothing)
{
    PlayFolders folders("stations_phone_missed");
    const PlayProcess run = PlayProcess::Run(Script("orchard_phone_missed.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture rings(Shot(run, "orchard_phone_missed_rings"));
    EXPECT_GT(CountIn(rings, kPhoneMarks, kRing, 16), 3);
    EXPECT_EQ(CountIn(rings, kPhoneBubble, kWhite, 8), 0) << "no order before she answers";
    const Picture gone(Shot(run, "orchard_phone_missed_gone"));
    EXPECT_EQ(CountIn(gone, kPhoneMarks, kRing, 16), 0) << "the phone fell silent";
    EXPECT_EQ(CountIn(gone, kPhoneBubble, kWhite, 8), 0);
    EXPECT_EQ(CountIn(gone, kCash, kCashRed, 40), 0) << "a missed call costs nothing";
}

TEST(StationsPlay, ACallerLeftWaitingLosesHerHeartsAndHangsUpAtTheOrdersValue)
{
    PlayFolders folders("stations_phone_angry");
    const PlayProcess run = PlayProcess::Run(Script("orchard_phone_angry.play"), folders.Home(), DemoArgs());
    // The script checks the cash below zero once she has hung up.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_LT(std::atof(run.Field("money").c_str()), 0.0);
    // Answered with full hands: her order's bubble with her hearts, fewer of them later.
    const Picture waits(Shot(run, "orchard_phone_angry_waits"));
    const Picture late(Shot(run, "orchard_phone_angry_late"));
    const int full = CountIn(waits, kPhoneBubble, kHeart, 8);
    EXPECT_GT(CountIn(waits, kPhoneBubble, kWhite, 8), 2000) << "the order's bubble";
    EXPECT_GT(full, 100);
    EXPECT_GT(CountIn(late, kPhoneBubble, kHeart, 8), 20);
    EXPECT_LT(CountIn(late, kPhoneBubble, kHeart, 8), full * 3 / 4) << "hearts lost while she waits";
    // Hung up: the bubble gone and the cash in red.
    const Picture gone(Shot(run, "orchard_phone_angry_gone"));
    EXPECT_EQ(CountIn(gone, kPhoneBubble, kWhite, 8), 0);
    EXPECT_GT(CountIn(gone, kCash, kCashRed, 40), 5);
}

TEST(StationsPlay, TheFlowerMachinesSignHangsOverItAndABeeAndPetalsShowWhileItGrowsARose)
{
    PlayFolders folders("stations_mill_sign");
    const PlayProcess run = PlayProcess::Run(Script("mill_sign.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const char* const shots[]
        = { "mill_sign_idle", "mill_sign_petals", "mill_sign_petals_later", "mill_sign_rose_done" };
    const bool drifting[] = { false, true, true, false };
    for (size_t i = 0; i < 4; ++i) {
        const Picture shot(Shot(run, shots[i]));
        EXPECT_GT(CountIn(shot, kSign, kSignWood), 500) << shots[i];
        EXPECT_GT(CountIn(shot, kSign, kSignBloom), 100) << shots[i];
        if (drifting[i]) {
            EXPECT_GT(CountIn(shot, kPetals, kPetal, 16), 80) << shots[i];
            EXPECT_GT(CountIn(shot, kBee, kBeeYellow, 16), 25) << shots[i];
        } else {
            EXPECT_EQ(CountIn(shot, kPetals, kPetal, 16), 0) << shots[i];
            EXPECT_EQ(CountIn(shot, kBee, kBeeYellow, 16), 0) << shots[i];
        }
    }
}

TEST(StationsPlay, ABadStationIsLeftOutABadCakeCatalogueNotTakenEachNamedAndTheBarnsDayGoesOn)
{
    namespace fs = std::filesystem;
    struct Case
    {
        const char* name;
        std::string file; // in the copy's Resources folder
        std::string from, to;
        std::vector<std::string> named; // in the game's output, "@" for the line of the fault
        std::function<void(const Picture& day, const Picture& juice, const Picture& room)> look;
        std::string lineOf = {}; // the text on the fault's line; empty: the damaged text's own
    };
    const std::string file = "Data/Resources/Equipment/Orchard/Equipment.xml, line ";
    const auto pressWorks
        = [](const Picture& juice) { EXPECT_GT(CountIn(juice, kPressGlass, kJuice, 16), 100) << "the press pours"; };
    const Case cases[] = {
        { "a drink machine without its preparing time", "Equipment/Orchard/Equipment.xml",
            "<JuicePress preparingTime=\"5\" ", "<JuicePress ",
            { file + "@: JuicePress: no \"preparingTime\"", "template JuicePress: no \"preparingTime\" skipped" },
            [](const Picture& day, const Picture& juice, const Picture& room) {
                EXPECT_TRUE(day.Same(room, kPressBody[0], kPressBody[1], kPressBody[2], kPressBody[3]))
                    << "the press is drawn";
                EXPECT_EQ(CountIn(juice, kPressGlass, kJuice, 16), 0) << "juice without a press";
                EXPECT_FALSE(day.Same(room, kTvBody[0], kTvBody[1], kTvBody[2], kTvBody[3])) << "the TV stands";
            }, {} },
        { "a TV without its picture's rectangle", "Equipment/Orchard/Equipment.xml",
            "<AnimationRect>16 14 130 86</AnimationRect>", "",
            { file + "@: TV: no \"AnimationRect\"", "template TV: no \"AnimationRect\" skipped" },
            [&](const Picture& day, const Picture& juice, const Picture& room) {
                EXPECT_TRUE(day.Same(room, kTvBody[0], kTvBody[1], kTvBody[2], kTvBody[3])) << "the TV is drawn";
                EXPECT_FALSE(day.Same(room, kPhone[0], kPhone[1], kPhone[2], kPhone[3])) << "the phone hangs";
                pressWorks(juice);
            },
            "<TV " },
        { "a drink whose pouring names an unknown picture", "Equipment/Orchard/Equipment.xml",
            "animation=\"IMAGE_EQUIPMENT_PRESS_POUR\"", "animation=\"IMAGE_EQUIPMENT_PRESS_SPILL\"",
            { file + "@: AppleJuice: unknown image id \"IMAGE_EQUIPMENT_PRESS_SPILL\"", "template JuicePress: " },
            [](const Picture& day, const Picture& juice, const Picture& room) {
                EXPECT_TRUE(day.Same(room, kPressBody[0], kPressBody[1], kPressBody[2], kPressBody[3]))
                    << "the press is drawn";
                EXPECT_EQ(CountIn(juice, kPressGlass, kJuice, 16), 0) << "juice without a press";
            }, {} },
        { "a serving trolley whose count is no number", "Equipment/Orchard/Equipment.xml", "<AutoServer count=\"1\"",
            "<AutoServer count=\"one\"",
            { file + "@: AutoServer: \"count\" is not a whole number", "template AutoServer: " },
            [&](const Picture& day, const Picture& juice, const Picture& room) {
                EXPECT_FALSE(day.Same(room, kTvBody[0], kTvBody[1], kTvBody[2], kTvBody[3])) << "the TV stands";
                pressWorks(juice);
            }, {} },
        { "a phone whose ringing names a picture it lacks", "Equipment/Orchard/Equipment.xml", "sequence=\"0 1 0 1\"",
            "sequence=\"0 1 0 5\"",
            { file + "@: Sequence: frame 5 names no image of the sequence", "template Phone: " },
            [&](const Picture& day, const Picture& juice, const Picture& room) {
                EXPECT_TRUE(day.Same(room, kPhone[0], kPhone[1], kPhone[2], kPhone[3])) << "the phone is drawn";
                pressWorks(juice);
            }, {} },
        // The products of the barn do not load: the catalogues read before stay, and
        // the day's cake is baked from them.
        { "a cake component without its price", "Products/Orchard/Components.xml",
            "<Frosting name=\"Lemon\" price=\"2\">", "<Frosting name=\"Lemon\">",
            { "Data/Resources/Products/Orchard/Components.xml, line @, Frosting: attribute \"price\" missing; "
              "catalogue kept",
                "Screen \"Orchard\": the products of \"Data/Resources/Products/Orchard/\" do not load" },
            [&](const Picture&, const Picture& juice, const Picture&) { pressWorks(juice); }, {} },
        { "a cake layout without its size", "Products/Orchard/Configs.xml",
            "<Config id=\"round\" width=\"128\" height=\"128\"", "<Config id=\"round\" width=\"128\"",
            { "Data/Resources/Products/Orchard/Configs.xml, line @, Config: attribute \"width\" or \"height\" missing; "
              "catalogue kept" },
            [&](const Picture&, const Picture& juice, const Picture&) { pressWorks(juice); }, {} },
    };
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Orchard/room.png");
    ASSERT_EQ(room.width, 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders("stations_damaged_" + std::to_string(&c - cases));
        const fs::path data = folders.root / "data";
        fs::create_directories(data);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
        const fs::path damaged = data / "data/Resources" / c.file;
        std::string text = PlayFolders::Read(damaged.string());
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << "the demo data no longer has what this case damages";
        const size_t faultAt = c.lineOf.empty() ? at : text.find(c.lineOf);
        ASSERT_NE(faultAt, std::string::npos);
        const std::string line = std::to_string(1 + std::count(text.begin(), text.begin() + faultAt, '\n'));
        PlayFolders::Write(damaged.string(), text.replace(at, c.from.size(), c.to));

        const PlayProcess run = PlayProcess::Run(Script("orchard_damaged.play"), folders.Home(),
            { "--data=" + data.string(), "--shots=" + folders.Home() + "/shots", "--sparse" });
        EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
        ASSERT_TRUE(run.Ok()) << run.output;
        for (std::string text : c.named) {
            if (const size_t mark = text.find('@'); mark != std::string::npos)
                text.replace(mark, 1, line);
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        }
        const Picture day(Shot(run, "orchard_damaged_day")), juice(Shot(run, "orchard_damaged_juice"));
        ASSERT_EQ(day.width, 1024);
        c.look(day, juice, room);
    }
}

} // namespace
} // namespace Brio
