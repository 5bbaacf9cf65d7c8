// The demo's first day played on a copy of the demo data with one fault the test puts in
// (damaged_day.play): a missing picture, a station record naming an unknown food, a
// scene picture record with a word for a number, a later day with a guest of a behaviour of no known name (that day is refused),
// records the first day does not use (a guest without its sequence file, a decorating station
// without segments or with a word for its puff's rate). The game
// names the file and what is wrong, and the first day goes on: its first cake is baked, served and paid, the HUD's cash shows
// it, and where the fault is the player sees what is left of the bakery. Each run is a
// program of its own, so a crash would show as a signal.
#include "PlayPicture.h"
#include "PlayProcess.h"

#include <gtest/gtest.h>

#include <functional>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// In a copy's file, the first `from` after the first `anchor` becomes `to`.
bool Replace(const fs::path& file, const std::string& anchor, const std::string& from, const std::string& to)
{
    std::string text = PlayFolders::Read(file.string());
    const size_t at = text.find(anchor);
    const size_t pos = at == std::string::npos ? at : text.find(from, at);
    if (pos == std::string::npos)
        return false;
    PlayFolders::Write(file.string(), text.replace(pos, from.size(), to));
    return true;
}

// The HUD's cash box (Screens/Bakery/Bakery.xml).
constexpr int kCash[] = {16, 10, 110, 26};

TEST(DamagedData, TheDayGoesOnWithAMessageNamingTheFault)
{
    struct Case
    {
        const char* name;
        std::function<bool(const fs::path& data)> damage; // false: the demo data changed under the test
        std::vector<std::string> named;                   // in the game's output
        std::function<void(const Picture& day, const Picture& served, const Picture& room)> look;
    };
    const Case cases[] = {
        {"a missing picture",
            [](const fs::path& data) { return fs::remove(data / "Images/Equipment/cake_oven.png"); },
            {"Failed to load image: ", "cake_oven (id=IMAGE_EQUIPMENT_CAKEOVEN)"},
            [](const Picture&, const Picture& served, const Picture& room) {
                // The oven without its picture: the room shows where it stands, its button
                // is drawn, and it baked the cake.
                EXPECT_TRUE(served.Same(room, 130, 440, 140, 100)) << "the oven is drawn";
                EXPECT_TRUE(served.Near(210, 600, 0xCD8C46)) << std::hex << served.At(210, 600);
            }},
        {"a station record with an unknown food",
            [](const fs::path& data) {
                return Replace(data / "Resources/Equipment/Bakery/Equipment.xml", "<Fridge2 ", "foodType=\"Cookie\"",
                    "foodType=\"Brioche\"");
            },
            {"Equipment/Bakery/Equipment.xml, line ", "Fridge2: unknown food \"Brioche\""},
            [](const Picture& day, const Picture&, const Picture& room) {
                // The day without the fridge: the room behind where it stands.
                EXPECT_TRUE(day.Same(room, 870, 210, 100, 160)) << "the fridge is drawn";
            }},
        {"a scene picture's place that is no number",
            [](const fs::path& data) {
                return Replace(data / "Resources/Screens/Bakery/sceneimages.xml", "id=\"counter_shadow\"", "x=\"480\"",
                    "x=\"middle\"");
            },
            {"sceneimages.xml: Image (line 4, id \"counter_shadow\"): attribute \"x\" is not a number (\"middle\"); "
             "default kept"},
            // The picture keeps its default place; the day is played as on whole data.
            [](const Picture&, const Picture&, const Picture&) {}},
        {"a behaviour of no known name",
            [](const fs::path& data) {
                // A day naming it is refused whole; the days beside it are played.
                return Replace(data / "Resources/Levels/Bakery/day2.xml", "<Customer ", "</Orders>",
                    "</Orders><UniqueData><Tutorialwoman /></UniqueData>");
            },
            {"day2.xml\", customer \"", "behaviour \"Tutorialwoman\" (line ", "no behaviour of that name",
                "Day file \"Data/Resources/Levels/Bakery\\day2.xml\": ", "it is left out"},
            [](const Picture& day, const Picture&, const Picture&) {
                // The first day came all the same: its guest with her hearts over her seat.
                EXPECT_GE(day.Count(350, 380, 600, 100, 0xDC1E32, 12), 20) << "no guest's hearts";
            }},
        // Records the first day does not use: the guest and the decorating station are
        // left out, and the day is played as on whole data.
        {"a guest record without its sequence file",
            [](const fs::path& data) {
                return Replace(data / "Resources/Customers/CustomerTemplates.xml", "name=\"Lena\"",
                    "<Animation sequenceFile=\"Data/Resources/Customers/Sequences/lena.xml\"/>", "<Animation/>");
            },
            {"Customers/CustomerTemplates.xml, line 26: Animation of \"Lena\" without \"sequenceFile\"; "
             "template left out"},
            [](const Picture&, const Picture&, const Picture&) {}},
        {"a decorating station without segments",
            [](const fs::path& data) {
                const fs::path file = data / "Resources/Equipment/Bakery/Equipment.xml";
                return Replace(file, "<MiraStation ", "<Segments>", "<Segments/><Unsegmented>") &&
                    Replace(file, "<MiraStation ", "</Segments>", "</Unsegmented>");
            },
            {"Bakery/Equipment.xml, line 156: template MiraStation: Segments, line 180: no segment elements"},
            [](const Picture&, const Picture&, const Picture&) {}},
        {"a station animation whose rate is a word",
            [](const fs::path& data) {
                return Replace(data / "Resources/Equipment/Bakery/Equipment.xml", "<PuffAnimation ", "fps=\"10\"",
                    "fps=\"ten\"");
            },
            {"Bakery/Equipment.xml, line 156: template MiraStation: PuffAnimation, line 197: \"fps\" is no whole "
             "number of frames a second"},
            [](const Picture&, const Picture&, const Picture&) {}},
    };
    const Picture room(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Screens/Bakery/room.png");
    ASSERT_EQ(room.width, 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders("damaged_" + std::to_string(&c - cases));
        const fs::path data = folders.root / "data";
        fs::create_directories(data);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
        ASSERT_TRUE(c.damage(data / "data")) << "the demo data no longer has what this case damages";

        const PlayProcess run = PlayProcess::Run(std::string(PLAY_SCRIPTS) + "/damaged_day.play", folders.Home(),
            {"--data=" + data.string(), "--shots=" + folders.Home() + "/shots"});
        EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
        ASSERT_TRUE(run.Ok()) << run.output;
        for (const std::string& text : c.named)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        const Picture day(Shot(run, "damaged_day")), served(Shot(run, "damaged_served"));
        ASSERT_EQ(day.width, 1024);
        ASSERT_EQ(served.width, 1024);
        EXPECT_FALSE(served.Same(day, kCash[0], kCash[1], kCash[2], kCash[3])) << "the cash after the cake was paid";
        c.look(day, served, room);
    }
}

} // namespace
} // namespace Brio
