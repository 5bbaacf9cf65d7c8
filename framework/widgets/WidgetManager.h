#pragma once
// The root of the widget tree: routes mouse and keyboard input to the widgets
// (hover, press capture, keyboard focus, popups, modal layers), runs the update walk
// once a step and paints the dirty top-level widgets into the screen image the
// application gives it. Depends on framework/graphics.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetHost.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Brio {

class BrioAppBase;
class Image;

struct PreModalInfo
{
    Widget* mBaseModalWidget = nullptr;
    Widget* mPrevBaseModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagMasks mPrevBelowModalFlagsMod;
};

class WidgetManager : public WidgetContainer
{
public:
    explicit WidgetManager(BrioAppBase* app);
    ~WidgetManager() override;
    // The manager of the application's window, named by the application that owns
    // it; other managers made with the application (a page's, a snapshot's) never are.
    // Null without one; a named manager that is destroyed clears it.
    static WidgetManager* ApplicationManager();
    static void SetApplicationManager(WidgetManager* manager);

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;
    // The marking of the tree, noting where the screen must change: the area of each
    // top-level widget that asks for a repaint itself (not the ones the marking adds
    // under and over it), so that DrawScreen repaints only there.
    void MarkChildDirty(Widget* child) override;
    void MarkChildDirtyFull(Widget* child) override;
    void MarkAllDirty() override;

    // The manager's dirty flag.
    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    // True when something was drawn; only dirty visible top-level widgets are.
    bool DrawScreen();
    // The part of the screen image the last DrawScreen may have changed (empty when it
    // drew nothing); false when that paint was not clipped to one rectangle.
    bool LastPaintArea(Rect* area) const;
    void DrawWidgetsTo(Graphics* g);
    void SetPresentationRects(const Rect& destination, const Rect& source);
    void RemapMouse(int& x, int& y) const;
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCount);
    bool MouseUp(int x, int y, int clickCount);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyChar(wchar_t character);
    bool KeyDown(int key);
    bool KeyUp(int key);
    void AppGotFocus();
    void AppLostFocus();
    void ReleaseDownWidget();
    void AddBaseModal(Widget* widget);
    void PushBaseModal(Widget* widget, const FlagMasks& belowFlags);
    void RemoveBaseModal(Widget* widget);
    Widget* GetWidgetAt(int x, int y, int* localX = nullptr, int* localY = nullptr);
    Widget* GetWidgetAtBelow(Widget* widget, int x, int y, int* localX = nullptr, int* localY = nullptr);
    Widget* GetNextMouseWidgetBelow(Widget* widget, uint32_t flags);
    uint32_t GetWidgetFlags() const;
    // The hover as if the mouse stood at (x, y); (-1, -1) lets the hovered widget go.
    void UpdateHover(int x, int y) { MousePosition(x, y); }
    void RecheckHover();
    void FlushDeferredOverlays(int maxPriority);
    // Re-evaluates the hover at a point (a move that is not a drag).
    void MousePosition(int x, int y);
    // A widget left the tree: saved modal states stop referring to it.
    void ForgetInModalStates(Widget* widget);
    FlagState GetRootFlagState() const;

    // The desktop clipboard as the widgets see it: 8-bit text, one byte a character,
    // converted the way the application's own clipboard calls convert it.
    virtual void CopyToClipboard(const std::string& text);
    virtual std::string GetClipboard();
    // The same clipboard with every character kept (UTF-8 on the desktop).
    virtual void CopyTextToClipboard(const std::wstring& text);
    virtual std::wstring GetClipboardText();

    Widget* mDefaultTab = nullptr;
    Graphics* mCurG = nullptr;
    BrioAppBase* mApp;
    WidgetHost* mHost = nullptr; // not owned; null outside an application
    Image* mImage = nullptr;
    Widget* mPopupWidget = nullptr;
    std::vector<std::pair<Widget*, int>> mDeferredOverlayWidgets;
    int mMinDeferredOverlayPriority = 2147483647;
    bool mHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModalWidget = nullptr;
    FlagMasks mLostFocusFlagsMod;
    FlagMasks mBelowModalFlagsMod;
    FlagMasks mDefaultBelowModalFlagsMod{0, WIDGETFLAGS_ALLOW_MOUSE | WIDGETFLAGS_ALLOW_FOCUS};
    std::vector<PreModalInfo> mPreModalInfoList;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseIn = false;
    int mLastMouseX = 0;
    int mLastMouseY = 0;
    int mDownButtons = 0;
    int mActualDownButtons = 0;
    int mLastInputUpdateCnt = 0;
    bool mKeyDown[255] = {};
    int mLastDownButtonId = 0;
    uint32_t mWidgetFlags = WIDGETFLAGS_UPDATE | WIDGETFLAGS_DRAW | WIDGETFLAGS_CLIP | WIDGETFLAGS_ALLOW_MOUSE |
        WIDGETFLAGS_ALLOW_FOCUS;
    // Counts UpdateFrame calls; a widget's Update runs once per count.
    uint32_t mUpdateCount = 0;

private:
    void SetBaseModal(Widget* widget, const FlagMasks& belowFlags);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void ClearOverWidget();
    void ReleaseButtons(Widget* widget, int buttons);
    IntPoint LocalPoint(Widget* widget, int x, int y) const;
    // Where a top-level widget can draw: its rectangle, or everywhere when nothing
    // clips it to that.
    bool DrawsOnlyInside(const Widget* widget) const;
    void AddRepaintAreaOf(const Widget* widget);
    void AddRepaintArea(const Rect& area);
    // Notes a repaint request from a top-level widget before the marking runs.
    void NoteRepaintRequest(Widget* child);

    // The part of the screen (manager coordinates) the next paint must bring up to
    // date; the dirty widgets are drawn clipped to it, which leaves the frame as a
    // full repaint would make it.
    Rect mRepaintArea;
    bool mHasRepaintArea = false;
    bool mRepaintAll = false;
    Rect mLastPaintArea;
    bool mLastPaintKnown = false;
    int mMarkingDepth = 0;
    // Where each top-level widget was last painted: one moved by a direct write of its
    // position needs its old and new places repainted.
    std::unordered_map<const Widget*, Rect> mPaintedAreas;
    // Dirty widgets the last paint passed over because they were hidden.
    std::vector<const Widget*> mHiddenWhileDirty;
};

} // namespace Brio
