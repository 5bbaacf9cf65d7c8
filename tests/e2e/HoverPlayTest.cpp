// The mouse over a station as a player moves it (station_hover.play): the scene's hover
// test reaches the demo oven, whose button shows its highlighted picture grown to 1.35,
// and shows its plain picture again once the mouse has left. Pictures go to the build
// folder's "shots".
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(HoverPlay, TheOvenButtonLightsUpAndGrowsUnderTheMouse)
{
    PlayFolders folders("station_hover");
    const PlayProcess run = PlayProcess::Run(std::string(PLAY_SCRIPTS) + "/station_hover.play", folders.Home(),
        {std::string("--data=") + BRIO_SOURCE_DIR, std::string("--shots=") + SHOT_DIR, "--start=DemoMenu"});
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture plain(Shot(run, "oven_plain")), hovered(Shot(run, "oven_hovered")), left(Shot(run, "oven_left"));
    ASSERT_EQ(hovered.width, 1024);
    // The button's face (its middle at 210, 600), brighter in the highlighted picture.
    const auto blue = [](uint32_t c) { return int(c & 0xFF); };
    EXPECT_GT(blue(hovered.At(210, 590)), blue(plain.At(210, 590)) + 30)
        << std::hex << plain.At(210, 590) << " " << hovered.At(210, 590);
    // Past its plain edge the floor shows, until the hovered button covers it.
    const uint32_t floor = plain.At(228, 600);
    EXPECT_GT(blue(hovered.At(228, 600)) - int(hovered.At(228, 600) >> 16), 60) << std::hex << hovered.At(228, 600);
    EXPECT_LT(blue(floor) - int(floor >> 16), 0) << std::hex << floor;
    // The mouse gone, the button is as it was.
    for (const auto& [x, y] : {std::pair{210, 590}, std::pair{228, 600}})
        EXPECT_EQ(left.At(x, y), plain.At(x, y)) << x << "," << y;
}

} // namespace
} // namespace Brio
