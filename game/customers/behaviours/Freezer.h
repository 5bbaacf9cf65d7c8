#pragma once
// A customer who freezes a neighbour: it aims at the customer beside it (left
// preferred), the aim showing in its bubble; shortly before the aim runs out it
// starts its throw, and at the end the neighbour freezes. A Freezer that finds a
// smoked customer on entry thaws that one instead, gives it a heart and freezes
// nobody. Targets are held weakly. Depends on the behaviour base and the ice.

#include "game/customers/behaviours/AimingBehaviour.h"

namespace Brio {

class Freezer : public AimingBehaviour, public UDDummy<Freezer>
{
public:
    Freezer();
    Freezer(const Freezer& other);
    using UniqueData::Assign;
    virtual void Assign(const Freezer& other);
    virtual void ChooseTarget();
    virtual void BeginFreeze();
    virtual std::shared_ptr<Customer> FindSmokedCustomer() const;
    virtual void Unsmoke();

    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnEnter() override;
    bool OnCheerUp() override;

private:
    bool OnAttended() override;
    void Bind();

    bool mTargetSet = false;
    std::weak_ptr<Customer> mSmokedCustomer;
    bool mFoundSmoked = false;
    Timeline mUnsmokeTimeline;
    float mPatience = 0.0f;
    float mUnsmokeTime = 0.5f;
};

} // namespace Brio
