// Two copies of the game on one save folder, started as a desktop and a shell would
// start them: each with a runtime folder of its own, so the runtime lock cannot see the
// other. The save folder's own lock lets one write; the other says so and ends. Real
// processes of the built program, with the dummy drivers.
#include "platform/paths/Paths.h"
#include "platform/thread/FolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace Brio {
namespace {

struct Copy
{
    pid_t pid = -1;
    std::string output;
};

// The game with its own config and runtime folders over the shared data home.
Copy Start(const fs::path& root, const std::string& who, const fs::path& dataHome)
{
    for (const char* folder : {"config", "runtime"})
        fs::create_directories(root / who / folder);
    fs::permissions(root / who / "runtime", fs::perms::owner_all);
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
        "XDG_CONFIG_HOME=" + (root / who / "config").string(), "XDG_RUNTIME_DIR=" + (root / who / "runtime").string(),
        "XDG_DATA_HOME=" + dataHome.string(), "HOME=" + (root / who).string()};
    if (const char* path = std::getenv("PATH"))
        env.push_back(std::string("PATH=") + path);
    std::vector<std::string> args = {platform::ExecutableFolder() + "/bakery",
        std::string("--data=") + BRIO_SOURCE_DIR};
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    Copy copy;
    copy.output = (root / (who + ".txt")).string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, copy.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&copy.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        copy.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return copy;
}

// The exit status once the copy has ended, waited for at most `seconds`; -1 while it runs.
int WaitFor(const Copy& copy, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(copy.pid, &status, WNOHANG) == copy.pid)
            return status;
        if (std::chrono::steady_clock::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Whether some process holds the lock file, waited for at most `seconds`.
bool HeldWithin(const fs::path& lockFile, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd); // a lock taken here goes with the descriptor
            if (held)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TwoCopies, ASecondCopyWithAnotherRuntimeFolderRefusesTheSaveFolderAndTheLastOnesLockIsTakenOver)
{
    const fs::path root = fs::path(std::getenv("BRIO_TEST_ROOT") ? std::getenv("BRIO_TEST_ROOT") : "/tmp") / "copies";
    fs::remove_all(root);
    const fs::path dataHome = root / "data";
    const fs::path saves = dataHome / "Brio" / "Bakery";
    const fs::path lockFile = saves / "InUse.lock";
    // A lock file left by an earlier run, made writable for everyone by some careless hand.
    fs::create_directories(saves);
    std::ofstream(lockFile) << "4242\n";
    fs::permissions(lockFile, fs::perms::all & ~fs::perms::others_exec & ~fs::perms::group_exec & ~fs::perms::owner_exec);

    const Copy first = Start(root, "first", dataHome);
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(HeldWithin(lockFile, 60)) << Read(first.output);
    EXPECT_EQ(fs::status(lockFile).permissions() & (fs::perms::group_write | fs::perms::others_write), fs::perms::none);

    const Copy second = Start(root, "second", dataHome);
    ASSERT_GT(second.pid, 0);
    const int status = WaitFor(second, 60);
    if (status == -1)
        ::kill(second.pid, SIGKILL), WaitFor(second, 10);
    ASSERT_NE(status, -1) << "the second copy runs on the first one's save folder\n" << Read(second.output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << Read(second.output);
    EXPECT_NE(Read(second.output).find("Another copy of Bakery is already running and keeping its saved games in \"" +
                  saves.string() + "\""),
        std::string::npos)
        << Read(second.output);
    EXPECT_EQ(WaitFor(first, 0), -1) << "the first copy goes on";

    // The holder killed outright: its lock goes with it, and the next start takes it.
    ::kill(first.pid, SIGKILL);
    WaitFor(first, 10);
    const Copy third = Start(root, "second", dataHome);
    ASSERT_GT(third.pid, 0);
    EXPECT_TRUE(HeldWithin(lockFile, 60)) << Read(third.output);
    // Ended as a session ends, once its window is up.
    for (int i = 0; i < 3000 && Read(third.output).find("Draw buffer is") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(third.pid, SIGTERM);
    const int ended = WaitFor(third, 60);
    EXPECT_TRUE(ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << Read(third.output);
    EXPECT_TRUE(fs::is_regular_file(lockFile)) << "the lock file is never removed";
    fs::remove_all(root);
}

// What stands where the lock file belongs is never followed or written through.
TEST(FolderLock, TakesAPlainFileOnlyAndLetsGoWhenDone)
{
    const fs::path root = fs::path(std::getenv("BRIO_TEST_ROOT") ? std::getenv("BRIO_TEST_ROOT") : "/tmp") / "lock";
    fs::remove_all(root);
    fs::create_directories(root / "folder" / "in.lock");
    fs::create_directories(root / "link");
    fs::create_symlink(root / "elsewhere", root / "link" / "in.lock");
    for (const char* refused : {"folder", "link"}) {
        platform::FolderLock lock((root / refused).string(), "in.lock");
        EXPECT_FALSE(lock.Held()) << refused;
        EXPECT_FALSE(lock.HeldElsewhere()) << refused;
        EXPECT_NE(lock.Error(), "") << refused;
    }
    EXPECT_FALSE(fs::exists(root / "elsewhere"));
    {
        platform::FolderLock first((root / "fresh").string(), "in.lock");
        ASSERT_TRUE(first.Held()) << first.Error();
        EXPECT_EQ(fs::status(first.Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        platform::FolderLock second((root / "fresh").string(), "in.lock");
        EXPECT_TRUE(second.HeldElsewhere());
    }
    platform::FolderLock again((root / "fresh").string(), "in.lock");
    EXPECT_TRUE(again.Held());
    fs::remove_all(root);
}

} // namespace
} // namespace Brio
