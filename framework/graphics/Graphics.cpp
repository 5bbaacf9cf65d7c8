#include "framework/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/Font.h"
#include "framework/graphics/PixelOps.h"

namespace Brio {

using PixelOps::TruncToInt;

namespace {

bool InsideImage(Image* image, const Rect& r)
{
    return r.mX >= 0 && r.mY >= 0 && r.mWidth >= 0 && r.mHeight >= 0
        && int64_t(r.mX) + r.mWidth <= image->GetWidth() && int64_t(r.mY) + r.mHeight <= image->GetHeight();
}

Rect WholeImage(Image* image) { return Rect(0, 0, image->GetWidth(), image->GetHeight()); }

// Whether the destination is the display's 3D draw surface, where sub-pixel
// transforms go through the matrix path. No display image draws in 3D yet.
bool IsDisplay3DDrawSurface(Image*) { return false; }

int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return 0;
}

} // namespace

Image* Graphics::SharedEmptyImage()
{
    static Image empty;
    return &empty;
}

Graphics::Graphics(Image* destImage)
{
    mDestImage = destImage ? destImage : SharedEmptyImage();
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

std::unique_ptr<Graphics> Graphics::Create() const { return std::make_unique<Graphics>(*this); }

void Graphics::PushState() { mStateStack.push_back(static_cast<const GraphicsState&>(*this)); }

void Graphics::PopState()
{
    if (mStateStack.empty())
        return;
    CopyStateFrom(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy)
{
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

void Graphics::TranslateF(float dx, float dy)
{
    mTransX += dx;
    mTransY += dy;
}

int Graphics::DestX(int x) const { return TruncToInt(mTransX + static_cast<float>(x)); }
int Graphics::DestY(int y) const { return TruncToInt(mTransY + static_cast<float>(y)); }

void Graphics::ClipRect(int x, int y, int width, int height)
{
    mClipRect = mClipRect.Intersection(Rect(DestX(x), DestY(y), width, height));
}

void Graphics::ClearClipRect() { mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight()); }

const Color& Graphics::ImageColor() const { return mColorizeImages ? mColor : Color::White; }

// ---------------------------------------------------------------------------
// Rectangles and lines

void Graphics::FillRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    Rect r = Rect(DestX(x), DestY(y), width, height).Intersection(mClipRect);
    if (r.mWidth > 0 && r.mHeight > 0)
        mDestImage->FillRect(r, mColor, mDrawMode);
}

void Graphics::ClearRect(int x, int y, int width, int height)
{
    Rect r = Rect(DestX(x), DestY(y), width, height).Intersection(mClipRect);
    if (r.mWidth > 0 && r.mHeight > 0)
        mDestImage->ClearRect(r);
}

void Graphics::DrawRect(int x, int y, int width, int height)
{
    if (mColor.mAlpha == 0)
        return;
    int dx = DestX(x), dy = DestY(y);
    Rect outline(dx, dy, width + 1, height + 1);
    if (outline.Intersection(mClipRect) == outline) {
        mDestImage->DrawRect(Rect(dx, dy, width, height), mColor, mDrawMode);
        return;
    }
    FillRect(x, y, width + 1, 1);
    FillRect(x, y + height, width + 1, 1);
    FillRect(x, y + 1, 1, height - 1);
    FillRect(x + width, y + 1, 1, height - 1);
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    const double cx = mClipRect.mX, cy = mClipRect.mY;
    const double right = double(mClipRect.mX) + mClipRect.mWidth, bottom = double(mClipRect.mY) + mClipRect.mHeight;
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x1 < cx) {
        if (x2 < cx)
            return false;
        y1 += (y2 - y1) / (x2 - x1) * (cx - x1);
        x1 = cx;
    }
    if (x2 >= right) {
        if (x1 >= right)
            return false;
        y2 += (y2 - y1) / (x2 - x1) * (right - 1 - x2);
        x2 = right - 1;
    }
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 < cy) {
        if (y2 < cy)
            return false;
        x1 += (x2 - x1) / (y2 - y1) * (cy - y1);
        y1 = cy;
    }
    if (y2 >= bottom) {
        if (std::ceil(y1) >= bottom)
            return false;
        x2 += (x2 - x1) / (y2 - y1) * (bottom - 1 - y2);
        y2 = bottom - 1;
    }
    return true;
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    double fx1 = double(mTransX) + x1, fy1 = double(mTransY) + y1, fx2 = double(mTransX) + x2,
           fy2 = double(mTransY) + y2;
    if (ClipLine(fx1, fy1, fx2, fy2))
        mDestImage->DrawLine(fx1, fy1, fx2, fy2, mColor, mDrawMode);
}

void Graphics::DrawLineAA(int x1, int y1, int x2, int y2)
{
    double fx1 = double(mTransX) + x1, fy1 = double(mTransY) + y1, fx2 = double(mTransX) + x2,
           fy2 = double(mTransY) + y2;
    if (ClipLine(fx1, fy1, fx2, fy2))
        mDestImage->DrawLineAA(fx1, fy1, fx2, fy2, mColor, mDrawMode);
}

// ---------------------------------------------------------------------------
// Images

void Graphics::ClippedBlt(Image* image, int x, int y, const Rect& src, bool mirror)
{
    int dx = DestX(x), dy = DestY(y);
    Rect c = Rect(dx, dy, src.mWidth, src.mHeight).Intersection(mClipRect);
    if (c.mWidth < 1 || c.mHeight < 1)
        return;
    if (mirror) {
        Rect cut(src.mX + src.mWidth - (c.mX - dx) - c.mWidth, src.mY + c.mY - dy, c.mWidth, c.mHeight);
        mDestImage->BltMirror(image, c.mX, c.mY, cut, ImageColor(), mDrawMode);
    } else {
        Rect cut(src.mX + c.mX - dx, src.mY + c.mY - dy, c.mWidth, c.mHeight);
        mDestImage->Blt(image, c.mX, c.mY, cut, ImageColor(), mDrawMode);
    }
}

void Graphics::DrawImageAt(Image* image, int x, int y)
{
    if (image)
        ClippedBlt(image, x, y, WholeImage(image), false);
}

void Graphics::DrawImageSrcRect(Image* image, int x, int y, const Rect& srcRect)
{
    if (image && InsideImage(image, srcRect))
        ClippedBlt(image, x, y, srcRect, false);
}

void Graphics::DrawImageF(Image* image, float x, float y, const Rect& srcRect)
{
    if (image && InsideImage(image, srcRect))
        mDestImage->BltF(image, mTransX + x, mTransY + y, srcRect, mClipRect, ImageColor(), mDrawMode);
}

void Graphics::DrawImageMirror(Image* image, int x, int y, const Rect& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImageSrcRect(image, x, y, srcRect);
        return;
    }
    if (image && InsideImage(image, srcRect))
        ClippedBlt(image, x, y, srcRect, true);
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int width, int height)
{
    if (!image)
        return;
    Rect dest(DestX(x), DestY(y), width, height);
    mDestImage->StretchBlt(image, dest, WholeImage(image), mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageRect(Image* image, const Rect& destRect, const Rect& srcRect)
{
    if (!image || !InsideImage(image, srcRect))
        return;
    Rect dest(DestX(destRect.mX), DestY(destRect.mY), destRect.mWidth, destRect.mHeight);
    mDestImage->StretchBlt(image, dest, srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageMirrorRect(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror)
{
    if (!mirror) {
        DrawImageRect(image, destRect, srcRect);
        return;
    }
    if (!image || !InsideImage(image, srcRect))
        return;
    Rect dest(DestX(destRect.mX), DestY(destRect.mY), destRect.mWidth, destRect.mHeight);
    mDestImage->StretchBltMirror(image, dest, srcRect, mClipRect, ImageColor(), mDrawMode, mFastStretch);
}

void Graphics::DrawImageRotatedCenterF(Image* image, float x, float y, double angle, float centerX, float centerY,
    const Rect* srcRect)
{
    if (!image)
        return;
    Rect src = srcRect ? *srcRect : WholeImage(image);
    if (!InsideImage(image, src))
        return;
    mDestImage->BltRotated(image, mTransX + x, mTransY + y, src, mClipRect, ImageColor(), mDrawMode, angle, centerX,
        centerY);
}

void Graphics::DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect)
{
    if (!image)
        return;
    int cx = srcRect ? srcRect->mWidth / 2 : image->GetWidth() / 2;
    int cy = srcRect ? srcRect->mHeight / 2 : image->GetHeight() / 2;
    DrawImageRotatedCenterF(image, float(x), float(y), angle, float(cx), float(cy), srcRect);
}

void Graphics::DrawImageRotatedF(Image* image, float x, float y, double angle, const Rect* srcRect)
{
    if (!image)
        return;
    float cx = 0.5f * float(srcRect ? srcRect->mWidth : image->GetWidth());
    float cy = 0.5f * float(srcRect ? srcRect->mHeight : image->GetHeight());
    DrawImageRotatedCenterF(image, x, y, angle, cx, cy, srcRect);
}

void Graphics::DrawImageRotatedCenter(Image* image, int x, int y, double angle, int centerX, int centerY,
    const Rect* srcRect)
{
    DrawImageRotatedCenterF(image, float(x), float(y), angle, float(centerX), float(centerY), srcRect);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y)
{
    if (image && InsideImage(image, srcRect))
        mDestImage->BltMatrix(image, mTransX + x, mTransY + y, matrix, mClipRect, ImageColor(), mDrawMode, srcRect,
            mLinearBlend);
}

void Graphics::DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int numTriangles)
{
    if (!triangles || numTriangles <= 0)
        return;
    mDestImage->BltTrianglesTex(texture, triangles, numTriangles, mClipRect, ImageColor(), mDrawMode, mTransX,
        mTransY, mLinearBlend);
}

void Graphics::DrawImageCel(Image* image, int x, int y, int cel)
{
    if (!image)
        return;
    int columns = image->GetCelColumns();
    DrawImageCelRowCol(image, x, y, cel % columns, cel / columns);
}

void Graphics::DrawImageCelRowCol(Image* image, int x, int y, int column, int row)
{
    if (!image || column < 0 || row < 0 || row >= image->GetCelRows() || column >= image->GetCelColumns())
        return;
    DrawImageSrcRect(image, x, y, image->GetCelRectRowCol(column, row));
}

void Graphics::DrawImageCelRect(Image* image, const Rect& destRect, int column, int row)
{
    if (!image || column < 0 || row < 0 || row >= image->GetCelRows() || column >= image->GetCelColumns())
        return;
    DrawImageRect(image, destRect, image->GetCelRectRowCol(column, row));
}

void Graphics::DrawImageCelNRect(Image* image, const Rect& destRect, int cel)
{
    if (!image)
        return;
    int columns = image->GetCelColumns();
    DrawImageCelRect(image, destRect, cel % columns, cel / columns);
}

void Graphics::DrawImageBox(const Rect& src, const Rect& dest, Image* image)
{
    if (!image || src.mWidth < 1 || src.mHeight < 1)
        return;
    // Sources narrower or lower than 2 pixels have no corners: all of it is middle.
    int cw = std::max(src.mWidth / 2 - 1, 0), ch = std::max(src.mHeight / 2 - 1, 0);
    int sw = src.mWidth - 2 * cw, sh = src.mHeight - 2 * ch;
    int dw = dest.mWidth - 2 * cw, dh = dest.mHeight - 2 * ch;
    DrawImageRect(image, Rect(dest.mX + cw, dest.mY + ch, dw, dh), Rect(cw, ch, sw, sh));
    if (cw > 0) {
        DrawImageRect(image, Rect(dest.mX, dest.mY + ch, cw, dh), Rect(0, ch, cw, sh));
        DrawImageRect(image, Rect(dest.mX + dest.mWidth - cw, dest.mY + ch, cw, dh),
            Rect(src.mWidth - cw, ch, cw, sh));
    }
    if (ch > 0) {
        DrawImageRect(image, Rect(dest.mX + cw, dest.mY, dw, ch), Rect(cw, 0, sw, ch));
        DrawImageRect(image, Rect(dest.mX + cw, dest.mY + dest.mHeight - ch, dw, ch),
            Rect(cw, src.mHeight - ch, sw, ch));
    }
    if (cw > 0 && ch > 0) {
        DrawImageSrcRect(image, dest.mX, dest.mY, Rect(0, 0, cw, ch));
        DrawImageSrcRect(image, dest.mX + dest.mWidth - cw, dest.mY, Rect(src.mWidth - cw, 0, cw, ch));
        DrawImageSrcRect(image, dest.mX, dest.mY + dest.mHeight - ch, Rect(0, src.mHeight - ch, cw, ch));
        DrawImageSrcRect(image, dest.mX + dest.mWidth - cw, dest.mY + dest.mHeight - ch,
            Rect(src.mWidth - cw, src.mHeight - ch, cw, ch));
    }
}

void Graphics::DrawImageBoxWhole(const Rect& destRect, Image* image)
{
    if (image)
        DrawImageBox(WholeImage(image), destRect, image);
}

void Graphics::DrawImageTransformCore(Image* image, Transform2D& t, const Rect& src, float x, float y, bool subPixel)
{
    if (!image)
        return;
    float hw = 0.5f * float(src.mWidth), hh = 0.5f * float(src.mHeight);
    if (t.mIsComplex || (subPixel && IsDisplay3DDrawSurface(mDestImage))) {
        DrawImageMatrix(image, t.GetMatrix(), src, x, y);
        return;
    }
    if (t.mHasRotation) {
        float cx = hw - t.mTransX1, cy = hh - t.mTransY1;
        float px = t.mTransX2 + x - cx + 0.5f, py = t.mTransY2 + y - cy + 0.5f;
        if (subPixel)
            DrawImageRotatedCenterF(image, px, py, t.mRotation, cx, cy, &src);
        else
            DrawImageRotatedCenter(image, TruncToInt(px), TruncToInt(py), t.mRotation, TruncToInt(cx),
                TruncToInt(cy), &src);
        return;
    }
    if (t.mHasScale) {
        if (t.mScaleX == -1.0f && t.mScaleY == 1.0f) {
            DrawImageMirror(image, TruncToInt(t.mTransX1 + x + t.mTransX2 - hw + 0.5f),
                TruncToInt(t.mTransY1 + y + t.mTransY2 - hh + 0.5f), src, true);
            return;
        }
        bool mirror = t.mScaleX == -1.0f;
        Rect dest(TruncToInt(t.mTransX2 + x - t.mScaleX * hw), TruncToInt(t.mTransY2 + y - t.mScaleY * hh),
            TruncToInt(2 * t.mScaleX * hw), TruncToInt(2 * t.mScaleY * hh));
        DrawImageMirrorRect(image, dest, src, mirror);
        return;
    }
    float px = t.mTransX1 + x + t.mTransX2 - hw + 0.5f, py = t.mTransY1 + y + t.mTransY2 - hh + 0.5f;
    if (subPixel)
        DrawImageF(image, px, py, src);
    else
        DrawImageSrcRect(image, TruncToInt(px), TruncToInt(py), src);
}

void Graphics::DrawImageTransformF(Image* image, Transform2D& t, const Rect& src, float x, float y)
{
    DrawImageTransformCore(image, t, src, x, y, true);
}

void Graphics::DrawImageTransform(Image* image, Transform2D& t, const Rect& src, float x, float y)
{
    DrawImageTransformCore(image, t, src, x, y, false);
}

void Graphics::DrawImageTransformWhole(Image* image, Transform2D& t, float x, float y)
{
    if (image)
        DrawImageTransform(image, t, WholeImage(image), x, y);
}

// ---------------------------------------------------------------------------
// Text

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mFont)
        mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

int Graphics::StringWidth(const std::wstring& text) { return mFont ? mFont->StringWidth(text) : 0; }

int Graphics::WriteString(const std::wstring& text, int x, int y, int width, int justification, bool draw,
    int offset, int length, int oldColour)
{
    if (!mFont)
        return 0;
    if (oldColour == -1)
        oldColour = static_cast<int>(mColor.ToInt());
    if (draw && (justification == JUSTIFY_CENTER || justification == JUSTIFY_RIGHT)) {
        int m = WriteString(text, x, y, width, JUSTIFY_LEFT, false, offset, length, oldColour);
        x += justification == JUSTIFY_RIGHT ? width - m : (width - m) / 2;
    }
    int textLength = static_cast<int>(text.size());
    int start = std::clamp(offset, 0, textLength);
    int end = length >= 0 ? static_cast<int>(std::min<int64_t>(int64_t(start) + length, textLength)) : textLength;

    int advance = 0;
    std::wstring run;
    for (int i = start; i < end;) {
        wchar_t c = text[static_cast<size_t>(i)];
        if (c != L'^' || !mWriteColoredString) {
            run += c;
            ++i;
            continue;
        }
        if (i + 1 < end && text[static_cast<size_t>(i) + 1] == L'^') {
            run += L'^';
            i += 2;
            continue;
        }
        if (i > end - 8)
            break; // a code cut short ends the line
        std::wstring code = text.substr(static_cast<size_t>(i) + 1, 6);
        uint32_t rgb;
        if (code == L"oldclr")
            rgb = static_cast<uint32_t>(oldColour);
        else if (code[0] == L'o')
            rgb = 0;
        else {
            rgb = 0;
            for (wchar_t h : code)
                rgb = (rgb << 4) | static_cast<uint32_t>(HexDigit(h));
        }
        if (draw) {
            DrawString(run, x + advance, y);
            mColor.mRed = static_cast<int32_t>((rgb >> 16) & 0xFF);
            mColor.mGreen = static_cast<int32_t>((rgb >> 8) & 0xFF);
            mColor.mBlue = static_cast<int32_t>(rgb & 0xFF);
        }
        advance += mFont->StringWidth(run);
        run.clear();
        i += 8;
    }
    if (draw)
        DrawString(run, x + advance, y);
    return advance + mFont->StringWidth(run);
}

int Graphics::WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing, int justification,
    int* maxWidth, int maxChars, int* lastWidth, bool draw)
{
    if (!mFont) {
        if (maxWidth)
            *maxWidth = 0;
        return 0;
    }
    Color savedColor = mColor;
    uint32_t orig = mColor.ToInt();
    if ((orig >> 24) == 255)
        orig &= 0x00FFFFFF; // keeps opaque white apart from the "current colour" marker -1
    const int origColour = static_cast<int>(orig);
    const int length = static_cast<int>(text.size());
    if (maxChars < 0)
        maxChars = length;
    if (lineSpacing == -1)
        lineSpacing = mFont->GetLineSpacing();

    int yOff = mFont->GetAscent() - mFont->GetAscentPadding();
    int lineStart = 0, i = 0, spacePos = -1, widest = 0;
    int lineX = lastWidth ? *lastWidth : 0;
    int width = lineX;
    wchar_t previous = 0, lastRead = 0;

    while (i < length) {
        wchar_t c = text[static_cast<size_t>(i)];
        lastRead = c;
        if (c == L'^' && mWriteColoredString && i + 1 < length) {
            if (text[static_cast<size_t>(i) + 1] != L'^') {
                i += 8; // a colour code takes no width
                continue;
            }
            ++i; // a doubled "^" counts as one character
            c = text[static_cast<size_t>(i)];
        }
        if (c == L' ')
            spacePos = i;
        else if (c == L'\n') {
            spacePos = i;
            width = rect.mWidth + 1;
            ++i;
        }
        width += mFont->CharWidthKern(c, previous);
        previous = c;
        if (width <= rect.mWidth) {
            ++i;
            continue;
        }

        int recorded;
        if (spacePos != -1) {
            int baseline = TruncToInt(mTransY + float(rect.mY + yOff));
            int lineLength = std::min(spacePos - lineStart, maxChars - lineStart);
            if (baseline >= mClipRect.mY && baseline < mClipRect.mY + mClipRect.mHeight + lineSpacing
                && lineLength >= 1)
                WriteString(text, rect.mX + lineX, rect.mY + yOff, rect.mWidth, justification, draw, lineStart,
                    lineLength, origColour);
            recorded = lineX + width;
            if (recorded < 0)
                break;
            i = spacePos + 1;
            if (c != L'\n')
                while (i < length && text[static_cast<size_t>(i)] == L' ')
                    ++i;
        } else {
            if (i < lineStart + 1)
                ++i; // every line holds at least one character
            int lineLength = std::min(i - lineStart, maxChars - lineStart);
            if (lineLength < 1)
                break;
            recorded = WriteString(text, rect.mX + lineX, rect.mY + yOff, rect.mWidth, justification, draw,
                lineStart, lineLength, origColour);
            if (recorded < 0)
                break;
            if (lastWidth)
                *lastWidth = recorded;
        }
        widest = std::max(widest, recorded);
        yOff += lineSpacing;
        lineStart = i;
        spacePos = -1;
        width = 0;
        previous = 0;
        lineX = 0;
    }

    if (lineStart < length) {
        int lineLength = std::min(length - lineStart, maxChars - lineStart);
        if (lineLength >= 1) {
            int r = WriteString(text, rect.mX + lineX, rect.mY + yOff, rect.mWidth, justification, draw, lineStart,
                lineLength, origColour);
            if (r >= 0) {
                widest = std::max(widest, r);
                if (lastWidth)
                    *lastWidth = r;
            }
        }
        yOff += lineSpacing;
    } else if (lastRead == L'\n') {
        yOff += lineSpacing;
        if (lastWidth)
            *lastWidth = 0;
    }

    mColor = savedColor;
    if (maxWidth)
        *maxWidth = widest;
    return mFont->GetDescent() + yOff - lineSpacing;
}

int Graphics::WriteWordWrappedAt(const std::wstring& text, int x, int y, int width, int lineSpacing,
    int justification, int* maxWidth)
{
    if (!mFont) {
        if (maxWidth)
            *maxWidth = 0;
        return 0;
    }
    Rect rect(x, y - mFont->GetAscent() + mFont->GetAscentPadding(), width, 0);
    return WriteWordWrapped(rect, text, lineSpacing, justification, maxWidth, -1, nullptr);
}

} // namespace Brio
