#pragma once
// The abstract font through which all text is measured and drawn. System fonts and
// image fonts derive from it; the drawing context hands every string to it.

#include <memory>
#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Brio {

class Graphics;

class Font
{
public:
    Font() = default;
    Font(const Font&) = default;
    Font& operator=(const Font&) = default;
    virtual ~Font();

    virtual int GetAscent() { return mAscent; }
    virtual int GetAscentPadding() { return mAscentPadding; }
    virtual int GetDescent() { return mHeight - mAscent; }
    virtual int GetHeight() { return mHeight; }
    virtual int GetLineSpacingOffset() { return mLineSpacingOffset; }
    virtual int GetLineSpacing() { return mHeight + mLineSpacingOffset; }
    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    virtual int CharWidthKern(wchar_t c, wchar_t previous);
    // Draws at the baseline (x, y); the font adds the context's translation.
    virtual void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
        const Rect& clipRect);
    // A copy that draws like this font; the caller owns it.
    virtual std::unique_ptr<Font> Duplicate() = 0;

    int mAscent = 0;
    int mAscentPadding = 0; // part of the ascent not used for spacing lines
    int mHeight = 0;
    int mLineSpacingOffset = 0;
};

} // namespace Brio
