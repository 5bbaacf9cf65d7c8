#pragma once
// The glass-door oven part of a station: it bakes a food behind its glass and hands it
// to the waiting customer. The station steps and draws it in two layers; it reads no
// element until the glass-door oven is built, so no station has one yet.

#include <memory>

class TiXmlElement;

namespace Brio {

class Equipment;
class Food;
class Graphics;

class POvenDoor
{
public:
    POvenDoor() = default;
    POvenDoor(const POvenDoor&) = default;
    virtual ~POvenDoor() = default;

    virtual bool LoadFromXml(const TiXmlElement*) { return false; }
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual void Update() {}
    virtual void DrawBack(Graphics*) {}
    virtual void DrawFront(Graphics*) {}
    virtual void ReloadImages() {}
    // True when it takes the food and starts baking.
    virtual bool PutFood(const std::shared_ptr<Food>&) { return false; }
    virtual std::shared_ptr<Food> GetFood() const { return nullptr; }

protected:
    Equipment* mOwner = nullptr; // not owned
};

} // namespace Brio
