#pragma once
// A customer who smokes a neighbour: it aims at the customer beside it (left
// preferred), throws with its special animation when the aim runs out, and "action"
// seconds later the neighbour is smoked. On entry it melts the first frozen customer
// and gives it a heart, which lands as soon as the ice has melted. Throws once. Depends on the behaviour base and the smoke.

#include "game/customers/behaviours/AimingBehaviour.h"

namespace Brio {

class Ninja : public AimingBehaviour, public UDDummy<Ninja>
{
public:
    Ninja();
    Ninja(const Ninja& other);
    using UniqueData::Assign;
    virtual void Assign(const Ninja& other);
    virtual void ChooseTarget();
    virtual void SmokeTarget();
    virtual std::shared_ptr<Customer> FindFrozenCustomer() const;

    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    void Notify() override { ChooseTarget(); }
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnEnter() override;
    bool OnCheerUp() override;

    const Timeline& GetActionTimeline() const { return mActionTimeline; }
    // The customer whose ice this Ninja melted and who still waits for its heart.
    std::shared_ptr<Customer> GetThawed() const { return mThawed.lock(); }

private:
    bool OnAttended() override;
    void Bind();
    void GiveThawedHeart();

    std::weak_ptr<Customer> mThawed;
    Timeline mActionTimeline;
};

} // namespace Brio
