// Feeds arbitrary bytes to the info-record reader of "Description.xml" and to the level
// food table reader, as the manager loads them from a file.
#include "game/equipment/EquipmentInfo.h"
#include "game/equipment/EquipmentManager.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("description_fuzz_" + std::to_string(getpid()) + ".xml");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Brio::EquipmentManager& manager = Brio::GetEquipmentManager();
    if (manager.LoadInfos(path.wstring()))
        for (const auto& [name, info] : manager.GetInfos())
            if (info->name != name)
                __builtin_trap(); // a record is kept under its own name
    manager.LoadLevelEquipment(path.wstring(), false);
    // Gone after each input: however the run ends, nothing stays in the temporary folder.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return 0;
}
