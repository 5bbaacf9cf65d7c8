#pragma once
// The base of the retained widget tree: an ordered list of children (back to front,
// kept sorted by ascending z-order), the container's rectangle, its parent and the
// manager at the root of its tree, the dirty flag the painter reads, and the flag
// masks through which a container switches updating, drawing, clipping, mouse and
// focus on or off for its whole subtree. A container does not own its children.
// Depends on framework/graphics (Rect, Graphics).

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <list>

namespace Brio {

class Graphics;
class Widget;
class WidgetManager;

enum WidgetFlag : uint32_t {
    WIDGETFLAGS_UPDATE = 1,
    WIDGETFLAGS_MARK_DIRTY = 2,
    WIDGETFLAGS_DRAW = 4,
    WIDGETFLAGS_CLIP = 8,
    WIDGETFLAGS_ALLOW_MOUSE = 16,
    WIDGETFLAGS_ALLOW_FOCUS = 32,
};

struct FlagMasks
{
    uint32_t mAddFlags = 0;
    uint32_t mRemoveFlags = 0;
    // The remove mask wins over the add mask.
    uint32_t Apply(uint32_t flags) const { return (flags | mAddFlags) & ~mRemoveFlags; }
    // Paused: the update bit is taken from the subtree whatever its parent allows;
    // resumed: it is given back the same way.
    void PauseUpdates(bool pause)
    {
        const uint32_t bit = WIDGETFLAGS_UPDATE;
        mAddFlags = pause ? mAddFlags & ~bit : mAddFlags | bit;
        mRemoveFlags = pause ? mRemoveFlags | bit : mRemoveFlags & ~bit;
    }
};

struct FlagState
{
    uint32_t mAboveFlags = 0;
    uint32_t mBelowFlags = 0;
    bool mAboveModal = true;
    uint32_t Current() const { return mAboveModal ? mAboveFlags : mBelowFlags; }
};

class WidgetContainer
{
public:
    WidgetContainer();
    virtual ~WidgetContainer();
    // A copy takes geometry, flags, masks and order keys; it joins no tree and lists
    // no children, so the original's links stay its own.
    WidgetContainer(const WidgetContainer& other);
    WidgetContainer& operator=(const WidgetContainer& other);

    virtual Rect GetRect() const { return Rect(mX, mY, mWidth, mHeight); }
    // Touching edges do not overlap.
    virtual bool Intersects(const WidgetContainer* other) const;
    virtual void AddWidget(Widget* widget);
    virtual void InsertWidgetBefore(Widget* widget, Widget* reference);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void DisableWidget(Widget* /*widget*/) { }
    virtual void RemoveAllWidgets(bool deleteWidgets = false, bool recursive = false);
    virtual void SetFocus(Widget* /*widget*/) { }
    // True when a depth-first walk of this subtree meets a before b.
    virtual bool IsBelow(const Widget* a, const Widget* b) const;
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* reference);
    virtual void PutInFront(Widget* widget, Widget* reference);
    virtual IntPoint GetAbsPos() const;
    virtual void MarkChildDirty(Widget* child);
    virtual void MarkDirty();
    virtual void MarkChildDirtyFull(Widget* child);
    virtual void MarkDirtyFull();
    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);
    virtual void Update() { ++mUpdateCnt; }
    virtual void UpdateAll(FlagState& state);
    virtual void UpdateF(float /*fraction*/) { }
    virtual void UpdateFAll(FlagState& state, float fraction);
    virtual void Draw(Graphics* /*g*/) { }
    // g has its origin at this container's top-left corner.
    virtual void DrawAll(FlagState& state, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged() { }

    // The widget under (x, y), given in this container's coordinates; local receives
    // the point in the found widget's coordinates.
    Widget* GetWidgetAtHelper(int x, int y, uint32_t flags, int* localX, int* localY);

    std::list<Widget*> mWidgets;
    // Counts every child taken out of mWidgets, so a walk over a copy of the list can
    // tell that all of it is still there without searching the list per child.
    uint64_t mChildRemovals = 0;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorModified = false;
    std::list<Widget*>::iterator mUpdateIterator;
    uint32_t mLastWMUpdateCount = 0;
    int mUpdateCnt = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagMasks mWidgetFlagsMod;
    int mPriority = 0;
    int mZOrder = 0;
    bool mFocusOnAdd = false;

protected:
    // Inserts at the requested position, moved as needed to keep the z-order sorted.
    void InsertByZOrder(Widget* widget, std::list<Widget*>::iterator where);
    void InsertAt(Widget* widget, std::list<Widget*>::iterator where);
    // Takes a child out of the list, keeping a running update walk on its next child.
    void EraseChild(std::list<Widget*>::iterator it);
    void Reinsert(Widget* widget, Widget* reference, int mode);
    void DetachFromManager(Widget* widget);
    // The hit test over the children from one of them down to the first.
    Widget* HitTestFrom(std::list<Widget*>::reverse_iterator from, int x, int y, uint32_t flags, int* localX,
        int* localY);
};

} // namespace Brio
