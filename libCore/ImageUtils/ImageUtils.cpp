#include "libCore/ImageUtils/ImageUtils.h"

#include <cstdint>
#include <vector>

namespace Brio {

namespace {

size_t PixelCount(Image* image)
{
    int w = image->GetWidth(), h = image->GetHeight();
    return w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
}

// New images hold their pixels in memory until display images exist to take them.
template <typename PixelOf>
std::unique_ptr<MemoryImage> Transformed(Image* source, PixelOf pixelOf)
{
    if (!source)
        return nullptr;
    int w = source->GetWidth(), h = source->GetHeight();
    const uint32_t* src = source->GetBits();
    auto out = std::make_unique<MemoryImage>();
    out->Create(w, h);
    uint32_t* dst = out->GetBits();
    if (src)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                dst[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = pixelOf(src, w, h, x, y);
    out->BitsChanged();
    out->CommitBits();
    return out;
}

} // namespace

bool HitTestImageAlpha(Image* image, int x, int y, int px, int py, unsigned char minAlpha)
{
    if (!image)
        return false;
    int w = image->GetWidth(), h = image->GetHeight();
    if (px < x || py < y || int64_t(px) >= int64_t(x) + w || int64_t(py) >= int64_t(y) + h)
        return false;
    const uint32_t* bits = image->GetBits();
    if (!bits)
        return false;
    uint32_t alpha = bits[static_cast<size_t>(py - y) * static_cast<size_t>(w) + static_cast<size_t>(px - x)] >> 24;
    return alpha != 0 && alpha >= minAlpha;
}

std::unique_ptr<MemoryImage> MirrorImageHorizontal(Image* source)
{
    return Transformed(source, [](const uint32_t* s, int w, int, int x, int y) {
        return s[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(w - 1 - x)];
    });
}

std::unique_ptr<MemoryImage> MirrorImageVertical(Image* source)
{
    return Transformed(source, [](const uint32_t* s, int w, int h, int x, int y) {
        return s[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    });
}

std::unique_ptr<MemoryImage> GrayscaleImage(Image* source)
{
    return Transformed(source, [](const uint32_t* s, int w, int, int x, int y) {
        uint32_t p = s[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        // Single-precision weights, summed at extended precision: white lands on 254.
        long double sum = static_cast<long double>((p >> 16) & 0xFF) * 0.3f
            + static_cast<long double>((p >> 8) & 0xFF) * 0.59f + static_cast<long double>(p & 0xFF) * 0.11f;
        uint32_t g = static_cast<uint32_t>(sum);
        return (p & 0xFF000000) | (g << 16) | (g << 8) | g;
    });
}

int CompareImagePixels(Image* a, Image* b)
{
    if (!a || !b)
        return 0;
    size_t count = PixelCount(a);
    if (count != PixelCount(b))
        return 0;
    if (count == 0)
        return 1;
    const uint32_t* pa = a->GetBits();
    const uint32_t* pb = b->GetBits();
    size_t matching = 0;
    for (size_t i = 0; i < count; ++i)
        matching += ((pa[i] >> 24) == 0 && (pb[i] >> 24) == 0) || pa[i] == pb[i];
    return static_cast<int>(matching / count);
}

} // namespace Brio
