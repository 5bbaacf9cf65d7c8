#include "framework/app/crash/HTTPTransfer.h"

#include "framework/app/StringUtils.h"

#include "platform/net/TcpClient.h"
#include "platform/system/DebugOutput.h"
#include "platform/time/Time.h"

#include <cctype>

namespace Brio {

namespace {

std::atomic<int> g_nextTransferId{1};

constexpr size_t kReadSize = 256;
constexpr size_t kMaxChunkLine = 1024;

bool EqualsNoCase(const std::string& a, const char* b)
{
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ParseDecimal(const std::string& text, uint64_t limit, uint64_t* out)
{
    if (text.empty() || text.size() > 19)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > limit)
        return false;
    *out = v;
    return true;
}

// Reads a response as its bytes arrive. Consumed bytes leave the buffer, so what is
// held never exceeds one read beyond the caps.
class ResponseReader
{
public:
    enum State { kMore, kDone, kFailed };

    explicit ResponseReader(const HTTPTransfer::Limits& limits) : m_limits(limits) {}

    State Feed(const char* data, size_t size)
    {
        m_buffer.append(data, size);
        return Process();
    }

    // The connection closed: whatever the body has so far stands.
    State Closed() const
    {
        if (!m_headersDone)
            return m_statusSeen ? kDone : Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
        return kDone;
    }

    int Failure() const { return m_failure; }
    std::string& Content() { return m_content; }
    uint64_t ContentLength() const { return m_contentLength; }

private:
    State Fail(int result) const
    {
        m_failure = result;
        return kFailed;
    }

    State Process()
    {
        while (!m_headersDone) {
            size_t eol = m_buffer.find("\r\n");
            if (eol == std::string::npos) {
                if (m_headerBytes + m_buffer.size() > m_limits.maxHeaderBytes)
                    return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
                return kMore;
            }
            m_headerBytes += eol + 2;
            if (m_headerBytes > m_limits.maxHeaderBytes)
                return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
            std::string line = m_buffer.substr(0, eol);
            m_buffer.erase(0, eol + 2);
            State s = HeaderLine(line);
            if (s != kMore)
                return s;
        }
        return m_chunked ? ChunkedBody() : PlainBody();
    }

    State HeaderLine(const std::string& line)
    {
        if (!m_statusSeen) {
            // "HTTP/1.x 200 ...": anything shorter or otherwise is not a response.
            if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ')
                return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
            std::string status = line.substr(9, 3);
            for (char c : status) {
                if (c < '0' || c > '9')
                    return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
            }
            m_statusSeen = true;
            if (status == "404")
                return Fail(HTTPTransfer::RESULT_NOT_FOUND);
            if (status != "200")
                return Fail(HTTPTransfer::RESULT_HTTP_ERROR);
            return kMore;
        }
        if (line.empty()) {
            m_headersDone = true;
            return kMore;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            return kMore;
        std::string name = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(name, "Transfer-Encoding")) {
            m_chunked = !EqualsNoCase(value, "identity");
        } else if (EqualsNoCase(name, "Content-Length")) {
            uint64_t length = 0;
            if (!ParseDecimal(value, m_limits.maxBodyBytes, &length))
                return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
            m_contentLength = length;
            m_lengthKnown = true;
        }
        return kMore;
    }

    State Take(size_t n)
    {
        if (m_content.size() + n > m_limits.maxBodyBytes)
            return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
        m_content.append(m_buffer, 0, n);
        m_buffer.erase(0, n);
        return kMore;
    }

    State PlainBody()
    {
        if (!m_lengthKnown)
            return Take(m_buffer.size());
        uint64_t missing = m_contentLength - m_content.size();
        size_t n = m_buffer.size() < missing ? m_buffer.size() : static_cast<size_t>(missing);
        if (Take(n) == kFailed)
            return kFailed;
        return m_content.size() >= m_contentLength ? kDone : kMore;
    }

    State ChunkedBody()
    {
        for (;;) {
            if (m_chunkLeft == 0 && !m_awaitChunkEnd) {
                size_t eol = m_buffer.find("\r\n");
                if (eol == std::string::npos)
                    return m_buffer.size() > kMaxChunkLine ? Fail(HTTPTransfer::RESULT_BAD_RESPONSE) : kMore;
                std::string line = m_buffer.substr(0, eol);
                m_buffer.erase(0, eol + 2);
                size_t semicolon = line.find(';');
                line = Trim(line.substr(0, semicolon));
                // A size that is not a positive hexadecimal number ends the body.
                uint64_t size = 0;
                if (line.empty() || line.size() > 15)
                    return kDone;
                for (char c : line) {
                    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                        : -1;
                    if (digit < 0)
                        return kDone;
                    size = size * 16 + static_cast<uint64_t>(digit);
                }
                if (size == 0)
                    return kDone;
                if (size > m_limits.maxBodyBytes)
                    return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
                m_chunkLeft = size;
            }
            if (m_chunkLeft > 0) {
                size_t n = m_buffer.size() < m_chunkLeft ? m_buffer.size() : static_cast<size_t>(m_chunkLeft);
                if (Take(n) == kFailed)
                    return kFailed;
                m_chunkLeft -= n;
                if (m_chunkLeft > 0)
                    return kMore;
                m_awaitChunkEnd = true;
            }
            // Every chunk ends with CR LF; wait for both bytes rather than skip past the data.
            if (m_buffer.size() < 2)
                return kMore;
            if (m_buffer.compare(0, 2, "\r\n") != 0)
                return Fail(HTTPTransfer::RESULT_BAD_RESPONSE);
            m_buffer.erase(0, 2);
            m_awaitChunkEnd = false;
        }
    }

    const HTTPTransfer::Limits& m_limits;
    std::string m_buffer;
    std::string m_content;
    size_t m_headerBytes = 0;
    bool m_statusSeen = false;
    bool m_headersDone = false;
    bool m_chunked = false;
    bool m_lengthKnown = false;
    uint64_t m_contentLength = 0;
    uint64_t m_chunkLeft = 0;
    bool m_awaitChunkEnd = false;
    mutable int m_failure = HTTPTransfer::RESULT_DONE;
};

bool ValidHostName(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return false;
    }
    return true;
}

} // namespace

HTTPTransfer& CrashReportTransfer()
{
    static HTTPTransfer transfer;
    return transfer;
}

HTTPTransfer::HTTPTransfer() : m_transferId(g_nextTransferId++) {}

HTTPTransfer::~HTTPTransfer()
{
    m_stopRequested = true;
    m_aborted = true;
    JoinWorker();
}

void HTTPTransfer::JoinWorker()
{
    if (m_thread.joinable())
        m_thread.join();
    m_threadRunning = false;
}

void HTTPTransfer::WaitFinished()
{
    while (m_running)
        platform::SleepMs(20);
}

void HTTPTransfer::Abort()
{
    m_stopRequested = true;
    m_aborted = true;
}

void HTTPTransfer::Reset()
{
    if (m_threadRunning) {
        Abort();
        WaitFinished();
    }
    JoinWorker();
    m_transferId = g_nextTransferId++;
    m_result = RESULT_NOT_STARTED;
    {
        std::lock_guard<std::mutex> guard(m_contentLock);
        m_content.clear();
        m_contentLength = 0;
    }
    m_url.clear();
    m_request.clear();
    m_path.clear();
    m_stopRequested = false;
    m_aborted = false;
}

void HTTPTransfer::PrepareUrl(const std::string& url)
{
    Reset();
    m_transferId = g_nextTransferId++;
    m_url = url;
    m_result = RESULT_NOT_COMPLETED;
    m_port = 80;
    m_protocol.clear();

    size_t hostStart = 0;
    size_t slashes = url.find("//");
    if (slashes != std::string::npos) {
        m_protocol = url.substr(0, slashes > 0 ? slashes - 1 : 0);
        hostStart = slashes + 2;
    }
    size_t slash = url.find('/', hostStart);
    if (slash == std::string::npos) {
        m_host = url.substr(hostStart);
        m_path = "/";
    } else {
        m_host = url.substr(hostStart, slash - hostStart);
        m_path = url.substr(slash);
    }
    size_t colon = m_host.find(':');
    if (colon != std::string::npos) {
        int port = 0;
        std::string digits = m_host.substr(colon + 1);
        // A port that is not a number in range leaves no port to connect to.
        if (!StringToInt(digits, &port) || port < 1 || port > 65535)
            port = 0;
        m_port = port;
        m_host = m_host.substr(0, colon);
    }
}

std::string HTTPTransfer::GetContent() const
{
    std::lock_guard<std::mutex> guard(m_contentLock);
    return m_content;
}

int HTTPTransfer::GetContentLength() const
{
    std::lock_guard<std::mutex> guard(m_contentLock);
    return m_contentLength;
}

void HTTPTransfer::SendRequest(const std::string& url, const std::string& request)
{
    PrepareUrl(url);
    m_request = request;
    m_running = true;
    m_threadRunning = true;
    try {
        m_thread = std::thread([this] { Worker(); });
    } catch (const std::system_error& e) {
        platform::DebugOutput(std::string("The report transfer could not start a thread: ") + e.what() + "\n");
        m_result = RESULT_SOCKET_ERROR;
        m_running = false;
        m_threadRunning = false;
    }
}

void HTTPTransfer::Fail(Result result)
{
    int expected = RESULT_NOT_COMPLETED;
    m_result.compare_exchange_strong(expected, result);
    m_aborted = true;
}

void HTTPTransfer::Worker()
{
    Transfer();
    if (m_stopRequested) {
        m_result = RESULT_ABORTED;
        m_aborted = true;
    } else {
        int expected = RESULT_NOT_COMPLETED;
        m_result.compare_exchange_strong(expected, RESULT_DONE);
    }
    m_threadRunning = false;
    m_running = false;
}

// The connection, the request and the response; all it holds is released when it
// returns, so a transfer that says it is done holds nothing but its content.
void HTTPTransfer::Transfer()
{
    platform::TcpClient client;
    const Limits limits = m_limits;

    if (!ValidHostName(m_host) || m_port == 0) {
        Fail(RESULT_INVALID_ADDR);
    } else if (!m_aborted) {
        platform::NetResult r = client.Connect(m_host, static_cast<uint16_t>(m_port), limits.connectMs, &m_aborted);
        if (r == platform::NetResult::BadHost)
            Fail(RESULT_INVALID_ADDR);
        else if (r == platform::NetResult::SocketError)
            Fail(RESULT_SOCKET_ERROR);
        else if (r == platform::NetResult::ConnectFailed)
            Fail(RESULT_CONNECT_FAIL);
        if (r != platform::NetResult::Ok && m_result == RESULT_NOT_COMPLETED)
            m_aborted = true;
    }

    size_t sentTotal = 0;
    while (!m_aborted && sentTotal < m_request.size()) {
        size_t sent = 0;
        platform::NetResult r =
            client.Send(m_request.data() + sentTotal, m_request.size() - sentTotal, &sent, limits.ioMs, &m_aborted);
        if (r == platform::NetResult::Ok)
            sentTotal += sent;
        else if (r != platform::NetResult::Stopped)
            Fail(RESULT_SEND_FAIL);
    }

    uint32_t start = platform::GetTickCount();
    ResponseReader reader(limits);
    while (!m_aborted) {
        uint32_t elapsed = platform::GetTickCount() - start;
        if (elapsed >= limits.totalMs) {
            Fail(RESULT_TIMED_OUT);
            break;
        }
        uint32_t wait = limits.totalMs - elapsed < limits.ioMs ? limits.totalMs - elapsed : limits.ioMs;
        char data[kReadSize];
        size_t received = 0;
        platform::NetResult r = client.Receive(data, sizeof(data), &received, wait, &m_aborted);
        ResponseReader::State state = ResponseReader::kMore;
        if (r == platform::NetResult::Ok) {
            state = reader.Feed(data, received);
        } else if (r == platform::NetResult::Closed) {
            state = reader.Closed();
            if (state == ResponseReader::kMore)
                state = ResponseReader::kDone;
        } else if (r == platform::NetResult::TimedOut) {
            Fail(RESULT_TIMED_OUT);
            break;
        } else if (r == platform::NetResult::SocketError) {
            Fail(RESULT_SOCKET_ERROR);
            break;
        } else {
            break;
        }
        if (state == ResponseReader::kFailed) {
            Fail(static_cast<Result>(reader.Failure()));
            break;
        }
        if (state == ResponseReader::kDone)
            break;
    }
    client.Close();
    {
        std::lock_guard<std::mutex> guard(m_contentLock);
        m_content.swap(reader.Content());
        m_contentLength = static_cast<int>(reader.ContentLength());
    }
}

} // namespace Brio
