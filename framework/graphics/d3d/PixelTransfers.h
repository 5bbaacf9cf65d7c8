#pragma once
// Moving pixels between the display's surfaces and memory: reading a locked 32-bit
// or 16-bit surface back as ARGB words, and rectangles as edge coordinates.

#include "framework/graphics/Rect.h"
#include "framework/graphics/d3d/D3DTestImage.h"
#include "platform/surface/Surface.h"

namespace Brio {

// Fills the image from the locked surface, alpha 255. Each channel keeps its top
// bits at the top of its byte (a 565 red of 31 reads as 0xF8). Copies only what
// both the image and the surface hold.
void CopyLockedSurface32(D3DTestImage& image, const platform::LockedSurface& locked);
void CopyLockedSurface16(D3DTestImage& image, const platform::LockedSurface& locked);

struct WinRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};
WinRect RectToWinRect(const Rect& rect);

} // namespace Brio
