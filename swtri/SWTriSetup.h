// The triangle set-up and row walk that every fill function shares. Edges are walked
// exactly (integer column plus remainder), so the covered pixels are precisely those
// whose centres lie inside the triangle under a top-left rule, and two triangles that
// share an edge never both draw, nor both miss, a pixel along it. Interpolated values
// come from the triangle's plane, evaluated afresh at the first pixel of every span.
#pragma once

#include "swtri/SWTriInternal.h"

#include <cstddef>
#include <cstdint>

namespace Brio {

// One edge, walked row by row from its upper end: the edge's x at the current row is
// exactly (col + rem / den) pixels with 0 <= rem < den.
struct SWTriEdge {
    int64_t col = 0;
    int64_t rem = 0;
    int64_t den = 1;
    int64_t stepCol = 0;
    int64_t stepRem = 0;

    // Sets the edge from -> to (to.y > from.y) at the given row.
    void Start(const SWTriVertex& from, const SWTriVertex& to, int32_t row);

    // The first column whose centre lies at or to the right of the edge.
    int64_t FirstColumn() const { return col + (rem != 0 ? 1 : 0); }

    void Step()
    {
        col += stepCol;
        rem += stepRem;
        if (rem >= den) {
            rem -= den;
            ++col;
        }
    }
};

// One interpolated value as a plane over the triangle, in 16.16 units per 16.16 unit
// of position. Every value inside the triangle lies within lo..hi.
struct SWTriAttribute {
    double ddx = 0.0;
    double ddy = 0.0;
    int32_t origin = 0; // the value at the top vertex
    int32_t step = 0;   // per pixel, truncated towards zero
    int32_t lo = 0;
    int32_t hi = 0;
};

enum : int { SWTriAttrA, SWTriAttrR, SWTriAttrG, SWTriAttrB, SWTriAttrU, SWTriAttrV, SWTriAttrCount };

struct SWTriTriangle {
    const SWTriVertex* top = nullptr;
    const SWTriVertex* mid = nullptr;
    const SWTriVertex* bottom = nullptr;
    int32_t row = 0;   // first row drawn
    int32_t split = 0; // the row at which the lower half starts, or end when it has begun
    int32_t end = 0;   // one past the last row drawn
    bool longEdgeLeft = false;
    SWTriEdge longEdge;
    SWTriEdge shortEdge;
    SWTriAttribute attr[SWTriAttrCount];
};

// Sorts the vertices, rejects triangles that cover no pixel of the target's box and
// prepares the edges and the requested planes. False when nothing is to be drawn.
bool SWTriSetupTriangle(const SWTriVertex* vertices, const SWTriTarget& target, bool colours, bool texcoords,
                        SWTriTriangle& tri);

inline void SWTriStartLowerHalf(SWTriTriangle& tri, int32_t row)
{
    tri.shortEdge.Start(*tri.mid, *tri.bottom, row);
    tri.split = tri.end;
}

// The value of an attribute at the centre of pixel (x, y), rounded so that stepping by
// the truncated per-pixel step moves towards the exact values and never leaves lo..hi.
inline int32_t SWTriAttributeAt(const SWTriTriangle& tri, const SWTriAttribute& a, int32_t x, int32_t y)
{
    const double dx = static_cast<double>(static_cast<int64_t>(x) * 65536 - tri.top->x);
    const double dy = static_cast<double>(static_cast<int64_t>(y) * 65536 - tri.top->y);
    double value = static_cast<double>(a.origin) + a.ddx * dx + a.ddy * dy;
    if (!(value > a.lo))
        return a.lo;
    if (!(value < a.hi))
        return a.hi;
    const int64_t whole = static_cast<int64_t>(value); // value is positive or negative within int32
    if (a.step < 0)
        return static_cast<int32_t>(whole + (static_cast<double>(whole) < value ? 1 : 0));
    return static_cast<int32_t>(whole - (static_cast<double>(whole) > value ? 1 : 0));
}

// Walks the rows of a set-up triangle and calls span(row pointer, y, first column,
// pixel count) for each non-empty span inside the target's box.
template <typename Pixel, typename Span>
inline void SWTriWalkRows(SWTriTriangle& tri, const SWTriTarget& target, Span&& span)
{
    const ptrdiff_t rowStep =
        static_cast<ptrdiff_t>(target.pitch / static_cast<int32_t>(sizeof(Pixel))) * static_cast<ptrdiff_t>(sizeof(Pixel));
    uint8_t* row = target.bits + static_cast<ptrdiff_t>(tri.row) * rowStep;
    for (int32_t y = tri.row; y < tri.end; ++y, row += rowStep) {
        if (y == tri.split)
            SWTriStartLowerHalf(tri, y);
        const int64_t onLong = tri.longEdge.FirstColumn();
        const int64_t onShort = tri.shortEdge.FirstColumn();
        tri.longEdge.Step();
        tri.shortEdge.Step();
        int64_t left = tri.longEdgeLeft ? onLong : onShort;
        int64_t right = tri.longEdgeLeft ? onShort : onLong;
        if (left < target.x0)
            left = target.x0;
        if (right > target.x1)
            right = target.x1;
        if (left >= right)
            continue;
        // Small spans scattered over a large destination wait on memory: ask for the
        // next row's pixels while this row is drawn.
        // (The address is formed as a number: the row after the last is no object.)
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(row) +
                                                         static_cast<uintptr_t>(rowStep) +
                                                         static_cast<uintptr_t>(left) * sizeof(Pixel)),
                           1);
        span(reinterpret_cast<Pixel*>(row) + left, y, static_cast<int32_t>(left), static_cast<int32_t>(right - left));
    }
}

} // namespace Brio
