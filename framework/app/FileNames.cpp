#include "framework/app/FileNames.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace Brio {
namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = Lower(c);
    return text;
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of `folder` whose name equals `component` without regard to case.
bool FindInFolder(const std::string& folder, const std::string& component, std::string* match)
{
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    bool any = false;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualNoCase(entry, component) && (!any || entry < *match)) {
            *match = entry;
            any = true;
        }
    }
    return any;
}

} // namespace

std::string ResolvePathNoCase(const std::string& name, bool* found)
{
    std::string resolved;
    switch (FindDataPath(name, &resolved)) {
    case DataLookup::Found:
        if (found)
            *found = true;
        return resolved;
    case DataLookup::Missing:
        if (found)
            *found = false;
        return resolved;
    case DataLookup::Outside:
        if (found)
            *found = false;
        return name;
    case DataLookup::NotData:
        break;
    }
    // A name outside the data folder (the user's own folders): as written when it is
    // there, else looked up component by component.
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (found)
        *found = true;
    if (path.empty() || Exists(path))
        return path;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::string result;
    bool ok = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i > 0)
            result += '/';
        if (part.empty() || part == "." || part == ".." || !ok) {
            result += part;
            continue;
        }
        std::string candidate = result + part;
        if (Exists(candidate)) {
            result = candidate;
            continue;
        }
        std::string match;
        if (FindInFolder(result, part, &match)) {
            result += match;
        } else {
            result += part;
            ok = false;
        }
    }
    if (found)
        *found = ok;
    return result;
}

namespace {

// ---- The data folder's index

struct IndexEntry
{
    std::string name;      // as on disk
    bool isLink = false;
    bool isFolder = false; // of the link's target once resolved
    bool resolved = false; // realPath and outside are known
    bool outside = false;
    std::string realPath;
};

struct IndexFolder
{
    std::vector<IndexEntry> entries; // sorted by name
    std::vector<std::pair<std::string, size_t>> byLowerName; // (lower-case name, entry), sorted
    fs::file_time_type modified;     // the folder's, when it was listed
    bool settled = false;            // modified well before the listing
};

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

class DataIndex
{
public:
    explicit DataIndex(std::string root) : m_root(std::move(root)) {}

    const std::string& Root() const { return m_root; }

    IndexFolder& FolderAt(const std::string& real)
    {
        auto it = m_folders.find(real);
        if (it != m_folders.end())
            return it->second;
        IndexFolder& folder = m_folders[real];
        List(real, &folder);
        return folder;
    }

    // The entry of `folder` named `name`: as written, else the first in name order that
    // equals it without regard to case.
    IndexEntry* Find(const std::string& real, const std::string& name, bool mayListAgain = true)
    {
        IndexFolder& folder = FolderAt(real);
        auto exact = std::lower_bound(folder.entries.begin(), folder.entries.end(), name,
            [](const IndexEntry& e, const std::string& n) { return e.name < n; });
        if (exact != folder.entries.end() && exact->name == name)
            return Resolve(real, *exact);
        const std::pair<std::string, size_t> key(LowerAscii(name), 0);
        auto other = std::lower_bound(folder.byLowerName.begin(), folder.byLowerName.end(), key);
        if (other != folder.byLowerName.end() && other->first == key.first)
            return Resolve(real, folder.entries[other->second]);
        // Data does not change while the game runs, so this never happens there; a
        // folder changed since it was listed (a test making its data) is listed anew.
        if (mayListAgain && Changed(real, folder)) {
            List(real, &folder);
            return Find(real, name, false);
        }
        return nullptr;
    }

private:
    static void List(const std::string& real, IndexFolder* folder)
    {
        std::error_code ec;
        folder->modified = fs::last_write_time(real, ec);
        // A change within a clock tick of the listing may keep the folder's time, so a
        // folder changed just before is not trusted to show a later change.
        folder->settled =
            !ec && folder->modified < fs::file_time_type::clock::now() - std::chrono::milliseconds(100);
        folder->entries.clear();
        for (fs::directory_iterator at(real, ec); !ec && at != fs::directory_iterator(); at.increment(ec)) {
            IndexEntry entry;
            entry.name = at->path().filename().string();
            std::error_code ignored;
            entry.isLink = at->is_symlink(ignored);
            entry.isFolder = !entry.isLink && at->is_directory(ignored);
            folder->entries.push_back(std::move(entry));
        }
        std::sort(folder->entries.begin(), folder->entries.end(),
            [](const IndexEntry& x, const IndexEntry& y) { return x.name < y.name; });
        // Names equal but for case keep their name order, so the first of them is found.
        folder->byLowerName.clear();
        for (size_t i = 0; i < folder->entries.size(); ++i)
            folder->byLowerName.emplace_back(LowerAscii(folder->entries[i].name), i);
        std::sort(folder->byLowerName.begin(), folder->byLowerName.end());
    }

    static bool Changed(const std::string& real, const IndexFolder& folder)
    {
        std::error_code ec;
        fs::file_time_type now = fs::last_write_time(real, ec);
        return !ec && (!folder.settled || now != folder.modified);
    }

    // Where an entry really is, worked out once: a link is followed to its end and
    // must stay inside the data folder.
    IndexEntry* Resolve(const std::string& folder, IndexEntry& entry)
    {
        if (entry.resolved)
            return &entry;
        entry.resolved = true;
        entry.realPath = Join(folder, entry.name);
        if (!entry.isLink)
            return &entry;
        std::string target = platform::RealPath(entry.realPath);
        if (target.empty())
            return nullptr; // a dangling link: nothing is there
        entry.realPath = target;
        entry.outside = !platform::IsInsideFolder(m_root, target);
        std::error_code ec;
        entry.isFolder = fs::is_directory(target, ec);
        return &entry;
    }

    std::string m_root;
    std::map<std::string, IndexFolder> m_folders; // by real path
};

std::mutex g_indexLock;

DataIndex& IndexOf(const std::string& root)
{
    // Normally one data folder for the run; tests move between many.
    static std::map<std::string, std::unique_ptr<DataIndex>> indexes;
    auto it = indexes.find(root);
    if (it != indexes.end())
        return *it->second;
    if (indexes.size() >= 64)
        indexes.clear();
    return *indexes.emplace(root, std::make_unique<DataIndex>(root)).first->second;
}

std::vector<std::string> Components(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find_first_of("/\\", start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The name relative to the data folder, or false for an absolute name outside it.
bool RelativeToRoot(const std::string& root, const std::string& name, std::vector<std::string>* parts)
{
    *parts = Components(name);
    if (name.empty() || (name[0] != '/' && name[0] != '\\'))
        return true;
    std::vector<std::string> rootParts = Components(root);
    if (parts->size() < rootParts.size() || !std::equal(rootParts.begin(), rootParts.end(), parts->begin(), EqualNoCase))
        return false;
    parts->erase(parts->begin(), parts->begin() + static_cast<long>(rootParts.size()));
    return true;
}

DataLookup Lookup(const std::string& name, std::string* path, std::string* error, std::vector<DataFolderEntry>* list)
{
    std::error_code ec;
    std::string root = fs::current_path(ec).string(); // the kernel's answer is a real path
    if (ec || root.empty())
        return DataLookup::NotData;
    std::vector<std::string> written;
    if (!RelativeToRoot(root, name, &written))
        return DataLookup::NotData;
    std::vector<std::string> parts;
    for (std::string& part : written) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (parts.empty()) {
                if (error)
                    *error = "lies outside the data folder";
                return DataLookup::Outside;
            }
            parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }

    std::lock_guard<std::mutex> guard(g_indexLock);
    DataIndex& index = IndexOf(root);
    std::string current = index.Root();
    bool isFolder = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        IndexEntry* entry = isFolder ? index.Find(current, parts[i]) : nullptr;
        if (!entry) {
            std::string rest = Join(current, parts[i]);
            for (size_t k = i + 1; k < parts.size(); ++k)
                rest += "/" + parts[k];
            *path = rest;
            return DataLookup::Missing;
        }
        if (entry->outside) {
            if (error)
                *error = "leads outside the data folder through the link \"" +
                    Join(current, entry->name).substr(index.Root() == "/" ? 1 : index.Root().size() + 1) + "\"";
            return DataLookup::Outside;
        }
        current = entry->realPath;
        isFolder = entry->isFolder;
    }
    *path = current;
    if (list) {
        if (!isFolder)
            return DataLookup::Missing;
        IndexFolder& folder = index.FolderAt(current);
        for (const IndexEntry& listed : folder.entries) {
            IndexEntry* entry = index.Find(current, listed.name, false);
            if (!entry || entry->outside)
                continue;
            list->push_back({entry->name, entry->realPath, entry->isFolder});
        }
    }
    return DataLookup::Found;
}

} // namespace

DataLookup FindDataPath(const std::string& name, std::string* path, std::string* error)
{
    return Lookup(name, path, error, nullptr);
}

bool ListDataFolder(const std::string& folder, std::vector<DataFolderEntry>* entries)
{
    entries->clear();
    std::string path, error;
    DataLookup found = Lookup(folder, &path, &error, entries);
    if (found == DataLookup::Outside)
        platform::DebugOutput("Cannot list \"" + folder + "\": it " + error + "\n");
    return found == DataLookup::Found;
}

platform::ReadFailure OpenFileToRead(const std::string& name, platform::ReadOptions options,
    platform::ReadableFile* file, std::string* error)
{
    file->Close();
    std::string path, why;
    switch (FindDataPath(name, &path, &why)) {
    case DataLookup::Found:
        // The path is already real: a link put in its place since is not followed.
        options.noFollow = true;
        break;
    case DataLookup::Missing:
        if (error)
            *error = "does not exist";
        return platform::ReadFailure::Missing;
    case DataLookup::Outside:
        if (error)
            *error = why;
        return platform::ReadFailure::Outside;
    case DataLookup::NotData:
        path = ResolvePathNoCase(name);
        break;
    }
    file->Open(path, options, error);
    return file->Failure();
}

bool ReadFileWhole(const std::string& name, uint64_t maxBytes, std::string* bytes, std::string* error,
    platform::ReadFailure* failure)
{
    bytes->clear();
    platform::ReadOptions options;
    options.maxBytes = maxBytes;
    platform::ReadableFile file;
    platform::ReadFailure why = OpenFileToRead(name, options, &file, error);
    if (why == platform::ReadFailure::None && !file.ReadAll(bytes, error))
        why = file.Failure();
    if (failure)
        *failure = why;
    return why == platform::ReadFailure::None;
}

bool MatchWildcardNoCase(const std::string& pattern, const std::string& name)
{
    if (pattern == "*.*" || pattern == "*")
        return true;
    // Greedy match with one backtrack point, enough for "*" and "?".
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace Brio
