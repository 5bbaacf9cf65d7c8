#pragma once
// Integer rectangles covering [x, x + width) by [y, y + height), and their float
// counterpart.

#include <algorithm>
#include <cstdint>

namespace Brio {

class Rect
{
public:
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;

    Rect() = default;
    Rect(int32_t x, int32_t y, int32_t width, int32_t height) : mX(x), mY(y), mWidth(width), mHeight(height) {}

    // Rectangles that only touch give a zero-size overlap at the touching edge;
    // disjoint ones give (0, 0, 0, 0). Edges are summed in 64 bits so huge
    // rectangles never overflow.
    Rect Intersection(const Rect& other) const
    {
        int64_t left = std::max<int64_t>(mX, other.mX);
        int64_t top = std::max<int64_t>(mY, other.mY);
        int64_t right = std::min<int64_t>(int64_t(mX) + mWidth, int64_t(other.mX) + other.mWidth);
        int64_t bottom = std::min<int64_t>(int64_t(mY) + mHeight, int64_t(other.mY) + other.mHeight);
        if (right - left < 0 || bottom - top < 0)
            return Rect();
        return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), Clamp32(right - left), Clamp32(bottom - top));
    }

    Rect Union(const Rect& other) const
    {
        int64_t left = std::min<int64_t>(mX, other.mX);
        int64_t top = std::min<int64_t>(mY, other.mY);
        int64_t right = std::max<int64_t>(int64_t(mX) + mWidth, int64_t(other.mX) + other.mWidth);
        int64_t bottom = std::max<int64_t>(int64_t(mY) + mHeight, int64_t(other.mY) + other.mHeight);
        return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), Clamp32(right - left), Clamp32(bottom - top));
    }

    bool Contains(int32_t px, int32_t py) const
    {
        return px >= mX && int64_t(px) < int64_t(mX) + mWidth && py >= mY && int64_t(py) < int64_t(mY) + mHeight;
    }

    bool operator==(const Rect& o) const { return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

private:
    static int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); }
};

class FRect
{
public:
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;

    FRect() = default;
    FRect(float x, float y, float width, float height) : mX(x), mY(y), mWidth(width), mHeight(height) {}
    explicit FRect(const Rect& r)
        : mX(static_cast<float>(r.mX)), mY(static_cast<float>(r.mY)), mWidth(static_cast<float>(r.mWidth)),
          mHeight(static_cast<float>(r.mHeight))
    {
    }

    // The overlap; rectangles that only touch give a zero-size overlap, disjoint
    // ones (0, 0, 0, 0).
    FRect Intersection(const FRect& other) const
    {
        float left = std::max(mX, other.mX);
        float top = std::max(mY, other.mY);
        float right = std::min(mX + mWidth, other.mX + other.mWidth);
        float bottom = std::min(mY + mHeight, other.mY + other.mHeight);
        if (right - left >= 0.0f && bottom - top >= 0.0f)
            return FRect(left, top, right - left, bottom - top);
        return FRect();
    }
};

} // namespace Brio
