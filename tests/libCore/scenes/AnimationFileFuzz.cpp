// Fuzz target: any bytes as the loading animation file, read into the real image-
// object container and played through a start, its fade-in, a finish and the
// transition that follows.
#include "ImageObjectAnimation.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/scenes/LoadingAnimation.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace Brio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static BrioAppBase* app = [] {
        auto* a = new BrioAppBase();
        a->mWidth = 64;
        a->mHeight = 48;
        return a;
    }();
    static test::AnyImage images;
    static const std::string path = "/tmp/brio_animation_fuzz_" + std::to_string(getpid()) + ".xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    SetAnimationContainerFactory([] { return std::make_unique<test::ImageObjectAnimation>(images); });
    LoadingAnimation loading;
    loading.SetAnimationFile(std::wstring(path.begin(), path.end()));
    loading.Load();
    std::remove(path.c_str());
    MemoryImage screen;
    screen.Create(64, 48);
    Graphics g(&screen);
    loading.StartOverStars();
    for (int i = 0; i < 45; ++i) {
        loading.Update();
        loading.Draw(&g);
    }
    loading.Finish();
    for (int i = 0; i < 12 && !loading.IsIdle(); ++i) {
        loading.Update();
        loading.Draw(&g);
    }
    SetAnimationContainerFactory(nullptr);
    (void)app;
    return 0;
}
