#pragma once
// A customer who dislikes customers of one kind (a template name, any letter case):
// set down next to one it loses hearts, picked up from there it gets them back, and
// its disliked neighbours are asked in turn (events 12 and 13). Its list is rebuilt
// before each use and holds the neighbours weakly; leaving or gone, it keeps no list.
// Depends on the behaviour base and the manager's neighbours.

#include "game/customers/behaviours/BehaviourHelpers.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

#include <vector>

namespace Brio {

class Disliker : public UniqueData, public UDDummy<Disliker>
{
public:
    Disliker() : UniqueData(L"Disliker") {}
    // Name and value are copied; the list starts empty.
    Disliker(const Disliker& other) : UniqueData(other), UDDummy<Disliker>() { Assign(other); }
    using UniqueData::Assign;
    virtual void Assign(const Disliker& other);
    virtual void FindDisliked();

    void OnTimer() override {}
    void Attach(Customer* customer) override;
    // False for a null element; "name" and "value" (0 when missing).
    bool Load(const TiXmlElement* element) override;
    void Notify() override { FindDisliked(); }
    bool OnEvent10() override;
    bool OnEvent11() override;
    bool OnEvent12() override;
    bool OnEvent13() override;

    const std::wstring& GetDislikedName() const { return mName; }
    int GetValue() const { return mValue; }
    std::vector<std::shared_ptr<Customer>> GetDisliked() const;

private:
    std::wstring mName;
    int mValue = 0;
    std::vector<std::weak_ptr<Customer>> mDisliked;
    BehaviourSourcePtr mSource;
};

} // namespace Brio
