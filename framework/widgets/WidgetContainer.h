#pragma once
// The base of the retained widget tree: an ordered list of children (back to front,
// kept sorted by ascending z-order), the container's rectangle, its parent and the
// manager at the root of its tree, and the dirty flag the draw walk reads.
// A container does not own its children.

#include "framework/graphics/Rect.h"

#include <list>

namespace Brio {

class Graphics;
class Widget;
class WidgetManager;

class WidgetContainer
{
public:
    WidgetContainer() = default;
    virtual ~WidgetContainer();
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual void AddWidget(Widget* widget);
    virtual void RemoveWidget(Widget* widget);
    virtual bool HasWidget(const Widget* widget) const;
    virtual void RemoveAllWidgets(bool deleteWidgets = false);

    virtual void AddedToManager(WidgetManager* manager);
    virtual void RemovedFromManager(WidgetManager* manager);

    virtual void MarkDirty();
    virtual void MarkAllDirty();
    virtual void SysColorChanged() {}
    virtual void SysColorChangedAll();

    // The per-update operation; runs once per update of the manager while the
    // update flag is on.
    virtual void Update() {}
    virtual void UpdateF(float /*fraction*/) {}
    // Walks this container and its children; true when anything is dirty afterwards.
    virtual bool UpdateAll();
    virtual void UpdateFAll(float fraction);

    // Paints this container (Draw) and then its visible children, each translated
    // to its own position; true when anything was painted.
    virtual bool DrawAll(Graphics* g);
    virtual void Draw(Graphics* /*g*/) {}

    virtual Rect GetRect() const { return Rect(mX, mY, mWidth, mHeight); }
    virtual Widget* GetWidgetAt(int x, int y);

    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mZOrder = 0;
    bool mDirty = false;
    bool mUpdateFlag = true;
    bool mClip = true; // children are clipped to this container's rectangle
    std::list<Widget*> mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;

protected:
    void InsertByZOrder(Widget* widget);
};

} // namespace Brio
