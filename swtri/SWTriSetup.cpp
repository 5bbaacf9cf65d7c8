#include "swtri/SWTriSetup.h"

#include <algorithm>
#include <limits>

namespace Brio {

namespace {

using Int128 = __int128;

// Floor division with a positive divisor; the quotient and remainder fit in 64 bits
// for every edge of 16.16 vertices.
void FloorDivide(Int128 num, int64_t den, int64_t& quotient, int64_t& remainder)
{
    constexpr Int128 kLimit = static_cast<Int128>(1) << 62;
    if (num > -kLimit && num < kLimit) {
        const int64_t n = static_cast<int64_t>(num);
        int64_t q = n / den;
        int64_t r = n % den;
        if (r < 0) {
            --q;
            r += den;
        }
        quotient = q;
        remainder = r;
        return;
    }
    Int128 q = num / den;
    Int128 r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    quotient = static_cast<int64_t>(q);
    remainder = static_cast<int64_t>(r);
}

int64_t CeilRow(int32_t y)
{
    return (static_cast<int64_t>(y) + 65535) >> 16;
}

int32_t TruncateToInt32(double v)
{
    if (!(v > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    if (!(v < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void SetupAttribute(SWTriAttribute& a, const SWTriTriangle& tri, int32_t SWTriVertex::*field, double inverseCross)
{
    const SWTriVertex& t = *tri.top;
    const SWTriVertex& m = *tri.mid;
    const SWTriVertex& b = *tri.bottom;
    const int64_t dam = static_cast<int64_t>(m.*field) - t.*field;
    const int64_t dab = static_cast<int64_t>(b.*field) - t.*field;
    const int64_t dxm = static_cast<int64_t>(m.x) - t.x;
    const int64_t dym = static_cast<int64_t>(m.y) - t.y;
    const int64_t dxb = static_cast<int64_t>(b.x) - t.x;
    const int64_t dyb = static_cast<int64_t>(b.y) - t.y;
    const Int128 nx = static_cast<Int128>(dam) * dyb - static_cast<Int128>(dab) * dym;
    const Int128 ny = static_cast<Int128>(dxm) * dab - static_cast<Int128>(dxb) * dam;
    a.ddx = static_cast<double>(nx) * inverseCross;
    a.ddy = static_cast<double>(ny) * inverseCross;
    a.origin = t.*field;
    a.step = TruncateToInt32(a.ddx * 65536.0);
    a.lo = std::min({t.*field, m.*field, b.*field});
    a.hi = std::max({t.*field, m.*field, b.*field});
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

void SWTriEdge::Start(const SWTriVertex& from, const SWTriVertex& to, int32_t row)
{
    const int64_t dx = static_cast<int64_t>(to.x) - from.x;
    const int64_t dy = static_cast<int64_t>(to.y) - from.y;
    den = dy * 65536;
    const Int128 num = static_cast<Int128>(from.x) * dy +
                       static_cast<Int128>(static_cast<int64_t>(row) * 65536 - from.y) * dx;
    FloorDivide(num, den, col, rem);
    FloorDivide(static_cast<Int128>(dx) * 65536, den, stepCol, stepRem);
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
    tri.top = first;
    tri.mid = second;
    tri.bottom = third;

    // Row y is covered when top.y <= y < bottom.y, pixel centres lying on whole numbers.
    const int64_t rowTop = CeilRow(first->y);
    const int64_t rowMid = CeilRow(second->y);
    const int64_t rowBottom = CeilRow(third->y);
    const int64_t rowFirst = std::max<int64_t>(rowTop, target.y0);
    const int64_t rowEnd = std::min<int64_t>(rowBottom, target.y1);
    if (rowFirst >= rowEnd)
        return false;

    // The sign of the doubled area tells on which side of the long edge the middle
    // vertex lies; zero means the three are in line and nothing is covered.
    const Int128 cross =
        static_cast<Int128>(static_cast<int64_t>(second->x) - first->x) * (static_cast<int64_t>(third->y) - first->y) -
        static_cast<Int128>(static_cast<int64_t>(third->x) - first->x) * (static_cast<int64_t>(second->y) - first->y);
    if (cross == 0)
        return false;
    tri.longEdgeLeft = cross > 0;
    tri.row = static_cast<int32_t>(rowFirst);
    tri.end = static_cast<int32_t>(rowEnd);

    tri.longEdge.Start(*first, *third, tri.row);
    if (rowFirst < rowMid) {
        tri.shortEdge.Start(*first, *second, tri.row);
        tri.split = static_cast<int32_t>(std::min(rowMid, rowEnd));
    } else {
        tri.shortEdge.Start(*second, *third, tri.row);
        tri.split = tri.end;
    }

    if (colours || texcoords) {
        const double inverseCross = 1.0 / static_cast<double>(cross);
        if (colours) {
            SetupAttribute(tri.attr[SWTriAttrA], tri, &SWTriVertex::a, inverseCross);
            SetupAttribute(tri.attr[SWTriAttrR], tri, &SWTriVertex::r, inverseCross);
            SetupAttribute(tri.attr[SWTriAttrG], tri, &SWTriVertex::g, inverseCross);
            SetupAttribute(tri.attr[SWTriAttrB], tri, &SWTriVertex::b, inverseCross);
        }
        if (texcoords) {
            SetupAttribute(tri.attr[SWTriAttrU], tri, &SWTriVertex::u, inverseCross);
            SetupAttribute(tri.attr[SWTriAttrV], tri, &SWTriVertex::v, inverseCross);
        }
    }
    return true;
}

} // namespace Brio
