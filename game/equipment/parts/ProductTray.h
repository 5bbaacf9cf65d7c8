#pragma once
// A tray that holds a product made at its station. The station's lists walk it here;
// the product itself, its work and its ready sounds come with the product stations.
// Depends on Tray.

#include "game/equipment/parts/Tray.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

class ProductTray : public Tray
{
public:
    explicit ProductTray(Equipment* owner) : Tray(owner) {}
    ProductTray(const ProductTray& other) : Tray(0) { AssignFrom(other); }

    void AssignFrom(const Tray& other) override
    {
        Tray::AssignFrom(other);
        if (auto* tray = dynamic_cast<const ProductTray*>(&other); tray && tray != this) {
            mForSale = tray->mForSale;
            mEnabled = tray->mEnabled;
        }
    }
    bool LoadFromXml(const TiXmlNode* node) override
    {
        if (const TiXmlElement* element = node ? node->ToElement() : nullptr)
            mForSale = ReadXmlBool(element, L"sell", false);
        return Tray::LoadFromXml(node);
    }
    void Update() override {}
    void Draw(Graphics*) override {}
    virtual bool IsForSale() const { return mForSale; }
    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    virtual bool IsEnabled() const { return mEnabled; }
    virtual bool IsWorking() const { return false; }
    virtual bool HasProduct() const { return false; }
    virtual bool HitTestIfOverAllowed(int, int) { return false; }
    virtual bool MouseDown(int, int, int) { return false; }

private:
    bool mForSale = false;
    bool mEnabled = false;
};

} // namespace Brio
