// Guests' behaviours that only show where the place gives them something to act on,
// played through the real game and seen as the player sees them: the guest who watches
// the display stand asks for the layer the baker has set out on it, and is paid for it
// when she gets it from there (behaviour_display_stand.play); a boy who dislikes girls
// and a girl who dislikes boys both lose hearts when he is set down beside her, and get
// them back when he is carried away (behaviour_disliker.play); and she, the heroine's
// admirer, still takes the heart the TV's channel gives (behaviour_admirer_tv.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The orchard's display stand at the end of the counter (the box round its two plates),
// the order bubble over the first seat, and the colours of the cookie oven's chocolate
// layer and of the oven's vanilla cake.
constexpr int kStand[] = {390, 660, 145, 50};
constexpr int kFirstBubble[] = {655, 415, 90, 30};
constexpr uint32_t kChocolate = 0x4E2612, kVanilla = 0xF8E9BC;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, 16);
}

TEST(BehavioursSeenPlay, TheStandsWatcherAsksForTheLayerSetOutOnItAndPaysWhenServedFromThere)
{
    PlayFolders folders("behaviour_display_stand");
    const PlayProcess run = PlayProcess::Run(Script("behaviour_display_stand.play"), folders.Home(), DemoArgs());
    // The script checks the money before she is served and after her pile is taken.
    ASSERT_TRUE(run.Ok()) << run.output;

    // The stand is empty until the baker sets the layer out on it.
    EXPECT_EQ(CountIn(Picture(Shot(run, "stand_empty")), kStand, kChocolate), 0);
    const Picture stocked(Shot(run, "stand_stocked"));
    EXPECT_GT(CountIn(stocked, kStand, kChocolate), 40) << "the layer on the stand";

    // Her written order is the vanilla cake every guest of the day asks for; her bubble
    // shows the chocolate layer from the stand instead.
    const Picture orders(Shot(run, "stand_watcher_orders"));
    EXPECT_GT(CountIn(orders, kFirstBubble, kChocolate), 80) << "the layer in her bubble";
    EXPECT_EQ(CountIn(orders, kFirstBubble, kVanilla), 0) << "no vanilla cake in her bubble";
    EXPECT_GT(CountIn(orders, kStand, kChocolate), 40) << "the layer still on the stand";

    // Handed the layer from the stand, she leaves her money; the stand is empty again.
    const Picture served(Shot(run, "stand_watcher_served"));
    EXPECT_EQ(CountIn(served, kStand, kChocolate), 0) << "the layer taken off the stand";
    EXPECT_EQ(CountIn(served, kFirstBubble, kChocolate), 0) << "her order is done";
    EXPECT_GE(std::atof(run.Field("money").c_str()), 23.0);
}

// The bakery's four seats along the counter: the middle of each guest's clothes, and the
// left edge of the first heart in the row under each seat's bubble (16 apart).
constexpr int kClothesX[] = {420, 560, 700, 840}, kClothesY = 555;
constexpr int kFirstHeartX[] = {385, 525, 665, 805};
constexpr uint32_t kHeart = 0xDC1E32, kShirt = 0x315AA5, kDress = 0xA5395A;

bool HeartLit(const Picture& picture, int seat, int n)
{
    return picture.Count(kFirstHeartX[seat] + 16 * (n - 1) - 4, 456, 9, 8, kHeart, 12) > 24;
}

TEST(BehavioursSeenPlay, TwoGuestsWhoDislikeEachOtherLoseHeartsSideBySideAndGetThemBackApart)
{
    PlayFolders folders("behaviour_disliker");
    const PlayProcess run = PlayProcess::Run(Script("behaviour_disliker.play"), folders.Home(), DemoArgs());
    // The script checks his hearts as the game counts them.
    ASSERT_TRUE(run.Ok()) << run.output;

    // On the first seat, the second empty between him and the girls: all four hearts.
    const Picture alone(Shot(run, "disliker_alone"));
    EXPECT_TRUE(alone.Near(kClothesX[0], kClothesY, kShirt)) << "him, at " << std::hex << alone.At(kClothesX[0], kClothesY);
    EXPECT_FALSE(alone.Near(kClothesX[1], kClothesY, kShirt) || alone.Near(kClothesX[1], kClothesY, kDress));
    EXPECT_TRUE(alone.Near(kClothesX[2], kClothesY, kDress)) << "the girl on the third seat";
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(HeartLit(alone, 0, n)) << "his heart " << n;
    EXPECT_TRUE(HeartLit(alone, 2, 5)) << "her fifth heart";

    // Set down on the second seat, beside her: two of them gone.
    const Picture beside(Shot(run, "disliker_beside_her"));
    EXPECT_TRUE(beside.Near(kClothesX[1], kClothesY, kShirt)) << "him, at " << std::hex << beside.At(kClothesX[1], kClothesY);
    EXPECT_TRUE(HeartLit(beside, 1, 1) && HeartLit(beside, 1, 2));
    EXPECT_FALSE(HeartLit(beside, 1, 3)) << "his third heart";
    EXPECT_FALSE(HeartLit(beside, 1, 4)) << "his fourth heart";
    // She dislikes boys: her fifth heart goes with him beside her.
    EXPECT_TRUE(HeartLit(beside, 2, 4));
    EXPECT_FALSE(HeartLit(beside, 2, 5)) << "her fifth heart";

    // Carried from beside her back to the first seat: all four again.
    const Picture away(Shot(run, "disliker_away"));
    EXPECT_TRUE(away.Near(kClothesX[0], kClothesY, kShirt)) << "him, at " << std::hex << away.At(kClothesX[0], kClothesY);
    EXPECT_FALSE(away.Near(kClothesX[1], kClothesY, kShirt)) << "the second seat empty again";
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(HeartLit(away, 0, n)) << "his heart " << n;
    EXPECT_TRUE(HeartLit(away, 2, 5)) << "her fifth heart back";
}

// The admirer beside the boy she dislikes has lost her fifth heart; the TV's sunny
// channel gives it back, and nothing to him.
TEST(BehavioursSeenPlay, TheAdmirerStillTakesTheHeartHerChannelGives)
{
    PlayFolders folders("behaviour_admirer_tv");
    const PlayProcess run = PlayProcess::Run(Script("behaviour_admirer_tv.play"), folders.Home(), DemoArgs());
    // The script checks both guests' hearts as the game counts them.
    ASSERT_TRUE(run.Ok()) << run.output;
    constexpr uint32_t kSky = 0x90B8EE;
    const Picture beside(Shot(run, "admirer_beside"));
    EXPECT_FALSE(beside.Near(170, 75, kSky)) << "the TV still on noise";
    EXPECT_TRUE(beside.Near(kClothesX[1], kClothesY, kShirt)) << "him beside her";
    EXPECT_TRUE(HeartLit(beside, 2, 4));
    EXPECT_FALSE(HeartLit(beside, 2, 5)) << "her fifth heart";
    const Picture channel(Shot(run, "admirer_tv_channel"));
    EXPECT_TRUE(channel.Near(170, 75, kSky)) << "the sunny channel, at " << std::hex << channel.At(170, 75);
    EXPECT_TRUE(HeartLit(channel, 2, 5)) << "her fifth heart back";
    EXPECT_TRUE(HeartLit(channel, 1, 2));
    EXPECT_FALSE(HeartLit(channel, 1, 3)) << "his third heart";
}

} // namespace
} // namespace Brio
