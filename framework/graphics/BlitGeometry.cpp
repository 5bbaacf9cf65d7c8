#include "framework/graphics/BlitGeometry.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/MemoryImage.h"

namespace Brio {

bool GetRotatedBounds(const float& x, const float& y, const Rect& srcRect, const Rect& clip, double angle, FRect& out,
    float centerX, float centerY)
{
    const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    const float w = static_cast<float>(srcRect.mWidth), h = static_cast<float>(srcRect.mHeight);
    const float corners[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    float minX = 1e7f, minY = 1e7f, maxX = -1e7f, maxY = -1e7f;
    for (const auto& corner : corners) {
        float px = corner[0] - centerX, py = corner[1] - centerY;
        float X = x + centerX + px * c + py * s;
        float Y = y + centerY - px * s + py * c;
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    FRect r = FRect(minX, minY, maxX - minX, maxY - minY).Intersection(FRect(clip));
    if (!(r.mWidth > 0.0f && r.mHeight > 0.0f))
        return false;
    out = r;
    return true;
}

namespace {

bool StretchClip(const Rect& srcRect, const Rect& clip, const Rect& dest, FRect& srcF, Rect& clipped, bool mirror)
{
    if (dest.mWidth <= 0 || dest.mHeight <= 0)
        return false;
    Rect c = dest.Intersection(clip);
    if (c.mWidth <= 0 || c.mHeight <= 0)
        return false;
    float sx = static_cast<float>(srcRect.mWidth) / static_cast<float>(dest.mWidth);
    float sy = static_cast<float>(srcRect.mHeight) / static_cast<float>(dest.mHeight);
    float cutLeft = mirror ? static_cast<float>(int64_t(dest.mX) + dest.mWidth - c.mX - c.mWidth)
                           : static_cast<float>(int64_t(c.mX) - dest.mX);
    FRect f(cutLeft * sx + static_cast<float>(srcRect.mX),
        static_cast<float>(int64_t(c.mY) - dest.mY) * sy + static_cast<float>(srcRect.mY),
        static_cast<float>(int64_t(c.mWidth) - dest.mWidth) * sx + static_cast<float>(srcRect.mWidth),
        static_cast<float>(int64_t(c.mHeight) - dest.mHeight) * sy + static_cast<float>(srcRect.mHeight));
    if (!(f.mWidth > 0.0f && f.mHeight > 0.0f))
        return false;
    srcF = f;
    clipped = c;
    return true;
}

} // namespace

bool GetStretchClip(const Rect& srcRect, const Rect& clip, const Rect& destRect, FRect& srcF, Rect& clippedDest)
{
    return StretchClip(srcRect, clip, destRect, srcF, clippedDest, false);
}

bool GetStretchClipMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect, FRect& srcF,
    Rect& clippedDest)
{
    return StretchClip(srcRect, clip, destRect, srcF, clippedDest, true);
}

bool SourceRectInside(const MemoryImage& source, const Rect& r)
{
    return r.mX >= 0 && r.mY >= 0 && r.mWidth > 0 && r.mHeight > 0 && int64_t(r.mX) + r.mWidth <= source.mWidth
        && int64_t(r.mY) + r.mHeight <= source.mHeight;
}

bool FitsFixedPoint(const MemoryImage& source) { return source.mWidth < 32768 && source.mHeight < 32768; }

MemoryImage* StretchSource(Image* image, const Rect& srcRect, const Rect& clip, const Rect& destRect, bool mirror,
    FRect& srcF, Rect& clippedDest)
{
    auto* src = dynamic_cast<MemoryImage*>(image);
    if (!src || !SourceRectInside(*src, srcRect))
        return nullptr;
    if (!StretchClip(srcRect, clip, destRect, srcF, clippedDest, mirror))
        return nullptr;
    return src;
}

} // namespace Brio
