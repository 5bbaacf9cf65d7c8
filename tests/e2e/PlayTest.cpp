// The whole program played from scripts in scripts/, each run a program of its own:
// start-up to the first screen and quit, a day of the demo bakery loaded through the
// screen manager, a failed check, and the same script played twice giving the same game.
// Pictures go to the build folder's "shots"; a few sampled pixels show each one's main
// element is drawn.
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

namespace Brio {
namespace {

// The demo runs, started on the framework's demo menu.
std::vector<std::string> Args(const std::string& shots = SHOT_DIR)
{
    std::vector<std::string> args = DemoArgs(shots);
    args.push_back("--start=DemoMenu");
    return args;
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
    // The screen stands in its room, darkened by the game fader while the intro is up:
    // where nothing else is drawn the room shows under the fader's sheet.
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);
    const Picture darkRoom = room.Darkened(kFaderDark);
    EXPECT_TRUE(picture.Near(472, 228, 0x89390F)) << std::hex << picture.At(472, 228);     // the intro's header
    EXPECT_TRUE(picture.Near(500, 400, 0xF1DBB5)) << std::hex << picture.At(500, 400);     // its panel, slid in
    EXPECT_TRUE(picture.Same(darkRoom, 280, 60, 300, 130)) << "the panel stuck where it slid from";
    EXPECT_TRUE(picture.Near(931, 736, Darkened(0xB55E25), 30)) << std::hex << picture.At(931, 736); // the menu button
    // Nothing of the demo menu the bakery replaced (its floor was here), and the HUD's
    // goal once, not a second time in the row below it.
    EXPECT_TRUE(picture.Same(darkRoom, 20, 600, 90, 100)) << std::hex << picture.At(40, 700);
    EXPECT_TRUE(picture.Same(darkRoom, 70, 40, 290, 24)) << "a second HUD row";
    // The day after the intro's Start: the fader has cleared and the heroine stands
    // clear, drawn afresh.
    const Picture day(Shot(run, "bakery_day"));
    ASSERT_EQ(day.width, 1024);
    EXPECT_TRUE(day.Near(300, 490, 0xE66E96)) << std::hex << day.At(300, 490);
    // (Above the seats: which seat the first customers take follows the day's draws.)
    EXPECT_TRUE(day.Same(room, 300, 340, 130, 60)) << "the intro dialog left pixels behind";
    // The new player's save is on disk.
    EXPECT_NE(folders.Find("SaveSlots.tdv"), "");
    // The close gives every hook back once and asks none after (a debug build says so
    // of any hook asked for while unset).
    EXPECT_EQ(run.output.find("while none is set"), std::string::npos) << run.output;
}

// What the player sees of a payment and of closing time on the first day: the amount in
// green where it was paid, the gold goal logo gliding in and holding at its place, the
// rose super-goal logo for the next payment, and the red closed sign coming down and
// staying.
TEST(Play, PaymentsShowTheirAmountTheGoalLogosGlideInAndTheClosedSignComesDown)
{
    PlayFolders folders("hud_effects");
    const PlayProcess run = PlayProcess::Run(Script("hud_effects.play"), folders.Home(), Args(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture before(Shot(run, "hud_before")), money(Shot(run, "hud_money_up")), glide(Shot(run, "hud_goal_glide")),
        hold(Shot(run, "hud_goal_hold")), gone(Shot(run, "hud_goal_gone")), super(Shot(run, "hud_super_goal")),
        closed04(Shot(run, "hud_closed_0_4")), closed12(Shot(run, "hud_closed_1_2")),
        closed32(Shot(run, "hud_closed_3_2"));
    ASSERT_EQ(before.width, 1024);
    constexpr uint32_t kGreen = 0x1EFA78, kGold = 0xFAC828, kRose = 0xEB5AAA, kSign = 0xC82828;
    // The amount rises from where it was paid (300,420), in the money colour.
    EXPECT_EQ(before.Count(220, 300, 200, 120, kGreen), 0);
    EXPECT_GT(money.Count(220, 300, 200, 120, kGreen), 40);
    // The goal logo on its way (somewhere round the middle), then held at its place.
    EXPECT_EQ(before.Count(312, 184, 400, 400, kGold, 20), 0);
    EXPECT_GT(glide.Count(312, 184, 400, 400, kGold, 20), 500);
    EXPECT_TRUE(hold.Near(512, 390, kGold, 20)) << std::hex << hold.At(512, 390);
    EXPECT_EQ(gone.Count(312, 184, 400, 400, kGold, 20), 0) << "the logo stays after its effect";
    EXPECT_TRUE(super.Near(512, 390, kRose, 20)) << std::hex << super.At(512, 390);
    // The sign comes down from above the frame and stays where its path ends.
    EXPECT_FALSE(gone.Near(512, 324, kSign, 20));
    EXPECT_TRUE(closed04.Near(512, 124, kSign, 20)) << std::hex << closed04.At(512, 124);
    EXPECT_FALSE(closed04.Near(512, 324, kSign, 20));
    EXPECT_TRUE(closed12.Near(512, 324, kSign, 20)) << std::hex << closed12.At(512, 324);
    EXPECT_TRUE(closed32.Near(512, 324, kSign, 20)) << std::hex << closed32.At(512, 324);
}

// The console keeps text images of the display; closing the game with them on show
// must release them while the display is there (the sanitizer build sees a late one).
TEST(Play, TheConsoleRunsATypedCommandAndTheGameClosesCleanly)
{
    PlayFolders folders("console");
    const PlayProcess run = PlayProcess::Run(Script("console_quit.play"), folders.Home(),
        Args(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture picture(Shot(run, "console"));
    ASSERT_EQ(picture.width, 1024);
    // The typed line, echoed in black at the top of the console's list (the awning
    // behind it has no dark pixel).
    EXPECT_GT(picture.Count(2, 4, 40, 18, 0x000000, 60), 20);
}

// The shop loads on the loader thread while the day's customers are inside: they go with
// the day (the tsan build runs this one too), and the bakery after it starts empty.
TEST(Play, ScreensSwitchWhileTheDaysCustomersAreInside)
{
    PlayFolders folders("switch");
    const PlayProcess run = PlayProcess::Run(Script("screen_switch.play"), folders.Home(),
        Args(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Bakery");
}

// A full disk: every save fails; the player is told once, with the cause, and the game
// goes on. When the first failed save is the one a terminating signal's shut-down makes,
// nothing is shown: no box may hold a process the system is ending.
TEST(Play, AFullDiskIsToldOnceAndASignalsShutDownShowsNothing)
{
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    struct Case
    {
        const char* script;
        size_t shown, failedSaves;
    };
    for (const Case& c : {Case{"full_disk.play", 1, 3}, Case{"new_player_signal.play", 0, 1}}) {
        SCOPED_TRACE(c.script);
        PlayFolders folders(std::string("full_disk_") + c.script);
        std::vector<std::string> args = Args(folders.Home() + "/shots");
        args.push_back("--disk-full");
        const PlayProcess run = PlayProcess::Run(Script(c.script), folders.Home(), args);
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_EQ(count(run.output, "\nFile save error: Can't write save file: "), c.shown) << run.output;
        EXPECT_EQ(count(run.output, "\nNot shown, the game is ending (File save error)"), 1 - c.shown) << run.output;
        EXPECT_EQ(count(run.output, "The game could not be saved: cannot write"), c.failedSaves) << run.output;
        EXPECT_NE(run.output.find("No space left on device"), std::string::npos);
        EXPECT_EQ(folders.Find("SaveSlots.tdv"), "");
    }
}

// A full disk, each ending signal and whatever is on screen (the failed-save notice, the
// exit question, a screen on its way in): the game tries its last save and ends by
// itself, in the game's own dialogs, never held by a box.
TEST(Play, EverySignalEndsAFullDiskGameWhateverIsOnScreen)
{
    struct Case
    {
        const char* script;
        bool noticeShown; // the failed save was told before the signal
        size_t failedSaves;
    };
    const auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size())
            ++n;
        return n;
    };
    for (const Case& c : {Case{"signal_notice.play", true, 2}, Case{"signal_question.play", true, 2},
             Case{"signal_loading.play", false, 1}}) {
        SCOPED_TRACE(c.script);
        PlayFolders folders(std::string("signal_") + c.script);
        std::vector<std::string> args = DemoArgs(folders.Home() + "/shots");
        args.push_back("--disk-full");
        const PlayProcess run = PlayProcess::Run(Script(c.script), folders.Home(), args);
        ASSERT_TRUE(run.Ok()) << run.output;
        // Told on screen, or kept in the log alone when the signal came first.
        EXPECT_EQ(count(run.output, "\nFile save error: Can't write save file: "), c.noticeShown ? 1u : 0u) << run.output;
        EXPECT_EQ(count(run.output, "\nNot shown, the game is ending (File save error)"), c.noticeShown ? 0u : 1u)
            << run.output;
        // The shut-down's own save was tried too: after the switch's where it had one.
        EXPECT_EQ(count(run.output, "The game could not be saved: cannot write"), c.failedSaves) << run.output;
        if (std::string(c.script) == "signal_notice.play")
            ExpectFinishedDialog(Picture(Shot(run, "notice")), "the notice", Box{262, 259, 500, 250}, 12);
    }
}

// A full disk and a close whose save is the first to fail: the close waits while the
// game's notice tells it, and goes on when the player has read it.
TEST(Play, AFailedSaveOfTheCloseIsToldBeforeTheGameCloses)
{
    PlayFolders folders("close_notice");
    std::vector<std::string> args = DemoArgs(folders.Home() + "/shots");
    args.push_back("--disk-full");
    const PlayProcess run = PlayProcess::Run(Script("close_notice.play"), folders.Home(), args);
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.output.find("Not shown"), std::string::npos) << run.output;
    ExpectFinishedDialog(Picture(Shot(run, "close_notice")), "the notice", Box{262, 259, 500, 250}, 12);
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
    // The two plays are processes of their own: they run side by side.
    auto later = std::async(std::launch::async, [&] { return play("same2"); });
    const Run first = play("same1"), second = later.get();
    ASSERT_TRUE(first.process.Ok()) << first.process.output;
    ASSERT_TRUE(second.process.Ok()) << second.process.output;
    for (const char* field : {"updates", "money", "points", "served", "screen"})
        EXPECT_EQ(first.process.Field(field), second.process.Field(field)) << field;
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(first.save, second.save);
    // And the same pictures, pixel for pixel: the sparkles and the loading screen's
    // transitions draw at random, from sequences the seed fixes whatever the loading
    // thread's timing.
    ASSERT_EQ(first.process.shots.size(), 3u);
    ASSERT_EQ(second.process.shots.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Picture one(first.process.shots[i]), two(second.process.shots[i]);
        ASSERT_EQ(one.width, 1024) << first.process.shots[i];
        EXPECT_TRUE(one.rgb == two.rgb) << first.process.shots[i] << " and " << second.process.shots[i];
    }
}

// The demo menu is on show while the loading thread works, its marquee, greeting dialog,
// border sparkles and star moving on: a script's first update finds it at the same point
// however long the loading took, so two runs side by side (each slowing the other) take
// the same pictures.
TEST(Play, TheFirstScreenIsTheSameAtTheScriptsFirstUpdatesWhateverTheLoadingsPace)
{
    const auto play = [](const std::string& name) {
        PlayFolders folders(name);
        const std::string script = folders.Home() + "/menu.play";
        PlayFolders::Write(script, "shot menu_at_1\nwait 45\nshot menu_at_46\nquit\n");
        return PlayProcess::Run(script, folders.Home(), Args(folders.Home() + "/shots"));
    };
    auto later = std::async(std::launch::async, [&] { return play("menu_pace2"); });
    const PlayProcess first = play("menu_pace1"), second = later.get();
    ASSERT_TRUE(first.Ok()) << first.output;
    ASSERT_TRUE(second.Ok()) << second.output;
    ASSERT_EQ(first.shots.size(), 2u);
    ASSERT_EQ(second.shots.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Picture one(first.shots[i]), two(second.shots[i]);
        ASSERT_EQ(one.width, 1024) << first.shots[i];
        EXPECT_TRUE(one.rgb == two.rgb) << first.shots[i] << " and " << second.shots[i];
    }
}

} // namespace
} // namespace Brio
