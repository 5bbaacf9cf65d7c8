#pragma once
// Display surfaces in system memory with an exact pixel format: a 565 surface holds
// 565 pixels bit for bit, so everything drawn on it can be checked on real memory.
// The operations are those a DirectDraw-style display needs: lock for a pointer and a
// pitch, blit with a source colour key and stretching, colour fill, flipping of a
// primary with its back buffer.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct PixelFormat
{
    uint32_t bitCount = 32;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
    uint32_t alphaMask = 0; // only A8R8G8B8 carries alpha

    bool operator==(const PixelFormat& o) const
    {
        return bitCount == o.bitCount && redMask == o.redMask && greenMask == o.greenMask && blueMask == o.blueMask &&
            alphaMask == o.alphaMask;
    }
    bool operator!=(const PixelFormat& o) const { return !(*this == o); }
    uint32_t BytesPerPixel() const { return bitCount / 8; }
};

extern const PixelFormat kFormatRGB565;
extern const PixelFormat kFormatRGB555;
extern const PixelFormat kFormatXRGB8888;
extern const PixelFormat kFormatARGB8888;

// Named after what a caller can do about them.
enum class SurfaceResult {
    Ok,
    Busy,          // locked by someone else, or a lock is already held
    InvalidRect,   // a rectangle lies outside its surface
    InvalidParams, // a null surface, a zero size, a format that is not one of the four
    OutOfMemory,
    Lost,          // the display it belonged to is gone
    NoBackBuffer,
};
const char* SurfaceResultName(SurfaceResult result);

// A row of n bytes of pixels copied by a vector loop: the library's copy takes the
// processor's string move for rows of a few kilobytes, which on some processors runs at
// a fraction of the memory's speed between two screen-sized buffers.
void CopyPixelRow(uint8_t* d, const uint8_t* s, size_t n);

struct SurfaceRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

struct LockedSurface
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
    int width = 0, height = 0;
    PixelFormat format;
};

class Surface
{
public:
    // Creates a surface of the size and format, cleared to 0; null with the reason
    // for a size of 0, a size above 16384 on a side, or an unknown format.
    static std::shared_ptr<Surface> Create(int width, int height, const PixelFormat& format, std::string* error = nullptr);
    // A primary with a back buffer of the same size and format to flip with.
    static std::shared_ptr<Surface> CreateFlipping(int width, int height, const PixelFormat& format, std::string* error = nullptr);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    const PixelFormat& Format() const { return mFormat; }

    // Locks never nest: a second lock before the unlock is refused with Busy.
    SurfaceResult Lock(LockedSurface* out);
    SurfaceResult Unlock();
    bool IsLocked() const;

    // Copies src (whole surface when srcRect is null) onto dst (whole surface when
    // dstRect is null), stretching with nearest samples when the sizes differ. A
    // destination partly outside this surface is clipped, the source cut to match;
    // a source rectangle outside the source is refused. With useSourceKey, source
    // pixels equal to the source's colour key are left out. Formats must match.
    SurfaceResult Blit(const SurfaceRect* dstRect, Surface& src, const SurfaceRect* srcRect, bool useSourceKey);
    // Fills the rectangle (whole surface when null, clipped to it) with a pixel value
    // of this surface's format.
    SurfaceResult Fill(const SurfaceRect* rect, uint32_t pixel);

    void SetColorKey(uint32_t key);
    void ClearColorKey();
    bool GetColorKey(uint32_t* key) const;

    Surface* BackBuffer() { return mBackBuffer.get(); }
    // Exchanges the pixels of a flipping primary and its back buffer.
    SurfaceResult Flip();

    // Marks the surface lost (its display went away); every operation then reports Lost.
    void MarkLost() { mLost.store(true, std::memory_order_release); }
    bool IsLost() const { return mLost.load(std::memory_order_acquire); }
    // Counts changes of the pixels, so a presenter can tell whether to show it again.
    // A reader takes the count before it reads the pixels: a change made while it
    // reads then shows as a newer count afterwards.
    uint64_t ChangeCount() const { return mState.load(std::memory_order_acquire) >> kCountShift; }

    // Holds the surface for a reader of its pixels (the presenter): blits, fills, flips
    // and new locks wait until it is let go. A lock taken before it goes on (its
    // holder's writes are its own affair, as they always were).
    class ReadAccess
    {
    public:
        explicit ReadAccess(const Surface& surface);
        ~ReadAccess();
        ReadAccess(const ReadAccess&) = delete;
        ReadAccess& operator=(const ReadAccess&) = delete;

    private:
        const Surface& mSurface;
    };

    // Direct access for the presenter, under a ReadAccess.
    const uint8_t* Pixels() const { return mBits; }
    int32_t Pitch() const { return mPitch; }

    // Moves the pixels into memory the surface does not own (the window's own, so that
    // drawing lands where the window system reads it): the contents are copied there
    // once and the surface's own memory is given back. The memory holds Height() rows
    // of `pitch` bytes and must outlive the borrowing, which OwnPixels ends (the
    // contents copied back). Busy while locked; a flipping surface cannot borrow.
    SurfaceResult BorrowPixels(uint8_t* bits, int32_t pitch);
    SurfaceResult OwnPixels();
    bool Borrowed() const { return mBorrowed.load(std::memory_order_acquire); }

private:
    Surface() = default;
    bool Init(int width, int height, const PixelFormat& format, std::string* error);
    uint32_t ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, uint32_t value);
    // Marks a holder of mMutex at work on the pixels; false (and nothing marked) when
    // the surface is locked. Unmark before the mutex is let go.
    bool MarkWorking() const;
    void MarkWorkingAnyway() const;
    void UnmarkWorking() const;
    SurfaceResult Describe(LockedSurface* out);
    SurfaceResult BlitMarked(const SurfaceRect* dstRect, Surface& src, const SurfaceRect* srcRect, bool useSourceKey);

    int mWidth = 0;
    int mHeight = 0;
    int32_t mPitch = 0;
    PixelFormat mFormat;
    std::vector<uint8_t> mOwned; // empty while the pixels are borrowed
    uint8_t* mBits = nullptr;    // the pixels: mOwned's, or the borrowed memory
    std::atomic<bool> mBorrowed{false};
    // kLockedBit: a caller holds the pointer from Lock. kWorkingBit: a holder of mMutex
    // is at work on the pixels (a blit, a fill, a flip, a reader). Above them, the count
    // of changes. A lock or unlock is one atomic step on this word while no one else is
    // at work; only a lock that meets a worker waits for it on the mutex, so every lock
    // still waits for the work in hand and no work starts on a locked surface.
    static constexpr uint64_t kLockedBit = 1;
    static constexpr uint64_t kWorkingBit = 2;
    static constexpr int kCountShift = 2;
    static constexpr uint64_t kCountUnit = uint64_t(1) << kCountShift;
    void CountChange() { mState.fetch_add(kCountUnit, std::memory_order_release); }
    mutable std::atomic<uint64_t> mState{0};
    std::atomic<bool> mLost{false};
    bool mHasKey = false;
    uint32_t mKey = 0;
    std::shared_ptr<Surface> mBackBuffer;
    mutable std::mutex mMutex;
};

} // namespace platform
