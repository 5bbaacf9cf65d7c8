#pragma once
// Small fixtures of the particle tests: a round white particle image, a parameter
// block whose particles stand still, and memory images to draw into.

#include <cmath>
#include <memory>
#include <vector>

#include "framework/graphics/MemoryImage.h"
#include "particles/ParticleSprite.h"
#include "particles/zelParticleSystem.h"

namespace Brio {
namespace test {

inline std::shared_ptr<MemoryImage> MakeImage(int w, int h, uint32_t pixel)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, pixel);
    image->SetBits(pixels.data(), w, h);
    return image;
}

// An opaque white disc of the given diameter on transparent pixels.
inline std::shared_ptr<MemoryImage> MakeDisc(int size)
{
    auto image = MakeImage(size, size, 0);
    uint32_t* bits = image->GetBits();
    float c = 0.5f * float(size - 1), r = 0.5f * float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(float(x) - c, float(y) - c) <= r - 0.5f)
                bits[y * size + x] = 0xFFFFFFFF;
    image->BitsChanged();
    return image;
}

inline ParticleParams StillParams()
{
    ParticleParams p;
    p.mImageId = "IMAGE_TEST_DOT";
    p.mEmitRate = 100.0f;
    p.mLifeMin = p.mLifeMax = 10.0f;
    p.mSizeStart = p.mSizeEnd = 4.0f;
    p.mEndAlpha = 255.0f;
    p.mSeed = 7;
    return p;
}

inline std::unique_ptr<Zel::zelParticleSystem> MakeTemplate(const ParticleParams& params = StillParams())
{
    return std::make_unique<Zel::zelParticleSystem>(params, std::make_shared<ParticleSprite>(MakeDisc(8)));
}

} // namespace test
} // namespace Brio
