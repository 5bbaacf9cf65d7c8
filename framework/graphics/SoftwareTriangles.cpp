#include "framework/graphics/SoftwareTriangles.h"

#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/MemoryImage.h"
#include "swtri/SWTri.h"

namespace Brio {

namespace {

// The rasterizer's view of a memory image as a texture: its bits after the alpha
// analysis. False when the image has no pixels to give.
bool TextureView(MemoryImage& image, SWTriTexture& view)
{
    image.CommitBits();
    const uint32_t* bits = image.GetBits(); // a palettised image is expanded for sampling
    if (!bits || image.mWidth <= 0 || image.mHeight <= 0)
        return false;
    view.bits = bits;
    view.width = image.mWidth;
    view.height = image.mHeight;
    view.hasTransparentPixels = image.HasTransparency();
    view.hasPartialAlpha = image.HasPartialAlpha();
    return true;
}

SWTriColor ColourOf(const Color& c) { return SWTriColor{c.mAlpha, c.mRed, c.mGreen, c.mBlue}; }

void Draw(const SWTriInputVertex* vertices, int count, const SWTriTexture* texture, const Color& color, int drawMode,
    const Rect& clip, const TriangleTarget& target, bool linear, bool vertexColors)
{
    SWTriDrawTriangles(vertices, count, texture, ColourOf(color), drawMode,
        SWTriRect{clip.mX, clip.mY, clip.mWidth, clip.mHeight}, target.bits, target.pitchBytes, target.width,
        target.height, target.format, linear, vertexColors);
}

bool DrawsInMode(int drawMode) { return drawMode == 0 || drawMode == 1; }

} // namespace

void SoftwareBltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
    int drawMode, const Rect& srcRect, const TriangleTarget& target, bool linear)
{
    auto* image = dynamic_cast<MemoryImage*>(src);
    if (!image || !target.bits || !DrawsInMode(drawMode) || !SourceRectInside(*image, srcRect))
        return;
    SWTriTexture texture;
    if (!TextureView(*image, texture))
        return;
    const float hw = static_cast<float>(srcRect.mWidth) * 0.5f, hh = static_cast<float>(srcRect.mHeight) * 0.5f;
    const float w = static_cast<float>(image->mWidth), h = static_cast<float>(image->mHeight);
    const float uLeft = static_cast<float>(srcRect.mX) / w, uRight = static_cast<float>(srcRect.mX + srcRect.mWidth) / w;
    const float vTop = static_cast<float>(srcRect.mY) / h, vBottom = static_cast<float>(srcRect.mY + srcRect.mHeight) / h;
    SWTriInputVertex quad[4] = {
        {-hw, -hh, uLeft, vTop, 0xFFFFFFFFu},
        {hw, -hh, uRight, vTop, 0xFFFFFFFFu},
        {-hw, hh, uLeft, vBottom, 0xFFFFFFFFu},
        {hw, hh, uRight, vBottom, 0xFFFFFFFFu},
    };
    for (SWTriInputVertex& v : quad) {
        const float in[3] = {v.x, v.y, 1.0f};
        float out[3];
        matrix.TransformVector3(out, in);
        v.x = out[0] + x - 0.5f;
        v.y = out[1] + y - 0.5f;
    }
    Draw(quad, 4, &texture, color, drawMode, clip, target, linear, false);
}

void SoftwareBltTriangles(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
    const Color& color, int drawMode, const TriangleTarget& target, float tx, float ty, bool linear)
{
    if (!triangles || count < 1 || !target.bits || !DrawsInMode(drawMode))
        return;
    SWTriTexture view;
    const SWTriTexture* textured = nullptr;
    if (auto* image = dynamic_cast<MemoryImage*>(texture)) {
        if (!TextureView(*image, view))
            return;
        textured = &view;
    }
    for (int i = 0; i < count; ++i) {
        SWTriInputVertex v[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k) {
            const TriVertex& t = triangles[i][k];
            v[k] = SWTriInputVertex{t.x + tx, t.y + ty, t.u, t.v, t.color};
            vertexColors = vertexColors || t.color != 0;
        }
        Draw(v, 3, textured, color, drawMode, clip, target, linear, vertexColors);
    }
}

} // namespace Brio
