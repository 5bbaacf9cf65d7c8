#pragma once
// The base of every special-customer behaviour: a name, a small countdown with three
// flags, and 18 handlers that follow the owner's delegate events and may veto them
// (the defaults never do). Handlers are bound weakly: once the behaviour is gone or
// detached from its owner, its listeners answer true and are dropped.
// Depends on the customer, its delegate and its bubble.

#include <deque>
#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Bubble;
class Customer;
class Food;
class Graphics;
class Product;
class Timeline;

class UniqueData : public std::enable_shared_from_this<UniqueData>
{
public:
    using FoodPtr = std::shared_ptr<Food>;

    UniqueData() = default;
    explicit UniqueData(const std::wstring& name) : mName(name) {}
    // Copies everything but the context, which the new customer's bubble sets.
    UniqueData(const UniqueData& other);
    UniqueData& operator=(const UniqueData&) = delete;
    virtual ~UniqueData();

    virtual void Assign(const UniqueData& other);
    virtual void Step();
    virtual void Reset();
    virtual void Activate();
    virtual void Deactivate() { mActive = false; }
    virtual bool IsActive() const { return mActive; }
    virtual void OnTimer() = 0;
    virtual void Finish() { mFinished = true; }
    virtual void SetDuration(float duration);
    virtual const std::wstring& GetName() const { return mName; }
    virtual float GetDuration() const { return mDuration; }
    virtual float GetElapsed() const { return mElapsed; }
    virtual void Attach(Customer* customer);
    virtual bool IsFinished() const { return mFinished; }
    virtual bool Load(const TiXmlElement* element) = 0;
    virtual void SetDone() { mDone = true; }
    virtual bool IsDone() const { return mDone; }
    virtual void Notify() {}
    virtual bool Reenter() { return OnEnter(); }
    virtual void SetContext(Bubble* bubble) { mContext = bubble; }
    virtual void RefreshFpsCustomers();

    // The handlers of events 1 to 18.
    virtual bool OnDraw(Graphics*) { return true; }
    virtual bool OnUpdate() { return true; }
    virtual bool OnAddOrderItem(const std::deque<FoodPtr>&) { return true; }
    virtual bool OnGiveOrderItem(const FoodPtr&) { return true; }
    virtual bool OnMouseDown(int, int, int, int) { return true; }
    virtual bool OnServe() { return true; }
    virtual bool OnTakeMoney() { return true; }
    virtual bool OnGiveMenu() { return true; }
    virtual bool OnEnter() { return true; }
    virtual bool OnEvent10() { return true; }
    virtual bool OnEvent11() { return true; }
    virtual bool OnEvent12() { return true; }
    virtual bool OnEvent13() { return true; }
    virtual bool OnReact(int, const std::wstring&) { return true; }
    virtual bool OnCheerUp() { return true; }
    virtual bool OnStatusEnded(int) { return true; }
    virtual bool OnTreat(const std::shared_ptr<Product>&) { return true; }
    virtual bool OnChangeHearts(int) { return true; }

    // The owner drops this behaviour: its countdown leaves the bubble when it is
    // this one's, and its listeners stop answering for it.
    void ReleaseOwner();
    bool IsDetached() const { return mDetached; }
    Customer* GetOwner() const { return mOwner; }
    Bubble* GetContext() const { return mContext; }

protected:
    // Shows the countdown in the bubble and remembers it as this behaviour's own.
    void ShowTimeline(Bubble* bubble, Timeline* timeline);

    std::wstring mName;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    Customer* mOwner = nullptr; // not owned: the customer owns its behaviours
    bool mActive = false;
    bool mFinished = false;
    bool mDone = false;
    Bubble* mContext = nullptr; // not owned
    Timeline* mShownTimeline = nullptr;
    bool mAttached = false;
    bool mDetached = false;
};

using UniqueDataPtr = std::shared_ptr<UniqueData>;

} // namespace Brio
