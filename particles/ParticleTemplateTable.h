#pragma once
// The application's preloaded particle templates, numbered 0 to 31, one XML description
// each ("<folder>/particleNN.xml"). A number outside the table or without a loadable
// file gives null; a refused file is named in a debug line and its slot stays empty.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "particles/ParticleSprite.h"
#include "particles/zelParticleSystem.h"

namespace Brio {

class ParticleTemplateTable
{
public:
    static constexpr int kSize = 32;

    explicit ParticleTemplateTable(ParticleImageLookup lookup, std::string folder = "Data/NewParticles");

    // Empties the table and loads every description there is; returns how many loaded.
    int Load();
    void Clear();

    Zel::zelParticleSystem* Get(int n) const;
    // A new system copied from template n (the caller owns it); null as Get is.
    std::unique_ptr<Zel::zelParticleSystem> Clone(int n) const;
    // The messages of the files the last Load refused.
    const std::vector<std::string>& Errors() const { return mErrors; }

private:
    ParticleSpriteCache mSprites;
    std::string mFolder;
    std::array<std::unique_ptr<Zel::zelParticleSystem>, kSize> mTemplates;
    std::vector<std::string> mErrors;
};

} // namespace Brio
