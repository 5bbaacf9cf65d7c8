#pragma once
// The abstract picture of the system: every bitmap that is drawn or drawn into is an
// Image. It adds to the decoded picture a file path, a grid of cels with an optional
// animation, and the virtual drawing operations the drawing context calls. The base
// draws nothing except the outline and the scan-line fill, which it builds from
// FillRect; memory and display images do the pixel work.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Rect.h"

namespace Brio {

// One horizontal run of a scan-line fill.
struct Span
{
    int32_t mY = 0;
    int32_t mX = 0;
    int32_t mWidth = 0;
};

// A vertex of a textured triangle: position, texture coordinates (0 to 1 over the
// whole texture) and a packed 0xAARRGGBB colour.
struct TriVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0xFFFFFFFF;
};

class MemoryImage;

// How the cels of a grid play as an animation.
class AnimInfo
{
public:
    enum Type { AnimType_None = 0, AnimType_Once = 1, AnimType_PingPong = 2, AnimType_Loop = 3 };

    int mAnimType = AnimType_None;
    int mFrameDelay = 1;  // milliseconds per frame without per-frame delays
    int mNumCels = 1;     // frames played
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap; // frame -> cel; empty when frame i shows cel i
    int mTotalAnimTime = 0;     // set by Compute

    void SetPerFrameDelay(int frame, int delay);
    void Compute(int numCels, int beginDelay = 0, int endDelay = 0);
    // Cel shown at a time in milliseconds; a negative time counts as 0.
    int GetCel(int time) const;
    int GetPerFrameCel(int time) const;
};

class Image : public ImageLib::Image
{
public:
    Image() = default;
    ~Image() override;

    // An image on a display surface locks it (counted, so nested locks pair up); an
    // image in memory has nothing to lock and answers false.
    virtual bool LockSurface() { return false; }
    virtual bool UnlockSurface() { return false; }
    // The image as a memory image, or null: the blits ask this of every source, more
    // cheaply than a cast through the type information.
    virtual MemoryImage* AsMemoryImage() { return nullptr; }

    // Drawing operations. Rectangles arrive in the image's own coordinates; Blt and
    // BltMirror get a position and a source rectangle already clipped by the caller,
    // the other blits the clip rectangle to clip against.
    virtual bool PolyFill(const IntPoint* vertices, int count, const Rect& clip, const Color& color, int drawMode,
        int tx, int ty, intptr_t unused);
    virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
    virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
    virtual void ClearRect(const Rect& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void FillScanLines(const Span* spans, int count, const Color& color, int drawMode);
    virtual void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight);
    virtual void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode);
    virtual void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, double angle, float centerX, float centerY);
    virtual void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch);
    virtual void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect,
        const Color& color, int drawMode, const Rect& srcRect, bool blend);
    virtual void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles,
        const Rect& clipRect, const Color& color, int drawMode, float tx, float ty, bool blend);
    virtual void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
    virtual void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch);

    // Cel grid. Rows or columns of 0 or less count as 1.
    int GetCelColumns() const { return mNumCols > 0 ? mNumCols : 1; }
    int GetCelRows() const { return mNumRows > 0 ? mNumRows : 1; }
    int GetCelWidth() { return GetWidth() / GetCelColumns(); }
    int GetCelHeight() { return GetHeight() / GetCelRows(); }
    Rect GetCelRect(int cel);
    Rect GetCelRectRowCol(int column, int row);
    int GetAnimCel(int time) const;
    // Takes the other's cel grid and a copy of its animation.
    void CopyAttributes(const Image& other);

    std::string mFilePath;
    int mNumRows = 1;
    int mNumCols = 1;
    std::unique_ptr<AnimInfo> mAnimInfo;
};

} // namespace Brio
