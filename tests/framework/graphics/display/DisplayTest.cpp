// The whole picture path headless: the real window on the dummy video driver, a
// widget drawing a known picture through Graphics, the frame presented, and the
// pixels the window shows read back, in 32-bit and in 565.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/d3d/D3DTester.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include "platform/d3d/RenderDevice.h"
#include "platform/paths/Paths.h"
#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/system/Files.h"
#include "platform/window/Window.h"
#include "tests/platform/XServer.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace Brio {
namespace {

class Picture : public Widget
{
public:
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 0, 255, 255));
        g->FillRect(0, 0, 1024, 768);
        g->SetColor(Color(255, 0, 0, 255));
        g->FillRect(100, 100, 200, 100);
        g->SetColor(Color(0, 255, 0, 128));
        g->FillRect(600, 400, 100, 100);
    }
};

class PictureApp : public BrioAppBase
{
public:
    PictureApp()
    {
        mRegKey = "Test\\Display";
        mIsWindowed = true;
    }
    void UpdateFrames() override
    {
        BrioAppBase::UpdateFrames();
        if (mUpdateCount == 20 && mMainWindow)
            platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    }
    void LoadSettingsFromRegistry() override
    {
        BrioAppBase::LoadSettingsFromRegistry();
        mIsWindowed = true;
    }
};

TEST(Display, APictureDrawnThroughGraphicsReachesTheWindow)
{
    struct Case
    {
        const char* format;
        uint32_t red, blue, blend;
    };
    // An opaque 32-bit surface fill lands 255 as 254; the presenter widens 565
    // fields to 8 bits by repeating their top bits, so full fields show as 255.
    for (Case c : {Case{"8888", 0xFE0000, 0x0000FE, 0x007F7F}, Case{"565", 0xFF0000, 0x0000FF, 0x007D7B}}) {
        platform::SetDisplayFormatName(c.format);
        PictureApp app;
        app.InitializeApplication();
        ASSERT_TRUE(app.mInitialized);
        ASSERT_NE(app.mDDInterface, nullptr);
        EXPECT_EQ(app.mDDInterface->mRGBBits, c.format[0] == '8' ? 32u : 16u);
        Picture picture;
        picture.Resize(0, 0, 1024, 768);
        app.mWidgetManager->AddWidget(&picture);
        app.RunApplication();
        EXPECT_GE(app.mDrawCount.load(), 1);

        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(app.mDDInterface->ReadPresentedFrame(&pixels, &w, &h));
        ASSERT_EQ(w, 1024);
        ASSERT_EQ(h, 768);
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
        EXPECT_EQ(at(150, 150), c.red) << c.format;
        EXPECT_EQ(at(10, 10), c.blue) << c.format;
        uint32_t blend = at(650, 450);
        EXPECT_NEAR(static_cast<int>((blend >> 8) & 0xFF), static_cast<int>((c.blend >> 8) & 0xFF), 8) << c.format;
        EXPECT_NEAR(static_cast<int>(blend & 0xFF), static_cast<int>(c.blend & 0xFF), 8) << c.format;
        app.mWidgetManager->RemoveWidget(&picture);
    }
    platform::SetDisplayFormatName("8888");
}

// A frame's paint reaches the window through the area it repainted, while anything
// written onto the drawing outside a paint (here straight onto the draw surface) still
// makes the next present show the whole frame: after every present the window shows
// exactly what the drawing holds.
TEST(Display, EachFrameShowsTheDrawingWhereverItChanged)
{
    class Square : public Widget
    {
    public:
        uint8_t red = 0;
        void Draw(Graphics* g) override
        {
            g->SetColor(Color(red, 200, 0, 255));
            g->FillRect(0, 0, mWidth, mHeight);
        }
    };
    PictureApp app;
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    DDInterface& display = *app.mDDInterface;
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    Square square;
    square.Resize(500, 50, 64, 64);
    app.mWidgetManager->AddWidget(&picture);
    app.mWidgetManager->AddWidget(&square);
    app.mWidgetManager->MarkAllDirty();

    auto differences = [&] {
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        EXPECT_TRUE(display.ReadPresentedFrame(&shown, &w, &h));
        if (w != 1024 || h != 768)
            return -1;
        // Read as the presenter reads: a lock would count as a change of the drawing.
        platform::Surface::ReadAccess access(*display.mDrawSurface);
        const uint8_t* bits = display.mDrawSurface->Pixels();
        int wrong = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, bits + static_cast<ptrdiff_t>(y) * display.mDrawSurface->Pitch() + x * 4, 4);
                wrong += (shown[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF) != (pixel & 0xFFFFFF);
            }
        return wrong;
    };
    ASSERT_TRUE(app.DrawDirtyStuff());
    // Presented in software at its own size, the drawing is the window's own pixels.
    EXPECT_TRUE(display.mDrawSurface->Borrowed());
    EXPECT_EQ(differences(), 0) << "the first frame";
    for (int step = 1; step <= 3; ++step) {
        if (step == 3) {
            platform::SurfaceRect aside{10, 700, 40, 20};
            display.mDrawSurface->Fill(&aside, 0x00123456u);
        }
        square.red = static_cast<uint8_t>(60 * step);
        square.MarkDirty();
        app.mNextPresentTime = app.MultimediaTime();
        ASSERT_TRUE(app.DrawDirtyStuff()) << step;
        EXPECT_EQ(differences(), 0) << "after step " << step;
    }
    app.mWidgetManager->RemoveWidget(&square);
    app.mWidgetManager->RemoveWidget(&picture);
}

// The software cursor is drawn over the frame for its one copy to the window and taken
// off the drawing again; a move between frames (the cursor thread's call) is shown by
// the main thread's refresh, with the old place put back.
// What the window shows as the X server has it, 0xRRGGBB words; null where there is no
// server to ask.
using ServerRead = std::function<bool(platform::Window&, std::vector<uint32_t>*)>;

void ShowsTheCursorOverTheFrameAndNeverInTheDrawing(const ServerRead& onServer)
{
    PictureApp app;
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    if (onServer)
        app.mMainWindow->Show(); // a server keeps no pixels of a window it does not show
    DDInterface& display = *app.mDDInterface;
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&picture);
    MemoryImage cursor;
    std::vector<uint32_t> green(8 * 8, 0xFF00FF00u);
    cursor.SetBits(green.data(), 8, 8);
    ASSERT_TRUE(display.SetCursorImage(&cursor));

    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
    // The server's copy agrees with the presenter's read wherever it is asked.
    std::vector<uint32_t> server;
    auto agrees = [&](int x, int y) {
        return !onServer || (onServer(*app.mMainWindow, &server) && server.size() == shown.size() &&
                                server[static_cast<size_t>(y) * w + x] == at(x, y));
    };
    auto drawn = [&](int x, int y) {
        platform::LockedSurface locked;
        EXPECT_EQ(display.mDrawSurface->Lock(&locked), platform::SurfaceResult::Ok);
        uint32_t pixel = 0;
        std::memcpy(&pixel, locked.bits + static_cast<ptrdiff_t>(y) * locked.pitch + x * 4, 4);
        display.mDrawSurface->Unlock();
        return pixel & 0xFFFFFF;
    };

    display.SetNextCursorPos(20, 30);
    app.mWidgetManager->MarkAllDirty();
    app.mWidgetManager->DrawScreen();
    ASSERT_TRUE(display.PresentFrame(nullptr));
    ASSERT_TRUE(display.mDrawSurface->Borrowed()); // the drawing is what the window holds
    ASSERT_TRUE(display.ReadPresentedFrame(&shown, &w, &h));
    EXPECT_EQ(at(20, 30), 0x00FF00u);
    EXPECT_EQ(at(27, 37), 0x00FF00u);
    EXPECT_EQ(at(28, 38), 0x0000FEu);
    EXPECT_TRUE(agrees(20, 30) && agrees(28, 38));
    EXPECT_EQ(drawn(20, 30), 0x0000FEu);

    display.SetCursorPos(150, 150); // over the red
    display.RefreshPresentation();
    ASSERT_TRUE(display.ReadPresentedFrame(&shown, &w, &h));
    EXPECT_EQ(at(150, 150), 0x00FF00u);
    EXPECT_EQ(at(20, 30), 0x0000FEu);
    EXPECT_TRUE(agrees(150, 150) && agrees(20, 30));
    EXPECT_EQ(drawn(150, 150), 0xFE0000u);

    // The next frame shows the cursor where it was moved to.
    app.mWidgetManager->MarkAllDirty();
    app.mWidgetManager->DrawScreen();
    ASSERT_TRUE(display.PresentFrame(nullptr));
    ASSERT_TRUE(display.ReadPresentedFrame(&shown, &w, &h));
    EXPECT_EQ(at(150, 150), 0x00FF00u);
    EXPECT_EQ(at(20, 30), 0x0000FEu);
    EXPECT_TRUE(agrees(150, 150) && agrees(20, 30));
    display.SetCursorImage(nullptr);
    app.mWidgetManager->RemoveWidget(&picture);
}

TEST(Display, TheSoftwareCursorShowsOverTheFrameAndNeverStaysInTheDrawing)
{
    ShowsTheCursorOverTheFrameAndNeverInTheDrawing(nullptr);
}

// The same on a real X display (a private Xvfb), where the drawing lives in the game's
// own shared-memory image: the server's copy has the cursor, the drawing never keeps it.
TEST(DisplayOnX11, TheSoftwareCursorShowsOverTheFrameAndNeverStaysInTheDrawing)
{
    platform::XServer x("1024x768x24");
    if (x.display.empty())
        GTEST_SKIP() << "no Xvfb to run on";
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ShowsTheCursorOverTheFrameAndNeverInTheDrawing([&](platform::Window& window, std::vector<uint32_t>* pixels) {
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        return SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window.Native()), &wm) && wm.subsystem == SDL_SYSWM_X11 &&
            platform::ReadShownWindow(x.display, static_cast<uint32_t>(wm.info.x11.window), 1024, 768, pixels);
    });
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// On a letterboxed display (the 1024 by 768 drawing shown 1280 by 960 at y 32 of a
// 1280 by 1024 screen) the cursor thread maps the pointer as the widgets get it, and the
// cursor is drawn at that place of the drawing, up to its top edge.
TEST(Display, OnALetterboxedDisplayTheCursorStandsWhereTheWidgetsSeeThePointer)
{
    PictureApp app;
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    DDInterface& display = *app.mDDInterface;
    const Rect shownAt(0, 32, 1280, 960);
    display.mPresentationRect = shownAt;
    app.mWidgetManager->SetPresentationRects(Rect(0, 0, 1024, 768), shownAt);
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&picture);

    int x = 640, y = 547;
    app.WindowToDrawing(x, y);
    EXPECT_EQ(x, 512);
    EXPECT_EQ(y, 412);

    MemoryImage cursor;
    std::vector<uint32_t> green(8 * 8, 0xFF00FF00u);
    cursor.SetBits(green.data(), 8, 8);
    ASSERT_TRUE(display.SetCursorImage(&cursor));
    display.SetNextCursorPos(20, 10);
    app.mWidgetManager->MarkAllDirty();
    app.mWidgetManager->DrawScreen();
    ASSERT_TRUE(display.PresentFrame(nullptr));
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(display.ReadPresentedFrame(&shown, &w, &h));
    ASSERT_EQ(w, 1024);
    // The window shows the drawing scaled by 1.25 from y 32: drawing (x, y) lies at
    // window (1.25 x, 32 + 1.25 y).
    auto at = [&](int dx, int dy) {
        const int px = dx * 5 / 4, py = 32 + dy * 5 / 4;
        return shown[static_cast<size_t>(py) * w + px] & 0xFFFFFF;
    };
    EXPECT_EQ(at(21, 11), 0x00FF00u);
    EXPECT_EQ(at(26, 16), 0x00FF00u);
    EXPECT_EQ(at(30, 20), 0x0000FEu);
    // Taken off the drawing whole, above the presentation's top as well.
    platform::LockedSurface locked;
    ASSERT_EQ(display.mDrawSurface->Lock(&locked), platform::SurfaceResult::Ok);
    uint32_t under = 0;
    std::memcpy(&under, locked.bits + 12 * static_cast<ptrdiff_t>(locked.pitch) + 22 * 4, 4);
    display.mDrawSurface->Unlock();
    EXPECT_EQ(under & 0xFFFFFF, 0x0000FEu);
    display.SetCursorImage(nullptr);
    app.mWidgetManager->RemoveWidget(&picture);
}

// Starts in a folder of the test whose video-card list names the software renderer,
// so the 3D test passes without a GPU.
class ListedCardApp : public PictureApp
{
public:
    bool ChangeDirHook(const std::string&) override
    {
        std::string folder = std::string(std::getenv("BRIO_TEST_ROOT")) + "/cards";
        platform::CreateFolder(folder);
        platform::WritePrivateFile(folder + "/vhw.dat", "software renderer\n", false);
        return platform::ChangeCurrentFolder(folder);
    }
};

TEST(Display, WithThreeDOnThePictureIsDrawnThroughTheDevice)
{
    ListedCardApp app;
    // A key of its own: the kept choice would start the later 2D tests in 3D.
    app.mRegKey = "Test\\Display3D";
    app.RegistryWriteInteger("Is3D", 1); // the player chose 3D
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_NE(app.mDDInterface, nullptr);
    ASSERT_TRUE(app.mDDInterface->mIs3D) << app.mDDInterface->mErrorString;
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&picture);
    app.RunApplication();
    EXPECT_GE(app.mDrawCount.load(), 1);
    platform::RenderTarget* target = app.mDDInterface->RenderTarget();
    ASSERT_NE(target, nullptr);
    platform::LockedSurface l;
    ASSERT_EQ(target->Lock(&l, true), platform::DeviceResult::Ok);
    auto at = [&](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, l.bits + y * l.pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(at(150, 150), 0xFF0000u);
    EXPECT_EQ(at(10, 10), 0x0000FFu);
    target->Unlock();

    // The copy a screen capture takes in 3D holds that last frame, in the target's
    // format, and leaves the target free for the next frame.
    SurfacePtr copy = app.mDDInterface->CopyRenderTarget();
    ASSERT_NE(copy, nullptr) << app.mDDInterface->mErrorString;
    EXPECT_EQ(copy->Width(), 1024);
    EXPECT_EQ(copy->Height(), 768);
    platform::LockedSurface c;
    ASSERT_EQ(copy->Lock(&c), platform::SurfaceResult::Ok);
    auto copied = [&](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, c.bits + y * c.pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(copied(150, 150), 0xFF0000u);
    EXPECT_EQ(copied(10, 10), 0x0000FFu);
    copy->Unlock();
    platform::LockedSurface again;
    ASSERT_EQ(target->Lock(&again, true), platform::DeviceResult::Ok);
    target->Unlock();
    app.mWidgetManager->RemoveWidget(&picture);
    int is3D = 0;
    EXPECT_TRUE(app.RegistryReadInteger("Is3D", &is3D)); // a choice that worked is kept
}

TEST(Display, AThreeDStartThatFailsForgetsTheChoice)
{
    ListedCardApp app;
    app.mRegKey = "Test\\Display3DFails";
    app.RegistryWriteInteger("Is3D", 1);
    app.mMinVidMemory3D = 0xFFFFFFFFu; // more than any card has: the capability test fails
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    EXPECT_FALSE(app.mDDInterface->mIs3D);
    EXPECT_FALSE(app.mDDInterface->mD3DTester->mFailureReason.empty());
    int is3D = 0;
    EXPECT_FALSE(app.RegistryReadInteger("Is3D", &is3D)); // the next start chooses again
}

TEST(Display, MaximisingTheWindowSwitchesToFullScreen)
{
    PictureApp app;
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_TRUE(app.mIsPhysWindowed);
    app.WindowProc(platform::WindowMessage{app.mMainWindow->Id(), platform::kMsgSize, platform::kSizeMaximized, 0});
    app.ProcessDeferredMessages(false);
    EXPECT_FALSE(app.mIsWindowed);
    EXPECT_FALSE(app.mIsPhysWindowed);
    EXPECT_FALSE(app.mDDInterface->mIsWindowed);

    // The frame fills the desktop, shown through the full-screen surfaces.
    Picture picture;
    picture.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&picture);
    app.RunApplication();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(app.mDDInterface->ReadPresentedFrame(&pixels, &w, &h));
    platform::WindowRect desktop = platform::DesktopBounds();
    EXPECT_EQ(w, desktop.width);
    EXPECT_EQ(h, desktop.height);
    const Rect& shown = app.mDDInterface->mPresentationRect;
    auto at = [&](int x, int y) {
        int sx = shown.mX + x * shown.mWidth / 1024, sy = shown.mY + y * shown.mHeight / 768;
        return pixels[static_cast<size_t>(sy) * w + sx] & 0xFFFFFF;
    };
    EXPECT_EQ(at(150, 150), 0xFE0000u);
    EXPECT_EQ(at(10, 10), 0x0000FEu);
    app.mWidgetManager->RemoveWidget(&picture);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

TEST(Display, LayoutOfTheDrawingOnTheDisplay)
{
    struct Case
    {
        const char* name;
        DisplayLayoutRequest request;
        int result;
        int width;
        Rect presentation;
        int displayWidth, displayHeight;
        bool widescreen;
        int refreshRate, frameTime;
        bool tooFast;
    };
    auto request = [](bool windowed, int desktopWidth, int desktopHeight, bool is3D, bool stretch, int rate) {
        DisplayLayoutRequest r;
        r.width = 1024;
        r.height = 768;
        r.desktopWidth = desktopWidth;
        r.desktopHeight = desktopHeight;
        r.windowed = windowed;
        r.is3D = is3D;
        r.widescreenStretch = stretch;
        r.refreshRate = rate;
        return r;
    };
    DisplayLayoutRequest otherThread = request(true, 1680, 1050, false, false, 60);
    otherThread.onMainThread = false;
    DisplayLayoutRequest deepColour = request(true, 1680, 1050, false, false, 60);
    deepColour.displayBits = 24;
    const Case cases[] = {
        {"windowed", request(true, 1680, 1050, true, true, 60), RESULT_OK, 1024, Rect(0, 0, 1024, 768), 1024, 768,
            false, 60, 16, false},
        {"pillarbox", request(false, 1680, 1050, true, false, 60), RESULT_OK, 1024, Rect(140, 0, 1400, 1050), 1680,
            1050, true, 60, 16, false},
        {"widened", request(false, 1680, 1050, true, true, 60), RESULT_OK, 1228, Rect(0, 0, 1680, 1050), 1680, 1050,
            true, 60, 16, false},
        {"software draws are never widened", request(false, 1680, 1050, false, true, 60), RESULT_OK, 1024,
            Rect(140, 0, 1400, 1050), 1680, 1050, true, 60, 16, false},
        {"a taller desktop letterboxes", request(false, 1280, 1024, true, true, 60), RESULT_OK, 1024,
            Rect(0, 32, 1280, 960), 1280, 1024, false, 60, 16, false},
        {"the application's own size", request(false, 1024, 768, true, true, 60), RESULT_OK, 1024,
            Rect(0, 0, 1024, 768), 1024, 768, false, 60, 16, false},
        {"120 Hz", request(true, 1024, 768, false, false, 120), RESULT_OK, 1024, Rect(0, 0, 1024, 768), 1024, 768,
            false, 100, 10, true},
        {"75 Hz", request(true, 1024, 768, false, false, 75), RESULT_OK, 1024, Rect(0, 0, 1024, 768), 1024, 768,
            false, 75, 13, false},
        {"unknown rate", request(true, 1024, 768, false, false, 0), RESULT_OK, 1024, Rect(0, 0, 1024, 768), 1024, 768,
            false, 60, 16, true},
        {"another thread", otherThread, RESULT_FAIL, 0, Rect(), 0, 0, false, 60, 16, false},
        {"24-bit desktop", deepColour, RESULT_INVALID_COLORDEPTH, 1024, Rect(0, 0, 1024, 768), 1024, 768, false, 60,
            16, false},
    };
    for (const Case& c : cases) {
        DisplayLayout l = ComputeDisplayLayout(c.request);
        EXPECT_EQ(l.result, c.result) << c.name;
        if (c.result == RESULT_FAIL)
            continue;
        EXPECT_EQ(l.width, c.width) << c.name;
        EXPECT_EQ(l.height, 768) << c.name;
        EXPECT_EQ(l.presentation, c.presentation) << c.name << ": " << l.presentation.mX << "," << l.presentation.mY
                                                  << " " << l.presentation.mWidth << "x" << l.presentation.mHeight;
        EXPECT_EQ(l.displayWidth, c.displayWidth) << c.name;
        EXPECT_EQ(l.displayHeight, c.displayHeight) << c.name;
        EXPECT_EQ(l.widescreen, c.widescreen) << c.name;
        if (c.result != RESULT_OK)
            continue;
        EXPECT_EQ(l.refreshRate, c.refreshRate) << c.name;
        EXPECT_EQ(l.millisecondsPerFrame, c.frameTime) << c.name;
        EXPECT_EQ(l.tooFast, c.tooFast) << c.name;
    }
    DisplayLayout widened = ComputeDisplayLayout(request(false, 1680, 1050, true, true, 60));
    EXPECT_EQ(widened.aspect, Ratio(8, 5));
}

} // namespace
} // namespace Brio
