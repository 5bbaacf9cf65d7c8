#pragma once
// A customer's animation state: a base state with at most one temporary state above
// it. A temporary reaction falls back to the base when its animation ends; state 10
// (gone) is final. Shared by the two customers of a double customer.

#include <deque>
#include <memory>

namespace Brio {

class Customer;

class CustomerStatusStack
{
public:
    struct Entry
    {
        int state = 13;
        bool temporary = false;
    };

    // Copies the source's entries (none without a source).
    explicit CustomerStatusStack(Customer* owner, const CustomerStatusStack* source = nullptr);
    virtual ~CustomerStatusStack() = default;

    // False, and nothing changes, once state 10 is anywhere on the stack.
    virtual bool Push(int state, bool temporary);
    virtual int GetState() const { return mEntries.empty() ? 13 : mEntries.back().state; }
    virtual int GetBaseState() const { return mEntries.empty() ? 13 : mEntries.front().state; }
    virtual void OnAnimationEnded();
    virtual void Assign(const CustomerStatusStack& other);

    const std::deque<Entry>& GetEntries() const { return mEntries; }
    Customer* GetOwner() const { return mOwner; }

private:
    Customer* mOwner; // not owned: the customer owns the stack
    std::deque<Entry> mEntries;
};

using CustomerStatusStackPtr = std::shared_ptr<CustomerStatusStack>;

} // namespace Brio
