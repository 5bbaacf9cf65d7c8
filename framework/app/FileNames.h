#pragma once
// The data names files the way the system it was written for does: "\" or "/" between
// folders and any letter case. These helpers find what such a name means on a
// case-sensitive file system.

#include "platform/file/ReadFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

// The path on disk that `name` stands for: separators become "/", and every component
// that does not exist as written is looked up among its folder's entries without
// regard to ASCII case (the first match in name order wins). When some component
// cannot be found, the rest is kept as written and `found` is false. A data name is
// found through the data folder's index (below) and comes back as its real path; one
// that leads out of the data folder is not found. For paths to write to; a file to
// read is opened with OpenFileToRead.
std::string ResolvePathNoCase(const std::string& name, bool* found = nullptr);

// The data folder: the working folder the game runs in, where data names are
// relative to. Each of its folders is listed once, on first need, into an index kept for
// the run (data does not change while the game runs), and names are found in that
// index without regard to case. Every name found must lie, after its links are
// resolved, inside the data folder's own real path: a link that leads out is refused.
enum class DataLookup {
    Found,   // `path` is the real path of the file or folder
    Missing, // not there (`path` is the name as written, resolved as far as it goes)
    Outside, // there, but its real path lies outside the data folder (`error` says so)
    NotData, // an absolute name outside the data folder: not looked up here
};
DataLookup FindDataPath(const std::string& name, std::string* path, std::string* error = nullptr);

// The entries of a data folder (a name relative to the data folder), from the index:
// their names as on disk and whether each is a folder. Entries whose links lead out of
// the data folder are left out. False when the folder is not there or not inside.
struct DataFolderEntry
{
    std::string name;
    std::string realPath;
    bool isFolder = false;
};
bool ListDataFolder(const std::string& folder, std::vector<DataFolderEntry>* entries);

// Opens a file to read as every reader of the game does (platform/file/ReadFile.h:
// never blocking, regular files only, at most maxBytes): a data name through the index
// and confined to the data folder; an absolute name outside it (the user's saves and
// settings) as it is, with the same checks. `error` says what is wrong, as
// ReadableFile::Open does ("leads outside the data folder through the link ...").
// Returns ReadFailure::None when the file is open.
platform::ReadFailure OpenFileToRead(const std::string& name, platform::ReadOptions options,
    platform::ReadableFile* file, std::string* error = nullptr);
bool ReadFileWhole(const std::string& name, uint64_t maxBytes, std::string* bytes, std::string* error = nullptr,
    platform::ReadFailure* failure = nullptr);

// A file-name pattern with "*" (any run) and "?" (one character), compared without
// regard to ASCII case; "*.*" matches every name.
bool MatchWildcardNoCase(const std::string& pattern, const std::string& name);

} // namespace Brio
