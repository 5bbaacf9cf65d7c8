// The transfer against servers of the test's own on 127.0.0.1: well-formed, broken,
// slow, silent and rude ones.
#include "framework/app/crash/HTTPTransfer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Brio::HTTPTransfer;
using namespace std::chrono_literals;

int ListenLoopback(int backlog, uint16_t* port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, backlog) != 0)
        return -1;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Accepts one connection and hands it to the handler. Every wait is bounded, so a
// client that never comes cannot hang the test.
class LoopbackServer
{
public:
    using Handler = std::function<void(int fd, LoopbackServer& server)>;

    explicit LoopbackServer(Handler handler)
    {
        m_listen = ListenLoopback(4, &m_port);
        m_thread = std::thread([this, handler] {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1)
                return;
            int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            handler(fd, *this);
            close(fd);
        });
    }
    ~LoopbackServer()
    {
        m_thread.join();
        close(m_listen);
    }

    std::string Url() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Reads the request: its headers and as much body as they announce.
    std::string ReadRequest(int fd)
    {
        std::string data;
        char buffer[4096];
        size_t need = std::string::npos;
        while (data.size() < need) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1)
                break;
            ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            data.append(buffer, static_cast<size_t>(n));
            size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos && need == std::string::npos) {
                size_t at = data.find("Content-Length: ");
                size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
                need = end + 4 + length;
            }
        }
        received = data;
        return data;
    }

    static void Send(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

    static void Reset(int fd)
    {
        linger hard{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    }

    std::string received;

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

const std::string kRequest = "GET / HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";

HTTPTransfer::Limits QuickLimits()
{
    HTTPTransfer::Limits limits;
    limits.connectMs = 2000;
    limits.ioMs = 2000;
    limits.totalMs = 4000;
    return limits;
}

int Transfer(HTTPTransfer& transfer, const std::string& url, const std::string& request = kRequest)
{
    transfer.SendRequest(url, request);
    transfer.WaitFinished();
    return transfer.GetResultCode();
}

struct ResponseCase
{
    const char* name;
    std::string response;
    bool byteByByte;
    int result;
    std::string content;
};

TEST(HTTPTransfer, ReadsResponsesAsTheyAreFramed)
{
    const ResponseCase cases[] = {
        {"length shorter than the data", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nHelloXY", false, 0, "Hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nHello\r\n6;x=1\r\n World\r\n0\r\n\r\n",
            false, 0, "Hello World"},
        {"chunked a byte at a time", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nHello\r\n0\r\n\r\n",
            true, 0, "Hello"},
        {"other encodings read as chunked", "HTTP/1.1 200 OK\r\ntransfer-encoding: gzip\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
            false, 0, "abc"},
        {"negative chunk size ends the body", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n-5\r\nxxxxx",
            false, 0, "abc"},
        {"chunk size not hexadecimal", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\nzz\r\nxx",
            false, 0, "abc"},
        {"chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcXY0\r\n\r\n",
            false, 11, ""},
        {"body until the connection closes", "HTTP/1.0 200 OK\r\n\r\nall of it", false, 0, "all of it"},
        {"closed before the announced length", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort", false, 0,
            "short"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, 3, ""},
        {"server error", "HTTP/1.1 500 Oops\r\n\r\n", false, 4, ""},
        {"redirect is not followed", "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\n", false, 4, ""},
        {"status line too short", "HTTP/1.1 20\r\n\r\n", false, 11, ""},
        {"not a response", "SSH-2.0-x\r\n\r\n", false, 11, ""},
        {"length that is not a number", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nHello", false, 11, ""},
        {"length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\nHello", false, 11, ""},
        {"chunks over the cap",
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n300\r\n" + std::string(0x300, 'x') + "\r\n300\r\n" +
                std::string(0x300, 'y') + "\r\n0\r\n\r\n",
            false, 11, ""},
        {"headers over the cap", "HTTP/1.1 200 OK\r\nX: " + std::string(3000, 'h') + "\r\n\r\n", false, 11, ""},
    };
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server([&c](int fd, LoopbackServer& s) {
            s.ReadRequest(fd);
            if (c.byteByByte) {
                for (char ch : c.response) {
                    LoopbackServer::Send(fd, std::string(1, ch));
                    std::this_thread::sleep_for(1ms);
                }
            } else {
                LoopbackServer::Send(fd, c.response);
            }
        });
        HTTPTransfer transfer;
        HTTPTransfer::Limits limits = QuickLimits();
        limits.maxBodyBytes = 1024;
        limits.maxHeaderBytes = 2048;
        transfer.SetLimits(limits);
        EXPECT_EQ(Transfer(transfer, server.Url()), c.result);
        if (c.result == 0) {
            EXPECT_EQ(transfer.GetContent(), c.content);
        }
        EXPECT_EQ(server.received, kRequest);
    }
}

TEST(HTTPTransfer, AnEmptyBodyEndsWithoutWaitingForTheClose)
{
    // The server keeps the connection open past the whole time allowed.
    LoopbackServer server([](int fd, LoopbackServer& s) {
        s.ReadRequest(fd);
        LoopbackServer::Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        std::this_thread::sleep_for(1500ms);
    });
    HTTPTransfer transfer;
    HTTPTransfer::Limits limits = QuickLimits();
    limits.totalMs = 1000;
    transfer.SetLimits(limits);
    EXPECT_EQ(Transfer(transfer, server.Url()), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(transfer.GetContent(), "");
}

TEST(HTTPTransfer, SilentAndSlowServersRunIntoTheTimeOuts)
{
    {
        LoopbackServer silent([](int fd, LoopbackServer& s) {
            s.ReadRequest(fd);
            std::this_thread::sleep_for(800ms);
        });
        HTTPTransfer transfer;
        HTTPTransfer::Limits limits = QuickLimits();
        limits.ioMs = 300;
        transfer.SetLimits(limits);
        transfer.SendRequest(silent.Url(), kRequest);
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_COMPLETED);
        transfer.WaitFinished();
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_TIMED_OUT);
    }
    {
        // A byte now and then keeps each read alive, but not the whole response.
        LoopbackServer slow([](int fd, LoopbackServer& s) {
            s.ReadRequest(fd);
            std::string response = "HTTP/1.1 200 OK\r\n\r\n" + std::string(40, 'x');
            for (char ch : response) {
                if (send(fd, &ch, 1, MSG_NOSIGNAL) != 1)
                    return;
                std::this_thread::sleep_for(50ms);
            }
        });
        HTTPTransfer transfer;
        HTTPTransfer::Limits limits = QuickLimits();
        limits.ioMs = 500;
        limits.totalMs = 600;
        transfer.SetLimits(limits);
        EXPECT_EQ(Transfer(transfer, slow.Url()), HTTPTransfer::RESULT_TIMED_OUT);
    }
}

TEST(HTTPTransfer, ConnectionFailuresHaveTheirOwnResults)
{
    HTTPTransfer transfer;
    transfer.SetLimits(QuickLimits());
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_STARTED);

    // Not a host name: refused before any resolver is asked.
    EXPECT_EQ(Transfer(transfer, "no such host!"), HTTPTransfer::RESULT_INVALID_ADDR);
    EXPECT_EQ(Transfer(transfer, "127.0.0.1:99999"), HTTPTransfer::RESULT_INVALID_ADDR);

    // A port nobody listens on.
    uint16_t port = 0;
    int fd = ListenLoopback(1, &port);
    close(fd);
    EXPECT_EQ(Transfer(transfer, "127.0.0.1:" + std::to_string(port)), HTTPTransfer::RESULT_CONNECT_FAIL);

    // The server reads the request and then drops the connection hard.
    {
        LoopbackServer rude([](int fd, LoopbackServer& s) {
            s.ReadRequest(fd);
            LoopbackServer::Reset(fd);
        });
        EXPECT_EQ(Transfer(transfer, rude.Url()), HTTPTransfer::RESULT_SOCKET_ERROR);
    }
    // The server drops the connection while a large request is still being sent.
    {
        LoopbackServer rude([](int fd, LoopbackServer&) {
            // Once the request has begun to arrive, so that the connection surely stood.
            pollfd p{fd, POLLIN, 0};
            char buffer[4096];
            if (poll(&p, 1, 5000) == 1)
                recv(fd, buffer, sizeof(buffer), 0);
            LoopbackServer::Reset(fd);
        });
        EXPECT_EQ(Transfer(transfer, rude.Url(), kRequest + std::string(32 * 1024 * 1024, 'x')),
            HTTPTransfer::RESULT_SEND_FAIL);
    }
    transfer.Reset();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_STARTED);
}

TEST(HTTPTransfer, AConnectionThatNeverCompletesEndsAtTheDeadline)
{
    // A full accept queue drops new connection attempts, so connect waits.
    uint16_t port = 0;
    int listener = ListenLoopback(0, &port);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        fillers.push_back(fd);
    }
    std::this_thread::sleep_for(100ms);
    HTTPTransfer transfer;
    HTTPTransfer::Limits limits = QuickLimits();
    limits.connectMs = 400;
    transfer.SetLimits(limits);
    EXPECT_EQ(Transfer(transfer, "127.0.0.1:" + std::to_string(port)), HTTPTransfer::RESULT_CONNECT_FAIL);
    for (int fd : fillers)
        close(fd);
    close(listener);
}

TEST(HTTPTransfer, StoppingWhileSendingEndsAsAborted)
{
    // The server takes the connection but never reads, so the send backs up.
    LoopbackServer deaf([](int, LoopbackServer&) { std::this_thread::sleep_for(1500ms); });
    HTTPTransfer transfer;
    transfer.SetLimits(QuickLimits());
    transfer.SendRequest(deaf.Url(), kRequest + std::string(32 * 1024 * 1024, 'x'));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_COMPLETED);
    transfer.Abort();
    transfer.WaitFinished();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

TEST(HTTPTransfer, SplitsTheUrlIntoHostPortAndPath)
{
    struct UrlCase
    {
        const char* url;
        const char* protocol;
        const char* host;
        int port;
        const char* path;
    };
    const UrlCase cases[] = {
        {"reports", "", "reports", 80, "/"},
        {"reports:8080/a/b", "", "reports", 8080, "/a/b"},
        {"http://reports.example:81/x", "http", "reports.example", 81, "/x"},
        {"http://reports.example", "http", "reports.example", 80, "/"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        HTTPTransfer transfer;
        transfer.PrepareUrl(c.url);
        EXPECT_EQ(transfer.GetProtocol(), c.protocol);
        EXPECT_EQ(transfer.GetHost(), c.host);
        EXPECT_EQ(transfer.GetPort(), c.port);
        EXPECT_EQ(transfer.GetPath(), c.path);
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_NOT_COMPLETED);
    }
}

} // namespace
