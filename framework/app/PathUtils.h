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

// A path from data made safe: "\" becomes "/", runs of "/" fold into one, and a path
// that is absolute or climbs out with ".." gives "" (logged), so data stays inside
// the data folder (or the archive, whose members are named the same way). Every path
// that a data file names goes through here before it is opened.
std::string NormaliseDataPath(const std::string& path);

} // namespace Brio
