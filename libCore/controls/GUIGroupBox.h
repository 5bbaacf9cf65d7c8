#pragma once
// A positioned container of controls of its own.

#include "libCore/controls/ControlContainer.h"

namespace Brio {

class GUIGroupBox : public ControlContainer
{
public:
    explicit GUIGroupBox(int id) : ControlContainer(5), mId(id) {}

    int mId;
};

} // namespace Brio
