#pragma once
// Narrow path helpers that accept both "\" and "/" as separators, the way the data
// names its files. None of them touches the file system.

#include <string>

namespace Brio {

std::string GetFileDir(const std::string& path, bool keepSeparator = false);
std::string ExtractFileName(const std::string& path, bool noExtension = false);
std::string RemoveTrailingSlash(const std::string& path);
std::string AddTrailingSlash(const std::string& path, bool backslash = false);
std::string GetPathFrom(const std::string& relPath, const std::string& dir);
std::string NormalizePathLower(const std::string& path);

} // namespace Brio
