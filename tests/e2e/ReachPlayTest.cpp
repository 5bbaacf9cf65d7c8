// Ways through the game's customer code that only some content takes, each played through
// the real game: a phone caller who orders two cakes (reach_phone_count.play), whose
// bubble counts them until one is left; and a day whose guest
// carries a behaviour attribute that cannot be read (damaged_day.play on a copy of the
// demo data): the game names the file, the guest, the behaviour and the attribute,
// keeps the default, and the day goes on; and three sugar rushes on one day
// (rush_trophy.play), whose third start earns the trophy the meter names; and a screen
// asked for while another loads (screen_requests.play), which waits behind it.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// The orchard's phone bubble (Screens/Orchard/layout.xml), the count's place in it
// (Customers/Bubbles/TPSBubble.xml) and the bakery's HUD cash box.
constexpr int kPhoneBubble[] = {662, 152, 95, 78};
constexpr int kCountLabel[] = {720, 170, 44, 32};
constexpr int kCash[] = {16, 10, 110, 26};

constexpr uint32_t kLabel = 0x5A2814, kHeart = 0xDC1E32, kWhite = 0xFFFFFF;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour, int slack = 16)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, slack);
}

// The "Sweet rush" trophy's cup in its dialog (Dialogs/Templates.xml; its colour from
// tools/demo/frontend_shop.py).
constexpr int kTrophyCup[] = {470, 280, 90, 60};
constexpr uint32_t kSweetRushCup = 0xDC6EAA;

TEST(ReachPlay, TheThirdSugarRushOfADayEarnsItsTrophyShownAtOnce)
{
    PlayFolders folders("rush_trophy");
    const PlayProcess run = PlayProcess::Run(Script("rush_trophy.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture second(Shot(run, "rush_second")), third(Shot(run, "rush_trophy"));
    EXPECT_LT(CountIn(second, kTrophyCup, kSweetRushCup, 20), 20) << "no trophy after two rushes";
    EXPECT_GE(CountIn(third, kTrophyCup, kSweetRushCup, 20), 300) << "the cup after the third";
}

TEST(ReachPlay, AScreenAskedForWhileAnotherLoadsIsShownAfterIt)
{
    PlayFolders folders("screen_requests");
    const PlayProcess run = PlayProcess::Run(Script("screen_requests.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture shown(Shot(run, "two_requests"));
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/TrophyRoom/back.png");
    ASSERT_EQ(room.width, 1024);
    // The trophy room's wall left of its first shelf, where no tip or trophy lies.
    EXPECT_TRUE(shown.Same(room, 0, 120, 160, 110)) << "the trophy room is on show";
}

TEST(ReachPlay, ACallerOfTwoCakesShowsTheirCountUntilOneIsLeftAndPaysForBoth)
{
    PlayFolders folders("reach_phone_count");
    const PlayProcess run = PlayProcess::Run(Script("reach_phone_count.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture two(Shot(run, "reach_phone_two"));
    const Picture before(Shot(run, "reach_phone_before"));
    const Picture one(Shot(run, "reach_phone_one"));
    const Picture paid(Shot(run, "reach_phone_paid"));
    EXPECT_GT(CountIn(two, kPhoneBubble, kWhite, 8), 2000) << "the order's bubble";
    EXPECT_GT(CountIn(two, kCountLabel, kLabel, 12), 10) << "the count by the cake";
    EXPECT_GT(CountIn(before, kCountLabel, kLabel, 12), 10) << "still two while she bakes";
    // One cake at the phone: the bubble stays with her hearts, the count is gone (one is
    // left) and nothing is paid yet.
    EXPECT_GT(CountIn(one, kPhoneBubble, kHeart, 8), 40) << "the call goes on";
    EXPECT_EQ(CountIn(one, kCountLabel, kLabel, 12), 0) << "no count for the last cake";
    // The second cake: the call is over and both cakes are in the cash.
    EXPECT_EQ(CountIn(paid, kPhoneBubble, kHeart, 8), 0) << "the bubble went with the call";
    EXPECT_GE(std::atof(run.Field("money").c_str()), 8.0) << "two cakes' price";
}

TEST(ReachPlay, ABehaviourAttributeThatCannotBeReadIsNamedAndTheDayGoesOn)
{
    PlayFolders folders("reach_behaviour_attribute");
    const fs::path data = folders.root / "data";
    fs::create_directories(data);
    fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
    // The first day's first guest: her tutorial behaviour's switch is neither true nor false.
    const fs::path day = data / "data/Resources/Levels/Bakery/day1.xml";
    std::string text = PlayFolders::Read(day.string());
    const size_t at = text.find("<Tutorialman />", text.find("<Customer "));
    ASSERT_NE(at, std::string::npos) << "the demo's first guest no longer has this behaviour";
    PlayFolders::Write(day.string(), text.replace(at, 15, "<Tutorialman stop_scenario=\"maybe\" />"));

    const PlayProcess run = PlayProcess::Run(std::string(PLAY_SCRIPTS) + "/damaged_day.play", folders.Home(),
        {"--data=" + data.string(), "--shots=" + folders.Home() + "/shots"});
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
    ASSERT_TRUE(run.Ok()) << run.output;
    for (const char* named : {"day1.xml\", customer \"Girl\", behaviour \"Tutorialman\" (line 11)",
             "attribute \"stop_scenario\": \"maybe\" is not true or false; the default is kept"})
        EXPECT_NE(run.output.find(named), std::string::npos) << named << "\n" << run.output;
    // She came and sat with her hearts, and her cake was paid into the HUD's cash.
    const Picture opened(Shot(run, "damaged_day")), served(Shot(run, "damaged_served"));
    EXPECT_FALSE(served.Same(opened, kCash[0], kCash[1], kCash[2], kCash[3])) << "the cash after the cake was paid";
    EXPECT_EQ(run.Field("served"), "1");
}

} // namespace
} // namespace Brio
