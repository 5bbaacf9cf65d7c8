#include "framework/widgets/WidgetManager.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "platform/window/Window.h"

#include <functional>

namespace Brio {

WidgetManager::WidgetManager(BrioAppBase* app)
    : mApp(app)
{
    mWidgetManager = this;
}

WidgetManager::~WidgetManager()
{
    // Children are not owned; they only lose their tree.
    for (Widget* child : mWidgets) {
        child->RemovedFromManager(nullptr);
        child->mParent = nullptr;
    }
    mWidgets.clear();
}

bool WidgetManager::UpdateFrame()
{
    bool dirty = false;
    std::list<Widget*> children = mWidgets;
    for (Widget* child : children)
        if (HasWidget(child))
            dirty = child->UpdateAll() || dirty;
    return dirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    UpdateFAll(fraction);
    return false;
}

bool WidgetManager::DrawScreen()
{
    // Without a screen image the dirty flags stay, so the first frame with one
    // paints everything.
    if (!mImage)
        return false;
    bool anyDirty = false;
    std::function<bool(const WidgetContainer*)> dirtyBelow = [&](const WidgetContainer* c) {
        if (c->mDirty)
            return true;
        for (const Widget* w : c->mWidgets)
            if (w->mVisible && dirtyBelow(w))
                return true;
        return false;
    };
    for (Widget* w : mWidgets)
        anyDirty = anyDirty || (w->mVisible && dirtyBelow(w));
    if (!anyDirty && !mDirty)
        return false;
    // Widgets may overlap: the whole tree is painted again, back to front.
    Graphics g(mImage);
    mDirty = false;
    for (Widget* w : mWidgets) {
        if (!w->mVisible)
            continue;
        g.PushState();
        g.Translate(w->mX, w->mY);
        if (w->mClip)
            g.ClipRect(0, 0, w->mWidth, w->mHeight);
        w->DrawAll(&g);
        g.PopState();
    }
    return true;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    mFocusWidget = widget;
    if (mFocusWidget && mHasFocus)
        mFocusWidget->GotFocus();
}

bool WidgetManager::KeyDown(int key)
{
    if (key >= 0 && key < 255)
        mKeyDown[key] = true;
    if (mFocusWidget) {
        mFocusWidget->KeyDown(key);
        return true;
    }
    return false;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < 255)
        mKeyDown[key] = false;
    if (mFocusWidget) {
        mFocusWidget->KeyUp(key);
        return true;
    }
    return false;
}

bool WidgetManager::KeyChar(wchar_t character)
{
    if (mFocusWidget) {
        mFocusWidget->KeyChar(character);
        return true;
    }
    return false;
}

void WidgetManager::SetOverWidget(Widget* widget)
{
    if (widget == mOverWidget)
        return;
    if (mOverWidget)
        mOverWidget->MouseLeave();
    mOverWidget = widget;
    if (mOverWidget)
        mOverWidget->MouseEnter();
}

void WidgetManager::MouseMove(int x, int y)
{
    mLastMouseX = x;
    mLastMouseY = y;
    mMouseIn = true;
    Widget* target = mLastDownWidget ? mLastDownWidget : GetWidgetAt(x, y);
    if (!mLastDownWidget)
        SetOverWidget(target);
    if (!target)
        return;
    int ax = 0, ay = 0;
    target->GetAbsPos(ax, ay);
    if (mLastDownWidget && mDownButtons != 0)
        target->MouseDrag(x - ax, y - ay);
    else
        target->MouseMove(x - ax, y - ay);
}

void WidgetManager::MouseDown(int x, int y, int clickCount)
{
    int button = clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1;
    mActualDownButtons |= button;
    mDownButtons |= button;
    mLastDownButtonId = clickCount < 0 ? -1 : clickCount == 3 ? 2 : 1;
    Widget* target = GetWidgetAt(x, y);
    mLastDownWidget = target;
    if (target) {
        SetFocus(target);
        int ax = 0, ay = 0;
        target->GetAbsPos(ax, ay);
        target->MouseDown(x - ax, y - ay, clickCount);
    }
}

void WidgetManager::MouseUp(int x, int y, int clickCount)
{
    int button = clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1;
    mActualDownButtons &= ~button;
    mDownButtons &= ~button;
    Widget* target = mLastDownWidget;
    if (mDownButtons == 0)
        mLastDownWidget = nullptr;
    if (target) {
        int ax = 0, ay = 0;
        target->GetAbsPos(ax, ay);
        target->MouseUp(x - ax, y - ay, clickCount);
    }
    SetOverWidget(GetWidgetAt(x, y));
}

void WidgetManager::MouseWheel(int delta)
{
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
}

void WidgetManager::MouseExit(int x, int y)
{
    mLastMouseX = x;
    mLastMouseY = y;
    mMouseIn = false;
    SetOverWidget(nullptr);
}

void WidgetManager::RemapMouse(int& x, int& y)
{
    // Window coordinates to drawing coordinates through the presentation rectangles.
    if (mMouseSourceRect.mWidth > 0 && mMouseSourceRect.mHeight > 0) {
        x = mMouseDestRect.mX + (x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth;
        y = mMouseDestRect.mY + (y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight;
    }
}

void WidgetManager::AppGotFocus()
{
    mHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::AppLostFocus()
{
    mHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    ReleaseDownWidget();
}

void WidgetManager::ReleaseDownWidget()
{
    if (mLastDownWidget) {
        Widget* w = mLastDownWidget;
        mLastDownWidget = nullptr;
        for (int id : { 1, -1, 3 })
            if (mDownButtons & (id == 1 ? 1 : id == -1 ? 2 : 4)) {
                int ax = 0, ay = 0;
                w->GetAbsPos(ax, ay);
                w->MouseUp(mLastMouseX - ax, mLastMouseY - ay, id);
            }
    }
    mDownButtons = 0;
}

void WidgetManager::SetPresentationRects(const Rect& drawRect, const Rect& mouseRect)
{
    mMouseDestRect = drawRect;
    mMouseSourceRect = mouseRect;
}

void WidgetManager::AddBaseModal(Widget* widget)
{
    mBaseModalWidget = widget;
}

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (mOverWidget == widget)
        mOverWidget = nullptr;
    if (mLastDownWidget == widget)
        mLastDownWidget = nullptr;
    if (mFocusWidget == widget)
        mFocusWidget = nullptr;
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::CopyToClipboard(const std::string& text)
{
    platform::SetClipboardText(WStringToUtf8(StringToWString(text)));
}

std::string WidgetManager::GetClipboard()
{
    return WStringToString(Utf8ToWString(platform::GetClipboardText()));
}

} // namespace Brio
