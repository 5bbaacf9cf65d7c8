#pragma once
// The pen, rectangle, font, colour and reveal counters that rich-text glyphs share
// while a document is split into rows, measured and drawn. A plain record, copied
// freely so that a layout pass can simulate the pen without disturbing a draw.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <cstdint>

namespace Brio {

class Font;

struct LayoutState
{
    Rect mRect{0, 0, -1, -1};   // width or height -1: unbounded
    int32_t mColor = -1;        // packed 0xAARRGGBB
    Font* mFont = nullptr;      // not owned
    int32_t mAlignment = -1;    // -1 none, 0 left, 1 right, 2 centre
    IntPoint mPen;              // x: next glyph, y: baseline of the current row
    IntPoint mOffset;           // added to every draw position, not to the pen
    int32_t mLineHeight = -1;
    int32_t mSymbolCount = -1;
    int32_t mSymbolLimit = -1;  // -1 when no reveal runs

    // Pens saturate at the int limits: rectangles and sizes from data may be extreme.
    static int32_t SaturatedAdd(int32_t a, int64_t b)
    {
        int64_t sum = static_cast<int64_t>(a) + b;
        return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
    }
    void AdvanceX(int w) { mPen.mX = SaturatedAdd(mPen.mX, w); }
    void NewLine()
    {
        mPen.mX = mRect.mX;
        mPen.mY = SaturatedAdd(mPen.mY, mLineHeight);
    }
    // 64-bit sums: pens and rectangles come from data and may sit near the int limits.
    bool FitsX(int w) const
    {
        int64_t right = static_cast<int64_t>(mPen.mX) + w;
        return mRect.mX <= right && right <= static_cast<int64_t>(mRect.mX) + mRect.mWidth;
    }
    bool FitsY(int h) const
    {
        int64_t bottom = static_cast<int64_t>(mPen.mY) + h;
        return mRect.mY <= bottom && bottom <= static_cast<int64_t>(mRect.mY) + mRect.mHeight;
    }
    bool Fits(const IntPoint& p) const { return FitsX(p.mX) && FitsY(p.mY); }
    bool IsUnbounded() const { return mRect.mWidth == -1 || mRect.mHeight == -1; }
    bool IsRevealing() const { return mSymbolLimit != -1; }
};

} // namespace Brio
