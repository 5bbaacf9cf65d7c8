#pragma once
// The game's own picture of a window on an X display: a shared-memory segment of the
// frame's size that the draw surface can keep its pixels in, shown with the server's
// shared-memory put on a private X connection. Nothing here goes through the X library
// the windowing library reads its events with, and every read of the connection is one
// that poll() announced, so a present makes no failed system call. Depends on xcb and
// its MIT-SHM binding; used by the presenter only.

#include "platform/surface/Surface.h"

#include <cstdint>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace platform {

class ShmWindowImage
{
public:
    // Opens a connection of its own to the display of `sdlWindow` (an SDL_Window on X11)
    // and checks that frames of `format` can go straight from a segment into the window:
    // a local display with MIT-SHM, and the window's depth and visual give that pixel
    // layout. Null with the reason otherwise.
    static std::unique_ptr<ShmWindowImage> Open(void* sdlWindow, const PixelFormat& format, std::string* why);
    ~ShmWindowImage();
    ShmWindowImage(const ShmWindowImage&) = delete;
    ShmWindowImage& operator=(const ShmWindowImage&) = delete;

    // True for a drawing whose pixels the window shows as they are.
    bool Shows(const PixelFormat& format) const;
    // Makes the segment width x height (anew only when the size differs); false with the
    // reason. Nothing may keep its pixels in the old one.
    bool Size(int width, int height, std::string* error);
    uint8_t* Pixels() const { return mPixels; }
    int32_t Pitch() const { return mPitch; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Shows the rectangle of the segment at the same place in the window and returns once
    // the server has read it (its completion came), so the pixels may be drawn in again.
    // False with the reason on an error for the put, a broken connection, or no answer
    // within the time out; the image is then of no further use.
    bool Show(const SurfaceRect& rect, std::string* error);

private:
    ShmWindowImage() = default;
    void Release();
    bool Wait(unsigned sequence, std::string* error);

    ::xcb_connection_t* mConnection = nullptr;
    uint32_t mWindow = 0;
    uint32_t mGc = 0;
    uint32_t mSegment = 0; // the server's name for the segment, 0 when none is attached
    uint8_t mDepth = 0;
    uint8_t mCompletion = 0; // the event code of ShmCompletion on this connection
    int mBitsPerPixel = 0;
    int mScanlinePad = 0;
    PixelFormat mFormat;
    uint8_t* mPixels = nullptr;
    int32_t mPitch = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mBroken = false;
};

} // namespace platform
