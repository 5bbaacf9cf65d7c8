#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

namespace {

// Applies a container's masks to both flag sets of a walk and restores them on
// every way out.
class ScopedMasks
{
public:
    ScopedMasks(FlagState& state, const FlagMasks& masks)
        : mState(state)
        , mSaved(state)
    {
        state.mAboveFlags = masks.Apply(state.mAboveFlags);
        state.mBelowFlags = masks.Apply(state.mBelowFlags);
    }
    ~ScopedMasks()
    {
        mState.mAboveFlags = mSaved.mAboveFlags;
        mState.mBelowFlags = mSaved.mBelowFlags;
    }

private:
    FlagState& mState;
    FlagState mSaved;
};

} // namespace

WidgetContainer::WidgetContainer()
    : mUpdateIterator(mWidgets.end())
{
}

WidgetContainer::WidgetContainer(const WidgetContainer& other)
    : mUpdateIterator(mWidgets.end())
{
    *this = other;
}

WidgetContainer& WidgetContainer::operator=(const WidgetContainer& other)
{
    if (this == &other)
        return *this;
    mX = other.mX;
    mY = other.mY;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mHasAlpha = other.mHasAlpha;
    mClip = other.mClip;
    mWidgetFlagsMod = other.mWidgetFlagsMod;
    mPriority = other.mPriority;
    mZOrder = other.mZOrder;
    mFocusOnAdd = other.mFocusOnAdd;
    return *this;
}

WidgetContainer::~WidgetContainer()
{
    for (Widget* child : mWidgets)
        child->mParent = nullptr;
}

bool WidgetContainer::Intersects(const WidgetContainer* other) const
{
    if (!other)
        return false;
    const int64_t ax = mX, ay = mY, bx = other->mX, by = other->mY;
    return ax < bx + other->mWidth && bx < ax + mWidth && ay < by + other->mHeight && by < ay + mHeight;
}

void WidgetContainer::InsertAt(Widget* widget, std::list<Widget*>::iterator where)
{
    InsertByZOrder(widget, where);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager) {
        widget->AddedToManager(mWidgetManager);
        widget->MarkDirtyFull();
        mWidgetManager->RecheckHover();
    }
    if (widget->mFocusOnAdd && mWidgetManager)
        mWidgetManager->SetFocus(widget);
    MarkDirty();
}

void WidgetContainer::InsertByZOrder(Widget* widget, std::list<Widget*>::iterator where)
{
    const int z = widget->mZOrder;
    auto it = where;
    while (it != mWidgets.end() && (*it)->mZOrder < z)
        ++it;
    if (it == mWidgets.end() || (*it)->mZOrder != z) {
        while (it != mWidgets.begin() && (*std::prev(it))->mZOrder > z)
            --it;
    }
    mWidgets.insert(it, widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (!widget || HasWidget(widget))
        return;
    InsertAt(widget, mWidgets.end());
}

void WidgetContainer::InsertWidgetBefore(Widget* widget, Widget* reference)
{
    if (!widget)
        return;
    if (HasWidget(widget)) {
        if (reference)
            PutBehind(widget, reference);
        return;
    }
    InsertAt(widget, std::find(mWidgets.begin(), mWidgets.end(), reference));
}

void WidgetContainer::EraseChild(std::list<Widget*>::iterator it)
{
    ++mChildRemovals;
    if (it == mUpdateIterator) {
        mUpdateIterator = mWidgets.erase(it);
        mUpdateIteratorModified = true;
    } else {
        mWidgets.erase(it);
    }
}

void WidgetContainer::DetachFromManager(Widget* widget)
{
    WidgetManager* manager = widget->mWidgetManager;
    if (!manager)
        return;
    for (Widget* child : std::list<Widget*>(widget->mWidgets))
        if (child->mParent == widget)
            widget->DetachFromManager(child);
    manager->DisableWidget(widget);
    manager->ForgetInModalStates(widget);
    widget->RemovedFromManager(manager);
    widget->MarkChildDirtyFull(widget);
    widget->mWidgetManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    DetachFromManager(widget);
    // The callbacks above may have reordered the list.
    it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    widget->mParent = nullptr;
    if (it != mWidgets.end())
        EraseChild(it);
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    return widget && std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive)
{
    while (!mWidgets.empty()) {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        if (HasWidget(child)) { // a callback put it back: drop it without a second detach
            mWidgets.remove(child);
            ++mChildRemovals;
        }
        if (recursive)
            child->RemoveAllWidgets(deleteWidgets, recursive);
        if (deleteWidgets)
            delete child;
    }
}

bool WidgetContainer::IsBelow(const Widget* a, const Widget* b) const
{
    // Depth first in child order: 1 a met first, 2 b met first, 0 neither.
    struct Walk
    {
        static int Find(const WidgetContainer* c, const Widget* a, const Widget* b)
        {
            for (const Widget* child : c->mWidgets) {
                if (child == a)
                    return 1;
                if (child == b)
                    return 2;
                if (int found = Find(child, a, b))
                    return found;
            }
            return 0;
        }
    };
    return Walk::Find(this, a, b) == 1;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets) {
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::Reinsert(Widget* widget, Widget* reference, int mode)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseChild(it);
    std::list<Widget*>::iterator where;
    auto ref = std::find(mWidgets.begin(), mWidgets.end(), reference);
    switch (mode) {
    case 0: where = mWidgets.end(); break;
    case 1: where = mWidgets.begin(); break;
    case 2: where = ref; break;
    default: where = ref == mWidgets.end() ? ref : std::next(ref); break;
    }
    InsertByZOrder(widget, where);
    widget->OrderInManagerChanged();
}

void WidgetContainer::BringToFront(Widget* widget) { Reinsert(widget, nullptr, 0); }
void WidgetContainer::BringToBack(Widget* widget) { Reinsert(widget, nullptr, 1); }
void WidgetContainer::PutBehind(Widget* widget, Widget* reference) { Reinsert(widget, reference, 2); }
void WidgetContainer::PutInFront(Widget* widget, Widget* reference) { Reinsert(widget, reference, 3); }

IntPoint WidgetContainer::GetAbsPos() const
{
    IntPoint pos(mX, mY);
    if (mParent)
        pos = pos + mParent->GetAbsPos();
    return pos;
}

void WidgetContainer::MarkDirty()
{
    if (mParent)
        mParent->MarkChildDirty(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkDirtyFull()
{
    if (mParent)
        mParent->MarkChildDirtyFull(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::MarkChildDirty(Widget* child)
{
    if (!child || child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    if (mParent)
        return;
    if (child->mHasAlpha) {
        MarkChildDirtyFull(child);
        return;
    }
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
        return;
    for (++it; it != mWidgets.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
}

void WidgetContainer::MarkChildDirtyFull(Widget* child)
{
    if (!child)
        return;
    MarkDirtyFull();
    child->mDirty = true;
    if (mParent)
        return;
    auto pos = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (pos == mWidgets.end())
        return;
    const Rect area = child->GetRect().Intersection(Rect(0, 0, mWidth, mHeight));
    for (auto it = pos; it != mWidgets.begin();) {
        --it;
        Widget* sibling = *it;
        if (!sibling->mVisible)
            continue;
        // An opaque sibling that covers the whole area hides everything behind it.
        if (!sibling->mHasTransparencies && !sibling->mHasAlpha && sibling->Contains(area.mX, area.mY) &&
            sibling->Contains(area.mX + area.mWidth - 1, area.mY + area.mHeight - 1)) {
            sibling->MarkDirty();
            break;
        }
        if (sibling->Intersects(child))
            MarkChildDirty(sibling);
    }
    for (auto it = pos; it != mWidgets.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    for (Widget* child : std::list<Widget*>(mWidgets)) {
        child->mWidgetManager = manager;
        if (child->mFocusOnAdd && manager)
            manager->SetFocus(child);
        child->AddedToManager(manager);
        MarkDirty();
    }
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : std::list<Widget*>(mWidgets)) {
        // Children detached one by one before their parent are not told twice.
        if (!child->mWidgetManager)
            continue;
        if (manager)
            manager->DisableWidget(child);
        child->RemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    if (manager && manager->mPopupWidget == this)
        manager->mPopupWidget = nullptr;
}

void WidgetContainer::UpdateAll(FlagState& state)
{
    ScopedMasks masks(state, mWidgetFlagsMod);
    if (state.Current() & WIDGETFLAGS_MARK_DIRTY)
        MarkDirty();
    if (!mWidgetManager)
        return;
    if ((state.Current() & WIDGETFLAGS_UPDATE) && mLastWMUpdateCount != mWidgetManager->mUpdateCount) {
        mLastWMUpdateCount = mWidgetManager->mUpdateCount;
        Update();
    }
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            state.mAboveModal = true;
        child->UpdateAll(state);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
}

void WidgetContainer::UpdateFAll(FlagState& state, float fraction)
{
    ScopedMasks masks(state, mWidgetFlagsMod);
    if (state.Current() & WIDGETFLAGS_UPDATE)
        UpdateF(fraction);
    for (mUpdateIterator = mWidgets.begin(); mUpdateIterator != mWidgets.end();) {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            state.mAboveModal = true;
        child->UpdateFAll(state, fraction);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    mUpdateIteratorModified = true;
}

void WidgetContainer::DrawAll(FlagState& state, Graphics* g)
{
    if (mWidgetManager && mPriority > mWidgetManager->mMinDeferredOverlayPriority)
        mWidgetManager->FlushDeferredOverlays(mPriority);
    ScopedMasks masks(state, mWidgetFlagsMod);
    if (mClip && (state.Current() & WIDGETFLAGS_CLIP))
        g->ClipRect(0, 0, mWidth, mHeight);
    if (mWidgets.empty()) {
        if (state.Current() & WIDGETFLAGS_DRAW)
            Draw(g);
        return;
    }
    if (state.Current() & WIDGETFLAGS_DRAW) {
        g->PushState();
        Draw(g);
        g->PopState();
    }
    for (Widget* child : mWidgets) {
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            state.mAboveModal = true;
        if (!child->mVisible)
            continue;
        g->PushState();
        g->Translate(child->mX, child->mY);
        child->DrawAll(state, g);
        g->PopState();
        child->mDirty = false;
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

Widget* WidgetContainer::GetWidgetAtHelper(int x, int y, uint32_t flags, int* localX, int* localY)
{
    return HitTestFrom(mWidgets.rbegin(), x, y, mWidgetFlagsMod.Apply(flags), localX, localY);
}

Widget* WidgetContainer::HitTestFrom(std::list<Widget*>::reverse_iterator from, int x, int y, uint32_t flags,
    int* localX, int* localY)
{
    bool belowModal = false;
    for (auto it = from; it != mWidgets.rend(); ++it) {
        Widget* child = *it;
        uint32_t childFlags = child->mWidgetFlagsMod.Apply(flags);
        if (belowModal && mWidgetManager)
            childFlags = mWidgetManager->mBelowModalFlagsMod.Apply(childFlags);
        if ((childFlags & WIDGETFLAGS_ALLOW_MOUSE) && child->mVisible) {
            const int cx = x - child->mX, cy = y - child->mY;
            if (Widget* found = child->GetWidgetAtHelper(cx, cy, childFlags, localX, localY))
                return found;
            if (child->mMouseVisible && child->GetInsetRect().Contains(x, y) && child->IsPointVisible(cx, cy)) {
                if (localX)
                    *localX = cx;
                if (localY)
                    *localY = cy;
                return child;
            }
        }
        if (mWidgetManager && child == mWidgetManager->mBaseModalWidget)
            belowModal = true;
    }
    return nullptr;
}

} // namespace Brio
