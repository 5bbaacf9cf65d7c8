#pragma once
// Sends one prepared HTTP/1.x request on a worker thread and collects the response
// body; the caller polls the result code. Bodies may be sized by "Content-Length",
// chunked, or end with the connection. Any status but 200 is a failure, so a redirect
// is never followed. Every wait is bounded, and the response's header and body sizes
// are capped, so a broken or hostile server can neither hang nor flood the caller.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Brio {

class HTTPTransfer
{
public:
    enum Result {
        RESULT_DONE = 0,
        RESULT_NOT_STARTED = 1,   // idle
        RESULT_NOT_COMPLETED = 2, // in progress
        RESULT_NOT_FOUND = 3,     // status 404
        RESULT_HTTP_ERROR = 4,    // any other status but 200
        RESULT_ABORTED = 5,       // stopped on request
        RESULT_SOCKET_ERROR = 6,
        RESULT_INVALID_ADDR = 7,  // the host could not be resolved (or is not a host name)
        RESULT_CONNECT_FAIL = 8,  // refused, unreachable or past the connect deadline
        RESULT_SEND_FAIL = 9,
        RESULT_TIMED_OUT = 10,    // the response did not come within its time-outs
        RESULT_BAD_RESPONSE = 11, // not HTTP, broken framing, or larger than the caps
    };

    struct Limits
    {
        uint32_t connectMs = 10000;   // deadline for the connection
        uint32_t ioMs = 15000;        // longest wait for one read or write
        uint32_t totalMs = 60000;     // the whole response, from the first byte sent
        size_t maxHeaderBytes = 64 * 1024;
        size_t maxBodyBytes = 4 * 1024 * 1024;
    };

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Resets, splits the url, stores the request and starts the worker.
    void SendRequest(const std::string& url, const std::string& request);
    void PrepareUrl(const std::string& url);
    // Stops a running worker and waits for it; the transfer is then idle.
    void Reset();
    void WaitFinished();
    // Asks a running transfer to stop; it ends with RESULT_ABORTED.
    void Abort();

    int GetResultCode() const { return m_result.load(); }
    // The body; read it only once the result has left RESULT_NOT_COMPLETED.
    std::string GetContent() const;
    int GetContentLength() const;
    int GetTransferId() const { return m_transferId; }
    bool IsRunning() const { return m_running.load(); }

    void SetLimits(const Limits& limits) { m_limits = limits; }
    const Limits& GetLimits() const { return m_limits; }

    const std::string& GetProtocol() const { return m_protocol; }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }
    const std::string& GetPath() const { return m_path; }

private:
    void Worker();
    void Transfer();
    void Fail(Result result);
    void JoinWorker();

    int m_transferId = 0;
    std::string m_request;
    std::string m_url, m_protocol, m_host, m_path;
    int m_port = 80;
    Limits m_limits;

    mutable std::mutex m_contentLock;
    int m_contentLength = 0;
    std::string m_content;

    std::atomic<bool> m_running{false};
    std::atomic<bool> m_threadRunning{false};
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_result{RESULT_NOT_STARTED};
    std::thread m_thread;
};

// The one transfer the crash report uses.
HTTPTransfer& CrashReportTransfer();

} // namespace Brio
