// The save document and the save file: a filled round trip plain and enciphered, the
// golden plain form, and what survives broken disks, broken files and hand edits.

#include "game/progress/HSDB.h"
#include "game/progress/PlayerManager.h"
#include "framework/app/PakKeystream.h"
#include "framework/app/StringUtils.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/file/AtomicFile.h"
#include "tests/game/progress/RecordingHost.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace Brio {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Printed(PlayerManager& manager)
{
    TiXmlPrinter printer;
    manager.BuildDocument()->Accept(&printer);
    return printer.Str();
}

std::vector<fs::path> Matching(const fs::path& folder, const std::string& part)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    return found;
}

class SaveFileTest : public ::testing::Test
{
protected:
    SaveFileTest()
    {
        SaveSettings settings;
        settings.savePath = L"\\Test Games\\" + std::wstring(scratch.path.filename().wstring()) + L"\\";
        manager.SetSaveSettings(settings);
        manager.SetMessageSink([this](const std::string& title, const std::string& text) {
            messages.push_back(title + "|" + text);
        });
        fs::remove_all(fs::path(manager.GetSaveDirectory()));
        GetHSDB()->ClearLocalTables();
        GetHSDB()->SetClock([] { return LocalDay{2026, 12, 28}; });
    }
    ~SaveFileTest() override
    {
        GetHSDB()->ClearLocalTables();
        GetHSDB()->SetClock(nullptr);
    }
    static std::wstring CareerScores()
    {
        std::wstring text;
        for (const auto& entry : GetHSDB()->GetLocalTable(0))
            text += entry->playerName + L":" + std::to_wstring(entry->scores) + L" ";
        return text;
    }

    void Fill(PlayerManager& target)
    {
        target.CreatePlayer(L"Bob");
        target.CreatePlayer(L"Zoë 名前");
        Player& p = *target.GetCurrentPlayer();
        p.SetCurrentLocationId(1);
        p.SetCurrentSublevelId(2);
        p.SetSublevelResult(1, 1, 250.25f, 99.9f, true, 3);
        p.SetSublevelResult(1, 2, 984.25f, 1.5f, false, 0);
        p.SetLocationMoney(1234.5f);
        p.SetMoveCustomers(1, true);
        p.SetShopExpences(12.5f, 3);
        p.SetScreenEquipment({{0, L"Oven"}, {2, L"Drink Machine"}});
        p.SetBrokenEquipment({{1, L"3oven"}});
        p.SetScreenInterior({{L"floor", 2}});
        p.AddBoughtRecipe(L"Apple Pie");
        p.AddBoughtRecipe(L"croissant");
        p.SetBuyedComponents({L"cream", L"crème"}, -1, -1);
        p.AddDecorationSegment(L"rose", -1, -1);
        FridgeProducts cake;
        cake.configName = L"Cake";
        cake.place = 2;
        cake.components = {{L"base", L"choc"}, {L"top", L"berry"}};
        p.AddFridgeProduct(cake, -1);
        p.SetOpenedTrophies({1, 4});
        p.AddNewTrophy(7);
        p.AddTrophyNotify(7);
        p.SetTownMapObjects({{L"Fair", 1}, {L"old mill", 0}});
        p.SetTownMapMoney(12.75f);
        p.AddOpenedMovie(L"intro", L"first");
        p.AddOpenedMovie(L"intro", L"second");
        p.AddTutorial(L"tut_1");
        p.AddUnlockNotify(L"Fair");
        p.StoreToSlot(2);
        p.SetSublevelResult(1, 3, 10, 1, false, 0);
        GetHSDB()->AddScore(L"Zoë 名前", 4321, 0, 0);
    }

    ScratchFolder scratch{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingHost host;
    PlayerManager manager;
    std::vector<std::string> messages;
};

TEST_F(SaveFileTest, AFilledDocumentRoundTripsPlainAndEnciphered)
{
    Fill(manager);
    std::string before = Printed(manager);
    // A folder an older program left open to others is narrowed to its user.
    fs::create_directories(WStringToString(manager.GetSaveDirectory()));
    fs::permissions(WStringToString(manager.GetSaveDirectory()), fs::perms(0755));
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "enciphered");
        SaveSettings settings = manager.GetSaveSettings();
        settings.plain = plain;
        manager.SetSaveSettings(settings);
        ASSERT_TRUE(manager.SaveGame());

        PlayerManager loaded;
        loaded.SetSaveSettings(settings);
        GetHSDB()->ClearLocalTables();
        ASSERT_TRUE(loaded.LoadGame());
        EXPECT_EQ(before, Printed(loaded));
        EXPECT_EQ(L"Zoë 名前:4321 ", CareerScores());
        EXPECT_EQ(L"Zoë 名前", loaded.GetCurrentPlayerName());
        EXPECT_FLOAT_EQ(1234.5f + 10, loaded.GetLocationMoney(1));
        EXPECT_FLOAT_EQ(99.9f + 1.5f + 1, loaded.GetPoints());
        EXPECT_EQ(3, loaded.GetCustomersLost(1, 1));
        EXPECT_EQ(1u, loaded.GetCurrentPlayer()->GetFridgeProducts(2).size());
    }
    std::string plainText = Read(scratch.path / "SaveSlots/saveslots.xml");
    EXPECT_NE(std::string::npos, plainText.find("<Item name=\"Drink Machine\" workspot=\"2\" />"));
    EXPECT_NE(std::string::npos, plainText.find("Money=\"1234.5\""));
    std::string enciphered = Read(std::string(WStringToString(manager.GetSaveFilePath())));
    EXPECT_EQ(std::string::npos, enciphered.find("PlayerManagerDocument"));
    EXPECT_EQ(0600u, static_cast<unsigned>(fs::status(WStringToString(manager.GetSaveFilePath())).permissions() & fs::perms::all));
    EXPECT_EQ(0700u, static_cast<unsigned>(fs::status(WStringToString(manager.GetSaveDirectory())).permissions() & fs::perms::all));
}

TEST_F(SaveFileTest, GoldenPlainFile)
{
    SaveSettings settings;
    settings.plain = true;
    manager.SetSaveSettings(settings);
    manager.CreatePlayer(L"Ann");
    manager.SetCurrentLocationId(1);
    manager.SetCurrentSublevelId(1);
    manager.SetSublevelResult(1, 1, 10.5f, 3, false, 1);
    manager.GetCurrentPlayer()->AddTutorial(L"first steps");
    GetHSDB()->AddScore(L"Ann", 7, 0, 0);
    ASSERT_TRUE(manager.SaveGame());
    EXPECT_EQ("<PlayerManagerDocument currentPlayer=\"Ann\" checksum=\"4183c137\">\n"
              "    <Players>\n"
              "        <Player name=\"Ann\">\n"
              "            <Settings ID=\"-1\" points=\"3\" curLocationID=\"1\" curSubLevelID=\"1\">\n"
              "                <Trophies />\n"
              "                <Tutorials>\n"
              "                    <Item name=\"first steps\" />\n"
              "                </Tutorials>\n"
              "                <Location ID=\"1\" Money=\"10.5\" MoveCustomers=\"false\">\n"
              "                    <Sublevel ID=\"1\" MoneyEarned=\"10.5\" PointsEarned=\"3\" CustomersLost=\"1\">\n"
              "                        <ShopExpences MoneySpend=\"0\" MoneyGet=\"0\" />\n"
              "                    </Sublevel>\n"
              "                </Location>\n"
              "            </Settings>\n"
              "        </Player>\n"
              "    </Players>\n"
              "    <HighScores>\n"
              "        <CareerMode>\n"
              "            <Score playerName=\"Ann\" scores=\"7\" day=\"28\" month=\"12\" year=\"2026\" pos=\"0\" />\n"
              "        </CareerMode>\n"
              "    </HighScores>\n"
              "</PlayerManagerDocument>\n",
        Read(scratch.path / "SaveSlots/saveslots.xml"));
}

// What the reader makes of documents written by hand or by an older writer.
TEST_F(SaveFileTest, HandEditedDocuments)
{
    struct Case
    {
        const char* name;
        const char* document;
        bool loads;
        const char* check;
    };
    const Case cases[] = {
        {"bad Settings keeps later slots",
            "<PlayerManagerDocument><Players><Player name=\"A\">"
            "<Settings points=\"5\" curLocationID=\"1\" curSubLevelID=\"1\"/>"
            "<Settings ID=\"1\" points=\"1\" curLocationID=\"1\"/>"
            "<Settings ID=\"3\" points=\"2\" curLocationID=\"1\" curSubLevelID=\"1\"/>"
            "</Player></Players></PlayerManagerDocument>",
            true, "slots 3"},
        {"no players still reads high scores",
            "<PlayerManagerDocument><Players/><HighScores><CareerMode><Score playerName=\"Al\" scores=\"9\"/></CareerMode></HighScores></PlayerManagerDocument>",
            false, "scores 9"},
        {"older forms: element names, %g money, 8-bit name",
            "<PlayerManagerDocument currentPlayer=\"Jos\xE9\"><Players><Player name=\"Jos\xE9\">"
            "<Settings points=\"99\" curLocationID=\"1\" curSubLevelID=\"1\"><TrophyNotifies>12</TrophyNotifies>"
            "<Location ID=\"1\" Money=\"1e+06\"><Sublevel ID=\"1\" MoneyEarned=\"5\"><ScreenEquipment>"
            "<Oven workspot=\"1\"/><Tray workspot=\"-1\"/></ScreenEquipment></Sublevel><Sublevel ID=\"0\"/></Location>"
            "</Settings></Player></Players></PlayerManagerDocument>",
            true, "older"},
        {"unknown current player selects the first",
            "<PlayerManagerDocument currentPlayer=\"Nobody\"><Players><Player name=\"A\"/><Player name=\"B\"/>"
            "<Player name=\"A\"/><Player/></Players></PlayerManagerDocument>",
            true, "first A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        ASSERT_TRUE(ParseXmlDocumentBytes(c.document, document));
        PlayerManager reader;
        GetHSDB()->ClearLocalTables();
        EXPECT_EQ(c.loads, reader.ReadDocumentContent(document));
        std::string check = c.check;
        if (check == "slots 3") {
            EXPECT_TRUE(reader.HasSaveSlot(3));
            EXPECT_FALSE(reader.HasSaveSlot(1));
            EXPECT_FLOAT_EQ(5, reader.GetPoints());
        } else if (check == "scores 9") {
            EXPECT_EQ(L"Al:9 ", CareerScores());
        } else if (check == "older") {
            EXPECT_EQ(L"Jos\u00E9", reader.GetCurrentPlayerName());
            EXPECT_FLOAT_EQ(1e6f, reader.GetLocationMoney(1));
            EXPECT_EQ((WorkSpotMap{{1, L"Oven"}}), reader.GetCurrentPlayer()->GetScreenEquipment(1));
            EXPECT_TRUE(reader.GetCurrentPlayer()->GetProgress().trophyNotifies.count(12));
            EXPECT_EQ(1, reader.GetLastSublevelId(1));
        } else if (check == "first A") {
            EXPECT_EQ(2, reader.GetPlayerCount());
            EXPECT_EQ(L"A", reader.GetCurrentPlayerName());
        }
    }
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousSaveAndIsToldOnceWithItsCause)
{
    Fill(manager);
    ASSERT_TRUE(manager.SaveGame());
    std::string file = WStringToString(manager.GetSaveFilePath());
    std::string saved = Read(file);
    manager.CreatePlayer(L"Carl");

    // A full disk at two saves: the previous save stays, the player hears of it once and
    // of the real cause, and no second name of the backup is left behind.
    platform::AtomicFileWriter::SimulateFullDiskForTesting(true);
    EXPECT_FALSE(manager.SaveGame());
    EXPECT_FALSE(manager.SaveGame());
    platform::AtomicFileWriter::SimulateFullDiskForTesting(false);
    EXPECT_EQ(saved, Read(file));
    EXPECT_FALSE(fs::exists(file + ".bak.link"));
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(0u, messages[0].find("File save error|Can't write save file: ")) << messages[0];
    EXPECT_NE(std::string::npos, messages[0].find(std::strerror(ENOSPC))) << messages[0];
    // The next save tries again.
    EXPECT_TRUE(manager.SaveGame());
    EXPECT_NE(saved, Read(file));

    // Other ways to fail, each in a session of its own: a folder that cannot be made, a
    // path that leaves the data folder, a folder where the file should be (the rename
    // fails and the folder stays). Each is told once, with its cause.
    struct Case
    {
        const char* name;
        std::wstring savePath;
        const char* cause;
    };
    const std::wstring own = L"\\Test Games\\" + std::wstring(scratch.path.filename().wstring());
    Write(WStringToString(manager.GetSaveDirectory()) + "inner", "a file where the folder should be");
    const Case cases[] = {
        {"file in the folder's place", own + L"\\inner", "inner"},
        {"outside the data folder", L"\\..\\..\\elsewhere", "not a plain relative path"},
        {"folder in the file's place", L"\\Test Games\\dir-" + std::wstring(scratch.path.filename().wstring()),
            "cannot replace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager session;
        std::vector<std::string> told;
        session.SetMessageSink([&](const std::string&, const std::string& text) { told.push_back(text); });
        SaveSettings settings = manager.GetSaveSettings();
        settings.savePath = c.savePath;
        session.SetSaveSettings(settings);
        session.CreatePlayer(L"Dora");
        if (std::string(c.name) == "folder in the file's place")
            fs::create_directories(WStringToString(session.GetSaveFilePath()) + "/inside");
        EXPECT_FALSE(session.SaveGame());
        EXPECT_FALSE(session.SaveGame());
        ASSERT_EQ(1u, told.size());
        EXPECT_NE(std::string::npos, told[0].find(c.cause)) << told[0];
        if (std::string(c.name) == "folder in the file's place") {
            EXPECT_TRUE(fs::is_directory(WStringToString(session.GetSaveFilePath()) + "/inside"));
        }
    }
}

TEST_F(SaveFileTest, TheBuiltDocumentIsWrittenOffThreadWhilePlayGoesOn)
{
    Fill(manager);
    PlayerManager::SaveJob job;
    ASSERT_TRUE(manager.PrepareSave(job));
    TiXmlDocument unsealed(*job.document);
    unsealed.RootElement()->RemoveAttribute("checksum");
    TiXmlPrinter prepared;
    unsealed.Accept(&prepared);
    bool written = false;
    std::thread writer([&] { written = manager.WriteSave(job); });
    for (int i = 0; i < 200; ++i)
        manager.SetSublevelResult(2, 1 + i % 5, static_cast<float>(i), 1, false, 0);
    writer.join();
    ASSERT_TRUE(written);

    PlayerManager loaded;
    loaded.SetSaveSettings(manager.GetSaveSettings());
    ASSERT_TRUE(loaded.LoadGame());
    EXPECT_EQ(prepared.Str(), Printed(loaded));
}

TEST_F(SaveFileTest, ReadOnlyFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    Fill(manager);
    ASSERT_TRUE(manager.SaveGame());
    std::string folder = WStringToString(manager.GetSaveDirectory());
    std::string saved = Read(WStringToString(manager.GetSaveFilePath()));
    chmod(folder.c_str(), 0500);
    EXPECT_FALSE(manager.SaveGame());
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(saved, Read(WStringToString(manager.GetSaveFilePath())));
    EXPECT_EQ(1u, messages.size());
}

TEST_F(SaveFileTest, KilledDuringSaveLeavesASaveThatLoads)
{
    Fill(manager);
    ASSERT_TRUE(manager.SaveGame());
    std::string file = WStringToString(manager.GetSaveFilePath());
    // What a save stopped before its rename leaves: a half-written temporary beside the file.
    std::string saved = Read(file);
    Write(file + ".tmp999999-0", saved.substr(0, saved.size() / 2));

    PlayerManager loaded;
    loaded.SetSaveSettings(manager.GetSaveSettings());
    ASSERT_TRUE(loaded.LoadGame());
    EXPECT_EQ(Printed(manager), Printed(loaded));
    EXPECT_FALSE(fs::exists(file + ".tmp999999-0"));

    // Killed on the very first save: only the temporary (and a backup's second name) is
    // there, and it goes at the next start all the same.
    fs::remove(file);
    fs::remove(file + ".bak");
    Write(file + ".tmp999999-1", saved.substr(0, 10));
    Write(file + ".bak.link", saved);
    PlayerManager fresh;
    fresh.SetSaveSettings(manager.GetSaveSettings());
    EXPECT_FALSE(fresh.LoadGame());
    EXPECT_FALSE(fs::exists(file + ".tmp999999-1"));
    EXPECT_FALSE(fs::exists(file + ".bak.link"));
}

TEST_F(SaveFileTest, AnUnreadableSaveIsKeptAsideAndTheBackupRead)
{
    Fill(manager);
    ASSERT_TRUE(manager.SaveGame());
    ASSERT_TRUE(manager.SaveGame()); // the first file is now the backup
    std::string file = WStringToString(manager.GetSaveFilePath());
    fs::path folder = fs::path(file).parent_path();
    ASSERT_TRUE(fs::exists(file + ".bak"));
    std::string expected = Printed(manager);

    for (const char* garbage : {"", "<PlayerManagerDocument><Players>", "\x01\x02 not enciphered right"}) {
        SCOPED_TRACE(garbage);
        Write(file, garbage);
        PlayerManager loaded;
        loaded.SetSaveSettings(manager.GetSaveSettings());
        ASSERT_TRUE(loaded.LoadGame());
        EXPECT_EQ(expected, Printed(loaded));
        EXPECT_FALSE(fs::exists(file));
        ASSERT_TRUE(loaded.SaveGame());
    }
    EXPECT_EQ(3u, Matching(folder, ".unreadable-").size());

    // Without a good backup the create-player dialog follows and nothing is overwritten.
    fs::remove(file + ".bak");
    Write(file, "garbage");
    PlayerManager fresh;
    fresh.SetSaveSettings(manager.GetSaveSettings());
    EXPECT_FALSE(fresh.LoadGame());
    EXPECT_TRUE(fresh.HasNoPlayers());
    EXPECT_EQ(4u, Matching(folder, ".unreadable-").size());
}

// Every damaged save: after the game has read it and saved twice, its bytes are still on
// disk (or it read back to exactly what the game writes), and a good backup was read.
TEST_F(SaveFileTest, ADamagedSaveIsNeverWrittenOver)
{
    Fill(manager);
    ASSERT_TRUE(manager.SaveGame());
    ASSERT_TRUE(manager.SaveGame()); // the backup holds the same
    const std::string file = WStringToString(manager.GetSaveFilePath());
    const fs::path folder = fs::path(file).parent_path();
    const std::string good = Read(file);
    const std::string goodBackup = Read(file + ".bak");
    const std::string expected = Printed(manager);
    auto enciphered = [](std::string bytes) {
        uint32_t state[4];
        GetCipherState(state);
        PakKeystreamXor(reinterpret_cast<const uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(&bytes[0]),
            bytes.size(), state);
        return bytes;
    };
    TiXmlDocument check;
    ASSERT_TRUE(ParseXmlDocumentBytes(enciphered(expected), check, true));
    auto renamed = [&](const std::string& from, const std::string& to) {
        std::string plain = expected;
        size_t at = plain.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return enciphered(plain.replace(at, from.size(), to));
    };
    auto flipped = [&](size_t offset, int bit) {
        std::string bytes = good;
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << bit));
        return bytes;
    };
    auto hostile = [](const char* name) {
        return Read(fs::path(BRIO_SOURCE_DIR) / "tests/game/progress/corpus/savefile" / name);
    };
    // As deep as the nesting that once overflowed the parser's stack at every start.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<PlayerManagerDocument><Players>";
    struct Case
    {
        std::string name;
        std::string bytes; // empty: a folder stands in the save's place
        bool backupRead;   // the damage cannot go unseen, so the good backup is what loads
    };
    std::vector<Case> cases = {
        {"cut", good.substr(0, good.size() / 2), true},
        {"renamed name", renamed("name=\"Bob\"", "nAme=\"Bob\""), true},
        {"renamed curLocationID", renamed("curLocationID", "curLocatiomID"), true},
        {"no Players", renamed("<Players>", "<Playerz>"), true},
        {"renamed location ID", renamed("<Location ID=", "<Location IE="), true},
        {"flip 113 settings skipped", hostile("save_flip_113_bit1_settings_skipped.tdv"), true},
        {"one bit, no profiles", hostile("save_one_bit_no_profiles.tdv"), true},
        {"deep", enciphered(deep), true},
        {"folder", "", false},
    };
    for (size_t offset = 0; offset < good.size(); offset += good.size() / 11 + 1)
        cases.push_back({"flip at " + std::to_string(offset), flipped(offset, static_cast<int>(offset % 8)), false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        Write(file + ".bak", goodBackup);
        if (c.bytes.empty())
            fs::create_directories(file + "/inside");
        else
            Write(file, c.bytes);

        PlayerManager game;
        game.SetSaveSettings(manager.GetSaveSettings());
        std::vector<std::string> told;
        game.SetMessageSink([&](const std::string& title, const std::string&) { told.push_back(title); });
        const bool loaded = game.LoadGame();
        if (c.backupRead) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(expected, Printed(game));
        }
        const std::string kept = game.TakeUnreadableSave();
        if (!loaded)
            game.CreatePlayer(L"Fresh");
        const std::string afterLoad = Printed(game);
        game.SaveGame();
        game.SaveGame();

        bool onDisk = false;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            onDisk = onDisk || (entry.is_regular_file() && Read(entry.path()) == c.bytes);
        if (c.bytes.empty()) {
            EXPECT_TRUE(fs::is_directory(file + "/inside"));
            EXPECT_EQ(file, kept); // the player is told
            EXPECT_EQ(1u, told.size());
            EXPECT_EQ(1, game.GetPlayerCount());
            EXPECT_EQ(goodBackup, Read(file + ".bak"));
        } else if (!onDisk) {
            // Nothing was dropped: the file held exactly what the game writes for what it read.
            TiXmlDocument original;
            ASSERT_TRUE(ParseXmlDocumentBytes(c.bytes, original, true));
            original.RootElement()->RemoveAttribute("checksum");
            TiXmlPrinter printer;
            original.Accept(&printer);
            EXPECT_EQ(printer.Str(), afterLoad);
        }
        if (c.backupRead) {
            EXPECT_TRUE(onDisk);
            EXPECT_FALSE(kept.empty());
        }
    }
}

// Saves the game wrote with their checksum: damage by any one flipped bit is found,
// however well the rest still parses, and the good backup is what loads and what the
// player is told of; a flip that leaves the content alone (in the checksum's own name)
// loads that content.
TEST_F(SaveFileTest, NoFlippedBitOfASaveChangesWhatLoads)
{
    manager.CreatePlayer(L"Ann");
    manager.SetCurrentLocationId(2);
    manager.SetSublevelResult(2, 3, 120.5f, 30, true, 0);
    manager.SetShopExpences(40, 0);
    manager.SetTownMapObjects({{L"Fair", 2}});
    GetHSDB()->AddScore(L"Ann", 77, 0, 0);
    ASSERT_TRUE(manager.SaveGame());
    ASSERT_TRUE(manager.SaveGame()); // the backup holds the same
    const std::string file = WStringToString(manager.GetSaveFilePath());
    const fs::path folder = fs::path(file).parent_path();
    const std::string good = Read(file);
    const std::string expected = Printed(manager);
    size_t fromBackup = 0;
    for (size_t offset = 0; offset < good.size(); ++offset) {
        SCOPED_TRACE("byte " + std::to_string(offset));
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        std::string bytes = good;
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << (offset % 8)));
        Write(file, bytes);
        Write(file + ".bak", good);
        GetHSDB()->ClearLocalTables();
        PlayerManager game;
        game.SetSaveSettings(manager.GetSaveSettings());
        ASSERT_TRUE(game.LoadGame());
        ASSERT_EQ(expected, Printed(game));
        if (game.ReadFromBackup()) {
            ++fromBackup;
            const std::string kept = game.TakeUnreadableSave();
            EXPECT_EQ(bytes, Read(kept)); // put aside as it was, and named to the player
        }
    }
    EXPECT_GT(fromBackup, good.size() * 9 / 10);
}

// A save of an older writer has no checksum: it loads as it always did.
TEST_F(SaveFileTest, ASaveWithoutAChecksumLoadsAsBefore)
{
    Fill(manager);
    const std::string expected = Printed(manager);
    const std::string file = WStringToString(manager.GetSaveFilePath());
    ASSERT_TRUE(manager.SaveGame());
    uint32_t state[4];
    GetCipherState(state);
    std::string old = expected;
    PakKeystreamXor(reinterpret_cast<const uint8_t*>(old.data()), reinterpret_cast<uint8_t*>(&old[0]), old.size(), state);
    Write(file, old);
    PlayerManager loaded;
    loaded.SetSaveSettings(manager.GetSaveSettings());
    ASSERT_TRUE(loaded.LoadGame());
    EXPECT_FALSE(loaded.ReadFromBackup());
    EXPECT_EQ(expected, Printed(loaded));
    EXPECT_EQ("", loaded.TakeUnreadableSave());
    EXPECT_TRUE(Matching(fs::path(file).parent_path(), ".kept-").empty()); // read exactly: nothing to keep
}

// A save that loads but would not be written back the same (an older writer's, or edited
// by hand) is copied aside before anything replaces it, its bytes as they were, the
// player's alone; what it held loads.
TEST_F(SaveFileTest, ASaveThatLoadsWithChangesIsKeptAsACopy)
{
    const std::string file = WStringToString(manager.GetSaveFilePath());
    fs::create_directories(fs::path(file).parent_path());
    // An older writer's forms (a number in an element's text, money in exponent form) and
    // an attribute the game does not know all read, yet none is written back the same.
    std::string changed = "<PlayerManagerDocument currentPlayer=\"Eve\"><Players><Player name=\"Eve\" hat=\"red\">"
                          "<Settings ID=\"-1\" points=\"4\" curLocationID=\"1\" curSubLevelID=\"2\">"
                          "<TrophyNotifies>12</TrophyNotifies><Location ID=\"1\" Money=\"1e+06\">"
                          "<Sublevel ID=\"1\" MoneyEarned=\"12\"/></Location></Settings></Player></Players>"
                          "</PlayerManagerDocument>";
    uint32_t state[4];
    GetCipherState(state);
    PakKeystreamXor(reinterpret_cast<const uint8_t*>(changed.data()), reinterpret_cast<uint8_t*>(&changed[0]),
        changed.size(), state);
    Write(file, changed);

    PlayerManager game;
    game.SetSaveSettings(manager.GetSaveSettings());
    ASSERT_TRUE(game.LoadGame());
    EXPECT_EQ(L"Eve", game.GetCurrentPlayerName());
    EXPECT_FLOAT_EQ(1e6f, game.GetLocationMoney(1));
    EXPECT_TRUE(game.GetCurrentPlayer()->GetProgress().trophyNotifies.count(12));
    EXPECT_TRUE(game.IsSublevelPlayed(1, 1));
    EXPECT_EQ("", game.TakeUnreadableSave()); // it loaded: nothing to offer in its place
    ASSERT_TRUE(game.SaveGame());
    ASSERT_TRUE(game.SaveGame()); // the backup of the original is gone now; the copy stays
    const std::vector<fs::path> kept = Matching(fs::path(file).parent_path(), ".kept-");
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(changed, Read(kept[0]));
    EXPECT_EQ(0600u, static_cast<unsigned>(fs::status(kept[0]).permissions() & fs::perms::all));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SaveFileTest, ExecuteOpensOnlyHelpDocuments)
{
    fs::create_directories(scratch.path / "help");
    Write(scratch.path / "help" / "manual.htm", "<html/>");
    Write(scratch.path / "secret.txt", "no");
    manager.OnCommand(L"execute", L"\\help\\manual.htm");
    manager.OnCommand(L"execute", L"");
    for (const wchar_t* refused : {L"..\\secret.txt", L"/etc/passwd", L"help/../secret.txt", L"secret.txt",
             L"help/missing.htm", L"C:\\help\\manual.htm"})
        manager.OnCommand(L"execute", refused);
    manager.OnCommand(L"show_help_mobile", L"");
    ASSERT_EQ(1u, host.opened.size());
    EXPECT_EQ((fs::canonical(scratch.path) / "help" / "manual.htm").string(), host.opened[0]);
}

} // namespace
} // namespace Brio
