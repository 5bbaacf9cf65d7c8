#include "framework/app/FileNames.h"

#include <algorithm>
#include <filesystem>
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

FolderListing::FolderListing(const std::string& folder)
{
    bool found = true;
    std::string resolved = folder.empty() ? std::string() : ResolvePathNoCase(folder, &found);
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
