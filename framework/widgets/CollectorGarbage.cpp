#include "framework/widgets/CollectorGarbage.h"

#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

CollectorGarbage* CollectorGarbage::GetCollectorGarbage()
{
    static std::unique_ptr<CollectorGarbage> instance(new CollectorGarbage(WidgetManager::ApplicationManager()));
    return instance.get();
}

CollectorGarbage::CollectorGarbage(WidgetManager* manager)
{
    mVisible = false;
    if (manager)
        manager->AddWidget(this);
}

CollectorGarbage::~CollectorGarbage()
{
    for (Widget* widget : mWaiting)
        delete widget;
    mWaiting.clear();
    if (mParent)
        mParent->RemoveWidget(this);
}

void CollectorGarbage::Add(Widget* widget)
{
    if (widget && widget != this && std::find(mWaiting.begin(), mWaiting.end(), widget) == mWaiting.end())
        mWaiting.push_back(widget);
}

void CollectorGarbage::Update()
{
    Widget::Update();
    // Deleting may hand over more widgets; take the list first.
    std::vector<Widget*> waiting;
    waiting.swap(mWaiting);
    for (Widget* widget : waiting) {
        if (widget->mWidgetManager)
            mWaiting.push_back(widget);
        else
            delete widget;
    }
}

} // namespace Brio
