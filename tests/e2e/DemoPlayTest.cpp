// The demo played through the real front end, each run a program of its own: the start
// picture, the title and the main menu, quit through the exit dialog; a new game from the
// save slots through three days of the bakery, the same play twice giving the same game
// and save, and the save read back by the next start. Pictures go to the build folder's "shots";
// a few sampled pixels show each one's main element is drawn.
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

namespace Brio {
namespace {

// A point of a picture and the colour its main element has there (read from the
// element's own image at that point).
struct Sample
{
    const char* shot;
    int x, y;
    uint32_t colour;
    const char* what;
};

void ExpectDrawn(const PlayProcess& run, const std::vector<Sample>& samples)
{
    for (const Sample& s : samples) {
        const Picture picture(Shot(run, s.shot));
        ASSERT_EQ(picture.width, 1024) << s.shot;
        ASSERT_EQ(picture.height, 768) << s.shot;
        EXPECT_TRUE(picture.Near(s.x, s.y, s.colour)) << s.shot << ": " << s.what << " at " << s.x << "," << s.y
                                                      << " is " << std::hex << picture.At(s.x, s.y);
    }
}

// The scripts check the screens on the way (Start, Title, MainMenu); the run ends by
// the exit dialog's yes, not by the runner's close.
TEST(DemoPlay, TheFrontEndLeadsToTheMainMenuAndItsQuitAsksFirst)
{
    PlayFolders folders("front_end");
    const PlayProcess run = PlayProcess::Run(Script("front_end.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    EXPECT_EQ(run.Field("players"), "0");
    ASSERT_EQ(run.shots.size(), 5u);
    ExpectDrawn(run, {{"start", 450, 190, 0xF5B352, "the studio's logo"},
                         {"start", 512, 200, 0x5A2B19, "the start picture"}});
}

// Each screen of the way in is drawn, not the one before it left in the frame.
TEST(DemoPlay, EachScreenOfTheFrontEndIsDrawn)
{
    PlayFolders folders("front_end_pictures");
    const PlayProcess run = PlayProcess::Run(Script("front_end.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    ExpectDrawn(run, {{"title", 299, 250, 0xF1A948, "the title's logo"},
                         {"main_menu", 382, 500, 0x976135, "the menu's board"},
                         {"options", 562, 307, 0xE7AC6B, "the options' music slider"},
                         {"options", 512, 440, 0xB55E25, "the options' OK"}});
    ExpectFinishedDialog(Picture(Shot(run, "options")), "options", {262, 234, 500, 250});
}

// The whole demo as a new baker plays it (demo_play.play): the save slots, the baker's
// name typed into its dialog, the town map, the three days of the bakery served by mouse
// from their intros to their results (the third day's cherry crown through the icing
// counter and the decoration station's dialog), the shop between them, the map with every day won
// and the harbour open, and quit through the exit dialog. Two runs side by side give the
// same game and the same save; the next start reads that save back.
TEST(DemoPlay, ANewBakerPlaysThreeDaysTheSameWayTwiceAndTheNextStartContinues)
{
    PlayFolders first("demo1"), second("demo2");
    // The first play's pictures go to the build folder, the second's stay in its own home.
    const auto play = [](PlayFolders& folders, const std::string& shots) {
        return PlayProcess::Run(Script("demo_play.play"), folders.Home(), DemoArgs(shots));
    };
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers one play takes minutes: the normal build checks the second.
    constexpr bool kTwice = false;
#else
    constexpr bool kTwice = true;
#endif
    auto later = std::async(
        kTwice ? std::launch::async : std::launch::deferred, [&] { return play(second, second.Home() + "/shots"); });
    const PlayProcess one = play(first, SHOT_DIR);
    ASSERT_TRUE(one.Ok()) << one.output;

    // The game's own state at the end: one baker, on the harbour's day 3 with its three
    // days won.
    EXPECT_EQ(one.Field("screen"), "MainMenu");
    EXPECT_EQ(one.Field("players"), "1");
    EXPECT_EQ(one.Field("day"), "3");
    EXPECT_EQ(one.Field("won"), "3");
    EXPECT_GT(std::atof(one.Field("cash").c_str()), 0.0);
    EXPECT_GT(std::atof(one.Field("points").c_str()), 0.0);
    const std::string save = first.Find("SaveSlots.tdv");
    ASSERT_FALSE(save.empty());
    if (kTwice) {
        // The same play twice (the update count may differ by the loading thread's pace
        // around a screen change, which the game does not see).
        const PlayProcess two = later.get();
        ASSERT_TRUE(two.Ok()) << two.output;
        for (const char* field : {"money", "points", "served", "screen", "day", "won", "cash"})
            EXPECT_EQ(one.Field(field), two.Field(field)) << field;
        EXPECT_EQ(PlayFolders::Read(save), PlayFolders::Read(second.Find("SaveSlots.tdv")));
    }

    ExpectDrawn(one, {{"save_slots", 990, 740, 0xA87648, "the save slots' wall"},
                         {"progress_map", 300, 700, 0x649B49, "the town"},
                         {"story_opening", 520, 520, 0xC37B35, "the first day's cut scene: the loaf"},
                         {"bakery_day", 990, 736, 0xB55E25, "the bakery's menu button"},
                         {"day1_results", 400, 460, 0xC56B2C, "the results' continue button"},
                         {"shop_day2", 800, 340, 0xF9EFD7, "the shop's offers"},
                         {"day2_results", 400, 460, 0xC56B2C, "the special day's results"},
                         {"day3_day", 128, 500, 0x928E8A, "the broken oven's grey"},
                         {"day3_day", 12, 650, 0xE5BE56, "the golden oven in the corner"},
                         {"day3_day", 295, 300, 0xFAEB78, "the icing counter's lemon icing"},
                         {"day3_day", 730, 300, 0xC799BD, "the decoration station's counter"},
                         {"day3_decoration", 300, 450, 0xF1DBB5, "the decoration dialog over the seats"},
                         {"day3_decoration", 682, 244, 0xDA466E, "the dialog's rose on its palette"},
                         {"day3_served", 700, 120, 0xFAFAF8, "the bakery's window"},
                         {"map_after_day1", 705, 305, 0xF2DCB6, "the harbour's lock"},
                         {"map_harbour_open", 705, 305, 0xE6ECF0, "the harbour's wall, unlocked"},
                         {"harbour_phone_order", 710, 230, 0xF8E9BC, "the caller's cake in the phone's bubble"},
                         {"harbour_phone_order", 676, 259, 0xDC1E32, "the caller's hearts"},
                         {"harbour_phone_paid", 690, 205, 0xC9DAE3, "the phone's bubble gone once paid"},
                         {"harbour_fridge_stocked", 913, 309, 0xF8E9BC, "the cake on the fridge's top shelf"},
                         {"harbour_fridge_kept", 913, 309, 0xF8E9BC, "the cake the fridge kept overnight"},
                         {"trophy_room", 216, 190, 0xC88C46, "the first trophy, earned"},
                         {"trophy_room", 216, 470, 0x425050, "a trophy not earned, grey"},
                         {"high_scores", 514, 558, 0xB2622F, "the high scores' close"},
                         {"exit_dialog", 720, 607, 0x7B3E29, "the exit dialog's no"},
                         // The cherry crown: painted on the marked points of the lemon cake,
                         // beside the whole Done button; on the cake at the station after
                         // Done; in the boy's bubble; on the plate in the heroine's hands.
                         {"day3_painted", 432, 330, 0xC61428, "the first cherry on its mark"},
                         {"day3_painted", 512, 310, 0xC61428, "the middle cherry on its mark"},
                         {"day3_painted", 452, 352, 0xF0DD64, "the lemon coat where no cherry is"},
                         {"day3_painted", 733, 548, 0xB55E25, "the Done button's right end"},
                         {"day3_crowned", 730, 261, 0xC61226, "the crown on the station's cake"},
                         {"day3_crowned", 730, 276, 0xF8E9BC, "the cake under it"},
                         {"day3_order", 560, 413, 0xC61226, "the crown in the boy's bubble"},
                         {"day3_order", 560, 430, 0xF8E9BC, "the cake inside the bubble"},
                         {"day3_order", 500, 480, 0xC61126, "the crown of the carried cake"},
                         {"day3_order", 500, 497, 0xF8E9BC, "the carried cake"},
                         {"day3_order", 500, 510, 0xAAAAB4, "the plate's rim under it"}});
    // The finished crown's particles run round the frosted cake's outline in the dialog:
    // along the cake's foot the picture is lit up where the painted one was not.
    const Picture painted(Shot(one, "day3_painted")), sparkling(Shot(one, "day3_sparkles"));
    ASSERT_EQ(sparkling.width, 1024);
    EXPECT_GE(sparkling.CountLighter(painted, 380, 455, 260, 25), 40) << "no particles round the finished cake";
    // The dialogs on the way look like the front end's, each with its header; the first
    // day's tip has its arrow, and the trophy announced over the map its cup.
    for (const auto& [shot, box] : std::vector<std::pair<const char*, Box>>{{"player_name", {312, 234, 400, 300}},
             {"bakery_intro", {262, 200, 500, 320}}, {"day1_results", {262, 200, 500, 320}},
             {"day2_results", {262, 200, 500, 320}}, {"map_after_day1", {312, 224, 400, 320}},
             {"high_scores", {302, 164, 420, 430}}})
        ExpectFinishedDialog(Picture(Shot(one, shot)), shot, box);
    ExpectFinishedDialog(Picture(Shot(one, "exit_dialog")), "exit_dialog", {312, 284, 400, 200}, 12);
    const Picture tip(Shot(one, "bakery_day"));
    ExpectFinishedDialog(tip, "the first tip", {312, 40, 400, 170}, 12);
    int arrowX = 0, arrowY = 0;
    EXPECT_TRUE(FindArrow(tip, Picture(std::string(BRIO_SOURCE_DIR) + "/data/Images/Controls/arrow.png"), arrowX, arrowY));
    const Picture map(Shot(one, "map_after_day1"));
    const Picture cup(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/TrophyRoom/trophy2.png");
    ASSERT_EQ(cup.width, 96);
    for (const auto& [x, y] : {std::pair{48, 20}, {48, 60}, {30, 80}}) // the cup, its stem and its plinth
        EXPECT_TRUE(map.Near(464 + x, 280 + y, cup.At(x, y))) << "the trophy's picture at " << x << "," << y;
    // The shop's refusal is on show until a purchase answers it.
    const Picture refused(Shot(one, "shop_refused")), bought(Shot(one, "shop_bought"));
    EXPECT_FALSE(refused.Plain(15, 22, 300, 20, 0xF7DDBA)) << "the refusal";
    EXPECT_TRUE(bought.Plain(15, 22, 300, 20, 0xF7DDBA)) << "the refusal after a purchase";

    // The story finished at the mill: the baker's row heads the high scores (place,
    // name and points in the dialog's text colour), and no second row is drawn.
    const Picture scores(Shot(one, "high_scores"));
    EXPECT_GT(scores.Count(342, 220, 200, 27, 0x5A3210), 100) << "the baker's row";
    EXPECT_EQ(scores.Count(342, 247, 200, 27, 0x5A3210), 0) << "a second row";

    // The next start: the baker is there, and the main menu's continue leads to her
    // town map with the three days won and the money the last results left her.
    const PlayProcess again = PlayProcess::Run(Script("continue_play.play"), first.Home(), DemoArgs());
    ASSERT_TRUE(again.Ok()) << again.output;
    EXPECT_EQ(again.Field("screen"), "ProgressMap");
    EXPECT_EQ(again.Field("day"), "3");
    EXPECT_EQ(again.Field("won"), "3");
    EXPECT_EQ(again.Field("cash"), one.Field("cash"));
}

// The first day at a slow player's pace (tutorial_slow.play): half a minute before every
// click of the tutorial, and each step still takes its click; the popup's OK closes only
// the popup; the first guests keep their hearts until the first cake is paid; then the
// day is served to its end and won.
// A closed terminal ends the game as a close does: the day just won is saved, and the
// next start finds it.
TEST(DemoPlay, AHangUpOnTheResultsKeepsTheDayWon)
{
    PlayFolders folders("hangup");
    const PlayProcess run = PlayProcess::Run(Script("results_hangup.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << "exited " << run.exited << " signal " << run.signal << "\n" << run.output;
    const PlayProcess next = PlayProcess::Run(Script("saved_day.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(next.Ok()) << next.output;
    EXPECT_EQ(next.Field("won"), "1");
    EXPECT_EQ(next.Field("cash"), run.Field("money")) << "the day's takings";
}

TEST(DemoPlay, ASlowPlayerGetsThroughTheFirstDaysTutorialAndWinsTheDay)
{
    PlayFolders folders("tutorial_slow");
    const PlayProcess run = PlayProcess::Run(Script("tutorial_slow.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "3");
    EXPECT_GE(std::atof(run.Field("money").c_str()), 6.0);

    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);
    const Picture ok(Shot(run, "tutorial_ok"));
    ASSERT_EQ(ok.width, 1024);
    EXPECT_TRUE(ok.Same(room, 330, 45, 250, 30)) << "the popup's text is still drawn after its OK";
    EXPECT_TRUE(ok.Same(room, 440, 140, 150, 30)) << "the popup's OK is still drawn after its OK";
    // Two minutes into the tutorial the first guest has every heart she came with, and
    // the next guest still waits outside: the tutorial's popups paused the day and
    // resumed it, and her hold on the door is still there.
    const Picture guests(Shot(run, "tutorial_guest"));
    ASSERT_EQ(guests.width, 1024);
    EXPECT_TRUE(guests.Near(589, 460, 0xDC1E32)) << std::hex << guests.At(589, 460);
    for (const int x : {420, 700, 840})
        EXPECT_FALSE(guests.Near(x, 555, 0x315AA5) || guests.Near(x, 555, 0xA5395A))
            << "a guest at " << x << ": " << std::hex << guests.At(x, 555);
}

} // namespace
} // namespace Brio
