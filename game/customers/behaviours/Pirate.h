#pragma once
// A pirate customer about to lose its last heart picks a neighbour and, after two
// countdowns (the first shown in its bubble), scares it away; its own patience is
// then refilled. PirateBase does the work; Pirate is the registered name.
// Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class PirateBase : public UniqueData
{
public:
    PirateBase() : PirateBase(L"PirateBase") {}
    explicit PirateBase(const std::wstring& name);
    PirateBase(const PirateBase& other);
    using UniqueData::Assign;
    virtual void Assign(const PirateBase& other);
    virtual void ChooseTarget();

    void OnTimer() override;
    // The scare.
    void Finish() override;
    bool Load(const TiXmlElement* element) override;
    void Notify() override { ChooseTarget(); }
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnChangeHearts(int delta) override;

    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }
    const Timeline& GetPatienceCountdown() const { return mPatienceCountdown; }
    const Timeline& GetKillCountdown() const { return mKillCountdown; }

private:
    void Bind();

    std::weak_ptr<Customer> mTarget;
    bool mTargetSet = false;
    Timeline mPatienceCountdown;
    Timeline mKillCountdown;
};

class Pirate : public PirateBase, public UDDummy<Pirate>
{
public:
    Pirate() : PirateBase(L"Pirate") {}
    Pirate(const Pirate& other) : PirateBase(other), UDDummy<Pirate>() {}
    using PirateBase::Assign;
    virtual void Assign(const Pirate& other) { PirateBase::Assign(other); }
};

} // namespace Brio
