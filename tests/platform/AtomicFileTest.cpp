// The atomic writer's file modes, and the removal of what interrupted writers left:
// only our own stale temporary files go, never a live writer's or anything else.
#include "platform/file/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path Scratch(const std::string& name)
{
    fs::path dir = fs::path(std::getenv("BRIO_TEST_ROOT")) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool Save(const fs::path& path, const std::string& text, FileAccess access)
{
    AtomicFileWriter file;
    return file.Open(path.string(), nullptr, access) && file.Write(text.data(), text.size()) && file.Commit();
}

// A child process that starts a save and ends before it commits, as a killed game does.
void InterruptedSave(const fs::path& path)
{
    pid_t pid = fork();
    if (pid == 0) {
        AtomicFileWriter file;
        file.Open(path.string(), nullptr, FileAccess::Private);
        file.Write("half", 4);
        std::fflush(file.File());
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
}

std::set<std::string> Names(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(AtomicFile, NewFilesTakeTheirAccessAndReplacementsKeepTheirs)
{
    mode_t previous = ::umask(022);
    fs::path dir = Scratch("modes");
    const struct
    {
        const char* name;
        FileAccess access;
        mode_t existing; // 0: no file there before
        mode_t expected;
    } cases[] = {
        {"shared-new", FileAccess::Shared, 0, 0644},
        {"private-new", FileAccess::Private, 0, 0600},
        {"private-over-open", FileAccess::Private, 0644, 0600},
        {"shared-over-group", FileAccess::Shared, 0640, 0640},
        {"shared-over-world-writable", FileAccess::Shared, 0666, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = dir / c.name;
        if (c.existing) {
            std::ofstream(path) << "old";
            ASSERT_EQ(::chmod(path.c_str(), c.existing), 0);
        }
        ASSERT_TRUE(Save(path, "new", c.access));
        EXPECT_EQ(ModeOf(path), c.expected);
    }
    ::umask(previous);
}

TEST(AtomicFile, InterruptedSavesLeaveFilesThatTheNextLoadRemoves)
{
    fs::path dir = Scratch("stale");
    fs::path path = dir / "settings.txt";
    ASSERT_TRUE(Save(path, "kept", FileAccess::Private));
    for (int i = 0; i < 50; ++i)
        InterruptedSave(path);
    EXPECT_EQ(Names(dir).size(), 51u) << "each interrupted save leaves its file";

    // Names that only look alike, and a folder with our name: none of them is ours.
    const std::set<std::string> others = {"settings.txt.tmp", "settings.txt.tmp12-", "settings.txt.tmp-3",
        "settings.txt.tmp12-3x", "settings.txt.tmp12-3.bak", "settings.txt.backup", "settings.txt.corrupt",
        "other.txt.tmp12-3", "xsettings.txt.tmp12-3"};
    for (const std::string& name : others)
        std::ofstream(dir / name) << "user's";
    fs::create_directory(dir / "settings.txt.tmp99999-1");

    // A writer at work in this process holds its file.
    AtomicFileWriter live;
    ASSERT_TRUE(live.Open(path.string(), nullptr, FileAccess::Private));
    // Of this process's pid but held by nobody: fresh, it may be a writer that has
    // not taken hold of it yet; an hour old, it is a leftover of an earlier run.
    const std::string own = "settings.txt.tmp" + std::to_string(getpid()) + "-";
    std::ofstream(dir / (own + "900001")) << "fresh";
    std::ofstream(dir / (own + "900002")) << "old";
    utimbuf hourAgo{std::time(nullptr) - 3600, std::time(nullptr) - 3600};
    ASSERT_EQ(::utime((dir / (own + "900002")).c_str(), &hourAgo), 0);

    EXPECT_EQ(AtomicFileWriter::RemoveStaleTemporaries(path.string()), 51);
    std::set<std::string> left = Names(dir);
    for (const std::string& name : others)
        EXPECT_EQ(left.count(name), 1u) << name;
    EXPECT_EQ(left.count("settings.txt"), 1u);
    EXPECT_EQ(left.count("settings.txt.tmp99999-1"), 1u);
    EXPECT_EQ(left.count(own + "900001"), 1u);
    EXPECT_EQ(left.count(own + "900002"), 0u);
    EXPECT_EQ(left.size(), others.size() + 4) << "the file, the folder, the fresh one and the live writer's";

    // The live writer still commits, and the saved file was never touched.
    std::ifstream before(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), "kept");
    ASSERT_TRUE(live.Write("new", 3));
    EXPECT_TRUE(live.Commit());
    EXPECT_EQ(AtomicFileWriter::RemoveStaleTemporaries(path.string()), 0);
}

} // namespace
} // namespace platform
