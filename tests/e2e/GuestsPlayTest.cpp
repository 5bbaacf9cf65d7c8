// The harbour's guests played through the real game: the fish market's caller on the
// phone, a heart given and a delirium in a bubble (harbour_market.play), the ferry day's
// VIP, who blinks and locks her neighbour, and a fireman's stunt (harbour_ferry.play),
// and the regatta's thief, ice, lock, smoke, twins and mutation (harbour_regatta.play),
// seen as the player sees them, in the money, the seats and the pictures, and each day
// still won by a baker who keeps baking.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The HUD's cash box (Screens/Harbour/Harbour.xml), green while the day is in profit and
// red below zero.
constexpr int kCash[] = {16, 10, 110, 26};
constexpr uint32_t kCashGreen = 0x30E080, kCashRed = 0xDD2828;

TEST(GuestsPlay, TheRegattasThiefFreezerNinjaTwinsAndMutatorAreSeenAndTheDayIsWon)
{
    PlayFolders folders("regatta");
    const PlayProcess run = PlayProcess::Run(Script("harbour_regatta.play"), folders.Home(), DemoArgs());
    // The script itself checks the theft: the pile gone and the cash below zero.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atoi(run.Field("served").c_str()), 9);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 14.0) << "the regatta's goal";

    // Her cake went into her take-away box on the counter beside her seat.
    const Picture boxed(Shot(run, "regatta_boxed"));
    EXPECT_TRUE(boxed.Near(640, 680, 0xA27A52)) << "the box, at " << std::hex << boxed.At(640, 680);
    EXPECT_TRUE(boxed.Near(660, 703, 0xF7E8BB)) << "the cake in it, at " << std::hex << boxed.At(660, 703);

    // Right after the theft the cash shows the loss.
    const Picture theft(Shot(run, "regatta_theft"));
    EXPECT_GT(theft.Count(kCash[0], kCash[1], kCash[2], kCash[3], kCashRed), 5);
    EXPECT_EQ(theft.Count(kCash[0], kCash[1], kCash[2], kCash[3], kCashGreen), 0);
    EXPECT_TRUE(theft.Near(640, 680, 0x734D2E)) << "her box went with her";
    // By the time her cake is brought, the Freezer who took the first seat has frozen the
    // thief beside her: the ice over him, melting slowly, and the lock over his bubble.
    const Picture frozen(Shot(run, "regatta_frozen"));
    EXPECT_TRUE(frozen.Near(830, 520, 0x6B9CDF, 20)) << "the ice, at " << std::hex << frozen.At(830, 520);
    EXPECT_TRUE(frozen.Near(838, 435, 0xBA9324)) << "the lock, at " << std::hex << frozen.At(838, 435);

    // The Ninja who sat down beside the guest on the second seat smokes him: he is drawn
    // dark, and a lock stands over his bubble while the smoke lasts.
    const Picture smoked(Shot(run, "regatta_smoked"));
    EXPECT_TRUE(smoked.Near(840, 555, 0x111F40)) << "the smoked guest, at " << std::hex << smoked.At(840, 555);
    EXPECT_TRUE(smoked.Near(838, 435, 0xBA9324)) << "the lock, at " << std::hex << smoked.At(838, 435);

    // The twins have joined as one double guest: the girl on the first seat and the boy
    // come from the second to stand beside her, away from it; her wide bubble over the
    // two shows both their cakes, and the second seat is left free with no bubble.
    const Picture twins(Shot(run, "regatta_twins"));
    EXPECT_TRUE(twins.Near(712, 555, 0xA5395A)) << "her, at " << std::hex << twins.At(712, 555);
    EXPECT_TRUE(twins.Near(645, 555, 0x315AA5)) << "him, at " << std::hex << twins.At(645, 555);
    EXPECT_TRUE(twins.Near(640, 430, 0xF8E9BC)) << "her cake, at " << std::hex << twins.At(640, 430);
    EXPECT_TRUE(twins.Near(700, 430, 0xF8E9BC)) << "his cake in her bubble, at " << std::hex << twins.At(700, 430);
    EXPECT_TRUE(twins.Near(845, 415, 0xC09A6C)) << "no bubble over his old seat, at " << std::hex << twins.At(845, 415);
    EXPECT_FALSE(twins.Near(840, 555, 0x315AA5)) << "he is no longer on his old seat";

    // The Mutator turns the girl on the first seat into a boy: her pink dress becomes his
    // blue shirt.
    const Picture before(Shot(run, "regatta_mutator"));
    EXPECT_TRUE(before.Near(712, 555, 0xA5395A)) << "the girl, at " << std::hex << before.At(712, 555);
    const Picture mutated(Shot(run, "regatta_mutated"));
    EXPECT_TRUE(mutated.Near(712, 555, 0x315AA5)) << "the boy she became, at " << std::hex << mutated.At(712, 555);
}

TEST(GuestsPlay, TheFerrysVipBlinksAndLocksHerNeighbourAFiremanSetsOffAStuntAndTheDayIsWon)
{
    PlayFolders folders("ferry");
    const PlayProcess run = PlayProcess::Run(Script("harbour_ferry.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atof(run.Field("money").c_str()), 10.0) << "the ferry day's goal";
    // Her bubble on the second seat blinks in its blink colour while she waits for the menu.
    const Picture blinks(Shot(run, "ferry_vip_blinks"));
    EXPECT_TRUE(blinks.Near(850, 400, 0x77C7FE)) << "the blinking bubble, at " << std::hex << blinks.At(850, 400);
    EXPECT_TRUE(blinks.Near(700, 435, 0xFAF0C8)) << "no lock yet on her neighbour";
    // Then the guest beside her is locked: the lock over that guest's bubble.
    const Picture locks(Shot(run, "ferry_vip_locks"));
    EXPECT_TRUE(locks.Near(700, 435, 0xBA9324)) << "the lock, at " << std::hex << locks.At(700, 435);
    EXPECT_TRUE(locks.Near(850, 400, 0xFFFFFF)) << "her bubble between blinks";

    // A fireman on the second seat counts down beside the stuntman on the first, who has
    // four hearts; his stunt at the end of it fills his fifth.
    constexpr int kFifthHeart[] = {722, 450, 16, 16};
    constexpr uint32_t kHeart = 0xDC1E32;
    const Picture counts(Shot(run, "ferry_fireman_counts"));
    EXPECT_EQ(counts.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 0);
    const Picture stunt(Shot(run, "ferry_stunt_done"));
    EXPECT_GT(stunt.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 20)
        << "his fifth heart";
}

TEST(GuestsPlay, TheMarketsCallerIsServedOnThePhoneAGuestIsGivenAHeartAndADeliriumShows)
{
    PlayFolders folders("market");
    const PlayProcess run = PlayProcess::Run(Script("harbour_market.play"), folders.Home(), DemoArgs());
    // The script checks the phone's call through its stages and the money it brings.
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_GE(std::atoi(run.Field("served").c_str()), 8);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 8.0) << "the market's goal";

    // The phone on the wall shakes with its ring marks; once answered its bubble beside it
    // shows the caller's cake and hearts; once the cake is put by it, the bubble is gone
    // and the phone is quiet.
    constexpr int kPhone[] = {545, 195, 90, 60};
    constexpr uint32_t kRingMark = 0xFAC828;
    const Picture rings(Shot(run, "market_phone_rings"));
    EXPECT_GT(rings.Count(kPhone[0], kPhone[1], kPhone[2], kPhone[3], kRingMark, 12), 3) << "the ring marks";
    EXPECT_TRUE(rings.Near(690, 205, 0xC9DAE3)) << "no bubble while it rings";
    const Picture order(Shot(run, "market_phone_order"));
    EXPECT_TRUE(order.Near(710, 230, 0xF8E9BC)) << "the caller's cake, at " << std::hex << order.At(710, 230);
    EXPECT_TRUE(order.Near(676, 259, 0xDC1E32)) << "the caller's hearts, at " << std::hex << order.At(676, 259);
    const Picture paid(Shot(run, "market_phone_paid"));
    EXPECT_TRUE(paid.Near(690, 205, 0xC9DAE3)) << "the bubble gone, at " << std::hex << paid.At(690, 205);
    EXPECT_EQ(paid.Count(kPhone[0], kPhone[1], kPhone[2], kPhone[3], kRingMark, 12), 0) << "the phone quiet";

    // The boy who came first waits with his four hearts; the girl who gives hearts comes
    // in beside him and fills his fifth.
    constexpr int kFifthHeart[] = {722, 450, 16, 16};
    constexpr uint32_t kHeart = 0xDC1E32;
    const Picture first(Shot(run, "market_first_guest"));
    EXPECT_EQ(first.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 0);
    const Picture given(Shot(run, "market_heart_given"));
    EXPECT_GT(given.Count(kFifthHeart[0], kFifthHeart[1], kFifthHeart[2], kFifthHeart[3], kHeart, 12), 20)
        << "his fifth heart";

    // The guest on the first seat is delirious: the bubble shows the delirium's shapes
    // over what it would show, a green triangle and, a sequence step later, a blue square.
    const Picture menus(Shot(run, "market_delirium_menus"));
    EXPECT_TRUE(menus.Near(700, 415, 0x3CB45A)) << "the triangle, at " << std::hex << menus.At(700, 415);
    const Picture ordered(Shot(run, "market_delirium_order"));
    EXPECT_TRUE(ordered.Near(700, 415, 0x506EE6)) << "the square, at " << std::hex << ordered.At(700, 415);
}

} // namespace
} // namespace Brio
