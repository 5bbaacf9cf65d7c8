#pragma once
// One half of a pair: it finds a present customer of the template named in
// "linkWith" that carries a Twiner without partner, waits (its bubble showing the
// wait, its serving refused) and then joins it as that one's child: a double
// customer with one bubble. Partners are held weakly. Depends on the behaviour base.

#include "framework/app/Timeline.h"
#include "game/customers/behaviours/UniqueData.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"

namespace Brio {

class Twiner : public UniqueData, public UDDummy<Twiner>
{
public:
    Twiner();
    Twiner(const Twiner& other);
    using UniqueData::Assign;
    virtual void Assign(const Twiner& other);
    virtual bool HasPartner() const { return !mPartner.expired(); }
    virtual bool TryPartner(const std::shared_ptr<Customer>& c);
    virtual void SetPartner(const std::shared_ptr<Customer>& c) { mPartner = c; }
    virtual void StartWaiting();
    virtual void HandOverBubble();
    virtual bool IsPresent(const Customer* c) const;
    virtual bool IsFree(const Customer* c) const;

    void OnTimer() override;
    void Attach(Customer* customer) override;
    // False without a "linkWith".
    bool Load(const TiXmlElement* element) override;
    bool OnUpdate() override;
    bool OnServe() override { return !mWait.IsRunning(); }
    bool OnEnter() override;

    const std::wstring& GetLinkWith() const { return mLinkWith; }
    std::shared_ptr<Customer> GetPartner() const { return mPartner.lock(); }
    const Timeline& GetWait() const { return mWait; }
    int GetHeartsGiven() const { return mHearts; }

private:
    Bubble* mBubble = nullptr; // not owned
    std::wstring mLinkWith;
    std::weak_ptr<Customer> mPartner;
    Timeline mWait;
    int32_t mHearts = 1;
};

} // namespace Brio
