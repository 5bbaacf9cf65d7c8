#pragma once
// What both particle fuzz targets do with a parameter block a reader accepted: run a
// copy of it for a few steps and draw it into a small frame.

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "particles/zelParticleSystem.h"

#include <memory>
#include <vector>

namespace Brio {
namespace fuzz {

inline void RunParams(const ParticleParams& params)
{
    static std::shared_ptr<ParticleSprite> sprite = [] {
        auto image = std::make_shared<MemoryImage>();
        std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
        image->SetBits(pixels.data(), 16, 16);
        return std::make_shared<ParticleSprite>(image);
    }();
    static std::unique_ptr<MemoryImage> frame = [] {
        auto f = std::make_unique<MemoryImage>();
        std::vector<uint32_t> pixels(48 * 48, 0xFF000000);
        f->SetBits(pixels.data(), 48, 48);
        return f;
    }();
    Zel::zelParticleSystem templ(params, sprite);
    Zel::zelParticleSystem system(templ);
    system.SetCirclePath(10.0f, 24.0f, 24.0f, 1.0f, true);
    system.Start(Zel::zelParticleSystem::PATH_KEEP);
    for (int i = 0; i < 3; ++i)
        system.UpdateFixed(0.01f);
    system.FireAt(24.0f, 24.0f);
    system.Step(0.01f);
    Graphics g(frame.get());
    system.Render(&g);
}

} // namespace fuzz
} // namespace Brio
