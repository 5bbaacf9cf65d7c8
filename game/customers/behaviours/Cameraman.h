#pragma once
// A customer who films a neighbour shortly after entering (left preferred): at 0.3 s
// it turns to it with a sound, and when the countdown (half its shorter special
// animation) ends the filmed customer gains 5 hearts and is happy. The target is held
// weakly; one that went or left meanwhile gets nothing. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Cameraman : public UniqueData, public UDDummy<Cameraman>
{
public:
    Cameraman() = default;
    // Only the base fields: a copy films on its own entry.
    Cameraman(const Cameraman& other) : UniqueData(other), UDDummy<Cameraman>() {}
    virtual void Film();

    void OnTimer() override;
    bool Load(const TiXmlElement*) override { return true; }
    bool OnUpdate() override;
    bool OnEnter() override;

    const Timeline& GetFilmCountdown() const { return mFilmCountdown; }
    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }

private:
    Timeline mFilmCountdown;
    std::weak_ptr<Customer> mTarget;
};

} // namespace Brio
