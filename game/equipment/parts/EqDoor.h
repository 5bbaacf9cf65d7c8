#pragma once
// The doors of a station (an oven door, the flower machine's two-leaf door). The
// station keeps, copies, steps and draws them; a door that cannot read its element is
// dropped, and these read none until the oven and flower machine parts are built.

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;

class EqDoor
{
public:
    EqDoor() = default;
    EqDoor(const EqDoor&) = default;
    virtual ~EqDoor() = default;

    virtual bool LoadFromXml(const TiXmlElement*) { return false; }
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    Equipment* GetOwner() const { return mOwner; }
    virtual void Update() {}
    virtual void Draw(Graphics*) {}
    virtual void SetHoldIndex(int) {}
    virtual void SetHoldIndexQuiet(int) {}
    virtual bool IsHolding() const { return false; }
    virtual void ReloadImages() {}

protected:
    Equipment* mOwner = nullptr; // not owned
};

class FlowermateDoor : public EqDoor
{
public:
    FlowermateDoor() = default;
    FlowermateDoor(const FlowermateDoor&) = default;
};

} // namespace Brio
