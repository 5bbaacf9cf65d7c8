// The demo played through the real front end, each run a program of its own: the start
// picture, the title and the main menu, quit through the exit dialog; a new game from the
// save slots to a day of the bakery, the same play twice giving the same game and save,
// and the save read back by the next start. Pictures go to the build folder's "shots";
// a few sampled pixels show each one's main element is drawn.
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Brio {
namespace {

std::string Script(const std::string& name) { return std::string(PLAY_SCRIPTS) + "/" + name; }

std::vector<std::string> Args(const std::string& shots = SHOT_DIR)
{
    return {std::string("--data=") + BRIO_SOURCE_DIR, "--shots=" + shots};
}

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
    const PlayProcess run = PlayProcess::Run(Script("front_end.play"), folders.Home(), Args());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    EXPECT_EQ(run.Field("players"), "0");
    ASSERT_EQ(run.shots.size(), 4u);
    ExpectDrawn(run, {{"start", 450, 190, 0xF5B352, "the studio's logo"},
                         {"start", 512, 200, 0x5A2B19, "the start picture"}});
}

// Each screen of the way in is drawn, not the one before it left in the frame.
TEST(DemoPlay, EachScreenOfTheFrontEndIsDrawn)
{
    PlayFolders folders("front_end_pictures");
    const PlayProcess run = PlayProcess::Run(Script("front_end.play"), folders.Home(), Args(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    ExpectDrawn(run, {{"title", 299, 250, 0xF1A948, "the title's logo"},
                         {"main_menu", 382, 500, 0x976135, "the menu's board"}});
    const PlayProcess play = PlayProcess::Run(Script("demo_play.play"), folders.Home(), Args(folders.Home() + "/shots"));
    ASSERT_TRUE(play.Ok()) << play.output;
    ExpectDrawn(play, {{"save_slots", 990, 740, 0xA87648, "the save slots' wall"},
                          {"progress_map", 300, 700, 0x649B49, "the town"},
                          {"bakery_day", 990, 736, 0xB55E25, "the bakery's menu button"}});
}

struct DemoRun
{
    PlayProcess process;
    std::string save;
};

DemoRun PlayDemo(const std::string& name, const std::string& shots)
{
    PlayFolders folders(name);
    DemoRun run;
    run.process = PlayProcess::Run(Script("demo_play.play"), folders.Home(), Args(shots));
    const std::string save = folders.Find("SaveSlots.tdv");
    if (!save.empty())
        run.save = PlayFolders::Read(save);
    return run;
}

// A new game: the save slots, the baker's name typed into its dialog, the town map, day 1
// clicked on it and started from its intro. The script checks the screens, the player
// count, the day and the day's money and served count on the way.
TEST(DemoPlay, ANewBakerPlaysTheFirstDayTheSameWayTwice)
{
    const DemoRun first = PlayDemo("demo1", std::string(SHOT_DIR) + "/demo"); // apart from the bakery test's same names
    const DemoRun second = PlayDemo("demo2", std::string(SHOT_DIR) + "/demo_again");
    ASSERT_TRUE(first.process.Ok()) << first.process.output;
    ASSERT_TRUE(second.process.Ok()) << second.process.output;
    EXPECT_EQ(first.process.Field("screen"), "Bakery");
    EXPECT_EQ(first.process.Field("players"), "1");
    EXPECT_EQ(first.process.Field("day"), "1");
    EXPECT_EQ(first.process.shots.size(), 6u);
    for (const char* field : {"updates", "money", "points", "served", "screen", "day"})
        EXPECT_EQ(first.process.Field(field), second.process.Field(field)) << field;
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(first.save, second.save);
}

// The next start reads the save: the baker is there and the menu's continue leads to
// the map of the day that was played.
TEST(DemoPlay, TheNextStartContinuesTheSavedBaker)
{
    PlayFolders folders("demo_continue");
    const PlayProcess play = PlayProcess::Run(Script("demo_play.play"), folders.Home(), Args(folders.Home() + "/shots"));
    ASSERT_TRUE(play.Ok()) << play.output;
    ASSERT_FALSE(folders.Find("SaveSlots.tdv").empty());
    const PlayProcess again = PlayProcess::Run(Script("continue_play.play"), folders.Home(), Args());
    ASSERT_TRUE(again.Ok()) << again.output;
    EXPECT_EQ(again.Field("screen"), "ProgressMap");
    EXPECT_EQ(again.Field("day"), "1");
}

} // namespace
} // namespace Brio
