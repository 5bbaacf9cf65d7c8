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
    // serves shrinking and growing alike. A sample's column depends only on the pixel's
    // column and its row only on the pixel's row, so the sums are taken in two passes:
    // across each source row the samples use (once per row, however many sample rows
    // fall on it), then down. The sums, and so the pixels, are those of sampling every
    // pixel on its own, at a quarter of the reads and without a division per sample.
    constexpr int kSamples = 4;
    const int samples = size * kSamples;
    std::vector<int> sampleX(static_cast<size_t>(samples)), sampleY(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        sampleX[i] = cel.mX + (i * 2 + 1) * cel.mWidth / (samples * 2);
        sampleY[i] = cel.mY + (i * 2 + 1) * cel.mHeight / (samples * 2);
    }
    struct Sum
    {
        uint32_t a = 0, r = 0, g = 0, b = 0;
    };
    // The across sums of each source row that some sample row falls on.
    std::vector<int> slotOfRow(static_cast<size_t>(cel.mHeight), -1);
    std::vector<Sum> across;
    std::vector<int> slotOfSampleRow(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        int& slot = slotOfRow[static_cast<size_t>(sampleY[i] - cel.mY)];
        if (slot < 0) {
            slot = static_cast<int>(across.size() / static_cast<size_t>(size));
            const uint32_t* row = bits + static_cast<size_t>(sampleY[i]) * stride;
            for (int dx = 0; dx < size; ++dx) {
                Sum sum;
                for (int sx = 0; sx < kSamples; ++sx) {
                    const uint32_t p = row[sampleX[dx * kSamples + sx]];
                    const uint32_t a = p >> 24;
                    sum.a += a;
                    sum.r += ((p >> 16) & 0xFF) * a;
                    sum.g += ((p >> 8) & 0xFF) * a;
                    sum.b += (p & 0xFF) * a;
                }
                across.push_back(sum);
            }
        }
        slotOfSampleRow[static_cast<size_t>(i)] = slot;
    }
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            Sum sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                const Sum& part =
                    across[static_cast<size_t>(slotOfSampleRow[dy * kSamples + sy]) * size + static_cast<size_t>(dx)];
                sum.a += part.a;
                sum.r += part.r;
                sum.g += part.g;
                sum.b += part.b;
            }
            uint32_t pixel = 0;
            if (sum.a) {
                uint32_t a = (sum.a + kSamples * kSamples / 2) / (kSamples * kSamples);
                pixel = (a << 24) | ((sum.r / sum.a) << 16) | ((sum.g / sum.a) << 8) | (sum.b / sum.a);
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
