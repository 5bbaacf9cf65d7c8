// The game on a real X display (a private Xvfb server), where a box of the system would
// be a process of its own: a terminating signal with the failed-save notice on screen
// ends the game, and nothing of it is left running. In the sanitizer build the same run
// also shows that an exit under X11 is clean (the system's D-Bus memory is suppressed,
// nothing else). Skipped where Xvfb is not installed.
#include "PlayPicture.h"
#include "PlayProcess.h"
#include "platform/thread/FolderLock.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Brio {
namespace {

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
        if (!candidate.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::string();
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& output, int passFd = -1)
{
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (passFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, passFd, 3);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The status once the process has ended, waited for at most `seconds`; -1 while it runs.
int WaitFor(pid_t pid, int seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        if (std::chrono::steady_clock::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The processes whose parent is `parent`, but the one named.
std::vector<pid_t> ChildrenOf(pid_t parent, pid_t except = -1)
{
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long parentPid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parentPid) == 2 && parentPid == parent &&
            std::stol(name) != except && state != 'Z')
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

// A private X server for one test: skipped where Xvfb is not installed or does not start.
struct XServer
{
    pid_t pid = -1;
    std::string display; // ":N"
    std::string why;     // why there is none

    explicit XServer(const std::string& log, const std::string& screen = "1280x1024x24")
    {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) {
            why = "Xvfb is not installed";
            return;
        }
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        // -noreset: the game and the test connect and leave in turn, and a server that
        // resets when its last client leaves refuses the next one meanwhile.
        pid = Spawn({xvfb, "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", screen}, log, pipeFds[1]);
        ::close(pipeFds[1]);
        std::string number;
        pollfd ready{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && ::poll(&ready, 1, 20000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (number.empty())
            why = "Xvfb did not start: " + PlayFolders::Read(log);
        else
            display = ":" + number;
    }
    ~XServer()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            WaitFor(pid, 10);
        }
    }
};

// The play runner on the X server; its log file beside the run.
pid_t StartOnX(const XServer& x, const PlayFolders& folders, const std::string& script,
    const std::vector<std::string>& options = {"--disk-full"})
{
    ::setenv("DISPLAY", x.display.c_str(), 1);
    std::vector<std::string> args = {PLAYSCRIPT_PROGRAM, Script(script), "--home=" + folders.Home(), "--on-display"};
    args.insert(args.end(), options.begin(), options.end());
    for (const std::string& arg : DemoArgs(folders.Home() + "/shots"))
        args.push_back(arg);
    const pid_t game = Spawn(args, folders.Home() + "/playscript-output.txt");
    ::unsetenv("DISPLAY");
    return game;
}

// Waits for the game's end (killing it after two minutes); then nothing it started may
// still run: a box's process left behind would have been handed to this process.
int EndOf(pid_t game, pid_t server)
{
    int status = WaitFor(game, 120);
    if (status == -1) {
        ::kill(game, SIGKILL);
        WaitFor(game, 10);
    }
    const std::vector<pid_t> left = ChildrenOf(::getpid(), server);
    EXPECT_TRUE(left.empty()) << left.size() << " process(es) of the game still run, the first " << left[0];
    for (pid_t pid : left) {
        ::kill(pid, SIGKILL);
        WaitFor(pid, 5);
    }
    return status;
}

class X11Play : public testing::Test
{
protected:
    // Whatever the game leaves running when it ends is handed to this process.
    void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
    void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

TEST_F(X11Play, ASignalWithTheFailedSaveNoticeUpEndsTheGameAndLeavesNothingRunning)
{
    PlayFolders folders("x11_signal");
    XServer x(folders.Home() + "/xvfb.txt");
    if (x.display.empty())
        GTEST_SKIP() << x.why;
    const pid_t game = StartOnX(x, folders, "signal_notice.play");
    ASSERT_GT(game, 0);
    const int status = EndOf(game, x.pid);
    const std::string log = PlayFolders::Read(folders.Home() + "/playscript-output.txt");
    EXPECT_NE(status, -1) << "the game was still running two minutes after its signal\n" << log;
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_NE(log.find("result: ok"), std::string::npos) << log;
    EXPECT_NE(log.find("\nFile save error: Can't write save file: "), std::string::npos) << log;
}

// Where the game cannot draw yet (a start refused because another copy writes in the save
// folder), the system's box tells it; a signal while that box is up ends the game and
// the box with it.
TEST_F(X11Play, ASignalWhileTheSystemsBoxIsUpAtTheStartEndsTheGameAndTheBox)
{
    PlayFolders folders("x11_box");
    XServer x(folders.Home() + "/xvfb.txt");
    if (x.display.empty())
        GTEST_SKIP() << x.why;
    // The other copy: this process holds the save folder.
    platform::FolderLock other(folders.Home() + "/data/Brio/Bakery", "InUse.lock");
    ASSERT_TRUE(other.Held()) << other.Error();
    const pid_t game = StartOnX(x, folders, "signal_loading.play");
    ASSERT_GT(game, 0);
    const std::string output = folders.Home() + "/playscript-output.txt";
    // Up once the game has said why and the box's process runs.
    bool up = false;
    for (int i = 0; i < 3000 && !up; ++i) {
        up = PlayFolders::Read(output).find("Another copy of Bakery is already running") != std::string::npos &&
            !ChildrenOf(game).empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(game, SIGTERM);
    const int status = EndOf(game, x.pid);
    EXPECT_TRUE(up) << PlayFolders::Read(output);
    EXPECT_NE(status, -1) << "the game was still running two minutes after its signal\n" << PlayFolders::Read(output);
}

// The window the game shows on the server holds the frames the game drew: read back from
// the X server while a screen stands, it is the game's own shot of that screen (taken
// from what the present sent), and every present went from the game's own shared-memory
// image. `skip` is the corner, from (skip, skipY) on, where the pointer stands.
void ExpectTheWindowShowsTheShot(const std::string& name, const std::string& script, int width, int height,
    int skipX, int skipY)
{
    // The frame fitted into the window and centred, black beside it.
    const double scale = std::min(width / 1024.0, height / 768.0);
    const int fitW = static_cast<int>(1024 * scale + 0.5), fitH = static_cast<int>(768 * scale + 0.5);
    const int left = (width - fitW) / 2, top = (height - fitH) / 2;
    PlayFolders folders(name);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    XServer x(folders.Home() + "/xvfb.txt", screen);
    if (x.display.empty())
        GTEST_SKIP() << x.why;
    const pid_t game = StartOnX(x, folders, script, {"--paced"});
    ASSERT_GT(game, 0);

    // The shot of the screen, once it is written whole (the script then waits).
    std::string shot;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (shot.empty() && std::chrono::steady_clock::now() < until) {
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(folders.Home() + "/shots", missing)) {
            const std::string file = entry.path().filename().string();
            if (file.size() >= 8 && file.compare(file.size() - 8, 8, "show.png") == 0 && Picture(entry.path()).width > 0)
                shot = entry.path().string();
        }
        if (shot.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(shot.empty()) << PlayFolders::Read(folders.Home() + "/playscript-output.txt");
    const Picture drawn(shot);
    ASSERT_EQ(drawn.width, 1024) << "the shot is the frame as drawn";
    ASSERT_EQ(drawn.height, 768);

    // The game's window: the root's child of the desktop's size, read from the server.
    xcb_connection_t* c = xcb_connect(x.display.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    ASSERT_NE(tree, nullptr);
    xcb_window_t window = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !window; ++i) {
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (g && g->width == width && g->height == height)
            window = children[i];
        free(g);
    }
    free(tree);
    ASSERT_NE(window, 0u) << "no window of " << width << "x" << height << " on the server";
    // The server's pointer to the corner the script sent the game's to, out of the
    // sampled area (the virtual server draws its pointer into what it reads back).
    xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, static_cast<int16_t>(width - 14), static_cast<int16_t>(height - 18));
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xcb_get_image_reply_t* image = xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
            static_cast<uint16_t>(height), ~0u),
        nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(xcb_get_image_data_length(image), width * height * 4);
    const auto* shown = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
    int differ = 0, kinds = 0;
    uint32_t first = 0;
    for (int y = 5; y < height; y += 16)
        for (int x = 3; x < width; x += 16) {
            if (x >= skipX && y >= skipY)
                continue; // the pointer's corner
            const uint32_t pixel = shown[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
            if (x < left || x >= left + fitW || y < top || y >= top + fitH) {
                differ += pixel != 0; // a bar
                continue;
            }
            // Scaled, a window pixel is the frame's pixel under it, or (sampling rounds)
            // one beside that.
            const int fx = static_cast<int>((x - left) / scale), fy = static_cast<int>((y - top) / scale);
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = (scale == 1.0 ? dx == 0 && dy == 0 : true) && drawn.Near(fx + dx, fy + dy, pixel, 0);
            differ += !near;
            if (kinds == 0 || pixel != first)
                ++kinds;
            if (kinds == 1)
                first = pixel;
        }
    free(image);
    xcb_disconnect(c);
    EXPECT_EQ(differ, 0) << "of the sampled pixels, the server's window and the game's frame differ in " << differ;
    EXPECT_GT(kinds, 1) << "the window shows one colour only";

    const int status = EndOf(game, x.pid);
    const std::string log = PlayFolders::Read(folders.Home() + "/playscript-output.txt");
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_NE(log.find("result: ok"), std::string::npos) << log;
    EXPECT_NE(log.find("shown from the game's own shared-memory image"), std::string::npos) << log;
    EXPECT_EQ(log.find("through the windowing library's update from now on"), std::string::npos) << log;
}

// At the frame's size: the window shows the drawing as it is.
TEST_F(X11Play, TheServerShowsInTheGamesWindowTheFrameTheGameDrew)
{
    ExpectTheWindowShowsTheShot("x11_frames", "x11_frames.play", 1024, 768, 1000, 740);
}

// A window the desktop made bigger than the frame (as full screen on a bigger desktop
// does): the window shows the frame scaled into it, sent from the same image.
TEST_F(X11Play, TheServerShowsInABiggerWindowTheFrameScaledIntoIt)
{
    ExpectTheWindowShowsTheShot("x11_scaled", "x11_scaled.play", 1280, 1024, 1240, 915);
}

} // namespace
} // namespace Brio
