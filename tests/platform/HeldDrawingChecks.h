#pragma once
// The steps a drawing held in the window goes through (presents of named, unnamed and no
// changes, a resize out and back, another frame, the presenter going first), checked
// against what the window shows, however that is read.
#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/window/Window.h"
#include "tests/platform/PresentedWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace platform {

// A drawing held in the window is the window's pixels: each present shows it as drawn
// (named part, unnamed change, nothing), a resize moves it out with its contents before
// the window's pixels are made anew and shows it scaled, and the old size takes it in
// again. Another frame presented in the window moves it out first.
// `read` gives what the window shows, scaled as shown.
using ShownReader = std::function<bool(Window&, Presenter&, std::vector<uint32_t>*, int*, int*)>;

inline void ShowsAHeldDrawingAsDrawnThroughResizes(const ShownReader& read, const char* way = "")
{
    PresentedWindow opened;
    ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(37, 11, true, &opened));
    std::unique_ptr<Window>& window = opened.window;
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;
    ASSERT_TRUE(presenter->InSoftware()) << presenter->Choice();
    ASSERT_NE(presenter->Choice().find(way), std::string::npos) << presenter->Choice();
    std::shared_ptr<Surface> drawing = Surface::Create(37, 11, kFormatXRGB8888);
    ASSERT_TRUE(presenter->DrawInWindow(drawing));
    const SurfaceRect all{0, 0, 37, 11};
    std::mt19937 random(7);

    auto shownAsDrawn = [&](int scale) {
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        if (!read(*window, *presenter, &shown, &w, &h) || w != 37 * scale || h != 11 * scale)
            return -1;
        int wrong = 0;
        for (int y = 0; y < 11 * scale; ++y)
            for (int x = 0; x < 37 * scale; ++x) {
                Surface::ReadAccess access(*drawing);
                uint32_t pixel = 0;
                std::memcpy(&pixel, drawing->Pixels() + (y / scale) * drawing->Pitch() + (x / scale) * 4, 4);
                wrong += (shown[size_t(y) * w + x] & 0xFFFFFF) != (pixel & 0xFFFFFF);
            }
        return wrong;
    };
    drawing->Fill(nullptr, 0x00204060u);
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    EXPECT_TRUE(presenter->InWindow(*drawing));
    EXPECT_EQ(shownAsDrawn(1), 0);

    struct Step
    {
        const char* what;
        SurfaceRect drawn;
        bool named;
    };
    const Step steps[] = {
        {"a named part", {3, 2, 5, 4}, true},
        {"an unnamed part", {30, 9, 7, 2}, false},
        {"nothing", {0, 0, 0, 0}, false},
        {"nothing, named", {0, 0, 0, 0}, true},
    };
    for (const Step& step : steps) {
        if (step.drawn.width > 0)
            drawing->Fill(&step.drawn, random() & 0xFFFFFFu);
        ASSERT_TRUE(presenter->Present(*drawing, all, &error, step.named ? &step.drawn : nullptr)) << error;
        EXPECT_TRUE(presenter->InWindow(*drawing)) << step.what;
        EXPECT_EQ(shownAsDrawn(1), 0) << step.what;
    }

    window->Resize(74, 22);
    ASSERT_TRUE(presenter->Moved(SurfaceRect{0, 0, 74, 22}));
    ASSERT_TRUE(presenter->Present(*drawing, SurfaceRect{0, 0, 74, 22}, &error)) << error;
    EXPECT_FALSE(drawing->Borrowed());
    EXPECT_EQ(shownAsDrawn(2), 0) << "scaled after the resize";

    window->Resize(37, 11);
    SurfaceRect spot{0, 0, 1, 1};
    drawing->Fill(&spot, 0x00ABCDEFu);
    ASSERT_TRUE(presenter->Present(*drawing, all, &error, &spot)) << error;
    EXPECT_TRUE(presenter->InWindow(*drawing));
    EXPECT_EQ(shownAsDrawn(1), 0) << "back at its own size";

    auto other = Surface::Create(37, 11, kFormatXRGB8888);
    other->Fill(nullptr, 0x00FF0000u);
    ASSERT_TRUE(presenter->Present(*other, all, &error)) << error;
    EXPECT_FALSE(drawing->Borrowed());
    LockedSurface locked;
    ASSERT_EQ(drawing->Lock(&locked), SurfaceResult::Ok);
    uint32_t kept = 0;
    std::memcpy(&kept, locked.bits, 4);
    drawing->Unlock();
    EXPECT_EQ(kept & 0xFFFFFF, 0xABCDEFu);

    // The window goes before the drawing: the drawing keeps its pixels.
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    ASSERT_TRUE(drawing->Borrowed());
    presenter.reset();
    EXPECT_FALSE(drawing->Borrowed());
    EXPECT_EQ(drawing->Fill(nullptr, 0), SurfaceResult::Ok);
}

} // namespace platform
