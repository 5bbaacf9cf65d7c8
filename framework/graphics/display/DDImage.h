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
    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight) override;

    void PurgeBits() override;
    void DeleteExtraBuffers() override;
    void ReapplyPaletteAndPurge() override;
    void BitsChanged() override;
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
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    virtual uint32_t SetSurface(const std::shared_ptr<platform::Surface>& surface);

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
    void KeepSoftwareCopy();
    template <class Pixel> void ConvertIntoSurface(Pixel* rowType);
};

} // namespace Brio
