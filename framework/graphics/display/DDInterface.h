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

class DDInterface : public NativeDisplay
{
public:
    explicit DDInterface(BrioAppBase* app);
    ~DDInterface() override;

    int InitDisplay(platform::Window* window, bool windowed);
    void Cleanup();
    bool PresentFrame(const Rect* dirtyRect);
    // Shows the primary again when the cursor thread changed it since the last
    // present; main thread only (the windowing library draws only there).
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
    void MoveCursorTo(platform::Surface* surface, bool toScreen, int x, int y);
    void RemoveCursorFrom(platform::Surface* surface, bool toScreen);
    bool Run3DTest();

    // The pixel format as one value, and a pixel of it from 8-bit channels.
    uint32_t ToDisplayPixel(int red, int green, int blue) const;

    // The frame as shown in the window, for checking what the player sees.
    bool ReadPresentedFrame(std::vector<uint32_t>* pixels, int* width, int* height);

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
    SurfacePtr mOldCursorArea, mNewCursorArea;
    std::unique_ptr<DDImage> mOldCursorAreaImage, mNewCursorAreaImage;

    std::string mErrorString;

    // The device and the target frames are drawn into while in 3D mode.
    platform::RenderDevice* Device() const { return mDevice.get(); }
    platform::RenderTarget* RenderTarget() const { return mRenderTarget.get(); }

private:
    int Init3D();
    platform::SurfaceRect WindowPresentation() const;
    bool SaveUnder(platform::Surface* surface, const Rect& screenRect, Rect areaRect);
    std::unique_ptr<platform::Presenter> mPresenter;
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
