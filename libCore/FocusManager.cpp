#include "libCore/FocusManager.h"

#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Brio {

FocusManager::FocusManager()
    : mFocusList(std::make_unique<std::list<FocusEntry>>())
{
}

FocusManager::~FocusManager() = default;

std::list<FocusEntry>::iterator FocusManager::Find(Widget* widget)
{
    return std::find_if(mFocusList->begin(), mFocusList->end(),
        [widget](const FocusEntry& e) { return e.mWidget == widget; });
}

void FocusManager::PushFocus(Widget* widget, WidgetManager* manager)
{
    if (!widget)
        return;
    auto& list = *mFocusList;
    auto it = Find(widget);
    if (it != list.end()) {
        if (std::next(it) == list.end())
            return;
        FocusEntry& top = list.back();
        FocusEntry moved = *it;
        top.mReturnTo = moved.mReturnTo;
        moved.mReturnTo = top.mWidget;
        list.erase(it);
        list.push_back(moved);
    } else {
        FocusEntry entry;
        entry.mWidget = widget;
        entry.mReturnTo = list.empty() ? (manager ? manager->mFocusWidget : nullptr) : list.back().mWidget;
        list.push_back(entry);
    }
    if (manager)
        manager->SetFocus(widget);
}

void FocusManager::PopFocus(Widget* widget, WidgetManager* manager)
{
    auto& list = *mFocusList;
    auto it = Find(widget);
    if (!widget || it == list.end())
        return;
    Widget* returnTo = it->mReturnTo;
    for (FocusEntry& e : list)
        if (e.mReturnTo == widget)
            e.mReturnTo = returnTo;
    widget->LostFocus();
    list.erase(it);
    if (!manager)
        return;
    manager->SetFocus(list.empty() ? nullptr : list.back().mWidget);
}

void FocusManager::Clear()
{
    mFocusList->clear();
}

void FocusManager::ForgetFocusWidget(Widget* widget)
{
    if (!widget)
        return;
    auto& list = *mFocusList;
    auto it = Find(widget);
    Widget* returnTo = it != list.end() ? it->mReturnTo : nullptr;
    if (returnTo == widget)
        returnTo = nullptr;
    if (it != list.end())
        list.erase(it);
    for (FocusEntry& e : list)
        if (e.mReturnTo == widget)
            e.mReturnTo = returnTo;
}

} // namespace Brio
