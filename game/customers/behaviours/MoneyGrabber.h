#pragma once
// A customer who takes the money pile a neighbour left behind: it aims at the pile
// (the aim shows in its bubble), reaches for it and takes it; the player loses that
// money and the grabber's patience is refilled. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class MoneyGrabber : public UniqueData, public UDDummy<MoneyGrabber>
{
public:
    MoneyGrabber();
    MoneyGrabber(const MoneyGrabber& other);
    using UniqueData::Assign;
    virtual void Assign(const MoneyGrabber& other);
    virtual void ChooseTarget();
    virtual bool IsValidTarget(const Customer* customer) const;

    void OnTimer() override;
    void Finish() override;
    bool Load(const TiXmlElement* element) override;
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnGiveOrderItem(const FoodPtr&) override;
    bool OnGiveMenu() override;
    bool OnCheerUp() override;
    bool OnTreat(const std::shared_ptr<Product>&) override;

    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }
    const Timeline& GetGrab() const { return mGrab; }
    const Timeline& GetLeftGrab() const { return mLeftGrab; }
    const Timeline& GetRightGrab() const { return mRightGrab; }

private:
    void Bind();

    std::weak_ptr<Customer> mTarget;
    Timeline mLeftGrab;
    Timeline mRightGrab;
    Timeline mGrab;
};

} // namespace Brio
