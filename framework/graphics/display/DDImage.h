#pragma once
// An image that can keep its pixels in a display surface. Drawing goes through the
// software routines on the locked surface when the image has a surface and no alpha,
// otherwise through the memory-image routines on its 32-bit bits. Whichever copy was
// drawn on last is the newest: drawing into the bits releases the surface (it is made
// again from the bits when needed); drawing on the surface drops the caches derived
// from the bits, and an image without bits reads them back from the surface.

#include "framework/graphics/MemoryImage.h"

#include "platform/surface/Surface.h"

#include <memory>

namespace Brio {

class DDInterface;

class DDImage : public MemoryImage
{
public:
    explicit DDImage(DDInterface* display);
    DDImage();
    ~DDImage() override;

    uint32_t* GetBits() override;
    DDImage* AsDisplayImage() override { return this; }
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode, double angle, float centerX, float centerY) override;
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;
    // The mirrored blits always draw on the surface, sampling the nearest pixel.
    void BltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void StretchBltMirror(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
        int drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles, const Rect& clipRect,
        const Color& color, int drawMode, float tx, float ty, bool blend) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight) override;

    void PurgeBits() override;
    void DeleteExtraBuffers() override;
    void ReapplyPaletteAndPurge() override;
    void BitsChanged() override;
    void BitsChangedInRect(const Rect& rect) override;
    void BitsChangedAtPixels(const uint32_t* indices, size_t count) override;
    void CommitBits() override;
    void DeleteNativeData() override;
    void Create(int width, int height) override;
    bool Palettize() override;

    virtual void SetVideoMemory(bool videoMemory);
    virtual bool GenerateDDSurface();
    virtual void NormalFillRect(const Rect& rect, const Color& color);
    virtual void AdditiveFillRect(const Rect& rect, const Color& color);
    virtual void NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color);
    virtual void AdditiveDrawLineAA(double, double, double, double, const Color&) {}
    virtual void NormalBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    virtual void AdditiveBltMirror(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    bool LockSurface() override;
    bool UnlockSurface() override;
    virtual uint32_t SetSurface(const std::shared_ptr<platform::Surface>& surface);

    // Copies a rectangle of another image's surface onto this one with the blitter,
    // keyed when asked; an outer lock of this image is let go for the blit and taken
    // again. True when the outer lock (if any) was taken again.
    bool BlitFromSurface(platform::Surface& source, const platform::SurfaceRect& sourceRect,
        const platform::SurfaceRect& destRect, bool keyed);
    bool CreateDDSurface();
    platform::Surface* GetSurface();
    void DeleteDDSurface();
    void DeleteAllNonSurfaceData();

    DDInterface* mDDInterface;
    std::shared_ptr<platform::Surface> mSurface;
    bool mSurfaceSet = false; // adopted from outside
    bool mNoLock = false;
    bool mVideoMemory = false;
    bool mWantDDSurface = false;
    int mLockCount = 0;
    platform::LockedSurface mLockedSurfaceDesc;

private:
    bool Is3DTarget() const;
    // A line the 3D device or the memory image's own path draws (a surface with alpha
    // or transparency); false when it is this image's to draw on its surface.
    bool DrawLineElsewhere(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    // The software paths that may draw into this image's bits instead of the surface.
    bool DrawsInMemory() const;
    // The filtered stretch of a normal blit drawn straight onto the surface; false when
    // it cannot be (no surface to lock), and nothing was drawn.
    bool FilteredStretchOnSurface(MemoryImage* src, const Rect& clippedDest, const FRect& srcF, const Color& color);
    bool StretchOnSurface(MemoryImage* src, const Rect& clippedDest, const FRect& srcF, const Color& color,
        int drawMode, bool mirror);
    // With the surface locked: its bit count when a stretch may write its words into
    // dest (16 or 32 bits, dest inside the image); otherwise 0, and the surface unlocked.
    int StretchBitCount(const Rect& dest);
    // The start both stretches share: the source and where it lands when this image
    // draws it in software; null when nothing is left to draw here (the mode draws
    // nothing, the 3D device drew it, or nothing of it lands).
    MemoryImage* BeginStretch(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch, bool mirror, FRect& srcF, Rect& clipped);
    // Locks the surface for the triangle rasterizer and describes it.
    enum class TriangleLock { Locked, OtherLayout, Failed };
    TriangleLock LockForTriangles(TriangleTarget& target);
    void KeepSoftwareCopy();
    void AdditiveRunBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
    template <class Pixel> void ConvertIntoSurface(Pixel* rowType);
};

} // namespace Brio
