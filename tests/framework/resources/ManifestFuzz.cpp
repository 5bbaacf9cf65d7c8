// Fuzz target: resource manifests of any bytes, parsed twice into one manager (the
// second time as a redefinition), then counted and released.
#include "framework/resources/ResourceManager.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string InputFile()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/brio_manifest_fuzz_" + std::to_string(getpid()) +
           ".xml";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputFile();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Brio::ResourceManager resources(nullptr);
    resources.SetReplaceDefinedResources(size % 2 == 0);
    resources.SetSkipFailedImages(size % 3 == 0);
    resources.ParseResourceManifest(path);
    resources.ReparseResourceManifest(path);
    (void)resources.GetNumResources("");
    (void)resources.GetErrorText();
    resources.DeleteResources("");
    return 0;
}
