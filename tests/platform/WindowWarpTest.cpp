// Warping the pointer headless: the window's queue sees an ordinary move.
#include "platform/window/Window.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Window, AWarpedPointerArrivesAsAMouseMove)
{
    ASSERT_TRUE(VideoInit());
    auto window = Window::Create(Window::Options{});
    ASSERT_NE(window, nullptr);
    WindowMessage m;
    while (PeekWindowMessage(&m)) {
    }
    window->WarpPointer(30, 40);
    bool moved = false;
    while (PeekWindowMessage(&m))
        if (m.window == window->Id() && m.message == kMsgMouseMove)
            moved = PointX(m.lParam) == 30 && PointY(m.lParam) == 40;
    EXPECT_TRUE(moved);
    int x = 0, y = 0;
    LastMousePosition(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    window.reset();
    VideoQuit();
}

} // namespace
} // namespace platform
