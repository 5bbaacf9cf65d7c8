#include "framework/graphics/display/Blit3D.h"

#include <atomic>

namespace Brio {
namespace Blit3D {

namespace {
std::atomic<const Device*> g_device{nullptr};
} // namespace

void SetDevice(const Device* device) { g_device.store(device); }

void Blt(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Color& colour, int drawMode,
    bool linear)
{
    if (const Device* d = g_device.load())
        d->quad(display, src, x, y, srcRect, colour, drawMode, linear);
}

void BltF(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Rect* clip,
    const Color& colour, int drawMode)
{
    Matrix3 m;
    m.Translate(x, y);
    if (const Device* d = g_device.load())
        d->transformed(display, src, clip, colour, drawMode, srcRect, m, true, 0.0f, 0.0f, false);
}

Matrix3 MirrorMatrix(float x, float y, const Rect& srcRect)
{
    Matrix3 m;
    m.Translate(-static_cast<float>(srcRect.mWidth), 0.0f);
    m.Scale(-1.0f, 1.0f);
    m.Translate(x, y);
    return m;
}

void BltMirror(DDInterface* display, Image* src, float x, float y, const Rect& srcRect, const Color& colour,
    int drawMode, bool linear)
{
    if (const Device* d = g_device.load())
        d->transformed(display, src, nullptr, colour, drawMode, srcRect, MirrorMatrix(x, y, srcRect), linear, 0.0f,
            0.0f, false);
}

Matrix3 StretchMatrix(const Rect& dest, const Rect& srcRect, bool mirror)
{
    float sx = static_cast<float>(dest.mWidth) / static_cast<float>(srcRect.mWidth);
    float sy = static_cast<float>(dest.mHeight) / static_cast<float>(srcRect.mHeight);
    Matrix3 m;
    if (mirror) {
        m.Translate(-static_cast<float>(srcRect.mWidth), 0.0f);
        m.Scale(-sx, sy);
    } else {
        m.Scale(sx, sy);
    }
    m.Translate(static_cast<float>(dest.mX), static_cast<float>(dest.mY));
    return m;
}

void StretchBlt(DDInterface* display, Image* src, const Rect& dest, const Rect& srcRect, const Rect& clip,
    const Color& colour, int drawMode, bool fastStretch, bool mirror)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    if (const Device* d = g_device.load())
        d->transformed(display, src, &clip, colour, drawMode, srcRect, StretchMatrix(dest, srcRect, mirror),
            !fastStretch, 0.0f, 0.0f, false);
}

Matrix3 RotationMatrix(float x, float y, double angle, float centerX, float centerY)
{
    Matrix3 m;
    m.Translate(-centerX, -centerY);
    m.RotateRad(static_cast<float>(angle));
    m.Translate(x + centerX, y + centerY);
    return m;
}

void BltRotated(DDInterface* display, Image* src, float x, float y, const Rect& clip, const Color& colour,
    int drawMode, double angle, float centerX, float centerY, const Rect& srcRect)
{
    if (const Device* d = g_device.load())
        d->transformed(display, src, &clip, colour, drawMode, srcRect,
            RotationMatrix(x, y, angle, centerX, centerY), true, 0.0f, 0.0f, false);
}

void BltMatrix(DDInterface* display, Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
    const Color& colour, int drawMode, const Rect& srcRect, bool linear)
{
    if (const Device* d = g_device.load())
        d->transformed(display, src, &clip, colour, drawMode, srcRect, matrix, linear, x, y, true);
}

void BltTrianglesTex(DDInterface* display, Image* texture, const TriVertex (*triangles)[3], int count,
    const Rect& clip, const Color& colour, int drawMode, float tx, float ty, bool linear)
{
    if (const Device* d = g_device.load())
        d->triangles(display, texture, triangles, count, clip, colour, drawMode, tx, ty, linear);
}

} // namespace Blit3D
} // namespace Brio
