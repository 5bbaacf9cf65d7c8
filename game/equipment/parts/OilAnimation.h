#pragma once
// The animation a station shows while one of its trays cooks (oil in a pan). The
// station keeps, places, starts and stops them; one that cannot read its element is
// dropped, and this one reads none until the oil animations' pictures are built.

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;

class OilAnimation
{
public:
    OilAnimation() = default;
    OilAnimation(const OilAnimation&) = default;
    virtual ~OilAnimation() = default;

    virtual bool LoadFromXml(const TiXmlElement*) { return false; }
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual void Update() {}
    virtual void Draw(Graphics*) {}
    virtual void Start(int) {}
    virtual void Stop(int) {}
    // Rewound, stopped, back on animation 0.
    virtual void StopAll() {}
    virtual void SetPosition(float, float) {}
    virtual void SetX(float) {}
    virtual void SetY(float) {}
    virtual void ReloadImages() {}

protected:
    Equipment* mOwner = nullptr; // not owned
};

} // namespace Brio
