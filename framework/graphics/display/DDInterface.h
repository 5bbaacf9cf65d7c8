#pragma once
// The display device: the surfaces every frame is composed in and shown from, the
// screen image the widgets draw into, the pixel format every software blitter needs,
// a software mouse cursor drawn over the frame with save-under areas, and the display
// lock that serialises all of it between the main thread and the cursor thread.

#include "framework/app/CriticalSection.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Presenter;
class RenderDevice;
class RenderTarget;
class Surface;
class Window;
struct SurfaceRect;
} // namespace platform

namespace Brio {

class BrioAppBase;
class D3DInterface;
class D3DTester;
class DDImage;
class Image;

// Narrower: a is less wide than b in the integer comparison the display uses.
bool IsNarrower(const Ratio& a, const Ratio& b);

class NativeDisplay
{
public:
    NativeDisplay() = default;
    virtual ~NativeDisplay() = default;

    uint32_t mRGBBits = 0;
    uint32_t mRedMask = 0, mGreenMask = 0, mBlueMask = 0;
    int mRedBits = 0, mGreenBits = 0, mBlueBits = 0;
    int mRedShift = 0, mGreenShift = 0, mBlueShift = 0;
};

// Result codes of InitDisplay.
enum DisplayResult {
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7,
};

using SurfacePtr = std::shared_ptr<platform::Surface>;

// What the display is asked to show, and on what.
struct DisplayLayoutRequest
{
    bool onMainThread = true;
    int width = 0, height = 0;               // the application's drawing
    int desktopWidth = 0, desktopHeight = 0; // 0 when unknown
    bool windowed = true;
    bool is3D = false;
    bool widescreenStretch = false; // the drawing may widen to fill a wider display
    int displayBits = 32;           // bits per pixel of the display's format
    int refreshRate = 0;            // as the desktop reports it, 0 when unknown
};

// Where everything goes: the drawing's size, the display's, the rectangle of the
// display the drawing is shown in, and the frame pacing.
struct DisplayLayout
{
    int result = RESULT_OK;
    int width = 0, height = 0;
    Ratio aspect;
    int displayWidth = 0, displayHeight = 0;
    Ratio displayAspect;
    bool widescreen = false; // the display is wider than the drawing
    Rect presentation;
    int refreshRate = 60;
    int millisecondsPerFrame = 16;
    bool tooFast = false; // the refresh rate could not be used as reported
};

// The whole arithmetic of a display start. Full screen never changes the desktop's
// mode here: the display is the desktop, and a narrower drawing is pillarboxed, or
// widened to the desktop's aspect when 3D draws it and widening is allowed.
DisplayLayout ComputeDisplayLayout(const DisplayLayoutRequest& request);

class DDInterface : public NativeDisplay
{
public:
    explicit DDInterface(BrioAppBase* app);
    ~DDInterface() override;

    int InitDisplay(platform::Window* window, bool windowed);
    void Cleanup();
    bool PresentFrame(const Rect* dirtyRect);
    // The draw surface's change count (0 without one), and whether a count read before
    // a paint shows that nothing but the presents touched it since the last present:
    // then the paint's area is all that changed, and a present may copy only that.
    uint64_t DrawChangeCount() const;
    bool UnchangedSincePresent(uint64_t count) const;
    // Shows the cursor's move since the last present, and the frame again in a
    // resized window; main thread only (the windowing library draws only there).
    void RefreshPresentation();
    void CreateScreenImage(bool videoOnlyDraw);
    DDImage* GetScreenImage() { return mScreenImage.get(); }
    uint32_t CreateSurface(int width, int height, SurfacePtr* out);
    void ClearSurface(platform::Surface* surface);
    bool CheckDXError(uint32_t result, const char* label);
    static std::string DisplayResultName(int code);

    bool SetCursorImage(Image* image);
    void SetCursorPos(int x, int y);
    void DrawCursorTo(platform::Surface* surface, bool toScreen);
    // The drawing's part of `surface`, and the cursor's rectangle on it.
    Rect DrawingRectOn(const platform::Surface* surface) const;
    Rect CursorRectOn(const platform::Surface* surface) const;
    void MoveCursorTo(platform::Surface* surface, bool toScreen, int x, int y);
    void RemoveCursorFrom(platform::Surface* surface, bool toScreen);
    bool Run3DTest();
    // The last start asked for 3D and 3D could not start (the capability test
    // failed, or the device could not be set up on the draw surface).
    bool Failed3DStart() const;
    // The pending cursor position, for the next frame.
    void SetNextCursorPos(int x, int y);

    // The pixel format as one value, and a pixel of it from 8-bit channels.
    uint32_t ToDisplayPixel(int red, int green, int blue) const;

    // The frame as shown in the window, for checking what the player sees.
    bool ReadPresentedFrame(std::vector<uint32_t>* pixels, int* width, int* height);
    // A copy of the 3D render target, which holds the last presented frame while
    // mIs3D (the draw surface then holds none); null when it cannot be read.
    SurfacePtr CopyRenderTarget();

    BrioAppBase* mApp;
    std::unique_ptr<D3DInterface> mD3DInterface; // the 3D drawing path, used while mIs3D
    std::unique_ptr<D3DTester> mD3DTester;       // made by the first 3D test
    bool mIs3D = false;
    CriticalSection mCritSect;
    bool mInRedraw = false;
    bool mIsReady = false;
    SurfacePtr mPrimarySurface;
    platform::Surface* mSecondarySurface = nullptr; // the back buffer in full screen
    SurfacePtr mVideoSecondary;                      // the windowed video-only copy
    SurfacePtr mDrawSurface;
    int mWidth = 0, mHeight = 0;
    Ratio mAspect;
    int mDesktopWidth = 0, mDesktopHeight = 0;
    Ratio mDesktopAspect;
    bool mIsWidescreen = false;
    int mDisplayWidth = 0, mDisplayHeight = 0;
    Ratio mDisplayAspect;
    Rect mPresentationRect;
    int mFullscreenBits = 16;
    int mRefreshRate = 60;
    int mMillisecondsPerFrame = 16;
    std::vector<uint32_t> mRedAddTable, mGreenAddTable, mBlueAddTable;
    platform::Window* mWindow = nullptr;
    bool mIsWindowed = true;
    std::unique_ptr<DDImage> mScreenImage;
    bool mVideoOnlyDraw = false;
    int mInitCount = 0;

    int mCursorWidth = 36, mCursorHeight = 39;
    int mNextCursorX = 0, mNextCursorY = 0;
    int mCursorX = 0, mCursorY = 0;
    Image* mCursorImage = nullptr;
    bool mHasOldCursorArea = false;
    bool mCursorMoved = false; // moved by the cursor thread since the last present
    SurfacePtr mOldCursorArea, mNewCursorArea;
    std::unique_ptr<DDImage> mOldCursorAreaImage, mNewCursorAreaImage;

    std::string mErrorString;
    bool m3DInitFailed = false;

    // The device and the target frames are drawn into while in 3D mode.
    platform::RenderDevice* Device() const { return mDevice.get(); }
    platform::RenderTarget* RenderTarget() const { return mRenderTarget.get(); }

private:
    int Init3D();
    // Where the display shows in the window's client area, and where the drawing
    // shows there.
    platform::SurfaceRect WindowPresentation() const;
    platform::SurfaceRect DrawingInWindow() const;
    bool SaveUnder(platform::Surface* surface, const Rect& screenRect, Rect areaRect);
    // Shows the draw surface with the cursor over it; false (with the reason in the
    // error text) when the window could not show it.
    bool PresentDrawSurface(const Rect* changed);
    uint64_t mPresentedChange = ~uint64_t(0); // the draw surface's count after the last present
    Rect mShownCursor; // where the window shows the cursor over the draw surface; empty for none
    std::unique_ptr<platform::Presenter> mPresenter;
    bool mPresenterReported = false; // the way of presenting goes to the debug output once
    // Declared after the presenter so it is destroyed first: it draws through it.
    std::unique_ptr<platform::RenderDevice> mDevice;
    std::unique_ptr<platform::RenderTarget> mRenderTarget;
};

// The modes the display offers: width -> height -> deepest colour depth (16 or more).
using DisplayModeTable = std::map<int, std::map<int, int>>;
DisplayModeTable& DisplayModes();
void FillDisplayModes();
bool HasDisplayModeAtLeast(int width, int height);
bool FindDisplayMode(int& width, int& height, bool need4by3);
int GetDisplayModeDepth(int width, int height);

extern bool gStandardChannelOrder;

// Lets images find the application, its display format and clamp table.
void InstallDisplayImageHost();

} // namespace Brio
