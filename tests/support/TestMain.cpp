// Test programs run headless and never touch the user's own files: before any test
// runs, each program gets fresh private config, data and runtime folders and the
// dummy SDL drivers. The folders are removed when the program ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

std::filesystem::path g_root;

void SetUpPrivateFolders()
{
    // A test program started by a test (a death test's child, a probe) works in its
    // parent's folders, which the parent removes: a folder of its own would be left
    // behind whenever the child ends without returning from main.
    if (const char* inherited = std::getenv("BRIO_TEST_ROOT")) {
        std::error_code error;
        if (*inherited && std::filesystem::is_directory(inherited, error))
            return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "brio-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    g_root = pattern;
    for (const char* name : {"config", "data", "runtime", "home"})
        std::filesystem::create_directories(g_root / name);
    std::filesystem::permissions(g_root / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root / "runtime").c_str(), 1);
    setenv("HOME", (g_root / "home").c_str(), 1);
    setenv("BRIO_TEST_ROOT", g_root.c_str(), 1);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetUpPrivateFolders();
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    if (!g_root.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(g_root, ignored);
    }
    return result;
}
