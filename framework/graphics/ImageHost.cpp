#include "framework/graphics/ImageHost.h"

#include <array>
#include <atomic>
#include <cstddef>

#include "framework/app/BrioAppBase.h"

namespace Brio {
namespace ImageHost {

namespace {
const std::array<uint8_t, 512>& StandardClampTable()
{
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 512> t{};
        for (int i = 0; i < 512; ++i)
            t[static_cast<size_t>(i)] = static_cast<uint8_t>(i < 256 ? i : 255);
        return t;
    }();
    return table;
}

std::atomic<BrioAppBase*> g_defaultApp{nullptr};
} // namespace

BrioAppBase* DefaultApp() { return g_defaultApp.load(); }

void SetDefaultApp(BrioAppBase* app) { g_defaultApp.store(app); }

const uint8_t* ClampTable(BrioAppBase* app) { return app ? app->mAdd8BitMaxTable : StandardClampTable().data(); }

// The display device and the 3D layer are not part of this library yet: images
// work as in software mode on a 32-bit display until they are.

bool Is3D(BrioAppBase*) { return false; }

PixelFormat DisplayFormat(BrioAppBase*) { return PixelFormat::Xrgb8888(); }

void ReleaseImageTexture(BrioAppBase*, MemoryImage*) {}

bool ReadTextureBits(BrioAppBase*, MemoryImage*) { return false; }

} // namespace ImageHost
} // namespace Brio
