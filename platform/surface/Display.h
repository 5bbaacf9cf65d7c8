#pragma once
// The screen side of the display: the modes it offers, its refresh rate, and the
// presenter that shows a primary surface in the main window. Presenting happens on
// the main thread (the windowing library draws only there). With a GPU the primary is
// uploaded into a texture of the same pixel format and scaled into the presentation
// rectangle; without one (no accelerated renderer, or one that rasterizes on the
// processor) it goes into the window's own pixels, with no GL context: a drawing shown
// at its own size and format is drawn there in the first place, anything else is
// copied there once a present. On a local X server with MIT-SHM those pixels are a
// shared-memory image of the game's own, shown on an X connection of its own; a drawing
// in its pixel layout that does not fit the window is scaled into that image too.

#include "platform/surface/Surface.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Surface;

namespace platform {

class Window;
class ShmWindowImage;

struct DisplayMode
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0;
};

// The modes of the first display; without a real display a fixed list that
// includes 1024x768.
std::vector<DisplayMode> ListDisplayModes();
// The desktop's refresh rate in Hz, or 0 when it cannot be read.
int DesktopRefreshRate();
// The pixel format the display works in: 32-bit unless the setting
// BRIO_DISPLAY_FORMAT (or SetDisplayFormatName) asks for "565" or "555".
PixelFormat DisplayFormat();
// Selects "8888", "565" or "555"; false for any other name.
bool SetDisplayFormatName(const std::string& name);
// True for the name of a GL renderer that draws on the processor (llvmpipe and its kin).
bool IsSoftwareRasterizerName(const std::string& rendererName);

// What choosing the way of presenting asks of the machine, in the order it asks, so the
// choice can be tried without a display or a GPU.
class PresentProbe
{
public:
    virtual ~PresentProbe() = default;
    virtual bool Headless() = 0;
    virtual std::string ForcedDriver() = 0; // SDL_RENDER_DRIVER, empty when unset
    virtual bool ServerOffersGpu() = 0;
    // Makes the window's renderer (an accelerated one unless `forced`); false when none
    // can be made. `glRenderer` is its GL_RENDERER, empty for a renderer of another kind.
    virtual bool MakeRenderer(bool forced, std::string* name, std::string* glRenderer) = 0;
};

struct PresentChoice
{
    bool throughRenderer = false; // keep the renderer made; otherwise present in software
    std::string why;              // for the debug output
};
// A real GPU keeps the accelerated renderer; no display, a server that offers GL no GPU,
// no accelerated renderer or one that rasterizes on the processor present in software.
// SDL_RENDER_DRIVER decides over all of it.
PresentChoice ChoosePresent(PresentProbe& probe);

class Presenter
{
public:
    // Chooses how to present (see the file comment); SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still decide over the choice.
    static std::unique_ptr<Presenter> Create(Window& window, bool vsync, std::string* error = nullptr);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Shows the surface scaled into the rectangle (client coordinates); the rest of
    // the window is black. Uploads the pixels only when they changed since the last
    // call. False (with the reason) when the renderer fails.
    // With `changed` (surface coordinates) the caller vouches that the surface differs
    // from the last one presented in the same rectangle only there; in software only
    // that part is then copied and shown.
    bool Present(const Surface& primary, const SurfaceRect& presentation, std::string* error = nullptr,
        const SurfaceRect* changed = nullptr);
    // Presents again only when the surface changed since the last present.
    bool Refresh(const Surface& primary, const SurfaceRect& presentation);
    // Shows the last uploaded frame again when the rectangle moved (a resized window);
    // nothing is uploaded.
    bool Reframe(const SurfaceRect& presentation);
    // The last presented frame as it appears in the window, as 0xAARRGGBB words.
    bool ReadBack(std::vector<uint32_t>* pixels, int* width, int* height);
    bool Accelerated() const { return mAccelerated; }
    // The renderer the 3D device draws with: SDL's software renderer on the window
    // when presenting in software.
    void* NativeRenderer() const { return mRenderer; }

    // Presenting into the window's own pixels, and why it was chosen.
    bool InSoftware() const { return mSoftware; }
    // SDL_RENDER_DRIVER named the renderer: nothing else changes the way.
    bool Forced() const { return mForced; }
    const std::string& Choice() const { return mChoice; }
    // Gives up the accelerated renderer for the window's own pixels (the card was
    // refused for 3D). Anything made with the old renderer must be gone. False (and
    // the old way kept) when the window cannot give its pixels.
    bool SwitchToSoftware(const std::string& reason, std::string* error = nullptr);
    // Forgets the last frame's surface: one made later at the same address is copied
    // in full at its first present. A surface drawn in the window takes its pixels back.
    void Forget();
    // In software, lets `drawing` keep its pixels in the window's own whenever the
    // window shows it at its own size and format: a present then only tells the window
    // system which part to show. The pixels move out (the contents carried over) before
    // the window's are made anew by a resize or while the frame is scaled, and back in
    // when it fits again. Null ends it. False when presenting through a renderer.
    bool DrawInWindow(const std::shared_ptr<Surface>& drawing);
    // True while `surface`'s pixels are the window's own: what it holds is on show, save
    // what a present draws over it only for the window system's copy (a cursor).
    bool InWindow(const Surface& surface) const;
    // True when the rectangle differs from the last presented one, or in software when
    // the window's pixels were made anew (a resize) or hold no frame yet: the frame must
    // then be presented again, since the window keeps no copy to rescale.
    bool Moved(const SurfaceRect& presentation) const;

private:
    Presenter();
    bool Draw(const SurfaceRect& presentation);
    bool PresentInWindow(
        const Surface& primary, const SurfaceRect& presentation, std::string* error, const SurfaceRect* changed);
    // The frame drawn in the window's own pixels shown: the part that changed, or all.
    // `imageFailed` tells a failure of the game's own image (then of no further use) from
    // one of the windowing library.
    bool ShowInWindow(const Surface& primary, const SurfaceRect& presentation, std::string* error,
        const SurfaceRect* changed, bool* imageFailed = nullptr);
    enum class ImagePresent { Shown, Failed, NotHere };
    // The drawing shown from the game's own image when the window shows it at its own
    // size; NotHere (the drawing moved out of the image) for every other frame.
    ImagePresent PresentFromImage(
        const Surface& primary, const SurfaceRect& presentation, std::string* error, const SurfaceRect* changed);
    // The drawing scaled into the game's own image, sized to the window (`width` x
    // `height`), with black bars beside it, and shown with the image's put (of the part
    // `changed` maps to, where the caller vouches for it); NotHere when the image failed
    // (given up, the library's path shows this frame).
    ImagePresent PresentScaledInImage(const Surface& primary, const SurfaceRect& presentation, int width,
        int height, std::string* error, const SurfaceRect* changed);
    // Opens the game's own image of the window where the display offers one; says why not.
    std::string OpenImage();
    // Gives the image up for good (the drawing keeps its pixels), saying why once.
    void DropImage(const std::string& why);
    bool MakeSoftwareRenderer(std::string* error);
    // The window's pixels; a surface drawn in them moves out first when the library is
    // about to make new ones (it frees the old), or null with the reason.
    SDL_Surface* WindowSurface(std::string* error);
    void LetGo();
    void* mWindow = nullptr;
    void* mRenderer = nullptr;
    void* mTexture = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    PixelFormat mTextureFormat;
    const Surface* mLastSurface = nullptr;
    std::weak_ptr<Surface> mHeld; // drawn in the window's pixels when it fits them
    std::unique_ptr<ShmWindowImage> mImage; // the game's own pixels of the window, on X11
    // The window shows what the image held, so the library's window pixels are behind it.
    bool mSurfaceBehind = false;
    // The window shows the image holding a scaled copy of the last frame, bars and all, in
    // the drawing's format (the image's pixels are no surface's then).
    bool mImageScaled = false;
    PixelFormat mScaledFormat;
    uint64_t mLastChange = ~uint64_t(0);
    SurfaceRect mLastRect;
    bool mAccelerated = false;
    bool mSoftware = false;
    bool mForced = false;
    std::string mChoice;
    // The window's pixels hold no frame yet, or were made anew by a resize.
    std::atomic<bool> mOutLost{false};
    std::atomic<bool> mExposed{false};
    static int WatchWindow(void* data, SDL_Event* event);
};

} // namespace platform
