#pragma once
// A window of a given size with its presenter, as the display tests open one: both made
// or the test fails, naming what refused.

#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {

struct PresentedWindow
{
    std::unique_ptr<Window> window;
    std::unique_ptr<Presenter> presenter;
};

// Call through ASSERT_NO_FATAL_FAILURE: a failure leaves what could not be made null.
inline void OpenPresentedWindow(int width, int height, bool visible, PresentedWindow* out)
{
    std::string error;
    Window::Options options;
    options.width = width;
    options.height = height;
    options.visible = visible;
    out->window = Window::Create(options, &error);
    ASSERT_NE(out->window, nullptr) << error;
    out->presenter = Presenter::Create(*out->window, false, &error);
    ASSERT_NE(out->presenter, nullptr) << error;
}

} // namespace platform
