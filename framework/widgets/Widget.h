#pragma once
// An on-screen element of the widget tree: visibility, focus, hover and press state,
// and the keyboard and mouse hooks the manager calls.

#include "framework/widgets/WidgetContainer.h"

namespace Brio {

class Widget : public WidgetContainer
{
public:
    Widget() = default;
    ~Widget() override;

    virtual void Resize(int x, int y, int width, int height);
    virtual void SetVisible(bool visible);
    virtual bool Contains(int x, int y) const;

    virtual void GotFocus() { mHasFocus = true; }
    virtual void LostFocus() { mHasFocus = false; }
    virtual void KeyDown(int /*key*/) {}
    virtual void KeyUp(int /*key*/) {}
    virtual void KeyChar(wchar_t /*character*/) {}
    virtual void MouseEnter() { mIsOver = true; }
    virtual void MouseLeave() { mIsOver = false; }
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual void MouseDown(int /*x*/, int /*y*/, int /*clickCount*/) { mIsDown = true; }
    virtual void MouseUp(int /*x*/, int /*y*/, int /*clickCount*/) { mIsDown = false; }
    virtual void MouseWheel(int /*delta*/) {}

    bool mVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsOver = false;
    bool mIsDown = false;
    bool mMouseVisible = true;
};

} // namespace Brio
