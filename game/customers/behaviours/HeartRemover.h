#pragma once
// A customer who, about to drop to one heart, starts a countdown (announced, not
// shown); when it ends every other available customer loses a number of hearts. Any
// other change of its hearts disarms it. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class HeartRemover : public UniqueData, public UDDummy<HeartRemover>
{
public:
    HeartRemover() : UniqueData(L"HeartRemover") { Bind(); }
    HeartRemover(const HeartRemover& other) : UniqueData(other), UDDummy<HeartRemover>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const HeartRemover& other);

    void OnTimer() override;
    // "hearts" (1) and "patience" (0) when missing; always true.
    bool Load(const TiXmlElement* element) override;
    bool OnUpdate() override;
    bool OnChangeHearts(int delta) override;

    int GetHearts() const { return mHearts; }
    const Timeline& GetCountdown() const { return mCountdown; }

private:
    void Bind() { mCountdown.mCallback = [this] { OnTimer(); }; }

    int mHearts = 1;
    Timeline mCountdown;
};

} // namespace Brio
