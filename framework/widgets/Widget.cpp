#include "framework/widgets/Widget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>

namespace Brio {

bool Widget::sColorizeImages = true;

Widget::~Widget()
{
    if (mParent)
        mParent->RemoveWidget(this);
    else if (mWidgetManager && mWidgetManager != static_cast<WidgetContainer*>(this))
        mWidgetManager->DisableWidget(this);
}

Widget::Widget(const Widget& other)
    : WidgetContainer(other)
{
    *this = other;
}

Widget& Widget::operator=(const Widget& other)
{
    if (this == &other)
        return *this;
    WidgetContainer::operator=(other);
    mVisible = other.mVisible;
    mMouseVisible = other.mMouseVisible;
    mDisabled = other.mDisabled;
    mHasTransparencies = other.mHasTransparencies;
    mColors = other.mColors;
    mInsetLeft = other.mInsetLeft;
    mInsetTop = other.mInsetTop;
    mInsetRight = other.mInsetRight;
    mInsetBottom = other.mInsetBottom;
    mDoFinger = other.mDoFinger;
    mWantsFocus = other.mWantsFocus;
    return *this;
}

void Widget::SetVisible(bool visible)
{
    if (mVisible == visible)
        return;
    mVisible = visible;
    if (visible)
        MarkDirty();
    else
        MarkDirtyFull();
    if (mWidgetManager)
        mWidgetManager->RecheckHover();
}

void Widget::SetColorsRgba(const int (*rows)[4], int rowCount)
{
    mColors.clear();
    for (int i = 0; rows && i < rowCount; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    MarkDirty();
}

void Widget::SetColorsRgb(const int (*rows)[3], int rowCount)
{
    mColors.clear();
    for (int i = 0; rows && i < rowCount; ++i)
        SetColor(i, Color(rows[i][0], rows[i][1], rows[i][2], 255));
    MarkDirty();
}

void Widget::SetColor(int index, const Color& color)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= mColors.size())
        mColors.resize(static_cast<size_t>(index) + 1, Color(0, 0, 0, 255));
    mColors[static_cast<size_t>(index)] = color;
    MarkDirty();
}

Color Widget::GetColorOr(int index, const Color& fallback) const
{
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return fallback;
    return mColors[static_cast<size_t>(index)];
}

const Color& Widget::GetColor(int index) const
{
    static const Color black(0, 0, 0, 255);
    if (index < 0 || static_cast<size_t>(index) >= mColors.size())
        return black;
    return mColors[static_cast<size_t>(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
        return;
    mDisabled = disabled;
    if (disabled && mWidgetManager)
        mWidgetManager->DisableWidget(this);
    MarkDirty();
    if (!disabled && mWidgetManager && mWidgetManager->mMouseIn &&
        Contains(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY))
        mWidgetManager->MousePosition(mWidgetManager->mLastMouseX, mWidgetManager->mLastMouseY);
}

void Widget::ShowFinger(bool on)
{
    if (mWidgetManager && mWidgetManager->mHost)
        mWidgetManager->mHost->SetCursor(on ? 1 : 0);
}

void Widget::Resize(int x, int y, int width, int height)
{
    if (mX == x && mY == y && mWidth == width && mHeight == height)
        return;
    MarkDirtyFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    MarkDirty();
    if (mWidgetManager)
        mWidgetManager->RecheckHover();
}

void Widget::KeyDown(int key)
{
    if (key != 9 || !mWidgetManager)
        return;
    Widget* next = mWidgetManager->mKeyDown[16] ? mTabPrev : mTabNext;
    if (next)
        mWidgetManager->SetFocus(next);
}

void Widget::MouseDownClicks(int x, int y, int clickCount)
{
    if (clickCount == 3)
        MouseDown(x, y, 2, 1);
    else if (clickCount < 0)
        MouseDown(x, y, 1, -clickCount);
    else
        MouseDown(x, y, 0, clickCount);
}

void Widget::MouseUpClicks(int x, int y, int clickCount)
{
    MouseUpAt(x, y);
    if (clickCount == 3)
        MouseUp(x, y, 2, 1);
    else if (clickCount < 0)
        MouseUp(x, y, 1, -clickCount);
    else
        MouseUp(x, y, 0, clickCount);
}

void Widget::EnableMouse(bool enable)
{
    // An enable lifts an earlier disable as well.
    if (enable) {
        mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_ALLOW_MOUSE;
        mWidgetFlagsMod.mRemoveFlags &= ~uint32_t(WIDGETFLAGS_ALLOW_MOUSE);
    } else {
        mWidgetFlagsMod.mRemoveFlags |= WIDGETFLAGS_ALLOW_MOUSE;
    }
}

void Widget::EnableFocus(bool enable)
{
    if (enable) {
        mWidgetFlagsMod.mAddFlags |= WIDGETFLAGS_ALLOW_FOCUS;
        mWidgetFlagsMod.mRemoveFlags &= ~uint32_t(WIDGETFLAGS_ALLOW_FOCUS);
    } else {
        mWidgetFlagsMod.mRemoveFlags |= WIDGETFLAGS_ALLOW_FOCUS;
    }
}

Rect Widget::WriteCenteredLineShadowed(Graphics* g, int y, const std::wstring& text, const Color& color,
    const Color& shadowColor, const IntPoint& shadowOffset)
{
    Font* font = g->GetFont();
    if (!font)
        return Rect();
    const int w = font->StringWidth(text);
    const int x = (mWidth - w) / 2;
    g->SetColor(shadowColor);
    WriteString(g, text, x + shadowOffset.mX, y + shadowOffset.mY);
    g->SetColor(color);
    WriteString(g, text, x, y);
    return Rect(x + std::min(shadowOffset.mX, 0), y + std::min(shadowOffset.mY, 0) - font->GetAscent(),
        w + std::abs(shadowOffset.mX), font->GetHeight() + std::abs(shadowOffset.mY));
}

Rect Widget::WriteCenteredLine(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    if (!font)
        return Rect();
    const int w = font->StringWidth(text);
    const int x = (mWidth - w) / 2;
    WriteString(g, text, x, y);
    return Rect(x, y - font->GetAscent(), w, font->GetHeight());
}

int Widget::WriteString(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
    bool draw, int offset, int length)
{
    const bool saved = g->GetColorizeImages();
    g->SetColorizeImages(sColorizeImages);
    const int result = g->WriteString(text, x, y, width, justification, draw, offset, length);
    g->SetColorizeImages(saved);
    return result;
}

int Widget::WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing,
    int justification)
{
    const bool saved = g->GetColorizeImages();
    g->SetColorizeImages(sColorizeImages);
    const int result = g->WriteWordWrapped(rect, text, lineSpacing, justification);
    g->SetColorizeImages(saved);
    return result;
}

int Widget::GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    Graphics scratch(nullptr);
    scratch.SetFont(g ? g->GetFont() : nullptr);
    return scratch.WriteWordWrapped(Rect(0, 0, width, 0), text, lineSpacing, -1, nullptr, -1, nullptr, false);
}

int Widget::GetNumDigits(int number)
{
    if (number < 10)
        return 1;
    int digits = 0;
    for (; number > 0; number /= 10)
        ++digits;
    return digits;
}

void Widget::WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing)
{
    if (!strip || number < 0)
        return;
    const int cell = strip->GetWidth() / 10;
    const std::wstring digits = std::to_wstring(number);
    for (size_t i = 0; i < digits.size(); ++i) {
        const int digit = digits[i] - L'0';
        const int at = x + static_cast<int>(i) * (cell + spacing);
        g->DrawImageSrcRect(strip, at, y, Rect(digit * cell, 0, cell, strip->GetHeight()));
    }
}

bool Widget::Contains(int x, int y) const
{
    return Rect(mX, mY, mWidth, mHeight).Contains(x, y);
}

Rect Widget::GetInsetRect() const
{
    return Rect(mX + mInsetLeft, mY + mInsetTop, mWidth - mInsetLeft - mInsetRight, mHeight - mInsetTop - mInsetBottom);
}

} // namespace Brio
