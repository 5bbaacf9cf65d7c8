#pragma once
// The effects' particle interface over one particle system of the particle subsystem:
// the game hands an effect a copy of an application template
// (GameApp::CloneParticleTemplate) wrapped in this, and the wrapper owns the copy.

#include "game/objects/EffectParticles.h"

#include <memory>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class ZelEffectParticles : public EffectParticles
{
public:
    explicit ZelEffectParticles(std::unique_ptr<Zel::zelParticleSystem> system);
    ~ZelEffectParticles() override;

    // Null when there is no system to wrap (a template the table does not hold).
    static std::unique_ptr<ZelEffectParticles> Wrap(std::unique_ptr<Zel::zelParticleSystem> system);

    void Stop(bool dropParticles) override;
    void Restart(int mode) override;
    void FireAt(float x, float y) override;
    void MoveTo(float x, float y, bool moveParticles) override;
    void Step(float dt) override;
    void Render(Graphics* g) override;
    int GetParticleCount() override;

    Zel::zelParticleSystem& System() { return *mSystem; }

private:
    std::unique_ptr<Zel::zelParticleSystem> mSystem;
};

} // namespace Brio
