#pragma once
// The automatic server's icon as the customer manager holds it: taken off the screen
// when dropped, one use of its server when a customer is served with it. A header of
// its own, so that the customers reach it without the rest of the equipment.

namespace Brio {

class HeldServerIcon
{
public:
    virtual ~HeldServerIcon() = default;
    virtual void RemoveFromScreen() = 0;
    virtual void NotifyUsed() = 0;
};

} // namespace Brio
