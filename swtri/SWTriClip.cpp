#include "swtri/SWTriInternal.h"

namespace Brio {

namespace {

// Lerp a channel of two packed colours, truncating towards zero.
uint32_t LerpChannel(uint32_t from, uint32_t to, int shift, double t)
{
    const double f = static_cast<double>((from >> shift) & 0xFFu);
    const double g = static_cast<double>((to >> shift) & 0xFFu);
    return static_cast<uint32_t>(f + t * (g - f)) << shift;
}

// The point of from -> to where the tested coordinate equals bound. The arithmetic is
// in double, so that even the largest finite floats neither overflow nor cancel, and
// the tested coordinate is set to the bound itself: the cut lies exactly on the side,
// and the sides of the clip rectangle neither lose nor gain a column or row.
template <float SWTriInputVertex::*Tested, float SWTriInputVertex::*Other>
void LerpAt(const SWTriInputVertex& from, const SWTriInputVertex& to, SWTriInputVertex& result, float bound)
{
    double t = (static_cast<double>(bound) - from.*Tested) / (static_cast<double>(to.*Tested) - from.*Tested);
    if (!(t >= 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    auto lerp = [t](float a, float b) {
        return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
    };
    result.*Tested = bound;
    result.*Other = lerp(from.*Other, to.*Other);
    result.u = lerp(from.u, to.u);
    result.v = lerp(from.v, to.v);
    result.color = LerpChannel(from.color, to.color, 24, t) | LerpChannel(from.color, to.color, 16, t) |
                   LerpChannel(from.color, to.color, 8, t) | LerpChannel(from.color, to.color, 0, t);
}

// Cuts away the part of the polygon beyond one side. New vertices are always made from
// the outside vertex towards the inside one, so an edge shared by two triangles is cut
// at the same point in both.
template <float SWTriInputVertex::*Tested, bool Low>
unsigned ClipSide(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool)
{
    unsigned n = 0;
    auto outside = [bound](const SWTriInputVertex* p) { return Low ? p->*Tested < bound : p->*Tested > bound; };
    for (unsigned i = 0; in[i]; ++i) {
        const SWTriInputVertex* a = in[i];
        const SWTriInputVertex* b = in[i + 1] ? in[i + 1] : in[0];
        const bool aOut = outside(a);
        const bool bOut = outside(b);
        // Two entries at most per input vertex, plus the terminator; never reached for
        // a triangle, but a full list or pool ends the polygon rather than overrun.
        if (n + 3 > SWTriClipCapacity || (aOut != bOut && pool.used >= SWTriClipCapacity)) {
            out[0] = nullptr;
            return 0;
        }
        if (!aOut)
            out[n++] = a;
        if (aOut != bOut) {
            SWTriInputVertex* made = &pool.vertices[pool.used++];
            const SWTriInputVertex& from = aOut ? *a : *b;
            const SWTriInputVertex& to = aOut ? *b : *a;
            if constexpr (Tested == &SWTriInputVertex::x)
                SWTriLerpAtX(from, to, *made, bound);
            else
                SWTriLerpAtY(from, to, *made, bound);
            out[n++] = made;
        }
    }
    out[n] = nullptr;
    return n;
}

} // namespace

void SWTriLerpAtX(const SWTriInputVertex& from, const SWTriInputVertex& to, SWTriInputVertex& result, float x)
{
    LerpAt<&SWTriInputVertex::x, &SWTriInputVertex::y>(from, to, result, x);
}

void SWTriLerpAtY(const SWTriInputVertex& from, const SWTriInputVertex& to, SWTriInputVertex& result, float y)
{
    LerpAt<&SWTriInputVertex::y, &SWTriInputVertex::x>(from, to, result, y);
}

unsigned SWTriClipX1(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool)
{
    return ClipSide<&SWTriInputVertex::x, true>(out, in, bound, pool);
}

unsigned SWTriClipX2(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool)
{
    return ClipSide<&SWTriInputVertex::x, false>(out, in, bound, pool);
}

unsigned SWTriClipY1(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool)
{
    return ClipSide<&SWTriInputVertex::y, true>(out, in, bound, pool);
}

unsigned SWTriClipY2(const SWTriInputVertex** out, const SWTriInputVertex* const* in, float bound, SWTriClipPool& pool)
{
    return ClipSide<&SWTriInputVertex::y, false>(out, in, bound, pool);
}

unsigned SWTriClipPolygon(const SWTriInputVertex* const triangle[3], const SWTriInputVertex** out,
                          SWTriClipPool& pool, float xmin, float xmax, float ymin, float ymax)
{
    pool.used = 0;
    const SWTriInputVertex* work[SWTriClipCapacity];
    out[0] = triangle[0];
    out[1] = triangle[1];
    out[2] = triangle[2];
    out[3] = nullptr;
    // Most triangles lie wholly inside: each side would pass them through unchanged.
    auto within = [&](const SWTriInputVertex* p) {
        return !(p->x < xmin) && !(p->x > xmax) && !(p->y < ymin) && !(p->y > ymax);
    };
    if (within(triangle[0]) && within(triangle[1]) && within(triangle[2]))
        return 3;
    // A cut that leaves fewer than three vertices leaves nothing to draw.
    if (SWTriClipX1(work, out, xmin, pool) < 3 || SWTriClipX2(out, work, xmax, pool) < 3 ||
        SWTriClipY1(work, out, ymin, pool) < 3) {
        out[0] = nullptr;
        return 0;
    }
    return SWTriClipY2(out, work, ymax, pool);
}

} // namespace Brio
