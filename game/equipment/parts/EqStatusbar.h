#pragma once
// A status bar that shows the progress of a station's work. The station keeps, copies,
// steps and draws its bars; a bar that cannot read its element is dropped, and this
// one reads none until the bars' own pictures come with the product stations.

#include <string>

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;

class EqStatusbar
{
public:
    EqStatusbar() = default;
    EqStatusbar(const EqStatusbar&) = default;
    virtual ~EqStatusbar() = default;

    virtual bool LoadFromXml(const TiXmlElement*) { return false; }
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual void Update() {}
    virtual void Draw(Graphics*) {}
    virtual void Start(const std::wstring&) {}
    virtual void Stop() {}
    virtual void ReloadImages() {}

protected:
    Equipment* mOwner = nullptr; // not owned
};

} // namespace Brio
