#pragma once
// Where every part of the game finds the application's preloaded particle templates:
// screens, stations, foods, customers, the HUD, the heroine and the buttons' sparkles
// all ask this one source. The game application installs its own at start-up; tests
// install theirs. Without a source every template is missing and each caller skips
// its effect.

#include <memory>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}

class ParticleTemplateSource
{
public:
    virtual ~ParticleTemplateSource() = default;
    // Template number n, or null when there is none. The source keeps it.
    virtual Zel::zelParticleSystem* GetParticleTemplate(int n) = 0;
};

// Borrowed: the owner installs null before it goes.
void SetParticleTemplateSource(ParticleTemplateSource* source);
ParticleTemplateSource* GetParticleTemplateSource();

// Template n of the installed source; null without a source or such a template.
Zel::zelParticleSystem* FindParticleTemplate(int n);
// A new system copied from template n (the caller owns it); null as FindParticleTemplate.
std::unique_ptr<Zel::zelParticleSystem> CloneParticleTemplate(int n);

} // namespace Brio
