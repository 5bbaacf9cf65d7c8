// The triangle set-up and row walk that every fill function shares, in 16.16 fixed
// point: edges and interpolated values step by slopes formed once per triangle from
// 2^48 / d reciprocals, and each span's first value is measured from the long edge.
// An edge is worked out from its two end points alone, whichever triangle it belongs
// to, so triangles that share an edge meet along it without gaps or double pixels.
#pragma once

#include "swtri/SWTriInternal.h"

#include <cstddef>
#include <cstdint>

namespace Brio {

// One edge, walked row by row from its upper end: x is the edge's 16.16 position at
// the current row. An edge too flat for its slope to fit 16.16 (at most two rows
// high) is evaluated exactly at each row instead of stepped.
struct SWTriEdge {
    int32_t x = 0;
    int32_t step = 0;
    bool exact = false;
    int32_t row = 0;
    int64_t fromX = 0, fromY = 0, dx = 0, dy = 1;

    // Sets the edge from -> to (to.y > from.y) at row, which is at or below from's row.
    void Start(const SWTriVertex& from, const SWTriVertex& to, int32_t row);

    void Step()
    {
        if (exact) {
            ++row;
            x = ExactAt(row);
        } else {
            x = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(step));
        }
    }

    int32_t ExactAt(int32_t r) const;
};

enum : int { SWTriAttrA, SWTriAttrR, SWTriAttrG, SWTriAttrB, SWTriAttrU, SWTriAttrV, SWTriAttrCount };

// One interpolated value: its value on the long edge at the current row, its change
// per row along the long edge and its change per pixel along a row.
struct SWTriAttribute {
    int32_t onLong = 0;
    int32_t edgeStep = 0;
    int32_t step = 0;
    int32_t lo = 0; // the least and greatest vertex values
    int32_t hi = 0;
};

struct SWTriTriangle {
    const SWTriVertex* top = nullptr;
    const SWTriVertex* mid = nullptr;
    const SWTriVertex* bottom = nullptr;
    int32_t row = 0;   // first row drawn
    int32_t split = 0; // the row at which the lower half starts, or end when it has begun
    int32_t end = 0;   // one past the last row drawn
    bool longEdgeLeft = false;
    unsigned attrMask = 0; // which of attr are set up
    SWTriEdge longEdge;
    SWTriEdge shortEdge;
    SWTriAttribute attr[SWTriAttrCount];
};

// Sorts the vertices, rejects triangles that cover no row or have no width, and
// prepares the edges and the requested values. False when nothing is to be drawn.
bool SWTriSetupTriangle(const SWTriVertex* vertices, const SWTriTarget& target, bool colours, bool texcoords,
                        SWTriTriangle& tri);

// The value of an attribute at column x of the current row: the long edge's value plus
// the row step times the distance from the long edge to the pixel.
inline int32_t SWTriAttributeAt(const SWTriTriangle& tri, const SWTriAttribute& a, int32_t x)
{
    const int64_t d = static_cast<int64_t>(x) * 65536 - tri.longEdge.x;
    return static_cast<int32_t>(static_cast<uint32_t>(a.onLong) +
                                static_cast<uint32_t>((static_cast<int64_t>(a.step) * d) >> 16));
}

// Moves a span's first colour value so that none of its n values leaves the vertices'
// range: the truncations may carry a value next to a vertex of 0 a fraction below it,
// which would read as channel 65535 (an opaque pixel where the corner is transparent).
inline uint32_t SWTriKeepWithin(uint32_t start, const SWTriAttribute& a, int32_t n)
{
    const int64_t travel = static_cast<int64_t>(a.step) * (n - 1);
    const int64_t low = static_cast<int64_t>(a.lo) - (travel < 0 ? travel : 0);
    const int64_t high = static_cast<int64_t>(a.hi) - (travel > 0 ? travel : 0);
    int64_t s = static_cast<int32_t>(start);
    if (s > high)
        s = high;
    if (s < low)
        s = low;
    return static_cast<uint32_t>(s);
}

// Walks the rows of a set-up triangle and calls span(row pointer, first column, pixel
// count) for each non-empty span inside the target's box, with the edges and the long
// edge's values at that row.
template <typename Pixel, typename Span>
inline void SWTriWalkRows(SWTriTriangle& tri, const SWTriTarget& target, Span&& span)
{
    const ptrdiff_t rowStep =
        static_cast<ptrdiff_t>(target.pitch / static_cast<int32_t>(sizeof(Pixel))) * static_cast<ptrdiff_t>(sizeof(Pixel));
    uint8_t* row = target.bits + static_cast<ptrdiff_t>(tri.row) * rowStep;
    for (int32_t y = tri.row; y < tri.end; ++y, row += rowStep) {
        if (y == tri.split) {
            tri.shortEdge.Start(*tri.mid, *tri.bottom, y);
            tri.split = tri.end;
        }
        const int32_t xLeft = tri.longEdgeLeft ? tri.longEdge.x : tri.shortEdge.x;
        const int32_t xRight = tri.longEdgeLeft ? tri.shortEdge.x : tri.longEdge.x;
        // Columns from ceiling(left) to ceiling(right) - 1: a centre on the left edge is
        // drawn, one on the right edge is not.
        int64_t left = (static_cast<int64_t>(xLeft) + 65535) >> 16;
        int64_t right = (static_cast<int64_t>(xRight) + 65535) >> 16;
        if (left < target.x0)
            left = target.x0;
        if (right > target.x1)
            right = target.x1;
        if (left < right) {
            // Small spans scattered over a large destination wait on memory: ask for the
            // next row's pixels while this row is drawn.
            // (The address is formed as a number: the row after the last is no object.)
            __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(row) +
                                                             static_cast<uintptr_t>(rowStep) +
                                                             static_cast<uintptr_t>(left) * sizeof(Pixel)),
                               1);
            span(reinterpret_cast<Pixel*>(row) + left, static_cast<int32_t>(left), static_cast<int32_t>(right - left));
        }
        tri.longEdge.Step();
        tri.shortEdge.Step();
        for (int k = 0; k < SWTriAttrCount; ++k)
            if (tri.attrMask & (1u << k))
                tri.attr[k].onLong = static_cast<int32_t>(static_cast<uint32_t>(tri.attr[k].onLong) +
                                                          static_cast<uint32_t>(tri.attr[k].edgeStep));
    }
}

} // namespace Brio
