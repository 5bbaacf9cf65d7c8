#pragma once
// Sizes of the textures an image is cut into: powers of two, or a size from the
// good-size table that wastes at most 64 pixels, within the device's limits.

#include <cstdint>

namespace Brio {

// The device's texture limits; the 3D layer fills them when it makes its device.
struct D3DTextureLimits
{
    int minTextureWidth = 64;
    int minTextureHeight = 64;
    int maxTextureWidth = 64;  // at most 1024
    int maxTextureHeight = 64; // at most 1024
    int maxTextureAspectRatio = 1;
    uint32_t supportedTextureFormats = 0; // D3DFORMAT_ codes
};

// The limits of the process's 3D device.
D3DTextureLimits& TextureLimits();

// Image texture flags that decide the sizes.
enum : unsigned {
    D3DIMAGEFLAG_EXACT_POWERS = 1, // exact powers of two, not the good-size table
    D3DIMAGEFLAG_PIECES_64 = 2,    // 64 x 64 pieces whatever the image
    D3DIMAGEFLAG_USE_4444 = 4,     // translucent images in A4R4G4B4 where the device has it
    D3DIMAGEFLAG_NO_565 = 8,       // opaque images keep an alpha format
};

// The good-size table's entry for a wanted size of 0..1023 (others are clamped to it).
int GoodTextureSize(int wanted);

// Turns a wanted piece size into one the device accepts, in place.
void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePowersOfTwo, unsigned imageFlags);
void GetBestTextureDimensions(int& width, int& height, bool isEdge, bool usePowersOfTwo, unsigned imageFlags,
    const D3DTextureLimits& limits);

} // namespace Brio
