#pragma once
// The layers a scene is drawn as: a control container that also carries widgets
// placed on it at run time (the scene's dialogs) in front of its controls, and a
// cinema layer that plays cut-scene objects through a ZBuffer.

#include "framework/graphics/Point.h"
#include "libCore/ZBuffer.h"
#include "libCore/controls/ControlContainer.h"

#include <memory>
#include <vector>

namespace Brio {

class ACinema;

class Layer : public ControlContainer
{
public:
    Layer();
    ~Layer() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Resize(int x, int y, int width, int height) override;

    virtual void SetWidgetFlag(bool pause);
    // Follows a scroll of the scene; nothing without the scroll flag. The widget's own
    // move to a point stays as it is.
    using Widget::Move;
    virtual void Move(const IntPoint& offset);
    // Places a widget in front of the controls and of every widget placed before it;
    // nothing when it is already carried or the layer is in no manager.
    virtual void AddWidget(Widget* widget) override;
    virtual void RemoveWidget(Widget* widget) override;
    // Drops a carried widget that is already gone, without touching it.
    void ForgetWidget(const Widget* widget);

    // Rounds halves away from zero: (2.5, -2.5) moves by (3, -3).
    void ScrollBy(const FloatPoint& offset);
    const std::vector<Widget*>& GetCarriedWidgets() const { return mCarried; }

    bool mScroll = false;

private:
    void Place(Widget* widget);
    std::vector<Widget*> mCarried; // not owned
};

class CinemaLayer : public Layer
{
public:
    CinemaLayer();
    ~CinemaLayer() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    // One cut-scene object per child the factory knows; false for a null element.
    bool Load(const TiXmlElement* element) override { return LoadFromXml(element); }
    bool LoadFromXml(const TiXmlElement* element);
    void RemoveAllControls() override { Unload(); }
    void Unload();

    const std::vector<std::unique_ptr<ACinema>>& GetObjects() const { return mObjects; }

private:
    std::vector<std::unique_ptr<ACinema>> mObjects;
    ZBuffer mDrawList;
};

} // namespace Brio
