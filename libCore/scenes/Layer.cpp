#include "libCore/scenes/Layer.h"

#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/Cinema.h"
#include "libCore/scenes/CinemaFactory.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace Brio {

Layer::Layer() : ControlContainer(1) {}

Layer::~Layer() = default;

void Layer::Place(Widget* widget)
{
    mWidgetManager->WidgetContainer::AddWidget(widget);
    Widget* anchor = GetTopWidget();
    for (auto it = mCarried.rbegin(); it != mCarried.rend(); ++it) {
        if (*it == widget || (*it)->mParent != mWidgetManager)
            continue;
        auto* extended = dynamic_cast<ExtendedWidget*>(*it);
        anchor = extended ? extended->GetTopWidget() : *it;
        break;
    }
    if (auto* extended = dynamic_cast<ExtendedWidget*>(widget))
        extended->PutInFrontOf(anchor);
    else
        mWidgetManager->PutInFront(widget, anchor);
}

void Layer::AddWidget(Widget* widget)
{
    if (!widget || !mWidgetManager || std::find(mCarried.begin(), mCarried.end(), widget) != mCarried.end())
        return;
    Place(widget);
    mCarried.push_back(widget);
}

void Layer::RemoveWidget(Widget* widget)
{
    auto it = std::find(mCarried.begin(), mCarried.end(), widget);
    if (it == mCarried.end())
        return;
    if (mWidgetManager)
        mWidgetManager->WidgetContainer::RemoveWidget(widget);
    mCarried.erase(std::find(mCarried.begin(), mCarried.end(), widget));
}

void Layer::ForgetWidget(const Widget* widget)
{
    mCarried.erase(std::remove(mCarried.begin(), mCarried.end(), widget), mCarried.end());
}

// Carried widgets are top-level widgets of the manager; they leave with the layer and
// come back in front of its controls, never listed in two containers at once.
void Layer::AddedToManager(WidgetManager* manager)
{
    ControlContainer::AddedToManager(manager);
    if (!mWidgetManager)
        return;
    for (Widget* widget : mCarried)
        if (!widget->mParent)
            Place(widget);
}

void Layer::RemovedFromManager(WidgetManager* manager)
{
    for (Widget* widget : mCarried)
        if (manager && widget->mParent == manager)
            manager->WidgetContainer::RemoveWidget(widget);
    ControlContainer::RemovedFromManager(manager);
}

void Layer::Resize(int x, int y, int width, int height)
{
    for (Widget* widget : mCarried) {
        widget->mX += x;
        widget->mY += y;
    }
    ControlContainer::Resize(x, y, width, height);
}

void Layer::Move(const IntPoint& offset)
{
    if (!mScroll)
        return;
    for (Widget* widget : mCarried) {
        widget->mX += offset.mX;
        widget->mY += offset.mY;
    }
    OffsetControls(offset);
}

void Layer::ScrollBy(const FloatPoint& offset)
{
    IntPoint rounded;
    rounded.mX = static_cast<int>(std::lround(offset.mX));
    rounded.mY = static_cast<int>(std::lround(offset.mY));
    Move(rounded);
}

void Layer::SetWidgetFlag(bool pause)
{
    for (Widget* widget : mCarried) {
        // A dialog's effect plays on: a modal dialog pauses the scene as it arrives,
        // and its slide-in paused would leave it stuck where it started.
        if (auto* extended = dynamic_cast<ExtendedWidget*>(widget); extended && extended->GetKind() == 3)
            continue;
        widget->mWidgetFlagsMod.PauseUpdates(pause);
    }
    PauseUpdates(pause);
}

CinemaLayer::CinemaLayer() = default;

CinemaLayer::~CinemaLayer()
{
    Unload();
}

bool CinemaLayer::LoadFromXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (auto object = GetCinemaFactory().Create(child))
            mObjects.push_back(std::move(object));
    return true;
}

void CinemaLayer::AddedToManager(WidgetManager* manager)
{
    for (auto& object : mObjects)
        mDrawList.Insert(object.get());
    Layer::AddedToManager(manager);
}

void CinemaLayer::RemovedFromManager(WidgetManager* manager)
{
    mDrawList.Clear();
    Layer::RemovedFromManager(manager);
}

void CinemaLayer::Update()
{
    mDrawList.Update(0.13f);
    MarkDirty();
}

void CinemaLayer::Draw(Graphics* g)
{
    mDrawList.Draw(g);
}

void CinemaLayer::Unload()
{
    mDrawList.Clear();
    mObjects.clear();
    ControlContainer::RemoveAllControls();
}

} // namespace Brio
