#include "libCore/controls/Control.h"

#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlId.h"
#include "libCore/controls/ExtendedWidget.h"

#include <atomic>

namespace Brio {

int NextControlId()
{
    // Containers may be built on the screen-loading thread.
    static std::atomic<int> counter{0};
    return ++counter;
}

Control::Control(const std::wstring& name, int typeCode, int id, Widget* widget)
    : mName(name)
    , mTypeCode(typeCode)
    , mId(id)
    , mWidget(widget)
{
    if (widget)
        mOffset = IntPoint(widget->mX, widget->mY);
}

Control::Control(const Control& other)
    : mName(other.mName)
    , mTypeCode(other.mTypeCode)
    , mId(other.mId)
{
    if (other.mWidget) {
        mWidget = std::make_unique<Widget>(*other.mWidget);
        mOffset = IntPoint(mWidget->mX, mWidget->mY);
    }
}

Control::~Control()
{
    // Children first: their widgets may sit in the same manager.
    mChildren.clear();
    mWidget.reset(); // a widget leaves its tree as it goes
}

void Control::AddToManager(WidgetManager* manager)
{
    if (mWidget && manager)
        manager->AddWidget(mWidget.get());
    for (auto& child : mChildren)
        child->AddToManager(manager);
}

void Control::RemoveFromManager(WidgetManager* manager)
{
    if (mWidget && manager)
        manager->RemoveWidget(mWidget.get());
    for (auto& child : mChildren)
        child->RemoveFromManager(manager);
}

void Control::Reposition(int x, int y, int width, int height)
{
    if (mWidget) {
        Widget& w = *mWidget;
        if (mCenterPending)
            w.Resize(x + mOffset.mX - w.mWidth / 2, y + mOffset.mY - w.mHeight / 2, w.mWidth, w.mHeight);
        else
            w.Resize(x + mOffset.mX, y + mOffset.mY, w.mWidth, w.mHeight);
    }
    for (auto& child : mChildren)
        child->Reposition(x, y, width, height);
}

void Control::Offset(const IntPoint& delta)
{
    if (mWidget) {
        mWidget->mX += delta.mX;
        mWidget->mY += delta.mY;
    }
    for (auto& child : mChildren)
        child->Offset(delta);
}

void Control::SetVisible(bool visible)
{
    if (mWidget)
        mWidget->SetVisible(visible);
    for (auto& child : mChildren)
        child->SetVisible(visible);
}

Widget* Control::GetTopWidget()
{
    if (!mChildren.empty())
        return mChildren.back()->GetTopWidget();
    if (auto* extended = dynamic_cast<ExtendedWidget*>(mWidget.get()))
        return extended->GetTopWidget();
    return mWidget.get();
}

Widget* Control::PutInFrontOf(Widget* reference)
{
    Widget* result = reference;
    if (auto* extended = dynamic_cast<ExtendedWidget*>(mWidget.get())) {
        result = extended->PutInFrontOf(reference);
    } else if (mWidget) {
        if (mWidget->mWidgetManager)
            mWidget->mWidgetManager->PutInFront(mWidget.get(), reference);
        result = mWidget.get();
    }
    for (auto& child : mChildren)
        result = child->PutInFrontOf(result);
    return result;
}

} // namespace Brio
