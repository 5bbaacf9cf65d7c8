#pragma once
// The base of the behaviours that aim at a neighbour while a patience countdown runs
// and act on it once: the target (held weakly, so a customer who leaves is let go), the
// countdown and whether the behaviour has acted. Depends on the attended-behaviour base.

#include "game/customers/behaviours/AttendedBehaviour.h"

#include <memory>

namespace Brio {

class AimingBehaviour : public AttendedBehaviour
{
public:
    using AttendedBehaviour::AttendedBehaviour;

    std::shared_ptr<Customer> GetTarget() const { return mTarget.lock(); }
    const Timeline& GetPatienceTimeline() const { return mPatienceTimeline; }
    bool HasActed() const { return mActed; }

protected:
    std::weak_ptr<Customer> mTarget;
    Timeline mPatienceTimeline;
    bool mActed = false;
};

} // namespace Brio
