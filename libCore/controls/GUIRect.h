#pragma once
// A filled rectangle control, optionally outlined; it repaints every update.

#include "libCore/controls/GUIBase.h"

namespace Brio {

class GUIRect : public GUIBase
{
public:
    explicit GUIRect(int id);
    void Update() override;
    void Draw(Graphics* g) override;

    bool mDrawOutline = false;
};

} // namespace Brio
