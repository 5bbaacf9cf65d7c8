#include "platform/paths/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/tmp";
}

std::string FromEnvOr(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    // XDG says relative values are to be ignored.
    if (value && value[0] == '/')
        return value;
    return fallback;
}

} // namespace

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

std::string ExecutableFolder()
{
    std::string path = ExecutablePath();
    size_t pos = path.rfind('/');
    if (pos == std::string::npos)
        return std::string();
    return pos == 0 ? std::string("/") : path.substr(0, pos);
}

std::string ConfigFolder() { return FromEnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"); }

std::string DataFolder() { return FromEnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share"); }

std::string RuntimeFolder()
{
    std::string folder = FromEnvOr("XDG_RUNTIME_DIR", std::string());
    if (!folder.empty())
        return folder;
    folder = "/tmp/brio-" + std::to_string(getuid());
    CreateFolder(folder);
    struct stat st;
    // Someone else's folder of that name must not be used.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return ConfigFolder();
    return folder;
}

bool CreateFolder(const std::string& path, std::string* error)
{
    if (path.empty()) {
        if (error)
            *error = "empty folder name";
        return false;
    }
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = "cannot create folder \"" + partial + "\": " + std::strerror(errno);
            return false;
        }
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error)
            *error = "\"" + path + "\" is not a folder";
        return false;
    }
    return true;
}

std::string SafeName(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f || c == ':')
            out += '_';
        else
            out += static_cast<char>(c);
    }
    while (!out.empty() && (out[0] == '.' || out[0] == ' '))
        out.erase(0, 1);
    if (out.empty())
        out = "_";
    return out;
}

bool ChangeCurrentFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

bool IsWebAddress(const std::string& url)
{
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (url.size() <= n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

extern "C" char** environ;

namespace {

bool SpawnOpener(const std::string& target, std::string* error)
{
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (error)
            *error = std::string("cannot start xdg-open: ") + std::strerror(rc);
        return false;
    }
    // The opener returns quickly; reap it in the background so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool OpenURLInDesktop(const std::string& url, std::string* error)
{
    if (!IsWebAddress(url)) {
        if (error)
            *error = "not a web address: \"" + url + "\"";
        return false;
    }
    return SpawnOpener(url, error);
}

bool OpenFileInDesktop(const std::string& path, std::string* error)
{
    struct stat info {};
    // An absolute path never reads as an option of the opener.
    if (path.empty() || path[0] != '/' || path.find_first_of("\r\n") != std::string::npos ||
        stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = "not an existing file given by an absolute path: \"" + path + "\"";
        return false;
    }
    return SpawnOpener(path, error);
}

} // namespace platform
