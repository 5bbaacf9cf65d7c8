#pragma once
// The studio library's image toolbox: an alpha hit test, mirror and grey-scale
// copies, and a pixel-for-pixel comparison. New images are owned by the caller.

#include <memory>

#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"

namespace Brio {

// Whether (px, py) hits the image drawn with its top-left corner at (x, y): inside
// it, on a pixel whose alpha is not 0 and at least minAlpha.
bool HitTestImageAlpha(Image* image, int x, int y, int px, int py, unsigned char minAlpha);
std::unique_ptr<MemoryImage> MirrorImageHorizontal(Image* source);
std::unique_ptr<MemoryImage> MirrorImageVertical(Image* source);
// Alpha kept; red = green = blue = 0.3 red + 0.59 green + 0.11 blue, truncated.
std::unique_ptr<MemoryImage> GrayscaleImage(Image* source);
// 1 when every pixel pair matches (both fully transparent counts as a match), else 0;
// images of different pixel counts never match, two empty ones do.
int CompareImagePixels(Image* a, Image* b);

} // namespace Brio
