#include "platform/file/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<long> g_failAfter{-1};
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

} // namespace

void AtomicFileWriter::FailWritesAfterForTesting(long bytes)
{
    g_failAfter.store(bytes);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Open(const std::string& path, std::string* error)
{
    Discard();
    m_path = path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temp = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1));
        fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (error)
            *error = Reason("cannot create a file beside", path);
        m_temp.clear();
        return false;
    }
    struct stat old;
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07775 & ~static_cast<mode_t>(S_IWOTH));

    long budget = g_failAfter.exchange(-1);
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
    bool cookie = fileno(m_file) < 0;
    if (std::fclose(m_file) != 0 && ok) {
        ok = false;
        if (error)
            *error = Reason("cannot write", m_path);
    }
    if (cookie)
        ::close(m_fd);
    m_file = nullptr;
    m_fd = -1;
    if (ok && std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        ok = false;
        if (error)
            *error = Reason("cannot replace", m_path);
    }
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

} // namespace platform
