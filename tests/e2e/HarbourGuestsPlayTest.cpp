// The harbour's odd guests played through the real game and seen as the player sees
// them: the fish market's Dude, fortune teller, admirer, Politician, Jack and the girl
// who loves girls (harbour_day1_guests.play), and the regatta's boy who hands out menus,
// its order copier and its heart remover (harbour_day3_guests.play), in their bubbles,
// their hearts and the money; each day still won by a baker who keeps baking.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The two seats' bubbles on the harbour's sofa. Their hearts stand in a row under each
// bubble, 16 apart, clear of the guest's head; an order shows its cake
// as a bar across the bubble, and a guest who waits for the menu shows the menu's egg.
struct Seat
{
    int x; // the left edge of the first heart's box
    int HeartX(int heart) const { return x + (heart - 1) * 16; }
};
constexpr Seat kSeat0{658}, kSeat1{798};
constexpr uint32_t kHeart = 0xDC1E32, kCake = 0xF8E9BC, kMenuEgg = 0xFAF0C8, kBubble = 0xFFFFFF;

// The red of one heart under the seat's bubble: a whole heart is well over 20 pixels.
int HeartPixels(const Picture& shot, const Seat& seat, int heart)
{
    return shot.Count(seat.HeartX(heart), 452, 14, 16, kHeart, 12);
}
bool ShowsHeart(const Picture& shot, const Seat& seat, int heart) { return HeartPixels(shot, seat, heart) > 20; }

TEST(HarbourGuestsPlay, TheFishMarketsOddGuestsShowInTheirBubblesHeartsAndPayAndTheDayIsWon)
{
    PlayFolders folders("harbour-day1");
    const PlayProcess run = PlayProcess::Run(Script("harbour_day1_guests.play"), folders.Home(), DemoArgs());
    // The script checks the Dude's pay (his tip of 2 and nothing for the cake) and the
    // hearts it waits on.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atoi(run.Field("served").c_str()), 8);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 8.0) << "the market's goal";

    // The Dude's bubble shows his delirium's shape where the cake would be.
    const Picture dude(Shot(run, "market_day1_dude_orders"));
    EXPECT_TRUE(dude.Near(700, 410, 0x3CB45A)) << "the delirium, at " << std::hex << dude.At(700, 410);

    // Beside the fortune teller, who still waits for her menu, the admirer's order shows
    // the moment she sits down: nobody clicked her.
    const Picture fortune(Shot(run, "market_day1_fortune_menu"));
    EXPECT_TRUE(fortune.Near(678, 430, kCake)) << "the admirer's cake, at " << std::hex << fortune.At(678, 430);
    EXPECT_TRUE(fortune.Near(840, 410, kMenuEgg)) << "the fortune teller's menu, at " << std::hex << fortune.At(840, 410);
    EXPECT_TRUE(fortune.Near(818, 430, kBubble)) << "no cake over the fortune teller";
    EXPECT_TRUE(ShowsHeart(fortune, kSeat1, 5)) << "the fortune teller comes in with five hearts";

    // The admirer keeps her fifth heart for as long as the fortune teller takes to go down
    // to two.
    const Picture admirer(Shot(run, "market_day1_admirer_waits"));
    EXPECT_TRUE(ShowsHeart(admirer, kSeat0, 5)) << HeartPixels(admirer, kSeat0, 5);
    EXPECT_EQ(HeartPixels(admirer, kSeat1, 5), 0) << "the fortune teller's fifth heart is gone";
    EXPECT_TRUE(ShowsHeart(admirer, kSeat1, 2));

    // Once the Politician is in, the fortune teller keeps her two hearts past the time
    // her next would have gone, while the Politician loses her own fifth.
    const Picture politician(Shot(run, "market_day1_politician_waits"));
    EXPECT_EQ(HeartPixels(politician, kSeat0, 5), 0) << "the Politician's fifth heart is gone";
    EXPECT_TRUE(ShowsHeart(politician, kSeat1, 2)) << "the fortune teller's second heart stays";
    EXPECT_EQ(HeartPixels(politician, kSeat1, 5), 0);

    // Jack waits under her own delirium and keeps her fifth heart.
    const Picture jack(Shot(run, "market_day1_jack_waits"));
    EXPECT_TRUE(jack.Near(700, 410, 0xF07828)) << "Jack's delirium, at " << std::hex << jack.At(700, 410);
    EXPECT_TRUE(ShowsHeart(jack, kSeat0, 5)) << HeartPixels(jack, kSeat0, 5);

    // The girl who loves girls comes in and the fortune teller's hearts are full again.
    const Picture lover(Shot(run, "market_day1_lover_enters"));
    EXPECT_TRUE(ShowsHeart(lover, kSeat1, 5)) << HeartPixels(lover, kSeat1, 5);
    EXPECT_TRUE(ShowsHeart(lover, kSeat1, 1));
}

TEST(HarbourGuestsPlay, TheRegattasMenusCopiedOrderAndRemovedHeartsShowInTheBubblesAndTheDayIsWon)
{
    PlayFolders folders("harbour-day3");
    const PlayProcess run = PlayProcess::Run(Script("harbour_day3_guests.play"), folders.Home(), DemoArgs());
    // The script checks the hearts the remover takes (three of the twin's four at once)
    // and that one cake completes the copied order.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atof(run.Field("money").c_str()), 14.0) << "the regatta's goal";

    // Nobody clicked either guest: the Ninja has her menu from the boy beside her, and he
    // has taken his own.
    const Picture menus(Shot(run, "regatta_day3_menus_handed"));
    EXPECT_TRUE(menus.Near(678, 430, kCake)) << "the Ninja's order, at " << std::hex << menus.At(678, 430);
    EXPECT_TRUE(menus.Near(818, 430, kCake)) << "his order, at " << std::hex << menus.At(818, 430);

    // The heart remover's two cakes stand one on the other in her bubble; once the order
    // is copied from the boy beside her, one is left, and the copy's glow runs over the
    // bubble's top.
    const Picture two(Shot(run, "regatta_day3_two_cakes"));
    EXPECT_TRUE(two.Near(678, 430, kCake));
    EXPECT_TRUE(two.Near(678, 414, kCake)) << "the second cake, at " << std::hex << two.At(678, 414);
    const Picture copied(Shot(run, "regatta_day3_order_copied"));
    EXPECT_TRUE(copied.Near(678, 430, kCake));
    EXPECT_TRUE(copied.Near(678, 414, kBubble)) << "no second cake, at " << std::hex << copied.At(678, 414);
    EXPECT_GT(copied.CountLighter(two, 640, 370, 130, 26), 20) << "the glow over her bubble";

    // At her last heart the twin beside her still has four; when the countdown ends she
    // has one left.
    const Picture armed(Shot(run, "regatta_day3_heart_remover_armed"));
    EXPECT_TRUE(ShowsHeart(armed, kSeat0, 1));
    EXPECT_EQ(HeartPixels(armed, kSeat0, 2), 0) << "the heart remover is at her last heart";
    EXPECT_TRUE(ShowsHeart(armed, kSeat1, 2)) << HeartPixels(armed, kSeat1, 2);
    const Picture removed(Shot(run, "regatta_day3_hearts_removed"));
    EXPECT_TRUE(ShowsHeart(removed, kSeat1, 1));
    EXPECT_EQ(HeartPixels(removed, kSeat1, 2), 0) << "the twin's second heart is gone";
}

} // namespace
} // namespace Brio
