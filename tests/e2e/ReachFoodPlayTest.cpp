// Order cakes and the decoration station on paths the other plays leave aside, each
// played through the real game by mouse and checked by what the player sees.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// The oven's vanilla layer as a bubble or a tray shows it, and the lemon icing on it
// (Resources/Products/Bakery/Components.xml, drawn by tools/demo/food.py).
constexpr uint32_t kVanilla = 0xF8E9BC, kLemon = 0xF9EA77;

// Day 2's first boy orders a cherry on its own, which none of the day's stations makes:
// he is promised the house cake, the oven's plain layer, and that layer serves him.
TEST(ReachFoodPlay, AnOrderNoStationCanMakeShowsAndTakesTheHouseCake)
{
    PlayFolders folders("reach_food_house");
    const PlayProcess run = PlayProcess::Run(Script("reach_food_house.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "1");
    EXPECT_EQ(run.Field("money"), "12.50") << "the daily special's price";

    // His bubble stands over seat 2 (about 512..608, 392..472); the layer fills
    // 532..586 x 425..436 of it.
    const Picture bubble(Shot(run, "reach_food_house"));
    EXPECT_GT(bubble.Count(536, 427, 46, 8, kVanilla, 20), 250) << "no house cake in his bubble";
}

// Day 3's crown cake is laid out by type ("Cake"): its bubble puts it where every cake
// goes and then centres it on its own picture, which sets it 5 pixels lower.
TEST(ReachFoodPlay, TheCrownCakeSitsCentredInItsBubbleAndIsServed)
{
    PlayFolders folders("reach_food_crown");
    const PlayProcess run = PlayProcess::Run(Script("reach_food_crown.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "1");

    // The boy's bubble over seat 2: the centred layer fills rows 430..441 of it
    // (uncentred, like a plain cake's: 425..436).
    const Picture bubble(Shot(run, "reach_food_crown"));
    EXPECT_GT(bubble.Count(545, 437, 40, 4, kVanilla, 20), 120) << "the layer's lower rows are not where centring puts them";
    EXPECT_LT(bubble.Count(545, 425, 40, 4, kVanilla, 20), 20) << "the layer still sits at its uncentred place";
}

// A decoration dialog without its cake place, or a screen's dialog file without the
// dialog at all, cannot be decorated in: the station refuses the cake the heroine puts
// down, says why, shows no dialog, and gives the iced cake back as it was (the play ends
// with her carrying it again).
TEST(ReachFoodPlay, ADecorationDialogThatCannotBeUsedGivesTheCakeBack)
{
    struct Case
    {
        const char* name;
        const char* from; // the part of the bakery's dialog file taken out ...
        const char* to;   // ... up to and with this
        const char* replacement;
        const char* told;
    };
    const Case cases[] = {
        {"no cake place", "<CakePlace name=\"CakePlace\">", "<CakePlace name=\"CakePlace\">", "<CakePlace name=\"Turntable\">",
            "decoration station: no dialog \"SDD\" with a cake place \"CakePlace\""},
        {"no decoration dialog", "<!-- The heroine's decoration dialog.", "</SDD>\r\n", "",
            "decoration station: no dialog \"SDD\" in this screen's dialog files "
            "(\"Data/Resources/Dialogs/Common.xml\", \"Data/Resources/Dialogs/Bakery.xml\"); the cake is given back "
            "undecorated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders(std::string("reach_food_no_cake_place_") + std::to_string(&c - cases));
        const fs::path data = folders.root / "data";
        fs::create_directories(data);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
        const std::string file = (data / "data" / "Resources" / "Dialogs" / "Bakery.xml").string();
        std::string text = PlayFolders::Read(file);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos);
        const size_t end = text.find(c.to, at);
        ASSERT_NE(end, std::string::npos);
        PlayFolders::Write(file, text.replace(at, end + std::string(c.to).size() - at, c.replacement));

        const PlayProcess run = PlayProcess::Run(Script("reach_food_no_cake_place.play"), folders.Home(),
            {"--data=" + data.string(), "--shots=" SHOT_DIR, "--sparse"});
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;

        // The iced layer stands on the station's turntable (about 700..757 x 268..287)
        // while nothing is painted on it.
        const Picture station(Shot(run, "reach_food_no_cake_place"));
        EXPECT_GT(station.Count(704, 266, 50, 12, kLemon, 20), 60) << "no iced cake on the station";
        EXPECT_GT(station.Count(704, 266, 50, 22, kVanilla, 20), 150) << "no layer under the icing";
    }
}

// The other places' play screens hold the decoration dialog as the bakery has it, so a
// day or the shop that brings the station there finds it, title and all.
TEST(ReachFoodPlay, EveryPlaceHoldsTheDecorationDialog)
{
    struct Place
    {
        int number;
        const char* screen;
    };
    for (const Place& place : {Place{2, "Harbour"}, Place{3, "Orchard"}, Place{4, "Mill"}}) {
        SCOPED_TRACE(place.screen);
        PlayFolders folders(std::string("decoration_dialog_") + place.screen);
        const std::string shot = std::string("decoration_dialog_") + place.screen;
        const std::string script = (folders.root / "decoration_dialog.play").string();
        PlayFolders::Write(script, "player Ada at " + std::to_string(place.number) + " 1\n" +
            "command load_screen(" + place.screen + ")\nwait 10\ncheck screen = " + place.screen +
            "\nwait 300\nclick button_start\nuntil dialog != IntroDialog within 300\n"
            "command show_dlg(SDD)\nuntil dialog = SDD within 100\nwait 30\nshot " + shot + "\nquit\n");

        const PlayProcess run = PlayProcess::Run(script, folders.Home(), DemoArgs());
        ASSERT_TRUE(run.Ok()) << run.output;
        // The dialog stands at 262,184 with its title under the top edge.
        const Picture dialog(Shot(run, shot));
        EXPECT_GT(dialog.Count(286, 198, 200, 20, 0x5A3210, 12), 60) << "no title";
    }
}

} // namespace
} // namespace Brio
