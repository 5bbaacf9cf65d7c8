// playscript: plays a script on the whole game in a process of its own.
//
//   playscript SCRIPT [--data=FOLDER] [--shots=FOLDER] [--home=FOLDER] [--seed=N] [--paced] [--sparse] [--start=SCREEN]
//                    [--disk-full] [--on-display]
//
// SDL's dummy video and audio drivers (--on-display keeps the environment's display, to
// measure the game on a real X server); settings, saves and runtime files in FOLDER/config,
// FOLDER/data and FOLDER/runtime of --home (a fresh temporary folder, removed at the end,
// without it). --paced keeps the real 10 ms pacing; --sparse draws only every tenth frame and
// the frames shots take; --disk-full fails every file the game writes as a full disk
// does; --on-display shows the game on the X display of $DISPLAY instead of the dummy
// driver. Prints "key: value" lines (result, error, updates, screen, money, points, served,
// players, day, won, cash, heroines, offers, earned, tips, lost, total, shot) and ends with 0
// when every action ran and every check held, 1 when the script stopped, 2 for a bad
// command line.
#include "PlayRunner.h"
#include "platform/file/AtomicFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

bool Option(const std::string& arg, const char* name, std::string& value)
{
    const std::string prefix = std::string(name) + "=";
    if (arg.rfind(prefix, 0) != 0)
        return false;
    value = arg.substr(prefix.size());
    return true;
}

int Usage(const std::string& why)
{
    std::fprintf(stderr, "playscript: %s\nusage: playscript SCRIPT [--data=FOLDER] [--shots=FOLDER] [--home=FOLDER] "
                         "[--seed=N] [--paced] [--sparse] [--start=SCREEN] [--disk-full] [--on-display]\n", why.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string scriptPath, home, value;
    bool onDisplay = false;
    Brio::PlayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (Option(arg, "--data", value)) {
            options.dataFolder = value;
        } else if (Option(arg, "--shots", value)) {
            options.shotFolder = value;
        } else if (Option(arg, "--home", value)) {
            home = value;
        } else if (Option(arg, "--seed", value)) {
            const auto r = std::from_chars(value.data(), value.data() + value.size(), options.seed);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size())
                return Usage("\"" + value + "\" is not a seed");
        } else if (arg == "--sparse") {
            options.sparseDraws = true;
        } else if (arg == "--on-display") {
            onDisplay = true;
        } else if (arg == "--disk-full") {
            platform::AtomicFileWriter::SimulateFullDiskForTesting(true);
        } else if (arg == "--paced") {
            options.fast = false;
        } else if (Option(arg, "--start", value)) {
            options.args.push_back(arg); // the game's own choice of its first screen
        } else if (arg.rfind("--", 0) == 0 || !scriptPath.empty()) {
            return Usage("unknown argument \"" + arg + "\"");
        } else {
            scriptPath = arg;
        }
    }
    if (scriptPath.empty())
        return Usage("no script");
    Brio::PlayScript script;
    std::string error;
    if (!Brio::LoadPlayScript(scriptPath, script, error)) {
        std::printf("result: stopped\nerror: %s\n", error.c_str());
        return 1;
    }

    bool ownHome = false;
    std::error_code failed;
    if (home.empty()) {
        std::string pattern = (fs::temp_directory_path() / "playscript-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return Usage("no temporary folder");
        home = pattern;
        ownHome = true;
    }
    for (const char* folder : {"config", "data", "runtime"})
        fs::create_directories(fs::path(home) / folder, failed);
    fs::permissions(fs::path(home) / "runtime", fs::perms::owner_all, failed);
    if (onDisplay)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    else
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_CONFIG_HOME", (fs::path(home) / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (fs::path(home) / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (fs::path(home) / "runtime").c_str(), 1);

    const Brio::PlayResult result = Brio::RunPlayScript(script, options);
    std::printf("result: %s\n", result.ok ? "ok" : "stopped");
    if (!result.error.empty())
        std::printf("error: %s\n", result.error.c_str());
    std::printf("updates: %d\nscreen: %s\nmoney: %.2f\npoints: %.2f\nserved: %d\nplayers: %d\nday: %d\nwon: %d\n"
                "cash: %.2f\nheroines: %d\noffers: %d\nearned: %.2f\ntips: %.2f\nlost: %.2f\ntotal: %.2f\n",
        result.updates, result.state.screen.c_str(), result.state.money, result.state.points, result.state.served,
        result.state.players, result.state.day, result.state.won, result.state.cash, result.state.heroines,
        result.state.offers, result.state.earned, result.state.tips, result.state.lost, result.state.total);
    for (const std::string& shot : result.shots)
        std::printf("shot: %s\n", shot.c_str());
    std::fflush(stdout);
    if (ownHome)
        fs::remove_all(home, failed);
    return result.ok ? 0 : 1;
}
