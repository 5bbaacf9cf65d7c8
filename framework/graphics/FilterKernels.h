#pragma once
// The rows of the filtered stretch, for every software destination: a source row
// widened (enlarging) or spread (reducing) into 16-bit sums per channel, weights in
// 257ths; two such rows mixed into filtered pixels, or many summed and cut down,
// weights in 256ths; and the filtered pixels composed onto a memory image's bits or a
// display surface. These belong to the
// kernel set of PixelKernels.h: its pixel views and its switch of the 32-byte paths.
// Every vector path gives the bits of the scalar rule beside it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/graphics/PixelKernels.h"

namespace Brio {
namespace Kernels {

// The horizontal taps of an enlarged row, made once a stretch: destination column j
// takes texel Left(j) with weight w and texel Right(j) with 257 - w. Resize, Set every
// column, then Seal for the vector paths (until then the row is widened pixel by
// pixel); the row of texels is at least `texels` long.
class WidenTaps
{
public:
    void Resize(int count);
    void Set(int j, int left, int right, uint16_t leftWeight);
    void Seal(int texels);
    int Count() const { return static_cast<int>(m_left.size()); }
    int Left(int j) const { return m_left[static_cast<size_t>(j)]; }
    int Right(int j) const { return m_right[static_cast<size_t>(j)]; }
    // Per column the left weight four times, then the right weight four times.
    const uint16_t* Weights() const { return m_weights.data(); }
    // The columns before this one read two neighbouring texels (right = left + 1),
    // which a vector load takes in one.
    int Paired() const { return m_sealed ? m_paired : 0; }

    // Eight columns whose texels all lie in the eight from the first one's left: one
    // load and a permutation of it give the group's left and right texels.
    struct Group
    {
        int first = 0;      // the group's first column
        uint32_t from[8];   // each column's left texel less the first one's, in the order 0 1 4 5 2 3 6 7
    };
    const std::vector<Group>& Groups() const { return m_groups; }
    // Per column the left weight four times; the right weight likewise.
    const uint16_t* LeftWeights() const { return m_leftWeights.data(); }
    const uint16_t* RightWeights() const { return m_rightWeights.data(); }

private:
    std::vector<int> m_left, m_right;
    std::vector<uint16_t> m_weights, m_leftWeights, m_rightWeights;
    std::vector<Group> m_groups;
    int m_paired = 0;
    bool m_sealed = false;
};

// The horizontal taps of a reduced row, made once a stretch: texel i adds itself with
// weight a into accumulator column Into(i) and with weight b into column Next(i).
// Resize, Set every texel, then Seal for the vector path.
class SpreadTaps
{
public:
    void Resize(int texels);
    void Set(int i, int into, int next, uint16_t a, uint16_t b);
    void Seal();
    int Count() const { return static_cast<int>(m_into.size()); }
    int Into(int i) const { return m_into[static_cast<size_t>(i)]; }
    int Next(int i) const { return m_next[static_cast<size_t>(i)]; }
    // Per texel its weight four times, for Into and for Next.
    const uint16_t* IntoWeights() const { return m_intoWeights.data(); }
    const uint16_t* NextWeights() const { return m_nextWeights.data(); }
    // The texels walk the columns in order: Into starts at 0 or later and moves on by
    // at most one, Next is the column after Into (or weighs nothing).
    bool Walks() const { return m_walks; }

private:
    std::vector<int> m_into, m_next;
    std::vector<uint16_t> m_intoWeights, m_nextWeights;
    bool m_walks = false;
};

// One source row reduced into `columns` accumulator columns of four sums each: out is
// cleared, then every texel's channels times its two weights are added into its two
// columns. A tap naming a column outside out adds nothing.
void SpreadFilteredRow(const uint32_t* texels, const SpreadTaps& taps, uint16_t* out, int columns);

// One source row widened: out[4j + c] = channel c (blue, green, red, alpha) of texel
// Left(j) times w plus that of Right(j) times 257 - w, for every column of the taps.
void WidenFilteredRow(const uint32_t* texels, const WidenTaps& taps, uint16_t* out);

// Filtered pixels from two widened rows weighted top and 256 - top (top at most 256):
// each channel (t * top + b * (256 - top)) >> 16, packed as ARGB words.
void MixFilteredRows(uint32_t* out, const uint16_t* top, const uint16_t* bottom, uint32_t topWeight, int count);

// A widened row added into 32-bit sums: sums[k] += taps[k] * weight (weight at most 256).
void AccumulateFilteredRow(uint32_t* sums, const uint16_t* taps, uint32_t weight, size_t count);
// Filtered pixels from four sums each, which are cleared for the next row: every
// channel its sum >> 16, at most 255.
void TakeFilteredSums(uint32_t* out, uint32_t* sums, int count);

// Filtered pixels drawn on a row. On a memory image's bits (a straight view) each is
// composed over the pixel with the filtered alpha A, the pixel's own alpha counted
// (nothing changes where A is 0). On a surface each lands as it would from a
// picture of its own (FilteredOverTransparent), premultiplied into the surface's
// native words and blitted normally: with the tint when there is one, else with opaque
// white. The tint is not used on a memory image.
void ComposeFilteredRun(const PixelView& v, int x, int y, const uint32_t* filtered, int count,
    const NativeTint* tint = nullptr);

// Filtered pixels as they stand composed into a transparent picture: alpha A, every
// colour channel c becomes (c * 255) >> 8; a pixel of alpha 0 is 0.
void FilteredOverTransparent(uint32_t* d, const uint32_t* filtered, int count);

} // namespace Kernels
} // namespace Brio
