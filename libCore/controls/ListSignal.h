#pragma once
// Marks the studio's list controls, so a caller can tell them from other widgets.

namespace Brio {

class ListSignal
{
public:
    virtual ~ListSignal() = default;
};

} // namespace Brio
