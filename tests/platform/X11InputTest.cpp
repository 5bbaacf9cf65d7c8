// Input on a real X display (a private Xvfb server; skipped where none is installed): the
// window's queue reads the X connection only when something waits there, so an event
// that arrives around a present must still be where that check looks, and reach the game
// at its next peek.
#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/window/Window.h"
#include "tests/platform/PresentedWindow.h"
#include "tests/platform/XServer.h"

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Status) would rename its names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace platform {
namespace {

std::vector<WindowMessage> MovesOf(WindowId window)
{
    std::vector<WindowMessage> moves;
    WindowMessage m;
    while (PeekWindowMessage(&m))
        if (m.window == window && m.message == kMsgMouseMove)
            moves.push_back(m);
    return moves;
}

TEST(X11Input, AMoveTakenInByAPresentReachesTheNextPeek)
{
    XServer server;
    if (server.display.empty())
        GTEST_SKIP() << "no Xvfb to run on";
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    PresentedWindow opened;
    ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(64, 48, true, &opened));
    std::unique_ptr<Window>& window = opened.window;
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;
    ASSERT_TRUE(presenter->InSoftware()) << presenter->Choice();
    std::shared_ptr<Surface> drawing = Surface::Create(64, 48, kFormatXRGB8888);
    presenter->DrawInWindow(drawing);
    const SurfaceRect all{0, 0, 64, 48};
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    ASSERT_TRUE(presenter->InWindow(*drawing));

    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->Native()), &wm));
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    ::Display* other = XOpenDisplay(server.display.c_str());
    ASSERT_NE(other, nullptr);
    // Into the window first (the enter and focus settle), then a move inside it.
    XWarpPointer(other, 0, wm.info.x11.window, 0, 0, 0, 0, 5, 5);
    XSync(other, False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        MovesOf(window->Id());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    XWarpPointer(other, 0, wm.info.x11.window, 0, 0, 0, 0, 21, 13);
    XSync(other, False); // the server has sent the move on
    SurfaceRect spot{1, 1, 2, 2};
    drawing->Fill(&spot, 0x00FFFFFFu);
    ASSERT_TRUE(presenter->Present(*drawing, all, &error, &spot)) << error;
    // A present through the library's update reads the connection (what it read is in
    // Xlib's queue); the game's own image leaves it waiting on the connection. The queue
    // looks at both before it reads.
    pollfd input{ConnectionNumber(wm.info.x11.display), POLLIN, 0};
    EXPECT_TRUE(XEventsQueued(wm.info.x11.display, QueuedAlready) > 0 || poll(&input, 1, 0) > 0);
    const std::vector<WindowMessage> moves = MovesOf(window->Id());
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(PointX(moves.back().lParam), 21);
    EXPECT_EQ(PointY(moves.back().lParam), 13);

    XCloseDisplay(other);
}

} // namespace
} // namespace platform
