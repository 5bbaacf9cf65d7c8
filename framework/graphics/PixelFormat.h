#pragma once
// The layout of a display pixel: which bits of a 16- or 32-bit word hold red, green
// and blue. Memory images convert their pixels into it once for the display.

#include <cstdint>

namespace Brio {

struct PixelFormat
{
    int mBitsPerPixel = 32;
    uint32_t mRedMask = 0xFF0000, mGreenMask = 0x00FF00, mBlueMask = 0x0000FF;
    int mRedShift = 16, mGreenShift = 8, mBlueShift = 0; // lowest set bit of each mask
    int mRedBits = 8, mGreenBits = 8, mBlueBits = 8;

    static PixelFormat FromMasks(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue);
    static PixelFormat Xrgb8888() { return FromMasks(32, 0xFF0000, 0x00FF00, 0x0000FF); }
    static PixelFormat Rgb565() { return FromMasks(16, 0xF800, 0x07E0, 0x001F); }
    static PixelFormat Rgb555() { return FromMasks(16, 0x7C00, 0x03E0, 0x001F); }

    bool operator==(const PixelFormat& o) const
    {
        return mBitsPerPixel == o.mBitsPerPixel && mRedMask == o.mRedMask && mGreenMask == o.mGreenMask
            && mBlueMask == o.mBlueMask;
    }
    bool operator!=(const PixelFormat& o) const { return !(*this == o); }
};

inline PixelFormat PixelFormat::FromMasks(int bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue)
{
    // Asked on every surface draw: the bit scans stay single instructions.
    auto lowBit = [](uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; };
    // A bit count by halves, not the library's call the compiler makes of
    // __builtin_popcount on processors it may not assume have the instruction.
    auto count = [](uint32_t mask) {
        mask -= (mask >> 1) & 0x55555555u;
        mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
        mask = (mask + (mask >> 4)) & 0x0F0F0F0Fu;
        return static_cast<int>((mask * 0x01010101u) >> 24);
    };
    PixelFormat f;
    f.mBitsPerPixel = bitsPerPixel;
    f.mRedMask = red;
    f.mGreenMask = green;
    f.mBlueMask = blue;
    f.mRedShift = lowBit(red);
    f.mGreenShift = lowBit(green);
    f.mBlueShift = lowBit(blue);
    f.mRedBits = count(red);
    f.mGreenBits = count(green);
    f.mBlueBits = count(blue);
    return f;
}

} // namespace Brio
