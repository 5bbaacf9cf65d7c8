#include "framework/resources/AppDataFolder.h"

#include <mutex>

namespace Brio {
namespace {
std::mutex gFolderLock; // the loading threads read it while the main thread may set it
std::string gAppDataFolder;
} // namespace

void SetAppDataFolder(const std::string& path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    std::lock_guard<std::mutex> hold(gFolderLock);
    gAppDataFolder = folder;
}

std::string GetAppDataFolder()
{
    std::lock_guard<std::mutex> hold(gFolderLock);
    return gAppDataFolder;
}

} // namespace Brio
