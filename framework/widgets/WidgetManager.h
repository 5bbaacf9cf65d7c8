#pragma once
// The root of the widget tree: routes mouse and keyboard input to the widgets
// (hover, press capture, keyboard focus), runs the per-update walk and paints into
// the screen image the application gives it.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"

#include <string>

namespace Brio {

class BrioAppBase;
class Image;

class WidgetManager : public WidgetContainer
{
public:
    explicit WidgetManager(BrioAppBase* app);
    ~WidgetManager() override;

    // True when something changed (a widget is dirty after the walk).
    virtual bool UpdateFrame();
    virtual bool UpdateFrameF(float fraction);
    // True when something was drawn into the screen image; nothing is drawn
    // without one.
    virtual bool DrawScreen();

    virtual void SetFocus(Widget* widget);
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);
    virtual bool KeyChar(wchar_t character);
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int clickCount);
    virtual void MouseUp(int x, int y, int clickCount);
    virtual void MouseWheel(int delta);
    virtual void MouseExit(int x, int y);
    virtual void RemapMouse(int& x, int& y);
    virtual void AppGotFocus();
    virtual void AppLostFocus();
    virtual void ReleaseDownWidget();
    virtual void SetPresentationRects(const Rect& drawRect, const Rect& mouseRect);
    virtual void AddBaseModal(Widget* widget);
    virtual void RemoveBaseModal(Widget* widget);
    // A widget is leaving the tree: forget every reference to it.
    virtual void DisableWidget(Widget* widget);
    // The desktop clipboard as the widgets see it: 8-bit text, one byte a character,
    // converted the way the application's own clipboard calls convert it.
    virtual void CopyToClipboard(const std::string& text);
    virtual std::string GetClipboard();

    BrioAppBase* mApp;
    WidgetHost* mHost = nullptr; // not owned; null outside an application
    Image* mImage = nullptr;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    bool mHasFocus = true;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    int mActualDownButtons = 0;
    int mLastDownButtonId = 0;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mKeyDown[255] = {};

private:
    void SetOverWidget(Widget* widget);
};

} // namespace Brio
