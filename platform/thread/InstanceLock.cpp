#include "platform/thread/InstanceLock.h"

#include "platform/paths/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

InstanceLock::InstanceLock(const std::string& name)
{
    std::string folder = RuntimeFolder();
    CreateFolder(folder);
    std::string base = folder + "/" + SafeName(name);
    m_lockPath = base + ".lock";
    m_socketPath = base + ".sock";

    int fd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_alreadyRunning = (errno == EWOULDBLOCK);
        close(fd);
        return;
    }
    m_lockFd = fd;

    // We hold the lock, so a socket file left behind is stale.
    unlink(m_socketPath.c_str());
    sockaddr_un address;
    if (!FillAddress(m_socketPath, address))
        return;
    int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return;
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listenFd, 4) != 0) {
        close(listenFd);
        return;
    }
    chmod(m_socketPath.c_str(), 0600);
    m_listenFd = listenFd;
}

InstanceLock::~InstanceLock()
{
    if (m_listenFd >= 0) {
        close(m_listenFd);
        unlink(m_socketPath.c_str());
    }
    if (m_lockFd >= 0)
        close(m_lockFd);
}

bool InstanceLock::NotifyRunning()
{
    sockaddr_un address;
    if (!FillAddress(m_socketPath, address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && write(fd, "N", 1) == 1;
    close(fd);
    return sent;
}

bool InstanceLock::TakeNotification()
{
    if (m_listenFd < 0)
        return false;
    bool any = false;
    for (;;) {
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        any = true;
        close(fd);
    }
    return any;
}

} // namespace platform
