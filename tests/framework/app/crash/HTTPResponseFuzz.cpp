// Responses from outside: a server of the harness's own on 127.0.0.1 answers the report
// transfer's request with the input's bytes and closes, and the transfer reads them as it
// reads the report server. Whatever the bytes, it ends with one of its results, keeps the
// body inside its cap, and only a 200 response with its body whole counts as done.
#include "framework/app/crash/HTTPTransfer.h"
#include "platform/system/DebugOutput.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Brio::HTTPTransfer;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

const char kRequest[] = "POST /report HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";

int ListenLoopback(uint16_t* port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Check(fd >= 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    Check(bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && listen(fd, 16) == 0);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// Takes the request whole (so that closing sends no reset), answers and closes.
void Serve(int listenFd, const uint8_t* data, size_t size)
{
    pollfd p{listenFd, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1)
        return;
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    size_t got = 0;
    char buffer[256];
    while (got < sizeof(kRequest) - 1) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 5000) != 1)
            break;
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    shutdown(fd, SHUT_WR);
    close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static uint16_t port = 0;
    static int listenFd = [] {
        platform::SetDebugSink([](const std::string&) {});
        return ListenLoopback(&port);
    }();
    static HTTPTransfer transfer;

    // Caps small enough for the inputs to reach them.
    HTTPTransfer::Limits limits;
    limits.connectMs = 5000;
    limits.ioMs = 5000;
    limits.totalMs = 8000;
    limits.maxHeaderBytes = 1024;
    limits.maxBodyBytes = 2048;
    transfer.SetLimits(limits);

    std::thread server(Serve, listenFd, data, size);
    transfer.SendRequest("http://127.0.0.1:" + std::to_string(port) + "/report", kRequest);
    while (transfer.IsRunning())
        usleep(50);
    server.join();

    int result = transfer.GetResultCode();
    std::string body = transfer.GetContent();
    Check(body.size() <= limits.maxBodyBytes && body.size() <= size);
    switch (result) {
    case HTTPTransfer::RESULT_DONE:
        // A response that ended well began with a 200 status line.
        Check(size >= 12 && std::memcmp(data, "HTTP/1.", 7) == 0 && std::memcmp(data + 9, "200", 3) == 0);
        break;
    case HTTPTransfer::RESULT_NOT_FOUND:
        Check(size >= 12 && std::memcmp(data + 9, "404", 3) == 0);
        break;
    case HTTPTransfer::RESULT_HTTP_ERROR:
    case HTTPTransfer::RESULT_BAD_RESPONSE:
        break;
    default:
        // The server is always there and always answers: nothing else may come out.
        std::abort();
    }
    // Each input ends with its worker joined, so that nothing it allocated outlives it.
    transfer.Reset();
    return 0;
}
