// The demo as a first-time player plays it, at a person's pace ("pace person"): each
// click a reaction time after what it answers is shown, the mouse moved there through
// the platform's queue first. A new game, day 1 with its tutorial followed popup by
// popup, the shop and day 2 (person_play.play); then the next start of the program on the
// same folders, the town map's own button for day 3 and that day played
// (person_return.play), the third with its cherry crown. Every day is won, and the HUD
// shows what the player did.
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace Brio {
namespace {

// The HUD's boxes (Screens/Bakery/Bakery.xml): the day's cash in green, the goal in white,
// and on a daily-special day the served count and its goal in white.
constexpr int kCash[] = {16, 10, 110, 26};
constexpr int kGoal[] = {196, 10, 120, 26};
constexpr int kServed[] = {596, 10, 170, 60};
constexpr uint32_t kCashGreen = 0x30E080, kWhite = 0xFFFFFF;

int Glyphs(const Picture& picture, const int (&box)[4], uint32_t colour)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour);
}
bool Changed(const Picture& before, const Picture& after, const int (&box)[4])
{
    return !after.Same(before, box[0], box[1], box[2], box[3]);
}

TEST(PersonPlay, AFirstTimePlayerWinsThreeDaysAtAPersonsPaceAndComesBackThroughTheMap)
{
    PlayFolders folders("person");
    const PlayProcess first = PlayProcess::Run(Script("person_play.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(first.Ok()) << first.output;
    EXPECT_EQ(first.Field("screen"), "MainMenu");
    EXPECT_EQ(first.Field("players"), "1");
    EXPECT_EQ(first.Field("day"), "3");
    EXPECT_EQ(first.Field("won"), "2");

    // Day 1: the cash and the goal on show while the first tip waits, and the cash up
    // once the tutorial's customer paid.
    const Picture dough(Shot(first, "person_tutorial_dough")), done(Shot(first, "person_tutorial_done"));
    ASSERT_EQ(dough.width, 1024);
    ASSERT_EQ(done.width, 1024);
    EXPECT_GE(Glyphs(dough, kCash, kCashGreen), 30) << "the day's cash";
    EXPECT_GE(Glyphs(dough, kGoal, kWhite), 30) << "the day's goal";
    // Where the intro stood the room is drawn again, undarkened, once it has closed.
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);
    EXPECT_TRUE(dough.Same(room, 300, 340, 130, 60)) << "the intro dialog left pixels behind";
    EXPECT_GE(Glyphs(done, kCash, kCashGreen), 30);
    EXPECT_TRUE(Changed(dough, done, kCash)) << "the cash after the first customer paid";
    // Day 2: the special's served count and its goal, up once the first have paid.
    const Picture special(Shot(first, "person_day2_day")), served(Shot(first, "person_day2_served"));
    ASSERT_EQ(special.width, 1024);
    ASSERT_EQ(served.width, 1024);
    EXPECT_GE(Glyphs(special, kServed, kWhite), 30) << "the special's served count";
    EXPECT_TRUE(Changed(special, served, kServed)) << "the served count after the first customers";

    // The next start: the map's day 3, won.
    const PlayProcess again = PlayProcess::Run(Script("person_return.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(again.Ok()) << again.output;
    EXPECT_EQ(again.Field("screen"), "MainMenu");
    EXPECT_EQ(again.Field("day"), "3");
    EXPECT_EQ(again.Field("won"), "3");
    const Picture opening(Shot(again, "person_day3_day")), later(Shot(again, "person_day3_served"));
    ASSERT_EQ(opening.width, 1024);
    ASSERT_EQ(later.width, 1024);
    EXPECT_GE(Glyphs(later, kCash, kCashGreen), 30);
    EXPECT_TRUE(Changed(opening, later, kCash)) << "the cash after three cakes";
    // The cherry crown reached the boy who wanted it: the check mark over his seat.
    const Picture crown(Shot(again, "person_day3_crown"));
    ASSERT_EQ(crown.width, 1024);
    EXPECT_GE(crown.Count(540, 415, 40, 30, 0x3CBE46, 12), 100) << "the check mark of the crowned cake";
}

// The shop, the pause and the results as a first-time player meets them
// (person_first_checks.play), started on the "Data" folder itself.
TEST(PersonPlay, TheShopThePauseAndTheResultsAddUpForAFirstTimePlayer)
{
    PlayFolders folders("person_first");
    const PlayProcess run = PlayProcess::Run(Script("person_first_checks.play"), folders.Home(),
        {std::string("--data=") + BRIO_SOURCE_DIR + "/data", "--shots=" + folders.Home() + "/shots", "--sparse"});
    // The script checks the offers, the heroine count, Escape's dialogs and the way back.
    ASSERT_TRUE(run.Ok()) << run.output;

    // One heroine in the shop, before the refusal and twelve seconds after it: the
    // pink of her dress once over, not twice.
    constexpr int kRoom[] = {0, 380, 560, 388};
    constexpr uint32_t kDress = 0xE66E96;
    const int before = Glyphs(Picture(Shot(run, "first_shop")), kRoom, kDress);
    const int after = Glyphs(Picture(Shot(run, "first_shop_refused")), kRoom, kDress);
    EXPECT_GT(before, 300) << "the heroine in the shop";
    EXPECT_LT(after, before * 3 / 2) << "a second heroine after the refusal";

    // The figures add up to the HUD's cash, and the total is that cash, never below 0;
    // the dialog says what "Lost" counts and that rule in its own words.
    const double earned = std::atof(run.Field("earned").c_str()), tips = std::atof(run.Field("tips").c_str()),
                 lost = std::atof(run.Field("lost").c_str()), total = std::atof(run.Field("total").c_str()),
                 cash = std::atof(run.Field("money").c_str());
    EXPECT_GT(lost, 0.0) << "the cookie oven's layer left at closing";
    EXPECT_NEAR(earned + tips - lost, cash, 0.005);
    EXPECT_NEAR(total, std::max(0.0, cash), 0.005);
    constexpr int kNote[] = {300, 398, 420, 34};
    EXPECT_GT(Glyphs(Picture(Shot(run, "first_results")), kNote, 0x8A6A4A), 300) << "the results' note";
}

} // namespace
} // namespace Brio
