#pragma once
// A customer to be attended first: from its entry a countdown runs in its bubble,
// another once it has its menu; when one runs out every other waiting customer is
// locked until the Vip gets an item, a treat or the menu. The customers it locked are
// held weakly, so unlocking never reaches one that has gone. Depends on the behaviour
// base, the customer's lock and the bubble's countdown display.

#include "game/customers/behaviours/AttendedBehaviour.h"

#include <vector>

namespace Brio {

class Vip : public AttendedBehaviour, public UDDummy<Vip>
{
public:
    Vip();
    Vip(const Vip& other);
    ~Vip() override;
    using UniqueData::Assign;
    virtual void Assign(const Vip& other);
    virtual void LockOthers();
    virtual void UnlockOthers();
    virtual bool IsLocking() const { return mLocking; }
    // Locks one customer for this Vip (a customer that comes while the lock is in force).
    void LockCustomer(Customer& customer);

    void Step() override;
    void OnTimer() override {}
    void Attach(Customer* customer) override;
    // False for a null element; negative times give a countdown of 0.
    bool Load(const TiXmlElement* element) override;
    void SetDone() override;
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnGiveMenu() override;
    bool OnEnter() override;
    bool OnCheerUp() override;

    const Timeline& GetCountdownBeforeMenu() const { return mCountdownBeforeMenu; }
    const Timeline& GetCountdownAfterMenu() const { return mCountdownAfterMenu; }
    bool IsMenuGiven() const { return mMenuGiven; }

private:
    bool OnAttended() override;
    void Bind();
    void StopCountdowns();
    void RestartCountdowns();

    float mTimeBeforeMenu = 1.0f;
    float mTimeAfterMenu = 1.0f;
    bool mMenuGiven = false;
    Timeline mCountdownBeforeMenu;
    Timeline mCountdownAfterMenu;
    bool mLocking = false;
    std::vector<std::weak_ptr<Customer>> mLocked;
};

} // namespace Brio
