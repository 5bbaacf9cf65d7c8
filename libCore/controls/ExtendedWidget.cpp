#include "libCore/controls/ExtendedWidget.h"

#include "framework/widgets/WidgetManager.h"

namespace Brio {

ExtendedWidget::ExtendedWidget(int kind)
    : mKind(kind)
{
}

ExtendedWidget::ExtendedWidget(const ExtendedWidget& other)
    : Widget(other)
    , mAlias(other.mAlias)
    , mName(other.mName)
    , mInManager(false) // a copy is in no tree
    , mKind(other.mKind)
    , mFinished(other.mFinished)
{
}

void ExtendedWidget::AddedToManager(WidgetManager* manager)
{
    mInManager = true;
    Widget::AddedToManager(manager);
}

void ExtendedWidget::RemovedFromManager(WidgetManager* manager)
{
    mInManager = false;
    Widget::RemovedFromManager(manager);
}

Widget* ExtendedWidget::PutInFrontOf(Widget* reference)
{
    if (mWidgetManager && mParent == mWidgetManager)
        mWidgetManager->PutInFront(this, reference);
    return this;
}

} // namespace Brio
