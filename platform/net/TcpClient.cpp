#include "platform/net/TcpClient.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

// How often a wait looks at the stop flag.
constexpr uint32_t kSliceMs = 100;

uint32_t NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

bool Stopping(const std::atomic<bool>* stop) { return stop && stop->load(); }

} // namespace

const char* NetResultName(NetResult result)
{
    switch (result) {
    case NetResult::Ok: return "ok";
    case NetResult::Stopped: return "stopped";
    case NetResult::BadHost: return "host not found";
    case NetResult::ConnectFailed: return "connection failed";
    case NetResult::SocketError: return "socket error";
    case NetResult::TimedOut: return "timed out";
    case NetResult::Closed: return "connection closed";
    }
    return "unknown";
}

TcpClient::~TcpClient() { Close(); }

void TcpClient::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

TcpClient::Ready TcpClient::Wait(bool readable, bool writable, uint32_t timeoutMs, const std::atomic<bool>* stop)
{
    uint32_t start = NowMs();
    for (;;) {
        if (Stopping(stop))
            return Ready::Stopped;
        uint32_t elapsed = NowMs() - start;
        if (elapsed >= timeoutMs)
            return Ready::TimedOut;
        uint32_t slice = timeoutMs - elapsed < kSliceMs ? timeoutMs - elapsed : kSliceMs;
        pollfd p{m_fd, static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0)), 0};
        int n = poll(&p, 1, static_cast<int>(slice));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            m_error = std::strerror(errno);
            return Ready::Failed;
        }
        if (n == 0)
            continue;
        // A hang-up with data still buffered is readable; the read tells the rest.
        if ((p.revents & (POLLERR | POLLNVAL)) && !(p.revents & POLLIN)) {
            int soError = 0;
            socklen_t len = sizeof(soError);
            getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            m_error = soError ? std::strerror(soError) : "socket error";
            return Ready::Failed;
        }
        return Ready::Yes;
    }
}

NetResult TcpClient::Connect(const std::string& host, uint16_t port, uint32_t deadlineMs,
    const std::atomic<bool>* stop)
{
    Close();
    m_error.clear();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (status != 0 || !found) {
        m_error = gai_strerror(status);
        return NetResult::BadHost;
    }

    uint32_t start = NowMs();
    NetResult result = NetResult::ConnectFailed;
    for (addrinfo* a = found; a; a = a->ai_next) {
        m_fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (m_fd < 0) {
            m_error = std::strerror(errno);
            result = NetResult::SocketError;
            continue;
        }
        if (connect(m_fd, a->ai_addr, a->ai_addrlen) == 0) {
            result = NetResult::Ok;
            break;
        }
        if (errno != EINPROGRESS) {
            m_error = std::strerror(errno);
            result = NetResult::ConnectFailed;
            Close();
            continue;
        }
        uint32_t elapsed = NowMs() - start;
        Ready ready = elapsed < deadlineMs ? Wait(false, true, deadlineMs - elapsed, stop) : Ready::TimedOut;
        if (ready == Ready::Yes) {
            int soError = 0;
            socklen_t len = sizeof(soError);
            if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0) {
                result = NetResult::Ok;
                break;
            }
            m_error = std::strerror(soError);
            result = NetResult::ConnectFailed;
        } else if (ready == Ready::Stopped) {
            result = NetResult::Stopped;
            Close();
            break;
        } else {
            if (ready == Ready::TimedOut)
                m_error = "no connection within the deadline";
            result = NetResult::ConnectFailed;
        }
        Close();
    }
    freeaddrinfo(found);
    if (result == NetResult::Ok) {
        int one = 1;
        setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    return result;
}

NetResult TcpClient::NotReady(Ready ready)
{
    if (ready == Ready::Stopped)
        return NetResult::Stopped;
    if (ready == Ready::TimedOut)
        return NetResult::TimedOut;
    return NetResult::SocketError;
}

NetResult TcpClient::Send(const void* data, size_t size, size_t* sent, uint32_t timeoutMs,
    const std::atomic<bool>* stop)
{
    *sent = 0;
    if (m_fd < 0)
        return NetResult::SocketError;
    for (;;) {
        Ready ready = Wait(false, true, timeoutMs, stop);
        if (ready != Ready::Yes)
            return NotReady(ready);
        // No SIGPIPE: a peer that went away is an error value, not the end of us.
        ssize_t n = send(m_fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            *sent = static_cast<size_t>(n);
            return NetResult::Ok;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        m_error = n < 0 ? std::strerror(errno) : "nothing could be sent";
        return NetResult::SocketError;
    }
}

NetResult TcpClient::Receive(void* buffer, size_t capacity, size_t* received, uint32_t timeoutMs,
    const std::atomic<bool>* stop)
{
    *received = 0;
    if (m_fd < 0)
        return NetResult::SocketError;
    for (;;) {
        Ready ready = Wait(true, false, timeoutMs, stop);
        if (ready != Ready::Yes)
            return NotReady(ready);
        ssize_t n = recv(m_fd, buffer, capacity, 0);
        if (n > 0) {
            *received = static_cast<size_t>(n);
            return NetResult::Ok;
        }
        if (n == 0)
            return NetResult::Closed;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            continue;
        m_error = std::strerror(errno);
        return NetResult::SocketError;
    }
}

} // namespace platform
