#pragma once
// A customer that, after waiting too long without getting anything, transforms and
// then turns every other eligible customer into the kind named by "mutateTo": each
// takes that kind's name, properties, animations and smoke, keeps its difficulty
// and hearts, gets the "MutantUniqueData" behaviours, a rebuilt order and the
// mutation effect. Depends on the behaviour base, the registry and the effects.

#include "game/customers/behaviours/AttendedBehaviour.h"

#include <deque>

namespace Brio {

class CustomerManagerHost;
class CustomerTemplate;

class Mutator : public AttendedBehaviour, public UDDummy<Mutator>
{
public:
    Mutator();
    Mutator(const Mutator& other);
    using UniqueData::Assign;
    virtual void Assign(const Mutator& other);
    virtual void ResolveTemplate();
    virtual void MutateAll();
    virtual bool Mutate(const std::shared_ptr<Customer>& customer, CustomerManagerHost* manager);
    static std::shared_ptr<Mutator> FindMutator(const Customer& customer);

    void OnTimer() override;
    bool Load(const TiXmlElement* element) override;
    void SetContext(Bubble* bubble) override;
    bool OnUpdate() override;
    bool OnEnter() override;
    bool OnCheerUp() override;
    bool OnTreat(const std::shared_ptr<Product>&) override;

    const std::wstring& GetMutateTo() const { return mMutateTo; }
    const std::deque<UniqueDataPtr>& GetMutantUniqueData() const { return mMutantUniqueData; }
    const Timeline& GetPatienceCountdown() const { return mPatienceCountdown; }
    const Timeline& GetActionCountdown() const { return mActionCountdown; }
    bool IsTransformed() const { return mTransformed; }

private:
    bool OnAttended() override;
    void Bind();
    void ReadMutantUniqueData(const TiXmlElement* element);
    void RestartPatience();

    std::wstring mMutateTo;
    std::shared_ptr<CustomerTemplate> mTemplate;
    Timeline mPatienceCountdown;
    Timeline mActionCountdown;
    std::deque<UniqueDataPtr> mMutantUniqueData;
    bool mTransformed = false;
};

} // namespace Brio
