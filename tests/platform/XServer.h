#pragma once
// A private X server (Xvfb) for one test, started from an argument vector, and the
// pixels a window shows on it read back from the server itself. Tests skip where no
// Xvfb is installed (display stays empty).
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

// A private X server for one test, started from an argument vector.
struct XServer
{
    pid_t pid = -1;
    std::string display;

    explicit XServer(const char* screen = "640x480x24")
    {
        int fds[2];
        if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 3);
            const int quiet = open("/dev/null", O_WRONLY); // its notes on display numbers in use
            dup2(quiet, 1);
            dup2(quiet, 2);
            // -noreset: a test opens and closes several connections in turn, and a server
            // that resets when its last client leaves refuses the next one meanwhile.
            const char* args[] = {"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
                screen, nullptr};
            execv(args[0], const_cast<char* const*>(args));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid > 0 && poll(&ready, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

// What the server shows in the window: 0xRRGGBB words for a 24-bit window at 32 bits a
// pixel (Xvfb's default screen), the pixels as they are for a 16-bit one; false when the
// window cannot be read.
inline bool ReadShownWindow(const std::string& display, uint32_t window, int width, int height,
    std::vector<uint32_t>* pixels)
{
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    bool read = false;
    if (c && !xcb_connection_has_error(c)) {
        xcb_get_image_reply_t* image = xcb_get_image_reply(c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(width),
                static_cast<uint16_t>(height), ~0u),
            nullptr);
        const int bytes = image && image->depth == 24 ? 4 : image && image->depth == 16 ? 2 : 0;
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        // Rows are padded to 32 bits.
        const size_t pitch = (static_cast<size_t>(width) * bytes + 3) / 4 * 4;
        if (bytes && static_cast<size_t>(xcb_get_image_data_length(image)) >= pitch * height) {
            pixels->assign(count, 0);
            const uint8_t* data = xcb_get_image_data(image);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    uint32_t p = 0;
                    std::memcpy(&p, data + y * pitch + x * bytes, bytes);
                    (*pixels)[static_cast<size_t>(y) * width + x] = bytes == 4 ? p & 0xFFFFFFu : p;
                }
            read = true;
        }
        free(image);
    }
    if (c)
        xcb_disconnect(c);
    return read;
}

} // namespace platform
