#pragma once
// A customer who freezes a neighbour: it aims at the customer beside it (left
// preferred), the aim showing in its bubble; shortly before the aim runs out it
// starts its throw, and at the end the neighbour freezes. A Freezer that finds a
// smoked customer on entry thaws that one instead, gives it a heart and freezes
// nobody. Targets are held weakly. Depends on the behaviour base and the ice.

#include "game/customers/behaviours/AttendedBehaviour.h"

namespace Brio {

class Freezer : public AttendedBehaviour, public UDDummy<Freezer>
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

    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }
    const Timeline& GetPatienceTimeline() const { return mPatienceTimeline; }
    bool HasActed() const { return mActed; }

private:
    bool OnAttended() override;
    void Bind();

    std::weak_ptr<Customer> mTarget;
    bool mTargetSet = false;
    Timeline mPatienceTimeline;
    bool mActed = false;
    std::weak_ptr<Customer> mSmokedCustomer;
    bool mFoundSmoked = false;
    Timeline mUnsmokeTimeline;
    float mPatience = 0.0f;
    float mUnsmokeTime = 0.5f;
};

} // namespace Brio
