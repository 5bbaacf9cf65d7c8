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
    static_assert(kSamples == 4, "the down pass adds four rows");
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
    std::vector<int> slotOfSampleRow(static_cast<size_t>(samples));
    int slots = 0;
    for (int i = 0; i < samples; ++i) {
        int& slot = slotOfRow[static_cast<size_t>(sampleY[i] - cel.mY)];
        if (slot < 0)
            slot = slots++;
        slotOfSampleRow[static_cast<size_t>(i)] = slot;
    }
    std::vector<Sum> across(static_cast<size_t>(slots) * static_cast<size_t>(size));
    const int* columns = sampleX.data();
    for (int y = 0; y < cel.mHeight; ++y) {
        const int slot = slotOfRow[static_cast<size_t>(y)];
        if (slot < 0)
            continue;
        const uint32_t* row = bits + static_cast<size_t>(cel.mY + y) * stride;
        Sum* sums = across.data() + static_cast<size_t>(slot) * static_cast<size_t>(size);
        for (int dx = 0; dx < size; ++dx) {
            Sum sum;
            for (int sx = 0; sx < kSamples; ++sx) {
                const uint32_t p = row[columns[dx * kSamples + sx]];
                const uint32_t a = p >> 24;
                sum.a += a;
                sum.r += ((p >> 16) & 0xFF) * a;
                sum.g += ((p >> 8) & 0xFF) * a;
                sum.b += (p & 0xFF) * a;
            }
            sums[dx] = sum;
        }
    }
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (int dy = 0; dy < size; ++dy) {
        const Sum* parts[kSamples];
        for (int sy = 0; sy < kSamples; ++sy)
            parts[sy] = across.data() +
                static_cast<size_t>(slotOfSampleRow[static_cast<size_t>(dy * kSamples + sy)]) * static_cast<size_t>(size);
        uint32_t* pixels = out.data() + static_cast<size_t>(dy) * static_cast<size_t>(size);
        for (int dx = 0; dx < size; ++dx) {
            const uint32_t a = parts[0][dx].a + parts[1][dx].a + parts[2][dx].a + parts[3][dx].a;
            uint32_t pixel = 0;
            if (a) {
                const uint32_t r = parts[0][dx].r + parts[1][dx].r + parts[2][dx].r + parts[3][dx].r;
                const uint32_t g = parts[0][dx].g + parts[1][dx].g + parts[2][dx].g + parts[3][dx].g;
                const uint32_t b = parts[0][dx].b + parts[1][dx].b + parts[2][dx].b + parts[3][dx].b;
                pixel = ((a + kSamples * kSamples / 2) / (kSamples * kSamples)) << 24 | (r / a) << 16 | (g / a) << 8 |
                    (b / a);
            }
            pixels[dx] = pixel;
        }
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
