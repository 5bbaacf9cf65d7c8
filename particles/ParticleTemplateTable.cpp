#include "particles/ParticleTemplateTable.h"

#include <cstdio>

#include "particles/ParticleFiles.h"
#include "platform/system/DebugOutput.h"

namespace Brio {

ParticleTemplateTable::ParticleTemplateTable(ParticleImageLookup lookup, std::string folder)
    : mSprites(std::move(lookup)), mFolder(std::move(folder))
{
}

void ParticleTemplateTable::Clear()
{
    for (auto& slot : mTemplates)
        slot.reset();
}

int ParticleTemplateTable::Load()
{
    Clear();
    mErrors.clear();
    int loaded = 0;
    for (int n = 0; n < kSize; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/particle%02d.xml", n);
        const std::string path = mFolder + name;
        ParticleParams params;
        std::string error;
        ParticleFileResult result = LoadParticleXmlFile(path, params, &error);
        if (result == ParticleFileResult::Missing)
            continue;
        std::shared_ptr<ParticleSprite> sprite;
        if (result == ParticleFileResult::Loaded && !(sprite = mSprites.Get(params.mImageId))) {
            error = path + ": image " + params.mImageId + " is not a known resource";
            result = ParticleFileResult::Refused;
        }
        if (result == ParticleFileResult::Refused) {
            platform::DebugOutput("Particle template refused: " + error + "\n");
            mErrors.push_back(error);
            continue;
        }
        mTemplates[static_cast<size_t>(n)] = std::make_unique<Zel::zelParticleSystem>(params, std::move(sprite));
        ++loaded;
    }
    return loaded;
}

Zel::zelParticleSystem* ParticleTemplateTable::Get(int n) const
{
    if (n < 0 || n >= kSize)
        return nullptr;
    return mTemplates[static_cast<size_t>(n)].get();
}

std::unique_ptr<Zel::zelParticleSystem> ParticleTemplateTable::Clone(int n) const
{
    Zel::zelParticleSystem* templ = Get(n);
    return templ ? std::make_unique<Zel::zelParticleSystem>(*templ) : nullptr;
}

} // namespace Brio
