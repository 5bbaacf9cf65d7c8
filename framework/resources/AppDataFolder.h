// The per-user folder where the game keeps what it writes (saves, logs), handed to the
// resource layer by the application base once the configuration has named the product.
#pragma once
#include <string>

namespace Brio {

// Stores path as the application-data folder, with "/" appended when it is not empty and
// ends in neither "/" nor "\". Creates no folder.
void SetAppDataFolder(const std::string& path);
// The stored folder; empty when none was ever set.
std::string GetAppDataFolder();

} // namespace Brio
