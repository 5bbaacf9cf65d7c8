// The product configuration on arbitrary bytes: no crash, and whatever save place it
// names, the player manager's save file stays inside the user's data folder.

#include "framework/app/StringUtils.h"
#include "game/app/ProductRecord.h"
#include "game/progress/PlayerManager.h"
#include "platform/paths/Paths.h"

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
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("config-file-fuzz-" + std::to_string(getpid()) + ".xml")).string();
    static const bool cleaned = std::atexit([] { std::remove(file.c_str()); }) == 0;
    (void)cleaned;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    ProductRecord record;
    record.Load(file);
    PlayerManager players;
    SaveSettings settings;
    settings.savePath = record.savePath;
    settings.fileName = record.saveFile;
    players.SetSaveSettings(settings);
    const std::string path = WStringToString(players.GetSaveFilePath());
    if (path.empty())
        return 0;
    const std::string inside = platform::DataFolder() + "/";
    const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
    if (normal.string().compare(0, inside.size(), inside) != 0 || normal.filename().empty())
        abort();
    return 0;
}
