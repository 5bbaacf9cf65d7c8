#pragma once
// Integer and float points.

#include <cstdint>

namespace Brio {

class IntPoint
{
public:
    int32_t mX = 0;
    int32_t mY = 0;

    IntPoint() = default;
    IntPoint(int32_t x, int32_t y) : mX(x), mY(y) {}

    IntPoint operator+(const IntPoint& o) const { return IntPoint(mX + o.mX, mY + o.mY); }
    IntPoint operator-(const IntPoint& o) const { return IntPoint(mX - o.mX, mY - o.mY); }
    bool operator==(const IntPoint& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const IntPoint& o) const { return !(*this == o); }
};

class FloatPoint
{
public:
    float mX = 0.0f;
    float mY = 0.0f;

    FloatPoint() = default;
    FloatPoint(float x, float y) : mX(x), mY(y) {}
    static FloatPoint FloatPointZero() { return FloatPoint(); }

    FloatPoint& AddToFloatPoint(const FloatPoint& other)
    {
        mX += other.mX;
        mY += other.mY;
        return *this;
    }
    bool operator==(const FloatPoint& o) const { return mX == o.mX && mY == o.mY; }
    bool operator!=(const FloatPoint& o) const { return !(*this == o); }
};

} // namespace Brio
