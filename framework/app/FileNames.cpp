#include "framework/app/FileNames.h"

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

FolderListing::FolderListing(const std::string& folder) : m_listedAt(fs::file_time_type::clock::now())
{
    bool found = true;
    std::string resolved = folder.empty() ? std::string() : ResolvePathNoCase(folder, &found);
    m_resolved = resolved;
    if (!found)
        return;
    std::error_code ec;
    fs::directory_iterator it(resolved.empty() ? std::string(".") : resolved, ec);
    if (ec)
        return;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        m_entries.push_back(it->path().filename().string());
    std::sort(m_entries.begin(), m_entries.end());
    m_found = true;
    m_folder = resolved.empty() || resolved.back() == '/' ? resolved : resolved + "/";
}

bool FolderListing::CollectWitnesses(std::vector<Witness>& witnesses) const
{
    // The listed folder and every folder above it up to the current one (or the root);
    // for a folder that is not there, the folders of its path that are.
    std::string path = m_resolved;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::vector<std::string> chain{!path.empty() && path[0] == '/' ? std::string("/") : std::string(".")};
    for (size_t slash = path.find('/', 1); !path.empty(); slash = path.find('/', slash + 1)) {
        chain.push_back(path.substr(0, slash));
        if (slash == std::string::npos)
            break;
    }
    for (const std::string& folder : chain) {
        std::error_code ec;
        fs::file_time_type modified = fs::last_write_time(folder, ec);
        if (ec)
            return !m_found; // where the path stops existing, the folder above decided
        witnesses.push_back({folder, modified});
    }
    return true;
}

std::shared_ptr<const FolderListing> FolderListing::Of(const std::string& folder)
{
    // Changes within this long of a listing may share its clock tick; such listings are
    // not kept.
    constexpr auto kSettled = std::chrono::seconds(2);
    constexpr size_t kMaxKept = 256;
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<const FolderListing>> kept;

    std::error_code ec;
    std::string key = fs::current_path(ec).string() + '\0' + folder;
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = kept.find(key);
        if (it != kept.end()) {
            bool unchanged = true;
            for (const Witness& witness : it->second->m_witnesses) {
                std::error_code statError;
                if (fs::last_write_time(witness.path, statError) != witness.modified || statError) {
                    unchanged = false;
                    break;
                }
            }
            if (unchanged)
                return it->second;
            kept.erase(it);
        }
    }

    auto listing = std::make_shared<FolderListing>(folder);
    std::vector<Witness> witnesses;
    if (ec || !listing->CollectWitnesses(witnesses))
        return listing;
    for (const Witness& witness : witnesses)
        if (witness.modified > listing->m_listedAt - kSettled)
            return listing;
    listing->m_witnesses = std::move(witnesses);
    std::lock_guard<std::mutex> guard(lock);
    if (kept.size() >= kMaxKept)
        kept.clear();
    kept[key] = listing;
    return listing;
}

bool FolderListing::Find(const std::string& name, std::string* path) const
{
    if (!m_found || name.empty())
        return false;
    auto exact = std::lower_bound(m_entries.begin(), m_entries.end(), name);
    if (exact != m_entries.end() && *exact == name) {
        *path = m_folder + name;
        return true;
    }
    for (const std::string& entry : m_entries) {
        if (EqualNoCase(entry, name)) {
            *path = m_folder + entry;
            return true;
        }
    }
    return false;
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
