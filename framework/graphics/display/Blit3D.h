#pragma once
// The 3D device's half of the image blits. An image on the display's 3D draw surface
// hands its blits here: the plain blit becomes one textured quad, the float-position,
// mirrored, stretched, rotated and matrix blits become the source rectangle mapped by
// a matrix, and triangle blits stay triangles. The 3D device installs the three
// drawing functions when it starts; until it does, nothing is drawn on that path.

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Rect.h"

namespace Brio {

class DDInterface;

namespace Blit3D {

struct Device
{
    // The source rectangle as one textured quad with its top-left at (x, y).
    void (*quad)(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Color& colour,
        int drawMode, bool linear);
    // The source rectangle through the matrix, which maps source-rectangle pixels with
    // (0, 0) at the rectangle's top-left, or at its centre when centred; (offsetX,
    // offsetY) is added afterwards. No clip rectangle means the whole target.
    void (*transformed)(DDInterface* display, Image* src, const Rect* clip, const Color& colour, int drawMode,
        const Rect& srcRect, const Matrix3& matrix, bool linear, float offsetX, float offsetY, bool centred);
    void (*triangles)(DDInterface* display, Image* texture, const TriVertex (*triangles)[3], int count,
        const Rect& clip, const Color& colour, int drawMode, float tx, float ty, bool linear);
};
void SetDevice(const Device* device);

// The blits of the 3D path, with the arguments of the image operations they serve.
void Blt(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Color& colour, int drawMode,
    bool linear);
void BltF(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Rect* clip,
    const Color& colour, int drawMode);
void BltMirror(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Color& colour,
    int drawMode, bool linear);
void StretchBlt(DDInterface* display, Image* src, const Rect& dest, const Rect& srcRect, const Rect& clip,
    const Color& colour, int drawMode, bool fastStretch, bool mirror);
void BltRotated(DDInterface* display, Image* src, float x, float y, const Rect& clip, const Color& colour,
    int drawMode, double angle, float centerX, float centerY, const Rect& srcRect);
void BltMatrix(DDInterface* display, Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
    const Color& colour, int drawMode, const Rect& srcRect, bool linear);
void BltTrianglesTex(DDInterface* display, Image* texture, const TriVertex (*triangles)[3], int count,
    const Rect& clip, const Color& colour, int drawMode, float tx, float ty, bool linear);

// The matrices the blits above hand to the device.
Matrix3 MirrorMatrix(float x, float y, const Rect& srcRect);
Matrix3 StretchMatrix(const Rect& dest, const Rect& srcRect, bool mirror);
Matrix3 RotationMatrix(float x, float y, double angle, float centerX, float centerY);

} // namespace Blit3D
} // namespace Brio
