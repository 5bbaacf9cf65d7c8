#include "platform/file/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<long> g_failAfter{-1};
std::atomic<bool> g_fullDisk{false};
std::atomic<unsigned> g_tempCounter{0};

struct BudgetCookie
{
    int fd;
    long left;
};

ssize_t BudgetWrite(void* cookie, const char* data, size_t size)
{
    auto* c = static_cast<BudgetCookie*>(cookie);
    if (c->left <= 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t allowed = size < static_cast<size_t>(c->left) ? size : static_cast<size_t>(c->left);
    ssize_t n = ::write(c->fd, data, allowed);
    if (n > 0)
        c->left -= n;
    return n;
}

int BudgetClose(void* cookie)
{
    delete static_cast<BudgetCookie*>(cookie);
    return 0;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Reason(const std::string& what, const std::string& path)
{
    return what + " \"" + path + "\": " + std::strerror(errno);
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A writer's temporary file for `name` is "<name>.tmp<pid>-<counter>"; the pid, or 0
// when `entry` is not such a name.
long TemporaryOwner(const std::string& entry, const std::string& name)
{
    const std::string lead = name + ".tmp";
    if (entry.size() <= lead.size() || entry.compare(0, lead.size(), lead) != 0)
        return 0;
    size_t pos = lead.size();
    long pid = 0;
    size_t digits = 0;
    for (; pos < entry.size() && entry[pos] >= '0' && entry[pos] <= '9' && digits < 10; ++pos, ++digits)
        pid = pid * 10 + (entry[pos] - '0');
    if (digits == 0 || pos >= entry.size() || entry[pos] != '-')
        return 0;
    size_t counter = ++pos;
    for (; pos < entry.size() && entry[pos] >= '0' && entry[pos] <= '9'; ++pos) {
    }
    if (pos == counter || pos != entry.size() || pos - counter > 10)
        return 0;
    return pid;
}

bool ProcessRuns(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A writer that has just made its file may not hold it yet.
constexpr time_t kFreshTemporarySeconds = 60;

} // namespace

void AtomicFileWriter::FailWritesAfterForTesting(long bytes)
{
    g_failAfter.store(bytes);
}

void AtomicFileWriter::SimulateFullDiskForTesting(bool on) { g_fullDisk.store(on); }

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error, FileAccess access)
{
    Discard();
    m_path = path;
    const mode_t mode = access == FileAccess::Private ? 0600 : 0644;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (error)
            *error = Reason("cannot create a file beside", path);
        m_temp.clear();
        return false;
    }
    // Held until the file is renamed or removed: RemoveStaleTemporaries leaves it alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat old;
    if (access == FileAccess::Private)
        fchmod(fd, 0600); // whatever the file it replaces allowed
    else if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07775 & ~static_cast<mode_t>(S_IWOTH));

    long budget = g_fullDisk.load() ? 0 : g_failAfter.exchange(-1);
    if (budget >= 0) {
        cookie_io_functions_t io{};
        io.write = BudgetWrite;
        io.close = BudgetClose;
        m_file = fopencookie(new BudgetCookie{fd, budget}, "wb", io);
    } else {
        m_file = fdopen(fd, "wb");
    }
    if (!m_file) {
        if (error)
            *error = Reason("cannot write", m_temp);
        ::close(fd);
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_fd = fd;
    return true;
}

bool AtomicFileWriter::Write(const void* data, size_t size)
{
    return m_file && (size == 0 || std::fwrite(data, 1, size, m_file) == size);
}

bool AtomicFileWriter::Commit(std::string* error)
{
    if (!m_file) {
        if (error)
            *error = "no file is open for \"" + m_path + "\"";
        return false;
    }
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    if (!ok && error)
        *error = Reason("cannot write", m_path);
    if (ok && fsync(m_fd) != 0) {
        ok = false;
        if (error)
            *error = Reason("cannot flush", m_path);
    }
    // Renamed while still open and held, so that no cleaner takes it in between; the
    // bytes are on the disk already, so closing cannot lose them.
    if (ok && std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        ok = false;
        if (error)
            *error = Reason("cannot replace", m_path);
    }
    bool cookie = fileno(m_file) < 0;
    std::fclose(m_file);
    if (cookie)
        ::close(m_fd);
    m_file = nullptr;
    m_fd = -1;
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return false;
    }
    m_temp.clear();
    // The rename lives in the folder's own data; sync it so it survives a power cut.
    int dir = ::open(FolderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Discard()
{
    if (m_file) {
        bool cookie = fileno(m_file) < 0;
        std::fclose(m_file);
        if (cookie)
            ::close(m_fd);
        m_file = nullptr;
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

int AtomicFileWriter::RemoveStaleTemporaries(const std::string& path)
{
    const std::string name = NameOf(path);
    if (name.empty())
        return 0;
    DIR* folder = ::opendir(FolderOf(path).c_str());
    if (!folder)
        return 0;
    const int dir = ::dirfd(folder);
    const time_t now = std::time(nullptr);
    int removed = 0;
    while (dirent* entry = ::readdir(folder)) {
        long pid = TemporaryOwner(entry->d_name, name);
        if (pid == 0)
            continue;
        int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            (!ProcessRuns(pid) || now - st.st_mtime > kFreshTemporarySeconds);
        if (stale && ::unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(folder);
    return removed;
}

} // namespace platform
