#pragma once
// The common base of the studio's simple controls: a widget that keeps its id.

#include "framework/widgets/Widget.h"

namespace Brio {

class GUIBase : public Widget
{
public:
    explicit GUIBase(int id) : mId(id) {}
    int GetId() const { return mId; }

    int mId;
};

} // namespace Brio
