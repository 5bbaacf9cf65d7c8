#pragma once
// A full-screen widget that, while particles are enabled, moves the global particle
// effect with the mouse and draws it, lets the active screen draw its own cursor,
// and draws the software cursor into the frame when the display does not.

#include "framework/widgets/Widget.h"

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class MouseMoveEffect : public Widget
{
public:
    static constexpr int kHiddenCursor = 11;

    // The template is not kept: the widget has no particle system of its own.
    explicit MouseMoveEffect(const Zel::zelParticleSystem* particleTemplate = nullptr);
    ~MouseMoveEffect() override = default;

    void Update() override;
    void Draw(Graphics* g) override;
    void Enable();
    void Disable();
    bool IsMoving() const { return mMoving; }

    int mLastX = -1, mLastY = -1;
    bool mEnabled = true;
    bool mMoving = false;
};

} // namespace Brio
