#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include "platform/file/AtomicFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

std::string TempPath(const std::string& name) { return std::string(std::getenv("BRIO_TEST_ROOT")) + "/" + name; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsStore, EveryValueTypeAndSubkeySurvivesAReload)
{
    std::string path = TempPath("roundtrip/settings.txt");
    const uint8_t blob[] = {0, 1, 0x7f, 0x80, 0xff};
    const uint8_t odd[] = {9, 8};
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.WriteNumber("SOFTWARE\\Studio\\Game", "MusicVolume", 85));
        EXPECT_TRUE(store.WriteNumber("SOFTWARE\\Studio\\Game", "PreferredX", static_cast<uint32_t>(-1)));
        EXPECT_TRUE(store.WriteString("SOFTWARE\\Studio\\Game", "Name", "quote \" back \\ byte \xE9 nl\n"));
        EXPECT_TRUE(store.Write("SOFTWARE\\Studio\\Game\\Test3D", "Blob", kSettingsBinary, blob, sizeof blob));
        EXPECT_TRUE(store.Write("SOFTWARE\\Studio\\Game", "Odd", 7, odd, sizeof odd));
        EXPECT_TRUE(store.WriteNumber("SOFTWARE\\Studio\\Game", "musicvolume", 40)); // same value, any case
    }
    SettingsStore store(path);
    uint32_t number = 0;
    EXPECT_TRUE(store.ReadNumber("software/studio/game/", "MUSICVOLUME", &number));
    EXPECT_EQ(number, 40u);
    EXPECT_TRUE(store.ReadNumber("SOFTWARE\\Studio\\Game", "PreferredX", &number));
    EXPECT_EQ(static_cast<int32_t>(number), -1);
    std::string text;
    EXPECT_TRUE(store.ReadString("SOFTWARE\\Studio\\Game", "Name", &text));
    EXPECT_EQ(text, "quote \" back \\ byte \xE9 nl\n");
    uint32_t type = 0;
    std::vector<uint8_t> data;
    EXPECT_TRUE(store.Read("SOFTWARE\\Studio\\Game\\Test3D", "Blob", &type, &data));
    EXPECT_EQ(type, static_cast<uint32_t>(kSettingsBinary));
    EXPECT_EQ(data, std::vector<uint8_t>(blob, blob + sizeof blob));
    EXPECT_TRUE(store.Read("SOFTWARE\\Studio\\Game", "Odd", &type, &data));
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Studio"), (std::vector<std::string>{"Game"}));
    EXPECT_EQ(store.SubKeys("SOFTWARE\\Studio\\Game"), (std::vector<std::string>{"Test3D"}));
    EXPECT_FALSE(store.ReadString("SOFTWARE\\Studio\\Game", "MusicVolume", &text)); // wrong type

    EXPECT_TRUE(store.EraseValue("SOFTWARE\\Studio\\Game", "Odd"));
    EXPECT_TRUE(store.EraseKey("SOFTWARE\\Studio\\Game"));
    SettingsStore after(path);
    EXPECT_FALSE(after.ReadNumber("SOFTWARE\\Studio\\Game", "MusicVolume", &number));
    EXPECT_TRUE(after.SubKeys("SOFTWARE\\Studio").empty());

    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(TempPath("roundtrip").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SettingsStore, LoadingRemovesWhatInterruptedSavesLeft)
{
    std::string path = TempPath("interrupted/settings.txt");
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.WriteNumber("SOFTWARE\\Studio\\Game", "Level", 7));
    }
    // Games stopped while saving: each leaves its temporary file beside the settings.
    for (int i = 0; i < 5; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            AtomicFileWriter file;
            file.Open(path, nullptr, FileAccess::Private);
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    std::ofstream(TempPath("interrupted/settings.txt.backup")) << "the user's own";
    auto count = [] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(TempPath("interrupted"))) {
            (void)entry;
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(), 7u);

    SettingsStore store(path);
    EXPECT_EQ(count(), 2u) << "the settings and the user's file stay";
    uint32_t level = 0;
    EXPECT_TRUE(store.ReadNumber("SOFTWARE\\Studio\\Game", "Level", &level));
    EXPECT_EQ(level, 7u);
}

TEST(SettingsStore, ACorruptFileIsKeptAsideAndDefaultsAreUsed)
{
    std::string path = TempPath("corrupt/settings.txt");
    std::string broken = "[SOFTWARE\\Game]\n\"Muted\"=dword:zz\n";
    {
        SettingsStore store(path);
        store.WriteNumber("x", "y", 1); // makes the folder
    }
    std::ofstream(path, std::ios::binary) << broken;
    std::string logged;
    DebugSink previous = SetDebugSink([&](const std::string& line) { logged += line; });
    SettingsStore store(path);
    SetDebugSink(previous);
    EXPECT_TRUE(store.RecoveredFromCorruptFile());
    uint32_t value = 0;
    EXPECT_FALSE(store.ReadNumber("SOFTWARE\\Game", "Muted", &value));
    EXPECT_NE(logged.find("damaged"), std::string::npos);
    EXPECT_NE(logged.find("line 2"), std::string::npos);
    EXPECT_EQ(ReadFile(path + ".corrupt"), broken);
    EXPECT_TRUE(store.WriteNumber("SOFTWARE\\Game", "Muted", 1));
    EXPECT_EQ(ReadFile(path + ".corrupt"), broken); // the damaged copy is never overwritten by new settings
}

TEST(SettingsStore, AFileThatCannotBeReadIsLeftAsItIsAndNothingIsStored)
{
    // A FIFO would hold start-up, a link to a device would fill the memory, and a file
    // past the bound is not settings; none of them is replaced by a store begun empty.
    std::string folder = TempPath("refused");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/fifo");
    ASSERT_EQ(::mkfifo((folder + "/fifo/settings.txt").c_str(), 0600), 0);
    std::filesystem::create_directories(folder + "/zero");
    std::filesystem::create_symlink("/dev/zero", folder + "/zero/settings.txt");
    std::filesystem::create_directories(folder + "/large");
    const std::string large(SettingsStore::kMaxFileBytes + 1, ';');
    std::ofstream(folder + "/large/settings.txt", std::ios::binary) << large;

    for (const char* kind : {"fifo", "zero", "large"}) {
        const std::string path = folder + "/" + kind + "/settings.txt";
        std::string logged;
        DebugSink previous = SetDebugSink([&](const std::string& line) { logged += line; });
        SettingsStore store(path);
        SetDebugSink(previous);
        EXPECT_NE(logged.find("\"" + path + "\""), std::string::npos) << logged;
        EXPECT_FALSE(store.RecoveredFromCorruptFile()) << kind;
        EXPECT_FALSE(store.WriteNumber("SOFTWARE\\Game", "Muted", 1)) << kind;
        EXPECT_NE(store.LastError().find(path), std::string::npos) << store.LastError();
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "/fifo/settings.txt"));
    EXPECT_EQ(std::filesystem::read_symlink(folder + "/zero/settings.txt"), "/dev/zero");
    EXPECT_EQ(ReadFile(folder + "/large/settings.txt"), large);
    EXPECT_FALSE(std::filesystem::exists(folder + "/large/settings.txt.corrupt"));
}

TEST(SettingsStore, BrokenLinesAreRefusedWithTheirLine)
{
    const char* broken[] = {
        "\"v\"=dword:00000001\n",          // value before a key
        "[k\n",                            // unclosed key
        "[k]\nv=dword:00000001\n",         // unquoted name
        "[k]\n\"v\"=dword:1\n",            // short number
        "[k]\n\"v\"=\"open\n",             // unterminated text
        "[k]\n\"v\"=hex:0g\n",             // bad hex
        "[k]\n\"v\"=hex:01,\n",            // dangling comma
        "[k]\n\"v\"=float:1.0\n",          // unknown kind
        "[k]\n\"v\"=\"bad \\q escape\"\n", // unknown escape
    };
    for (const char* text : broken) {
        std::vector<SettingsStore::Key> keys;
        std::string error;
        EXPECT_FALSE(SettingsStore::Parse(text, &keys, &error)) << text;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << text;
    }
    std::vector<SettingsStore::Key> keys;
    std::string error;
    EXPECT_TRUE(SettingsStore::Parse("# comment\r\n[k]\r\n\"v\"=hex:\r\n", &keys, &error)) << error;
}

TEST(SettingsStore, AnUnwritableFolderIsReportedAndNothingCrashes)
{
    // A plain file where the folder should be stops every user, root included.
    std::string blocker = TempPath("blocker");
    std::ofstream(blocker) << "x";
    SettingsStore store(blocker + "/settings.txt");
    EXPECT_FALSE(store.WriteNumber("k", "v", 1));
    EXPECT_NE(store.LastError().find("blocker"), std::string::npos);
    uint32_t value = 0;
    EXPECT_TRUE(store.ReadNumber("k", "v", &value)); // kept in memory for this run
    EXPECT_EQ(value, 1u);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(SettingsStore, ABatchStoresItsWritesTogether)
{
    std::string path = TempPath("batch/settings.txt");
    SettingsStore store(path);
    {
        SettingsStore::Batch batch(store);
        store.WriteNumber("k", "a", 1);
        store.WriteNumber("k", "b", 2);
        SettingsStore before(path);
        uint32_t v = 0;
        EXPECT_FALSE(before.ReadNumber("k", "a", &v)); // nothing on disk yet
        EXPECT_TRUE(batch.Commit());
    }
    SettingsStore after(path);
    uint32_t v = 0;
    EXPECT_TRUE(after.ReadNumber("k", "b", &v));
    EXPECT_EQ(v, 2u);
}

} // namespace
} // namespace platform
