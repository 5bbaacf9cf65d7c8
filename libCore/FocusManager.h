#pragma once
// The focus list: widgets that took the keyboard focus in turn (dialogs, the
// console), each with the widget the focus goes back to when it leaves.
// Depends on framework/widgets.

#include <list>
#include <memory>

namespace Brio {

class Widget;
class WidgetManager;

struct FocusEntry
{
    Widget* mWidget = nullptr;   // not owned
    Widget* mReturnTo = nullptr; // not owned
};

class FocusManager
{
public:
    FocusManager();
    virtual ~FocusManager();

    void PushFocus(Widget* widget, WidgetManager* manager);
    void PopFocus(Widget* widget, WidgetManager* manager);
    void Clear();
    // A widget about to be destroyed leaves the list without moving the focus, and
    // no entry returns to it any more.
    void ForgetFocusWidget(Widget* widget);

    const std::list<FocusEntry>& GetFocusList() const { return *mFocusList; }

private:
    std::list<FocusEntry>::iterator Find(Widget* widget);

    std::unique_ptr<std::list<FocusEntry>> mFocusList;
};

} // namespace Brio
