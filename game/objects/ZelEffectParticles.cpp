// The effects' particle interface over a particle system copy.
#include "game/objects/ZelEffectParticles.h"

#include "particles/zelParticleSystem.h"

namespace Brio {

ZelEffectParticles::ZelEffectParticles(std::unique_ptr<Zel::zelParticleSystem> system)
    : mSystem(std::move(system))
{
}

ZelEffectParticles::~ZelEffectParticles() = default;

std::unique_ptr<ZelEffectParticles> ZelEffectParticles::Wrap(std::unique_ptr<Zel::zelParticleSystem> system)
{
    if (!system)
        return nullptr;
    return std::make_unique<ZelEffectParticles>(std::move(system));
}

void ZelEffectParticles::Stop(bool dropParticles) { mSystem->Stop(dropParticles); }

void ZelEffectParticles::Restart(int mode) { mSystem->Restart(mode); }

void ZelEffectParticles::FireAt(float x, float y) { mSystem->FireAt(x, y); }

void ZelEffectParticles::MoveTo(float x, float y, bool moveParticles) { mSystem->MoveTo(x, y, moveParticles); }

void ZelEffectParticles::Step(float dt) { mSystem->Step(dt); }

void ZelEffectParticles::Render(Graphics* g) { mSystem->Render(g); }

int ZelEffectParticles::GetParticleCount() { return mSystem->GetParticleCount(); }

} // namespace Brio
