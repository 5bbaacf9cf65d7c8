// Station paths the other plays leave aside, each played through the real game by mouse
// and checked by what the player sees.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

// The heroine's decoration station stands on spot 23 (640, 205) of the bakery; she is
// drawn at its left, her head at about (597, 187) while she waits
// (Resources/Screens/Bakery/layout.xml, Equipment/Bakery/Equipment.xml).
// Behind the results the scene is dimmed, her skin with it.
constexpr uint32_t kSkin = 0xFAD6B4, kDimmedSkin = 0x98826D;
constexpr int kHead[] = {575, 165, 45, 30};

// A day lost with nobody served: the heroine at her station plays her lost-day cels and
// sinks down, so her head leaves the place it held while she waited.
TEST(ReachEquipmentPlay, ALostDaySinksTheHeroineAtHerDecorationStation)
{
    PlayFolders folders("reach_eq_mira_lost");
    const PlayProcess run = PlayProcess::Run(Script("reach_eq_mira_lost.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("won"), "0");

    const Picture idle(Shot(run, "reach_eq_mira_idle"));
    const Picture lost(Shot(run, "reach_eq_mira_lost"));
    const int idleHead = idle.Count(kHead[0], kHead[1], kHead[2], kHead[3], kSkin, 20);
    const int lostHead = lost.Count(kHead[0], kHead[1], kHead[2], kHead[3], kDimmedSkin, 5);
    EXPECT_GT(idleHead, 150) << "her head while she waits";
    EXPECT_LT(lostHead, idleHead / 4) << "her head still up on the lost day: " << lostHead << " of " << idleHead;
}

} // namespace
} // namespace Brio
