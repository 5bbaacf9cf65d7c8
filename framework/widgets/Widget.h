#pragma once
// An on-screen element of the widget tree: visibility, enabled state, focus, hover
// and press state (kept by the manager), a colour table, insets, tab neighbours,
// the keyboard and mouse hooks the manager calls, and text-drawing helpers.
// Depends on framework/graphics.

#include "framework/graphics/Color.h"
#include "framework/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Brio {

class Image;

class Widget : public WidgetContainer
{
public:
    Widget() = default;
    // Leaves its parent (and so its manager) first: nothing in the tree keeps a
    // pointer to a destroyed widget.
    ~Widget() override;
    // Copies geometry, flags, colours, insets and switches; never the tree links,
    // tab links, or hover, focus and press state.
    Widget(const Widget& other);
    Widget& operator=(const Widget& other);

    virtual void OrderInManagerChanged() { }
    virtual void SetVisible(bool visible);
    virtual void SetColorsRgba(const int (*rows)[4], int rowCount);
    virtual void SetColorsRgb(const int (*rows)[3], int rowCount);
    virtual void SetColor(int index, const Color& color);
    virtual Color GetColorOr(int index, const Color& fallback) const;
    // Opaque black for an index outside the table.
    virtual const Color& GetColor(int index) const;
    virtual void SetDisabled(bool disabled);
    virtual void ShowFinger(bool on);
    virtual void ResizeRect(const Rect& rect) { Resize(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y) { Resize(x, y, mWidth, mHeight); }
    virtual bool WantsFocus() { return mWantsFocus; }
    virtual void DrawOverlayPriority(Graphics* g, int /*priority*/) { DrawOverlay(g); }
    virtual void DrawOverlay(Graphics* /*g*/) { }
    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void KeyChar(wchar_t /*character*/) { }
    // Tab and Shift+Tab move the focus to the tab neighbours.
    virtual void KeyDown(int key);
    virtual void KeyUp(int /*key*/) { }
    virtual void MouseEnter() { }
    virtual void MouseLeave() { }
    virtual void MouseMove(int /*x*/, int /*y*/) { }
    // button: 0 left, 1 right, 2 middle.
    virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) { }
    // clickCount as the manager gets it: 1/2 left, -1/-2 right, 3 middle.
    virtual void MouseDownClicks(int x, int y, int clickCount);
    virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/) { }
    virtual void MouseUpClicks(int x, int y, int clickCount);
    virtual void MouseUpAt(int /*x*/, int /*y*/) { }
    // The mouse moved while a button pressed on this widget is still held.
    virtual void MouseDrag(int /*x*/, int /*y*/) { }
    virtual void MouseWheel(int /*delta*/) { }
    // Refines the hit test; the point is in this widget's own coordinates.
    virtual bool IsPointVisible(int /*x*/, int /*y*/) { return true; }
    virtual void EnableMouse(bool enable);
    virtual void EnableFocus(bool enable);
    virtual Rect WriteCenteredLineShadowed(Graphics* g, int y, const std::wstring& text, const Color& color,
        const Color& shadowColor, const IntPoint& shadowOffset);
    virtual Rect WriteCenteredLine(Graphics* g, int y, const std::wstring& text);
    virtual int WriteString(Graphics* g, const std::wstring& text, int x, int y, int width = -1,
        int justification = -1, bool draw = true, int offset = 0, int length = -1);
    virtual int WriteWordWrapped(Graphics* g, const Rect& rect, const std::wstring& text, int lineSpacing = -1,
        int justification = -1);
    // Lays the text out without drawing it; the height it takes.
    virtual int GetWordWrappedHeight(Graphics* g, int width, const std::wstring& text, int lineSpacing = -1);
    virtual int GetNumDigits(int number);
    // The strip holds the digits 0 to 9 side by side.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* strip, int spacing);
    // In the parent's coordinates.
    virtual bool Contains(int x, int y) const;
    virtual Rect GetInsetRect() const;

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    int mInsetLeft = 0;
    int mInsetTop = 0;
    int mInsetRight = 0;
    int mInsetBottom = 0;
    bool mDoFinger = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;

    // Shared by every widget's text writers; on unless someone switches it off.
    static bool sColorizeImages;
};

} // namespace Brio
