#include "particles/ParticleSprite.h"

#include <algorithm>

namespace Brio {

ParticleSprite::ParticleSprite(std::shared_ptr<Image> source) : mSource(std::move(source)), mScaled(kMaxSize + 1) {}

MemoryImage* ParticleSprite::AtSize(int size)
{
    if (size < 1 || size > kMaxSize || !mSource)
        return nullptr;
    if (mScaled[size])
        return mScaled[size].get();
    const uint32_t* bits = mSource->GetBits();
    Rect cel = mSource->GetCelRect(0);
    if (!bits || cel.mWidth <= 0 || cel.mHeight <= 0 || cel.mX < 0 || cel.mY < 0
        || cel.mX + cel.mWidth > mSource->GetWidth() || cel.mY + cel.mHeight > mSource->GetHeight())
        return nullptr;
    const size_t stride = static_cast<size_t>(mSource->GetWidth());

    // Each pixel averages 4 x 4 samples of its footprint, weighted by alpha, which
    // serves shrinking and growing alike.
    constexpr int kSamples = 4;
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            uint32_t sumA = 0, sumR = 0, sumG = 0, sumB = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    int px = cel.mX + ((dx * kSamples + sx) * 2 + 1) * cel.mWidth / (size * kSamples * 2);
                    int py = cel.mY + ((dy * kSamples + sy) * 2 + 1) * cel.mHeight / (size * kSamples * 2);
                    uint32_t p = bits[static_cast<size_t>(py) * stride + static_cast<size_t>(px)];
                    uint32_t a = p >> 24;
                    sumA += a;
                    sumR += ((p >> 16) & 0xFF) * a;
                    sumG += ((p >> 8) & 0xFF) * a;
                    sumB += (p & 0xFF) * a;
                }
            uint32_t pixel = 0;
            if (sumA) {
                uint32_t a = (sumA + kSamples * kSamples / 2) / (kSamples * kSamples);
                pixel = (a << 24) | ((sumR / sumA) << 16) | ((sumG / sumA) << 8) | (sumB / sumA);
            }
            out[static_cast<size_t>(dy) * size + dx] = pixel;
        }
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(out.data(), size, size);
    mScaled[size] = std::move(image);
    return mScaled[size].get();
}

std::shared_ptr<ParticleSprite> ParticleSpriteCache::Get(const std::string& id)
{
    auto found = mSprites.find(id);
    if (found != mSprites.end())
        return found->second;
    std::shared_ptr<Image> image = mLookup ? mLookup(id) : nullptr;
    if (!image)
        return nullptr;
    auto sprite = std::make_shared<ParticleSprite>(std::move(image));
    mSprites.emplace(id, sprite);
    return sprite;
}

} // namespace Brio
