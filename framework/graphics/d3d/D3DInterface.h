#pragma once
// Drawing into the display's draw surface through the 3D device. Every image drawn
// this way is kept as one or more textures (its TextureData), uploaded again when
// the image changes; quads, transformed quads, textured triangles, lines,
// rectangles and polygons go to the device as pre-transformed, pre-lit vertices
// with alpha blending. Every device call is checked: a failure is kept as the 3D
// error text and in the settings, and the display turns 3D off at its next frame.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "platform/d3d/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Brio {

class CriticalSection;
class D3DInterface;
class Image;
class Matrix3;
class MemoryImage;
class VertexList;
struct D3DTLVertex;
class IntPoint;
struct TriVertex;

struct TexturePiece
{
    std::unique_ptr<platform::Texture> mTexture;
    int mWidth = 0;
    int mHeight = 0;
};

// The textures of one image, owned by the image's texture-data field.
struct TextureData
{
    std::vector<TexturePiece> mTextures; // row by row
    std::shared_ptr<platform::TexturePalette> mPalette;
    int mWidth = 0, mHeight = 0;             // the image's size when uploaded
    int mTexVecWidth = 0, mTexVecHeight = 0; // columns and rows of pieces
    int mTexPieceWidth = 64, mTexPieceHeight = 64;
    int mBitsChangedCount = 0; // the image's change count when uploaded
    float mMaxTotalU = 0.0f, mMaxTotalV = 0.0f;
    uint32_t mPixelFormat = 0; // a D3DFORMAT_ code, 0 while there are no textures
    uint32_t mImageFlags = 0;  // the image's texture flags when uploaded

    void ReleaseTextures();
    void CreateTextureDimensions(MemoryImage* image);
    void CreateTextures(MemoryImage* image, D3DInterface& d3d);
    // The piece holding (x, y) and the texture coordinates of the part of the
    // width x height rectangle there that lies in it; width and height become that
    // part's size. Null (and a size of 0) for a point outside the pieces.
    platform::Texture* GetTexturePiece(int x, int y, int& width, int& height, float& u1, float& v1, float& u2,
        float& v2);
    void Blt(D3DInterface& d3d, float x, float y, const Rect& srcRect, const Color& color);
    void BltTransformed(D3DInterface& d3d, const Matrix3& matrix, const Rect& srcRect, const Color& color,
        const Rect* clip, float x, float y, bool center);
    void BltTriangles(D3DInterface& d3d, const TriVertex (*triangles)[3], int count, const Rect* clip,
        uint32_t color, float tx, float ty);
};

// What the 3D layer borrows from the display it draws for.
struct D3DDisplayLink
{
    platform::RenderDevice* device = nullptr;
    platform::RenderTarget* drawSurface = nullptr;
    int width = 0, height = 0;              // the application's size: the viewport
    CriticalSection* displayLock = nullptr; // guards the set of textured images
    std::function<bool()> isMinimized;      // nothing is drawn while it says yes
    // Keeps a device failure in the settings ("Test3D\RuntimeError").
    std::function<void(const std::string&)> recordRuntimeError;
};

class D3DInterface
{
public:
    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    // The last device failure as "label: error name"; empty when there is none.
    static std::string& ErrorText();

    bool InitFromDisplay(const D3DDisplayLink& link);
    bool InitD3D();
    // Opens a scene when none is open; every drawing operation starts with it.
    bool PreDraw();
    // Ends the open scene; the display calls it before it shows the frame.
    void Flush();
    void SetDrawMode(int drawMode);
    void SetLinearFilter(bool linear);
    bool PrepareImageTexture(MemoryImage* image);

    // Blits; a source that is not a MemoryImage draws nothing.
    void Blt(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color, int drawMode);
    void BltMirror(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear);
    void StretchBlt(Image* src, const Rect& dest, const Rect& srcRect, const Rect& clip, const Color& color,
        int drawMode, bool fastStretch, bool mirror);
    void BltRotated(Image* src, float x, float y, const Rect& clip, const Color& color, int drawMode, double angle,
        float centerX, float centerY, const Rect& srcRect);
    void BltTransformed(Image* image, const Rect* clip, const Color& color, int drawMode, const Rect& srcRect,
        const Matrix3& matrix, bool linear, float x, float y, bool center);
    // Triangles with u and v in 0..1 of the whole image; a vertex colour of 0 takes
    // the given colour.
    void DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
        const Color& color, int drawMode, float tx, float ty, bool linear);
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    void FillRect(const Rect& rect, const Color& color, int drawMode);
    void FillPoly(const IntPoint* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
        int ty);
    // Draws the polygon, cut to the clip rectangle, as a fan with the texture set.
    void DrawPolyClipped(const Rect* clip, const VertexList& vertices);

    bool ReadTextureBits(MemoryImage* image);
    void RemoveImageTexture(MemoryImage* image);
    void Cleanup();
    // True (and the failure recorded) when the result is one.
    bool CheckD3DError(platform::DeviceResult result, const char* label);

    // Draws the vertices; false after recording a failure.
    bool DrawVertices(platform::PrimitiveType type, const D3DTLVertex* vertices, size_t count, const char* label);
    bool SetTexture(platform::Texture* texture, const char* label);

    platform::RenderDevice* GetDevice() const { return mLink.device; }
    bool IsInScene() const { return mSceneBegun; }
    size_t TexturedImageCount() const { return mImageSet.size(); }

private:
    void DeleteTextureData(MemoryImage* image);

    D3DDisplayLink mLink;
    platform::Viewport mViewport;
    bool mSceneBegun = false;
    bool mLinearFilter = false;
    std::set<MemoryImage*> mImageSet;
    std::vector<platform::TLVertex> mScratch;
};

} // namespace Brio
