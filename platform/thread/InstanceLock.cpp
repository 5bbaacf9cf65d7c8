#include "platform/thread/InstanceLock.h"

#include "platform/paths/Paths.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/time.h>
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

// A caller that connects and then says nothing must not hold the listener up.
void SetReceiveTimeout(int fd, int milliseconds)
{
    timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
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
    m_wakeFd = eventfd(0, EFD_CLOEXEC);
    if (m_wakeFd >= 0)
        m_listener = std::thread([this] { Listen(); });
}

InstanceLock::~InstanceLock()
{
    if (m_listener.joinable()) {
        uint64_t one = 1;
        if (write(m_wakeFd, &one, sizeof one) != sizeof one) {
            // eventfd writes of 8 bytes only fail on overflow, which one write cannot cause
        }
        m_listener.join();
    }
    if (m_wakeFd >= 0)
        close(m_wakeFd);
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
    if (sent) {
        // The running copy answers once it has counted the call; its answer, its closing
        // the connection or the time-out all end the wait.
        SetReceiveTimeout(fd, 2000);
        char answer = 0;
        if (read(fd, &answer, 1) < 0) {
            // no answer in time: the call was still delivered
        }
    }
    close(fd);
    return sent;
}

bool InstanceLock::TakeNotification()
{
    return m_notifications.exchange(0, std::memory_order_acq_rel) != 0;
}

void InstanceLock::Listen()
{
    pollfd watched[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents)
            return;
        if (!(watched[0].revents & POLLIN))
            continue;
        int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue; // the caller gave up before we took it
        SetReceiveTimeout(fd, 250);
        char message = 0;
        if (read(fd, &message, 1) == 1) {
            m_notifications.fetch_add(1, std::memory_order_acq_rel);
            if (write(fd, "A", 1) != 1) {
                // the caller has gone; it was counted all the same
            }
        }
        close(fd);
    }
}

} // namespace platform
