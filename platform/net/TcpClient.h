#pragma once
// A blocking-style TCP client for one request: the name is resolved with the system's
// resolver, the connection has a deadline, and every read and write waits at most its
// time-out. Waits are cut into short slices so that a stop flag set by another thread
// is seen within a tenth of a second. It knows nothing of HTTP: redirects and the like
// are the caller's business (and the report upload follows none).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class NetResult {
    Ok,
    Stopped,       // the stop flag was seen
    BadHost,       // the name could not be resolved
    ConnectFailed, // refused, unreachable, or the deadline passed
    SocketError,   // the socket could not be made, or failed while in use
    TimedOut,      // a read or write waited longer than its time-out
    Closed,        // the peer closed the connection (reads only)
};

const char* NetResultName(NetResult result);

class TcpClient
{
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    // Tries each address the name resolves to until one connects or the deadline ends.
    NetResult Connect(const std::string& host, uint16_t port, uint32_t deadlineMs,
        const std::atomic<bool>* stop = nullptr);
    // Sends some of the bytes (at least one on success) into *sent.
    NetResult Send(const void* data, size_t size, size_t* sent, uint32_t timeoutMs,
        const std::atomic<bool>* stop = nullptr);
    // Receives at most capacity bytes (at least one on success) into *received.
    NetResult Receive(void* buffer, size_t capacity, size_t* received, uint32_t timeoutMs,
        const std::atomic<bool>* stop = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The system's reason for the last failure, for the log.
    const std::string& LastError() const { return m_error; }

private:
    enum class Ready { Yes, TimedOut, Stopped, Failed };
    Ready Wait(bool readable, bool writable, uint32_t timeoutMs, const std::atomic<bool>* stop);
    // What a wait that ended without the socket ready means to the one who waited.
    static NetResult NotReady(Ready ready);

    int m_fd = -1;
    std::string m_error;
};

} // namespace platform
