#include "platform/thread/FolderLock.h"

#include "platform/paths/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const std::string& folder, const std::string& name) : m_path(folder + "/" + SafeName(name))
{
    if (!CreateFolder(folder, &m_error))
        return;
    // Never through a link, never blocking on a pipe someone put there; a read-only file
    // (or folder) can still be locked through a read-only descriptor.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(m_path.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        m_error = "cannot open \"" + m_path + "\": " + std::strerror(errno);
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = "\"" + m_path + "\" is not a file";
        ::close(fd);
        return;
    }
    // Whoever made it, nobody else may write to it.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && st.st_uid == ::geteuid())
        ::fchmod(fd, st.st_mode & 0600);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_heldElsewhere = errno == EWOULDBLOCK;
        if (!m_heldElsewhere)
            m_error = "cannot lock \"" + m_path + "\": " + std::strerror(errno);
        ::close(fd);
        return;
    }
    m_fd = fd;
    // For whoever looks: the holder's process id. Nothing reads it back.
    if (::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace platform
