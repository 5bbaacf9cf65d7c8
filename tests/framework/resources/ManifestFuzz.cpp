// Fuzz target: resource manifests of any bytes, parsed twice into one manager (the
// second time as a redefinition), then counted and released.
#include "framework/resources/ResourceManager.h"

#include <cstdint>

#include "tests/framework/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInputFile input("brio_manifest_fuzz_", data, size);
    Brio::ResourceManager resources(nullptr);
    resources.SetReplaceDefinedResources(size % 2 == 0);
    resources.SetSkipFailedImages(size % 3 == 0);
    resources.ParseResourceManifest(input.Path());
    resources.ReparseResourceManifest(input.Path());
    (void)resources.GetNumResources("");
    (void)resources.GetErrorText();
    resources.DeleteResources("");
    return 0;
}
