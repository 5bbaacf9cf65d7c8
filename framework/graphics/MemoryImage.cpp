#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelKernels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ImageLib.h"
#include "framework/app/StringUtils.h"

namespace Brio {

namespace {

// A size no picture may have (see ImageLib's limits) becomes an empty image, logged
// once per request (true then): no caller can ask for gigabytes through a size read from
// data.
bool BoundSize(int& width, int& height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == 0 || height == 0 || ImageLib::IsSizeAllowed(width, height))
        return false;
    OutputDebugStrF(L"an image of %d x %d pixels is larger than any picture may be; left empty\n", width, height);
    width = 0;
    height = 0;
    return true;
}

size_t PixelCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

uint32_t ToNative(uint32_t argb, const PixelFormat& f)
{
    uint32_t a = argb >> 24;
    auto channel = [a](uint32_t c, int bits, int shift, uint32_t mask) {
        return ((((c * (a + 1)) >> 8) >> (8 - bits)) << shift) & mask;
    };
    return (a << 24) | channel((argb >> 16) & 0xFF, f.mRedBits, f.mRedShift, f.mRedMask)
        | channel((argb >> 8) & 0xFF, f.mGreenBits, f.mGreenShift, f.mGreenMask)
        | channel(argb & 0xFF, f.mBlueBits, f.mBlueShift, f.mBlueMask);
}

uint32_t FromNative(uint32_t w, const PixelFormat& f)
{
    uint32_t a = w >> 24;
    auto channel = [w, a](uint32_t mask, int shift, int bits) {
        uint32_t v = (((w & mask) << 8) / (a + 1)) & mask;
        return (v << 8) >> (shift + bits);
    };
    return (a << 24) | (channel(f.mRedMask, f.mRedShift, f.mRedBits) << 16)
        | (channel(f.mGreenMask, f.mGreenShift, f.mGreenBits) << 8) | channel(f.mBlueMask, f.mBlueShift, f.mBlueBits);
}

// Writes, for every pixel, the number of pixels from it to the end of its run
// (capped at 255); runs are maximal stretches of one class and end at row ends.
template <typename ClassOf>
void EncodeRuns(uint8_t* out, int width, int height, ClassOf classOf)
{
    for (int y = 0; y < height; ++y) {
        size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(width);
        int x = 0;
        while (x < width) {
            int cls = classOf(rowStart + static_cast<size_t>(x));
            int end = x + 1;
            while (end < width && classOf(rowStart + static_cast<size_t>(end)) == cls)
                ++end;
            for (int i = x; i < end; ++i)
                out[rowStart + static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(end - i, 255));
            x = end;
        }
    }
}

int AlphaClass(uint32_t pixel)
{
    uint32_t a = pixel >> 24;
    return a == 0 ? 0 : (a == 255 ? 1 : 2);
}

// Mends one row of a run table after the pixels in [x0, x1) changed. A byte is 1 + its
// right neighbour's (capped) when that neighbour is of its class, else 1: the changed
// pixels are all rewritten, and left of them the walk stops at the first byte that
// keeps its value, since every byte further left depends only on that one.
template <typename ClassOf>
void RepairRunRow(uint8_t* row, int width, int x0, int x1, ClassOf classOf)
{
    int right = x1 < width ? classOf(x1) : -1;
    for (int x = x1 - 1; x >= 0; --x) {
        int cls = classOf(x);
        uint8_t value = 1;
        if (cls == right)
            value = row[x + 1] == 255 ? 255 : static_cast<uint8_t>(row[x + 1] + 1);
        if (x < x0 && value == row[x])
            break;
        row[x] = value;
        right = cls;
    }
}

} // namespace

uint32_t ToNativeWord(uint32_t argb, const PixelFormat& format) { return ToNative(argb, format); }

MemoryImage::MemoryImage() : MemoryImage(ImageHost::DefaultApp()) {}

MemoryImage::MemoryImage(BrioAppBase* app) : mApp(app) {}

std::unique_ptr<MemoryImage> MemoryImage::MemoryImageForApp(BrioAppBase* app)
{
    return std::unique_ptr<MemoryImage>(new MemoryImage(app));
}

MemoryImage::~MemoryImage() { ImageHost::ReleaseImageTexture(mApp, this); }

const uint8_t* MemoryImage::ClampTable() const { return ImageHost::ClampTable(mApp); }

void MemoryImage::AllocateBitsFor(int width, int height, bool cleared)
{
    size_t n = PixelCount(width, height);
    mBits.reset(cleared ? new uint32_t[n + 1]() : new uint32_t[n + 1]);
    mBits[n] = ImageLib::kGuardWord;
}

uint32_t* MemoryImage::GetBits()
{
    if (mBits)
        return mBits.get();
    size_t n = PixelCount(mWidth, mHeight);
    AllocateBitsFor(mWidth, mHeight);
    uint32_t* bits = mBits.get();

    if (mColorTable) {
        if (mColorIndices)
            for (size_t i = 0; i < n; ++i)
                bits[i] = mColorTable[mColorIndices[i]];
        mColorIndices.reset();
        mColorTable.reset();
        mNativeData.reset();
        mRLAdditiveData.reset();
        mScaledData.reset();
        mUnpackedNative.reset();
        mPaletteDraws = 0;
        return bits;
    }
    if (mNativeData && !mNativeFromPalette) {
        for (size_t i = 0; i < n; ++i)
            bits[i] = FromNative(mNativeData[i], mNativeFormat);
        return bits;
    }
    if (mD3DData && ImageHost::ReadTextureBits(mApp, this))
        return bits;
    return bits; // nothing holds the pixels: transparent black
}

MemoryImage::PixelReader MemoryImage::ReadPixels()
{
    if (!mBits && mColorTable && mColorIndices)
        return PixelReader{nullptr, mColorIndices.get(), mColorTable.get()};
    return PixelReader{GetBits(), nullptr, nullptr};
}

uint32_t* MemoryImage::GetNativeBits(const PixelFormat& format)
{
    constexpr size_t kBlock = size_t(1) << 20;
    if (mNativeData && mNativeFormat == format)
        return mNativeData.get();
    if (mNativeData) {
        // Made for another display: recover the pixels before the old data goes.
        if (!mBits && !mColorTable)
            GetBits();
        mNativeData.reset();
        DropDrawingCopies();
    }
    CommitBits();
    if (mColorTable) {
        mNativeData.reset(new uint32_t[256]);
        for (size_t i = 0; i < 256; ++i)
            mNativeData[i] = ToNative(mColorTable[i], format);
        mNativeFromPalette = true;
    } else {
        size_t n = PixelCount(mWidth, mHeight);
        const uint32_t* bits = GetBits();
        mNativeData.reset(new uint32_t[n + 1]);
        if (format == PixelFormat::Xrgb8888())
            for (size_t i = 0; i < n; i += kBlock) // in blocks: a count is an int
                Kernels::PremultiplyRun8888(mNativeData.get() + i, bits + i, static_cast<int>(std::min(kBlock, n - i)));
        else
            for (size_t i = 0; i < n; ++i)
                mNativeData[i] = ToNative(bits[i], format);
        mNativeData[n] = 0;
        mNativeFromPalette = false;
    }
    mNativeFormat = format;
    return mNativeData.get();
}

const uint32_t* MemoryImage::GetAlphaScaledBits()
{
    if (mScaledData)
        return mScaledData.get();
    const size_t n = PixelCount(mWidth, mHeight);
    const uint32_t* table = mColorTable && mColorIndices ? mColorTable.get() : nullptr;
    const uint32_t* bits = table ? nullptr : GetBits();
    if (!n || (!table && !bits))
        return nullptr;
    mScaledData.reset(new uint32_t[n]);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = table ? table[mColorIndices[i]] : bits[i], a = p >> 24;
        mScaledData[i] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * a) >> 8) << 16 | ((((p >> 8) & 0xFF) * a) >> 8) << 8
            | (((p & 0xFF) * a) >> 8);
    }
    return mScaledData.get();
}

const uint32_t* MemoryImage::UnpackedNativeBits(const PixelFormat& format)
{
    constexpr int kUnpackAfterDraws = 4;
    if (!mColorTable || !mColorIndices)
        return nullptr;
    if (mUnpackedNative && mUnpackedFormat == format)
        return mUnpackedNative.get();
    if (++mPaletteDraws < kUnpackAfterDraws)
        return nullptr;
    const uint32_t* palette = GetNativeBits(format);
    const size_t n = PixelCount(mWidth, mHeight);
    if (!palette || !mNativeFromPalette || !n)
        return nullptr;
    mUnpackedNative.reset(new uint32_t[n]);
    const size_t w = static_cast<size_t>(mWidth);
    for (size_t row = 0; row < static_cast<size_t>(mHeight); ++row)
        Kernels::UnpackPaletteRun(mUnpackedNative.get() + row * w, mColorIndices.get() + row * w, palette, mWidth, false);
    mUnpackedFormat = format;
    return mUnpackedNative.get();
}

uint8_t* MemoryImage::GetAlphaRunTable()
{
    CommitBits();
    if (mRLAlphaData)
        return mRLAlphaData.get();
    size_t n = PixelCount(mWidth, mHeight);
    mRLAlphaData.reset(new uint8_t[n + 1]());
    int w = n ? mWidth : 0, h = n ? mHeight : 0;
    if (mColorTable && mColorIndices) {
        const uint32_t* table = mColorTable.get();
        const uint8_t* idx = mColorIndices.get();
        EncodeRuns(mRLAlphaData.get(), w, h, [=](size_t i) { return AlphaClass(table[idx[i]]); });
    } else if (mNativeData && !mNativeFromPalette) {
        const uint32_t* native = mNativeData.get();
        EncodeRuns(mRLAlphaData.get(), w, h, [=](size_t i) { return AlphaClass(native[i]); });
    } else {
        const uint32_t* bits = GetBits();
        EncodeRuns(mRLAlphaData.get(), w, h, [=](size_t i) { return AlphaClass(bits[i]); });
    }
    return mRLAlphaData.get();
}

uint8_t* MemoryImage::GetNativeColorRunTable(const PixelFormat& format)
{
    if (mRLAdditiveData && mRLAdditiveFormat == format && mNativeData && mNativeFormat == format)
        return mRLAdditiveData.get();
    const uint32_t* native = GetNativeBits(format);
    size_t n = PixelCount(mWidth, mHeight);
    mRLAdditiveData.reset(new uint8_t[n + 1]());
    int w = n ? mWidth : 0, h = n ? mHeight : 0;
    if (mNativeFromPalette && mColorIndices) {
        const uint8_t* idx = mColorIndices.get();
        EncodeRuns(mRLAdditiveData.get(), w, h, [=](size_t i) { return (native[idx[i]] & 0xFFFFFF) ? 1 : 0; });
    } else if (!mNativeFromPalette) {
        EncodeRuns(mRLAdditiveData.get(), w, h, [=](size_t i) { return (native[i] & 0xFFFFFF) ? 1 : 0; });
    }
    mRLAdditiveFormat = format;
    return mRLAdditiveData.get();
}

void MemoryImage::CommitBits()
{
    if (!mBitsChanged || mForcedMode)
        return;
    mHasAlpha = false;
    // Each alpha value's flags from a table, with no test per pixel, and the scan ends
    // once both are found: every picture baked or loaded passes here whole.
    static const auto kAlphaFlags = [] {
        std::array<uint8_t, 256> flags{};
        flags[0] = 1; // transparent
        for (size_t a = 1; a < 255; ++a)
            flags[a] = 2; // partly transparent
        return flags;
    }();
    auto scan = [this](const uint32_t* pixels, size_t count) {
        const uint8_t* flags = kAlphaFlags.data();
        unsigned found = 0;
        size_t i = 0;
        for (; i + 4096 <= count && found != 3; i += 4096)
            for (const uint32_t *p = pixels + i, *end = p + 4096; p != end; p += 4)
                found |= flags[p[0] >> 24] | flags[p[1] >> 24] | flags[p[2] >> 24] | flags[p[3] >> 24];
        for (; i < count && found != 3; ++i)
            found |= flags[pixels[i] >> 24];
        mHasTrans = (found & 1) != 0;
        mHasAlpha = (found & 2) != 0;
    };
    if (mBits)
        scan(mBits.get(), PixelCount(mWidth, mHeight));
    else if (mColorTable)
        scan(mColorTable.get(), 256); // unused entries repeat entry 0, so they add nothing new
    else
        mHasTrans = true;
    if (mBits || mColorTable)
        mFlagsGuessed = false; // read from real pixels
    mBitsChanged = false;
}

void MemoryImage::BitsChanged()
{
    ++mBitsChangedCount;
    mBitsChanged = true;
    mNativeData.reset();
    mRLAlphaData.reset();
    mRLAdditiveData.reset();
    mScaledData.reset();
    mUnpackedNative.reset();
    mPaletteDraws = 0;
}

bool MemoryImage::BeginPartialChange()
{
    if (!mBits || mColorTable) {
        // The pixels do not live in the bits alone: only a rebuild is safe.
        BitsChanged();
        return false;
    }
    ++mBitsChangedCount;
    mBitsChanged = true;
    mScaledData.reset();
    mUnpackedNative.reset();
    mPaletteDraws = 0;
    if (mNativeData && mNativeFromPalette)
        mNativeData.reset();
    // A colour run table is only ever read beside the native data it was made from.
    if (mRLAdditiveData && !(mNativeData && mRLAdditiveFormat == mNativeFormat))
        mRLAdditiveData.reset();
    return mNativeData || mRLAlphaData || mRLAdditiveData;
}

void MemoryImage::RepairDerivedSpan(int y, int x0, int x1)
{
    const size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(mWidth);
    const uint32_t* bits = mBits.get() + rowStart;
    uint32_t* native = mNativeData ? mNativeData.get() + rowStart : nullptr;
    if (native)
        for (int x = x0; x < x1; ++x)
            native[x] = ToNative(bits[x], mNativeFormat);
    if (mRLAlphaData)
        RepairRunRow(mRLAlphaData.get() + rowStart, mWidth, x0, x1, [bits](int x) { return AlphaClass(bits[x]); });
    if (mRLAdditiveData)
        RepairRunRow(mRLAdditiveData.get() + rowStart, mWidth, x0, x1,
            [native](int x) { return (native[x] & 0xFFFFFF) ? 1 : 0; });
}

void MemoryImage::BitsChangedInRect(const Rect& rect)
{
    if (!BeginPartialChange())
        return;
    const int64_t x0 = std::max<int64_t>(rect.mX, 0), y0 = std::max<int64_t>(rect.mY, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(rect.mX) + rect.mWidth, mWidth);
    const int64_t y1 = std::min<int64_t>(int64_t(rect.mY) + rect.mHeight, mHeight);
    if (x0 >= x1)
        return;
    for (int64_t y = y0; y < y1; ++y)
        RepairDerivedSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
}

void MemoryImage::BitsChangedAtPixels(const uint32_t* indices, size_t count)
{
    if (!BeginPartialChange())
        return;
    const size_t n = PixelCount(mWidth, mHeight);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t at = indices[i];
        if (at >= n)
            continue;
        const int y = static_cast<int>(at / static_cast<uint32_t>(mWidth));
        const int x = static_cast<int>(at - static_cast<uint32_t>(y) * static_cast<uint32_t>(mWidth));
        RepairDerivedSpan(y, x, x + 1);
    }
}

void MemoryImage::PurgeBits()
{
    mPurgeBits = true;
    if (!ImageHost::Is3D(mApp)) {
        if (!mBits && !mColorIndices)
            return;
        // Only the bits are freed, once a native copy holds their pixels. A palettised
        // image has none: its indices stay, and its native table waits for a draw.
        if (mBits) {
            GetNativeBits(ImageHost::DisplayFormat(mApp));
            mBits.reset();
        }
    } else {
        if (!mD3DData)
            return;
        mBits.reset();
    }
    if (mD3DData) {
        mColorIndices.reset();
        mColorTable.reset();
        if (mNativeFromPalette) // a palette's native table means nothing without its indices
            mNativeData.reset();
    }
}

void MemoryImage::DropDrawingCopies()
{
    mRLAdditiveData.reset();
    mScaledData.reset();
    mUnpackedNative.reset();
    mPaletteDraws = 0;
}

void MemoryImage::DropNativeWords()
{
    if (!mBits && !mColorIndices)
        GetBits();
    mNativeData.reset();
    DropDrawingCopies();
}

void MemoryImage::DeleteSoftwareBuffers()
{
    DropNativeWords();
    mRLAlphaData.reset();
}

void MemoryImage::DeleteNativeData() { DropNativeWords(); }

void MemoryImage::DeleteHardwareBuffers() { ImageHost::ReleaseImageTexture(mApp, this); }

void MemoryImage::DeleteExtraBuffers()
{
    DeleteSoftwareBuffers();
    DeleteHardwareBuffers();
}

void MemoryImage::ReapplyPaletteAndPurge()
{
    if (mWantPal)
        Palettize();
    if (mPurgeBits)
        PurgeBits();
}

void MemoryImage::Clear()
{
    uint32_t* bits = GetBits();
    if (bits)
        std::fill(bits, bits + PixelCount(mWidth, mHeight), 0u);
    BitsChanged();
}

void MemoryImage::SetBits(const uint32_t* bits, int width, int height, bool commit)
{
    if (bits && bits == mBits.get())
        return;
    if (BoundSize(width, height))
        bits = nullptr; // refused: nothing of the caller's is copied
    mColorIndices.reset();
    mColorTable.reset();
    if (!mBits || width != mWidth || height != mHeight) {
        // The old bits may be what we copy from when the caller passes a part of them.
        std::unique_ptr<uint32_t[]> old = std::move(mBits);
        // Pixels about to be copied over need no clearing first (a large canvas would
        // be written twice).
        AllocateBitsFor(width, height, bits == nullptr);
        mWidth = width;
        mHeight = height;
        size_t n = PixelCount(width, height);
        if (bits)
            std::memcpy(mBits.get(), bits, n * sizeof(uint32_t));
    } else {
        size_t n = PixelCount(width, height);
        if (bits)
            std::memmove(mBits.get(), bits, n * sizeof(uint32_t));
        else
            std::fill(mBits.get(), mBits.get() + n, 0u);
        mBits[n] = ImageLib::kGuardWord;
    }
    BitsChanged();
    if (commit)
        CommitBits();
}

void MemoryImage::TakePicture(ImageLib::Image& picture, bool commit)
{
    const int width = picture.mWidth, height = picture.mHeight;
    if (!picture.mBits || !ImageLib::IsSizeAllowed(width, height)) {
        SetBits(picture.mBits.get(), width, height, commit);
        return;
    }
    mColorIndices.reset();
    mColorTable.reset();
    ImageLib::PictureShare share;
    mBits = picture.ReleasePixels(&share); // laid out as AllocateBitsFor lays them out
    mPictureShare = std::move(share);
    mWidth = width;
    mHeight = height;
    BitsChanged();
    if (commit)
        CommitBits();
}

void MemoryImage::Create(int width, int height)
{
    mBits.reset();
    // A palette of the old size would no longer match the pixels.
    mColorIndices.reset();
    mColorTable.reset();
    mHasTrans = true;
    mHasAlpha = true;
    mFlagsGuessed = true;
    BoundSize(width, height);
    mWidth = width;
    mHeight = height;
    BitsChanged();
}

void MemoryImage::SetImageMode(bool hasTransparency, bool hasPartialAlpha)
{
    mForcedMode = true;
    mFlagsGuessed = false;
    mHasTrans = hasTransparency;
    mHasAlpha = hasPartialAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile) { mIsVolatile = isVolatile; }

bool MemoryImage::Palettize()
{
    CommitBits();
    if (mColorTable)
        return true;
    const uint32_t* bits = GetBits();
    if (!bits)
        return false;
    size_t n = PixelCount(mWidth, mHeight);
    // Every index below n is written when the palette fits; the spare one stays 0.
    std::unique_ptr<uint8_t[]> indices(new uint8_t[n + 1]);
    indices[n] = 0;
    std::unique_ptr<uint32_t[]> table(new uint32_t[256]());

    // Colours met so far in an open-addressed table of twice the palette's size, each
    // slot holding its colour's index + 1 (0 = empty).
    constexpr size_t kSlots = 512;
    uint32_t slotColor[kSlots];
    uint16_t slotIndex[kSlots] = {};
    int count = 0;
    bool ok = true;
    // Pictures come in runs of one colour: the last colour found is tried first.
    uint32_t lastColor = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = bits[i];
        if (haveLast && c == lastColor) {
            indices[i] = lastIndex;
            continue;
        }
        size_t slot = (c * 0x9E3779B1u) >> 23;
        while (slotIndex[slot] != 0 && slotColor[slot] != c)
            slot = (slot + 1) & (kSlots - 1);
        if (slotIndex[slot] == 0) {
            if (count == 256) {
                ok = false;
                break;
            }
            slotColor[slot] = c;
            slotIndex[slot] = static_cast<uint16_t>(count + 1);
            table[static_cast<size_t>(count)] = c;
            ++count;
        }
        indices[i] = static_cast<uint8_t>(slotIndex[slot] - 1);
        lastColor = c;
        lastIndex = indices[i];
        haveLast = true;
    }
    if (!ok) {
        mWantPal = false;
        return false;
    }
    for (int i = count; i < 256; ++i)
        table[static_cast<size_t>(i)] = table[0];
    mColorTable = std::move(table);
    mColorIndices = std::move(indices);
    mBits.reset();
    mNativeData.reset();
    mRLAdditiveData.reset();
    mScaledData.reset();
    mUnpackedNative.reset();
    mPaletteDraws = 0;
    mWantPal = true;
    return true;
}

} // namespace Brio
