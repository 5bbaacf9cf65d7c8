#pragma once
// The row kernels every software destination draws through: the 32-bit bits of memory
// images and the pixels of a display surface in its own 16- or 32-bit format (a pixel
// view). Sources are rows of 32-bit words: straight ARGB for memory images, native
// words (the display format premultiplied by alpha, alpha in the top byte) for
// surfaces. The 32-bit runs take SSE2 where it is there; every vector path gives the
// colour bits of the scalar rule beside it. Depends on PixelOps and PixelFormat only.

#include <cstddef>
#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/PixelFormat.h"
#include "framework/graphics/Rect.h"

namespace Brio {
namespace Kernels {

// On a processor with 32-byte vectors the copies, blends and additive runs of 32-bit
// rows take them. Turning them off (as the tests do, to check the 16-byte paths beside
// them) gives the same pixels more slowly. Returns whether any was on before.
bool SetWideVectors(bool on);
// Whether the 32-byte blends are in use: the processor has them and they are on.
bool WideBlendsOn();

// A row of 32-bit words copied as they are. The library's copy takes the processor's
// string move for rows of a few kilobytes, which on some processors runs at a fraction
// of the memory's speed between two frame-sized pictures, and spends longer than a
// sprite's row takes choosing its way: this is a plain vector loop. The rows must not
// overlap.
void CopyRun(uint32_t* d, const uint32_t* s, int count);

// The colour of a tinted blit over a memory image, in the form its blend rules use. A
// grey colour (red = green = blue, the fading white among them) scales red and blue
// before the share is applied, which rounds them once more than the other colours do.
struct Tint
{
    explicit Tint(const Color& c);
    uint32_t r, g, b, a;
    bool grey;
};

// ---------------------------------------------------------------------------
// Display surfaces: rows of a locked surface in its own format.

// How a view's pixels are laid out; the kernels pick their rule once per call.
enum class Layout { k8888, k565, k555, kOther16, kOther32 };

struct PixelView
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
    int width = 0, height = 0;
    PixelFormat format;
    Layout layout = Layout::k8888;
    // The bits of a memory image: its sources are read as straight ARGB words and drawn
    // by the picture's own rules (a blend over its opaque pixels, an additive blit that
    // keeps its alpha byte); the loops and vector paths are the 8888 surface's.
    bool straight = false;

    PixelView() = default;
    PixelView(uint8_t* pixels, int32_t rowPitch, int w, int h, const PixelFormat& f);
    // A memory image's bits as a view: rows of width words, straight alpha.
    static PixelView OfMemory(uint32_t* pixels, int w, int h);
    uint8_t* At(int x, int y) const
    {
        return bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * (format.mBitsPerPixel / 8);
    }
};

// The colour of a tinted surface blit: each channel premultiplied by the colour's
// alpha (cp), and whether the colour is grey.
struct NativeTint
{
    explicit NativeTint(const Color& c);
    uint32_t alpha;
    uint32_t cp[3]; // red, green, blue
    bool grey;
    Tint plain; // the same colour for a straight view
};

// The display's per-channel clamp tables of additive drawing (entry i = min(i, top)).
struct AddTables
{
    const uint32_t* table[3];
    size_t size[3];
    int shift[3];
};

// A row of palette indices (one byte a pixel) unpacked through a 256-entry table of
// words: d[i] = palette[indices[i]], or palette[indices[count - 1 - i]] when mirrored.
// Every index is in the table, whatever the bytes hold.
void UnpackPaletteRun(uint32_t* d, const uint8_t* indices, const uint32_t* palette, int count, bool mirror);

// Straight ARGB words turned into the native words of an 8888 view: each colour
// channel c becomes (c * (alpha + 1)) >> 8, the alpha byte kept.
void PremultiplyRun8888(uint32_t* d, const uint32_t* s, int count);

// Native words onto a row: opaque ones copied, transparent ones skipped, the rest
// blended over (destination weighted by 256 - alpha, premultiplied source added).
void BlendNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count);
// Native words copied as they are (the source has no transparent pixel).
void CopyNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count);
// Tinted native words over a row.
void TintNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint& t);
// Straight ARGB words (a source that changes every frame) blended over a row.
void BlendStraightRun(const PixelView& v, int x, int y, const uint32_t* s, int count);
// Native words added channel by channel through the clamp tables, scaled by the
// tint when there is one.
void AddNativeRun(const PixelView& v, int x, int y, const uint32_t* s, int count, const NativeTint* tint,
    const AddTables& tables);
// The same four over a rectangle of rows, the source's rows stride words apart: one
// call for a whole blit, which is what keeps small sprites cheap. These also draw on a
// straight view (a memory image), reading straight ARGB sources: the blend and copy
// then need opaque destination rows (a picture with alpha of its own takes
// BlendOverAlphaRect), the tinted blend takes any, and the additive rect scales each source pixel
// by its alpha only when scaleByAlpha (a source with partial alpha) and keeps the
// destination's alpha byte.
void BlendNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows);
void CopyNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows);
void TintNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint& t);
void AddNativeRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows,
    const NativeTint* tint, const AddTables& tables, bool scaleByAlpha = true);
// A rectangle of 32-bit words copied as they are, rows dstStride and srcStride words
// apart: the memory image's opaque copy, with no view to make or read.
void CopyWordRect(uint32_t* d, size_t dstStride, const uint32_t* s, size_t srcStride, int width, int rows);

// Straight ARGB words over the rows of a memory image whose pixels have alpha of their
// own: source over destination, each pixel's new alpha and the source's share of its
// colour worked out from both alphas (PixelOps' Compose, bit for bit); a transparent
// source pixel leaves its destination as it is.
void BlendOverAlphaRect(const PixelView& v, int x, int y, const uint32_t* s, size_t stride, int width, int rows);
// A rectangle (already clipped to the view) filled with a colour, or blended with it
// when its alpha is below 255. On a straight view an opaque colour is stored as it is
// and any other is composed over each pixel's own alpha.
void FillRectNormal(const PixelView& v, const Rect& r, const Color& color);
// A rectangle (already clipped) with the colour's share added through the tables; on a
// straight view (tables and bits unused) the sums saturate and the pixels become opaque.
void FillRectAdditive(const PixelView& v, const Rect& r, const Color& color, const AddTables& tables, const int bits[3]);

} // namespace Kernels
} // namespace Brio
