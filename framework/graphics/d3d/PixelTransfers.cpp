#include "framework/graphics/d3d/PixelTransfers.h"

#include <algorithm>
#include <cstring>

namespace Brio {

namespace {

// The shift that brings the mask's top bit to bit `top` of a 32-bit ARGB word.
int ChannelShift(uint32_t mask, int top)
{
    int highest = 0;
    for (int bit = 31; bit >= 1; --bit)
        if (mask & (1u << bit)) {
            highest = bit;
            break;
        }
    return top - highest;
}

uint32_t Place(uint32_t value, int shift) { return shift >= 0 ? value << shift : value >> -shift; }

template <typename Word>
void CopyLocked(D3DTestImage& image, const platform::LockedSurface& locked)
{
    if (!image.Bits() || !locked.bits)
        return;
    const platform::PixelFormat& f = locked.format;
    int rs = ChannelShift(f.redMask, 23), gs = ChannelShift(f.greenMask, 15), bs = ChannelShift(f.blueMask, 7);
    int width = std::min(image.Width(), locked.width);
    int height = std::min(image.Height(), locked.height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = locked.bits + static_cast<ptrdiff_t>(y) * locked.pitch;
        for (int x = 0; x < width; ++x) {
            Word w;
            std::memcpy(&w, row + x * sizeof(Word), sizeof(Word));
            uint32_t p = w;
            image.SetPixel(x, y,
                0xFF000000u | (Place(p & f.redMask, rs) & 0xFF0000u) | (Place(p & f.greenMask, gs) & 0x00FF00u) |
                    (Place(p & f.blueMask, bs) & 0x0000FFu));
        }
    }
}

} // namespace

void CopyLockedSurface32(D3DTestImage& image, const platform::LockedSurface& locked)
{
    CopyLocked<uint32_t>(image, locked);
}

void CopyLockedSurface16(D3DTestImage& image, const platform::LockedSurface& locked)
{
    CopyLocked<uint16_t>(image, locked);
}

WinRect RectToWinRect(const Rect& rect)
{
    return WinRect{rect.mX, rect.mY, rect.mX + rect.mWidth, rect.mY + rect.mHeight};
}

} // namespace Brio
