#include "swtri/SWTriSetup.h"

#include <algorithm>
#include <limits>

namespace Brio {

namespace {

using Int128 = __int128;

constexpr int64_t kOne = 65536;

int32_t Saturate(Int128 v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The first whole row at or below a 16.16 height.
int64_t CeilRow(int32_t y)
{
    return (static_cast<int64_t>(y) + 65535) >> 16;
}

// 2^48 / d truncated towards zero: 1 / d in 32.32 form. d is never 0.
int64_t Reciprocal(int64_t d)
{
    return (int64_t{1} << 48) / d;
}

// (n * r) >> 32 with an arithmetic shift: n / d in 16.16 for r = Reciprocal(d). False
// when the result does not fit 16.16 (a slope of 32768 or more per unit).
bool Slope(int64_t n, int64_t r, int32_t& slope)
{
    const Int128 q = (static_cast<Int128>(n) * r) >> 32;
    if (q > std::numeric_limits<int32_t>::max() || q < std::numeric_limits<int32_t>::min())
        return false;
    slope = static_cast<int32_t>(q);
    return true;
}

int32_t SlopeOrLimit(int64_t n, int64_t r)
{
    return Saturate((static_cast<Int128>(n) * r) >> 32);
}

// (s * e) >> 16 with an arithmetic shift: slope s applied over the 16.16 distance e.
int64_t Scaled(int32_t s, int64_t e)
{
    return (static_cast<int64_t>(s) * e) >> 16;
}

int32_t Add(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t Advance(int32_t value, int32_t step, int64_t rows)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step) * static_cast<uint32_t>(rows));
}

// floor(a / b) for b > 0.
Int128 FloorDivide(Int128 a, int64_t b)
{
    Int128 q = a / b;
    if (a % b < 0)
        --q;
    return q;
}

} // namespace

namespace swtri_detail {

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) == (b < 0)))
        ++q;
    return q;
}

} // namespace swtri_detail

int32_t SWTriEdge::ExactAt(int32_t r) const
{
    const Int128 e = static_cast<Int128>(r) * kOne - fromY;
    return Saturate(fromX + FloorDivide(e * dx, dy));
}

void SWTriEdge::Start(const SWTriVertex& from, const SWTriVertex& to, int32_t startRow)
{
    fromX = from.x;
    fromY = from.y;
    dx = static_cast<int64_t>(to.x) - from.x;
    dy = static_cast<int64_t>(to.y) - from.y;
    row = startRow;
    exact = !Slope(dx, Reciprocal(dy), step);
    if (exact) {
        x = ExactAt(row);
        return;
    }
    const int64_t firstRow = CeilRow(from.y);
    x = Add(from.x, Scaled(step, firstRow * kOne - from.y));
    x = Advance(x, step, startRow - firstRow);
}

bool SWTriSetupTriangle(const SWTriVertex* v, const SWTriTarget& target, bool colours, bool texcoords,
                        SWTriTriangle& tri)
{
    // Stable sort by y, so that vertices of equal height keep their order.
    const SWTriVertex* first = &v[0];
    const SWTriVertex* second = &v[1];
    const SWTriVertex* third = &v[2];
    if (first->y > second->y)
        std::swap(first, second);
    if (second->y > third->y)
        std::swap(second, third);
    if (first->y > second->y)
        std::swap(first, second);
    const SWTriVertex& t = *first;
    const SWTriVertex& m = *second;
    const SWTriVertex& b = *third;
    tri.top = first;
    tri.mid = second;
    tri.bottom = third;

    // Row y is covered when top.y <= y < bottom.y, pixel centres lying on whole numbers.
    const int64_t rowTop = CeilRow(t.y);
    const int64_t rowMid = CeilRow(m.y);
    const int64_t rowBottom = CeilRow(b.y);
    if (rowTop == rowBottom)
        return false;

    // The long edge at the middle vertex's height tells the side of the long edge and
    // the width of the triangle; no width, nothing to draw.
    const int64_t hm = static_cast<int64_t>(m.y) - t.y;
    tri.longEdge.Start(t, b, static_cast<int32_t>(rowTop));
    const int64_t longReciprocal = Reciprocal(tri.longEdge.dy);
    const int32_t xLM = tri.longEdge.exact
                            ? Saturate(t.x + FloorDivide(static_cast<Int128>(hm) * tri.longEdge.dx, tri.longEdge.dy))
                            : Add(t.x, Scaled(tri.longEdge.step, hm));
    if (m.x == xLM)
        return false;
    tri.longEdgeLeft = xLM < m.x;

    const int64_t rowFirst = std::max<int64_t>(rowTop, target.y0);
    const int64_t rowEnd = std::min<int64_t>(rowBottom, target.y1);
    if (rowFirst >= rowEnd)
        return false;
    tri.row = static_cast<int32_t>(rowFirst);
    tri.end = static_cast<int32_t>(rowEnd);
    if (rowFirst > rowTop) { // rows above the target's box are passed over
        if (tri.longEdge.exact) {
            tri.longEdge.row = tri.row;
            tri.longEdge.x = tri.longEdge.ExactAt(tri.row);
        } else {
            tri.longEdge.x = Advance(tri.longEdge.x, tri.longEdge.step, rowFirst - rowTop);
        }
    }
    if (rowFirst < rowMid) {
        tri.shortEdge.Start(t, m, tri.row);
        tri.split = static_cast<int32_t>(std::min(rowMid, rowEnd));
    } else {
        tri.shortEdge.Start(m, b, tri.row);
        tri.split = tri.end;
    }

    tri.attrMask = 0;
    if (!colours && !texcoords)
        return true;
    const int64_t pre = rowTop * kOne - t.y;
    const int64_t rowReciprocal = Reciprocal(static_cast<int64_t>(m.x) - xLM);
    auto setup = [&](int k, int32_t SWTriVertex::*field) {
        SWTriAttribute& a = tri.attr[k];
        a.edgeStep = SlopeOrLimit(static_cast<int64_t>(b.*field) - t.*field, longReciprocal);
        a.onLong = Advance(Add(t.*field, Scaled(a.edgeStep, pre)), a.edgeStep, rowFirst - rowTop);
        // Taken between the long edge and the middle vertex at the middle vertex's height.
        a.step = SlopeOrLimit(static_cast<int64_t>(m.*field) - Scaled(a.edgeStep, hm) - t.*field, rowReciprocal);
        a.lo = std::min({t.*field, m.*field, b.*field});
        a.hi = std::max({t.*field, m.*field, b.*field});
        tri.attrMask |= 1u << k;
    };
    if (colours) {
        setup(SWTriAttrA, &SWTriVertex::a);
        setup(SWTriAttrR, &SWTriVertex::r);
        setup(SWTriAttrG, &SWTriVertex::g);
        setup(SWTriAttrB, &SWTriVertex::b);
    }
    if (texcoords) {
        setup(SWTriAttrU, &SWTriVertex::u);
        setup(SWTriAttrV, &SWTriVertex::v);
    }
    return true;
}

} // namespace Brio
