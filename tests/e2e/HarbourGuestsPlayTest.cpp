// The harbour's odd guests played through the real game and seen as the player sees
// them: the fish market's Dude, fortune teller, admirer, Politician, Jack and the girl
// who loves girls (harbour_day1_guests.play), and the regatta's boy who hands out menus,
// its order copier and its heart remover (harbour_day3_guests.play), in their bubbles,
// their hearts and the money; each day still won by a baker who keeps baking; and the
// regatta's ice, which goes with the guest it holds and melts when the Ninja comes in
// (harbour_ice.play); and the fish market's caller whose bubble keeps flashing at her last
// heart (harbour_phone_flash.play), and the caller served by a click on her bubble
// (harbour_phone_bubble.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

    // Jack waits under her own delirium and keeps her fifth heart. Its cycle is at the
    // step that shows her real order: her cake, centred where the shapes go.
    const Picture jack(Shot(run, "market_day1_jack_waits"));
    EXPECT_TRUE(jack.Near(700, 431, kCake)) << "Jack's cake, at " << std::hex << jack.At(700, 431);
    EXPECT_TRUE(jack.Near(700, 410, kBubble)) << "no shape, at " << std::hex << jack.At(700, 410);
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

TEST(HarbourGuestsPlay, TheIceGoesWithTheFrozenThiefToHisNewSeatAndTheNinjaMeltsItAndGivesAHeart)
{
    PlayFolders folders("harbour-ice");
    const PlayProcess run = PlayProcess::Run(Script("harbour_ice.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    // The ice is wider than a guest: at its left edge, beside the guest, it shows over the
    // sofa's blue stripe, where a guest seated over ice left behind would not hide it.
    constexpr int kIceY = 520, kLockY = 435;
    constexpr int kIceEdgeX[] = {682, 812}, kLockX[] = {698, 838};
    constexpr uint32_t kSofa = 0x6E8CAA, kIceOverSofa = 0x84B3DA, kLock = 0xBA9324;
    const auto iced = [&](const Picture& shot, int seat) { return shot.Near(kIceEdgeX[seat], kIceY, kIceOverSofa, 16); };
    const auto bare = [&](const Picture& shot, int seat) { return shot.Near(kIceEdgeX[seat], kIceY, kSofa, 8); };
    const auto locked = [&](const Picture& shot, int seat) { return shot.Near(kLockX[seat], kLockY, kLock); };

    // The thief on the second seat is frozen, under his lock; the Freezer is not.
    const Picture frozen(Shot(run, "ice_frozen"));
    EXPECT_TRUE(iced(frozen, 1)) << "the ice, at " << std::hex << frozen.At(kIceEdgeX[1], kIceY);
    EXPECT_TRUE(bare(frozen, 0)) << std::hex << frozen.At(kIceEdgeX[0], kIceY);
    EXPECT_TRUE(locked(frozen, 1));
    EXPECT_FALSE(locked(frozen, 0));

    // Carried onto his seat, the Freezer changed places with him: the ice and the lock
    // stand over him on the first seat, and nothing of them over her on the second.
    const Picture moved(Shot(run, "ice_moved"));
    EXPECT_TRUE(iced(moved, 0)) << "the ice, at " << std::hex << moved.At(kIceEdgeX[0], kIceY);
    EXPECT_TRUE(bare(moved, 1)) << "no ice over her, at " << std::hex << moved.At(kIceEdgeX[1], kIceY);
    EXPECT_TRUE(locked(moved, 0)) << std::hex << moved.At(kLockX[0], kLockY);
    EXPECT_FALSE(locked(moved, 1)) << "no lock over her bubble";
    EXPECT_TRUE(ShowsHeart(moved, kSeat0, 4));
    EXPECT_EQ(HeartPixels(moved, kSeat0, 5), 0) << "he is down to four hearts";

    // The Ninja sat down on the second seat: his ice has melted, his lock is gone and his
    // fifth heart is back.
    const Picture melted(Shot(run, "ice_melted"));
    EXPECT_TRUE(bare(melted, 0)) << "no ice over him, at " << std::hex << melted.At(kIceEdgeX[0], kIceY);
    EXPECT_TRUE(bare(melted, 1));
    EXPECT_FALSE(locked(melted, 0));
    EXPECT_TRUE(ShowsHeart(melted, kSeat0, 5)) << HeartPixels(melted, kSeat0, 5);
}

TEST(HarbourGuestsPlay, ACallerAtHerLastHeartKeepsHerBubbleFlashingPastItsFirstTwoSeconds)
{
    PlayFolders folders("harbour-phone-flash");
    const PlayProcess run = PlayProcess::Run(Script("harbour_phone_flash.play"), folders.Home(), DemoArgs());
    // The script checks that she is still waiting at the last look.
    ASSERT_TRUE(run.Ok()) << run.output;
    // The caller's order bubble beside the phone, white, or pink while it flashes, with a
    // heart under the order for each heart she has left.
    constexpr int kBox[] = {662, 190, 96, 84};
    constexpr uint32_t kFlash = 0xFFBEBE;
    const auto count = [&](const Picture& shot, uint32_t colour) {
        return shot.Count(kBox[0], kBox[1], kBox[2], kBox[3], colour, 8);
    };
    const Picture waits(Shot(run, "phone_flash_waits"));
    const int fullHearts = count(waits, kHeart);
    EXPECT_GT(fullHearts, 200) << "four hearts";
    EXPECT_GT(count(waits, kBubble), 2000);

    int flashed = 0, plain = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "phone_flash_late_" + std::to_string(i);
        const Picture late(Shot(run, name));
        const int hearts = count(late, kHeart);
        EXPECT_GT(hearts, 20) << name;
        EXPECT_LT(hearts, fullHearts / 3) << name << ": one heart left";
        if (count(late, kFlash) > 2000)
            ++flashed;
        else if (count(late, kBubble) > 2000)
            ++plain;
    }
    EXPECT_GT(flashed, 0) << "the bubble still flashes";
    EXPECT_GT(plain, 0) << "between its flashes it looks as before";
}

TEST(HarbourGuestsPlay, AClickOnTheCallersBubbleSendsTheHeroineWithTheCakeAndTheCallIsPaid)
{
    PlayFolders folders("harbour-phone-bubble");
    const PlayProcess run = PlayProcess::Run(Script("harbour_phone_bubble.play"), folders.Home(), DemoArgs());
    // The script checks the call ends with the cake out of her hands and the money booked
    // (it was under 7 before the click).
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atof(run.Field("money").c_str()), 9.0);
    // The bubble stands clear of the phone, which is left of it; the click went to its middle.
    constexpr int kBox[] = {662, 190, 96, 84};
    const auto count = [&](const Picture& shot, uint32_t colour) {
        return shot.Count(kBox[0], kBox[1], kBox[2], kBox[3], colour, 8);
    };
    const Picture order(Shot(run, "phone_bubble_order"));
    EXPECT_GT(count(order, kBubble), 2000) << "the caller's bubble";
    EXPECT_GT(count(order, kCake), 200) << "her cake in it";
    EXPECT_GT(count(order, kHeart), 200) << "her hearts under it";
    const Picture served(Shot(run, "phone_bubble_served"));
    EXPECT_LT(count(served, kBubble), 100) << "the bubble is gone";
    EXPECT_EQ(count(served, kHeart), 0);
}

} // namespace
} // namespace Brio
