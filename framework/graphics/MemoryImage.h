#pragma once
// An image whose pixels live in memory as 32-bit ARGB words. Beside the bits it can
// hold the same pixels as a palette with one index per pixel, as native data in the
// display's format (premultiplied, alpha in the top byte) or as a texture of the 3D
// layer, and it keeps run tables and alpha flags that make software drawing fast.
// Every change of the pixels ends with BitsChanged, which drops what was derived
// from the old pixels.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/graphics/Image.h"
#include "framework/graphics/PixelFormat.h"

namespace Brio {

class BrioAppBase;
class DDImage;
struct TextureData; // owned by the 3D layer
struct TriangleTarget;

class MemoryImage : public Image
{
public:
    // Bound to the global application, whose display and 3D layer it then draws for.
    MemoryImage();
    // Bound to the given one (a copy of an image keeps its original's).
    static std::unique_ptr<MemoryImage> MemoryImageForApp(BrioAppBase* app);
    ~MemoryImage() override;

    uint32_t* GetBits() override;
    // The pixels for reading, in the form the picture holds them: a palettised picture's
    // palette and indices (GetBits would unpack it and drop them for good), otherwise
    // its bits. False when nothing holds the pixels.
    struct PixelReader
    {
        const uint32_t* bits = nullptr;
        const uint8_t* indices = nullptr;
        const uint32_t* table = nullptr;
        explicit operator bool() const { return bits || indices; }
        // The pixel at y * width + x as 0xAARRGGBB.
        uint32_t At(size_t index) const { return indices ? table[indices[index]] : bits[index]; }
    };
    PixelReader ReadPixels();
    // The image as a display image, or null (asked by the display's blits of their source).
    virtual DDImage* AsDisplayImage() { return nullptr; }
    MemoryImage* AsMemoryImage() override { return this; }

    void FillRect(const Rect& rect, const Color& color, int drawMode) override;
    void ClearRect(const Rect& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void Blt(Image* image, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
    void BltF(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode) override;
    void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
        const uint8_t* coverage, int coverX, int coverY, int coverWidth, int coverHeight) override;
    void BltRotated(Image* image, float x, float y, const Rect& srcRect, const Rect& clipRect, const Color& color,
        int drawMode, double angle, float centerX, float centerY) override;
    // Fast stretch samples the nearest pixel; otherwise the filtered resampler runs.
    // Neither applies the colour; both blend normally in either draw mode.
    void StretchBlt(Image* image, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
        const Color& color, int drawMode, bool fastStretch) override;
    // Drawn by the triangle rasterizer, which always blends normally.
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clipRect, const Color& color,
        int drawMode, const Rect& srcRect, bool blend) override;
    void BltTrianglesTex(Image* texture, const TriVertex (*vertices)[3], int numTriangles, const Rect& clipRect,
        const Color& color, int drawMode, float tx, float ty, bool blend) override;

    // The stretch resamplers, on a destination rectangle already clipped and the
    // float source rectangle that maps onto it.
    void FastStretchBlt(Image* image, const Rect& clippedDest, const FRect& srcF, const Color& color, int drawMode);
    void FilteredStretchBlt(Image* image, const Rect& clippedDest, const FRect& srcF, const Color& color,
        int drawMode);
    // Where the filtered stretch puts its rows: Begin once before the first, then
    // Draw(j, filtered) for each row j (0 to height - 1) with its filtered pixels (the
    // filtered colour and alpha as ARGB words, not yet composed; the kernels of
    // FilterKernels.h draw them). Rows come in order; a row may be left out.
    struct FilteredRowSink
    {
        virtual ~FilteredRowSink() = default;
        virtual bool Begin() = 0;
        virtual void Draw(int j, const uint32_t* filtered) = 0;
    };
    // The filtered stretch of srcF to width x height rows into a sink; readBits reads the
    // source's bits even when it is palettised. False when nothing was drawn.
    static bool FilteredStretchRows(MemoryImage* src, int width, int height, const FRect& srcF,
        FilteredRowSink& sink, bool readBits);

    // Native data for a display format; rebuilt when asked for another format.
    virtual uint32_t* GetNativeBits(const PixelFormat& format);
    virtual uint8_t* GetAlphaRunTable();
    // The pixels with each colour channel scaled by the pixel's own alpha ((c * a) >> 8),
    // the alpha byte kept: what an additive blit into a memory image adds, so that it
    // takes the display's plain saturating add. Made on first use (one word a pixel)
    // and dropped with the other data made from the colours.
    const uint32_t* GetAlphaScaledBits();
    // A palettised picture's native words unpacked, one a pixel, for a picture drawn
    // often: made at its fourth draw that asks (nullptr before, and for a picture
    // without a palette), so that it then draws at the speed of one held in words, at
    // the cost of four bytes a pixel beside the palette's one. Dropped with the other
    // data made from the colours.
    const uint32_t* UnpackedNativeBits(const PixelFormat& format);
    virtual uint8_t* GetNativeColorRunTable(const PixelFormat& format);
    virtual void PurgeBits();
    virtual void DeleteSoftwareBuffers();
    virtual void DeleteHardwareBuffers();
    virtual void DeleteExtraBuffers();
    virtual void ReapplyPaletteAndPurge();
    virtual void BitsChanged();
    // BitsChanged for a change confined to a rectangle (clipped to the image) or to a
    // list of pixel indices (y * width + x; indices outside the image are skipped): one
    // change counted and the alpha analysis pending as ever, but the native data and
    // run tables that exist are repaired where the pixels changed instead of dropped,
    // ending byte for byte as a rebuild would. The pixels must be in the bits.
    virtual void BitsChangedInRect(const Rect& rect);
    virtual void BitsChangedAtPixels(const uint32_t* indices, size_t count);
    virtual void CommitBits();
    virtual void DeleteNativeData();
    virtual void Clear();
    virtual void SetBits(const uint32_t* bits, int width, int height, bool commit = true);
    // SetBits with a decoded picture's own pixels and its part of the picture budget,
    // taken over without a copy; the picture is left empty.
    void TakePicture(ImageLib::Image& picture, bool commit = true);
    virtual void Create(int width, int height);
    virtual void SetImageMode(bool hasTransparency, bool hasPartialAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palettize();

    // The blit and line workers; their callers pick them by draw mode.
    void NormalBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    void AdditiveBlt(Image* image, int x, int y, const Rect& srcRect, const Color& color);
    void NormalDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    void AdditiveDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    void NormalDrawLineAA(double x1, double y1, double x2, double y2, const Color& color);

    bool HasTransparency() const { return mHasTrans; }
    bool HasPartialAlpha() const { return mHasAlpha; }
    bool IsPalettized() const { return mColorTable != nullptr; }
    const uint32_t* GetColorTable() const { return mColorTable.get(); }
    const uint8_t* GetColorIndices() const { return mColorIndices.get(); }
    const uint32_t* GetNativeData() const { return mNativeData.get(); }
    const PixelFormat& GetNativeFormat() const { return mNativeFormat; }
    BrioAppBase* GetApp() const { return mApp; }

    int mBitsChangedCount = 0;
    TextureData* mD3DData = nullptr;
    uint32_t mD3DFlags = 0;
    bool mForcedMode = false;
    bool mIsVolatile = false;
    bool mPurgeBits = false;
    bool mWantPal = false; // the last Palettize succeeded; ReapplyPaletteAndPurge repeats it

protected:
    explicit MemoryImage(BrioAppBase* app);

    void AllocateBitsFor(int width, int height, bool cleared = true);
    // Drops the copies drawing made from the pixels: the additive run table, the scaled
    // and the unpacked copies. DropNativeWords drops the display's words with them,
    // recovering the pixels first where those words were all that held them.
    void DropDrawingCopies();
    void DropNativeWords();
    // Shared by the blit workers: the source as a memory image, analysed, with its
    // rectangle inside it; null when the blit must draw nothing.
    // Inline: it is most of a small sprite's set-up.
    MemoryImage* PrepareSource(Image* image, int x, int y, const Rect& r)
    {
        MemoryImage* src = image ? image->AsMemoryImage() : nullptr;
        if (!src)
            return nullptr;
        // Both rectangles must lie wholly inside their images; anything else is refused.
        const bool inSource = r.mX >= 0 && r.mY >= 0 && r.mWidth > 0 && r.mHeight > 0
            && int64_t(r.mX) + r.mWidth <= src->mWidth && int64_t(r.mY) + r.mHeight <= src->mHeight;
        const bool inDest = x >= 0 && y >= 0 && int64_t(x) + r.mWidth <= mWidth && int64_t(y) + r.mHeight <= mHeight;
        return inSource && inDest ? src : nullptr;
    }
    // The normal blit's commonest case, an opaque picture of words copied onto opaque
    // pixels, done with no more set-up than it needs; false (nothing drawn) otherwise.
    bool CopyOpaqueRect(MemoryImage* src, int x, int y, const Rect& srcRect, const Color& color);
    const uint8_t* ClampTable() const;
    TriangleTarget TriangleTargetOfBits();
    // Counts a change confined to a part of the bits and keeps the derived data that
    // can be repaired there; false when there is nothing to repair (or it fell back to
    // BitsChanged).
    bool BeginPartialChange();
    // Repairs the native data and run tables on row y, columns [x0, x1).
    void RepairDerivedSpan(int y, int x0, int x1);

    std::unique_ptr<uint32_t[]> mColorTable;  // 256 entries when palettised
    std::unique_ptr<uint8_t[]> mColorIndices; // width * height
    bool mHasTrans = false;
    bool mHasAlpha = false;
    std::unique_ptr<uint32_t[]> mNativeData; // width * height words, or 256 when palettised
    PixelFormat mNativeFormat;               // the format mNativeData was made for
    bool mNativeFromPalette = false;         // mNativeData converts the 256 palette entries
    std::unique_ptr<uint8_t[]> mRLAlphaData;
    std::unique_ptr<uint8_t[]> mRLAdditiveData;
    std::unique_ptr<uint32_t[]> mScaledData; // see GetAlphaScaledBits
    std::unique_ptr<uint32_t[]> mUnpackedNative; // see UnpackedNativeBits
    PixelFormat mUnpackedFormat;
    int mPaletteDraws = 0; // draws that asked for mUnpackedNative since the colours changed
    PixelFormat mRLAdditiveFormat;
    bool mBitsChanged = false; // alpha analysis pending
    // The flags are Create's guess (all transparent, all blended), made before any pixel
    // was written; the first draw into the image reads them from its pixels.
    bool mFlagsGuessed = false;
    BrioAppBase* mApp = nullptr;
};

// Reads the pixel of a palettised or plain memory image; no range test.
// A straight ARGB pixel in a display format's native word (premultiplied by alpha,
// alpha in the top byte), as GetNativeBits makes them.
uint32_t ToNativeWord(uint32_t argb, const PixelFormat& format);

inline uint32_t ReadPixel(const uint32_t* bits, const uint32_t* table, const uint8_t* indices, size_t at)
{
    return table ? table[indices[at]] : bits[at];
}

} // namespace Brio
