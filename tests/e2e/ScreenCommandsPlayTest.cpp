// Commands the player's game takes from the developer's side: the console opened and
// closed by its key on the first screen (console_closed.play), after which the menu is
// whole again; and, on the first bakery day (screen_commands.play), the sparkles sent
// along the screen's four edges and the equipment templates read again from their
// default file, after which the stations on the floor still bake and a guest is paid;
// and scene pictures whose clicks take their picture out of their drawing
// (draw_mode.play), the flag read from the digits its text begins with.
#include "PlayFolders.h"
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Brio {
namespace {

namespace fs = std::filesystem;

TEST(ScreenCommandsPlay, TheConsoleClosedByItsKeyLeavesTheMenuWhole)
{
    PlayFolders folders("console_closed");
    std::vector<std::string> args = DemoArgs(folders.Home() + "/shots");
    args.push_back("--start=DemoMenu");
    const PlayProcess run = PlayProcess::Run(Script("console_closed.play"), folders.Home(), args);
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "Bakery");
    const Picture never(Shot(run, "console_never_opened")), open(Shot(run, "console_open")),
        closed(Shot(run, "console_closed"));
    ASSERT_EQ(closed.width, 1024);
    // The console's input line, drawn over the menu while it is open, and gone after.
    EXPECT_FALSE(open.Same(never, 0, 296, 1024, 30)) << "the console is drawn";
    EXPECT_TRUE(closed.Same(never, 0, 296, 1024, 30)) << "the console's input line is gone";
    // The awning it covered, its red stripes bright again.
    EXPECT_TRUE(closed.Same(never, 64, 0, 128, 90)) << "the awning, at " << std::hex << closed.At(96, 40);
}

// The console opened during the first bakery day (console_day.play): "unload_screen" and
// "show_screen" with no screen loading leave the day on show and say so; a typed screen
// load asks the day's own question, is dropped by "Stay" and carried out by "Leave".
TEST(ScreenCommandsPlay, ConsoleScreenCommandsMidDayDoNothingOrAskFirst)
{
    PlayFolders folders("console_day");
    const PlayProcess run = PlayProcess::Run(Script("console_day.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("screen"), "ProgressMap");
    EXPECT_NE(run.output.find("unload_screen: no screen \"\" is loading; nothing was done."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("show_screen: no screen \"Bakery\" is loading; nothing was done."), std::string::npos);
    EXPECT_EQ(run.output.find("could not be loaded"), std::string::npos) << run.output;
}

TEST(ScreenCommandsPlay, EdgeSparklesAndReloadedTemplatesLeaveTheDayPlayable)
{
    PlayFolders folders("screen_commands");
    const PlayProcess run = PlayProcess::Run(Script("screen_commands.play"), folders.Home(), DemoArgs());
    ASSERT_TRUE(run.Ok()) << run.output;
    EXPECT_EQ(run.Field("served"), "1");
    const Picture before(Shot(run, "edges_before")), sparkling(Shot(run, "edges_sparkling"));
    ASSERT_EQ(sparkling.width, 1024);
    // Sparks in each of the four corners the waves start from, none there before.
    const struct
    {
        const char* corner;
        int x, y;
    } corners[] = {{"top left", 0, 0}, {"top right", 964, 0}, {"bottom left", 0, 708}, {"bottom right", 964, 708}};
    for (const auto& c : corners) {
        const int lighter = sparkling.CountLighter(before, c.x, c.y, 60, 60);
        EXPECT_GE(lighter, 5) << c.corner << ": " << lighter << " pixels lighter";
    }
    // The reloaded templates did not change the stations on the floor: the oven is
    // drawn as before it, and it baked the cake the guest paid for.
    const Picture served(Shot(run, "templates_served"));
    EXPECT_TRUE(served.Same(before, 130, 440, 140, 100)) << "the oven, at " << std::hex << served.At(200, 500);
}

// Three green seats on the wall of a copy of the demo data, each clicked once: "1" and
// "1st" take the picture out of the drawing, "one" names no flag and changes nothing.
TEST(ScreenCommandsPlay, AClickedPicturesDrawModeReadsTheDigitsItsTextBeginsWith)
{
    struct Seat
    {
        const char* id;
        const char* flags;
        int x;
        bool drawn;
    };
    const Seat seats[] = {{"draw_plain", "rem,1", 60, false}, {"draw_digits", "REM,1st", 160, false},
        {"draw_word", "rem,one", 260, true}};
    PlayFolders folders("draw_mode");
    const fs::path root = folders.root / "data";
    fs::create_directories(root);
    fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", root / "data", fs::copy_options::recursive);
    const std::string file = (root / "data/Resources/Screens/Bakery/sceneimages.xml").string();
    std::string text = PlayFolders::Read(file);
    const size_t at = text.find("\n  </Images>");
    ASSERT_NE(at, std::string::npos);
    std::string images;
    for (const Seat& s : seats)
        images += std::string("\n    <Image id=\"") + s.id + "\" image=\"IMAGE_BAKERY_SEAT\" x=\"" + std::to_string(s.x) +
            "\" y=\"80\" layer=\"200\" add_to_scene=\"true\" allow_click=\"true\">\n      <Command MouseClick=\"draw_mode(" +
            s.flags + ")\"/>\n    </Image>";
    PlayFolders::Write(file, text.replace(at, 12, images + "\n  </Images>"));

    const PlayProcess run = PlayProcess::Run(Script("draw_mode.play"), folders.Home(),
        {"--data=" + root.string(), "--shots=" + folders.Home() + "/shots", "--sparse"});
    ASSERT_TRUE(run.Ok()) << run.output;
    const Picture before(Shot(run, "draw_before")), after(Shot(run, "draw_after"));
    ASSERT_EQ(after.width, 1024);
    // The seat's green, over the wall and over the television beside it.
    const auto green = [](const Picture& p, int x) {
        int n = 0;
        for (int y = 80; y < 104; ++y)
            for (int px = x; px < x + 48; ++px) {
                const uint32_t c = p.At(px, y);
                const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
                n += g > r + 30 && g > b + 20;
            }
        return n;
    };
    for (const Seat& s : seats) {
        SCOPED_TRACE(s.flags);
        EXPECT_GT(green(before, s.x), 300) << "the seat before its click";
        if (s.drawn)
            EXPECT_GT(green(after, s.x), 300) << "the seat after its click";
        else
            EXPECT_LT(green(after, s.x), 30) << "the seat after its click";
    }
}

} // namespace
} // namespace Brio
