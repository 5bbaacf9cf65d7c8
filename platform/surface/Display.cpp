#include "platform/surface/Display.h"

#include "platform/surface/ShmWindowImage.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

bool IsSoftwareRasterizerName(const std::string& rendererName)
{
    std::string lower = rendererName;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe", "swiftshader"})
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

namespace {

// GL_RENDERER of a GL-backed renderer; empty for any other kind.
std::string GlRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return std::string();
    // Making a texture makes the renderer's context current on this thread.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1))
        SDL_DestroyTexture(probe);
    using GetStringFn = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = SDL_GL_GetCurrentContext() && getString ? getString(0x1F01) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string("unknown GL renderer");
}

// Without any of these extensions the X server gives GL no direct way to a GPU (a virtual
// frame buffer, a remote desktop): GL would rasterize on the processor, so it is not
// even started, which saves its threads and libraries.
bool XServerOffersGpu(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display)
        return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(wm.info.x11.display, name, &opcode, &event, &error))
            return true;
    return false;
#else
    (void)window;
    return true;
#endif
}

bool OnX11(SDL_Window* window)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    return SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11;
}

bool SameBlock(const uint8_t* a, const uint8_t* b) // 64 bytes
{
#if defined(__SSE2__)
    auto same = [&](int at) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)));
    };
    const __m128i all = _mm_and_si128(_mm_and_si128(same(0), same(16)), _mm_and_si128(same(32), same(48)));
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    return std::memcmp(a, b, 64) == 0;
#endif
}

// The bytes [first, last) of a row that differ from what the window holds, in whole
// 64-byte blocks (a shorter tail counts as one); first == last when nothing changed.
void ChangedSpan(const uint8_t* from, const uint8_t* to, size_t n, size_t* first, size_t* last)
{
    const size_t blocks = n / 64, tail = n % 64;
    size_t lo = 0;
    while (lo < blocks && SameBlock(from + lo * 64, to + lo * 64))
        ++lo;
    const bool tailSame = tail == 0 || std::memcmp(from + blocks * 64, to + blocks * 64, tail) == 0;
    if (lo == blocks && tailSame) {
        *first = *last = 0;
        return;
    }
    *first = lo * 64;
    *last = n;
    if (tailSame) {
        size_t hi = blocks;
        while (hi > lo + 1 && SameBlock(from + (hi - 1) * 64, to + (hi - 1) * 64))
            --hi;
        *last = hi * 64;
    }
}

bool SameRect(const SurfaceRect& a, const SurfaceRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Empty(const SurfaceRect& r) { return r.width <= 0 || r.height <= 0; }

// The part of `shownIn` whose nearest samples come from `part` of a frame of `width` x
// `height` scaled into it: the exact span widened by two pixels, more than the
// blitter's fixed-point steps can stray from it.
SurfaceRect ScaledPart(const SurfaceRect& part, int width, int height, const SurfaceRect& shownIn)
{
    auto span = [](int from, int to, int size, int at, int scaled, int* lo, int* hi) {
        from = std::max(from, 0);
        to = std::min(to, size);
        if (to <= from || size <= 0) {
            *lo = *hi = at;
            return;
        }
        *lo = std::max(at, at + static_cast<int>(int64_t(from) * scaled / size) - 2);
        *hi = std::min(at + scaled, at + static_cast<int>((int64_t(to) * scaled + size - 1) / size) + 2);
    };
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span(part.x, part.x + part.width, width, shownIn.x, shownIn.width, &x0, &x1);
    span(part.y, part.y + part.height, height, shownIn.y, shownIn.height, &y0, &y1);
    if (x1 <= x0 || y1 <= y0)
        return SurfaceRect{shownIn.x, shownIn.y, 0, 0};
    return SurfaceRect{x0, y0, x1 - x0, y1 - y0};
}

// The frame copied into `out` at `dst` as the accelerated path shows it: scaled with
// nearest samples where the sizes differ, no blending.
bool BlitFrame(const Surface& primary, SDL_Surface* out, SDL_Rect dst)
{
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(primary.Pixels()), primary.Width(),
        primary.Height(), static_cast<int>(primary.Format().bitCount), primary.Pitch(), SdlFormat(primary.Format()));
    if (!frame)
        return false;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    const bool ok = (dst.w == primary.Width() && dst.h == primary.Height() ? SDL_BlitSurface(frame, nullptr, out, &dst)
                                                                          : SDL_BlitScaled(frame, nullptr, out, &dst)) == 0;
    SDL_FreeSurface(frame);
    return ok;
}

// Pixels of `format` as 0xAARRGGBB words; false when they cannot be converted.
bool ReadAsArgb(int w, int h, Uint32 format, const void* from, int pitch, std::vector<uint32_t>* pixels, int* width,
    int* height)
{
    pixels->assign(static_cast<size_t>(w) * h, 0);
    if (SDL_ConvertPixels(w, h, format, from, pitch, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) != 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

} // namespace

Presenter::Presenter() = default;

int Presenter::WatchWindow(void* data, SDL_Event* event)
{
    auto* self = static_cast<Presenter*>(data);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(static_cast<SDL_Window*>(self->mWindow)) &&
        (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event->window.event == SDL_WINDOWEVENT_RESIZED))
        self->mOutLost = true;
    else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED)
        self->mExposed = true; // the server lost what it showed: the next update shows it all
    return 0;
}

bool Presenter::MakeSoftwareRenderer(std::string* error)
{
    SDL_Window* w = static_cast<SDL_Window*>(mWindow);
    // Read once, at the window's first surface: without it SDL backs the window's
    // pixels with a GL texture again. The environment's value still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer || !SDL_GetWindowSurface(w)) {
        if (error)
            *error = SDL_GetError();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        return false;
    }
    mRenderer = renderer;
    mSoftware = true;
    mAccelerated = false;
    mOutLost = true;
    SDL_AddEventWatch(&Presenter::WatchWindow, this);
    return true;
}

std::string Presenter::OpenImage()
{
    SDL_Window* w = static_cast<SDL_Window*>(mWindow);
    if (!OnX11(w))
        return std::string();
    std::string why;
    mImage = ShmWindowImage::Open(w, DisplayFormat(), &why);
    mSurfaceBehind = true;
    return mImage ? "; shown from the game's own shared-memory image on an X connection of its own"
                  : "; shown through the windowing library's update: " + why;
}

void Presenter::DropImage(const std::string& why)
{
    if (std::shared_ptr<Surface> held = mHeld.lock(); held && mImage && held->Pixels() == mImage->Pixels())
        held->OwnPixels(); // unlocked here: the presenter moved it in only while unlocked
    mImage.reset();
    mImageScaled = false;
    mOutLost = true; // the library's window pixels must show the whole frame next
    DebugOutput("Frames are presented through the windowing library's update from now on: " + why + "\n");
}

PresentChoice ChoosePresent(PresentProbe& probe)
{
    PresentChoice choice;
    if (probe.Headless()) {
        choice.why = "no display to accelerate";
        return choice;
    }
    std::string forced = probe.ForcedDriver();
    for (char& c : forced)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (forced == "software") {
        choice.why = "SDL_RENDER_DRIVER=software";
        return choice;
    }
    if (forced.empty() && !probe.ServerOffersGpu()) {
        choice.why = "the X server offers no GPU (no DRI3, DRI2 or NV-GLX)";
        return choice;
    }
    std::string name, gl;
    if (!probe.MakeRenderer(!forced.empty(), &name, &gl)) {
        choice.why = "no accelerated renderer";
        return choice;
    }
    if (!forced.empty() || !IsSoftwareRasterizerName(gl)) {
        choice.throughRenderer = true;
        choice.why = "through the " + name + " renderer" + (gl.empty() ? "" : " on " + gl) +
            (forced.empty() ? std::string() : std::string(", as SDL_RENDER_DRIVER asks"));
        return choice;
    }
    choice.why = "the accelerated renderer draws on the processor (" + gl + ")";
    return choice;
}

namespace {

// The machine as SDL sees it.
struct SdlProbe : PresentProbe
{
    SDL_Window* window = nullptr;
    bool vsync = false;
    SDL_Renderer* renderer = nullptr;
    bool accelerated = false;

    bool Headless() override { return platform::Headless(); }
    std::string ForcedDriver() override
    {
        const char* forced = SDL_getenv("SDL_RENDER_DRIVER");
        return forced ? forced : "";
    }
    bool ServerOffersGpu() override { return XServerOffersGpu(window); }
    bool MakeRenderer(bool forced, std::string* name, std::string* glRenderer) override
    {
        const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer = SDL_CreateRenderer(window, -1, forced ? flags : flags | SDL_RENDERER_ACCELERATED);
        if (!renderer)
            return false;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) != 0)
            info = SDL_RendererInfo{};
        *name = info.name ? info.name : "";
        *glRenderer = GlRendererName(renderer);
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        return true;
    }
};

} // namespace

std::unique_ptr<Presenter> Presenter::Create(Window& window, bool vsync, std::string* error)
{
    SDL_Window* w = static_cast<SDL_Window*>(window.Native());
    std::unique_ptr<Presenter> p(new Presenter());
    p->mWindow = w;
    SdlProbe probe;
    probe.window = w;
    probe.vsync = vsync;
    p->mForced = !probe.ForcedDriver().empty();
    const PresentChoice choice = ChoosePresent(probe);
    if (choice.throughRenderer) {
        p->mRenderer = probe.renderer;
        p->mAccelerated = probe.accelerated;
        p->mChoice = choice.why;
        return p;
    }
    if (probe.renderer)
        SDL_DestroyRenderer(probe.renderer);
    const std::string& reason = choice.why;
    std::string softwareError;
    if (p->MakeSoftwareRenderer(&softwareError)) {
        p->mChoice = "in software into the window's own pixels: " + reason + p->OpenImage();
        return p;
    }
    // A window system without pixels of its own for a window: any renderer it has.
    SDL_Renderer* renderer = Headless() ? nullptr : SDL_CreateRenderer(w, -1, 0);
    if (!renderer) {
        if (error)
            *error = softwareError.empty() ? SDL_GetError() : softwareError;
        return nullptr;
    }
    SDL_RendererInfo info;
    p->mRenderer = renderer;
    p->mAccelerated = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    p->mChoice = std::string("through the ") + (p->mAccelerated ? "accelerated" : "software") +
        " renderer: the window has no pixels of its own (" + softwareError + ")";
    return p;
}

bool Presenter::SwitchToSoftware(const std::string& reason, std::string* error)
{
    if (mSoftware)
        return true;
    if (mTexture)
        SDL_DestroyTexture(static_cast<SDL_Texture*>(mTexture));
    mTexture = nullptr;
    if (mRenderer)
        SDL_DestroyRenderer(static_cast<SDL_Renderer*>(mRenderer));
    mRenderer = nullptr;
    mLastSurface = nullptr;
    mLastChange = ~uint64_t(0);
    if (!MakeSoftwareRenderer(error)) {
        // Back to an ordinary renderer, so the window still shows frames.
        mRenderer = SDL_CreateRenderer(static_cast<SDL_Window*>(mWindow), -1, 0);
        return false;
    }
    mChoice = "in software into the window's own pixels: " + reason + OpenImage();
    return true;
}

void Presenter::Forget()
{
    LetGo();
    mLastSurface = nullptr;
    mLastChange = ~uint64_t(0);
}

void Presenter::LetGo()
{
    if (std::shared_ptr<Surface> held = mHeld.lock())
        held->OwnPixels();
    mHeld.reset();
}

bool Presenter::DrawInWindow(const std::shared_ptr<Surface>& drawing)
{
    if (!mSoftware)
        return false;
    if (mHeld.lock() != drawing)
        LetGo();
    mHeld = drawing;
    return true;
}

bool Presenter::InWindow(const Surface& surface) const
{
    std::shared_ptr<Surface> held = mHeld.lock();
    return held.get() == &surface && held->Borrowed();
}

SDL_Surface* Presenter::WindowSurface(std::string* error)
{
    SDL_Window* w = static_cast<SDL_Window*>(mWindow);
    if (std::shared_ptr<Surface> held = mHeld.lock(); held && held->Borrowed()) {
        // After a resize the library frees the window's pixels as it makes new ones.
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        if (mOutLost || width != held->Width() || height != held->Height()) {
            const SurfaceResult moved = held->OwnPixels();
            if (moved != SurfaceResult::Ok) {
                if (error)
                    *error = std::string("the drawing cannot leave the window's pixels: ") + SurfaceResultName(moved);
                return nullptr;
            }
        }
    }
    SDL_Surface* out = SDL_GetWindowSurface(w);
    if (!out && error)
        *error = SDL_GetError();
    return out;
}

bool Presenter::Moved(const SurfaceRect& presentation) const
{
    return !SameRect(mLastRect, presentation) || (mSoftware && mOutLost.load());
}

Presenter::~Presenter()
{
    LetGo(); // before the image goes: the drawing keeps its pixels
    mImage.reset();
    if (mSoftware)
        SDL_DelEventWatch(&Presenter::WatchWindow, this);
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

bool Presenter::ShowInWindow(const Surface& primary, const SurfaceRect& presentation, std::string* error,
    const SurfaceRect* changed, bool* imageFailed)
{
    // The drawing is the window's pixels: nothing is copied, the window system is only
    // told which part to show. Both ways return once the server has read them (the
    // library syncs with it, the image waits for the put's completion), so drawing after
    // it never races the server's read.
    SDL_Window* w = static_cast<SDL_Window*>(mWindow);
    Surface::ReadAccess access(primary);
    const uint64_t change = primary.ChangeCount();
    const bool lost = mOutLost.exchange(false);
    const bool exposed = mExposed.exchange(false);
    const bool same = !lost && !exposed && mLastSurface == &primary && SameRect(mLastRect, presentation);
    bool whole = true;
    SDL_Rect shown{0, 0, primary.Width(), primary.Height()};
    if (same && changed) {
        const int x0 = std::max(changed->x, 0), x1 = std::min(changed->x + changed->width, primary.Width());
        const int y0 = std::max(changed->y, 0), y1 = std::min(changed->y + changed->height, primary.Height());
        shown = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
        whole = false;
    } else if (same && mLastChange == change) {
        shown.w = 0; // the window shows this frame already
        whole = false;
    }
    mLastChange = change;
    if (!whole && (shown.w <= 0 || shown.h <= 0))
        return true;
    if (mImage && primary.Pixels() == mImage->Pixels()) {
        mSurfaceBehind = true;
        if (!mImage->Show(SurfaceRect{shown.x, shown.y, shown.w, shown.h}, error)) {
            if (imageFailed)
                *imageFailed = true;
            return false;
        }
    } else if ((whole ? SDL_UpdateWindowSurface(w) : SDL_UpdateWindowSurfaceRects(w, &shown, 1)) != 0) {
        mOutLost = true;
        if (error)
            *error = SDL_GetError();
        return false;
    }
    mLastSurface = &primary;
    mLastRect = presentation;
    return true;
}

Presenter::ImagePresent Presenter::PresentFromImage(
    const Surface& primary, const SurfaceRect& presentation, std::string* error, const SurfaceRect* changed)
{
    std::shared_ptr<Surface> held = mHeld.lock();
    if (!held || held.get() != &primary)
        return ImagePresent::NotHere; // the library's path moves a held drawing out first
    const bool inImage = held->Borrowed() && primary.Pixels() == mImage->Pixels();
    int width = 0, height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(mWindow), &width, &height);
    const bool fits = presentation.x == 0 && presentation.y == 0 && presentation.width == width &&
        presentation.height == height && primary.Width() == width && primary.Height() == height &&
        mImage->Shows(primary.Format());
    if (!fits) {
        // Scaled (a resized window, bars beside it) or converted: the drawing keeps its
        // own pixels and is copied, scaled into the image or converted by the library.
        if (inImage) {
            const SurfaceResult moved = held->OwnPixels();
            if (moved != SurfaceResult::Ok) {
                if (error)
                    *error = std::string("the drawing cannot leave the window's image: ") + SurfaceResultName(moved);
                return ImagePresent::Failed;
            }
        }
        // A window of no size yet (being mapped) is the library's to answer, not a
        // failure of the image.
        if (!mImage->Shows(primary.Format()) || width <= 0 || height <= 0)
            return ImagePresent::NotHere;
        return PresentScaledInImage(primary, presentation, width, height, error, changed);
    }
    if (!inImage) {
        // Left in the library's pixels by a present that found it locked: out of them first.
        if (held->Borrowed() && held->OwnPixels() != SurfaceResult::Ok)
            return ImagePresent::NotHere;
        std::string why;
        if (!mImage->Size(width, height, &why)) {
            DropImage(why);
            return ImagePresent::NotHere;
        }
        // Locked (drawn into right now), it stays out and is copied until a later present.
        mImageScaled = false; // the image's pixels are the drawing's from here on, or unknown
        if (held->BorrowPixels(mImage->Pixels(), mImage->Pitch()) != SurfaceResult::Ok)
            return ImagePresent::NotHere;
        mOutLost = true; // the image now holds the drawing: show it whole
    }
    bool imageFailed = false;
    std::string why;
    if (ShowInWindow(primary, presentation, &why, changed, &imageFailed))
        return ImagePresent::Shown;
    if (!imageFailed) {
        if (error)
            *error = why;
        return ImagePresent::Failed;
    }
    DropImage(why); // this frame and the next go the library's way
    return ImagePresent::NotHere;
}

Presenter::ImagePresent Presenter::PresentScaledInImage(const Surface& primary, const SurfaceRect& presentation,
    int width, int height, std::string* error, const SurfaceRect* changed)
{
    // The image was made anew, showed something else, or the window lost it: the bars
    // are painted and the whole window is put. Otherwise only a changed frame is scaled
    // again, and only its rectangle put (or the part a named change maps to).
    const bool lost = mOutLost.exchange(false) || !mImageScaled;
    const bool exposed = mExposed.exchange(false);
    const bool remade = mImage->Width() != width || mImage->Height() != height;
    std::string why;
    if (!mImage->Size(width, height, &why)) {
        DropImage(why);
        return ImagePresent::NotHere;
    }
    const bool layout = lost || remade || mScaledFormat != primary.Format() || !SameRect(mLastRect, presentation);
    // The caller's word holds only over the frame the image shows now.
    const bool vouched = changed && !layout && !exposed && mLastSurface == &primary;
    const SurfaceRect part = vouched ? ScaledPart(*changed, primary.Width(), primary.Height(), presentation)
                                     : presentation;
    {
        Surface::ReadAccess access(primary);
        const uint64_t change = primary.ChangeCount();
        const bool fresh = layout || mLastSurface != &primary || (mLastChange != change && !(vouched && Empty(part)));
        mLastChange = change;
        if (!fresh && !exposed)
            return ImagePresent::Shown; // the window shows this frame already
        if (fresh) {
            // The same nearest samples and bars as the library's path, into the image.
            const Uint32 format = SdlFormat(primary.Format());
            const int bits = static_cast<int>(primary.Format().bitCount);
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(mImage->Pixels(), width, height, bits,
                mImage->Pitch(), format);
            SDL_Rect dst{presentation.x, presentation.y, presentation.width, presentation.height};
            const bool covers = dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= width && dst.y + dst.h >= height;
            bool ok = out != nullptr;
            if (ok && layout && !covers)
                ok = SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0)) == 0;
            ok = ok && BlitFrame(primary, out, dst);
            if (!ok && error)
                *error = std::string("the frame cannot be scaled into the window's image: ") + SDL_GetError();
            SDL_FreeSurface(out);
            if (!ok) {
                mImageScaled = false;
                mOutLost = true;
                return ImagePresent::Failed;
            }
        }
    }
    // The image is a copy: the drawing may be drawn in again while the server reads it.
    const SurfaceRect put = layout || exposed ? SurfaceRect{0, 0, width, height} : part;
    if (!mImage->Show(put, &why)) {
        DropImage(why); // this frame and the next go the library's way
        return ImagePresent::NotHere;
    }
    mImageScaled = true;
    mScaledFormat = primary.Format();
    mSurfaceBehind = true;
    mLastSurface = &primary;
    mLastRect = presentation;
    return ImagePresent::Shown;
}

bool Presenter::PresentInWindow(
    const Surface& primary, const SurfaceRect& presentation, std::string* error, const SurfaceRect* changed)
{
    if (mImage) {
        const ImagePresent way = PresentFromImage(primary, presentation, error, changed);
        if (way != ImagePresent::NotHere)
            return way == ImagePresent::Shown;
        mImageScaled = false; // what the window shows comes from the library's pixels now
    }
    SDL_Window* w = static_cast<SDL_Window*>(mWindow);
    SDL_Surface* out = WindowSurface(error);
    if (!out)
        return false;
    SDL_Rect dst{presentation.x, presentation.y, presentation.width, presentation.height};
    if (std::shared_ptr<Surface> held = mHeld.lock()) {
        const bool fits = held.get() == &primary && dst.x == 0 && dst.y == 0 && dst.w == out->w && dst.h == out->h &&
            primary.Width() == out->w && primary.Height() == out->h && !SDL_MUSTLOCK(out) &&
            out->format->format == SdlFormat(primary.Format());
        if (fits && !held->Borrowed()) {
            // Locked (drawn into right now), it stays out until a later present.
            if (held->BorrowPixels(static_cast<uint8_t*>(out->pixels), out->pitch) == SurfaceResult::Ok)
                mOutLost = true; // the window's pixels now hold the drawing: show them whole
        } else if (!fits && held->Borrowed()) {
            // Another frame, or this one scaled, is copied into the window's pixels.
            const SurfaceResult moved = held->OwnPixels();
            if (moved != SurfaceResult::Ok) {
                if (error)
                    *error = std::string("the drawing cannot leave the window's pixels: ") + SurfaceResultName(moved);
                return false;
            }
        }
        if (held.get() == &primary && held->Borrowed() && primary.Pixels() == out->pixels)
            return ShowInWindow(primary, presentation, error, changed);
    }
    Surface::ReadAccess access(primary);
    const uint64_t change = primary.ChangeCount();
    // Shown from the game's image, the window's pixels here hold an older frame.
    // Both flags are cleared here, whichever was set.
    const bool outLost = mOutLost.exchange(false);
    const bool behind = std::exchange(mSurfaceBehind, false);
    const bool lost = outLost || behind;
    const bool exposed = mExposed.exchange(false);
    SDL_Rect shown{0, 0, 0, 0};
    bool partial = false; // only the rectangle `shown` needs showing
    // The caller's word holds only over the frame this window shows now.
    const bool vouched = changed && !lost && mLastSurface == &primary && SameRect(mLastRect, presentation);
    const bool fresh = lost || mLastSurface != &primary || mLastChange != change || !SameRect(mLastRect, presentation);
    if (fresh) {
        const bool locked = SDL_MUSTLOCK(out) && SDL_LockSurface(out) == 0;
        bool ok = true;
        const bool whole = dst.x == 0 && dst.y == 0 && dst.w == out->w && dst.h == out->h;
        if (whole && dst.w == primary.Width() && dst.h == primary.Height() &&
            out->format->format == SdlFormat(primary.Format())) {
            // The usual case: the frame fills the window at its own size and format. The
            // window's pixels still hold the last frame, so only what differs from it is
            // copied (and shown): the comparison only reads, and every byte that changed
            // is written once.
            const size_t bpp = primary.Format().BytesPerPixel();
            const size_t rowBytes = static_cast<size_t>(primary.Width()) * bpp;
            auto* to = static_cast<uint8_t*>(out->pixels);
            const uint8_t* from = primary.Pixels();
            size_t left = rowBytes, right = 0;
            int top = primary.Height(), bottom = 0;
            // What the caller vouches for is copied without looking; the rest of the
            // frame is known to be on show already.
            int fromY = 0, toY = primary.Height();
            size_t spanFirst = 0, spanLast = rowBytes;
            if (vouched) {
                const int x0 = std::max(changed->x, 0), x1 = std::min(changed->x + changed->width, primary.Width());
                fromY = std::max(changed->y, 0);
                toY = std::min(changed->y + changed->height, primary.Height());
                if (x1 <= x0)
                    toY = fromY;
                spanFirst = static_cast<size_t>(x0) * bpp;
                spanLast = static_cast<size_t>(std::max(x1, x0)) * bpp;
            }
            for (int y = fromY; y < toY; ++y) {
                uint8_t* toRow = to + static_cast<size_t>(y) * static_cast<size_t>(out->pitch);
                const uint8_t* fromRow = from + static_cast<size_t>(y) * static_cast<size_t>(primary.Pitch());
                size_t first = spanFirst, last = spanLast;
                if (!lost && !vouched)
                    ChangedSpan(fromRow, toRow, rowBytes, &first, &last);
                if (first == last)
                    continue;
                std::memcpy(toRow + first, fromRow + first, last - first);
                left = std::min(left, first);
                right = std::max(right, last);
                top = std::min(top, y);
                bottom = y + 1;
            }
            if ((top < bottom || vouched) && !lost && !exposed) {
                if (top < bottom)
                    shown = SDL_Rect{static_cast<int>(left / bpp), top, static_cast<int>((right - left) / bpp), bottom - top};
                partial = true;
            }
        } else {
            // Scaled (full screen, a resized window) or converted: SDL's blitter, with
            // nearest samples as the accelerated path has, and black bars beside it.
            if (!whole)
                SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
            ok = BlitFrame(primary, out, dst);
        }
        if (locked)
            SDL_UnlockSurface(out);
        if (!ok) {
            mOutLost = true;
            if (error)
                *error = SDL_GetError();
            return false;
        }
        mLastSurface = &primary;
        mLastChange = change;
        mLastRect = presentation;
    }
    if (partial && shown.w == 0)
        return true; // the window shows this frame already
    if ((partial ? SDL_UpdateWindowSurfaceRects(w, &shown, 1) : SDL_UpdateWindowSurface(w)) != 0) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    return true;
}

bool Presenter::Present(
    const Surface& primary, const SurfaceRect& presentation, std::string* error, const SurfaceRect* changed)
{
    if (mSoftware)
        return PresentInWindow(primary, presentation, error, changed);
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
    NoteWindowSystemRoundTrip();
    return true;
}

bool Presenter::Refresh(const Surface& primary, const SurfaceRect& presentation)
{
    if (mLastSurface == &primary && mLastChange == primary.ChangeCount() && SameRect(mLastRect, presentation))
        return true;
    return Present(primary, presentation);
}

bool Presenter::Reframe(const SurfaceRect& presentation)
{
    // In software the window keeps no frame to show again; the caller presents anew.
    if (mSoftware || !mTexture || SameRect(mLastRect, presentation))
        return true;
    mLastRect = presentation;
    if (!Draw(presentation))
        return false;
    SDL_RenderPresent(static_cast<SDL_Renderer*>(mRenderer));
    NoteWindowSystemRoundTrip();
    return true;
}

bool Presenter::ReadBack(std::vector<uint32_t>* pixels, int* width, int* height)
{
    if (mSoftware) {
        if (std::shared_ptr<Surface> held = mHeld.lock();
            held && mImage && !mOutLost && held->Borrowed() && held->Pixels() == mImage->Pixels())
            return ReadAsArgb(mImage->Width(), mImage->Height(), SdlFormat(held->Format()), mImage->Pixels(),
                mImage->Pitch(), pixels, width, height);
        if (mImage && mImageScaled && !mOutLost)
            return ReadAsArgb(mImage->Width(), mImage->Height(), SdlFormat(mScaledFormat), mImage->Pixels(),
                mImage->Pitch(), pixels, width, height);
        SDL_Surface* out = mOutLost ? nullptr : WindowSurface(nullptr);
        if (!out || out->w <= 0 || out->h <= 0)
            return false;
        return ReadAsArgb(out->w, out->h, out->format->format, out->pixels, out->pitch, pixels, width, height);
    }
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
