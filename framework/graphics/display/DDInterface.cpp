#include "framework/graphics/display/DDInterface.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/d3d/D3DInterface.h"
#include "framework/graphics/d3d/D3DTester.h"
#include "framework/graphics/display/DirectXErrors.h"

#include "platform/d3d/RenderDevice.h"
#include "platform/settings/SettingsStore.h"

#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Brio {

bool gStandardChannelOrder = true;

namespace {

const Rect kNothingChanged;

uint32_t ToResult(platform::SurfaceResult r)
{
    switch (r) {
    case platform::SurfaceResult::Ok: return DD_OK;
    case platform::SurfaceResult::Busy: return DDERR_SURFACEBUSY;
    case platform::SurfaceResult::InvalidRect: return DDERR_INVALIDRECT;
    case platform::SurfaceResult::InvalidParams: return DDERR_INVALIDPARAMS;
    case platform::SurfaceResult::OutOfMemory: return DDERR_OUTOFMEMORY;
    case platform::SurfaceResult::Lost: return DDERR_SURFACELOST;
    case platform::SurfaceResult::NoBackBuffer: return DDERR_NOTFLIPPABLE;
    }
    return DDERR_GENERIC;
}

int LowBit(uint32_t mask)
{
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int BitCount(uint32_t mask)
{
    int bits = 0;
    for (mask >>= LowBit(mask); mask & 1u; mask >>= 1)
        ++bits;
    return bits;
}

platform::SurfaceRect ToSurfaceRect(const Rect& r) { return platform::SurfaceRect{r.mX, r.mY, r.mWidth, r.mHeight}; }

} // namespace

bool IsNarrower(const Ratio& a, const Ratio& b)
{
    if (a.mDenominator == 0 || b.mDenominator == 0)
        return false;
    return (int64_t(a.mNumerator) * b.mDenominator) / a.mDenominator < b.mNumerator ||
        a.mNumerator < (int64_t(b.mNumerator) * a.mDenominator) / b.mDenominator;
}

namespace {

// The drawing scaled to fit the display with its own aspect, centred.
Rect FitCentred(int width, int height, int displayWidth, int displayHeight)
{
    int64_t w = displayWidth, h = int64_t(displayWidth) * height / width;
    if (h > displayHeight) {
        h = displayHeight;
        w = int64_t(displayHeight) * width / height;
    }
    return Rect(static_cast<int>((displayWidth - w) / 2), static_cast<int>((displayHeight - h) / 2),
        static_cast<int>(w), static_cast<int>(h));
}

} // namespace

DisplayLayout ComputeDisplayLayout(const DisplayLayoutRequest& r)
{
    DisplayLayout out;
    if (!r.onMainThread) {
        out.result = RESULT_FAIL;
        return out;
    }
    out.width = r.width;
    out.height = r.height;
    out.aspect.Set(r.width, r.height);
    out.displayWidth = r.width;
    out.displayHeight = r.height;
    out.displayAspect = out.aspect;
    out.presentation = Rect(0, 0, r.width, r.height);
    if (r.displayBits != 16 && r.displayBits != 32) {
        out.result = RESULT_INVALID_COLORDEPTH;
        return out;
    }

    bool haveDesktop = r.desktopWidth > 0 && r.desktopHeight > 0 && r.width > 0 && r.height > 0;
    if (!r.windowed && haveDesktop) {
        Ratio desktop(r.desktopWidth, r.desktopHeight);
        out.displayWidth = r.desktopWidth;
        out.displayHeight = r.desktopHeight;
        out.displayAspect = desktop;
        out.widescreen = IsNarrower(out.aspect, desktop);
        if (out.widescreen && r.is3D && r.widescreenStretch) {
            out.aspect = desktop;
            out.width = static_cast<int>(int64_t(r.height) * desktop.mNumerator / desktop.mDenominator);
            out.presentation = Rect(0, 0, r.desktopWidth, r.desktopHeight);
        } else {
            out.presentation = FitCentred(r.width, r.height, r.desktopWidth, r.desktopHeight);
        }
    }

    out.refreshRate = r.refreshRate;
    if (r.refreshRate < 60 || r.refreshRate > 100) {
        out.refreshRate = r.refreshRate > 100 ? 100 : 60;
        out.tooFast = true;
    }
    out.millisecondsPerFrame = 1000 / out.refreshRate;
    return out;
}

DisplayModeTable& DisplayModes()
{
    static DisplayModeTable table;
    return table;
}

void FillDisplayModes()
{
    DisplayModeTable& table = DisplayModes();
    for (const platform::DisplayMode& m : platform::ListDisplayModes()) {
        if (m.bitsPerPixel < 16)
            continue;
        int& depth = table[m.width][m.height];
        depth = std::max(depth, m.bitsPerPixel);
    }
}

bool HasDisplayModeAtLeast(int width, int height)
{
    bool wide = false, tall = false;
    for (const auto& [w, heights] : DisplayModes()) {
        wide = wide || w >= width;
        for (const auto& entry : heights)
            tall = tall || entry.first >= height;
    }
    return wide && tall;
}

bool FindDisplayMode(int& width, int& height, bool need4by3)
{
    const DisplayModeTable& table = DisplayModes();
    for (auto w = table.rbegin(); w != table.rend(); ++w) {
        if (w->first > width)
            continue;
        for (auto h = w->second.rbegin(); h != w->second.rend(); ++h) {
            if (h->first > height)
                continue;
            if (need4by3 && std::fabs(4.0f / 3.0f - static_cast<float>(w->first) / static_cast<float>(h->first)) >= 0.0001f)
                break;
            width = w->first;
            height = h->first;
            return true;
        }
    }
    return false;
}

int GetDisplayModeDepth(int width, int height)
{
    const DisplayModeTable& table = DisplayModes();
    auto w = table.find(width);
    if (w == table.end())
        return 0;
    auto h = w->second.find(height);
    return h == w->second.end() ? 0 : h->second;
}

DDInterface::DDInterface(BrioAppBase* app) : mApp(app), mD3DInterface(std::make_unique<D3DInterface>())
{
    FillDisplayModes();
}

DDInterface::~DDInterface()
{
    Cleanup();
    mD3DTester.reset();
    mD3DInterface.reset();
    mDevice.reset();
}

std::string DDInterface::DisplayResultName(int code)
{
    static const char* const names[] = {"RESULT_OK", "RESULT_FAIL", "RESULT_DD_CREATE_FAIL", "RESULT_SURFACE_FAIL",
        "RESULT_EXCLUSIVE_FAIL", "RESULT_DISPCHANGE_FAIL", "RESULT_INVALID_COLORDEPTH"};
    return code >= 0 && code <= 6 ? names[code] : "RESULT_UNKNOWN";
}

bool DDInterface::CheckDXError(uint32_t result, const char* label)
{
    if (static_cast<int32_t>(result) >= 0)
        return false;
    mErrorString = StrFormat("%s: %s", label, DirectXErrorName(result).c_str());
    return true;
}

uint32_t DDInterface::CreateSurface(int width, int height, SurfacePtr* out)
{
    ScopedCriticalSection guard(mCritSect);
    out->reset();
    platform::PixelFormat format = mPrimarySurface ? mPrimarySurface->Format() : platform::DisplayFormat();
    std::string error;
    SurfacePtr surface = platform::Surface::Create(width, height, format, &error);
    if (!surface)
        return width <= 0 || height <= 0 ? DDERR_INVALIDPARAMS : DDERR_OUTOFMEMORY;
    if (mPrimarySurface) {
        const platform::PixelFormat& p = mPrimarySurface->Format();
        gStandardChannelOrder = p.blueMask < p.greenMask && p.greenMask < p.redMask;
        if (p.bitCount != 16 && p.bitCount != 32)
            return DDERR_INVALIDPIXELFORMAT;
    }
    *out = std::move(surface);
    return DD_OK;
}

void DDInterface::ClearSurface(platform::Surface* surface)
{
    if (surface)
        surface->Fill(nullptr, 0);
}

bool DDInterface::Run3DTest()
{
    if (!mApp)
        return false;
    if (!mD3DTester) {
        if (!mApp->mTest3D && !mApp->mAutoEnable3D)
            return false;
        mD3DTester = std::make_unique<D3DTester>();
        if (platform::SettingsStore* store = mApp->Settings())
            mD3DTester->SetCache(store, D3DTester::CacheKeyFor(mApp->mRegKey));
        mD3DTester->mMinVidMemory = mApp->mMinVidMemory3D;
        mD3DTester->mRecommendedVidMemory = mApp->mRecommendedVidMemory3D;
        std::string error;
        if (!mDevice && mPresenter)
            mDevice = platform::CreateRenderDevice(*mPresenter, &error);
        if (mDevice) {
            mD3DTester->RunDisplayTest(mDevice.get());
        } else {
            mD3DTester->mFailureReason = "No 3D device: " + error;
        }
        bool clean = mD3DTester->mFailureReason.empty() && mD3DTester->mWarning.empty();
        if (mApp->mAutoEnable3D && clean)
            mIs3D = true;
        if (!mD3DTester->mFailureReason.empty())
            mIs3D = false;
        if (mD3DTester->mIsNewResult && !clean)
            mIs3D = false;
        if (!mD3DTester->mFailureReason.empty() || !mD3DTester->mWarning.empty())
            platform::DebugOutput("3D drawing is off: " +
                (mD3DTester->mFailureReason.empty() ? mD3DTester->mWarning : mD3DTester->mFailureReason) + "\n");
        return true;
    }
    if (mApp->mTest3D && !mIs3D && !mApp->m3DChanging && mD3DTester->mFailureReason.empty())
        mIs3D = true;
    return false;
}

bool DDInterface::Failed3DStart() const
{
    return m3DInitFailed || (mD3DTester && !mD3DTester->mFailureReason.empty());
}

int DDInterface::Init3D()
{
    std::string error;
    if (!mDevice && mPresenter)
        mDevice = platform::CreateRenderDevice(*mPresenter, &error);
    if (mDevice && mPrimarySurface)
        mDevice->CreateRenderTarget(mWidth, mHeight, mPrimarySurface->Format(), &mRenderTarget);
    D3DDisplayLink link;
    link.device = mDevice.get();
    link.drawSurface = mRenderTarget.get();
    link.width = mApp->mWidth;
    link.height = mApp->mHeight;
    link.displayLock = &mCritSect;
    BrioAppBase* app = mApp;
    link.isMinimized = [app] { return app->mMinimized; };
    link.recordRuntimeError = [app](const std::string& text) { app->RegistryWriteString("Test3D\\RuntimeError", text); };
    if (!mDevice || !mRenderTarget || !mD3DInterface->InitFromDisplay(link)) {
        std::string reason = D3DInterface::ErrorText().empty() ? error : D3DInterface::ErrorText();
        D3DInterface::ErrorText() = "3D init error: " + reason;
        mErrorString = D3DInterface::ErrorText();
        return RESULT_3D_FAIL;
    }
    return RESULT_OK;
}

void DDInterface::Cleanup()
{
    ScopedCriticalSection guard(mCritSect);
    mIsReady = false;
    if (mD3DInterface)
        mD3DInterface->Cleanup();
    mRenderTarget.reset();
    mOldCursorAreaImage.reset();
    mNewCursorAreaImage.reset();
    mOldCursorArea.reset();
    mNewCursorArea.reset();
    mScreenImage.reset();
    mDrawSurface.reset();
    mVideoSecondary.reset();
    mSecondarySurface = nullptr;
    mPrimarySurface.reset();
    mHasOldCursorArea = false;
    if (mPresenter)
        mPresenter->Forget();
    mPresentedChange = ~uint64_t(0);
    mShownCursor = Rect();
}

int DDInterface::InitDisplay(platform::Window* window, bool windowed)
{
    if (!mApp || std::this_thread::get_id() != mApp->mMainThreadId)
        return RESULT_FAIL;
    ScopedCriticalSection guard(mCritSect);
    Cleanup();
    m3DInitFailed = false;
    std::string presenterError;
    if (!mPresenter && window) {
        mPresenter = platform::Presenter::Create(*window, mApp->mWaitForVSync, &presenterError);
        if (!mPresenter) {
            mErrorString = "CreateSurface Primary: " + presenterError;
            return RESULT_SURFACE_FAIL;
        }
    }
    Run3DTest();
    if (mPresenter && !mPresenter->InSoftware() && !mPresenter->Forced() && !mIs3D && mD3DTester &&
        !mD3DTester->mFailureReason.empty()) {
        // A card refused for 3D is not trusted to present either; the device made
        // with its renderer goes with it.
        mDevice.reset();
        std::string error;
        if (!mPresenter->SwitchToSoftware("the 3D check refused the card", &error))
            platform::DebugOutput("Presenting in software failed: " + error + "\n");
    }
    if (mPresenter && !mPresenterReported) {
        platform::DebugOutput("Frames are presented " + mPresenter->Choice() + "\n");
        mPresenterReported = true;
    }

    mWindow = window;
    platform::WindowRect desktop = platform::DesktopBounds();
    mDesktopWidth = desktop.width;
    mDesktopHeight = desktop.height;
    mDesktopAspect.Set(mDesktopWidth, mDesktopHeight);
    mFullscreenBits = mApp->mFullScreenBits;
    mIsWindowed = windowed;
    if (DisplayModes().empty())
        FillDisplayModes();

    platform::PixelFormat format = platform::DisplayFormat();
    DisplayLayoutRequest request;
    request.width = mApp->mWidth;
    request.height = mApp->mHeight;
    request.desktopWidth = mDesktopWidth;
    request.desktopHeight = mDesktopHeight;
    request.windowed = windowed;
    request.is3D = mIs3D;
    request.widescreenStretch = mApp->mWidescreenStretch;
    request.displayBits = static_cast<int>(format.bitCount);
    request.refreshRate = platform::DesktopRefreshRate();
    DisplayLayout layout = ComputeDisplayLayout(request);
    mWidth = layout.width;
    mHeight = layout.height;
    mAspect = layout.aspect;
    mDisplayWidth = layout.displayWidth;
    mDisplayHeight = layout.displayHeight;
    mDisplayAspect = layout.displayAspect;
    mIsWidescreen = layout.widescreen;
    mPresentationRect = layout.presentation;
    platform::DebugOutput(StrFormat("Application requests %4d x %4d [%2d:%2d]\n", request.width, request.height,
        Ratio(request.width, request.height).mNumerator, Ratio(request.width, request.height).mDenominator));
    if (layout.result != RESULT_OK) {
        mErrorString = StrFormat("CreateSurface Primary: %d bits per pixel", request.displayBits);
        return layout.result;
    }

    std::string error;
    if (!windowed) {
        platform::DebugOutput(StrFormat("Desktop is           %4d x %4d [%2d:%2d]\n", mDesktopWidth, mDesktopHeight,
            mDesktopAspect.mNumerator, mDesktopAspect.mDenominator));
        platform::DebugOutput(StrFormat("Display is           %4d x %4d [%2d:%2d]\n", mDisplayWidth, mDisplayHeight,
            mDisplayAspect.mNumerator, mDisplayAspect.mDenominator));
        // Full screen covers the desktop without changing its mode: the primary is
        // the desktop's size and the drawing is shown in its presentation rectangle.
        if (window && !window->SetFullScreen(true)) {
            mErrorString = "SetDisplayMode FullScreen: the window cannot cover the screen";
            return RESULT_DISPCHANGE_FAIL;
        }
        mPrimarySurface = platform::Surface::CreateFlipping(mDisplayWidth, mDisplayHeight, format, &error);
        if (!mPrimarySurface) {
            mErrorString = "CreateSurface FullScreen Primary: " + error;
            return RESULT_SURFACE_FAIL;
        }
        mSecondarySurface = mPrimarySurface->BackBuffer();
        if (!mSecondarySurface) {
            mErrorString = "GetAttachedSurface: no back buffer";
            return RESULT_SURFACE_FAIL;
        }
        if (mIsWidescreen) {
            ClearSurface(mPrimarySurface.get());
            ClearSurface(mSecondarySurface);
        }
        if (CheckDXError(CreateSurface(mWidth, mHeight, &mDrawSurface), "CreateSurface FullScreen DrawSurface"))
            return RESULT_SURFACE_FAIL;
    } else {
        if (window)
            window->SetFullScreen(false);
        platform::DebugOutput(StrFormat("Window is            %4d x %4d [%2d:%2d]\n", mDisplayWidth, mDisplayHeight,
            mDisplayAspect.mNumerator, mDisplayAspect.mDenominator));
        mPrimarySurface = platform::Surface::Create(mDisplayWidth, mDisplayHeight, format, &error);
        if (!mPrimarySurface) {
            mErrorString = "CreateSurface Windowed Primary: " + error;
            return RESULT_SURFACE_FAIL;
        }
        if (CheckDXError(CreateSurface(mWidth, mHeight, &mDrawSurface), "CreateSurface Windowed DrawSurface"))
            return RESULT_SURFACE_FAIL;
    }
    platform::DebugOutput(StrFormat("Draw buffer is       %4d x %4d [%2d:%2d]\n", mWidth, mHeight, mAspect.mNumerator,
        mAspect.mDenominator));

    mRefreshRate = layout.refreshRate;
    mMillisecondsPerFrame = layout.millisecondsPerFrame;
    if (layout.tooFast)
        mApp->mTooFast = true;

    if (CheckDXError(CreateSurface(mCursorWidth, mCursorHeight, &mOldCursorArea), "CreateSurface OldCursorArea") ||
        CheckDXError(CreateSurface(mCursorWidth, mCursorHeight, &mNewCursorArea), "CreateSurface NewCursorArea"))
        return RESULT_SURFACE_FAIL;
    mOldCursorAreaImage = std::make_unique<DDImage>(this);
    mOldCursorAreaImage->SetSurface(mOldCursorArea);
    mOldCursorAreaImage->SetImageMode(false, false);
    mNewCursorAreaImage = std::make_unique<DDImage>(this);
    mNewCursorAreaImage->SetSurface(mNewCursorArea);
    mNewCursorAreaImage->SetImageMode(false, false);

    const platform::PixelFormat& p = mPrimarySurface->Format();
    mRGBBits = p.bitCount;
    mRedMask = p.redMask;
    mGreenMask = p.greenMask;
    mBlueMask = p.blueMask;
    mRedShift = LowBit(mRedMask);
    mGreenShift = LowBit(mGreenMask);
    mBlueShift = LowBit(mBlueMask);
    mRedBits = BitCount(mRedMask);
    mGreenBits = BitCount(mGreenMask);
    mBlueBits = BitCount(mBlueMask);
    gStandardChannelOrder = mBlueMask < mGreenMask && mGreenMask < mRedMask;
    auto buildTable = [](std::vector<uint32_t>& table, int bits) {
        uint32_t top = (1u << bits) - 1;
        table.resize(2 * (size_t(1) << bits) - 1);
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = std::min<uint32_t>(static_cast<uint32_t>(i), top);
    };
    buildTable(mRedAddTable, mRedBits);
    buildTable(mGreenAddTable, mGreenBits);
    buildTable(mBlueAddTable, mBlueBits);

    CreateScreenImage(mVideoOnlyDraw);
    if (mIs3D) {
        int result = Init3D();
        if (result != RESULT_OK) {
            m3DInitFailed = true;
            return result;
        }
    }
    ++mInitCount;
    return RESULT_OK;
}

void DDInterface::CreateScreenImage(bool videoOnlyDraw)
{
    ScopedCriticalSection guard(mCritSect);
    mVideoOnlyDraw = videoOnlyDraw;
    if (videoOnlyDraw && !mSecondarySurface) {
        if (CreateSurface(mWidth, mHeight, &mVideoSecondary) == DD_OK)
            mSecondarySurface = mVideoSecondary.get();
        else
            mVideoOnlyDraw = false;
    }
    mScreenImage = std::make_unique<DDImage>(this);
    if (mVideoOnlyDraw && mVideoSecondary)
        mScreenImage->SetSurface(mVideoSecondary);
    else
        mScreenImage->SetSurface(mDrawSurface);
    mScreenImage->mNoLock = mVideoOnlyDraw;
    mScreenImage->mVideoMemory = mVideoOnlyDraw;
    mScreenImage->SetImageMode(false, false);
    // Presented in software, the drawing lives in the window's own pixels whenever they
    // fit it, so a present copies nothing; frames shown from another surface do not.
    if (mPresenter)
        mPresenter->DrawInWindow(!mVideoOnlyDraw && !mIs3D ? mDrawSurface : nullptr);
}

platform::SurfaceRect DDInterface::WindowPresentation() const
{
    // The display keeps its aspect: scaled to the window's client area and centred.
    // At its own size (the usual case) this is the whole client area.
    int cw = mDisplayWidth, ch = mDisplayHeight;
    if (mWindow) {
        platform::WindowRect b = mWindow->Bounds();
        cw = b.width;
        ch = b.height;
    }
    if (cw <= 0 || ch <= 0 || mDisplayWidth <= 0 || mDisplayHeight <= 0)
        return platform::SurfaceRect{0, 0, mDisplayWidth, mDisplayHeight};
    Rect r = FitCentred(mDisplayWidth, mDisplayHeight, cw, ch);
    return ToSurfaceRect(r);
}

platform::SurfaceRect DDInterface::DrawingInWindow() const
{
    platform::SurfaceRect display = WindowPresentation();
    if (mDisplayWidth <= 0 || mDisplayHeight <= 0)
        return display;
    auto scale = [](int v, int num, int den) { return static_cast<int>(int64_t(v) * num / den); };
    return platform::SurfaceRect{display.x + scale(mPresentationRect.mX, display.width, mDisplayWidth),
        display.y + scale(mPresentationRect.mY, display.height, mDisplayHeight),
        scale(mPresentationRect.mWidth, display.width, mDisplayWidth),
        scale(mPresentationRect.mHeight, display.height, mDisplayHeight)};
}

bool DDInterface::PresentFrame(const Rect* dirtyRect)
{
    ScopedCriticalSection guard(mCritSect);
    if (!mIsReady || !mPrimarySurface || !mDrawSurface)
        return false;
    mInRedraw = true;

    if (mIs3D) {
        // A failure recorded by the 3D path ends 3D; the caller starts again without it.
        if (!D3DInterface::ErrorText().empty()) {
            mInRedraw = false;
            mIs3D = false;
            return false;
        }
        mD3DInterface->Flush();
        platform::DeviceResult shown = mDevice && mRenderTarget
            ? mDevice->Present(*mRenderTarget, DrawingInWindow())
            : platform::DeviceResult::InvalidParams;
        mInRedraw = false;
        if (shown != platform::DeviceResult::Ok) {
            mErrorString = std::string("Redraw 3D: ") + platform::DeviceResultName(shown);
            return false;
        }
        return true;
    }

    if (!mVideoOnlyDraw) {
        // The frame goes to the window in one copy, straight from the draw surface,
        // with the cursor drawn over it for that copy and taken off again, so the
        // surface is clean for the next frame's partial redraw.
        const bool shown = PresentDrawSurface(dirtyRect);
        mInRedraw = false;
        return shown;
    }

    Rect source(0, 0, mWidth, mHeight);
    Rect dest = mPresentationRect;
    // A dirty part is shown alone only where the drawing lies on the display 1:1.
    if (dirtyRect && dest == source)
        source = dest = *dirtyRect;
    platform::SurfaceRect s = ToSurfaceRect(source), d = ToSurfaceRect(dest);

    const char* label = mIsWindowed ? "Redraw Windowed" : "Redraw FullScreen Flip";
    mCursorX = mNextCursorX;
    mCursorY = mNextCursorY;
    uint32_t result = DD_OK;
    if (mIsWindowed) {
        DrawCursorTo(mSecondarySurface, true);
        result = ToResult(mPrimarySurface->Blit(&d, *mSecondarySurface, &s, false));
    } else {
        // The screen image lives on the back buffer itself.
        DrawCursorTo(mSecondarySurface, false);
        result = ToResult(mPrimarySurface->Flip());
    }
    if (result == DD_OK && mPresenter) {
        std::string error;
        if (!mPresenter->Present(*mPrimarySurface, WindowPresentation(), &error)) {
            mErrorString = std::string(label) + ": " + error;
            mInRedraw = false;
            return false;
        }
    }
    mInRedraw = false;
    return !CheckDXError(result, label);
}

uint64_t DDInterface::DrawChangeCount() const
{
    return mDrawSurface ? mDrawSurface->ChangeCount() : 0;
}

bool DDInterface::UnchangedSincePresent(uint64_t count) const
{
    return mDrawSurface && !mVideoOnlyDraw && !mIs3D && count == mPresentedChange;
}

bool DDInterface::PresentDrawSurface(const Rect* changed)
{
    const char* label = mIsWindowed ? "Redraw Windowed" : "Redraw FullScreen Blt";
    mCursorX = mNextCursorX;
    mCursorY = mNextCursorY;
    mCursorMoved = false;
    DrawCursorTo(mDrawSurface.get(), false);
    const Rect drawing(0, 0, mWidth, mHeight);
    const Rect cursor = mHasOldCursorArea ? CursorRectOn(mDrawSurface.get()).Intersection(drawing) : Rect();
    // The window must also lose the cursor where it showed it, and show it where it is now.
    Rect area = changed ? changed->Intersection(drawing) : drawing;
    for (const Rect& r : {mShownCursor, cursor})
        if (r.mWidth > 0 && r.mHeight > 0)
            area = area.mWidth > 0 && area.mHeight > 0 ? area.Union(r) : r;
    const platform::SurfaceRect part = ToSurfaceRect(area);
    std::string error;
    const bool shown =
        !mPresenter || mPresenter->Present(*mDrawSurface, DrawingInWindow(), &error, changed ? &part : nullptr);
    if (mHasOldCursorArea) {
        RemoveCursorFrom(mDrawSurface.get(), false);
        mHasOldCursorArea = true; // the saved area now describes what the window shows
    }
    mShownCursor = shown ? cursor : drawing;
    mPresentedChange = shown ? mDrawSurface->ChangeCount() : ~uint64_t(0);
    if (!shown)
        mErrorString = std::string(label) + ": " + error;
    return shown;
}

void DDInterface::RefreshPresentation()
{
    ScopedCriticalSection guard(mCritSect);
    // The window reads its mouse points through where the frame is shown now, whatever
    // size the window really has.
    if (mWindow && mIsReady) {
        const platform::SurfaceRect frame = WindowPresentation();
        mWindow->SetFrameInWindow(platform::WindowRect{frame.x, frame.y, frame.width, frame.height});
    }
    if (!mIsReady || mIs3D || !mPresenter || !mPrimarySurface || !mDrawSurface)
        return;
    if (mVideoOnlyDraw)
        mPresenter->Refresh(*mPrimarySurface, WindowPresentation());
    else if (mCursorMoved && !mInRedraw && UnchangedSincePresent(mDrawSurface->ChangeCount()))
        PresentDrawSurface(&kNothingChanged); // only the cursor moved
    else if ((mCursorMoved || (mPresenter->InSoftware() && mPresenter->Moved(DrawingInWindow()))) && !mInRedraw)
        PresentDrawSurface(nullptr);
    else
        mPresenter->Reframe(DrawingInWindow());
}

bool DDInterface::ReadPresentedFrame(std::vector<uint32_t>* pixels, int* width, int* height)
{
    ScopedCriticalSection guard(mCritSect);
    // A window that presents in software keeps no frame over a resize: show it again.
    if (mPresenter && mPresenter->InSoftware() && !mVideoOnlyDraw && !mIs3D && mIsReady && mDrawSurface &&
        mPresenter->Moved(DrawingInWindow()))
        PresentDrawSurface(nullptr);
    if (!mPresenter)
        return false;
    // Drawn in the window's own pixels, the cursor was there only while the window
    // system copied them: it is drawn again, as shown, for the read.
    const bool cursorOver = mHasOldCursorArea && mDrawSurface && mPresenter->InWindow(*mDrawSurface);
    if (cursorOver)
        DrawCursorTo(mDrawSurface.get(), false);
    const bool read = mPresenter->ReadBack(pixels, width, height);
    if (cursorOver && mHasOldCursorArea) {
        RemoveCursorFrom(mDrawSurface.get(), false);
        mHasOldCursorArea = true;
    }
    return read;
}

SurfacePtr DDInterface::CopyRenderTarget()
{
    ScopedCriticalSection guard(mCritSect);
    if (!mRenderTarget)
        return nullptr;
    platform::LockedSurface source;
    platform::DeviceResult locked = mRenderTarget->Lock(&source, true);
    if (locked != platform::DeviceResult::Ok) {
        mErrorString = std::string("Copy render target: ") + platform::DeviceResultName(locked);
        return nullptr;
    }
    std::string error;
    SurfacePtr copy = platform::Surface::Create(source.width, source.height, source.format, &error);
    platform::LockedSurface dest;
    if (copy && copy->Lock(&dest) == platform::SurfaceResult::Ok) {
        size_t rowBytes = static_cast<size_t>(source.width) * source.format.BytesPerPixel();
        for (int y = 0; y < source.height; ++y)
            std::memcpy(dest.bits + static_cast<ptrdiff_t>(y) * dest.pitch,
                source.bits + static_cast<ptrdiff_t>(y) * source.pitch, rowBytes);
        copy->Unlock();
    } else {
        mErrorString = "Copy render target: " + (error.empty() ? std::string("the copy could not be locked") : error);
        copy.reset();
    }
    mRenderTarget->Unlock();
    return copy;
}

uint32_t DDInterface::ToDisplayPixel(int red, int green, int blue) const
{
    auto channel = [](int c, int bits, int shift, uint32_t mask) {
        return ((static_cast<uint32_t>(std::clamp(c, 0, 255)) >> (8 - bits)) << shift) & mask;
    };
    return channel(red, mRedBits, mRedShift, mRedMask) | channel(green, mGreenBits, mGreenShift, mGreenMask) |
        channel(blue, mBlueBits, mBlueShift, mBlueMask);
}

bool DDInterface::SetCursorImage(Image* image)
{
    ScopedCriticalSection guard(mCritSect);
    if (mCursorImage == image)
        return false;
    mCursorImage = image;
    return true;
}

void DDInterface::SetNextCursorPos(int x, int y)
{
    ScopedCriticalSection guard(mCritSect);
    mNextCursorX = x;
    mNextCursorY = y;
}

void DDInterface::SetCursorPos(int x, int y)
{
    ScopedCriticalSection guard(mCritSect);
    mNextCursorX = x;
    mNextCursorY = y;
    if (mInRedraw)
        return;
    if (!mVideoOnlyDraw) {
        // The window shows the draw surface, which the main thread may be drawing
        // into: the move is shown by the main thread's next refresh.
        mCursorMoved = true;
        return;
    }
    if (!mHasOldCursorArea) {
        mCursorX = x;
        mCursorY = y;
        DrawCursorTo(mPrimarySurface.get(), true);
    } else {
        MoveCursorTo(mPrimarySurface.get(), true, x, y);
    }
}

bool DDInterface::SaveUnder(platform::Surface* surface, const Rect& screenRect, Rect areaRect)
{
    platform::SurfaceRect s = ToSurfaceRect(screenRect), a = ToSurfaceRect(areaRect);
    if (mOldCursorArea->Blit(&a, *surface, &s, false) == platform::SurfaceResult::Ok)
        return true;
    // Retry clipped to the surface itself.
    Rect clipped = screenRect.Intersection(Rect(0, 0, surface->Width(), surface->Height()));
    if (clipped.mWidth <= 0 || clipped.mHeight <= 0)
        return false;
    areaRect.mX += clipped.mX - screenRect.mX;
    areaRect.mY += clipped.mY - screenRect.mY;
    areaRect.mWidth = clipped.mWidth;
    areaRect.mHeight = clipped.mHeight;
    s = ToSurfaceRect(clipped);
    a = ToSurfaceRect(areaRect);
    return mOldCursorArea->Blit(&a, *surface, &s, false) == platform::SurfaceResult::Ok;
}

// The cursor's place is in the drawing's coordinates. The drawing's own surfaces (the draw
// surface, the back buffer) take it as it is; the display surface shows the drawing at the
// presentation rectangle, so there the place is mapped into it.
Rect DDInterface::DrawingRectOn(const platform::Surface* surface) const
{
    return surface == mPrimarySurface.get() ? mPresentationRect : Rect(0, 0, mWidth, mHeight);
}

Rect DDInterface::CursorRectOn(const platform::Surface* surface) const
{
    if (surface != mPrimarySurface.get() || mWidth <= 0 || mHeight <= 0)
        return Rect(mCursorX, mCursorY, mCursorWidth, mCursorHeight);
    const Rect& p = mPresentationRect;
    return Rect(p.mX + static_cast<int>(int64_t(mCursorX) * p.mWidth / mWidth),
                p.mY + static_cast<int>(int64_t(mCursorY) * p.mHeight / mHeight), mCursorWidth, mCursorHeight);
}

void DDInterface::DrawCursorTo(platform::Surface* surface, bool /*toScreen*/)
{
    if (!mApp || !mApp->mIs1024x768)
        return;
    if (!mIsReady || !mCursorImage || !mPrimarySurface || !mOldCursorArea || !mDrawSurface || !surface) {
        mHasOldCursorArea = false;
        return;
    }
    const Rect cursor = CursorRectOn(surface);
    Rect screen = cursor.Intersection(DrawingRectOn(surface));
    if (screen.mWidth <= 0 || screen.mHeight <= 0) {
        mHasOldCursorArea = false;
        return;
    }
    Rect area(screen.mX - cursor.mX, screen.mY - cursor.mY, screen.mWidth, screen.mHeight);
    mHasOldCursorArea = SaveUnder(surface, screen, area);
    if (surface == mDrawSurface.get() && !mIs3D) {
        Graphics g(mScreenImage.get());
        g.DrawImage(mCursorImage, mCursorX, mCursorY);
        return;
    }
    platform::SurfaceRect whole{0, 0, mCursorWidth, mCursorHeight};
    mNewCursorArea->Blit(&whole, *mOldCursorArea, &whole, false);
    {
        Graphics g(mNewCursorAreaImage.get());
        g.DrawImage(mCursorImage, 0, 0);
    }
    platform::SurfaceRect a = ToSurfaceRect(area), s = ToSurfaceRect(screen);
    surface->Blit(&s, *mNewCursorArea, &a, false);
}

void DDInterface::MoveCursorTo(platform::Surface* surface, bool toScreen, int x, int y)
{
    if (!mApp || !mApp->mIs1024x768 || !mHasOldCursorArea)
        return;
    if (!mIsReady || !mCursorImage || !mPrimarySurface || !mOldCursorArea || !mNewCursorArea || !surface) {
        mHasOldCursorArea = false;
        return;
    }
    // Simple and exact: put back what lay under the old position, then draw afresh
    // at the new one.
    RemoveCursorFrom(surface, toScreen);
    mCursorX = x;
    mCursorY = y;
    DrawCursorTo(surface, toScreen);
}

void DDInterface::RemoveCursorFrom(platform::Surface* surface, bool /*toScreen*/)
{
    if (!mHasOldCursorArea || !mPrimarySurface || !surface)
        return;
    // The same part that was saved: the cursor is drawn only over the drawing.
    const Rect cursor = CursorRectOn(surface);
    Rect r = cursor.Intersection(DrawingRectOn(surface));
    if (r.mWidth > 0 && r.mHeight > 0) {
        platform::SurfaceRect src{r.mX - cursor.mX, r.mY - cursor.mY, r.mWidth, r.mHeight};
        platform::SurfaceRect dst = ToSurfaceRect(r);
        surface->Blit(&dst, *mOldCursorArea, &src, false);
    }
    mHasOldCursorArea = false;
}

} // namespace Brio
