// Bakery content played through the real game and checked by what the player sees: the
// interior bought in the shop, drawn in the shop at once and in the day after it
// (bakery_upgrades.play); the tip jar counter and the cosy lamp, whose guests keep their
// hearts longer and tip more than on the same day with nothing bought
// (bakery_plain.play); a cake the guest did not order, which she will not take; and the
// oven started again over a layer left inside (bakery_oven_again.play); what the broken
// oven's day charges at closing with no click (bakery_idle_day.play) and once the cookie
// oven's guest has its layer (bakery_chocolate_guest.play); the broken oven's button in
// sight beside the golden oven, and baking (bakery_broken_oven.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The counter's front under all four seats, just below its top (tools/demo/interior.py),
// in the plain, the marble and the tip jar counter's colours; the tip jar on its left end.
constexpr int kCounterFront[] = { 362, 656, 516, 12 };
constexpr uint32_t kPlainCounter = 0x96643C, kMarbleCounter = 0x783C5A, kTipJarCounter = 0x286E78;
constexpr int kTipJar[] = { 820, 641, 31, 12 };
constexpr uint32_t kJarCoins = 0xE6BE3C;
// The lamp's bulb over the barn's window, orange under the cosy lamp.
constexpr int kLampBulb[] = { 600, 100, 32, 40 };
constexpr uint32_t kCosyGlow = 0xE89150;
// The first guest's hearts: her fifth lies right of her head (Screens/Orchard/layout.xml).
constexpr int kFifthHeart[] = { 720, 450, 25, 20 };
constexpr uint32_t kHeart = 0xDC1E32;
// Before the girl: what the heroine carries; the HUD's cash box.
constexpr int kBeforeGirl[] = { 600, 485, 70, 30 };
constexpr uint32_t kChocolate = 0x4E2612;
constexpr int kCash[] = { 16, 10, 110, 26 };
// The cake oven on the orchard's spot by the kitchen: the layer on its plate behind the
// open door, and the shut door's glass.
constexpr int kOvenPlate[] = { 160, 508, 50, 14 };
constexpr uint32_t kVanilla = 0xF7E8BB;
constexpr int kOvenGlass[] = { 130, 470, 120, 60 };
constexpr uint32_t kShutDoor = 0x54606E;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour, int slack)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, slack);
}

int CounterPixels(const Picture& picture, uint32_t colour) { return CountIn(picture, kCounterFront, colour, 16); }

// Each run keeps its pictures in its own folder: two tests play the same script.
PlayProcess Play(const char* script, const char* home)
{
    PlayFolders folders(home);
    return PlayProcess::Run(Script(script), folders.Home(), DemoArgs(folders.Home() + "/shots"));
}

TEST(BakeryContentPlay, AnInteriorItemBoughtInTheShopShowsThereAtOnceAndStandsInTheDay)
{
    const PlayProcess run = Play("bakery_upgrades.play", "bakery_upgrades");
    // The script checks the money after each purchase: 30, 15, 20 and 15 of the 100.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(std::atof(run.Field("cash").c_str()), 20.0);

    const int front = kCounterFront[2] * kCounterFront[3];
    const Picture before(Shot(run, "bakery_shop_before"));
    EXPECT_GT(CounterPixels(before, kPlainCounter), front / 3) << std::hex << before.At(370, 660);
    // The offers show what they sell: the counter's marble top and the lamp's yellow shade.
    EXPECT_GT(before.Count(575, 215, 40, 40, 0xE1E1E6, 6), 60) << "the counter's picture";
    EXPECT_GT(before.Count(575, 295, 40, 40, 0xFAD76E, 6), 60) << "the lamp's picture";
    // A click on the counter buys the marble one; the room shows it without a further move.
    const Picture marble(Shot(run, "bakery_shop_marble"));
    EXPECT_GT(CounterPixels(marble, kMarbleCounter), front / 3) << std::hex << marble.At(370, 660);
    EXPECT_EQ(CounterPixels(marble, kPlainCounter), 0);
    const Picture tipJar(Shot(run, "bakery_shop_tipjar"));
    EXPECT_GT(CounterPixels(tipJar, kTipJarCounter), front / 3) << std::hex << tipJar.At(370, 660);
    EXPECT_GT(CountIn(tipJar, kTipJar, kJarCoins, 30), 150);

    // The day stands on what was bought: the tip jar counter and the cosy lamp.
    const Picture day(Shot(run, "bakery_upgraded_day"));
    EXPECT_GT(CounterPixels(day, kTipJarCounter), front / 3) << std::hex << day.At(370, 660);
    EXPECT_GT(CountIn(day, kTipJar, kJarCoins, 30), 150);
    EXPECT_GT(CountIn(day, kLampBulb, kCosyGlow, 30), 100);
}

TEST(BakeryContentPlay, UnderTheCosyLampGuestsWaitLongerAndAtTheTipJarCounterTheyTipMore)
{
    const PlayProcess plain = Play("bakery_plain.play", "bakery_plain");
    const PlayProcess upgraded = Play("bakery_upgrades.play", "bakery_upgraded");
    // Each script checks the first guest's hearts twenty seconds after she sat down: four
    // of five on the plain day, all five under the cosy lamp.
    ASSERT_TRUE(plain.Ok()) << plain.output;
    ASSERT_TRUE(upgraded.Ok()) << upgraded.output;

    const Picture plainDay(Shot(plain, "bakery_plain_day"));
    EXPECT_GT(CounterPixels(plainDay, kPlainCounter), 1000);
    EXPECT_EQ(CountIn(plainDay, kLampBulb, kCosyGlow, 30), 0) << "the plain lamp";
    const Picture plainHearts(Shot(plain, "bakery_plain_hearts"));
    const Picture upgradedHearts(Shot(upgraded, "bakery_upgraded_hearts"));
    EXPECT_EQ(CountIn(plainHearts, kFifthHeart, kHeart, 40), 0) << "her fifth heart lost";
    EXPECT_GT(CountIn(upgradedHearts, kFifthHeart, kHeart, 40), 30) << "her fifth heart kept";

    // The same cake, paid with the hearts she has left: 3 plus half a dollar a heart on
    // the plain day, 3 plus two and a half a heart at the tip jar counter.
    const double plainMoney = std::atof(plain.Field("money").c_str());
    const double upgradedMoney = std::atof(upgraded.Field("money").c_str());
    EXPECT_EQ(plainMoney, 4.5) << "three hearts";
    EXPECT_EQ(upgradedMoney, 13.0) << "four hearts";
    const Picture plainPaid(Shot(plain, "bakery_plain_paid"));
    const Picture upgradedPaid(Shot(upgraded, "bakery_upgraded_paid"));
    EXPECT_FALSE(plainPaid.Same(upgradedPaid, kCash[0], kCash[1], kCash[2], kCash[3])) << "the cash shows it";
}

TEST(BakeryContentPlay, AGuestWillNotTakeACakeSheDidNotOrderAndNothingIsPaidOrLost)
{
    const PlayProcess run = Play("bakery_plain.play", "bakery_wrong_cake");
    // The script checks that the baker still carries the layer, the guest's hearts and
    // the day's cash as they were.
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture hearts(Shot(run, "bakery_plain_hearts"));
    const Picture refused(Shot(run, "bakery_wrong_cake"));
    EXPECT_EQ(CountIn(hearts, kBeforeGirl, kChocolate, 16), 0);
    EXPECT_GT(CountIn(refused, kBeforeGirl, kChocolate, 16), 60) << "the layer in her hands before the guest";
    EXPECT_TRUE(refused.Same(hearts, kCash[0], kCash[1], kCash[2], kCash[3])) << "the cash unchanged";
}

TEST(BakeryContentPlay, TheOvenStartedAgainOverALayerLeftInsideDropsItForNothingAndBakesTheNext)
{
    const PlayProcess run = Play("bakery_oven_again.play", "bakery_oven_again");
    // The script checks that nothing was lost and that the next layer is taken.
    ASSERT_TRUE(run.Ok()) << run.output;
    const int plate = kOvenPlate[2] * kOvenPlate[3];
    const Picture left(Shot(run, "bakery_oven_left"));
    EXPECT_GT(CountIn(left, kOvenPlate, kVanilla, 16), plate / 2) << std::hex << left.At(180, 516);
    const Picture again(Shot(run, "bakery_oven_again"));
    EXPECT_EQ(CountIn(again, kOvenPlate, kVanilla, 16), 0) << "the layer left inside is gone";
    EXPECT_GT(CountIn(again, kOvenGlass, kShutDoor, 20), 2000) << std::hex << again.At(150, 480);
    EXPECT_TRUE(again.Same(left, kCash[0], kCash[1], kCash[2], kCash[3])) << "nothing lost";
    const Picture next(Shot(run, "bakery_oven_next"));
    EXPECT_GT(CountIn(next, kOvenPlate, kVanilla, 16), plate / 2) << std::hex << next.At(180, 516);
}

// The market day has a daily special: its clock shows the face of the sixth of the day
// gone by, the data's own picture in place of the hand, and the next face a sixth on.
TEST(BakeryContentPlay, TheDailySpecialsClockShowsTheFaceOfThePartOfTheDayGone)
{
    PlayFolders folders("special_clock");
    const PlayProcess run = PlayProcess::Run(Script("special_clock.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    const std::string bakery = std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/";
    const Picture first(Shot(run, "special_clock_first")), second(Shot(run, "special_clock_second"));
    const Picture face1(bakery + "sector1.png"), face2(bakery + "sector2.png");
    ASSERT_EQ(face1.width, 36);
    // The face stands 14,29 into the clock at 940,20: a half dial filled clockwise from
    // three o'clock, a sixth of its turn (just below three) after the first sixth of the day
    // and two (to half past four) after the second.
    EXPECT_TRUE(first.Near(986, 56, face1.At(32, 7))) << "the first sixth's face";
    EXPECT_TRUE(second.Near(986, 56, face2.At(32, 7))) << "the second sixth's face";
    EXPECT_FALSE(second.Near(986, 56, face1.At(32, 7))) << "the first face a sixth of the day on";
    EXPECT_FALSE(first.Near(980, 60, face2.At(26, 11))) << "the dial's second sixth is empty at first";
    EXPECT_TRUE(second.Near(980, 60, face2.At(26, 11))) << "the dial's second sixth filled";
}

// The first oven's button, under its bottom middle (tools/demo/equipment.py): a blue dial
// whose face darkens towards its rim round a cookie mark.
constexpr int kFirstOvenButton[] = { 192, 582, 36, 36 };
constexpr uint32_t kButtonFace = 0x5AA0DC;

// The broken oven still bakes, more slowly: the golden oven bought in front of it leaves
// its button in sight, and the button the player sees is the one that starts it.
TEST(BakeryContentPlay, TheBrokenOvensButtonShowsBesideTheGoldenOvenAndStillBakes)
{
    const PlayProcess run = Play("bakery_broken_oven.play", "bakery_broken_oven");
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture day(Shot(run, "broken_oven_day"));
    EXPECT_GT(CountIn(day, kFirstOvenButton, kButtonFace, 24), 30) << "the dial hidden by the golden oven";
}

// Every product left on a tray at closing is charged, so the cookie oven bakes one layer
// at a time and slowly: a day with no click leaves only the layer its last guest orders,
// and once she has it the next is not done by the end, so nothing is charged.
TEST(BakeryContentPlay, TheBrokenOvensDayChargesOnlyTheCookieOvensLayerForItsGuestAndNothingOnceSheHasIt)
{
    const PlayProcess idle = Play("bakery_idle_day.play", "bakery_idle_day");
    ASSERT_TRUE(idle.Ok()) << idle.output;
    EXPECT_EQ(std::atof(idle.Field("lost").c_str()), 4.0) << "one chocolate layer";

    const PlayProcess served = Play("bakery_chocolate_guest.play", "bakery_chocolate_guest");
    // The script hands her the oven's layer; a vanilla order would have refused it.
    ASSERT_TRUE(served.Ok()) << served.output;
    EXPECT_EQ(served.Field("served"), "1");
    EXPECT_EQ(std::atof(served.Field("lost").c_str()), 0.0);
    EXPECT_GT(std::atof(served.Field("total").c_str()), 0.0);
}

} // namespace
} // namespace Brio
