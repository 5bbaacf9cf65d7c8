#include "framework/widgets/WidgetContainer.h"

#include "framework/graphics/Graphics.h"

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

WidgetContainer::~WidgetContainer()
{
    for (Widget* child : mWidgets)
        child->mParent = nullptr;
}

void WidgetContainer::InsertByZOrder(Widget* widget)
{
    auto it = std::find_if(mWidgets.begin(), mWidgets.end(), [&](Widget* w) { return w->mZOrder > widget->mZOrder; });
    mWidgets.insert(it, widget);
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (!widget || HasWidget(widget))
        return;
    InsertByZOrder(widget);
    widget->mParent = this;
    widget->AddedToManager(mWidgetManager);
    widget->MarkDirty();
}

void WidgetContainer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    if (mWidgetManager)
        widget->RemovedFromManager(mWidgetManager);
    mWidgets.erase(it);
    widget->mParent = nullptr;
    MarkDirty();
}

bool WidgetContainer::HasWidget(const Widget* widget) const
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::RemoveAllWidgets(bool deleteWidgets)
{
    while (!mWidgets.empty()) {
        Widget* w = mWidgets.front();
        RemoveWidget(w);
        if (deleteWidgets)
            delete w;
    }
}

void WidgetContainer::AddedToManager(WidgetManager* manager)
{
    mWidgetManager = manager;
    for (Widget* child : mWidgets)
        child->AddedToManager(manager);
}

void WidgetContainer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
        child->RemovedFromManager(manager);
    if (manager)
        manager->DisableWidget(static_cast<Widget*>(this));
    mWidgetManager = nullptr;
}

void WidgetContainer::MarkDirty() { mDirty = true; }

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets)
        child->MarkAllDirty();
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

bool WidgetContainer::UpdateAll()
{
    if (mUpdateFlag)
        Update();
    bool dirty = mDirty;
    // Copy: an update may add or remove siblings.
    std::list<Widget*> children = mWidgets;
    for (Widget* child : children)
        if (HasWidget(child))
            dirty = child->UpdateAll() || dirty;
    return dirty;
}

void WidgetContainer::UpdateFAll(float fraction)
{
    if (mUpdateFlag)
        UpdateF(fraction);
    std::list<Widget*> children = mWidgets;
    for (Widget* child : children)
        if (HasWidget(child))
            child->UpdateFAll(fraction);
}

bool WidgetContainer::DrawAll(Graphics* g)
{
    Draw(g);
    mDirty = false;
    for (Widget* child : mWidgets) {
        if (!child->mVisible)
            continue;
        g->PushState();
        g->Translate(child->mX, child->mY);
        if (child->mClip)
            g->ClipRect(0, 0, child->mWidth, child->mHeight);
        child->DrawAll(g);
        g->PopState();
    }
    return true;
}

Widget* WidgetContainer::GetWidgetAt(int x, int y)
{
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it) {
        Widget* w = *it;
        if (!w->mVisible || !w->mMouseVisible || !w->Contains(x, y))
            continue;
        if (Widget* inner = w->GetWidgetAt(x - w->mX, y - w->mY))
            return inner;
        return w;
    }
    return nullptr;
}

} // namespace Brio
