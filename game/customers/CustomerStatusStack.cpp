// The customer's state stack.
#include "game/customers/CustomerStatusStack.h"

#include "framework/app/commands/CommandListener.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"

namespace Brio {

namespace {

bool NeverTemporary(int state) { return state == 1 || state == 6 || state == 7 || state == 10; }

} // namespace

CustomerStatusStack::CustomerStatusStack(Customer* owner, const CustomerStatusStack* source) : mOwner(owner)
{
    if (source && source != this)
        mEntries = source->mEntries;
}

bool CustomerStatusStack::Push(int state, bool temporary)
{
    for (const Entry& entry : mEntries)
        if (entry.state == 10)
            return false;
    if (temporary && !NeverTemporary(state)) {
        if (mEntries.size() >= 2)
            mEntries.resize(1);
        mEntries.push_back(Entry{state, true});
        return true;
    }
    mEntries.clear();
    mEntries.push_back(Entry{state, false});
    return true;
}

void CustomerStatusStack::OnAnimationEnded()
{
    if (mEntries.empty())
        return;
    const int top = mEntries.back().state;
    if (mOwner)
        mOwner->FireStatusEnded(top);
    if (top == 3) {
        if (mOwner)
            mOwner->SetState(8, false);
        GetCommandListener().QueueCommands(L"tutorial_notify(customer_read_menu_finish)");
        return;
    }
    if (mEntries.back().temporary)
        mEntries.pop_back();
    if (!mEntries.empty()) {
        if (CustomerManagerHost* manager = GetCustomerManagerHost())
            manager->DeferAnimation(mOwner, mEntries.back().state);
    }
}

void CustomerStatusStack::Assign(const CustomerStatusStack& other)
{
    if (this != &other)
        mEntries = other.mEntries;
}

} // namespace Brio
