// The ways through the front end a player takes besides the straight one: the save
// slots' names refused, renamed, deleted and replaced (save_slots.play) with the menu's
// options, high scores and trophy room on the way and the pause menu's way out of a day;
// an unreadable save told there and started afresh (save_unreadable.play); a won day
// played again from the map, a station bought in the shop standing in the next day and
// the save slot's caption of the days played (replay_day.play); the framework's demo menu
// and its kitchen (demo_kitchen.play); the window's close asking first
// (window_close.play); the way into the first day on front-end data with a fault
// (front_end_broken.play). Each run is a program of its own; the pictures are checked
// where the player sees the change.
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brio {
namespace {

std::string Data(const std::string& path) { return std::string(BRIO_SOURCE_DIR) + "/data/" + path; }

TEST(FrontEndPlay, SaveSlotsAreRefusedRenamedDeletedAndReplacedAndTheMenusDialogsAnswer)
{
    PlayFolders folders("save_slots");
    const PlayProcess run = PlayProcess::Run(Script("save_slots.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    EXPECT_EQ(run.Field("players"), "1");

    // The refusals are written in red under the name field, and go with the dialog.
    constexpr uint32_t kRefusal = 0xC02020;
    for (const char* shot : {"slots_name_refused", "slots_name_taken"})
        EXPECT_GT(Picture(Shot(run, shot)).Count(342, 365, 300, 20, kRefusal), 20) << shot;
    const Picture two(Shot(run, "slots_two")), renamed(Shot(run, "slots_renamed")), deleted(Shot(run, "slots_deleted")),
        replaced(Shot(run, "slots_replaced"));
    EXPECT_EQ(two.Count(342, 365, 300, 20, kRefusal), 0) << "a refusal left behind";
    // The third slot's title changes with the rename; its caption goes with the delete.
    EXPECT_FALSE(renamed.Same(two, 200, 300, 200, 28)) << "the renamed baker's slot";
    EXPECT_GT(renamed.Count(112, 340, 300, 20, 0xFFFFFF), 20) << "the caption of the renamed baker";
    EXPECT_EQ(deleted.Count(112, 340, 300, 20, 0xFFFFFF), 0) << "the caption of the deleted baker";
    // The replaced baker's slot has the new name, and the slot left empty stays empty.
    EXPECT_FALSE(replaced.Same(deleted, 200, 120, 200, 28)) << "the replaced baker's slot";
    EXPECT_TRUE(replaced.Same(deleted, 112, 290, 380, 70)) << "the empty slot";
    ExpectFinishedDialog(Picture(Shot(run, "slots_delete_asked")), "the delete's question", {312, 259, 400, 250});

    // The mute box checked: its tick is drawn.
    const Picture box(Data("Images/Controls/ui_checkbox.png"));
    ASSERT_EQ(box.height, 24);
    EXPECT_TRUE(Picture(Shot(run, "options_muted")).Near(444, 378, box.At(36, 12))) << "the mute box's tick";
    ExpectFinishedDialog(Picture(Shot(run, "slots_quit_asked")), "the pause menu's question", {262, 244, 500, 220});
}

// A save cut in half: the main menu, the first screen, says it could not be read and
// where it is kept; the save slots do not say it again, and a new baker is made there.
TEST(FrontEndPlay, AnUnreadableSaveIsToldOnTheFirstScreenOnceAndANewBakerIsMade)
{
    PlayFolders folders("save_unreadable");
    const std::vector<std::string> data{std::string("--data=") + BRIO_SOURCE_DIR};
    ASSERT_TRUE(PlayProcess::Run(Script("new_player.play"), folders.Home(), data).Ok());
    const std::string save = folders.Find("SaveSlots.tdv");
    ASSERT_NE(save, "");
    for (const std::string& other : folders.FindPrefix("SaveSlots.tdv."))
        std::filesystem::remove(other);
    const std::string whole = PlayFolders::Read(save);
    PlayFolders::Write(save, whole.substr(0, whole.size() / 2));

    const PlayProcess run = PlayProcess::Run(Script("save_unreadable.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("players"), "1");
    const Picture told(Shot(run, "save_unreadable"));
    ExpectFinishedDialog(told, "the unreadable save's word", {262, 234, 500, 300});
    EXPECT_GT(told.Count(292, 290, 440, 50, 0x5A3210), 200) << "the message naming the kept file";
    EXPECT_FALSE(Picture(Shot(run, "save_fresh")).Same(Picture(Shot(run, "slots_empty")), 200, 120, 200, 28))
        << "the new baker's slot";
}

TEST(FrontEndPlay, AWonDayPlayedAgainKeepsItsResultAndAPurchaseStandsInTheNextDay)
{
    PlayFolders folders("replay_day");
    const PlayProcess run = PlayProcess::Run(Script("replay_day.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("day"), "3");
    EXPECT_EQ(run.Field("won"), "2");
    // The marble counter ($30) out of the two days' takings.
    EXPECT_EQ(run.Field("cash"), "25.75");

    const Picture failed(Shot(run, "replay_failed"));
    ExpectFinishedDialog(failed, "the replay's results", {262, 200, 500, 320});
    // Its word is a sentence of the strings file, not the text id's wider capitals.
    EXPECT_GT(failed.Count(302, 264, 240, 24, 0x5A3210), 50) << "the replay's word";
    EXPECT_EQ(failed.Count(550, 264, 170, 24, 0x5A3210), 0) << "the replay's word runs on";

    // The bought counter's marble front stands in the third day's room (the old one's is
    // brown), darkened behind the day's intro.
    const Picture day3(Shot(run, "interior_day3"));
    EXPECT_TRUE(day3.Near(380, 700, Darkened(0x783C5A))) << std::hex << day3.At(380, 700);
    // The baker's slot says where she is and what she has; a new baker's caption ends
    // well before this one does.
    EXPECT_GT(Picture(Shot(run, "slots_with_progress")).Count(300, 160, 200, 20, 0xFFFFFF), 20) << "the slot's caption";
}

TEST(FrontEndPlay, TheDemoMenusKitchenBakesBuildsAndPaints)
{
    PlayFolders folders("demo_kitchen");
    std::vector<std::string> args = DemoArgs(folders.Home() + "/shots");
    args.push_back("--start=DemoMenu");
    const PlayProcess run = PlayProcess::Run(Script("demo_kitchen.play"), folders.Home(), args);
    ASSERT_TRUE(run.Ok()) << run.output;

    const Picture start(Shot(run, "kitchen_start")), baking(Shot(run, "kitchen_cookie_baking")),
        done(Shot(run, "kitchen_cookie_done")), cake(Shot(run, "kitchen_cake")),
        decorated(Shot(run, "kitchen_decorated"));
    // The cookie changes as it bakes and again when it is done.
    EXPECT_FALSE(baking.Same(start, 104, 306, 28, 20)) << "the cookie in the oven";
    EXPECT_FALSE(done.Same(baking, 104, 306, 28, 20)) << "the cookie done";
    // The cake has its layers.
    EXPECT_FALSE(cake.Same(start, 54, 424, 128, 96)) << "the cake's components";
    // The rose on each painted spot, none before.
    const Picture rose(Data("Images/Food/decor_rose.png"));
    ASSERT_EQ(rose.width, 20);
    for (const auto& [x, y] : {std::pair{898, 324}, {946, 324}}) {
        EXPECT_TRUE(decorated.Near(x, y, rose.At(10, 10))) << "the rose at " << x << "," << y;
        EXPECT_FALSE(start.Near(x, y, rose.At(10, 10))) << "a rose before the paint at " << x << "," << y;
    }
    // The loading animation again over the menu.
    EXPECT_FALSE(Picture(Shot(run, "kitchen_replay")).Same(Picture(Shot(run, "kitchen_menu_again")), 400, 300, 250, 120))
        << "the loading animation";
}

// Alt+F4 asks through the exit dialog: its "No" keeps the game, its "Yes" ends it.
TEST(FrontEndPlay, ClosingTheWindowAsksFirst)
{
    PlayFolders folders("window_close");
    const PlayProcess run = PlayProcess::Run(Script("window_close.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    ExpectFinishedDialog(Picture(Shot(run, "close_asked")), "the exit dialog", {312, 284, 400, 200}, 12);
}

// A copy of the demo data with one fault: the message names the file, the screens it
// does not touch are drawn, and the first day is played unless the fault is in its way.
TEST(FrontEndPlay, BrokenFrontEndDataIsNamedAndTheGameGoesOn)
{
    namespace fs = std::filesystem;
    const struct
    {
        const char* name;
        const char* file; // under data/
        std::string (*damage)(std::string);
        const char* named; // in the game's output
        const char* end;   // the screen the play ends on
    } cases[] = {
        {"trophy_catalogue", "Resources/Screens/TrophyRoom/Trophies.xml",
            [](std::string text) { return text.replace(text.find("<Trophies>"), 10, "<Trophy>"); },
            "Trophy room: Data/Resources/Screens/TrophyRoom/Trophies.xml: the trophy catalogue is missing", "Bakery"},
        {"first_movie", "Resources/Movies/Story/opening.xml",
            [](std::string text) { return text.substr(0, text.size() / 2); },
            "Data/Resources/Movies/Story/opening.xml: the movie is missing or malformed. The game goes back to \"MainMenu\"",
            "MainMenu"},
        {"harbour_first_day", "Resources/Levels/Harbour/day1.xml",
            [](std::string text) { return text.substr(0, text.size() / 2); },
            "Town map: day 1 of \"Harbour\" is missing from the data; it is shown locked", "Bakery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders(std::string("broken_front_end_") + c.name);
        const fs::path data = folders.root / "data";
        fs::create_directories(data);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
        const std::string file = (data / "data" / c.file).string();
        PlayFolders::Write(file, c.damage(PlayFolders::Read(file)));

        const PlayProcess run = PlayProcess::Run(Script("front_end_broken.play"), folders.Home(),
            {"--data=" + data.string(), "--shots=" + folders.Home() + "/shots", "--sparse"});
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_EQ(run.Field("screen"), c.end);
        // The room says what is wrong along its foot, and only then.
        const int message = Picture(Shot(run, "broken_trophy_room")).Count(20, 744, 800, 20, 0xFFB0A0);
        if (std::string(c.name) == "trophy_catalogue")
            EXPECT_GT(message, 50) << "the room's message";
        else
            EXPECT_EQ(message, 0) << "a message in the room";
        EXPECT_TRUE(Picture(Shot(run, "broken_map")).Near(300, 700, 0x649B49)) << "the town";
    }
}

// Twelve scores kept in the save: the first page shows ten rows and the way forwards, the
// second the last two rows and the way back; back again is the first page as it was, and
// the dialog opened anew starts on its first page.
TEST(FrontEndPlay, TheHighScoresTurnPagesForwardsAndBack)
{
    PlayFolders folders("high_score_pages");
    ASSERT_TRUE(PlayProcess::Run(Script("high_score_entries.play"), folders.Home(), DemoArgs()).Ok());
    const PlayProcess run = PlayProcess::Run(Script("high_score_pages.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;

    constexpr uint32_t kText = 0x5A3210;
    const auto row = [&](const Picture& shot, int i) { return shot.Count(342, 220 + 27 * i, 200, 27, kText); };
    const Picture first(Shot(run, "scores_first_page")), second(Shot(run, "scores_second_page")),
        back(Shot(run, "scores_back")), reopened(Shot(run, "scores_reopened"));
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(row(first, i), 50) << "row " << i << " of the first page";
    EXPECT_GT(row(second, 0), 50) << "the eleventh score";
    EXPECT_GT(row(second, 1), 50) << "the twelfth score";
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(row(second, i), 0) << "row " << i << " of the second page";
    EXPECT_FALSE(second.Same(first, 342, 220, 340, 54)) << "the second page's rows are the first page's";
    // The way forwards on the first page only, the way back on the second only.
    constexpr uint32_t kButton = 0xC3692C;
    EXPECT_TRUE(first.Near(560, 505, kButton)) << "Next on the first page";
    EXPECT_FALSE(first.Near(360, 505, kButton)) << "Back on the first page";
    EXPECT_FALSE(second.Near(560, 505, kButton)) << "Next on the last page";
    EXPECT_TRUE(second.Near(360, 505, kButton)) << "Back on the second page";
    // The rows, inside the sparkles that run round the dialog's edge.
    EXPECT_TRUE(back.Same(first, 330, 215, 370, 275)) << "the first page after turning back";
    EXPECT_FALSE(back.Near(360, 505, kButton)) << "Back on the first page again";
    EXPECT_TRUE(reopened.Same(first, 330, 215, 370, 275)) << "the dialog opened again";
    EXPECT_FALSE(reopened.Near(360, 505, kButton)) << "Back on the dialog opened again";
}

} // namespace
} // namespace Brio
