#include "platform/surface/Surface.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

const PixelFormat kFormatRGB565{16, 0xF800, 0x07E0, 0x001F, 0};
const PixelFormat kFormatRGB555{16, 0x7C00, 0x03E0, 0x001F, 0};
const PixelFormat kFormatXRGB8888{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0};
const PixelFormat kFormatARGB8888{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

namespace {

constexpr int kMaxSide = 16384;

bool KnownFormat(const PixelFormat& f)
{
    return f == kFormatRGB565 || f == kFormatRGB555 || f == kFormatXRGB8888 || f == kFormatARGB8888;
}

uint32_t FormatMask(const PixelFormat& f) { return f.redMask | f.greenMask | f.blueMask | f.alphaMask; }


} // namespace

const char* SurfaceResultName(SurfaceResult result)
{
    switch (result) {
    case SurfaceResult::Ok: return "ok";
    case SurfaceResult::Busy: return "surface busy";
    case SurfaceResult::InvalidRect: return "invalid rectangle";
    case SurfaceResult::InvalidParams: return "invalid parameters";
    case SurfaceResult::OutOfMemory: return "out of memory";
    case SurfaceResult::Lost: return "surface lost";
    case SurfaceResult::NoBackBuffer: return "no back buffer";
    }
    return "unknown";
}

void CopyPixelRow(uint8_t* d, const uint8_t* s, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
#endif
    std::memcpy(d + i, s + i, n - i);
}

std::shared_ptr<Surface> Surface::Create(int width, int height, const PixelFormat& format, std::string* error)
{
    std::shared_ptr<Surface> s(new Surface());
    if (!s->Init(width, height, format, error))
        return nullptr;
    return s;
}

std::shared_ptr<Surface> Surface::CreateFlipping(int width, int height, const PixelFormat& format, std::string* error)
{
    std::shared_ptr<Surface> front = Create(width, height, format, error);
    if (!front)
        return nullptr;
    front->mBackBuffer = Create(width, height, format, error);
    if (!front->mBackBuffer)
        return nullptr;
    return front;
}

bool Surface::Init(int width, int height, const PixelFormat& format, std::string* error)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        if (error)
            *error = "surface size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return false;
    }
    if (!KnownFormat(format)) {
        if (error)
            *error = "unsupported surface pixel format";
        return false;
    }
    mWidth = width;
    mHeight = height;
    mFormat = format;
    // Rows start on 16-byte boundaries, as display memory rows usually do; the
    // pitch is therefore not always width times the pixel size.
    mPitch = static_cast<int32_t>((static_cast<size_t>(width) * format.BytesPerPixel() + 15) & ~size_t(15));
    try {
        mOwned.assign(static_cast<size_t>(mPitch) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        if (error)
            *error = "out of memory for a surface";
        return false;
    }
    mBits = mOwned.data();
    return true;
}

SurfaceResult Surface::Lock(LockedSurface* out)
{
    if (mLost.load(std::memory_order_acquire))
        return SurfaceResult::Lost;
    uint64_t state = mState.load(std::memory_order_relaxed);
    for (;;) {
        if (state & kLockedBit)
            return SurfaceResult::Busy;
        if (state & kWorkingBit)
            break;
        if (mState.compare_exchange_weak(state, state | kLockedBit, std::memory_order_acquire, std::memory_order_relaxed))
            return Describe(out);
    }
    // Someone is at work on the pixels: wait for them as for any holder of the mutex.
    // Under it no one is at work, so only another lock can be met.
    std::lock_guard<std::mutex> guard(mMutex);
    if (mLost.load(std::memory_order_acquire))
        return SurfaceResult::Lost;
    state = mState.load(std::memory_order_relaxed);
    do {
        if (state & kLockedBit)
            return SurfaceResult::Busy;
    } while (!mState.compare_exchange_weak(state, state | kLockedBit, std::memory_order_acquire, std::memory_order_relaxed));
    return Describe(out);
}

SurfaceResult Surface::Describe(LockedSurface* out)
{
    out->bits = mBits;
    out->pitch = mPitch;
    out->width = mWidth;
    out->height = mHeight;
    out->format = mFormat;
    return SurfaceResult::Ok;
}

SurfaceResult Surface::Unlock()
{
    // Whoever held the pointer may have written: the lock goes and the change is
    // counted in one step.
    uint64_t state = mState.load(std::memory_order_relaxed);
    do {
        if (!(state & kLockedBit))
            return SurfaceResult::InvalidParams;
    } while (!mState.compare_exchange_weak(state, (state & ~kLockedBit) + kCountUnit, std::memory_order_release,
        std::memory_order_relaxed));
    return SurfaceResult::Ok;
}

bool Surface::IsLocked() const { return (mState.load(std::memory_order_acquire) & kLockedBit) != 0; }

bool Surface::MarkWorking() const
{
    const uint64_t before = mState.fetch_or(kWorkingBit, std::memory_order_acq_rel);
    if (before & kLockedBit) {
        mState.fetch_and(~kWorkingBit, std::memory_order_release);
        return false;
    }
    return true;
}

void Surface::MarkWorkingAnyway() const { mState.fetch_or(kWorkingBit, std::memory_order_acq_rel); }

void Surface::UnmarkWorking() const { mState.fetch_and(~kWorkingBit, std::memory_order_release); }

Surface::ReadAccess::ReadAccess(const Surface& surface) : mSurface(surface)
{
    mSurface.mMutex.lock();
    mSurface.MarkWorkingAnyway();
}

Surface::ReadAccess::~ReadAccess()
{
    mSurface.UnmarkWorking();
    mSurface.mMutex.unlock();
}

uint32_t Surface::ReadPixel(int x, int y) const
{
    const uint8_t* p = mBits + static_cast<size_t>(y) * mPitch;
    if (mFormat.bitCount == 16) {
        uint16_t v;
        std::memcpy(&v, p + x * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, p + x * 4, 4);
    return v;
}

void Surface::WritePixel(int x, int y, uint32_t value)
{
    uint8_t* p = mBits + static_cast<size_t>(y) * mPitch;
    if (mFormat.bitCount == 16) {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p + x * 2, &v, 2);
    } else {
        std::memcpy(p + x * 4, &value, 4);
    }
}

SurfaceResult Surface::Blit(const SurfaceRect* dstRect, Surface& src, const SurfaceRect* srcRect, bool useSourceKey)
{
    if (&src == this) {
        // Overlapping copies within one surface read from a copy of it, taken and
        // drawn in one hold of the surface, so no other work lands between the two.
        std::shared_ptr<Surface> copy = Create(mWidth, mHeight, mFormat);
        if (!copy)
            return SurfaceResult::OutOfMemory;
        std::lock_guard<std::mutex> guard(mMutex);
        if (IsLost())
            return SurfaceResult::Lost;
        if (!MarkWorking())
            return SurfaceResult::Busy;
        const size_t rowBytes = static_cast<size_t>(mWidth) * mFormat.BytesPerPixel();
        for (int y = 0; y < mHeight; ++y)
            std::memcpy(copy->mBits + static_cast<size_t>(y) * copy->mPitch, mBits + static_cast<size_t>(y) * mPitch,
                rowBytes);
        copy->mHasKey = mHasKey;
        copy->mKey = mKey;
        const SurfaceResult result = BlitMarked(dstRect, *copy, srcRect, useSourceKey);
        UnmarkWorking();
        return result;
    }
    std::scoped_lock guard(mMutex, src.mMutex);
    if (IsLost() || src.IsLost())
        return SurfaceResult::Lost;
    if (!MarkWorking())
        return SurfaceResult::Busy;
    if (!src.MarkWorking()) {
        UnmarkWorking();
        return SurfaceResult::Busy;
    }
    const SurfaceResult result = BlitMarked(dstRect, src, srcRect, useSourceKey);
    src.UnmarkWorking();
    UnmarkWorking();
    return result;
}

namespace {
// One destination row of a scaled or keyed blit: pixel i is the source row's pixel
// columns[i], left alone where it is the key.
template <typename P>
void ScaledRow(uint8_t* out, const uint8_t* in, const int* columns, int count, bool keyed, uint32_t keyMask, uint32_t key)
{
    auto load = [in](int sx) {
        P v;
        std::memcpy(&v, in + static_cast<size_t>(sx) * sizeof(P), sizeof(P));
        return v;
    };
    for (int i = 0; i < count; ++i) {
        const P v = load(columns[i]);
        if (keyed && (uint32_t(v) & keyMask) == key)
            continue;
        std::memcpy(out + static_cast<size_t>(i) * sizeof(P), &v, sizeof(P));
    }
}
} // namespace

SurfaceResult Surface::BlitMarked(const SurfaceRect* dstRect, Surface& src, const SurfaceRect* srcRect, bool useSourceKey)
{
    if (mFormat != src.mFormat)
        return SurfaceResult::InvalidParams;

    SurfaceRect s = srcRect ? *srcRect : SurfaceRect{0, 0, src.mWidth, src.mHeight};
    SurfaceRect d = dstRect ? *dstRect : SurfaceRect{0, 0, mWidth, mHeight};
    if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0)
        return SurfaceResult::InvalidRect;
    if (s.x < 0 || s.y < 0 || int64_t(s.x) + s.width > src.mWidth || int64_t(s.y) + s.height > src.mHeight)
        return SurfaceResult::InvalidRect;

    // Clip the destination; each destination pixel maps back to the source with the
    // same nearest-sample rule, so clipping never shifts the picture.
    int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    int x1 = static_cast<int>(std::min<int64_t>(int64_t(d.x) + d.width, mWidth));
    int y1 = static_cast<int>(std::min<int64_t>(int64_t(d.y) + d.height, mHeight));
    if (x0 >= x1 || y0 >= y1)
        return SurfaceResult::Ok;

    uint32_t keyMask = FormatMask(src.mFormat) & ~src.mFormat.alphaMask;
    bool keyed = useSourceKey && src.mHasKey;
    uint32_t key = src.mKey & keyMask;
    bool sameSize = s.width == d.width && s.height == d.height;
    size_t bpp = mFormat.BytesPerPixel();

    // The source column of each destination column, worked out once a blit; rows then
    // go through a loop of the pixel's own width.
    thread_local std::vector<int> columns;
    if (!(sameSize && !keyed)) {
        columns.resize(static_cast<size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x)
            columns[static_cast<size_t>(x - x0)] = s.x + static_cast<int>((int64_t(x - d.x) * s.width) / d.width);
    }
    for (int y = y0; y < y1; ++y) {
        int sy = s.y + static_cast<int>((int64_t(y - d.y) * s.height) / d.height);
        uint8_t* out = mBits + size_t(y) * mPitch + size_t(x0) * bpp;
        const uint8_t* in = src.mBits + size_t(sy) * src.mPitch;
        if (sameSize && !keyed) {
            int sx = s.x + (x0 - d.x);
            CopyPixelRow(out, in + size_t(sx) * bpp, size_t(x1 - x0) * bpp);
            continue;
        }
        if (bpp == 4)
            ScaledRow<uint32_t>(out, in, columns.data(), x1 - x0, keyed, keyMask, key);
        else
            ScaledRow<uint16_t>(out, in, columns.data(), x1 - x0, keyed, keyMask, key);
    }
    CountChange();
    return SurfaceResult::Ok;
}

SurfaceResult Surface::Fill(const SurfaceRect* rect, uint32_t pixel)
{
    std::lock_guard<std::mutex> guard(mMutex);
    if (IsLost())
        return SurfaceResult::Lost;
    if (!MarkWorking())
        return SurfaceResult::Busy;
    SurfaceRect r = rect ? *rect : SurfaceRect{0, 0, mWidth, mHeight};
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = static_cast<int>(std::min<int64_t>(int64_t(r.x) + std::max(r.width, 0), mWidth));
    int y1 = static_cast<int>(std::min<int64_t>(int64_t(r.y) + std::max(r.height, 0), mHeight));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            WritePixel(x, y, pixel);
    CountChange();
    UnmarkWorking();
    return SurfaceResult::Ok;
}

void Surface::SetColorKey(uint32_t key)
{
    std::lock_guard<std::mutex> guard(mMutex);
    mHasKey = true;
    mKey = key;
}

void Surface::ClearColorKey()
{
    std::lock_guard<std::mutex> guard(mMutex);
    mHasKey = false;
}

bool Surface::GetColorKey(uint32_t* key) const
{
    std::lock_guard<std::mutex> guard(mMutex);
    if (mHasKey && key)
        *key = mKey;
    return mHasKey;
}

SurfaceResult Surface::Flip()
{
    if (!mBackBuffer)
        return SurfaceResult::NoBackBuffer;
    std::scoped_lock guard(mMutex, mBackBuffer->mMutex);
    if (mBorrowed || mBackBuffer->mBorrowed)
        return SurfaceResult::InvalidParams; // borrowed memory stays where it was lent
    if (IsLost() || mBackBuffer->IsLost())
        return SurfaceResult::Lost;
    if (!MarkWorking())
        return SurfaceResult::Busy;
    if (!mBackBuffer->MarkWorking()) {
        UnmarkWorking();
        return SurfaceResult::Busy;
    }
    mOwned.swap(mBackBuffer->mOwned);
    std::swap(mBits, mBackBuffer->mBits);
    CountChange();
    mBackBuffer->CountChange();
    mBackBuffer->UnmarkWorking();
    UnmarkWorking();
    return SurfaceResult::Ok;
}

namespace {

void CopyRows(uint8_t* to, int32_t toPitch, const uint8_t* from, int32_t fromPitch, size_t rowBytes, int rows)
{
    for (int y = 0; y < rows; ++y)
        CopyPixelRow(to + static_cast<size_t>(y) * static_cast<size_t>(toPitch),
            from + static_cast<size_t>(y) * static_cast<size_t>(fromPitch), rowBytes);
}

} // namespace

SurfaceResult Surface::BorrowPixels(uint8_t* bits, int32_t pitch)
{
    const size_t rowBytes = static_cast<size_t>(mWidth) * mFormat.BytesPerPixel();
    if (!bits || pitch < 0 || static_cast<size_t>(pitch) < rowBytes || mBackBuffer)
        return SurfaceResult::InvalidParams;
    std::lock_guard<std::mutex> guard(mMutex);
    if (IsLost())
        return SurfaceResult::Lost;
    if (bits == mBits && pitch == mPitch)
        return SurfaceResult::Ok;
    if (!MarkWorking())
        return SurfaceResult::Busy;
    CopyRows(bits, pitch, mBits, mPitch, rowBytes, mHeight);
    mBits = bits;
    mPitch = pitch;
    std::vector<uint8_t>().swap(mOwned);
    mBorrowed = true;
    UnmarkWorking();
    return SurfaceResult::Ok;
}

SurfaceResult Surface::OwnPixels()
{
    std::lock_guard<std::mutex> guard(mMutex);
    if (!mBorrowed)
        return SurfaceResult::Ok;
    const size_t rowBytes = static_cast<size_t>(mWidth) * mFormat.BytesPerPixel();
    const int32_t pitch = static_cast<int32_t>((rowBytes + 15) & ~size_t(15));
    std::vector<uint8_t> own;
    try {
        own.resize(static_cast<size_t>(pitch) * static_cast<size_t>(mHeight));
    } catch (const std::bad_alloc&) {
        return SurfaceResult::OutOfMemory;
    }
    if (!MarkWorking())
        return SurfaceResult::Busy;
    CopyRows(own.data(), pitch, mBits, mPitch, rowBytes, mHeight);
    mOwned.swap(own);
    mBits = mOwned.data();
    mPitch = pitch;
    mBorrowed = false;
    UnmarkWorking();
    return SurfaceResult::Ok;
}

} // namespace platform
