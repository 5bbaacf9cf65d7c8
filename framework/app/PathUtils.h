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
// The form the resource manager stores manifest paths in: "\" becomes "/", each "//"
// one "/" (pairs, left to right), ASCII letters lower case (the C locale's rule), one
// trailing separator dropped
// and, with stripLeading, one leading separator. It keeps ".." and absolute paths:
// whoever takes a path from data confines it (NormaliseDataPath) before this.
std::string NormalizePath(const std::string& path, bool stripLeading = false);

// A path from data made safe: "\" becomes "/", runs of "/" fold into one, and a path
// that is absolute or climbs out with ".." gives "" (logged), so data stays inside
// the data folder (or the archive, whose members are named the same way). Every path
// that a data file names goes through here before it is opened.
std::string NormaliseDataPath(const std::string& path);

} // namespace Brio
