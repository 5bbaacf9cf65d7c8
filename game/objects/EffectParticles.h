#pragma once
// The particle system an effect drives: the few operations of the particle
// subsystem's zelParticleSystem that the effects use. The particle subsystem adapts
// its systems to this; an effect without one attached skips every particle call.

namespace Brio {

class Graphics;

class EffectParticles
{
public:
    virtual ~EffectParticles() = default;
    virtual void Stop(bool dropParticles) = 0;
    virtual void Restart(int mode) = 0;
    virtual void FireAt(float x, float y) = 0;
    virtual void MoveTo(float x, float y, bool moveParticles) = 0;
    virtual void Step(float dt) = 0;
    virtual void Render(Graphics* g) = 0;
    virtual int GetParticleCount() = 0;
};

} // namespace Brio
