#pragma once
// A customer who, with a Stuntman seated beside it, counts down in its bubble, turns to
// it with a sound at its cue and at the end lets it perform; both gain 5 hearts, once
// per Fireman. The target is held weakly and checked before each use: a target that
// went or left cancels the cue, and the Fireman may act on a later one. Depends on the
// behaviour base and Stuntman.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Stuntman;

class Fireman : public UniqueData, public UDDummy<Fireman>
{
public:
    Fireman();
    Fireman(const Fireman& other);
    using UniqueData::Assign;
    virtual void Assign(const Fireman& other);
    virtual void FaceTarget();
    static std::shared_ptr<Stuntman> FindStuntman(const Customer& customer);

    void OnTimer() override;
    // False for a null element; "patience" (0 when missing) is the countdown.
    bool Load(const TiXmlElement* element) override;
    void Notify() override;
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnEnter() override;

    const Timeline& GetCountdown() const { return mCountdown; }
    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }
    bool HasActed() const { return mDone; }
    float GetPatience() const { return mPatience; }

private:
    void Bind();

    Timeline mCountdown;
    std::weak_ptr<Customer> mTarget;
    bool mDone = false;
    float mPatience = 0.0f;
};

} // namespace Brio
