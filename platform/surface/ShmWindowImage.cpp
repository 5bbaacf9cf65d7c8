#include "platform/surface/ShmWindowImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// A server that sends neither the completion nor an error for this long is taken as
// dead or stuck: the game goes on without this image rather than hang.
constexpr int kAnswerMilliseconds = 2000;

// True when the display string names a host other than this machine's local sockets:
// the server could not see a segment made here.
bool RemoteDisplay(const char* name)
{
    if (!name)
        return true;
    const char* colon = std::strrchr(name, ':');
    if (!colon)
        return true;
    std::string host(name, static_cast<size_t>(colon - name));
    if (host.rfind("unix/", 0) == 0 || host.rfind("/", 0) == 0) // a socket path or launchd-style name
        return false;
    return !host.empty() && host != "unix";
}

bool LittleEndianHost()
{
    const uint16_t one = 1;
    uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

std::string ErrorText(const xcb_generic_error_t* e, const char* what)
{
    return std::string(what) + " failed with X error " + std::to_string(e->error_code) + " (request " +
        std::to_string(e->major_code) + "." + std::to_string(e->minor_code) + ")";
}

} // namespace

std::unique_ptr<ShmWindowImage> ShmWindowImage::Open(void* sdlWindow, const PixelFormat& format, std::string* why)
{
    auto fail = [&](const std::string& reason) -> std::unique_ptr<ShmWindowImage> {
        if (why)
            *why = reason;
        return nullptr;
    };
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!sdlWindow || !SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &wm) || wm.subsystem != SDL_SYSWM_X11 ||
        !wm.info.x11.display)
        return fail("the window is not on X11");
    const char* name = DisplayString(wm.info.x11.display);
    if (RemoteDisplay(name))
        return fail(std::string("the display ") + (name ? name : "") + " is not on this machine");

    std::unique_ptr<ShmWindowImage> image(new ShmWindowImage());
    image->mWindow = static_cast<uint32_t>(wm.info.x11.window);
    image->mConnection = xcb_connect(name, nullptr);
    xcb_connection_t* c = image->mConnection;
    if (!c || xcb_connection_has_error(c))
        return fail(std::string("no connection of its own to ") + name);

    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    if (!shm || !shm->present)
        return fail("the X server has no MIT-SHM");
    image->mCompletion = static_cast<uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
    xcb_shm_query_version_reply_t* version = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
    if (!version)
        return fail("the X server's MIT-SHM does not answer");
    free(version);

    // The window's own depth and visual, as the server has them.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, image->mWindow), nullptr);
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, image->mWindow), nullptr);
    if (!geometry || !attributes) {
        free(geometry);
        free(attributes);
        return fail("the window's depth and visual cannot be read");
    }
    image->mDepth = geometry->depth;
    const xcb_visualid_t visualId = attributes->visual;
    free(geometry);
    free(attributes);

    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != (LittleEndianHost() ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return fail("the X server orders image bytes otherwise than this machine");
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == image->mDepth) {
            image->mBitsPerPixel = f.data->bits_per_pixel;
            image->mScanlinePad = f.data->scanline_pad;
        }
    const xcb_visualtype_t* visual = nullptr;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(setup); s.rem && !visual; xcb_screen_next(&s))
        for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(s.data); d.rem && !visual; xcb_depth_next(&d))
            for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->visual_id == visualId) {
                    visual = v.data;
                    break;
                }
    // Pixels whose bits are the colours themselves, as the windowing library's own put
    // takes them (a virtual frame buffer's default visual is direct colour).
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
        return fail("the window's visual is not true or direct colour");
    // Only the depths whose pixels carry no more than the drawing's colour bits: a 32-bit
    // window would read the drawing's unused byte as alpha.
    PixelFormat shown;
    shown.bitCount = static_cast<uint32_t>(image->mBitsPerPixel);
    shown.redMask = visual->red_mask;
    shown.greenMask = visual->green_mask;
    shown.blueMask = visual->blue_mask;
    shown.alphaMask = 0;
    const int colourBits = __builtin_popcount(shown.redMask | shown.greenMask | shown.blueMask);
    image->mFormat = shown;
    if (image->mDepth != colourBits || image->mScanlinePad < 8 || !image->Shows(format))
        return fail("the window's depth " + std::to_string(image->mDepth) + " at " +
            std::to_string(image->mBitsPerPixel) + " bits a pixel does not hold the drawing's pixels");

    image->mGc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_void_cookie_t gc = xcb_create_gc_checked(c, image->mGc, image->mWindow, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (xcb_generic_error_t* e = xcb_request_check(c, gc)) {
        const std::string reason = ErrorText(e, "making a graphics context on the window");
        free(e);
        image->mGc = 0;
        return fail(reason);
    }
    return image;
}

ShmWindowImage::~ShmWindowImage()
{
    Release();
    if (mConnection) {
        if (mGc && !mBroken)
            xcb_free_gc(mConnection, mGc);
        xcb_disconnect(mConnection); // flushes what is left
    }
}

bool ShmWindowImage::Shows(const PixelFormat& format) const
{
    return format.bitCount == mFormat.bitCount && format.redMask == mFormat.redMask &&
        format.greenMask == mFormat.greenMask && format.blueMask == mFormat.blueMask;
}

void ShmWindowImage::Release()
{
    if (mSegment && !mBroken)
        xcb_shm_detach(mConnection, mSegment);
    mSegment = 0;
    if (mPixels)
        shmdt(mPixels);
    mPixels = nullptr;
    mWidth = mHeight = 0;
    mPitch = 0;
}

bool ShmWindowImage::Size(int width, int height, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = reason;
        Release();
        return false;
    };
    if (mBroken)
        return fail("the image's X connection is broken");
    if (width == mWidth && height == mHeight && mPixels)
        return true;
    Release();
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return fail("a frame of " + std::to_string(width) + "x" + std::to_string(height) + " cannot be put");
    const size_t padBytes = static_cast<size_t>(mScanlinePad) / 8;
    const size_t rowBytes = (static_cast<size_t>(width) * static_cast<size_t>(mBitsPerPixel) / 8 + padBytes - 1) /
        padBytes * padBytes;
    const size_t bytes = rowBytes * static_cast<size_t>(height);
    // Private to this user: the server reads it through its attach, no one else can.
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return fail(std::string("no shared memory for the frame: ") + std::strerror(errno));
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        const int saved = errno;
        shmctl(id, IPC_RMID, nullptr);
        return fail(std::string("the frame's shared memory cannot be mapped: ") + std::strerror(saved));
    }
    mPixels = static_cast<uint8_t*>(at);
    mSegment = xcb_generate_id(mConnection);
    xcb_void_cookie_t attach = xcb_shm_attach_checked(mConnection, mSegment, static_cast<uint32_t>(id), 0);
    xcb_generic_error_t* e = xcb_request_check(mConnection, attach);
    // Attached or not, the segment goes once the last user lets it go, so none outlives
    // the game.
    shmctl(id, IPC_RMID, nullptr);
    if (e) {
        const std::string reason = ErrorText(e, "the server's attach of the frame's shared memory");
        free(e);
        mSegment = 0;
        return fail(reason);
    }
    if (xcb_connection_has_error(mConnection)) {
        mBroken = true;
        return fail("the image's X connection broke");
    }
    mWidth = width;
    mHeight = height;
    mPitch = static_cast<int32_t>(rowBytes);
    return true;
}

bool ShmWindowImage::Show(const SurfaceRect& rect, std::string* error)
{
    if (mBroken || !mPixels) {
        if (error)
            *error = "the image's X connection is broken";
        return false;
    }
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, mWidth), y1 = std::min(rect.y + rect.height, mHeight);
    if (x1 <= x0 || y1 <= y0)
        return true;
    const xcb_void_cookie_t put = xcb_shm_put_image(mConnection, mWindow, mGc, static_cast<uint16_t>(mWidth),
        static_cast<uint16_t>(mHeight), static_cast<uint16_t>(x0), static_cast<uint16_t>(y0),
        static_cast<uint16_t>(x1 - x0), static_cast<uint16_t>(y1 - y0), static_cast<int16_t>(x0),
        static_cast<int16_t>(y0), mDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, mSegment, 0);
    if (xcb_flush(mConnection) <= 0) {
        mBroken = true;
        if (error)
            *error = "the image's X connection broke";
        return false;
    }
    return Wait(put.sequence, error);
}

bool ShmWindowImage::Wait(unsigned sequence, std::string* error)
{
    auto fail = [&](const std::string& reason) {
        mBroken = true;
        if (error)
            *error = reason;
        return false;
    };
    const uint16_t wanted = static_cast<uint16_t>(sequence);
    // True when the event ends the wait: the put's completion, or an error for it.
    auto ends = [&](xcb_generic_event_t* event, std::string* failure) {
        bool done = false;
        if (event->response_type == 0) {
            const auto* e = reinterpret_cast<xcb_generic_error_t*>(event);
            *failure = ErrorText(e, "showing the frame");
            done = true;
        } else if ((event->response_type & 0x7F) == mCompletion && event->sequence == wanted) {
            done = true;
        }
        free(event);
        return done;
    };
    const int fd = xcb_get_file_descriptor(mConnection);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
    std::string failure;
    for (;;) {
        // What an earlier read brought in is looked at first, with no read of its own.
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(mConnection))
            if (ends(event, &failure))
                return failure.empty() ? true : fail(failure);
        if (xcb_connection_has_error(mConnection))
            return fail("the image's X connection broke");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return fail("the X server did not answer the frame's put within " +
                std::to_string(kAnswerMilliseconds) + " ms");
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno != EINTR)
            return fail(std::string("waiting for the X server failed: ") + std::strerror(errno));
        if (polled <= 0)
            continue;
        if (!(ready.revents & POLLIN))
            return fail("the image's X connection was closed");
        // poll said there is data: this read cannot come back empty.
        if (xcb_generic_event_t* event = xcb_poll_for_event(mConnection))
            if (ends(event, &failure))
                return failure.empty() ? true : fail(failure);
    }
}

} // namespace platform
