// The kitchen's service stations played through the real game by mouse, each checked by
// what the player sees: the orchard's trash lifting its lid over what the baker throws
// away, at the product's price, and the cookie oven shutting its door on a new batch when
// its last layer is taken (orchard_trash.play).
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The HUD's cash box, red below zero (the screens' shared scene).
constexpr int kCash[] = {16, 10, 110, 26};
constexpr uint32_t kCashRed = 0xDD2828;

// The orchard's trash on spot 5 (280, 700): a 70 by 80 bin whose lid, shut, lies over
// the rim at 634-637 down (Screens/Orchard/layout.xml, tools/demo/service.py).
constexpr int kTrashRim[] = {298, 634, 10, 4};
constexpr uint32_t kLidEdge = 0x23502D, kFloor = 0xB0AA9B;
// The cookie oven on spot 17: its window, and the two plates behind it.
constexpr int kOvenWindow[] = {40, 636, 120, 60};
constexpr int kOvenPlates[][4] = {{39, 650, 60, 30}, {101, 650, 60, 30}};
constexpr uint32_t kDoorClosed = 0x3E4A5A, kOvenOpen = 0x282D37, kChocolate = 0x4E2612;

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

} // namespace
} // namespace Brio
