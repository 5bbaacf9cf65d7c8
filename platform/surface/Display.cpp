#include "platform/surface/Display.h"

#include "platform/window/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::atomic<int> g_formatChoice{-1}; // -1: not chosen yet, 0: 8888, 1: 565, 2: 555

int FormatFromName(const char* name)
{
    if (!name)
        return -1;
    if (std::strcmp(name, "8888") == 0 || std::strcmp(name, "32") == 0)
        return 0;
    if (std::strcmp(name, "565") == 0 || std::strcmp(name, "16") == 0)
        return 1;
    if (std::strcmp(name, "555") == 0)
        return 2;
    return -1;
}

Uint32 SdlFormat(const PixelFormat& f)
{
    if (f == kFormatRGB565)
        return SDL_PIXELFORMAT_RGB565;
    if (f == kFormatRGB555)
        return SDL_PIXELFORMAT_RGB555;
    if (f == kFormatARGB8888)
        return SDL_PIXELFORMAT_ARGB8888;
    return SDL_PIXELFORMAT_RGB888;
}

bool Headless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

} // namespace

std::vector<DisplayMode> ListDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!Headless()) {
        int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) == 0)
                modes.push_back(DisplayMode{m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
        }
    }
    if (modes.empty()) {
        static const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
        for (const auto& s : sizes) {
            modes.push_back(DisplayMode{s[0], s[1], 16, 60});
            modes.push_back(DisplayMode{s[0], s[1], 32, 60});
        }
    }
    return modes;
}

int DesktopRefreshRate()
{
    SDL_DisplayMode m;
    if (Headless() || SDL_GetDesktopDisplayMode(0, &m) != 0)
        return 0;
    return m.refresh_rate;
}

PixelFormat DisplayFormat()
{
    int choice = g_formatChoice.load();
    if (choice < 0) {
        choice = FormatFromName(std::getenv("BRIO_DISPLAY_FORMAT"));
        if (choice < 0)
            choice = 0;
    }
    return choice == 1 ? kFormatRGB565 : choice == 2 ? kFormatRGB555 : kFormatXRGB8888;
}

bool SetDisplayFormatName(const std::string& name)
{
    int choice = FormatFromName(name.c_str());
    if (choice < 0)
        return false;
    g_formatChoice = choice;
    return true;
}

std::unique_ptr<Presenter> Presenter::Create(Window& window, bool vsync, std::string* error)
{
    SDL_Window* w = static_cast<SDL_Window*>(window.Native());
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = Headless() ? nullptr : SDL_CreateRenderer(w, -1, flags | SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Presenter> p(new Presenter());
    p->mRenderer = renderer;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        p->mAccelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    return p;
}

Presenter::~Presenter()
{
    if (mTexture)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(mTexture));
    if (mRenderer)
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(mRenderer));
}

bool Presenter::Draw(const SurfaceRect& presentation)
{
    SDL_Renderer* r = static_cast<SDL_Renderer*>(mRenderer);
    SDL_Rect dst{presentation.x, presentation.y, presentation.width, presentation.height};
    // Only bars beside a frame that does not fill the output need clearing.
    int outW = 0, outH = 0;
    const bool covers = SDL_GetRendererOutputSize(r, &outW, &outH) == 0 && dst.x <= 0 && dst.y <= 0
        && dst.x + dst.w >= outW && dst.y + dst.h >= outH;
    if (!covers) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        if (SDL_RenderClear(r) != 0)
            return false;
    }
    return SDL_RenderCopy(r, static_cast<SDL_Texture*>(mTexture), nullptr, &dst) == 0;
}

bool Presenter::Present(const Surface& primary, const SurfaceRect& presentation, std::string* error)
{
    SDL_Renderer* r = static_cast<SDL_Renderer*>(mRenderer);
    if (!mTexture || mTextureWidth != primary.Width() || mTextureHeight != primary.Height() ||
        mTextureFormat != primary.Format()) {
        if (mTexture)
            SDL_DestroyTexture(static_cast<SDL_Texture*>(mTexture));
        mTexture = SDL_CreateTexture(r, SdlFormat(primary.Format()), SDL_TEXTUREACCESS_STREAMING, primary.Width(),
            primary.Height());
        if (!mTexture) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        mTextureWidth = primary.Width();
        mTextureHeight = primary.Height();
        mTextureFormat = primary.Format();
        mLastChange = ~uint64_t(0);
    }
    {
        // The count is taken before the rows are read: a lock held from before, whose
        // holder writes while they are read, shows as a newer count at the next present.
        Surface::ReadAccess access(primary);
        const uint64_t change = primary.ChangeCount();
        if (mLastSurface != &primary || mLastChange != change) {
            // The rows are copied into the locked texture here rather than by the
            // library's update, whose copy is slow on screen-wide rows (CopyPixelRow).
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(static_cast<SDL_Texture*>(mTexture), nullptr, &pixels, &pitch) != 0) {
                if (error)
                    *error = SDL_GetError();
                return false;
            }
            const size_t rowBytes = static_cast<size_t>(primary.Width()) * primary.Format().BytesPerPixel();
            for (int y = 0; y < primary.Height(); ++y)
                CopyPixelRow(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                    primary.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(primary.Pitch()), rowBytes);
            SDL_UnlockTexture(static_cast<SDL_Texture*>(mTexture));
            mLastSurface = &primary;
            mLastChange = change;
        }
    }
    mLastRect = presentation;
    if (!Draw(presentation)) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    SDL_RenderPresent(r);
    return true;
}

bool Presenter::Refresh(const Surface& primary, const SurfaceRect& presentation)
{
    if (mLastSurface == &primary && mLastChange == primary.ChangeCount() && mLastRect.x == presentation.x &&
        mLastRect.y == presentation.y && mLastRect.width == presentation.width && mLastRect.height == presentation.height)
        return true;
    return Present(primary, presentation);
}

bool Presenter::Reframe(const SurfaceRect& presentation)
{
    if (!mTexture || (mLastRect.x == presentation.x && mLastRect.y == presentation.y &&
                         mLastRect.width == presentation.width && mLastRect.height == presentation.height))
        return true;
    mLastRect = presentation;
    if (!Draw(presentation))
        return false;
    SDL_RenderPresent(static_cast<SDL_Renderer*>(mRenderer));
    return true;
}

bool Presenter::ReadBack(std::vector<uint32_t>* pixels, int* width, int* height)
{
    SDL_Renderer* r = static_cast<SDL_Renderer*>(mRenderer);
    if (!mTexture || !Draw(mLastRect))
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    pixels->assign(static_cast<size_t>(w) * h, 0);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) != 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

} // namespace platform
