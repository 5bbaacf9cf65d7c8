#include "framework/graphics/ImageHost.h"

#include <array>
#include <atomic>
#include <cstddef>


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

const Provider* g_provider = nullptr;

BrioAppBase* DefaultApp() { return g_defaultApp.load(); }

void SetDefaultApp(BrioAppBase* app) { g_defaultApp.store(app); }

void SetProvider(const Provider* provider) { g_provider = provider; }

const uint8_t* ClampTable(BrioAppBase* app)
{
    const uint8_t* table = g_provider && app ? g_provider->clampTable(app) : nullptr;
    return table ? table : StandardClampTable().data();
}

bool Is3D(BrioAppBase* app) { return g_provider && app && g_provider->is3D(app); }

PixelFormat DisplayFormat(BrioAppBase* app)
{
    return g_provider && app ? g_provider->displayFormat(app) : PixelFormat::Xrgb8888();
}

void ReleaseImageTexture(BrioAppBase* app, MemoryImage* image)
{
    if (g_provider && app)
        g_provider->releaseImageTexture(app, image);
}

bool ReadTextureBits(BrioAppBase* app, MemoryImage* image)
{
    return g_provider && app && g_provider->readTextureBits(app, image);
}

} // namespace ImageHost
} // namespace Brio
