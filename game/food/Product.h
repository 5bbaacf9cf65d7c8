#pragma once
// The base of everything the player carries and customers are served: a sprite with a
// price, a product name, a flag for the tray that holds it and an applied flag for a
// special cake decoration. Subclasses (Food, BakeryProduct) give equality its meaning.

#include "game/objects/ImageObject.h"

#include <string>

namespace Brio {

class SpecialCakeDecoration;

class Product : public ImageObject
{
public:
    Product();
    // Price, name and applied flag are copied; the tray flag starts false.
    Product(const Product& other);
    ~Product() override = default;

    void Draw(Graphics* g) override { ImageObject::Draw(g); }
    void Update() override { ImageObject::Update(); }

    virtual bool Equals(const Product& other) const;
    virtual bool NotEquals(const Product& other) const { return !Equals(other); }
    virtual float GetPrice() { return mPrice; }
    // The tray flag keeps its value.
    virtual void Assign(const Product& other);
    virtual bool SetFlag(bool flag) { return mFlag = flag; }
    virtual bool GetFlag() const { return mFlag; }
    virtual void SetProductName(const std::wstring& name) { mProductName = name; }
    virtual const std::wstring& GetProductName() const { return mProductName; }
    // Only a named product takes a decoration.
    virtual bool Apply(SpecialCakeDecoration* decoration);
    virtual bool IsApplied() const { return mApplied; }

protected:
    float mPrice = 0.0f;
    bool mFlag = false;
    std::wstring mProductName;
    bool mApplied = false;

private:
    Product& operator=(const Product&) = delete;
};

} // namespace Brio
