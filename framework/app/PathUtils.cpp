#include "framework/app/PathUtils.h"

#include "framework/app/StringUtils.h"

namespace Brio {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

} // namespace

std::string GetFileDir(const std::string& path, bool keepSeparator)
{
    size_t pos = LastSeparator(path);
    if (pos == std::string::npos)
        return std::string();
    return path.substr(0, keepSeparator ? pos + 1 : pos);
}

std::string ExtractFileName(const std::string& path, bool noExtension)
{
    size_t sep = LastSeparator(path);
    size_t start = sep == std::string::npos ? 0 : sep + 1;
    if (noExtension) {
        size_t dot = path.rfind('.');
        if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
            return path.substr(start, dot - start);
    }
    return path.substr(start);
}

std::string RemoveTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string AddTrailingSlash(const std::string& path, bool backslash)
{
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + (backslash ? '\\' : '/');
}

std::string GetPathFrom(const std::string& relPath, const std::string& dir)
{
    if (relPath.size() >= 2 && relPath[1] == ':')
        return relPath;

    char sep = '/';
    if (relPath.find('\\') != std::string::npos)
        sep = '\\';
    else if (dir.find('\\') != std::string::npos)
        sep = '\\';

    std::string drive;
    std::string newDir = dir;
    if (newDir.size() >= 2 && newDir[1] == ':') {
        drive = newDir.substr(0, 2);
        newDir = newDir.substr(2);
    }
    if (!newDir.empty() && !IsSeparator(newDir.back()))
        newDir += sep;

    std::string rest = relPath;
    while (!newDir.empty()) {
        size_t pos = rest.find_first_of("\\/");
        if (pos == std::string::npos)
            break;
        std::string component = rest.substr(0, pos);
        rest = rest.substr(pos + 1);
        if (component == "..") {
            // start of newDir's last component, scanning back from before its trailing separator
            size_t end = newDir.size() - 1;
            size_t start = 0;
            for (size_t i = end; i > 0; --i) {
                if (IsSeparator(newDir[i - 1])) {
                    start = i;
                    break;
                }
            }
            if (newDir.compare(start, end - start, "..") == 0 && end - start == 2)
                newDir += std::string("..") + sep;
            else
                newDir.erase(start);
            continue;
        }
        if (component.empty()) {
            newDir = std::string(1, sep);
            break;
        }
        if (component == ".")
            continue;
        newDir += component + sep;
        break;
    }

    std::string result = drive + newDir + rest;
    for (char& c : result) {
        if (sep == '/' && c == '\\')
            c = '/';
        else if (sep == '\\' && c == '/')
            c = '\\';
    }
    return result;
}

std::string NormalizePath(const std::string& path, bool stripLeading)
{
    // One pass: "\" becomes "/", each pair of separators one, ASCII letters lower case,
    // then one trailing separator goes.
    std::string out(path.size(), '\0');
    size_t length = 0;
    auto slash = [](char c) { return c == '\\' || c == '/'; };
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (slash(c)) {
            if (i + 1 < path.size() && slash(path[i + 1]))
                ++i;
            out[length++] = '/';
        } else {
            out[length++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    if (length > 0 && out[length - 1] == '/')
        --length;
    out.resize(length);
    if (stripLeading && !out.empty() && out[0] == '/')
        out.erase(0, 1);
    return out;
}

std::string NormaliseDataPath(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        const char d = c == '\\' ? '/' : c;
        if (d == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(d);
    }
    const bool absolute = !out.empty() && (out[0] == '/' || (out.size() > 1 && out[1] == ':'));
    // A ".." between separators (or the ends) climbs; separators are single by now.
    bool climbs = false;
    for (size_t at = out.find(".."); at != std::string::npos && !climbs; at = out.find("..", at + 1))
        climbs = (at == 0 || out[at - 1] == '/') && (at + 2 == out.size() || out[at + 2] == '/');
    if (absolute || climbs) {
        OutputDebugStrF(L"data path \"%S\" leaves the data folder; refused\n", path.c_str());
        return std::string();
    }
    return out;
}

} // namespace Brio
