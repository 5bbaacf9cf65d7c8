// Presenting in software on a real X display (a private Xvfb server; skipped where none
// is installed): the drawing lives in the game's own shared-memory image and what the
// window shows is read back from the server itself, so a put that is lost, torn, or
// read by the server after the game drew again shows as wrong pixels.
#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"
#include "tests/platform/HeldDrawingChecks.h"
#include "tests/platform/PresentedWindow.h"
#include "tests/platform/XServer.h"

#include <gtest/gtest.h>
// After the test framework: Xlib's macros (None, Status) would rename its names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr const char* kOwnImage = "the game's own shared-memory image";

class X11Present : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (server.display.empty())
            GTEST_SKIP() << "no Xvfb to run on";
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override { setenv("SDL_VIDEODRIVER", "dummy", 1); } // the next test's server is not this one

    uint32_t XWindowOf(Window& window)
    {
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.Native()), &wm) || wm.subsystem != SDL_SYSWM_X11)
            return 0;
        return static_cast<uint32_t>(wm.info.x11.window);
    }

    // The pixels of the drawing that the window does not show as they are.
    int Unlike(Window& window, Surface& drawing)
    {
        std::vector<uint32_t> shown;
        if (!ReadShownWindow(server.display, XWindowOf(window), drawing.Width(), drawing.Height(), &shown))
            return -1;
        Surface::ReadAccess access(drawing);
        int wrong = 0;
        for (int y = 0; y < drawing.Height(); ++y)
            for (int x = 0; x < drawing.Width(); ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, drawing.Pixels() + y * drawing.Pitch() + x * 4, 4);
                wrong += shown[size_t(y) * drawing.Width() + x] != (pixel & 0xFFFFFFu);
            }
        return wrong;
    }

    static void Noise(Surface& drawing, std::mt19937& random)
    {
        LockedSurface locked;
        ASSERT_EQ(drawing.Lock(&locked), SurfaceResult::Ok);
        for (int y = 0; y < locked.height; ++y)
            for (int x = 0; x < locked.width; ++x) {
                const uint32_t pixel = random() & 0xFFFFFFu;
                std::memcpy(locked.bits + y * locked.pitch + x * 4, &pixel, 4);
            }
        drawing.Unlock();
    }

    // A shown window and its presenter, which must show it from the game's own image.
    void OpenOwnImageWindow(int width, int height, PresentedWindow* out)
    {
        ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(width, height, true, out));
        ASSERT_NE(out->presenter->Choice().find(kOwnImage), std::string::npos) << out->presenter->Choice();
    }

    XServer server;
};

// Each present shows the frame whole once it returns, and nothing drawn after it until
// the next; a named rectangle shows what was drawn there.
TEST_F(X11Present, TheWindowShowsEachFrameAsPresentedAndNothingDrawnAfterIt)
{
    PresentedWindow opened;
    ASSERT_NO_FATAL_FAILURE(OpenOwnImageWindow(64, 48, &opened));
    std::unique_ptr<Window>& window = opened.window;
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;
    std::shared_ptr<Surface> drawing = Surface::Create(64, 48, kFormatXRGB8888);
    ASSERT_TRUE(presenter->DrawInWindow(drawing));
    const SurfaceRect all{0, 0, 64, 48};
    std::mt19937 random(31);

    Noise(*drawing, random);
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    ASSERT_TRUE(presenter->InWindow(*drawing));
    EXPECT_EQ(Unlike(*window, *drawing), 0) << "the first frame";

    // A second frame drawn at once after the present, and a third drawn over it unshown.
    Noise(*drawing, random);
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    auto second = Surface::Create(64, 48, kFormatXRGB8888);
    ASSERT_EQ(second->Blit(nullptr, *drawing, nullptr, false), SurfaceResult::Ok);
    Noise(*drawing, random);
    EXPECT_EQ(Unlike(*window, *second), 0) << "the second frame, with a third drawn over it";
    ASSERT_TRUE(presenter->Present(*drawing, all, &error)) << error;
    EXPECT_EQ(Unlike(*window, *drawing), 0) << "the third frame";

    const SurfaceRect named[] = {{0, 0, 1, 1}, {63, 47, 1, 1}, {10, 5, 33, 2}, {0, 20, 64, 28}, {-4, -4, 8, 8}};
    for (const SurfaceRect& part : named) {
        drawing->Fill(&part, random() & 0xFFFFFFu);
        ASSERT_TRUE(presenter->Present(*drawing, all, &error, &part)) << error;
        EXPECT_TRUE(presenter->InWindow(*drawing));
        EXPECT_EQ(Unlike(*window, *drawing), 0) << "named " << part.x << "," << part.y << " " << part.width << "x"
                                                << part.height;
    }
}

TEST_F(X11Present, ADrawingHeldInTheImageIsShownAsDrawnThroughResizes)
{
    ShowsAHeldDrawingAsDrawnThroughResizes(
        [&](Window& window, Presenter&, std::vector<uint32_t>* shown, int* w, int* h) {
            SDL_GetWindowSize(static_cast<SDL_Window*>(window.Native()), w, h);
            return ReadShownWindow(server.display, XWindowOf(window), *w, *h, shown);
        },
        kOwnImage);
}

// The image serves a drawing only in the window's own pixel layout, at its size or
// scaled; the other pairs keep the library's update, which converts. Either way the
// server shows the frame.
TEST(X11PresentFormats, TheImageIsTakenOnlyWhereTheWindowHoldsTheDrawingsPixels)
{
    struct Case
    {
        const char* screen;
        const char* format;
        bool ownImage;
        uint32_t red; // a red pixel as the window holds it
    };
    const Case cases[] = {
        {"160x120x24", "8888", true, 0xFF0000u},
        {"160x120x24", "565", false, 0xFF0000u},
        {"160x120x16", "565", true, 0xF800u},
        {"160x120x16", "8888", false, 0xF800u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.format);
        XServer server(c.screen);
        if (server.display.empty())
            GTEST_SKIP() << "no Xvfb to run on";
        setenv("DISPLAY", server.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_TRUE(SetDisplayFormatName(c.format));
        PresentedWindow opened;
        ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(21, 9, true, &opened));
        std::unique_ptr<Window>& window = opened.window;
        std::unique_ptr<Presenter>& presenter = opened.presenter;
        std::string error;
        EXPECT_EQ(presenter->Choice().find(kOwnImage) != std::string::npos, c.ownImage) << presenter->Choice();
        std::shared_ptr<Surface> drawing = Surface::Create(21, 9, DisplayFormat());
        ASSERT_TRUE(presenter->DrawInWindow(drawing));
        const SurfaceRect left{0, 0, 10, 9};
        drawing->Fill(&left, DisplayFormat().redMask);
        ASSERT_TRUE(presenter->Present(*drawing, SurfaceRect{0, 0, 21, 9}, &error)) << error;
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->Native()), &wm));
        std::vector<uint32_t> shown;
        ASSERT_TRUE(ReadShownWindow(server.display, static_cast<uint32_t>(wm.info.x11.window), 21, 9, &shown));
        EXPECT_EQ(shown[4 * 21 + 9], c.red);
        EXPECT_EQ(shown[4 * 21 + 10], 0u);
        // Twice the size: scaled into the image, or by the library where it converts.
        window->Resize(42, 18);
        ASSERT_TRUE(presenter->Present(*drawing, SurfaceRect{0, 0, 42, 18}, &error)) << error;
        ASSERT_TRUE(ReadShownWindow(server.display, static_cast<uint32_t>(wm.info.x11.window), 42, 18, &shown));
        EXPECT_EQ(shown[9 * 42 + 18], c.red) << "scaled";
        EXPECT_EQ(shown[9 * 42 + 21], 0u) << "scaled";
        presenter.reset();
        window.reset();
    }
    SetDisplayFormatName("8888");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// What the windowing library's own path shows for the drawing in a window of `width` x
// `height`: black, with the frame scaled into `rect` by its blitter (0xRRGGBB words).
std::vector<uint32_t> ScaledAsTheLibraryWould(const Surface& drawing, int width, int height, const SurfaceRect& rect)
{
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGB888);
    Surface::ReadAccess access(drawing);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(drawing.Pixels()), drawing.Width(),
        drawing.Height(), 32, drawing.Pitch(), SDL_PIXELFORMAT_RGB888);
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_Rect dst{rect.x, rect.y, rect.width, rect.height};
    EXPECT_EQ(SDL_BlitScaled(frame, nullptr, out, &dst), 0) << SDL_GetError();
    SDL_FreeSurface(frame);
    SDL_FreeSurface(out);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFFu;
    return pixels;
}

int Differing(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& expected)
{
    if (shown.size() != expected.size())
        return -1;
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        wrong += (shown[i] & 0xFFFFFFu) != expected[i];
    return wrong;
}

// A frame that does not fit the window (a resized or full-screen window, a rectangle with
// bars) is scaled into the game's own image as the library's path would scale it, bars
// black, and put from there: nothing goes through the windowing library's connection, the
// drawing keeps its own pixels, an unchanged frame is not put again, and the window back
// at the frame's size takes the drawing into the image again.
TEST_F(X11Present, AFrameThatDoesNotFitTheWindowIsScaledIntoTheImage)
{
    PresentedWindow opened;
    ASSERT_NO_FATAL_FAILURE(OpenOwnImageWindow(40, 30, &opened));
    std::unique_ptr<Window>& window = opened.window;
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;
    std::shared_ptr<Surface> drawing = Surface::Create(40, 30, kFormatXRGB8888);
    ASSERT_TRUE(presenter->DrawInWindow(drawing));
    std::mt19937 random(5);
    Noise(*drawing, random);
    ASSERT_TRUE(presenter->Present(*drawing, SurfaceRect{0, 0, 40, 30}, &error)) << error;
    ASSERT_TRUE(presenter->InWindow(*drawing));

    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window->Native()), &wm));
    ::Display* library = wm.info.x11.display;
    const uint32_t xWindow = XWindowOf(*window);
    constexpr int kW = 100, kH = 70;
    window->Resize(kW, kH);

    auto checkShown = [&](const SurfaceRect& rect, const char* what) {
        SCOPED_TRACE(what);
        const std::vector<uint32_t> expected = ScaledAsTheLibraryWould(*drawing, kW, kH, rect);
        std::vector<uint32_t> shown;
        ASSERT_TRUE(ReadShownWindow(server.display, xWindow, kW, kH, &shown));
        EXPECT_EQ(Differing(shown, expected), 0) << "on the server";
        int w = 0, h = 0;
        ASSERT_TRUE(presenter->ReadBack(&shown, &w, &h));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        EXPECT_EQ(Differing(shown, expected), 0) << "read back";
    };
    struct Case
    {
        const char* what;
        SurfaceRect rect;
        bool drawnBefore;
    };
    const Case cases[] = {
        {"the window resized", {0, 0, kW, kH}, false},
        {"bars at the sides, the same frame", {12, 5, 76, 57}, false},
        {"a new frame with the bars", {12, 5, 76, 57}, true},
        {"bars all round, at the frame's own size", {30, 20, 40, 30}, false},
        {"the window filled again", {0, 0, kW, kH}, true},
    };
    for (const Case& c : cases) {
        if (c.drawnBefore)
            Noise(*drawing, random);
        const unsigned long requests = XNextRequest(library);
        ASSERT_TRUE(presenter->Present(*drawing, c.rect, &error)) << c.what << ": " << error;
        EXPECT_EQ(XNextRequest(library), requests) << c.what << ": sent through the windowing library";
        EXPECT_FALSE(drawing->Borrowed()) << c.what;
        EXPECT_FALSE(presenter->Moved(c.rect)) << c.what;
        checkShown(c.rect, c.what);
    }

    // Another client paints over the frame: an unchanged frame is not put again, so the
    // paint stays, and neither is more than the window's part that a named change maps to.
    const SurfaceRect rect = cases[4].rect;
    xcb_connection_t* other = xcb_connect(server.display.c_str(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_gcontext_t gc = xcb_generate_id(other);
    const uint32_t white = 0xFFFFFFu;
    xcb_create_gc(other, gc, xWindow, XCB_GC_FOREGROUND, &white);
    const xcb_rectangle_t painted{20, 10, 30, 20};
    xcb_poly_fill_rectangle(other, xWindow, gc, 1, &painted);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr)); // the paint is done
    xcb_disconnect(other);
    auto paintKept = [&](const char* what) {
        SCOPED_TRACE(what);
        const std::vector<uint32_t> expected = ScaledAsTheLibraryWould(*drawing, kW, kH, rect);
        std::vector<uint32_t> shown;
        ASSERT_TRUE(ReadShownWindow(server.display, xWindow, kW, kH, &shown));
        int wrong = 0, paintedOver = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inPaint = x >= 20 && x < 50 && y >= 10 && y < 30;
                const uint32_t pixel = shown[size_t(y) * kW + x];
                wrong += !inPaint && pixel != expected[size_t(y) * kW + x];
                paintedOver += inPaint && pixel != white;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(paintedOver, 0) << "put again";
    };
    ASSERT_TRUE(presenter->Present(*drawing, rect, &error)) << error;
    paintKept("an unchanged frame");
    const SurfaceRect spot{1, 1, 2, 2};
    drawing->Fill(&spot, 0x00123456u);
    ASSERT_TRUE(presenter->Present(*drawing, rect, &error, &spot)) << error;
    paintKept("a named change away from the paint");
    // The server telling that the window lost what it showed: the same frame whole again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(window->Native()));
    SDL_PushEvent(&exposed);
    ASSERT_TRUE(presenter->Present(*drawing, rect, &error)) << error;
    checkShown(rect, "exposed");
    Noise(*drawing, random);
    ASSERT_TRUE(presenter->Present(*drawing, rect, &error)) << error;
    checkShown(rect, "an unnamed change");

    // Named parts, at the edges and across the odd scale of the bars' rectangle, show
    // whole however the samples fall.
    const SurfaceRect barred = cases[1].rect;
    ASSERT_TRUE(presenter->Present(*drawing, barred, &error)) << error;
    const SurfaceRect named[] = {{0, 0, 1, 1}, {39, 29, 1, 1}, {10, 5, 17, 3}, {-4, -4, 8, 8}, {3, 0, 1, 30}};
    for (const SurfaceRect& part : named) {
        drawing->Fill(&part, random() & 0xFFFFFFu);
        ASSERT_TRUE(presenter->Present(*drawing, barred, &error, &part)) << error;
        checkShown(barred, "a named part");
    }
    const SurfaceRect nothing{0, 0, 0, 0};
    ASSERT_TRUE(presenter->Present(*drawing, barred, &error, &nothing)) << error;
    checkShown(barred, "nothing named");

    window->Resize(40, 30);
    drawing->Fill(&spot, 0x00654321u);
    ASSERT_TRUE(presenter->Present(*drawing, SurfaceRect{0, 0, 40, 30}, &error, &spot)) << error;
    EXPECT_TRUE(presenter->InWindow(*drawing)) << "back at the frame's size";
    EXPECT_EQ(Unlike(*window, *drawing), 0);
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(presenter->ReadBack(&shown, &w, &h));
    EXPECT_EQ(Differing(shown, ScaledAsTheLibraryWould(*drawing, 40, 30, SurfaceRect{0, 0, 40, 30})), 0);
}

int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// The window taken away by another client, with the frame at its own size or scaled
// beside bars: the put's error ends the wait, the game's image is given up with the
// reason said once, and the drawing keeps its pixels.
TEST_F(X11Present, AWindowDestroyedFirstEndsThePresentCleanly)
{
    // The windowing library's own requests on the gone window fail from here on; set
    // before it starts, its handler is the one it puts back before closing its display.
    XErrorHandler before = XSetErrorHandler(&IgnoreXError);
    const SurfaceRect shownIn[] = {{0, 0, 32, 24}, {4, 3, 24, 18}};
    for (const SurfaceRect& rect : shownIn) {
        SCOPED_TRACE(rect.width == 32 ? "at its own size" : "scaled");
        PresentedWindow opened;
        ASSERT_NO_FATAL_FAILURE(OpenOwnImageWindow(32, 24, &opened));
        std::unique_ptr<Window>& window = opened.window;
        std::unique_ptr<Presenter>& presenter = opened.presenter;
        std::string error;
        std::shared_ptr<Surface> drawing = Surface::Create(32, 24, kFormatXRGB8888);
        ASSERT_TRUE(presenter->DrawInWindow(drawing));
        drawing->Fill(nullptr, 0x00336699u);
        ASSERT_TRUE(presenter->Present(*drawing, rect, &error)) << error;
        ASSERT_EQ(presenter->InWindow(*drawing), rect.width == 32);

        xcb_connection_t* other = xcb_connect(server.display.c_str(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(other));
        xcb_generic_error_t* gone = xcb_request_check(other, xcb_destroy_window_checked(other, XWindowOf(*window)));
        EXPECT_EQ(gone, nullptr);
        free(gone);
        xcb_disconnect(other);

        std::vector<std::string> said;
        DebugSink sink = SetDebugSink([&](const std::string& line) { said.push_back(line); });
        SurfaceRect spot{2, 2, 3, 3};
        drawing->Fill(&spot, 0x00FFEEDDu);
        presenter->Present(*drawing, rect, &error, &spot); // the window is gone: either answer will do
        presenter->Present(*drawing, rect, &error);
        SetDebugSink(sink);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("X error"), std::string::npos) << said[0];
        presenter.reset();
        EXPECT_FALSE(drawing->Borrowed());
        LockedSurface locked;
        ASSERT_EQ(drawing->Lock(&locked), SurfaceResult::Ok);
        uint32_t corner = 0, spotted = 0;
        std::memcpy(&corner, locked.bits, 4);
        std::memcpy(&spotted, locked.bits + 3 * locked.pitch + 3 * 4, 4);
        drawing->Unlock();
        EXPECT_EQ(corner & 0xFFFFFF, 0x336699u);
        EXPECT_EQ(spotted & 0xFFFFFF, 0xFFEEDDu);
        window.reset();
    }
    XSetErrorHandler(before);
}

} // namespace
} // namespace platform
