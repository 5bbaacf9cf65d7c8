#pragma once
// Names of the display and 3D result codes, for the display device's error texts.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brio {

using HRESULT = int32_t;

// Result codes the display layer reports, with the values the error-name table uses.
enum : uint32_t {
    DD_OK = 0,
    DDERR_GENERIC = 0x80004005u,
    DDERR_OUTOFMEMORY = 0x8007000Eu,
    DDERR_INVALIDPARAMS = 0x80070057u,
    DDERR_INVALIDPIXELFORMAT = 0x88760091u,
    DDERR_INVALIDRECT = 0x88760096u,
    DDERR_SURFACEBUSY = 0x887601AEu,
    DDERR_SURFACELOST = 0x887601C2u,
    DDERR_NOTFLIPPABLE = 0x88760246u,
    DDERR_NOTLOCKED = 0x88760248u,
};

// The constant's name, or the code in lower-case hexadecimal when it is not one.
std::string DirectXErrorName(uint32_t code);
size_t DirectXErrorNameCount();

} // namespace Brio
