// The game run on bad input it did not write goes on, with a message naming the file,
// and keeps the bad file: a truncated save, a save with a place of no usable number, a
// data pak without a screen's folder, broken day, layout and heroine files, and a
// settings file of random bytes; a start-up picture that does not load ends the start
// with its name, and a main menu that does not load closes the game. Each run is a program of its own, so a crash would show as a signal.
#include "PlayProcess.h"

#include "framework/app/PakKeystream.h"
#include "tools/pakwriter/PakWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <sys/stat.h>
#include <zlib.h>

namespace Brio {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SourceData()
{
    std::vector<std::string> args = DemoArgs();
    args.push_back("--start=DemoMenu");
    return args;
}

#define EXPECT_RAN_ON(run)                                                                                      \
    do {                                                                                                          \
        EXPECT_TRUE((run).exited) << "ended by signal " << (run).signal << "\n" << (run).output;                 \
        EXPECT_TRUE((run).Ok()) << (run).output;                                                                  \
    } while (0)

TEST(BadInput, ATruncatedSaveIsKeptAsideAndTheGameStartsAfresh)
{
    PlayFolders folders("truncated_save");
    ASSERT_TRUE(PlayProcess::Run(Script("new_player.play"), folders.Home(), SourceData()).Ok());
    const std::string save = folders.Find("SaveSlots.tdv");
    ASSERT_NE(save, "");
    // A backup from an earlier save would bring the player back; this save is the only one.
    for (const std::string& other : folders.FindPrefix("SaveSlots.tdv."))
        fs::remove(other);
    const std::string whole = PlayFolders::Read(save);
    ASSERT_GT(whole.size(), 16u);
    const std::string truncated = whole.substr(0, whole.size() / 2);
    PlayFolders::Write(save, truncated);

    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData());
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find("\"" + save + "\""), std::string::npos) << run.output; // named
    // Kept beside the place of the save, byte for byte.
    const std::vector<std::string> aside = folders.FindPrefix("SaveSlots.tdv.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << run.output;
    EXPECT_EQ(PlayFolders::Read(aside[0]), truncated);
    EXPECT_EQ(run.Field("players"), "0"); // a fresh start
}

// A save whose player element lost its name to one flipped bit reads as no players: the
// game keeps it byte for byte, brings the player back from the backup and saves anew.
TEST(BadInput, ASaveThatReadsWithoutItsPlayersIsKeptAndTheBackupRead)
{
    PlayFolders folders("no_profiles_save");
    ASSERT_TRUE(PlayProcess::Run(Script("new_player.play"), folders.Home(), SourceData()).Ok());
    const std::string save = folders.Find("SaveSlots.tdv");
    ASSERT_NE(save, "");
    PlayFolders::Write(save + ".bak", PlayFolders::Read(save));
    const std::string damaged =
        PlayFolders::Read(std::string(BRIO_SOURCE_DIR) + "/tests/game/progress/corpus/savefile/save_one_bit_no_profiles.tdv");
    PlayFolders::Write(save, damaged);

    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData());
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find("\"" + save + "\" was not read whole"), std::string::npos) << run.output;
    const std::vector<std::string> aside = folders.FindPrefix("SaveSlots.tdv.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << run.output;
    EXPECT_EQ(PlayFolders::Read(aside[0]), damaged);
    EXPECT_EQ(run.Field("players"), "1") << run.output; // Ada, from the backup
    // The next start reads what the game wrote in its place, and keeps nothing more aside.
    const PlayProcess again = PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData());
    EXPECT_RAN_ON(again);
    EXPECT_EQ(again.Field("players"), "1") << again.output;
    EXPECT_EQ(folders.FindPrefix("SaveSlots.tdv.unreadable-").size(), 1u);
}

// A save the game wrote, changed by one bit that still parses (the baker's name): its
// checksum finds it, it is put aside as an unreadable one is, the backup is read, and the
// player hears of it on the main menu before Continue.
TEST(BadInput, ASaveChangedAfterWritingIsFoundPutAsideAndToldOnTheMainMenu)
{
    PlayFolders folders("flipped_save");
    ASSERT_TRUE(PlayProcess::Run(Script("new_player.play"), folders.Home(), DemoArgs()).Ok());
    const std::string save = folders.Find("SaveSlots.tdv");
    ASSERT_NE(save, "");
    const std::string good = PlayFolders::Read(save);
    PlayFolders::Write(save + ".bak", good);
    auto xored = [](std::string bytes) {
        uint32_t state[4];
        DefaultCipherState(state);
        PakKeystreamXor(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(&bytes[0]),
            bytes.size(), state);
        return bytes;
    };
    std::string plain = xored(good);
    const size_t name = plain.find("<Player name=\"Ada\"");
    ASSERT_NE(name, std::string::npos) << plain;
    ASSERT_NE(plain.find("checksum="), std::string::npos) << plain;
    plain[name + 14] ^= 0x20; // "ada"
    const std::string damaged = xored(plain);
    PlayFolders::Write(save, damaged);

    const PlayProcess run = PlayProcess::Run(Script("damaged_save_told.play"), folders.Home(), DemoArgs());
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find("\"" + save + "\" is damaged: its content does not match its checksum"),
        std::string::npos) << run.output;
    const std::vector<std::string> aside = folders.FindPrefix("SaveSlots.tdv.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << run.output;
    EXPECT_EQ(PlayFolders::Read(aside[0]), damaged);
    EXPECT_EQ(run.Field("screen"), "ProgressMap");
    const std::string saved = xored(PlayFolders::Read(save));
    EXPECT_NE(saved.find("<Player name=\"Ada\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"ada\""), std::string::npos) << saved;
}

TEST(BadInput, APakWithoutAScreensFolderGoesBackWithAMessageNamingTheFile)
{
    PlayFolders folders("pak_without_bakery");
    const fs::path dataDir = folders.root / "game data"; // a space in the folder survives the command line
    fs::create_directories(dataDir);
    PakWriter pak;
    const fs::path source = fs::path(BRIO_SOURCE_DIR) / "data";
    const fs::path missing = source / "Resources" / "Screens" / "Bakery";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file() && entry.path().string().rfind(missing.string() + "/", 0) != 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::string error;
    for (const fs::path& file : files)
        ASSERT_TRUE(pak.AddFile("data/" + fs::relative(file, source).generic_string(), file.string(), &error)) << error;
    ASSERT_TRUE(pak.WriteTo((dataDir / "main.pak").string(), &error)) << error;

    const PlayProcess run = PlayProcess::Run(
        Script("bakery_missing.play"), folders.Home(), {"--data=" + dataDir.string(), "--shots=" SHOT_DIR});
    EXPECT_RAN_ON(run);
    EXPECT_EQ(run.Field("screen"), "MainMenu");
    EXPECT_NE(run.output.find("\"Data/Resources/Screens/Bakery/Bakery.xml\" is missing"), std::string::npos) << run.output;
}

// Broken day data in a copy of the demo data: the day is refused with a message naming
// the file and what was wrong, and the player is back at the main menu, never in a day
// without a heroine or stations, nor in one that any money wins.
TEST(BadInput, BrokenDayDataIsRefusedNamingTheFile)
{
    struct Case
    {
        const char* name;
        const char* file; // under data/
        std::string (*damage)(std::string);
        const char* named; // in the game's output
        bool dayFile;      // refused with its level, so the game has no such day to load
    };
    const Case cases[] = {
        {"malformed layout", "Resources/Screens/Bakery/layout.xml",
            [](std::string text) { return text.substr(0, text.size() / 2); }, "Screens/Bakery/layout.xml", false},
        {"food definitions without their root", "Resources/Food/Bakery/FoodDefinition.xml",
            [](std::string text) { return text.replace(text.find("<FoodDefinitions>"), 17, "<FoodDefinition>"); },
            "Food/Bakery/FoodDefinition.xml", false},
        {"a tray far off the screen", "Resources/Equipment/Bakery/Equipment.xml",
            [](std::string text) {
                const size_t tray = text.find("<ProductTray ");
                const size_t y = text.find(" y=\"", tray);
                return text.replace(y, text.find('"', y + 4) - y + 1, " y=\"2147483647\"");
            },
            "Equipment/Bakery/Equipment.xml: <ProductTray id=\"0\"> of", false},
        {"a flame that burns for ages", "Resources/Equipment/Bakery/Equipment.xml",
            [](std::string text) { return text.replace(text.find("timeToFlame=\"1.6\""), 17, "timeToFlame=\"100000\""); },
            "has a \"timeToFlame\"", false},
        {"a goal that is not a number", "Resources/Levels/Bakery/day1.xml",
            [](std::string text) { return text.replace(text.find("goal=\"6\""), 8, "goal=\"nan\""); },
            "day1.xml\": \"Sublevel\" has a \"goal\"", true},
        {"an endless day", "Resources/Levels/Bakery/day1.xml",
            [](std::string text) { return text.replace(text.find("time=\"100\""), 10, "time=\"-5\""); },
            "day1.xml\": \"Sublevel\" has a \"time\"", true},
        {"a way-point outside the paths", "Resources/Screens/Bakery/layout.xml",
            [](std::string text) { return text.replace(text.find("<Node id=\"5\""), 12, "<Node id=\"9\""); },
            "Screens/Bakery/layout.xml: <Node> line 16: way-point id \"9\" is not in 0..5", false},
        {"a work spot given twice", "Resources/Screens/Bakery/layout.xml",
            [](std::string text) { return text.replace(text.find("<Spot id=\"5\""), 12, "<Spot id=\"4\""); },
            "Screens/Bakery/layout.xml: <Spot> line 24: work-spot id \"4\" is given twice (first on line 23)", false},
        {"a path to a way-point the layout lacks", "Resources/Screens/Bakery/layout.xml",
            [](std::string text) { return text.replace(text.find("path=\"0 2 5\""), 12, "path=\"0 2 6\""); },
            "Screens/Bakery/layout.xml: <Node> line 12: way-point 1: path names way-point 6, which is not in 0..5", false},
        {"a heroine's hold offset that is no number", "Resources/Character/Mira/config.xml",
            [](std::string text) { return text.replace(text.find("ox=\"-4\""), 7, "ox=\"left\""); },
            "Character/Mira/config.xml: <Treat> (line 31): ox=\"left\" is not a whole number", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayFolders folders(std::string("broken_day_") + std::to_string(&c - cases));
        const fs::path data = folders.root / "data";
        fs::create_directories(data);
        fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", data / "data", fs::copy_options::recursive);
        const std::string file = (data / "data" / c.file).string();
        PlayFolders::Write(file, c.damage(PlayFolders::Read(file)));

        const PlayProcess run = PlayProcess::Run(
            Script("bakery_missing.play"), folders.Home(), {"--data=" + data.string(), "--shots=" SHOT_DIR});
        EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
        if (c.dayFile)
            EXPECT_NE(run.output.find("the game has no first day"), std::string::npos) << run.output;
        else
            EXPECT_RAN_ON(run);
        EXPECT_EQ(run.Field("screen"), c.dayFile ? "Start" : "MainMenu");
    }
}

TEST(BadInput, SettingsOfRandomBytesAreKeptAsideAndReadAsDefaults)
{
    PlayFolders folders("random_settings");
    ASSERT_TRUE(PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData()).Ok());
    const std::string settings = folders.Find("settings.txt");
    ASSERT_NE(settings, "");
    std::mt19937 random(37);
    std::string bytes(4096, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    PlayFolders::Write(settings, bytes);

    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData());
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find(settings), std::string::npos) << run.output; // named
    EXPECT_EQ(PlayFolders::Read(settings + ".corrupt"), bytes);
    // The game wrote good settings again on its way out.
    const PlayProcess again = PlayProcess::Run(Script("first_screen.play"), folders.Home(), SourceData());
    EXPECT_RAN_ON(again);
    EXPECT_EQ(again.output.find(".corrupt"), std::string::npos) << again.output;
}

// The data with one member replaced, packed into "main.pak" of a folder of its own.
fs::path DataWithMember(const PlayFolders& folders, const std::string& member, const std::string& bytes)
{
    const fs::path dataDir = folders.root / "data";
    fs::create_directories(dataDir);
    const fs::path source = fs::path(BRIO_SOURCE_DIR) / "data";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    PakWriter pak;
    std::string error;
    for (const fs::path& file : files) {
        const std::string name = "data/" + fs::relative(file, source).generic_string();
        if (name == member)
            pak.AddMember(name, bytes);
        else
            EXPECT_TRUE(pak.AddFile(name, file.string(), &error)) << error;
    }
    EXPECT_TRUE(pak.WriteTo((dataDir / "main.pak").string(), &error)) << error;
    return dataDir;
}

// The game started on the data with one member replaced reaches its first screen and
// says what it made of that member.
void ExpectTheStartTells(const char* name, const std::string& member, const std::string& bytes, const char* message)
{
    SCOPED_TRACE(name);
    PlayFolders folders(name);
    const fs::path dataDir = DataWithMember(folders, member, bytes);
    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(),
        {"--data=" + dataDir.string(), "--shots=" SHOT_DIR, "--start=DemoMenu"});
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
}

// Text files an editor saved with a UTF-8 byte-order mark read as without one: the
// font description in the data and the settings file in the config folder.
TEST(BadInput, TextFilesStartingWithAByteOrderMarkAreRead)
{
    PlayFolders folders("byte_order_mark");
    const std::string mark = "\xEF\xBB\xBF";
    const std::string font = PlayFolders::Read(std::string(BRIO_SOURCE_DIR) + "/data/Fonts/main_font.txt");
    ASSERT_NE(font.substr(0, 3), mark);
    const fs::path dataDir = DataWithMember(folders, "data/Fonts/main_font.txt", mark + font);
    const std::vector<std::string> args{"--data=" + dataDir.string(), "--shots=" SHOT_DIR, "--start=DemoMenu"};
    const PlayProcess first = PlayProcess::Run(Script("first_screen.play"), folders.Home(), args);
    EXPECT_RAN_ON(first);
    EXPECT_EQ(first.output.find("main_font.txt"), std::string::npos) << first.output;

    const std::string settings = folders.Find("settings.txt");
    ASSERT_NE(settings, "");
    PlayFolders::Write(settings, mark + PlayFolders::Read(settings));
    const PlayProcess again = PlayProcess::Run(Script("first_screen.play"), folders.Home(), args);
    EXPECT_RAN_ON(again);
    EXPECT_EQ(again.output.find("is damaged"), std::string::npos) << again.output;
    EXPECT_TRUE(folders.FindPrefix("settings.txt.corrupt").empty());
}

TEST(BadInput, HostileDataFilesAreRefusedWithTheFileNamedAndTheGameStarts)
{
    std::string deep = "<Strings>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    for (int i = 0; i < 200000; ++i)
        deep += "</a>";
    deep += "</Strings>";
    // A character reference reaches to the next ";", over the end tag a scan of the
    // markup alone would have read: to the parser each "<a>" here opens one level more.
    std::string referenced = "<Strings>";
    for (int i = 0; i < 200000; ++i)
        referenced += "<a>&#x</a>x;";
    referenced += "</Strings>";
    std::string attributes = PlayFolders::Read(std::string(BRIO_SOURCE_DIR) + "/data/Sounds/Sounds.xml");
    const size_t firstTag = attributes.find("<sound ");
    ASSERT_NE(firstTag, std::string::npos);
    for (int i = 0; i < 40000; ++i)
        attributes.insert(firstTag + 7, "x" + std::to_string(i) + "='1' ");
    std::string sounds = PlayFolders::Read(std::string(BRIO_SOURCE_DIR) + "/data/Sounds/Sounds.xml");
    const std::string cash = "Data\\Sounds\\cash_register";
    ASSERT_NE(sounds.find(cash), std::string::npos);
    sounds.replace(sounds.find(cash), cash.size(), "..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero");
    const struct
    {
        const char* name;
        std::string member, bytes;
        const char* message;
    } cases[] = {
        // Crashed every start in the XML library's recursive parser.
        {"deep_strings", "data/Resources/Strings.xml", deep,
            "\"Data/Resources/Strings.xml\": its elements are nested more than 256 levels deep"},
        {"referenced_strings", "data/Resources/Strings.xml", referenced,
            "\"Data/Resources/Strings.xml\": its elements are nested more than 256 levels deep"},
        // Held the start for most of a minute: each attribute is checked against all before it.
        {"sound_attributes", "data/Sounds/Sounds.xml", attributes, "sounds.xml\": an element has more than 256 attributes"},
        // Read the endless device until the memory ran out.
        {"sound_outside_data", "data/Sounds/Sounds.xml", sounds,
            "for \"SOUND_CASH\" (line 14), outside the data folder; not used"},
    };
    for (const auto& c : cases)
        ExpectTheStartTells(c.name, c.member, c.bytes, c.message);
}

// Files that are not what their names promise, beside and inside a loose copy of the
// data: a FIFO named main.pak (held the start for ever), card lists that are a link to
// an endless device (out of the data folder) and a FIFO, a sound that is a link out of the data folder, and then
// a settings file that is a FIFO. Each is refused with its name; the game starts.
TEST(BadInput, FilesThatAreNoFilesOrLeadOutOfTheDataAreRefusedAndTheGameStarts)
{
    PlayFolders folders("no_files");
    const fs::path game = folders.root / "game";
    fs::create_directories(game);
    fs::copy(fs::path(BRIO_SOURCE_DIR) / "data", game / "data", fs::copy_options::recursive);
    ASSERT_EQ(::mkfifo((game / "main.pak").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((game / "vhwb.dat").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", game / "vhw.dat");
    fs::create_directories(folders.root / "outside");
    fs::rename(game / "data/Sounds/cash_register.wav", folders.root / "outside/cash_register.wav");
    fs::create_symlink(folders.root / "outside/cash_register.wav", game / "data/Sounds/cash_register.wav");
    const std::vector<std::string> args{"--data=" + game.string(), "--shots=" SHOT_DIR, "--start=DemoMenu"};

    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(), args);
    EXPECT_RAN_ON(run);
    for (const char* message : {"Cannot read the pak archive \"main.pak\": it is a FIFO, not a regular file",
             "\"vhw.dat\": it leads outside the data folder through the link \"vhw.dat\"",
             "\"vhwb.dat\": it is a FIFO, not a regular file",
             "leads outside the data folder through the link \"data/Sounds/cash_register.wav\""})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;

    const std::string settings = folders.Find("settings.txt");
    ASSERT_NE(settings, "");
    fs::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    const PlayProcess again = PlayProcess::Run(Script("first_screen.play"), folders.Home(), args);
    EXPECT_RAN_ON(again);
    EXPECT_NE(again.output.find("\"" + settings + "\" is a FIFO, not a regular file"), std::string::npos)
        << again.output;
    EXPECT_TRUE(fs::is_fifo(settings)) << "left as it is";
}

// The data packed into "main.pak" of a folder of its own, without one folder of it.
fs::path DataWithout(const PlayFolders& folders, const std::string& folder)
{
    const fs::path dataDir = folders.root / "data";
    fs::create_directories(dataDir);
    const fs::path source = fs::path(BRIO_SOURCE_DIR) / "data";
    const std::string left = (source / folder).string() + "/";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(source))
        if (entry.is_regular_file() && entry.path().string().rfind(left, 0) != 0)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    PakWriter pak;
    std::string error;
    for (const fs::path& file : files)
        EXPECT_TRUE(pak.AddFile("data/" + fs::relative(file, source).generic_string(), file.string(), &error)) << error;
    EXPECT_TRUE(pak.WriteTo((dataDir / "main.pak").string(), &error)) << error;
    return dataDir;
}

// Without its main menu the game has nowhere to go: it names the file and closes by
// itself, soon, instead of leaving the player before an empty window.
TEST(BadInput, AMainMenuThatDoesNotLoadClosesTheGameNamingItsFile)
{
    PlayFolders folders("no_main_menu");
    const fs::path dataDir = DataWithout(folders, "Resources/Screens/MainMenu");
    const std::string script = folders.Home() + "/to_the_menu.play";
    PlayFolders::Write(script, "until screen = MainMenu within 3000\nquit\n");
    const PlayProcess run = PlayProcess::Run(script, folders.Home(), {"--data=" + dataDir.string(), "--shots=" SHOT_DIR});
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
    EXPECT_NE(run.output.find("The screen \"MainMenu\" could not be loaded: its scene file "
                              "\"Data/Resources/Screens/MainMenu/MainMenu.xml\" is missing or malformed"),
        std::string::npos) << run.output;
    EXPECT_EQ(run.Field("result"), "stopped") << run.output;
    EXPECT_EQ(run.Field("error"), "") << "the game closed itself before the script's wait ran out";
    EXPECT_LT(std::stoi(run.Field("updates")), 1500) << run.output;
    EXPECT_EQ(run.Field("screen"), "");
}

// A picture of the start-up group that does not load: nothing can run without those, so
// the start ends at once with a message naming the picture, and with a failed start's
// exit code, not a crash nor a window of missing pictures.
TEST(BadInput, AStartUpPictureThatDoesNotLoadEndsTheStartNamingIt)
{
    PlayFolders folders("broken_start_picture");
    const fs::path dataDir = DataWithMember(folders, "data/Images/Init/start_background.jpg", "no picture in here");
    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(),
        {"--data=" + dataDir.string(), "--shots=" SHOT_DIR, "--start=DemoMenu"});
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal << "\n" << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The player is told in the fatal error's box (without a display, its text in the
    // output), and the program ends there: the runner never gets to report a result.
    EXPECT_NE(run.output.find("FATAL ERROR: Failed to load image: data/images/init/start_background"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.Field("result"), "") << "the start went on past its error";
    EXPECT_EQ(run.Field("screen"), "") << "no screen was shown";
}

// A picture of width by height whose every pixel is clear black: a few hundred
// kilobytes that decode to four bytes a pixel.
std::string ClearPng(uint32_t width, uint32_t height)
{
    auto chunk = [](std::string& out, const char* type, const std::string& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(data.size() >> shift);
        std::string body = std::string(type, 4) + data;
        out += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(crc >> shift);
    };
    std::string header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header += static_cast<char>(v >> shift);
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string row(1 + size_t(width) * 4, '\0'), packed;
    std::vector<unsigned char> buffer(1 << 16);
    for (uint32_t y = 0; y < height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

// Data past the budgets, at the real start-up: a picture of a loading group larger
// than the whole picture budget (each within the size bound, such pictures once took
// gigabytes and the loading never ended), and a sound effect longer than any sound
// held whole (6000 bytes at eight frames a second). Each is refused from its header
// with its file named; the loading ends and the game starts.
TEST(BadInput, APictureAndASoundPastTheirBudgetsAreRefusedByNameAndTheGameStarts)
{
    std::string wave = "RIFF";
    auto put = [&wave](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wave += static_cast<char>(v >> (8 * i));
    };
    put(36 + 6000, 4);
    wave += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(8, 4), put(8, 4), put(1, 2), put(8, 2);
    wave += "data";
    put(6000, 4);
    wave += std::string(6000, '\x90');
    const struct
    {
        const char* name;
        std::string member, bytes;
        const char* message;
    } cases[] = {
        {"huge_picture", "data/Images/Game/Bread.png", ClearPng(8192, 8192),
            "Failed to load image \"data/images/game/bread.png\": PNG: a picture of 8192x8192 (256 MiB) is past the "
            "picture budget"},
        {"long_sound", "data/Sounds/pickup.wav", wave,
            "WAV sound lasts 12 min 30 s, longer than the 10 minutes a sound decoded whole may last"},
    };
    for (const auto& c : cases)
        ExpectTheStartTells(c.name, c.member, c.bytes, c.message);
}

// A saved place whose number is no place's (a plain save, as the data's saving setting
// asks): that place is dropped with a message naming its line, the bad save is kept
// aside byte for byte, the player and the rest of her record are read, and the game
// goes on.
TEST(BadInput, ASavedPlaceWithoutAUsableNumberIsDroppedAndTheRestRead)
{
    PlayFolders folders("save_place_without_id");
    std::string config = PlayFolders::Read(std::string(BRIO_SOURCE_DIR) + "/data/Resources/Config.xml");
    ASSERT_NE(config.find("debug=\"false\""), std::string::npos);
    config.replace(config.find("debug=\"false\""), 13, "debug=\"true\"");
    const fs::path dataDir = DataWithMember(folders, "data/Resources/Config.xml", config);
    const std::vector<std::string> args{"--data=" + dataDir.string(), "--shots=" SHOT_DIR, "--start=DemoMenu"};
    ASSERT_TRUE(PlayProcess::Run(Script("new_player.play"), folders.Home(), args).Ok());
    const std::string save = folders.Find("saveslots.xml");
    ASSERT_NE(save, "");
    std::string text = PlayFolders::Read(save);
    const size_t settings = text.find("<Settings ");
    ASSERT_NE(settings, std::string::npos) << "the save is not plain:\n" << text.substr(0, 200);
    const size_t end = text.find('>', settings);
    ASSERT_NE(text[end - 1], '/') << "a Settings element without children";
    text.insert(end + 1, "<Location ID=\"-3\" />");
    // Edited by hand, as an older writer's save without a checksum: else the checksum
    // alone would refuse it whole.
    const size_t checksum = text.find(" checksum=\"");
    ASSERT_NE(checksum, std::string::npos);
    text.erase(checksum, text.find('"', checksum + 11) + 1 - checksum);
    PlayFolders::Write(save, text);

    const PlayProcess run = PlayProcess::Run(Script("first_screen.play"), folders.Home(), args);
    EXPECT_RAN_ON(run);
    EXPECT_NE(run.output.find("player \"Ada\": a \"Location\" element without a usable \"ID\" (line "),
        std::string::npos) << run.output;
    const std::vector<std::string> aside = folders.FindPrefix("saveslots.xml.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << run.output;
    EXPECT_EQ(PlayFolders::Read(aside[0]), text);
    EXPECT_EQ(run.Field("players"), "1") << run.output;
}

} // namespace
} // namespace Brio
