#pragma once
// The screen side of the display: the modes it offers, its refresh rate, and the
// presenter that shows a primary surface in the main window. Presenting happens on
// the main thread (the windowing library draws only there): the primary is uploaded
// into a texture of the same pixel format and scaled into the presentation rectangle.

#include "platform/surface/Surface.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window;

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

class Presenter
{
public:
    static std::unique_ptr<Presenter> Create(Window& window, bool vsync, std::string* error = nullptr);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Shows the surface scaled into the rectangle (client coordinates); the rest of
    // the window is black. Uploads the pixels only when they changed since the last
    // call. False (with the reason) when the renderer fails.
    bool Present(const Surface& primary, const SurfaceRect& presentation, std::string* error = nullptr);
    // Presents again only when the surface changed since the last present.
    bool Refresh(const Surface& primary, const SurfaceRect& presentation);
    // Shows the last uploaded frame again when the rectangle moved (a resized window);
    // nothing is uploaded.
    bool Reframe(const SurfaceRect& presentation);
    // The last presented frame as it appears in the window, as 0xAARRGGBB words.
    bool ReadBack(std::vector<uint32_t>* pixels, int* width, int* height);
    bool Accelerated() const { return mAccelerated; }
    void* NativeRenderer() const { return mRenderer; }

private:
    Presenter() = default;
    bool Draw(const SurfaceRect& presentation);
    void* mRenderer = nullptr;
    void* mTexture = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    PixelFormat mTextureFormat;
    const Surface* mLastSurface = nullptr;
    uint64_t mLastChange = ~uint64_t(0);
    SurfaceRect mLastRect;
    bool mAccelerated = false;
};

} // namespace platform
