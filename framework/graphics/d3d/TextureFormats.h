#pragma once
// The texture pixel formats of the 3D path as a bit mask, so that the set a device
// offers is one number. A device's format is recognised by its bits alone.

#include "platform/d3d/RenderDevice.h"

#include <cstdint>
#include <vector>

namespace Brio {

enum D3DTextureFormatCode : uint32_t {
    D3DFORMAT_NONE = 0,
    D3DFORMAT_A8R8G8B8 = 1,
    D3DFORMAT_A4R4G4B4 = 2,
    D3DFORMAT_R5G6B5 = 4,
    D3DFORMAT_PALETTE8 = 8,
};

// The code of a format a device enumerated; 0 for one this path does not use.
uint32_t TextureFormatCode(const platform::TextureFormat& format);
// The format to create for a code (one of the four above).
const platform::TextureFormat& TextureFormatForCode(uint32_t code);
// The OR of the codes of the formats.
uint32_t TextureFormatMask(const std::vector<platform::TextureFormat>& formats);

} // namespace Brio
