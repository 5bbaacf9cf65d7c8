// The orchard barn's three days played through the real game at a person's pace, each
// station seen as the player sees it: the TV's channel (orchard_tv_phone.play), the
// phone's ring, the caller's order and its payment (the same play), the serving trolley
// and the cookie oven (orchard_server_oven.play) and the juice press (orchard_press.play);
// every day is won. And a guest's bubble that flashes for a wrong dish when her hearts go
// down to one goes on flashing (orchard_wrong_flash.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Brio {
namespace {

// Where the barn's stations stand (Screens/Orchard/layout.xml): the TV's screen and its
// second channel button, the phone's ring marks, the trolley, the cookie oven's window
// and the juice press's glass and bar.
constexpr int kTvScreen[] = {51, 84, 130, 86};
constexpr int kTvButton[] = {182, 119, 22, 22};
constexpr int kPhoneMarks[] = {555, 200, 70, 12};
constexpr int kPhoneBubble[] = {662, 152, 95, 78};
constexpr int kTrolley[] = {542, 450, 96, 110};
constexpr int kOvenWindow[] = {40, 636, 120, 60};
constexpr int kOvenPlates[][4] = {{39, 650, 60, 30}, {101, 650, 60, 30}};
constexpr int kPressGlass[] = {288, 226, 44, 56};
constexpr int kPressBar[] = {260, 130, 100, 14};

constexpr uint32_t kChannelHills = 0x3C963C, kButton = 0xF0C83C, kRing = 0xFAC828, kWhite = 0xFFFFFF;
constexpr uint32_t kHeart = 0xDC1E32;
constexpr uint32_t kTrolleyReady = 0x61A5A5, kTrolleyAway = 0xA5AEAE;
constexpr uint32_t kDoorClosed = 0x3E4A5A, kOvenOpen = 0x282D37, kJuice = 0xF0AA28, kBar = 0x3CB441;
constexpr uint32_t kChocolate = 0x4E2612;

int CountIn(const Picture& picture, const int (&box)[4], uint32_t colour, int slack = 16)
{
    return picture.Count(box[0], box[1], box[2], box[3], colour, slack);
}

TEST(OrchardPlay, TheTvsButtonShowsUnderTheMouseAndStartsItsChannelAndTheCallersOrderIsPaid)
{
    PlayFolders folders("orchard_tv");
    const PlayProcess run = PlayProcess::Run(Script("orchard_tv_phone.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture noise(Shot(run, "orchard_tv_noise"));
    EXPECT_EQ(CountIn(noise, kTvScreen, kChannelHills), 0) << "noise before any channel";
    EXPECT_EQ(CountIn(noise, kTvButton, kButton), 0) << "no button while the mouse is elsewhere";
    const Picture button(Shot(run, "orchard_tv_button"));
    EXPECT_GT(CountIn(button, kTvButton, kButton), 150) << "the button under the mouse";
    const Picture channel(Shot(run, "orchard_tv_channel"));
    EXPECT_GT(CountIn(channel, kTvScreen, kChannelHills), 1000) << "the sea channel's hills";

    // The caller rings the moment the day opens, with no bubble yet; answered, her order
    // and her hearts show in the phone's bubble beside it; once her cake is at the phone
    // it is quiet, the bubble gone and the order's price in the day's cash.
    const Picture rings(Shot(run, "orchard_phone_rings"));
    EXPECT_GT(CountIn(rings, kPhoneMarks, kRing), 3);
    EXPECT_EQ(CountIn(rings, kPhoneBubble, kWhite, 8), 0);
    const Picture order(Shot(run, "orchard_phone_order"));
    EXPECT_EQ(CountIn(order, kPhoneMarks, kRing), 0) << "answered";
    EXPECT_GT(CountIn(order, kPhoneBubble, kWhite, 8), 2000) << "the order's bubble";
    EXPECT_GT(CountIn(order, kPhoneBubble, kHeart, 8), 40) << "the caller's hearts";
    const Picture paid(Shot(run, "orchard_phone_paid"));
    EXPECT_EQ(CountIn(paid, kPhoneMarks, kRing), 0);
    EXPECT_EQ(CountIn(paid, kPhoneBubble, kHeart, 8), 0) << "the bubble went with the call";
    EXPECT_GE(std::atof(run.Field("money").c_str()), 6.0) << "the day's goal, the caller's cake in it";
}

TEST(OrchardPlay, TheTrolleyServesAGuestAndGoesAndTheCookieOvenBakesBehindItsDoor)
{
    PlayFolders folders("orchard_server");
    const PlayProcess run = PlayProcess::Run(Script("orchard_server_oven.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    // The oven's door is shut while it bakes, open over its layers once they are done.
    const Picture baking(Shot(run, "orchard_oven_baking"));
    EXPECT_GT(CountIn(baking, kOvenWindow, kDoorClosed, 10), 1000) << std::hex << baking.At(100, 660);
    const Picture baked(Shot(run, "orchard_oven_baked"));
    EXPECT_GT(CountIn(baked, kOvenWindow, kOvenOpen, 10), 1000) << std::hex << baked.At(100, 660);
    // A chocolate layer on each plate; the baker's click takes the first plate's.
    const Picture taken(Shot(run, "orchard_oven_taken"));
    EXPECT_GT(CountIn(baked, kOvenPlates[0], kChocolate, 8), 30);
    EXPECT_GT(CountIn(baked, kOvenPlates[1], kChocolate, 8), 30);
    EXPECT_EQ(CountIn(taken, kOvenPlates[0], kChocolate, 8), 0);
    EXPECT_GT(CountIn(taken, kOvenPlates[1], kChocolate, 8), 30);

    // Ready, then greyed while its plate is in the baker's hand, then gone: its one plate
    // served the guest.
    const Picture ready(Shot(run, "orchard_server_ready"));
    const Picture out(Shot(run, "orchard_server_out"));
    const Picture used(Shot(run, "orchard_server_used"));
    EXPECT_GT(CountIn(ready, kTrolley, kTrolleyReady), 300);
    EXPECT_EQ(CountIn(out, kTrolley, kTrolleyReady), 0);
    EXPECT_GT(CountIn(out, kTrolley, kTrolleyAway), 300);
    EXPECT_EQ(CountIn(used, kTrolley, kTrolleyReady) + CountIn(used, kTrolley, kTrolleyAway), 0);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 8.0) << "the fair's goal";
}

TEST(OrchardPlay, TheJuiceButtonRunsThePressesBarAndPoursAGlass)
{
    PlayFolders folders("orchard_press");
    const PlayProcess run = PlayProcess::Run(Script("orchard_press.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture idle(Shot(run, "orchard_press_idle"));
    EXPECT_EQ(CountIn(idle, kPressGlass, kJuice), 0);
    EXPECT_EQ(CountIn(idle, kPressBar, kBar), 0);
    const Picture pouring(Shot(run, "orchard_press_pouring"));
    EXPECT_GT(CountIn(pouring, kPressGlass, kJuice), 100) << "the juice in the glass";
    EXPECT_GT(CountIn(pouring, kPressBar, kBar), 20) << "the press's bar";
    // The glass is done: the bar and the pouring are over.
    const Picture done(Shot(run, "orchard_press_done"));
    EXPECT_EQ(CountIn(done, kPressBar, kBar), 0);
    EXPECT_GE(std::atof(run.Field("money").c_str()), 6.0) << "the day's goal";
}

TEST(OrchardPlay, ABubbleFlashingForAWrongDishWhenHerLastHeartButOneGoesKeepsFlashing)
{
    PlayFolders folders("orchard-wrong-flash");
    const PlayProcess run = PlayProcess::Run(Script("orchard_wrong_flash.play"), folders.Home(), DemoArgs());
    // The script checks the layer stays in the heroine's hands and the hearts: two while
    // the flash for it runs, then one.
    ASSERT_TRUE(run.Ok()) << run.output;
    // The first seat's bubble, white, or pink while it flashes, and the row of its hearts.
    constexpr int kBubble[] = {652, 392, 96, 80};
    constexpr int kHearts[] = {652, 452, 96, 20};
    constexpr uint32_t kFlash = 0xFFBEBE;
    const Picture two(Shot(run, "wrong_flash_two_hearts"));
    EXPECT_GT(CountIn(two, kBubble, kWhite, 8), 2000) << "no flash before the wrong dish";
    const int twoHearts = CountIn(two, kHearts, kHeart, 12);
    EXPECT_GT(twoHearts, 100);
    const Picture refused(Shot(run, "wrong_flash_refused"));
    EXPECT_GT(CountIn(refused, kBubble, kFlash, 8), 2000) << "the flash for the wrong dish";

    // Well past the two seconds the wrong dish's flash lasts, it still comes and goes.
    int flashed = 0, plain = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string name = "wrong_flash_late_" + std::to_string(i);
        const Picture late(Shot(run, name));
        const int hearts = CountIn(late, kHearts, kHeart, 12);
        EXPECT_GT(hearts, 20) << name;
        EXPECT_LT(hearts, twoHearts * 2 / 3) << name << ": one heart left";
        if (CountIn(late, kBubble, kFlash, 8) > 2000)
            ++flashed;
        else if (CountIn(late, kBubble, kWhite, 8) > 2000)
            ++plain;
    }
    EXPECT_GT(flashed, 0) << "the bubble still flashes";
    EXPECT_GT(plain, 0) << "between its flashes it looks as before";
}

} // namespace
} // namespace Brio
