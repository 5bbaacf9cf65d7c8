// The harbour's ferry day played by a baker who lets guests wait to see what they do
// (harbour_day2_guests.play), and the bakery's first day while its tutorial's guest holds
// the others out (tutorial_guests.play): each guest's doing seen as the player sees it, in the
// hearts over the seats, the guests on them, the TV's channel, the glow of a rush and the
// money.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The hearts under a harbour bubble (Screens/Harbour/layout.xml's seats 3 and 4, bubbles
// 7 and 8): five in a row, 16 pixels apart, over the guest's head.
constexpr uint32_t kHeart = 0xDC1E32;
struct HeartBox
{
    int x, y, w, h;
};
// [seat][heart - 1].
constexpr HeartBox kHearts[2][5] = {
    {{660, 454, 11, 10}, {676, 454, 11, 10}, {692, 454, 11, 10}, {708, 454, 11, 10}, {724, 454, 11, 10}},
    {{800, 454, 11, 10}, {816, 454, 11, 10}, {832, 454, 11, 10}, {848, 454, 11, 10}, {864, 454, 11, 10}},
};

// Whether the heart shows over the seat.
bool HeartShown(const Picture& picture, int seat, int heart)
{
    const HeartBox& box = kHearts[seat][heart - 1];
    return picture.Count(box.x, box.y, box.w, box.h, kHeart, 12) > box.w * box.h / 3;
}

bool HeartGone(const Picture& picture, int seat, int heart)
{
    const HeartBox& box = kHearts[seat][heart - 1];
    return picture.Count(box.x, box.y, box.w, box.h, kHeart, 40) == 0;
}

// The guests' clothes at the middle of each seat: the girls' pink dress, the boys' blue
// shirt; and the cake drawn in a seat's bubble.
constexpr int kSeatX[] = {712, 840};
constexpr int kClothesY = 555;
constexpr uint32_t kDress = 0xA5395A, kShirt = 0x315AA5, kBubbleCake = 0xFAF0C8;
constexpr int kBubbleCakeY = 410;

TEST(FerryDayPlay, TheFerrysGuestsFilmScareDislikeAndKeepTheTvAsThePlayerSeesAndTheDayIsWon)
{
    PlayFolders folders("ferry_guests");
    const PlayProcess run = PlayProcess::Run(Script("harbour_day2_guests.play"), folders.Home(), DemoArgs());
    // The script checks the hearts as the game counts them, the lost guest's money
    // never laid down, and the day's money.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atof(run.Field("money").c_str()), 10.0) << "the ferry day's goal";

    // The girl who carries the tutorial's hold stops nobody on a day without a tutorial:
    // the VIP sits down beside her, and while she waits her fifth heart goes.
    // Both have all five hearts, the whole row lit under each bubble.
    const Picture two(Shot(run, "ferry2_first_two"));
    EXPECT_TRUE(two.Near(kSeatX[0], kClothesY, kDress) && two.Near(kSeatX[1], kClothesY, kDress));
    for (int seat = 0; seat < 2; ++seat)
        for (int heart = 1; heart <= 5; ++heart)
            EXPECT_TRUE(HeartShown(two, seat, heart)) << "seat " << seat << ", heart " << heart;
    const Picture waits(Shot(run, "ferry2_first_waits"));
    EXPECT_TRUE(HeartGone(waits, 0, 5)) << "her fifth heart";
    EXPECT_TRUE(HeartShown(waits, 0, 2));

    // Nor does the boy who holds a scenario: a guest has come in beside him, and of his
    // four hearts the fourth has gone.
    const Picture holder(Shot(run, "ferry2_holder_waits"));
    EXPECT_TRUE(holder.Near(kSeatX[0], kClothesY, kDress)) << "the guest beside him";
    EXPECT_TRUE(holder.Near(kSeatX[1], kClothesY, kShirt)) << "him";
    EXPECT_TRUE(HeartGone(holder, 1, 4)) << "his fourth heart";
    EXPECT_TRUE(HeartShown(holder, 1, 2));

    // The cameraman sits down beside a guest who has lost her fifth heart and films her:
    // her hearts fill.
    const Picture filmIn(Shot(run, "ferry2_cameraman_in"));
    EXPECT_TRUE(HeartGone(filmIn, 0, 5));
    const Picture filmed(Shot(run, "ferry2_cameraman_done"));
    EXPECT_TRUE(HeartShown(filmed, 0, 5)) << "her fifth heart, back";

    // While Lena is in, the TV's sun button brings her cooking channel, the red pot on
    // its stove; once she has gone, the same button brings the sun over the hills.
    constexpr int kTvScreen[] = {51, 84, 130, 86};
    constexpr uint32_t kPot = 0xC8281E, kHills = 0x3C963C;
    const Picture lenaTv(Shot(run, "ferry2_lena_tv"));
    EXPECT_GT(lenaTv.Count(kTvScreen[0], kTvScreen[1], kTvScreen[2], kTvScreen[3], kPot, 16), 600) << "the pot";
    EXPECT_EQ(lenaTv.Count(kTvScreen[0], kTvScreen[1], kTvScreen[2], kTvScreen[3], kHills, 16), 0) << "no hills";
    const Picture sunTv(Shot(run, "ferry2_sun_tv"));
    EXPECT_GT(sunTv.Count(kTvScreen[0], kTvScreen[1], kTvScreen[2], kTvScreen[3], kHills, 16), 1000) << "the hills";
    EXPECT_EQ(sunTv.Count(kTvScreen[0], kTvScreen[1], kTvScreen[2], kTvScreen[3], kPot, 16), 0) << "no pot";

    // The boy who dislikes girls, put on the fireman's seat beside her: the girl on the
    // first seat, him on the second with two hearts of his four.
    const Picture moved(Shot(run, "ferry2_disliker_moved"));
    EXPECT_TRUE(moved.Near(kSeatX[0], kClothesY, kDress)) << "the fireman, at " << std::hex << moved.At(kSeatX[0], kClothesY);
    EXPECT_TRUE(moved.Near(kSeatX[1], kClothesY, kShirt)) << "him, at " << std::hex << moved.At(kSeatX[1], kClothesY);
    EXPECT_TRUE(HeartShown(moved, 1, 1) && HeartShown(moved, 1, 2));
    EXPECT_TRUE(HeartGone(moved, 1, 4)) << "his fourth heart";
    EXPECT_TRUE(HeartGone(moved, 1, 5));

    // A second after the rush starter sits down, the stations glow: round the oven and
    // the fridge, and not on the floor far from them.
    const Picture calm(Shot(run, "ferry2_rush_before"));
    const Picture rush(Shot(run, "ferry2_rush_on"));
    ASSERT_EQ(calm.width, 1024);
    EXPECT_GE(rush.CountLighter(calm, 100, 395, 180, 40), 8) << "the oven's top edge";
    EXPECT_GE(rush.CountLighter(calm, 840, 180, 160, 220), 8) << "round the fridge";
    EXPECT_EQ(rush.CountLighter(calm, 20, 640, 80, 100), 0) << "the floor far from any station";

    // The pirate on her last heart beside the rush starter, who still waits with her
    // order in her bubble; the pirate's bubble blinks with her countdown, white before.
    // Then the rush starter is gone without paying and the pirate has all her hearts
    // again.
    constexpr uint32_t kBlink = 0x77C7FE;
    EXPECT_TRUE(rush.Near(670, kBubbleCakeY, 0xFFFFFF)) << "her bubble before, at " << std::hex << rush.At(670, kBubbleCakeY);
    const Picture threat(Shot(run, "ferry2_pirate_threatens"));
    EXPECT_TRUE(threat.Near(670, kBubbleCakeY, kBlink)) << "her bubble, at " << std::hex << threat.At(670, kBubbleCakeY);
    EXPECT_TRUE(HeartShown(threat, 0, 1));
    EXPECT_TRUE(HeartGone(threat, 0, 2)) << "her second heart";
    EXPECT_TRUE(threat.Near(kSeatX[1], kClothesY, kDress)) << "the guest beside her";
    EXPECT_TRUE(threat.Near(kSeatX[1], kBubbleCakeY, kBubbleCake)) << "that guest's order";
    const Picture scared(Shot(run, "ferry2_pirate_scared"));
    EXPECT_TRUE(HeartShown(scared, 0, 2));
    EXPECT_TRUE(HeartShown(scared, 0, 5)) << "her fifth heart";
    EXPECT_FALSE(scared.Near(kSeatX[1], kClothesY, kDress)) << "the scared guest, at " << std::hex << scared.At(kSeatX[1], kClothesY);
    EXPECT_FALSE(scared.Near(kSeatX[1], kBubbleCakeY, kBubbleCake)) << "her bubble";
}

// The hearts under a bakery bubble (Screens/Bakery's seats 1 to 3), in a row 16 pixels
// apart; n from 1.
bool BakeryHeart(const Picture& picture, int firstX, int n)
{
    return picture.Count(firstX + 16 * (n - 1) - 4, 456, 9, 8, kHeart, 12) > 24;
}
constexpr int kBakerySeat1 = 525, kBakerySeat3 = 805;
constexpr int kBakeryClothesX[] = {420, 560, 700, 840};

bool BakerySeatTaken(const Picture& picture, int seat)
{
    return picture.Near(kBakeryClothesX[seat], kClothesY, kDress) || picture.Near(kBakeryClothesX[seat], kClothesY, kShirt);
}

TEST(FerryDayPlay, WhileTheFirstDaysTutorialRunsItsGuestKeepsTheOthersOutAndNobodyLosesAHeart)
{
    PlayFolders folders("tutorial_guests");
    const PlayProcess run = PlayProcess::Run(Script("tutorial_guests.play"), folders.Home(), DemoArgs());
    // The script checks the seats and the hearts as the game counts them.
    ASSERT_TRUE(run.Ok()) << run.output;

    // Almost a minute into the tutorial's first tip: the girl has all her five hearts,
    // she is the only guest, and the tip is on show.
    constexpr uint32_t kTipText = 0x59310F;
    const Picture held(Shot(run, "tutorial_guests_held"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(BakeryHeart(held, kBakerySeat1, n)) << "her heart " << n;
    for (const int seat : {0, 2, 3})
        EXPECT_FALSE(BakerySeatTaken(held, seat)) << "a guest on seat " << seat;
    EXPECT_GT(held.Count(340, 94, 300, 16, kTipText, 12), 60) << "the tip's text";

    // The tutorial skipped, the tip is gone and her patience runs: two hearts gone. She
    // still keeps the door shut.
    const Picture skipped(Shot(run, "tutorial_guests_skipped"));
    EXPECT_EQ(skipped.Count(340, 94, 300, 16, kTipText, 12), 0) << "the tip's text";
    EXPECT_TRUE(BakeryHeart(skipped, kBakerySeat1, 3));
    EXPECT_FALSE(BakeryHeart(skipped, kBakerySeat1, 4)) << "her fourth heart";
    EXPECT_FALSE(BakeryHeart(skipped, kBakerySeat1, 5)) << "her fifth heart";
    for (const int seat : {0, 2, 3})
        EXPECT_FALSE(BakerySeatTaken(skipped, seat)) << "a guest on seat " << seat;

    // Once she has gone the boy comes in, and then the third guest, with all her hearts.
    const Picture next(Shot(run, "tutorial_guests_next"));
    EXPECT_TRUE(next.Near(kBakeryClothesX[0], kClothesY, kShirt)) << "the boy, at " << std::hex << next.At(420, kClothesY);
    EXPECT_FALSE(next.Near(kBakeryClothesX[1], kClothesY, kDress)) << "the girl gone";
    const Picture third(Shot(run, "tutorial_guests_third"));
    EXPECT_TRUE(third.Near(kBakeryClothesX[3], kClothesY, kDress)) << "the third guest, at " << std::hex
                                                                   << third.At(840, kClothesY);
    EXPECT_TRUE(BakeryHeart(third, kBakerySeat3, 1) && BakeryHeart(third, kBakerySeat3, 5));
    EXPECT_TRUE(third.Near(kBakeryClothesX[0], kClothesY, kShirt)) << "the boy still in";
}

} // namespace
} // namespace Brio
