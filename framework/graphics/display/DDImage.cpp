#include "framework/graphics/display/DDImage.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/d3d/D3DInterface.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/display/DirectXErrors.h"

#include <cstring>
#include <vector>

namespace Brio {

namespace {

DDInterface* DefaultDisplay()
{
    BrioAppBase* app = ImageHost::DefaultApp();
    return app ? app->mDDInterface : nullptr;
}

bool IsOpaqueWhite(const Color& c) { return c == Color::White; }

} // namespace

DDImage::DDImage(DDInterface* display)
    : MemoryImage(display ? display->mApp : ImageHost::DefaultApp()), mDDInterface(display)
{
}

DDImage::DDImage() : DDImage(DefaultDisplay()) {}

DDImage::~DDImage() { mSurface.reset(); }

bool DDImage::Is3DTarget() const
{
    return mDDInterface && mDDInterface->mIs3D && mSurface && mSurface == mDDInterface->mDrawSurface;
}

void DDImage::KeepSoftwareCopy()
{
    if (!mColorTable && !mBits && !mD3DData)
        GetBits();
}

template <class Pixel> void DDImage::ConvertIntoSurface(Pixel*)
{
    // Each channel keeps its top bits; alpha is dropped; nothing is premultiplied.
    const NativeDisplay& d = *mDDInterface;
    auto convert = [&](uint32_t p) {
        return static_cast<uint32_t>((((p >> (8 - d.mBlueBits)) << d.mBlueShift) & d.mBlueMask) |
            (((p >> (16 - d.mGreenBits)) << d.mGreenShift) & d.mGreenMask) |
            (((p >> (24 - d.mRedBits)) << d.mRedShift) & d.mRedMask));
    };
    const uint32_t* bits = mBits.get();
    size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    std::vector<uint32_t> converted;
    if (bits) {
        converted.resize(count);
        for (size_t i = 0; i < count; ++i)
            converted[i] = convert(bits[i]);
    }
    bool keyed = bits && mHasTrans;
    uint32_t key = 0;
    if (keyed) {
        // The key is the first transparent pixel's value, unless an opaque pixel
        // has it too: then the smallest value no visible pixel uses.
        size_t first = 0;
        while (first < count && (bits[first] >> 24) == 255)
            ++first;
        bool sixteen = sizeof(Pixel) == 2;
        key = first < count ? (sixteen ? converted[first] : bits[first]) : 0;
        uint32_t keyCompareMask = sixteen ? 0xFFFFu : 0xFFFFFFu;
        bool collides = false;
        for (size_t i = 0; i < count && !collides; ++i)
            collides = (bits[i] >> 24) == 255 && ((sixteen ? converted[i] : bits[i]) & keyCompareMask) == (key & keyCompareMask);
        if (collides) {
            size_t values = sixteen ? 65536u : (1u << 24);
            std::vector<bool> used(values, false);
            for (size_t i = 0; i < count; ++i)
                if ((bits[i] >> 24) > 0)
                    used[(sixteen ? converted[i] : bits[i]) & keyCompareMask] = true;
            for (size_t v = 0; v < values; ++v) {
                if (!used[v]) {
                    key = static_cast<uint32_t>(v);
                    break;
                }
            }
        }
    }
    uint8_t* row = mLockedSurfaceDesc.bits;
    for (int y = 0; y < mHeight && bits; ++y, row += mLockedSurfaceDesc.pitch) {
        Pixel* out = reinterpret_cast<Pixel*>(row);
        for (int x = 0; x < mWidth; ++x) {
            size_t i = static_cast<size_t>(y) * mWidth + x;
            bool opaque = (bits[i] >> 24) == 255;
            out[x] = static_cast<Pixel>(!keyed || opaque ? converted[i] : key);
        }
    }
    if (keyed)
        mSurface->SetColorKey(key);
}

bool DDImage::CreateDDSurface()
{
    if (mSurface)
        return true;
    if (!mDDInterface || mWidth <= 0 || mHeight <= 0)
        return false;
    CommitBits();
    if (mHasAlpha)
        return false; // partly transparent images are always drawn in software
    mWantDDSurface = true;
    if (mColorTable)
        GetBits();

    ScopedCriticalSection guard(mDDInterface->mCritSect);
    if (mDDInterface->CreateSurface(mWidth, mHeight, &mSurface) != DD_OK || !mSurface)
        return false;
    if (!LockSurface()) {
        mSurface.reset();
        return false;
    }
    if (mLockedSurfaceDesc.format.bitCount == 16)
        ConvertIntoSurface(reinterpret_cast<uint16_t*>(mLockedSurfaceDesc.bits));
    else
        ConvertIntoSurface(reinterpret_cast<uint32_t*>(mLockedSurfaceDesc.bits));
    UnlockSurface();
    return true;
}

bool DDImage::BlitFromSurface(platform::Surface& source, const platform::SurfaceRect& sourceRect,
    const platform::SurfaceRect& destRect, bool keyed)
{
    bool wasLocked = mLockCount > 0;
    if (wasLocked)
        mSurface->Unlock();
    mSurface->Blit(&destRect, source, &sourceRect, keyed);
    return !wasLocked || mSurface->Lock(&mLockedSurfaceDesc) == platform::SurfaceResult::Ok;
}

platform::Surface* DDImage::GetSurface()
{
    if (!mSurface)
        CreateDDSurface();
    return mSurface.get();
}

bool DDImage::GenerateDDSurface() { return CreateDDSurface(); }

void DDImage::SetVideoMemory(bool videoMemory)
{
    if (videoMemory == mVideoMemory)
        return;
    mVideoMemory = videoMemory;
    GetBits();
    if (mSurface) {
        KeepSoftwareCopy();
        mSurface.reset();
    }
}

bool DDImage::LockSurface()
{
    if (Is3DTarget())
        return false;
    if (mLockCount == 0) {
        if (!mSurface)
            CreateDDSurface();
        // A lock fills in the whole description; a failed one leaves it empty.
        if (!mSurface || mSurface->Lock(&mLockedSurfaceDesc) != platform::SurfaceResult::Ok) {
            mLockedSurfaceDesc = platform::LockedSurface();
            return false;
        }
    }
    ++mLockCount;
    return true;
}

bool DDImage::UnlockSurface()
{
    if (Is3DTarget() || mLockCount <= 0)
        return false;
    if (--mLockCount > 0)
        return true;
    if (mSurface)
        mSurface->Unlock();
    return true;
}

uint32_t DDImage::SetSurface(const std::shared_ptr<platform::Surface>& surface)
{
    mSurfaceSet = true;
    mSurface = surface;
    mNoLock = false;
    if (!surface)
        return DDERR_INVALIDPARAMS;
    mWidth = surface->Width();
    mHeight = surface->Height();
    return DD_OK;
}

void DDImage::DeleteDDSurface()
{
    if (!mSurface)
        return;
    KeepSoftwareCopy();
    mSurface.reset();
}

void DDImage::DeleteAllNonSurfaceData()
{
    if (mBits)
        mNativeData.reset();
    DropDrawingCopies();
    mRLAlphaData.reset();
    mColorTable.reset();
    mColorIndices.reset();
}

uint32_t* DDImage::GetBits()
{
    if (mBits)
        return mBits.get();
    if (!mSurface)
        return MemoryImage::GetBits();
    if (mNoLock || !LockSurface())
        return nullptr;
    const platform::LockedSurface& l = mLockedSurfaceDesc;
    auto channel = [](uint32_t p, uint32_t mask) {
        int shift = 0, bits = 0;
        for (uint32_t m = mask; m && !(m & 1); m >>= 1)
            ++shift;
        for (uint32_t m = mask >> shift; m & 1; m >>= 1)
            ++bits;
        return ((((p & mask) >> shift) << (8 - bits)) & 0xFF);
    };
    size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    std::unique_ptr<uint32_t[]> bits(new uint32_t[count + 1]);
    bits[count] = ImageLib::kGuardWord;
    for (int y = 0; y < mHeight; ++y) {
        const uint8_t* row = l.bits + static_cast<ptrdiff_t>(y) * l.pitch;
        for (int x = 0; x < mWidth; ++x) {
            uint32_t p;
            if (l.format.bitCount == 16) {
                uint16_t v;
                std::memcpy(&v, row + x * 2, 2);
                p = v;
            } else {
                std::memcpy(&p, row + x * 4, 4);
            }
            bits[static_cast<size_t>(y) * mWidth + x] = 0xFF000000u | (channel(p, l.format.redMask) << 16) |
                (channel(p, l.format.greenMask) << 8) | channel(p, l.format.blueMask);
        }
    }
    UnlockSurface();
    mBits = std::move(bits);
    return mBits.get();
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->FillRect(rect, color, drawMode);
        return;
    }
    CommitBits();
    if (!mHasAlpha && !mHasTrans && mDDInterface && !mDDInterface->mIs3D) {
        if (drawMode == 0)
            NormalFillRect(rect, color);
        else if (drawMode == 1)
            AdditiveFillRect(rect, color);
        DeleteAllNonSurfaceData();
        return;
    }
    MemoryImage::FillRect(rect, color, drawMode);
}

bool DDImage::DrawLineElsewhere(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (Is3DTarget()) {
        mDDInterface->mD3DInterface->DrawLine(x1, y1, x2, y2, color, drawMode);
        return true;
    }
    if (mHasAlpha || mHasTrans || !mDDInterface || mDDInterface->mIs3D) {
        MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
        return true;
    }
    return false;
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (DrawLineElsewhere(x1, y1, x2, y2, color, drawMode))
        return;
    if (y1 == y2) {
        int x = static_cast<int>(std::min(x1, x2));
        FillRect(Rect(x, static_cast<int>(y1), static_cast<int>(std::max(x1, x2)) - x + 1, static_cast<int>(y2 - y1 + 1)),
            color, drawMode);
        return;
    }
    if (x1 == x2) {
        int y = static_cast<int>(std::min(y1, y2));
        FillRect(Rect(static_cast<int>(x1), y, static_cast<int>(x2 - x1 + 1), static_cast<int>(std::max(y1, y2)) - y + 1),
            color, drawMode);
        return;
    }
    CommitBits();
    if (drawMode == 0)
        NormalDrawLine(x1, y1, x2, y2, color);
    else if (drawMode == 1)
        AdditiveDrawLine(x1, y1, x2, y2, color);
    DeleteAllNonSurfaceData();
}

void DDImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (DrawLineElsewhere(x1, y1, x2, y2, color, drawMode))
        return;
    if (y1 == y2 || x1 == x2) {
        DrawLine(x1, y1, x2, y2, color, drawMode);
        return;
    }
    CommitBits();
    if (drawMode == 0)
        NormalDrawLineAA(x1, y1, x2, y2, color);
    else if (drawMode == 1)
        AdditiveDrawLineAA(x1, y1, x2, y2, color);
    DeleteAllNonSurfaceData();
}

void DDImage::Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode)
{
    CommitBits();
    if (Is3DTarget()) {
        DDImage* src = dynamic_cast<DDImage*>(image);
        if (src && src->mSurface && drawMode == 0 && IsOpaqueWhite(color) && !src->HasPartialAlpha()) {
            BlitFromSurface(*src->GetSurface(), platform::SurfaceRect{srcRect.mX, srcRect.mY, srcRect.mWidth, srcRect.mHeight},
                platform::SurfaceRect{x, y, srcRect.mWidth, srcRect.mHeight}, src->HasTransparency());
            return;
        }
        mDDInterface->mD3DInterface->Blt(image, static_cast<float>(x), static_cast<float>(y), srcRect, color, drawMode, false);
        return;
    }
    bool cursorArea = mDDInterface &&
        (this == mDDInterface->mOldCursorAreaImage.get() || this == mDDInterface->mNewCursorAreaImage.get());
    if (!mHasAlpha && !mHasTrans && mDDInterface && (!mDDInterface->mIs3D || cursorArea)) {
        if (drawMode == 0)
            NormalBlt(image, x, y, srcRect, color);
        else if (drawMode == 1)
            AdditiveBlt(image, x, y, srcRect, color);
        // Without a surface nothing was drawn, and the caches (a palette among them)
        // may be the only copy of the pixels.
        if (mSurface)
            DeleteAllNonSurfaceData();
        return;
    }
    if (drawMode == 0)
        MemoryImage::NormalBlt(image, x, y, srcRect, color);
    else if (drawMode == 1)
        MemoryImage::AdditiveBlt(image, x, y, srcRect, color);
}

void DDImage::PurgeBits()
{
    if (mSurfaceSet)
        return;
    mPurgeBits = true;
    CommitBits();
    if (ImageHost::Is3D(mApp)) {
        if (mSurface) {
            GetBits();
            DeleteDDSurface();
        }
        MemoryImage::PurgeBits();
        return;
    }
    if (mWantDDSurface && CreateDDSurface()) {
        // The surface is now the only copy of the pixels.
        mBits.reset();
        mColorIndices.reset();
        mColorTable.reset();
        return;
    }
    MemoryImage::PurgeBits();
}

void DDImage::DeleteExtraBuffers()
{
    if (mSurfaceSet)
        return;
    MemoryImage::DeleteExtraBuffers();
    DeleteDDSurface();
}

void DDImage::ReapplyPaletteAndPurge()
{
    MemoryImage::ReapplyPaletteAndPurge();
    if (mWantDDSurface)
        CreateDDSurface();
}

void DDImage::BitsChanged()
{
    MemoryImage::BitsChanged();
    // The bits are now newer than the surface, which is made again when needed. A
    // surface handed in from outside (the display's draw surface) is kept: it is the
    // only place such an image's pixels live.
    if (!mSurfaceSet)
        mSurface.reset();
}

void DDImage::BitsChangedInRect(const Rect& rect)
{
    MemoryImage::BitsChangedInRect(rect);
    if (!mSurfaceSet)
        mSurface.reset();
}

void DDImage::BitsChangedAtPixels(const uint32_t* indices, size_t count)
{
    MemoryImage::BitsChangedAtPixels(indices, count);
    if (!mSurfaceSet)
        mSurface.reset();
}

void DDImage::CommitBits()
{
    if (!mSurface)
        MemoryImage::CommitBits();
}

void DDImage::DeleteNativeData()
{
    if (mSurfaceSet)
        return;
    DropNativeWords();
    DeleteDDSurface();
}

void DDImage::Create(int width, int height)
{
    mBits.reset();
    mWidth = width;
    mHeight = height;
    BitsChanged();
}

bool DDImage::Palettize()
{
    if (!MemoryImage::Palettize())
        return false;
    DeleteDDSurface();
    return true;
}

} // namespace Brio
