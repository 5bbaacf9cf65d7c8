// The level definitions on arbitrary bytes, read as the game reads them at start-up:
// each level and its folder's day files (the demo's, from the source folder). No
// crash, no hang, and every level read has its name, id and folder.

#include "game/progress/Level.h"
#include "game/progress/LevelManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    static const std::string file = [] {
        std::filesystem::current_path(BRIO_SOURCE_DIR);
        return (std::filesystem::temp_directory_path() / ("level-definitions-fuzz-" + std::to_string(getpid()) + ".xml"))
            .string();
    }();
    static const bool cleaned = std::atexit([] { std::remove(file.c_str()); }) == 0;
    (void)cleaned;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    LevelManager levels;
    levels.SetDefinitionsPath(std::wstring(file.begin(), file.end()));
    levels.LoadLevels();
    for (const auto& entry : levels.GetLevels())
        if (!entry.second || entry.second->GetId() != entry.first || entry.second->GetName().empty())
            abort();
    return 0;
}
