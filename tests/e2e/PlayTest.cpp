// The whole program played from scripts in scripts/, each run a program of its own:
// start-up to the first screen and quit, a day of the demo bakery loaded through the
// screen manager, a failed check, and the same script played twice giving the same game.
// Pictures go to the build folder's "shots"; a few sampled pixels show each one's main
// element is drawn.
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

std::string Script(const std::string& name) { return std::string(PLAY_SCRIPTS) + "/" + name; }

std::vector<std::string> Args(const std::string& shots = SHOT_DIR)
{
    return {std::string("--data=") + BRIO_SOURCE_DIR, "--shots=" + shots, "--start=DemoMenu"};
}

TEST(Play, StartsOnTheFirstScreenTakesItsPictureAndQuits)
{
    PlayFolders folders("startup");
    const PlayProcess run = PlayProcess::Run(Script("startup_quit.play"), folders.Home(), Args());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "DemoMenu");
    ASSERT_EQ(run.shots.size(), 2u);
    const Picture picture(Shot(run, "first_screen_dialog"));
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    EXPECT_TRUE(picture.Near(100, 30, 0xB7242E)) << std::hex << picture.At(100, 30);   // the awning
    EXPECT_TRUE(picture.Near(40, 700, 0xD5AA77)) << std::hex << picture.At(40, 700);   // the floor
    EXPECT_TRUE(picture.Near(512, 330, 0xF1DBB5)) << std::hex << picture.At(512, 330); // the dialog
    EXPECT_TRUE(picture.Near(512, 640, 0xF2DCB6)) << std::hex << picture.At(512, 640); // the menu's panel
}

// The second picture of a run is of the frame as it is then, not of a copy kept from
// the first: the OK button's dialog is gone from it.
TEST(Play, AClosedDialogLeavesTheFrame)
{
    PlayFolders folders("closed_dialog");
    const PlayProcess run = PlayProcess::Run(Script("startup_quit.play"), folders.Home(),
        Args(folders.Home() + "/shots")); // its own pictures: the start-up test writes the same names
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture before(Shot(run, "first_screen_dialog")), after(Shot(run, "first_screen"));
    ASSERT_EQ(after.width, 1024);
    EXPECT_TRUE(before.Near(470, 449, 0xD17934, 30)) << std::hex << before.At(470, 449); // the OK button
    EXPECT_FALSE(after.Near(470, 449, 0xD17934, 30)) << std::hex << after.At(470, 449);
}

TEST(Play, AFailedCheckOrAMissingElementStopsTheRunWithItsLine)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    for (const Case& c :
        {Case{"wait 2\ncheck screen = Shop\nshot never\n", "line 2: check screen = Shop failed: the screen is \"DemoMenu\""},
            Case{"wait 2\n\nclick no_such_button\n", "line 3: no element named \"no_such_button\" is shown"},
            Case{"check money > 0\n", "line 1: check money > 0 failed: money is 0"},
            Case{"wait 1\nwait 1x\n", "line 2: \"1x\" is not a number of updates from 1 to 1000000"}}) {
        PlayFolders folders("fail");
        const std::string script = folders.Home() + "/fail.play";
        PlayFolders::Write(script, c.script);
        const PlayProcess run = PlayProcess::Run(script, folders.Home(), Args());
        EXPECT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.Field("result"), "stopped");
        EXPECT_NE(run.Field("error").find(c.error), std::string::npos) << run.output;
        EXPECT_TRUE(run.shots.empty());
    }
}

// At a person's pace the OK button's click comes a reaction time late, after the mouse
// went there through mouse-move events, and still closes its dialog (the button takes a
// release only from a mouse that is over it); the same seed plays the same times.
TEST(Play, AtAPersonsPaceAClickComesLateAndStillLands)
{
    const auto play = [](const std::string& name, const std::string& pace) {
        PlayFolders folders(name);
        const std::string script = folders.Home() + "/pace.play";
        PlayFolders::Write(script, pace + "wait 300\ncheck dialog = DemoDialog\nclick ok\nuntil dialog != DemoDialog within 100\n"
                                          "quit\n");
        return PlayProcess::Run(script, folders.Home(), Args(folders.Home() + "/shots"));
    };
    const PlayProcess instant = play("pace0", ""), person = play("pace1", "pace person\n"),
                      again = play("pace2", "pace person\n");
    ASSERT_TRUE(instant.Ok()) << instant.output;
    ASSERT_TRUE(person.Ok()) << person.output;
    ASSERT_TRUE(again.Ok()) << again.output;
    const int late = std::atoi(person.Field("updates").c_str()) - std::atoi(instant.Field("updates").c_str());
    EXPECT_GE(late, 150 + 12) << "a reaction and the way there";
    EXPECT_LE(late, 300 + 40 + 8 + 2) << "with the button held";
    EXPECT_EQ(person.Field("updates"), again.Field("updates"));
}

TEST(Play, ADayOfTheDemoBakeryThroughTheScreenManager)
{
    PlayFolders folders("bakery");
    const PlayProcess run = PlayProcess::Run(Script("bakery_day.play"), folders.Home(), Args());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Bakery");
    ASSERT_EQ(run.shots.size(), 3u);
    const Picture picture(Shot(run, "bakery_intro"));
    ASSERT_EQ(picture.width, 1024);
    // The screen stands in its room: where nothing else is drawn the room shows.
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);
    EXPECT_TRUE(picture.Near(472, 228, 0x89390F)) << std::hex << picture.At(472, 228);     // the intro's header
    EXPECT_TRUE(picture.Near(500, 400, 0xF1DBB5)) << std::hex << picture.At(500, 400);     // its panel, slid in
    EXPECT_TRUE(picture.Same(room, 280, 60, 300, 130)) << "the panel stuck where it slid from";
    EXPECT_TRUE(picture.Near(931, 736, 0xB55E25, 30)) << std::hex << picture.At(931, 736); // the menu button
    // Nothing of the demo menu the bakery replaced (its floor was here), and the HUD's
    // goal once, not a second time in the row below it.
    EXPECT_TRUE(picture.Same(room, 20, 600, 90, 100)) << std::hex << picture.At(40, 700);
    EXPECT_TRUE(picture.Same(room, 70, 40, 290, 24)) << "a second HUD row";
    // The day after the intro's Start: the heroine stands clear, drawn afresh.
    const Picture day(Shot(run, "bakery_day"));
    ASSERT_EQ(day.width, 1024);
    EXPECT_TRUE(day.Near(300, 490, 0xE66E96)) << std::hex << day.At(300, 490);
    // (Above the seats: which seat the first customers take follows the day's draws.)
    EXPECT_TRUE(day.Same(room, 300, 340, 130, 60)) << "the intro dialog left pixels behind";
    // The new player's save is on disk.
    EXPECT_NE(folders.Find("SaveSlots.tdv"), "");
}

// The sugar rush as the player sees it: each station's glow runs round its outline
// (above the oven's top edge, down the oven's left side, round the fridge), and the
// floor away from the stations stays as it was.
TEST(Play, ASugarRushGlowsRoundTheStations)
{
    PlayFolders folders("rush");
    const PlayProcess run = PlayProcess::Run(Script("rush_particles.play"), folders.Home(), Args());
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture before(Shot(run, "rush_before"));
    const Picture on(Shot(run, "rush_on"));
    ASSERT_EQ(before.width, 1024);
    ASSERT_EQ(on.width, 1024);
    EXPECT_EQ(before.CountLighter(before, 0, 0, 1024, 768), 0);
    EXPECT_GE(on.CountLighter(before, 100, 395, 180, 40), 8) << "the oven's top edge";
    EXPECT_GE(on.CountLighter(before, 95, 430, 30, 150), 8) << "the oven's left side";
    EXPECT_GE(on.CountLighter(before, 840, 180, 160, 220), 8) << "round the fridge";
    EXPECT_EQ(on.CountLighter(before, 20, 640, 80, 100), 0) << "the floor far from any station";
}

TEST(Play, TheSameScriptPlayedTwiceGivesTheSameGame)
{
    struct Run
    {
        PlayProcess process;
        std::string save;
    };
    auto play = [](const std::string& name) {
        PlayFolders folders(name);
        Run run;
        run.process = PlayProcess::Run(Script("bakery_day.play"), folders.Home(), Args(folders.Home() + "/shots"));
        const std::string save = folders.Find("SaveSlots.tdv");
        if (!save.empty())
            run.save = PlayFolders::Read(save);
        return run;
    };
    const Run first = play("same1"), second = play("same2");
    ASSERT_TRUE(first.process.Ok()) << first.process.output;
    ASSERT_TRUE(second.process.Ok()) << second.process.output;
    for (const char* field : {"updates", "money", "points", "served", "screen"})
        EXPECT_EQ(first.process.Field(field), second.process.Field(field)) << field;
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(first.save, second.save);
}

} // namespace
} // namespace Brio
