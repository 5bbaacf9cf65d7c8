#include "framework/graphics/d3d/TextureSizing.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Brio {

namespace {

constexpr int kTableSize = 1024;

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int PowerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

const std::array<int, kTableSize>& GoodSizes()
{
    static const std::array<int, kTableSize> table = [] {
        std::array<int, kTableSize> t{};
        for (int s = 0; s < kTableSize; ++s) {
            int p = PowerOfTwoAtLeast(s);
            if (p - s <= 64) {
                t[s] = p;
                continue;
            }
            // Too much waste: a smaller piece whose remainder is either small
            // or itself a power of two.
            int q = p / 2;
            int r = s % q;
            while (r >= 64 && !IsPowerOfTwo(r)) {
                q /= 2;
                r = s % q;
            }
            t[s] = q;
        }
        return t;
    }();
    return table;
}

} // namespace

D3DTextureLimits& TextureLimits()
{
    static D3DTextureLimits limits;
    return limits;
}

int GoodTextureSize(int wanted) { return GoodSizes()[std::clamp(wanted, 0, kTableSize - 1)]; }

void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePowersOfTwo, unsigned imageFlags)
{
    GetBestTextureDimensions(width, height, isEdge, usePowersOfTwo, imageFlags, TextureLimits());
}

void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePowersOfTwo, unsigned imageFlags,
    const D3DTextureLimits& limits)
{
    if (imageFlags & D3DIMAGEFLAG_PIECES_64) {
        width = height = 64;
        return;
    }
    if (usePowersOfTwo) {
        bool exact = isEdge || (imageFlags & D3DIMAGEFLAG_EXACT_POWERS);
        auto fit = [exact](int wanted, int maximum) {
            if (wanted >= maximum)
                return maximum;
            return exact ? PowerOfTwoAtLeast(wanted) : GoodTextureSize(wanted);
        };
        width = fit(width, limits.maxTextureWidth);
        height = fit(height, limits.maxTextureHeight);
    }
    width = std::max(width, limits.minTextureWidth);
    height = std::max(height, limits.minTextureHeight);

    // A size of 0 could never be doubled to meet the aspect ratio.
    width = std::max(width, 1);
    height = std::max(height, 1);
    int64_t aspect = std::max(limits.maxTextureAspectRatio, 1);
    if (height < width) {
        while (width > aspect * height)
            height *= 2;
    } else if (width < height) {
        while (height > aspect * width)
            width *= 2;
    }
}

} // namespace Brio
