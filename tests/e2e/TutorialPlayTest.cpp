// A day's tutorial beyond the popups of the demo's first day, on a copy of the demo data
// that the test changes: a scenario whose steps run commands (the tutorial's own cursor,
// a hint, scene pictures put in and taken out, a click and a drag made for the player,
// particles, a step that moves on by itself) played through tutorial_guided.play; and
// tutorials that cannot be used, named in the output while the day is played without
// them (tutorial_refused.play). A later day lost and begun again through the shop
// (day_again.play). Something that is no file where the save belongs
// (save_unreadable.play). A file of the day's with a fault, named while the day is
// played (day_goes_on.play), or refused with the game back at the main menu
// (day_refused.play). The town map's locked places and days (map_refusals.play).
#include "DialogLook.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>

#include <sys/stat.h>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// The demo data copied into the run's folder; `Path` names a file of the copy.
struct DataCopy
{
    explicit DataCopy(const PlayFolders& folders) : root(folders.root / "data")
    {
        fs::create_directories(root);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", root / "data", fs::copy_options::recursive);
    }
    std::string Path(const std::string& file) const { return (root / "data" / file).string(); }
    std::string Arg() const { return "--data=" + root.string(); }
    void Replace(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string text = PlayFolders::Read(Path(file));
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        PlayFolders::Write(Path(file), text.replace(at, from.size(), to));
    }
    fs::path root;
};

const char* const kScenario = "Resources/Tutorials/Day1/Scenario.xml";
const char* const kTutorial = "Resources/Tutorials/Day1/Tutorial.xml";
const char* const kRush = "Resources/PowerUps/Config_ShugarRush_Bakery.xml";

// Each step of the first cake with the commands a guiding tutorial gives; the flour
// sack at (500, 290), the oven's button at (210, 600).
const char* const kGuidedScenario = R"xml(<?xml version="1.0"?>
<Scenario start_delay="0" pause_game_play="true">
  <Action message="level_started" tutorial="DayOneTakeDough" timeout="0"
          command="show_mouse_events;mouse_move(520,300);show_hint(hint_cookie);show_hint(hint_timed);show_hint(hint_coin);set_cash(7)"/>
  <Action message="equipment_floursack_gives_food" tutorial="DayOneFetching" timeout="0"
          command="hide_hint(hint_cookie);hide_mouse_events;lock_mouse_events;add_image_to_scene(guide_turned);add_image_to_scene(guide_mirrored);add_image_to_scene(guide_grey);add_image_to_scene(guide_gliding)"/>
  <Action message="mira_takes_product_from_floursack" tutorial="DayOneBake" timeout="0"
          command="show_mouse_events;mouse_move(210,600);mouse_click(210,600)"/>
  <Action message="equipment_oven_accepts_product" tutorial="DayOneInOven" timeout="0"
          command="unlock_mouse_events;mouse_down(700,150);mouse_drag(710,160);mouse_up(710,160);hide_mouse_events;screen_particles(2,2,1,2,0.1,0.2,0);screen_particles(-1,2,1,2,0.1,0.2,0);play_efx_on(100,200,300,20,0);play_efx_half_sin(100,200,300,20,0,1)"/>
  <Action message="equipment_oven_makes_cake_vanilla" tutorial="DayOneBaking" timeout="0"
          command="remove_image_from_scene(guide_grey);hide_image(guide_mirrored);animate_image(ID_MONEY_UP_ANIM)"/>
  <Action message="equipment_oven_work_finished" tutorial="DayOneTakeLayer" timeout="2"/>
  <Action message="mira_takes_product_from_oven" tutorial="DayOneMenu" timeout="0" command="start_game_play"/>
  <Action message="customer_give_menu" tutorial="DayOneServe" timeout="0"/>
  <Action message="customer_give_product" tutorial="DayOneMoney" timeout="0"/>
  <Action message="customer_click_money" tutorial="DayOneDone" timeout="0" command="hide_all_hints;break_tutorial"/>
  <Action tutorial="DayOneDone"/>
</Scenario>
)xml";

// Pictures the scenario puts into the room: turned, mirrored about its centre, grey,
// and gliding along a curve drawn additively.
const char* const kGuidePictures = R"xml(
    <Image id="guide_turned" image="IMAGE_BAKERY_HINT" x="60" y="70" rotate="20"/>
    <Image id="guide_mirrored" image="IMAGE_BAKERY_HINT" x="30" y="236" flip="true" use_transform="true">
      <Fade step="16" time="10"/>
    </Image>
    <Image id="guide_grey" image="IMAGE_BAKERY_HINT" x="100" y="680" draw_mode="2"/>
    <Image id="guide_gliding" image="IMAGE_BAKERY_HINT" x="640" y="300" draw_mode="137">
      <Moving points="(640,300)(700,320)(760,300)" time="20" step="2" spline="true" spline_angle="flip_x"/>
    </Image>
  </Images>)xml";

// Two more hints: one that hides itself after four seconds, and a coin whose middle
// frames carry a word.
const char* const kGuideHints = R"xml(
  <TextHint id="hint_timed" text="Back in a second!" font="FONT_CREAMPUF18" image="IMAGE_BAKERY_HINT" indents="14 14"
            locked_pos="700 420" font_color="40 90 40" timed_time="4" timed_cmd="hide_hint(hint_timed)"/>
  <TextHintAni id="hint_coin" text="Tips!" font="FONT_CREAMPUF18" image="IMAGE_BAKERY_MONEY_UP" fps="4"
               locked_pos="900 430" text_rect="0 0 24 24" frame_idx_start="1" frame_idx_end="3" center="true"/>
</SceneImages>)xml";

constexpr uint32_t kOutline = 0x785028; // the hint bubble's edge

TEST(TutorialPlay, AGuidingTutorialShowsItsCursorAndPicturesAndPressesTheOvenForThePlayer)
{
    PlayFolders folders("tutorial_guided");
    const DataCopy data(folders);
    PlayFolders::Write(data.Path(kScenario), kGuidedScenario);
    data.Replace("Resources/Screens/Bakery/sceneimages.xml", "\n  </Images>", kGuidePictures);
    data.Replace("Resources/Screens/Bakery/sceneimages.xml", "\n</SceneImages>", kGuideHints);

    const PlayProcess run = PlayProcess::Run(Script("tutorial_guided.play"), folders.Home(),
        {data.Arg(), "--shots=" + folders.Home() + "/shots", "--sparse"});
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "1");
    EXPECT_NE(run.output.find("an <Action> without \"message\" and \"command\" is skipped"), std::string::npos);
    EXPECT_NE(run.output.find("screen_particles: a grid of -1 x 2 cells is refused"), std::string::npos);

    const Picture room(data.Path("Resources/Screens/Bakery/room.png"));
    ASSERT_EQ(room.width, 1024);
    // The tutorial's cursor where it moved it, on the flour sack: the application's cursor
    // of the moment (the hand pressed on the intro's button, or the arrow once the press
    // is over: which one depends on when the window's pointer events come in); and the
    // hint's bubble.
    const Picture cursor(Shot(run, "guided_cursor")), hand(data.Path("Images/Init/cursor_press.png")),
        arrow(data.Path("Images/Init/cursor_main.png"));
    ASSERT_EQ(hand.width, 32);
    ASSERT_GT(arrow.width, 0);
    const uint32_t palm = hand.At(15, 22);
    // The pixels of a cursor picture (its black, and what it leaves clear, aside) that the
    // shot shows at the tutorial's place.
    auto shown = [&](const Picture& image) {
        int n = 0;
        for (int y = 0; y < std::min(image.height, 32); ++y)
            for (int x = 0; x < std::min(image.width, 32); ++x)
                if (image.At(x, y) != 0 && !room.Near(520 + x, 300 + y, image.At(x, y), 8))
                    n += cursor.Near(520 + x, 300 + y, image.At(x, y), 8) ? 1 : 0;
        return n;
    };
    EXPECT_GT(std::max(shown(hand), shown(arrow)), 40) << "the tutorial's cursor";
    EXPECT_EQ(room.Count(520, 300, 32, 32, palm, 8), 0);
    constexpr uint32_t kFill = 0xFFF4D6;
    EXPECT_GT(cursor.Count(190, 350, 180, 36, kFill, 12), room.Count(190, 350, 180, 36, kFill, 12) + 2000)
        << "the hint";
    EXPECT_GT(cursor.Count(190, 350, 180, 36, 0x5A3214, 30), 30) << "the hint's words";
    constexpr uint32_t kTimedWords = 0x285A28;
    EXPECT_GT(cursor.Count(700, 420, 200, 60, kTimedWords, 30), 30) << "the timed hint";

    // The turned bubble's top edge climbs to the right; an upright one would cross
    // (80..120, 60..90) at y 70.
    const Picture pictures(Shot(run, "guided_pictures"));
    EXPECT_EQ(room.Count(40, 56, 240, 100, kOutline, 20), 0);
    EXPECT_GT(pictures.Count(200, 56, 40, 44, kOutline, 20), 5) << "the turned bubble";
    EXPECT_EQ(pictures.Count(80, 56, 40, 24, kOutline, 20), 0) << "the turned bubble stands upright";
    // The mirrored bubble's tail hangs at its right end.
    EXPECT_GT(pictures.Count(290, 257, 20, 8, kOutline, 20), 5) << "the mirrored tail";
    EXPECT_EQ(pictures.Count(130, 258, 40, 8, kOutline, 20), 0) << "a tail on the left";
    EXPECT_GT(pictures.CountLighter(room, 600, 280, 300, 80), 500) << "the gliding bubble";

    // The mirrored bubble faded out while the cake baked.
    const Picture baked(Shot(run, "guided_baked"));
    EXPECT_EQ(baked.Count(290, 257, 20, 8, kOutline, 20), 0) << "the mirrored bubble hidden";
    EXPECT_GT(baked.Count(200, 56, 40, 44, kOutline, 20), 5) << "the turned bubble stays";
    EXPECT_EQ(baked.Count(700, 420, 200, 60, kTimedWords, 30), 0) << "the timed hint still shown";
}

// What cannot be used is named; the day goes on without a tutorial.
TEST(TutorialPlay, AnUnusableTutorialIsNamedAndTheDayIsPlayedWithoutIt)
{
    const struct
    {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* named;
        const char* from2 = nullptr; // a second change, when there is one
        const char* to2 = nullptr;
    } cases[] = {
        {"outside", "Resources/Levels/Bakery/day1.xml", "Data\\Resources\\Tutorials\\Day1\\Tutorial.xml",
            "..\\Tutorials\\Day1\\Tutorial.xml", "refused: not a path inside the data folder"},
        {"no_templates", kTutorial, "Templates=", "Patterns=", "<Tutorial> names no \"Templates\" file"},
        {"missing_templates", kTutorial, "TutorialTemplates.xml", "Missing.xml",
            "the templates file \"Data\\Resources\\Dialogs\\Missing.xml\" cannot be read"},
        {"scenario_outside", kTutorial, "Scenario=\"Data", "Scenario=\"C:\\Data", "lies outside the game's folder"},
        {"scenario_missing", kTutorial, "Day1\\Scenario.xml", "Day1\\Gone.xml", "Gone.xml\": the file cannot be read"},
        {"scenario_root", kScenario, "<Scenario ", "<Steps ", "no <Scenario> element", "</Scenario>", "</Steps>"},
    };
    PlayFolders folders("tutorial_refused");
    const DataCopy data(folders);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = PlayFolders::Read(data.Path(c.file));
        data.Replace(c.file, c.from, c.to);
        if (c.from2)
            data.Replace(c.file, c.from2, c.to2);
        const std::string home = folders.Home() + "/" + c.name;
        const PlayProcess run =
            PlayProcess::Run(Script("tutorial_refused.play"), home, {data.Arg(), "--shots=" + home + "/shots", "--sparse"});
        PlayFolders::Write(data.Path(c.file), original);
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // No popup over the room.
        const Picture room(data.Path("Resources/Screens/Bakery/room.png"));
        const Picture shot(Shot(run, "tutorial_refused"));
        EXPECT_TRUE(shot.Same(room, 330, 45, 250, 30)) << "a popup";
    }
}

// A lost second day: the results say so, "Again" goes through the shop, and the day
// starts afresh.
TEST(TutorialPlay, ALostLaterDayIsBegunAgainThroughTheShop)
{
    PlayFolders folders("day_again");
    const PlayProcess run = PlayProcess::Run(Script("day_again.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("day"), "2");
    ExpectFinishedDialog(Picture(Shot(run, "again_failed")), "the lost day's results", {262, 200, 500, 320});
    // The shop's offers with their prices in green.
    EXPECT_GT(Picture(Shot(run, "again_shop")).Count(660, 160, 80, 300, 0x3C843C, 24), 100) << "the prices";
    ExpectFinishedDialog(Picture(Shot(run, "again_day")), "the day's intro again", {262, 200, 500, 320});
}

// A folder or a pipe where the saved game belongs: the save slots say so, a new baker is
// made, and what stands there is left as it was.
TEST(TutorialPlay, SomethingThatIsNoFileWhereTheSaveBelongsIsToldAndLeftAlone)
{
    const struct
    {
        const char* name;
        bool folder; // else a named pipe
        const char* named;
    } cases[] = {
        {"folder", true, "is a folder"},
        {"pipe", false, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders(std::string("save_not_a_file_") + c.name);
        const fs::path save = folders.root / "data" / "Brio" / "Bakery" / "SaveSlots.tdv";
        fs::create_directories(save.parent_path());
        if (c.folder)
            fs::create_directory(save);
        else
            ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);

        const PlayProcess run =
            PlayProcess::Run(Script("save_unreadable.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_EQ(run.Field("players"), "1");
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // Nothing can be saved there: the message's third line says to move it away.
        const Picture told(Shot(run, "save_unreadable"));
        ExpectFinishedDialog(told, "the word on the save", {262, 234, 500, 300});
        EXPECT_GT(told.Count(292, 322, 440, 16, 0x4A2A10), 50) << "the message's last line";
        EXPECT_EQ(c.folder ? fs::is_directory(save) : fs::is_fifo(save), true);
        if (c.folder) {
            EXPECT_TRUE(fs::is_empty(save));
        }
    }
}

// One fault in a file the first day reads: the output names the file and what is wrong,
// the room is drawn, and the first cake is baked.
TEST(TutorialPlay, AFaultInAFileOfTheDayIsNamedAndTheDayGoesOn)
{
    const struct
    {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* named;
        const char* from2 = nullptr;
        const char* to2 = nullptr;
    } cases[] = {
        {"cash_colors", "Resources/Screens/CashColors.xml", "<CashColors>", "<Colours>", "root: not <CashColors>",
            "</CashColors>", "</Colours>"},
        {"rush_meter", kRush, "<PowerUp", "<PowerUp<",
            "Config_ShugarRush_Bakery.xml: the file does not load or does not parse"},
        {"rush_root", kRush, "<PowerUp>", "<Boost>", "<PowerUp> root with a <ProgressMeter> child expected",
            "</PowerUp>", "</Boost>"},
        {"rush_whole", kRush, "points_to_start=\"10\"", "points_to_start=\"ten\"",
            "attribute \"points_to_start\" is not a whole number: \"ten\""},
        {"rush_number", kRush, "time_limit=\"20\"", "time_limit=\"soon\"",
            "attribute \"time_limit\" is not a number: \"soon\""},
        {"rush_zero", kRush, "points_to_work=\"20\"", "points_to_work=\"0\"",
            "attribute \"points_to_work\" must be above 0, not 0"},
        {"rush_negative", kRush, "points_minus=\"1\"", "points_minus=\"-2\"",
            "attribute \"points_minus\" must not be negative, not -2"},
        {"trophies", "Resources/Screens/TrophyRoom/Trophies.xml", "<Trophy id=\"2\"", "<Trophy id=\"1\"",
            "trophy id 1 is taken; the first one stays", "<Trophy id=\"3\"", "<Trophy"},
        {"heroine_picture", "Resources/Character/Mira/animation.xml", "image=\"IMAGE_MIRA_EAST\"",
            "image=\"IMAGE_MIRA_GONE\"", "image \"IMAGE_MIRA_GONE\" is missing; a placeholder keeps its slot"},
        {"levels", "Resources/Levels/LevelDefinitions.xml", "</Levels>",
            "    <Level id=\"9\" name=\"Pier\"/>\n</Levels>", "lacks \"folder\"; it is skipped"},
        {"level_outside", "Resources/Levels/LevelDefinitions.xml", "</Levels>",
            "    <Level id=\"8\" name=\"Dock\" folder=\"..\\Dock\"/>\n</Levels>", "outside the data folder; it is skipped"},
    };
    PlayFolders folders("day_goes_on");
    const DataCopy data(folders);
    const Picture room(data.Path("Resources/Screens/Bakery/room.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = PlayFolders::Read(data.Path(c.file));
        data.Replace(c.file, c.from, c.to);
        if (c.from2)
            data.Replace(c.file, c.from2, c.to2);
        const std::string home = folders.Home() + "/" + c.name;
        const PlayProcess run =
            PlayProcess::Run(Script("day_goes_on.play"), home, {data.Arg(), "--shots=" + home + "/shots", "--sparse"});
        PlayFolders::Write(data.Path(c.file), original);
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        // The room's window, beside the tutorial's popup.
        EXPECT_TRUE(Picture(Shot(run, "day_goes_on")).Same(room, 724, 100, 70, 40)) << "the room";
    }
}

// A broken interior or heroine file refuses the day: the message names the file and the
// game is back at the main menu.
TEST(TutorialPlay, ABrokenInteriorOrHeroineRefusesTheDayNamingTheFile)
{
    const struct
    {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        const char* named;
        const char* from2 = nullptr;
        const char* to2 = nullptr;
    } cases[] = {
        {"interior", "Resources/Interior/Bakery/Interior.xml", "<Interior>", "<Broken>",
            "refuses the day: Data/Resources/Interior/Bakery/Interior.xml: root <Interior> expected, found <Broken>",
            "</Interior>", "</Broken>"},
        {"improvements", "Resources/Interior/Bakery/Improvements.xml", "<Improvements>", "<Broken>",
            "refuses the day: Data/Resources/Interior/Bakery/Improvements.xml: root <Improvements> expected, found "
            "<Broken>",
            "</Improvements>", "</Broken>"},
        {"heroine", "Resources/Character/Mira/config.xml", "<Character>", "<Character",
            "Data/Resources/Character/Mira/config.xml: missing or not well-formed"},
    };
    PlayFolders folders("day_refused");
    const DataCopy data(folders);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = PlayFolders::Read(data.Path(c.file));
        data.Replace(c.file, c.from, c.to);
        if (c.from2)
            data.Replace(c.file, c.from2, c.to2);
        const std::string home = folders.Home() + "/" + c.name;
        const PlayProcess run =
            PlayProcess::Run(Script("day_refused.play"), home, {data.Arg(), "--shots=" + home + "/shots", "--sparse"});
        PlayFolders::Write(data.Path(c.file), original);
        ASSERT_TRUE(run.Ok()) << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("could not be loaded: its day is refused"), std::string::npos) << run.output;
        EXPECT_EQ(run.Field("screen"), "MainMenu");
    }
}

// A click on a locked place or on a day not reached changes nothing on the map: its panel
// still shows the bakery's days; the first day is then played from it.
TEST(TutorialPlay, TheTownMapIgnoresALockedPlaceAndADayNotReached)
{
    PlayFolders folders("map_refusals");
    const PlayProcess run = PlayProcess::Run(Script("map_refusals.play"), folders.Home(), DemoArgs(folders.Home() + "/shots"));
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("day"), "1");
    // The panel above its bottom edge, where the sparkles after the mouse may fall.
    EXPECT_TRUE(Picture(Shot(run, "map_refused")).Same(Picture(Shot(run, "map_before")), 20, 560, 760, 110))
        << "the map's panel";
}

} // namespace
} // namespace Brio
