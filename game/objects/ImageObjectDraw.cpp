// ImageObject drawing: the cel draw with its transform, glow and overlay layers,
// draw offsets, the design-to-screen transform rectangle, visible bounds, the grey
// overlay and canvas mode.
#include "game/objects/ImageObject.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace Brio {

namespace {

// Restores the Graphics draw mode however the cel draw returns.
class DrawModeGuard
{
public:
    DrawModeGuard(Graphics* g, bool additive) : mGraphics(additive ? g : nullptr)
    {
        if (mGraphics) {
            mSaved = mGraphics->GetDrawMode();
            mGraphics->SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
        }
    }
    ~DrawModeGuard()
    {
        if (mGraphics)
            mGraphics->SetDrawMode(mSaved);
    }
    DrawModeGuard(const DrawModeGuard&) = delete;
    DrawModeGuard& operator=(const DrawModeGuard&) = delete;

private:
    Graphics* mGraphics;
    int mSaved = 0;
};

int Trunc(float v) { return ObjectPosition::TruncateToInt(v); }

} // namespace

void ImageObject::Draw(Graphics* g)
{
    if (!g || mColor.mAlpha < 1)
        return;
    g->SetColorizeImages(true);
    g->SetColor(mColor);
    if (mDrawFlags & DRAW_GLOW)
        DrawGlow(g);
    if (mDrawFlags & DRAW_OVERLAY)
        DrawOverlay(g);
    if (mDrawFlags & DRAW_IMAGE)
        DrawCel(g, mCurrentImage, mDrawXF, mDrawYF, mDrawWidthF, mDrawHeightF);
    g->SetColor(mColor);
    g->SetColorizeImages(false);
}

bool ImageObject::CoversOpaquely(const Rect& area)
{
    // Only the plain cel draw is followed here; other draws say no.
    if (typeid(*this) != typeid(ImageObject) || mColor.mAlpha < 255 || !(mDrawFlags & DRAW_IMAGE)
        || (mDrawFlags & (DRAW_ADDITIVE | DRAW_FLOAT_POSITION)) || mDrawOffsetsOn || mRotationDeg + mPathAngleDeg != 0
        || mMirror || mMirrorX || mMirrorY || mScale != 1.0f || mTransformOn)
        return false;
    auto* image = dynamic_cast<MemoryImage*>(mCurrentImage.get());
    if (!image)
        return false;
    image->CommitBits();
    if (image->HasTransparency() || image->HasPartialAlpha())
        return false;
    const int columns = std::max(1, image->GetCelColumns());
    if (mCel >= static_cast<unsigned>(columns) * static_cast<unsigned>(std::max(1, image->GetCelRows())))
        return false;
    const Rect cel = image->GetCelRectRowCol(static_cast<int>(mCel % static_cast<unsigned>(columns)),
        static_cast<int>(mCel / static_cast<unsigned>(columns)));
    if (cel.mWidth <= 0 || cel.mHeight <= 0 || Trunc(mDrawWidthF) < 1 || Trunc(mDrawHeightF) < 1 || cel.mX < 0
        || cel.mY < 0 || cel.mX + cel.mWidth > image->GetWidth() || cel.mY + cel.mHeight > image->GetHeight())
        return false;
    // Where the translation-only transform of DrawCel puts the cel.
    const float hw = 0.5f * float(cel.mWidth), hh = 0.5f * float(cel.mHeight);
    const float tx = mUseTransform ? 0.0f : static_cast<float>(cel.mWidth) * 0.5f;
    const float ty = mUseTransform ? 0.0f : static_cast<float>(cel.mHeight) * 0.5f;
    const Rect dest(Trunc(tx + mDrawXF - hw + 0.5f), Trunc(ty + mDrawYF - hh + 0.5f), cel.mWidth, cel.mHeight);
    return dest.Intersection(area) == area;
}

void ImageObject::DrawImageAt(Graphics* g, Image* image, float x, float y, float width, float height)
{
    DrawCel(g, image, x, y, width, height);
}

void ImageObject::DrawCel(Graphics* g, Image* image, float x, float y, float w, float h)
{
    DrawModeGuard additive(g, (mDrawFlags & DRAW_ADDITIVE) != 0);
    if (!g || !image)
        return;
    const int columns = std::max(1, image->GetCelColumns());
    // A frame number from a file may lie past the image's cels; its rectangle would
    // not even fit an int.
    if (mCel >= static_cast<unsigned>(columns) * static_cast<unsigned>(std::max(1, image->GetCelRows())))
        return;
    const Rect cel = image->GetCelRectRowCol(static_cast<int>(mCel % static_cast<unsigned>(columns)),
        static_cast<int>(mCel / static_cast<unsigned>(columns)));
    if (mDrawOffsetsOn) {
        DrawCelCopies(g, image, cel, x, y, w, h);
        return;
    }
    if (cel.mWidth <= 0 || cel.mHeight <= 0 || Trunc(w) < 1 || Trunc(h) < 1)
        return;
    if (cel.mX < 0 || cel.mY < 0 || cel.mX + cel.mWidth > image->GetWidth() ||
        cel.mY + cel.mHeight > image->GetHeight())
        return;

    Transform2D t;
    float sx = mScale, sy = mScale, tx = 0.0f, ty = 0.0f;
    const int total = mRotationDeg + mPathAngleDeg;
    if (total != 0)
        t.RotateDeg(static_cast<float>(mPathAngleMode == PATH_ANGLE_TURN ? total : mRotationDeg));
    if (mMirror) {
        tx = -static_cast<float>(cel.mWidth);
        sx = -sx;
    }
    if (!mUseTransform) {
        tx += static_cast<float>(cel.mWidth) * 0.5f;
        ty = static_cast<float>(cel.mHeight) * 0.5f;
    }
    t.Translate(tx, ty);
    if (mTransformOn) {
        sx = w / static_cast<float>(cel.mWidth);
        sy = h / static_cast<float>(cel.mHeight);
    }
    if ((mPathAngleMode == PATH_ANGLE_FLIP_X || mPathAngleMode == PATH_ANGLE_FLIP_XY) && mMirrorX)
        sx = -sx;
    if ((mPathAngleMode == PATH_ANGLE_FLIP_Y || mPathAngleMode == PATH_ANGLE_FLIP_XY) && mMirrorY)
        sy = -sy;
    if (sx != 1.0f || sy != 1.0f)
        t.Scale(sx, sy);
    if (mDrawFlags & DRAW_FLOAT_POSITION)
        g->DrawImageTransformF(image, t, cel, x, y);
    else
        g->DrawImageTransform(image, t, cel, x, y);
}

void ImageObject::DrawCelCopies(Graphics* g, Image* image, const Rect& cel, float x, float y, float w, float h)
{
    const int total = mRotationDeg + mPathAngleDeg;
    const bool floatPosition = (mDrawFlags & DRAW_FLOAT_POSITION) != 0;
    for (const IntPoint& offset : mDrawOffsets) {
        const Rect dest(Trunc(x) + offset.mX, Trunc(y) + offset.mY, Trunc(w), Trunc(h));
        const float ox = static_cast<float>(offset.mX) + x, oy = static_cast<float>(offset.mY) + y;
        if (mMirror) {
            g->DrawImageMirrorRect(image, dest, cel, true);
        } else if (mUseTransform) {
            Transform2D t;
            if (total != 0)
                t.RotateDeg(static_cast<float>(total));
            if (mScale != 1.0f)
                t.Scale(mScale, mScale);
            else if (mTransformOn && cel.mWidth > 0 && cel.mHeight > 0)
                t.Scale(w / static_cast<float>(cel.mWidth), h / static_cast<float>(cel.mHeight));
            if (floatPosition)
                g->DrawImageTransformF(image, t, cel, ox, oy);
            else
                g->DrawImageTransform(image, t, cel, ox, oy);
        } else if (total != 0) {
            const double angle = static_cast<double>(mPathAngleRad) + mRotationRad;
            if (floatPosition)
                g->DrawImageRotatedF(image, ox, oy, angle, &cel);
            else
                g->DrawImageRotated(image, dest.mX, dest.mY, angle, &cel);
        } else if (floatPosition) {
            g->DrawImageF(image, ox, oy, cel);
        } else {
            g->DrawImageRect(image, dest, cel);
        }
    }
}

void ImageObject::DrawOverlay(Graphics* g)
{
    if (!g || !mOverlayImage)
        return;
    const bool colorize = g->GetColorizeImages();
    g->SetColorizeImages(true);
    g->SetColor(Color(mOverlayColor.mRed, mOverlayColor.mGreen, mOverlayColor.mBlue,
        std::min(mColor.mAlpha, mOverlayColor.mAlpha)));
    DrawCel(g, mOverlayImage.get(), static_cast<float>(mDrawX), static_cast<float>(mDrawY),
        static_cast<float>(mDrawWidth), static_cast<float>(mDrawHeight));
    g->SetColorizeImages(colorize);
    g->SetColor(mColor);
}

void ImageObject::DrawGlow(Graphics* g)
{
    if (!g || !mGlowImage)
        return;
    g->SetColorizeImages(true);
    int alpha = std::min(mColor.mAlpha, mGlowColor.mAlpha) & 0xFF;
    const Color glow = mGlowColor;
    if (mSingleGlow) {
        const int gw = mGlowRight + mGlowCopies, gh = mGlowBottom + mGlowCopies;
        float x = mDrawXF + mDrawWidthF * 0.5f - static_cast<float>(gw / 2);
        float y = mDrawYF + mDrawHeightF * 0.5f - static_cast<float>(gh / 2);
        float w = static_cast<float>(gw), h = static_cast<float>(gh);
        if (mGlowUsesObjectRect) {
            x = mDrawXF, y = mDrawYF, w = mDrawWidthF, h = mDrawHeightF;
            alpha = mColor.mAlpha;
        }
        g->SetColor(Color(glow.mRed, glow.mGreen, glow.mBlue, alpha));
        DrawCel(g, mGlowImage.get(), x, y, w, h);
    } else if (mDrawWidth > 0 && mDrawHeight > 0) {
        // The copies scale with the draw size, so there is nothing to grow from a
        // rectangle of no size.
        const int W = mDrawWidth, H = mDrawHeight;
        const int bw = mGlowRight - mGlowLeft, bh = mGlowBottom - mGlowTop;
        for (int i = 1; i <= mGlowCopies; ++i) {
            g->SetColor(Color(glow.mRed, glow.mGreen, glow.mBlue, alpha / i));
            const int dx = Trunc(static_cast<float>((mGlowLeft + (bw + 0.5) * 0.5) * (W + 2 * i) / W)) - bw / 2 - mGlowLeft;
            const int dy = Trunc(static_cast<float>((mGlowTop + (bh + 0.5) * 0.5) * (H + 2 * i) / H)) - bh / 2 - mGlowTop;
            DrawCel(g, mGlowImage.get(), mDrawXF - static_cast<float>(dx), mDrawYF - static_cast<float>(dy),
                static_cast<float>(W + 2 * i), static_cast<float>(H + 2 * i));
        }
    }
    g->SetColor(mColor);
    g->SetColorizeImages(false);
}

void ImageObject::SetRotation(int degrees)
{
    mRotationDeg = degrees % 360;
    mRotationRad = static_cast<double>(mPi) * mRotationDeg / 180.0;
}

void ImageObject::SetDrawOffsets(const std::deque<IntPoint>& offsets)
{
    mDrawOffsets = offsets;
    mDrawOffsetsOn = !offsets.empty();
}

void ImageObject::SetDrawOffsetsEnabled(bool enabled) { mDrawOffsetsOn = enabled; }

std::deque<IntPoint>& ImageObject::GetDrawOffsets() { return mDrawOffsets; }

void ImageObject::SetTransformRect(const Rect& rect)
{
    mTransformRect = rect;
    UpdateTransform();
    UpdateScaleAnchor();
}

void ImageObject::ResetTransformRect()
{
    mTransformRect = mDesignRect;
    mTransformOn = false;
    UpdateScaleAnchor();
}

void ImageObject::UpdateTransform()
{
    mTransformOn = false;
    mTransformScaleX = mTransformScaleY = 1.0;
    const Rect& t = mTransformRect;
    const Rect& d = mDesignRect;
    if (t.mX == d.mX && t.mY == d.mY && t.mWidth == d.mWidth && t.mHeight == d.mHeight)
        return;
    if (d.mWidth == 0 || d.mHeight == 0)
        return;
    mTransformOn = true;
    mTransformScaleX = static_cast<double>(t.mWidth) / d.mWidth;
    mTransformScaleY = static_cast<double>(t.mHeight) / d.mHeight;
}

void ImageObject::UpdateScaleAnchor()
{
    float x = static_cast<float>(mXDec) + mX, y = static_cast<float>(mYDec) + mY;
    float w = static_cast<float>(GetImageWidth()), h = static_cast<float>(GetImageHeight());
    if (mTransformOn) {
        x = static_cast<float>(x * mTransformScaleX + mTransformRect.mX);
        y = static_cast<float>(y * mTransformScaleY + mTransformRect.mY);
        w = static_cast<float>(w * mTransformScaleX);
        h = static_cast<float>(h * mTransformScaleY);
    }
    SetAnchorRect(x, y, w, h);
}

void ImageObject::TransformRect(Rect& r, const Rect& target) const
{
    if (mDesignRect.mWidth == 0 || mDesignRect.mHeight == 0)
        return;
    const double sx = static_cast<double>(target.mWidth) / mDesignRect.mWidth;
    const double sy = static_cast<double>(target.mHeight) / mDesignRect.mHeight;
    r.mX = static_cast<int>(sx * r.mX + target.mX);
    r.mY = static_cast<int>(sy * r.mY + target.mY);
    r.mWidth = static_cast<int>(sx * r.mWidth);
    r.mHeight = static_cast<int>(sy * r.mHeight);
}

void ImageObject::BoundsScan::MadeFrom(const std::weak_ptr<Image>& picture, int pixelChanges, int celWidth,
    int celHeight)
{
    const bool same = !image.owner_before(picture) && !picture.owner_before(image);
    if (same && changes == pixelChanges && width == celWidth && height == celHeight)
        return;
    image = picture;
    changes = pixelChanges;
    width = celWidth;
    height = celHeight;
    cels.clear();
}

void ImageObject::BoundsScan::Keep(unsigned cel, const Bounds& b)
{
    if (cel >= cels.size())
        cels.resize(cel + 1);
    cels[cel] = b;
}

// The scans of every picture shown, shared by the objects that show it: a guest's new
// bubble finds its look's picture already scanned by the bubbles before it, and the
// heroine's cels stay scanned whoever shows them. An entry stands for the picture it
// was made from (an address reused by a later picture starts afresh) while the
// picture's count of pixel changes and the cel size stay the same.
struct ImageObject::SharedBoundsScans
{
    std::mutex lock;
    std::unordered_map<const Image*, BoundsScan> scans;

    // Under the lock: the picture's entry, made from what `made` was made from. Pictures
    // gone are dropped now and then.
    BoundsScan& Of(const Image* key, const BoundsScan& made)
    {
        if (scans.size() >= 256 && !scans.count(key))
            for (auto it = scans.begin(); it != scans.end();)
                it = it->second.image.expired() ? scans.erase(it) : std::next(it);
        BoundsScan& scan = scans[key];
        scan.MadeFrom(made.image, made.changes, made.width, made.height);
        return scan;
    }
};

namespace {

// Every change of a memory image's pixels is counted, but for the pixels of an image
// held on a display surface.
bool CountsPixelChanges(const MemoryImage& memory)
{
    const auto* onSurface = dynamic_cast<const DDImage*>(&memory);
    return !onSurface || !onSurface->mSurface;
}

} // namespace

// Never destroyed: an object torn down at exit may still ask.
ImageObject::SharedBoundsScans& ImageObject::SharedScans()
{
    static SharedBoundsScans* const shared = new SharedBoundsScans;
    return *shared;
}

std::optional<ImageObject::Bounds> ImageObject::ScanCel(MemoryImage* memory, unsigned celIndex, int width, int height)
{
    // A palettised picture is read through its indices, each palette entry's alpha
    // looked at once.
    const MemoryImage::PixelReader pixels = memory->ReadPixels();
    if (!pixels)
        return std::nullopt;
    bool seen[256] = {};
    if (pixels.indices)
        for (int i = 0; i < 256; ++i)
            seen[i] = (pixels.table[i] >> 24) != 0;
    const Rect cel = memory->GetCelRect(static_cast<int>(celIndex));
    const long imageWidth = memory->GetWidth();
    const long total = imageWidth * memory->GetHeight();
    // Each row of the cel is a run of the pixel array (a cel wider than the image runs on
    // into the next row); the part of the run inside the array is searched from both ends
    // for its first and last pixel with alpha, so the middle of a row with content is
    // never read. Clear stretches are passed over a block at a time: a sprite's margins
    // are most of its cel, and the walk runs whenever a sprite's centre is asked for.
    constexpr long kBlock = 8;
    const auto scanRows = [&](auto visible, auto anyVisible) {
        Bounds b{width, height, 0, 0};
        for (int py = 0; py < height; ++py) {
            const long start = (static_cast<long>(cel.mY) + py) * imageWidth + cel.mX;
            const long from = std::max(start, 0L), to = std::min(start + width, total);
            long first = from;
            while (first + kBlock <= to && !anyVisible(first))
                first += kBlock;
            while (first < to && !visible(first))
                ++first;
            if (first >= to)
                continue;
            long last = to - 1;
            while (last - kBlock + 1 > first && !anyVisible(last - kBlock + 1))
                last -= kBlock;
            while (!visible(last))
                --last;
            b.left = std::min(b.left, static_cast<int>(first - start));
            b.right = std::max(b.right, static_cast<int>(last - start));
            b.top = std::min(b.top, py);
            b.bottom = std::max(b.bottom, py);
        }
        return b;
    };
    // A palettised sprite's margins are nearly always one clear index (the one in the
    // cel's corner when that is clear): a block of eight of it is recognised by one
    // comparison of eight bytes.
    static_assert(kBlock == sizeof(uint64_t), "a block of indices is read as one word");
    int clear = -1;
    if (pixels.indices) {
        const long corner = static_cast<long>(cel.mY) * imageWidth + cel.mX;
        if (corner >= 0 && corner < total && !seen[pixels.indices[corner]])
            clear = pixels.indices[corner];
        for (int i = 0; i < 256 && clear < 0; ++i)
            if (!seen[i])
                clear = i;
    }
    const uint64_t clearBlock = clear < 0 ? 0 : 0x0101010101010101ull * static_cast<uint64_t>(clear);
    return pixels.indices
        ? scanRows([&](long i) { return seen[pixels.indices[i]]; },
              [&](long i) {
                  uint64_t block = 0;
                  std::memcpy(&block, pixels.indices + i, sizeof block);
                  if (clear >= 0 && block == clearBlock)
                      return false;
                  bool any = false;
                  for (long k = 0; k < kBlock; ++k)
                      any |= seen[pixels.indices[i + k]];
                  return any;
              })
        : scanRows([&](long i) { return (pixels.bits[i] >> 24) != 0; },
              [&](long i) {
                  uint32_t alpha = 0;
                  for (long k = 0; k < kBlock; ++k)
                      alpha |= pixels.bits[i + k];
                  return (alpha >> 24) != 0;
              });
}

ImageObject::Bounds ImageObject::GetVisibleBounds()
{
    Bounds result{0, 0, GetImageWidth(), GetImageHeight()};
    auto* memory = dynamic_cast<MemoryImage*>(mCurrentImage.get());
    if (!memory || result.right == 0 || result.bottom == 0 || !memory->HasPartialAlpha())
        return result;
    const int width = result.right, height = result.bottom;
    // The scan reads only the pixels of the cel: each cel's answer stands until the
    // picture, the cel size or the count of its pixel changes changes.
    BoundsScan& scan = mBoundsScan;
    const bool kept = CountsPixelChanges(*memory) && mCel < BoundsScan::kMaxCels;
    if (kept) {
        scan.MadeFrom(mCurrentImage.Ref(), memory->mBitsChangedCount, width, height);
        if (const Bounds* known = scan.Of(mCel))
            return *known;
        SharedBoundsScans& shared = SharedScans();
        std::lock_guard<std::mutex> guard(shared.lock);
        if (const Bounds* found = shared.Of(memory, scan).Of(mCel)) {
            scan.Keep(mCel, *found);
            return *found;
        }
    }
    const std::optional<Bounds> scanned = ScanCel(memory, mCel, width, height);
    if (!scanned)
        return result;
    const Bounds b = *scanned;
    if (kept) {
        scan.Keep(mCel, b);
        SharedBoundsScans& shared = SharedScans();
        std::lock_guard<std::mutex> guard(shared.lock);
        shared.Of(memory, scan).Keep(mCel, b);
    }
    return b;
}

void ImageObject::LearnBounds(const std::shared_ptr<Image>& picture)
{
    auto* memory = dynamic_cast<MemoryImage*>(picture.get());
    if (!memory || !memory->HasPartialAlpha())
        return;
    if (!CountsPixelChanges(*memory))
        return;
    const int width = picture->GetCelWidth(), height = picture->GetCelHeight();
    if (width <= 0 || height <= 0)
        return;
    const long cels = std::min<long>(static_cast<long>(picture->GetCelRows()) * picture->GetCelColumns(),
        BoundsScan::kMaxCels);
    BoundsScan made;
    made.MadeFrom(picture, memory->mBitsChangedCount, width, height);
    // Scanned outside the lock: a main thread asking for another picture's cel meanwhile
    // does not wait for this one.
    std::vector<Bounds> found;
    found.reserve(static_cast<size_t>(cels));
    for (long cel = 0; cel < cels; ++cel) {
        const std::optional<Bounds> b = ScanCel(memory, static_cast<unsigned>(cel), width, height);
        if (!b)
            return;
        found.push_back(*b);
    }
    SharedBoundsScans& shared = SharedScans();
    std::lock_guard<std::mutex> guard(shared.lock);
    BoundsScan& scan = shared.Of(memory, made);
    for (long cel = 0; cel < cels; ++cel)
        if (!scan.Of(static_cast<unsigned>(cel)))
            scan.Keep(static_cast<unsigned>(cel), found[static_cast<size_t>(cel)]);
}

void ImageObject::UpdateVisibleBounds(bool force)
{
    if (!mTrackBounds)
        return;
    if (!force && mVisible.width >= 1 && mVisible.height >= 1) {
        mVisible.screenX = mVisible.left + mDrawX;
        mVisible.screenY = mVisible.top + mDrawY;
        return;
    }
    const Bounds b = GetVisibleBounds();
    mVisible.left = b.left;
    mVisible.top = b.top;
    mVisible.right = b.right;
    mVisible.bottom = b.bottom;
    mVisible.screenX = b.left + mDrawX;
    mVisible.screenY = b.top + mDrawY;
    mVisible.width = b.right - b.left;
    mVisible.height = b.bottom - b.top;
}

Rect ImageObject::GetVisibleScreenRect()
{
    const Bounds b = GetVisibleBounds();
    Rect r(mVisible.left + mDrawX, mVisible.top + mDrawY, b.right - b.left, b.bottom - b.top);
    if (mUseTransform) {
        r.mX -= GetImageWidth() / 2;
        r.mY -= GetImageHeight() / 2;
    }
    return r;
}

IntPoint ImageObject::GetCenter()
{
    const Bounds b = GetVisibleBounds();
    return IntPoint(mDrawX + b.left + (b.right - b.left) / 2, mDrawY + b.top + (b.bottom - b.top) / 2);
}

void ImageObject::SetCenter(int x, int y, bool fitToImage)
{
    const Bounds b = GetVisibleBounds();
    SetPosition(x - (b.right - b.left) / 2 - b.left, y - (b.bottom - b.top) / 2 - b.top, fitToImage);
}

void ImageObject::CreateGrayOverlay(const Color& color, int x, int y)
{
    const int width = GetImageWidth(), height = GetImageHeight();
    if (width <= 0 || height <= 0)
        return;
    auto overlay = std::make_shared<DDImage>();
    mOverlayColor = color;
    overlay->Create(width, height);
    mOverlayImage = overlay;

    const int oldX = GetX(), oldY = GetY();
    SetPosition(x, y, true);
    Update();
    {
        Graphics g(overlay.get());
        Draw(&g);
    }
    SetPosition(oldX, oldY, true);

    uint32_t* bits = overlay->GetBits();
    const long count = static_cast<long>(width) * height;
    for (long i = 0; bits && i < count; ++i) {
        const uint32_t p = bits[i];
        const double red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
        const uint32_t grey = static_cast<uint32_t>(std::lround(0.114 * blue + 0.299 * red + 0.587 * green));
        bits[i] = (p & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    }
    overlay->CommitBits();
}

void ImageObject::SetCanvasImage(Image* image)
{
    if (!(mDrawFlags & DRAW_CANVAS) || !image || !mCanvasImage)
        return;
    Graphics g(mCanvasImage.get());
    g.ClearRect(0, 0, mCanvasImage->GetWidth(), mCanvasImage->GetHeight());
    g.DrawImageAt(image, 0, 0);
    if (auto* memory = dynamic_cast<MemoryImage*>(mCanvasImage.get()))
        memory->CommitBits();
}

void ImageObject::DrawOverlayIntoCanvas()
{
    if (!(mDrawFlags & DRAW_CANVAS) || !mCanvasImage || !mOverlayImage)
        return;
    Graphics g(mCanvasImage.get());
    g.ClearRect(0, 0, mCanvasImage->GetWidth(), mCanvasImage->GetHeight());
    g.SetColorizeImages(true);
    g.SetColor(mOverlayColor);
    Transform2D identity;
    g.DrawImageTransformWhole(mOverlayImage.get(), identity, static_cast<float>(mDrawWidth) * 0.5f,
        static_cast<float>(mDrawHeight) * 0.5f);
}

void ImageObject::ShowOverlayImage()
{
    if (!mOverlayImage)
        return;
    mCurrentImage = mOverlayImage;
    SetColor(mOverlayColor);
}

void ImageObject::ComposeLastAnimation()
{
    if (!(mDrawFlags & DRAW_CANVAS) || !mCanvasImage || mAnimations.empty())
        return;
    const ImageConfig& config = *mAnimations.back();
    std::shared_ptr<Image> image = config.mImage.lock();
    if (!image)
        return;
    Graphics g(mCanvasImage.get());
    g.DrawImageStretched(image.get(), config.mOffset.mX, config.mOffset.mY,
        Trunc(static_cast<float>(image->GetWidth()) * config.mScale),
        Trunc(static_cast<float>(image->GetHeight()) * config.mScale));
}

void ImageObject::ComposeAnimations(unsigned count)
{
    if (!(mDrawFlags & DRAW_CANVAS) || !mCanvasImage || count >= mAnimations.size())
        return;
    Graphics g(mCanvasImage.get());
    for (unsigned i = 0; i < count; ++i) {
        const ImageConfig& config = *mAnimations[i];
        std::shared_ptr<Image> image = config.mImage.lock();
        if (!image)
            continue;
        g.DrawImageStretched(image.get(), config.mOffset.mX, config.mOffset.mY,
            Trunc(static_cast<float>(image->GetWidth()) * config.mScale),
            Trunc(static_cast<float>(image->GetHeight()) * config.mScale));
    }
}

} // namespace Brio
