#include "framework/graphics/d3d/TextureFormats.h"

namespace Brio {

uint32_t TextureFormatCode(const platform::TextureFormat& f)
{
    if (f.palettized)
        return f.bitCount == 8 ? D3DFORMAT_PALETTE8 : D3DFORMAT_NONE;
    if (f == platform::kTextureARGB8888)
        return D3DFORMAT_A8R8G8B8;
    if (f == platform::kTextureARGB4444)
        return D3DFORMAT_A4R4G4B4;
    if (f == platform::kTextureRGB565)
        return D3DFORMAT_R5G6B5;
    return D3DFORMAT_NONE;
}

const platform::TextureFormat& TextureFormatForCode(uint32_t code)
{
    switch (code) {
    case D3DFORMAT_A4R4G4B4: return platform::kTextureARGB4444;
    case D3DFORMAT_R5G6B5: return platform::kTextureRGB565;
    case D3DFORMAT_PALETTE8: return platform::kTexturePalette8;
    default: return platform::kTextureARGB8888;
    }
}

uint32_t TextureFormatMask(const std::vector<platform::TextureFormat>& formats)
{
    uint32_t mask = 0;
    for (const platform::TextureFormat& f : formats)
        mask |= TextureFormatCode(f);
    return mask;
}

} // namespace Brio
