#include "platform/file/ReadFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a regular file";
}

} // namespace

ReadableFile::~ReadableFile()
{
    Close();
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : m_fd(other.m_fd), m_size(other.m_size), m_maxBytes(other.m_maxBytes),
      m_failure(other.m_failure)
{
    other.m_fd = -1;
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.m_fd;
        m_size = other.m_size;
        m_maxBytes = other.m_maxBytes;
        m_failure = other.m_failure;
        other.m_fd = -1;
    }
    return *this;
}

void ReadableFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool ReadableFile::Open(const std::string& path, const ReadOptions& options, std::string* error)
{
    Close();
    m_size = 0;
    m_maxBytes = options.maxBytes;
    m_failure = ReadFailure::None;
    auto fail = [&](ReadFailure why, const std::string& text) {
        Close();
        m_failure = why;
        if (error)
            *error = text;
        return false;
    };
    if (path.empty())
        return fail(ReadFailure::Missing, "has an empty name");
    int flags = (options.writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (options.noFollow)
        flags |= O_NOFOLLOW;
    m_fd = ::open(path.c_str(), flags);
    if (m_fd < 0) {
        int saved = errno;
        if (saved == ENOENT || saved == ENOTDIR)
            return fail(ReadFailure::Missing, "does not exist");
        if (saved == ELOOP && options.noFollow)
            return fail(ReadFailure::Link, "is a symbolic link");
        if (saved == EISDIR)
            return fail(ReadFailure::NotRegular, "is a folder");
        if (saved == ENXIO)
            return fail(ReadFailure::NotRegular, "is a socket or a device without its driver");
        return fail(ReadFailure::Unreadable, std::string("cannot be opened: ") + std::strerror(saved));
    }
    struct stat info = {};
    if (::fstat(m_fd, &info) != 0)
        return fail(ReadFailure::Unreadable, std::string("cannot be examined: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return fail(ReadFailure::NotRegular, std::string("is ") + KindOf(info.st_mode) + ", not a regular file");
    m_size = static_cast<uint64_t>(info.st_size);
    if (m_size > options.maxBytes)
        return fail(ReadFailure::TooLarge, "is " + std::to_string(m_size) + " bytes, more than the " +
            std::to_string(options.maxBytes) + " allowed");
    // A regular file never blocks; the flag goes so stdio and readers see ordinary I/O.
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool ReadableFile::ReadAll(std::string* bytes, std::string* error)
{
    bytes->clear();
    auto fail = [&](ReadFailure why, const std::string& text) {
        bytes->clear();
        m_failure = why;
        if (error)
            *error = text;
        return false;
    };
    if (m_fd < 0)
        return fail(ReadFailure::Unreadable, "is not open");
    auto readSome = [&](char* at, size_t count, ssize_t* got) {
        do
            *got = ::read(m_fd, at, count);
        while (*got < 0 && errno == EINTR);
        return *got >= 0;
    };
    // The size fstat gave in one go; then whatever the file grew by since, within the bound.
    bytes->resize(static_cast<size_t>(m_size));
    size_t done = 0;
    ssize_t got = 0;
    while (done < bytes->size()) {
        if (!readSome(&(*bytes)[done], bytes->size() - done, &got))
            return fail(ReadFailure::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done < bytes->size()) {
        bytes->resize(done);
        return true;
    }
    char chunk[65536];
    for (;;) {
        if (!readSome(chunk, sizeof chunk, &got))
            return fail(ReadFailure::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        if (got == 0)
            return true;
        if (static_cast<uint64_t>(got) > m_maxBytes - bytes->size())
            return fail(ReadFailure::TooLarge,
                "grew past the " + std::to_string(m_maxBytes) + " bytes allowed while it was read");
        bytes->append(chunk, static_cast<size_t>(got));
    }
}

std::FILE* ReadableFile::ReleaseToStream(const char* mode)
{
    if (m_fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(m_fd, mode);
    if (!file) {
        Close();
        return nullptr;
    }
    m_fd = -1;
    return file;
}

bool ReadWholeFile(const std::string& path, const ReadOptions& options, std::string* bytes, std::string* error,
    ReadFailure* failure)
{
    ReadableFile file;
    bool ok = file.Open(path, options, error) && file.ReadAll(bytes, error);
    if (failure)
        *failure = file.Failure();
    if (!ok)
        bytes->clear();
    return ok;
}

std::string RealPath(const std::string& path)
{
    char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string out(resolved);
    std::free(resolved);
    return out;
}

bool IsInsideFolder(const std::string& folder, const std::string& path)
{
    if (folder.empty() || path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

} // namespace platform
