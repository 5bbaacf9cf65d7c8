// Binary effect files from outside: read, and when accepted, written back to the very
// same bytes and run.
#include "particles/ParticleFiles.h"
#include "tests/particles/ParticleFuzzRun.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Brio::ParticleEffectData effect;
    std::string error;
    if (!Brio::ReadParticleEffect(data, size, "fuzz.psi", effect, &error))
        return 0;
    std::vector<uint8_t> again = Brio::WriteParticleEffect(effect);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        std::abort(); // an accepted file must write back unchanged
    for (const Brio::ParticleParams& params : effect.mEmitters)
        Brio::fuzz::RunParams(params);
    return 0;
}
