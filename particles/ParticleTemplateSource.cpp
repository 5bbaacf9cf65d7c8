// The one installed source of particle templates.
#include "particles/ParticleTemplateSource.h"

#include "framework/app/UnsetHost.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

namespace {
ParticleTemplateSource* gSource = nullptr;
} // namespace

void SetParticleTemplateSource(ParticleTemplateSource* source) { gSource = source; }

ParticleTemplateSource* GetParticleTemplateSource() { return gSource; }

Zel::zelParticleSystem* FindParticleTemplate(int n)
{
    if (!gSource) {
        NoteUnsetHost("particle template source");
        return nullptr;
    }
    return gSource->GetParticleTemplate(n);
}

std::unique_ptr<Zel::zelParticleSystem> CloneParticleTemplate(int n)
{
    Zel::zelParticleSystem* templ = FindParticleTemplate(n);
    return templ ? std::make_unique<Zel::zelParticleSystem>(*templ) : nullptr;
}

} // namespace Brio
