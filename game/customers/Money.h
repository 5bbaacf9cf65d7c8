#pragma once
// The money pile a served customer leaves on its seat: its picture grows with the
// amount, it lights up under the cursor and a click on it hands the money over.

#include "game/objects/ImageObject.h"

#include <memory>

namespace Brio {

class Customer;

class Money : public ImageObject
{
public:
    Money(float amount, float tip);
    // The sprite, amount and tip; no owner.
    Money(const Money& other);
    Money& operator=(const Money&) = delete;
    ~Money() override = default;

    bool MouseDown(int x, int y, int button, int clicks) override;
    // Highlights the pile under the cursor; never claims the hover.
    bool HitTestIfOverAllowed(int x, int y) override;

    virtual void Assign(const Money& other);
    virtual void SetOwner(Customer* owner);
    virtual Customer* GetOwner() const { return mOwner; }
    virtual bool Click(int x, int y, int button);
    virtual float GetAmount() const { return mAmount; }
    virtual float GetTip() const { return mTip; }
    // Picture 0 (normal) and 1 (highlighted) by the amount; false when one is missing.
    virtual bool LoadImages();
    // No play screen of this game is first-person, so there is nothing to bind.
    virtual void BindScreen() {}

private:
    float mAmount;
    float mTip;
    Customer* mOwner = nullptr; // not owned: the customer owns the pile
};

using MoneyPtr = std::shared_ptr<Money>;

} // namespace Brio
