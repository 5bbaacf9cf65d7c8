#include "framework/widgets/WidgetManager.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <climits>

namespace Brio {

namespace {

int ButtonBit(int clickCount) { return clickCount < 0 ? 2 : clickCount == 3 ? 4 : 1; }

WidgetManager* gApplicationManager = nullptr;

} // namespace

WidgetManager::WidgetManager(BrioAppBase* app)
    : mApp(app)
{
    mWidgetManager = this;
    mBelowModalFlagsMod = mDefaultBelowModalFlagsMod;
}

WidgetManager* WidgetManager::ApplicationManager() { return gApplicationManager; }

void WidgetManager::SetApplicationManager(WidgetManager* manager) { gApplicationManager = manager; }

WidgetManager::~WidgetManager()
{
    if (gApplicationManager == this)
        gApplicationManager = nullptr;
    // Children are not owned; they only lose their tree.
    mPopupWidget = nullptr;
    mPreModalInfoList.clear();
    while (!mWidgets.empty()) {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        mWidgets.remove(child);
    }
    mWidgetManager = nullptr;
}

uint32_t WidgetManager::GetWidgetFlags() const
{
    return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
}

FlagState WidgetManager::GetRootFlagState() const
{
    FlagState state;
    state.mAboveModal = mBaseModalWidget == nullptr;
    state.mAboveFlags = GetWidgetFlags();
    state.mBelowFlags = mBelowModalFlagsMod.Apply(state.mAboveFlags);
    return state;
}

bool WidgetManager::UpdateFrame()
{
    FlagState state = GetRootFlagState();
    ++mUpdateCount;
    mLastWMUpdateCount = mUpdateCount;
    UpdateAll(state);
    return mDirty;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    FlagState state = GetRootFlagState();
    UpdateFAll(state, fraction);
    return mDirty;
}

bool WidgetManager::DrawsOnlyInside(const Widget* widget) const
{
    // DrawAll clips a widget to its rectangle only when it and the flags reaching it
    // ask for clipping; the masks below a modal widget may take the flag away too.
    const uint32_t flags = widget->mWidgetFlagsMod.Apply(mWidgetFlagsMod.Apply(GetWidgetFlags()));
    return widget->mClip && (flags & WIDGETFLAGS_CLIP) && !(mBelowModalFlagsMod.mRemoveFlags & WIDGETFLAGS_CLIP);
}

void WidgetManager::AddRepaintArea(const Rect& area)
{
    if (area.mWidth <= 0 || area.mHeight <= 0)
        return;
    mRepaintArea = mHasRepaintArea ? mRepaintArea.Union(area) : area;
    mHasRepaintArea = true;
}

void WidgetManager::AddRepaintAreaOf(const Widget* widget)
{
    if (!DrawsOnlyInside(widget))
        mRepaintAll = true;
    else
        AddRepaintArea(Rect(widget->mX, widget->mY, widget->mWidth, widget->mHeight));
}

void WidgetManager::NoteRepaintRequest(Widget* child)
{
    // Only the request itself changes the screen; the widgets the marking then adds
    // under and over the child are repainted for its area alone.
    if (mMarkingDepth != 0 || !child || child->mParent != this)
        return;
    AddRepaintAreaOf(child);
    // A widget hidden while dirty keeps its flag, which would stop the marking of
    // what lies under and over it when it is shown again.
    if (!child->mVisible)
        return;
    auto waiting = std::find(mHiddenWhileDirty.begin(), mHiddenWhileDirty.end(), child);
    if (waiting != mHiddenWhileDirty.end()) {
        mHiddenWhileDirty.erase(waiting);
        child->mDirty = false;
    }
}

void WidgetManager::MarkChildDirty(Widget* child)
{
    NoteRepaintRequest(child);
    ++mMarkingDepth;
    WidgetContainer::MarkChildDirty(child);
    --mMarkingDepth;
}

void WidgetManager::MarkChildDirtyFull(Widget* child)
{
    NoteRepaintRequest(child);
    ++mMarkingDepth;
    WidgetContainer::MarkChildDirtyFull(child);
    --mMarkingDepth;
}

void WidgetManager::MarkAllDirty()
{
    mRepaintAll = true;
    ++mMarkingDepth;
    WidgetContainer::MarkAllDirty();
    --mMarkingDepth;
}

// Repaint areas. Invariant: after every paint the screen image is what a full
// repaint of the tree would make it. The area covers every pixel that may differ
// from the last paint (the rectangle of each top-level widget that asked for a
// repaint itself, both places of one moved without asking, the whole screen when
// such a widget can draw outside its rectangle), and every widget that can draw
// inside the area is dirty when it is drawn: the marking spreads from a requester
// to what lies under and over it and over each widget it marks, and the walk below
// marks the widgets that draw outside their rectangle. Drawn in order and clipped
// to the area they rebuild it as a full repaint would; outside it nothing changed.
bool WidgetManager::DrawScreen()
{
    FlagState state = GetRootFlagState();
    int dirtyCount = 0;
    for (Widget* w : mWidgets)
        if (w->mDirty)
            ++dirtyCount;
    mDeferredOverlayWidgets.clear();
    mMinDeferredOverlayPriority = INT_MAX;
    // Without a screen image the dirty flags stay, so the first frame with one
    // paints what is waiting.
    mLastPaintKnown = false;
    if (!mImage)
        return false;
    mLastPaintKnown = true;
    mLastPaintArea = Rect();
    Graphics g(mImage);
    mCurG = &g;
    // A display surface stays locked for the whole paint instead of once per operation.
    const bool locked = mImage->LockSurface();
    bool drawn = false;
    if (dirtyCount > 0) {
        // A widget painted for the first time, or moved since it was painted without
        // asking for a repaint, brings its old and new places into the area.
        for (Widget* w : mWidgets) {
            if (!w->mDirty || !w->mVisible)
                continue;
            auto painted = mPaintedAreas.find(w);
            const Rect now(w->mX, w->mY, w->mWidth, w->mHeight);
            if (painted == mPaintedAreas.end() || !(painted->second == now)) {
                if (painted != mPaintedAreas.end())
                    AddRepaintArea(painted->second);
                AddRepaintAreaOf(w);
            }
        }
        const bool clipped = !mRepaintAll;
        if (clipped) {
            const Rect area = mHasRepaintArea ? mRepaintArea : Rect();
            g.ClipRect(area.mX - mMouseDestRect.mX, area.mY - mMouseDestRect.mY, area.mWidth, area.mHeight);
            mLastPaintArea = Rect(area.mX - mMouseDestRect.mX, area.mY - mMouseDestRect.mY, area.mWidth, area.mHeight)
                                 .Intersection(Rect(0, 0, mImage->GetWidth(), mImage->GetHeight()));
        } else {
            mLastPaintKnown = false;
        }
        Graphics base(g);
        base.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        const bool is3D = ImageHost::Is3D(mApp);
        // The list is searched only once some widget has been taken out during the paint.
        const uint64_t removalsBefore = mChildRemovals;
        auto stillHere = [&](Widget* w) { return mChildRemovals == removalsBefore || HasWidget(w); };
        for (Widget* w : std::vector<Widget*>(mWidgets.begin(), mWidgets.end())) {
            if (w == mBaseModalWidget)
                state.mAboveModal = true;
            // A widget that draws outside its rectangle is never reached by the marking
            // of what it covers: over anything repainted in the area, it is drawn again.
            if (clipped && drawn && w->mVisible && !w->mDirty && !DrawsOnlyInside(w) && stillHere(w))
                w->mDirty = true;
            // The list search last: a widget drawn earlier may have removed this one.
            if (!w->mDirty || !w->mVisible || !stillHere(w))
                continue;
            Graphics cg(base);
            cg.Translate(w->mX, w->mY);
            cg.SetFastStretch(!is3D);
            cg.SetLinearBlend(is3D);
            w->DrawAll(state, &cg);
            drawn = true;
            w->mDirty = false;
            if (stillHere(w))
                mPaintedAreas[w] = Rect(w->mX, w->mY, w->mWidth, w->mHeight);
        }
        // Widgets still dirty (hidden ones) keep their areas waiting for their paint.
        mHasRepaintArea = false;
        mRepaintAll = false;
        mHiddenWhileDirty.clear();
        for (Widget* w : mWidgets)
            if (w->mDirty) {
                AddRepaintAreaOf(w);
                mHiddenWhileDirty.push_back(w);
            }
    }
    FlushDeferredOverlays(INT_MAX);
    if (locked)
        mImage->UnlockSurface();
    mCurG = nullptr;
    // Every dirty top-level widget has had its turn (hidden ones wait until shown,
    // when showing marks them again).
    mDirty = false;
    return drawn;
}

bool WidgetManager::LastPaintArea(Rect* area) const
{
    if (!mLastPaintKnown)
        return false;
    *area = mLastPaintArea;
    return true;
}

void WidgetManager::FlushDeferredOverlays(int maxPriority)
{
    while (!mDeferredOverlayWidgets.empty() && mCurG) {
        const int priority = mMinDeferredOverlayPriority;
        std::vector<std::pair<Widget*, int>> pending;
        pending.swap(mDeferredOverlayWidgets);
        for (auto& entry : pending) {
            if (entry.second != priority) {
                mDeferredOverlayWidgets.push_back(entry);
                continue;
            }
            Graphics cg(*mCurG);
            cg.Translate(-mMouseDestRect.mX + entry.first->mX, -mMouseDestRect.mY + entry.first->mY);
            const bool is3D = ImageHost::Is3D(mApp);
            cg.SetFastStretch(!is3D);
            cg.SetLinearBlend(is3D);
            entry.first->DrawOverlayPriority(&cg, priority);
        }
        mMinDeferredOverlayPriority = INT_MAX;
        for (auto& entry : mDeferredOverlayWidgets)
            mMinDeferredOverlayPriority = std::min(mMinDeferredOverlayPriority, entry.second);
        if (mDeferredOverlayWidgets.empty() || mMinDeferredOverlayPriority >= maxPriority)
            break;
    }
}

void WidgetManager::DrawWidgetsTo(Graphics* g)
{
    if (!g)
        return;
    mCurG = g;
    FlagState state = GetRootFlagState();
    for (Widget* w : std::vector<Widget*>(mWidgets.begin(), mWidgets.end())) {
        if (w == mBaseModalWidget)
            state.mAboveModal = true;
        if (!w->mVisible)
            continue;
        Graphics cg(*g);
        cg.Translate(w->mX, w->mY);
        cg.SetFastStretch(true);
        w->DrawAll(state, &cg);
    }
    mCurG = nullptr;
}

void WidgetManager::SetPresentationRects(const Rect& destination, const Rect& source)
{
    mMouseDestRect = destination;
    mMouseSourceRect = source;
    mRepaintAll = true;
    mWidth = destination.mWidth + 2 * destination.mX;
    mHeight = destination.mHeight + 2 * destination.mY;
}

void WidgetManager::RemapMouse(int& x, int& y) const
{
    // Product before division, truncating toward zero; an empty source maps nothing.
    if (mMouseSourceRect.mWidth > 0)
        x = static_cast<int>(int64_t(x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth +
            mMouseDestRect.mX);
    if (mMouseSourceRect.mHeight > 0)
        y = static_cast<int>(int64_t(y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight +
            mMouseDestRect.mY);
}

Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY)
{
    Widget* w = GetWidgetAtHelper(x, y, GetWidgetFlags(), localX, localY);
    return w && w->mDisabled ? nullptr : w;
}

Widget* WidgetManager::GetWidgetAtBelow(Widget* widget, int x, int y, int* localX, int* localY)
{
    // The same search over only the top-level widgets drawn before the given one.
    auto pos = std::find(mWidgets.rbegin(), mWidgets.rend(), widget);
    if (pos == mWidgets.rend())
        return nullptr;
    Widget* found = HitTestFrom(std::next(pos), x, y, mWidgetFlagsMod.Apply(GetWidgetFlags()), localX, localY);
    return found && found->mDisabled ? nullptr : found;
}

Widget* WidgetManager::GetNextMouseWidgetBelow(Widget* widget, uint32_t flags)
{
    flags = mWidgetFlagsMod.Apply(flags);
    bool past = false;
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        if (past && (*it)->mVisible && ((*it)->mWidgetFlagsMod.Apply(flags) & WIDGETFLAGS_ALLOW_MOUSE))
            return *it;
        if (*it == widget)
            past = true;
    }
    return nullptr;
}

IntPoint WidgetManager::LocalPoint(Widget* widget, int x, int y) const
{
    // Nested widgets get their own coordinates too, not their parent's.
    const IntPoint abs = widget->GetAbsPos();
    return IntPoint(x - abs.mX, y - abs.mY);
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
        widget->ShowFinger(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
        widget->ShowFinger(false);
}

void WidgetManager::ClearOverWidget()
{
    Widget* old = mOverWidget;
    mOverWidget = nullptr;
    if (old)
        LeaveWidget(old);
}

void WidgetManager::MousePosition(int x, int y)
{
    const int lastX = mLastMouseX, lastY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int lx = 0, ly = 0;
    Widget* w = GetWidgetAt(x, y, &lx, &ly);
    if (w != mOverWidget) {
        ClearOverWidget();
        mOverWidget = w;
        if (w) {
            EnterWidget(w);
            if (mOverWidget == w)
                w->MouseMove(lx, ly);
        }
    } else if (w && (lastX != x || lastY != y)) {
        w->MouseMove(lx, ly);
    }
}

bool WidgetManager::MouseMove(int x, int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (mDownButtons)
        return MouseDrag(x, y);
    mMouseIn = true;
    MousePosition(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    if (mOverWidget && mOverWidget != mLastDownWidget)
        ClearOverWidget();
    if (mLastDownWidget) {
        const IntPoint local = LocalPoint(mLastDownWidget, x, y);
        mLastDownWidget->MouseDrag(local.mX, local.mY);
        // Only the pressed widget can be hovered while the press lasts.
        Widget* under = GetWidgetAt(x, y);
        if (mLastDownWidget && under == mLastDownWidget) {
            if (!mOverWidget) {
                mOverWidget = under;
                EnterWidget(under);
            }
        } else {
            ClearOverWidget();
        }
    }
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCount);
    mActualDownButtons |= bit;
    MousePosition(x, y);
    if (mPopupWidget && !mPopupWidget->Contains(x, y)) {
        Widget* popup = mPopupWidget;
        mPopupWidget = nullptr;
        RemoveWidget(popup);
    }
    int lx = 0, ly = 0;
    Widget* under = GetWidgetAt(x, y, &lx, &ly);
    Widget* receiver = (mDownButtons && mLastDownWidget) ? mLastDownWidget : under;
    mDownButtons |= bit;
    mLastDownButtonId = clickCount < 0 ? -1 : clickCount == 3 ? 2 : 1;
    mLastDownWidget = receiver;
    if (receiver) {
        if (receiver->WantsFocus())
            SetFocus(receiver);
        receiver->mIsDown = true;
        IntPoint local(lx, ly);
        if (receiver != under)
            local = LocalPoint(receiver, x, y);
        receiver->MouseDownClicks(local.mX, local.mY, clickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCount)
{
    mLastInputUpdateCnt = mUpdateCnt;
    const int bit = ButtonBit(clickCount);
    mActualDownButtons &= ~bit;
    if (mLastDownWidget && (mDownButtons & bit)) {
        mDownButtons &= ~bit;
        Widget* w = mLastDownWidget;
        if (!mDownButtons)
            mLastDownWidget = nullptr;
        w->mIsDown = false;
        const IntPoint local = LocalPoint(w, x, y);
        w->MouseUpClicks(local.mX, local.mY, clickCount);
    } else {
        mDownButtons &= ~bit;
    }
    MousePosition(x, y);
    return true;
}

void WidgetManager::ReleaseButtons(Widget* widget, int buttons)
{
    static const int kBits[3] = {1, 2, 4};
    static const int kCounts[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i) {
        if (!(buttons & kBits[i]))
            continue;
        widget->mIsDown = false;
        const IntPoint local = LocalPoint(widget, mLastMouseX, mLastMouseY);
        widget->MouseUpClicks(local.mX, local.mY, kCounts[i]);
    }
}

void WidgetManager::ReleaseDownWidget()
{
    if (mLastDownWidget && mDownButtons) {
        Widget* w = mLastDownWidget;
        const int buttons = mDownButtons;
        mDownButtons = 0;
        mLastDownWidget = nullptr;
        ReleaseButtons(w, buttons);
    }
    mDownButtons = 0;
    mLastDownWidget = nullptr;
}

bool WidgetManager::MouseExit(int /*x*/, int /*y*/)
{
    mLastInputUpdateCnt = mUpdateCnt;
    mMouseIn = false;
    ClearOverWidget();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
}

bool WidgetManager::KeyChar(wchar_t character)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (character == 9 && mKeyDown[17]) {
        if (mDefaultTab)
            mDefaultTab->KeyChar(9);
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(character);
    return true;
}

bool WidgetManager::KeyDown(int key)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (key >= 0 && key < 255)
        mKeyDown[key] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    mLastInputUpdateCnt = mUpdateCnt;
    if (key >= 0 && key < 255)
        mKeyDown[key] = false;
    if (key == 9 && mKeyDown[17])
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyUp(key);
    return true;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    Widget* old = mFocusWidget;
    mFocusWidget = nullptr;
    if (old)
        old->LostFocus();
    if (widget && widget->mWidgetManager == this) {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    }
}

void WidgetManager::AppGotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::AppLostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // The focus widget sees the release of every key still held.
    for (int key = 0; key < 255; ++key)
        if (mKeyDown[key])
            KeyUp(key);
    mHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::DisableWidget(Widget* widget)
{
    if (!widget)
        return;
    if (mOverWidget == widget) {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (mLastDownWidget == widget) {
        mLastDownWidget = nullptr;
        const int buttons = mDownButtons;
        mDownButtons = 0;
        ReleaseButtons(widget, buttons);
    }
    if (mFocusWidget == widget) {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mBaseModalWidget == widget)
        mBaseModalWidget = nullptr;
    if (mPopupWidget == widget)
        mPopupWidget = nullptr;
    if (mDefaultTab == widget)
        mDefaultTab = nullptr;
}

void WidgetManager::ForgetInModalStates(Widget* widget)
{
    mPaintedAreas.erase(widget);
    mHiddenWhileDirty.erase(std::remove(mHiddenWhileDirty.begin(), mHiddenWhileDirty.end(), widget),
        mHiddenWhileDirty.end());
    for (PreModalInfo& info : mPreModalInfoList) {
        if (info.mPrevBaseModalWidget == widget)
            info.mPrevBaseModalWidget = nullptr;
        if (info.mPrevFocusWidget == widget)
            info.mPrevFocusWidget = nullptr;
    }
    mDeferredOverlayWidgets.erase(std::remove_if(mDeferredOverlayWidgets.begin(), mDeferredOverlayWidgets.end(),
                                      [&](const std::pair<Widget*, int>& e) { return e.first == widget; }),
        mDeferredOverlayWidgets.end());
}

void WidgetManager::RecheckHover()
{
    if (!mDownButtons) {
        if (mMouseIn)
            MousePosition(mLastMouseX, mLastMouseY);
    } else if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY) != mLastDownWidget) {
        ClearOverWidget();
    }
}

void WidgetManager::SetBaseModal(Widget* widget, const FlagMasks& belowFlags)
{
    mBaseModalWidget = widget;
    mBelowModalFlagsMod = belowFlags;
    if (belowFlags.mRemoveFlags & WIDGETFLAGS_ALLOW_MOUSE) {
        if (mOverWidget && IsBelow(mOverWidget, widget))
            ClearOverWidget();
        if (mLastDownWidget && IsBelow(mLastDownWidget, widget)) {
            Widget* w = mLastDownWidget;
            const int buttons = mDownButtons;
            mLastDownWidget = nullptr;
            mDownButtons = 0;
            ReleaseButtons(w, buttons);
        }
    }
    if ((belowFlags.mRemoveFlags & WIDGETFLAGS_ALLOW_FOCUS) && mFocusWidget && IsBelow(mFocusWidget, widget)) {
        Widget* w = mFocusWidget;
        mFocusWidget = nullptr;
        w->LostFocus();
    }
}

void WidgetManager::PushBaseModal(Widget* widget, const FlagMasks& belowFlags)
{
    mPreModalInfoList.push_back({widget, mBaseModalWidget, mFocusWidget, mBelowModalFlagsMod});
    SetBaseModal(widget, belowFlags);
}

void WidgetManager::AddBaseModal(Widget* widget) { PushBaseModal(widget, mDefaultBelowModalFlagsMod); }

void WidgetManager::RemoveBaseModal(Widget* widget)
{
    if (mPreModalInfoList.empty() || mPreModalInfoList.back().mBaseModalWidget != widget)
        return;
    for (bool done = false; !done && !mPreModalInfoList.empty();) {
        const PreModalInfo info = mPreModalInfoList.back();
        done = info.mPrevBaseModalWidget != nullptr || mPreModalInfoList.size() == 1;
        SetBaseModal(info.mPrevBaseModalWidget, info.mPrevBelowModalFlagsMod);
        if (!mFocusWidget && info.mPrevFocusWidget && info.mPrevFocusWidget->mWidgetManager == this) {
            mFocusWidget = info.mPrevFocusWidget;
            mFocusWidget->GotFocus();
        }
        mPreModalInfoList.pop_back();
    }
}

void WidgetManager::CopyToClipboard(const std::string& text)
{
    platform::SetClipboardText(WStringToUtf8(StringToWString(text)));
}

std::string WidgetManager::GetClipboard()
{
    return WStringToString(Utf8ToWString(platform::GetClipboardText()));
}

void WidgetManager::CopyTextToClipboard(const std::wstring& text) { platform::SetClipboardText(WStringToUtf8(text)); }

std::wstring WidgetManager::GetClipboardText() { return Utf8ToWString(platform::GetClipboardText()); }

} // namespace Brio
