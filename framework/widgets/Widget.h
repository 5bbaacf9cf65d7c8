#pragma once
// An on-screen element of the widget tree: visibility, focus, hover and press state,
// and the keyboard and mouse hooks the manager calls.

#include "framework/graphics/Color.h"
#include "framework/widgets/WidgetContainer.h"

#include <vector>

namespace Brio {

class Widget : public WidgetContainer
{
public:
    Widget() = default;
    ~Widget() override;

    virtual void Resize(int x, int y, int width, int height);
    virtual void SetVisible(bool visible);
    virtual bool Contains(int x, int y) const;
    virtual void SetDisabled(bool disabled);
    // Whether a click gives this widget the keyboard focus.
    virtual bool WantsFocus() { return false; }

    // The colour table; what each index colours is the deriving widget's own choice.
    virtual void SetColors(const std::vector<Color>& colors);
    virtual void SetColorsRgba(const int (*rows)[4], int rowCount);
    virtual void SetColor(int index, const Color& color);
    // Black for an index outside the table.
    const Color& GetColor(int index) const;
    // This widget's top-left corner in the manager's coordinates.
    void GetAbsPos(int& x, int& y) const;

    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void KeyDown(int /*key*/) { }
    virtual void KeyUp(int /*key*/) { }
    virtual void KeyChar(wchar_t /*character*/) { }
    virtual void MouseEnter() { mIsOver = true; }
    virtual void MouseLeave() { mIsOver = false; }
    virtual void MouseMove(int /*x*/, int /*y*/) { }
    virtual void MouseDown(int /*x*/, int /*y*/, int /*clickCount*/) { mIsDown = true; }
    virtual void MouseUp(int /*x*/, int /*y*/, int /*clickCount*/) { mIsDown = false; }
    // The mouse moved while a button pressed on this widget is still held.
    virtual void MouseDrag(int /*x*/, int /*y*/) { }
    virtual void MouseWheel(int /*delta*/) { }

    bool mVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsOver = false;
    bool mIsDown = false;
    bool mMouseVisible = true;
    std::vector<Color> mColors;
};

} // namespace Brio
