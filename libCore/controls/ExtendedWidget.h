#pragma once
// The studio's widget base: a name, whether the widget is in a manager, a finished
// flag for short-lived effect widgets, and placement in front of another widget (so
// that groups of top-level widgets can be stacked). Depends on framework/widgets.

#include "framework/widgets/Widget.h"

#include <string>

namespace Brio {

class ExtendedWidget : public Widget
{
public:
    // Kinds: 1 layer or plain container, 2 dialog, 3 effect, 4 scene, 5 group box or
    // tab control, 6 timer.
    explicit ExtendedWidget(int kind);
    ExtendedWidget(const ExtendedWidget& other);

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    virtual void SetName(const std::wstring& name) { mName = name; }
    virtual bool IsInManager() const { return mInManager; }
    // Returns the front-most widget placed, for stacking the next group after it.
    virtual Widget* PutInFrontOf(Widget* reference);
    virtual Widget* GetTopWidget() { return this; }

    const std::wstring& GetName() const { return mName; }
    int GetKind() const { return mKind; }
    virtual void Finish() { mFinished = true; }
    bool IsFinished() const { return mFinished; }

    std::wstring mAlias;
    std::wstring mName;
    bool mInManager = false;
    int mKind;
    bool mFinished = false;
};

} // namespace Brio
