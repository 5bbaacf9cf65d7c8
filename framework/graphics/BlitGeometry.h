#pragma once
// Where a transformed blit lands: the destination area a rotated source rectangle
// covers inside the clip rectangle, and the part of a stretched source rectangle
// that maps onto the clipped destination.

#include "framework/graphics/Rect.h"

namespace Brio {

class Image;
class MemoryImage;

// The part of the clip rectangle covered by the bounding box of the source rectangle
// turned by the angle (radians, counter-clockwise on screen) about (centerX, centerY)
// in source-rectangle pixels, with the rectangle's top-left at (x, y) for angle 0.
// False when that part is empty.
bool GetRotatedBounds(const float& x, const float& y, const Rect& srcRect, const Rect& clip, double angle, FRect& out,
    float centerX, float centerY);

// destRect cut to the clip rectangle, and the float source rectangle (absolute source
// pixels) that maps onto it. False when nothing is left to draw.
bool GetStretchClip(const Rect& srcRect, const Rect& clip, const Rect& destRect, FRect& srcF, Rect& clippedDest);
// The same for a blit mirrored left to right: what is cut off on the destination's
// right comes off the source's left.
bool GetStretchClipMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect, FRect& srcF,
    Rect& clippedDest);

// Whether a blit may read srcRect of the source: a non-empty rectangle wholly inside
// it. The fixed-point blits also need both sides below 32768.
bool SourceRectInside(const MemoryImage& source, const Rect& srcRect);
bool FitsFixedPoint(const MemoryImage& source);

// What a stretch of `image` draws from and onto: the memory image read, with the float
// source rectangle and the destination cut to `clip` (mirrored left to right with
// `mirror`). Null when nothing is drawn: not a memory image, a source rectangle outside
// it, or nothing left of the destination.
MemoryImage* StretchSource(Image* image, const Rect& srcRect, const Rect& clip, const Rect& destRect, bool mirror,
    FRect& srcF, Rect& clippedDest);

} // namespace Brio
