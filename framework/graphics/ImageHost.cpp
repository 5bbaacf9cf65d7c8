#include "framework/graphics/ImageHost.h"

#include <array>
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
} // namespace

// The application object, its display device and the 3D layer are not part of this
// library yet: images work as in software mode on a 32-bit display until they are.
BrioAppBase* DefaultApp() { return nullptr; }

const uint8_t* ClampTable(BrioAppBase*) { return StandardClampTable().data(); }

bool Is3D(BrioAppBase*) { return false; }

PixelFormat DisplayFormat(BrioAppBase*) { return PixelFormat::Xrgb8888(); }

void ReleaseImageTexture(BrioAppBase*, MemoryImage*) {}

bool ReadTextureBits(BrioAppBase*, MemoryImage*) { return false; }

} // namespace ImageHost
} // namespace Brio
