// The bakery's third day's second decoration, played through the real game by mouse and
// checked by what the player sees.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

// The cookie oven's chocolate layer as the dialog's cake and a tray show it, and the
// cherry topper (tools/demo/decoration.py, tools/demo/food.py).
constexpr uint32_t kFrostedChocolate = 0x6E3C28, kChocolate = 0x6C3A1C, kCherry = 0xC61226;

// The chocolate layer, iced, gets the sugar snow, whose flakes all lie on as the dialog
// opens: the cake is done without a stroke, the dialog closes by itself a second later,
// and the cake stays on the turntable with the topper its kind-only product draws (this
// run's seed draws the cherry).
TEST(SugarSnowPlay, TheSnowOpensDoneAndTopsTheChocolateCake)
{
    PlayFolders folders("bakery_sugar_snow");
    const PlayProcess run = PlayProcess::Run(Script("bakery_sugar_snow.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;

    // The dialog's cake is the chocolate one (the crown is offered for the vanilla
    // layer only), its side about 382..642 x 360..470.
    const Picture dialog(Shot(run, "bakery_snow_dialog"));
    EXPECT_GT(dialog.Count(400, 400, 220, 40, kFrostedChocolate, 20), 6000) << "no chocolate cake in the dialog";

    // On the turntable (about 706..756 x 255..287): the layer, and the cherries over it.
    const Picture station(Shot(run, "bakery_snow_done"));
    EXPECT_GT(station.Count(706, 274, 50, 13, kChocolate, 20), 400) << "no chocolate layer on the station";
    EXPECT_GT(station.Count(706, 254, 50, 14, kCherry, 20), 120) << "the finished snow gave the cake no topper";
}

} // namespace
} // namespace Brio
