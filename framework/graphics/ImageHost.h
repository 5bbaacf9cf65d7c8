#pragma once
// What images ask of the application they belong to: the additive clamp table,
// whether drawing goes through the 3D device, the display's pixel format and the
// release of a texture made from an image. Kept in one place so images name the
// application only here.

#include <cstdint>

#include "framework/graphics/PixelFormat.h"

namespace Brio {

class BrioAppBase;
class MemoryImage;

namespace ImageHost {

// The application new images bind to. The application base registers itself when
// it is constructed and withdraws when it goes; null while there is none.
BrioAppBase* DefaultApp();
void SetDefaultApp(BrioAppBase* app);
// 512 entries, entry i = min(i, 255): an additive sum of two channels indexes it.
const uint8_t* ClampTable(BrioAppBase* app);
bool Is3D(BrioAppBase* app);
// The display device's pixel format; 32-bit 888 while there is no display.
PixelFormat DisplayFormat(BrioAppBase* app);
void ReleaseImageTexture(BrioAppBase* app, MemoryImage* image);
// Reads the image's texture back into its bits; false when the texture is stale or
// there is none.
bool ReadTextureBits(BrioAppBase* app, MemoryImage* image);

// The display layer answers these; until it installs itself images work as in
// software mode on a 32-bit display.
struct Provider
{
    const uint8_t* (*clampTable)(BrioAppBase* app);
    bool (*is3D)(BrioAppBase* app);
    PixelFormat (*displayFormat)(BrioAppBase* app);
    void (*releaseImageTexture)(BrioAppBase* app, MemoryImage* image);
    bool (*readTextureBits)(BrioAppBase* app, MemoryImage* image);
};
void SetProvider(const Provider* provider);

} // namespace ImageHost
} // namespace Brio
