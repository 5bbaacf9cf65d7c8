// XML particle descriptions from outside: read, and when accepted, run.
#include "particles/ParticleFiles.h"
#include "platform/system/DebugOutput.h"
#include "tests/particles/ParticleFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    Brio::ParticleParams params;
    std::string error;
    if (Brio::ReadParticleXml(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml", params, &error))
        Brio::fuzz::RunParams(params);
    return 0;
}
