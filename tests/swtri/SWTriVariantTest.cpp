// Every fill function the drawing entry can select, in all four destination formats,
// against one plain reference: coverage from the exact edges, values interpolated in
// double over the triangle, and each pixel's stages written out channel by channel.
// The fixed-point set-up may move a value by a fraction of a level or of a texel and
// an edge by a fraction of a pixel; the reference accepts exactly that much. Each
// function is called through its table entry with a colour other than white and a
// texture with partly transparent texels, which the functions without those features
// must ignore.
#include "swtri/SWTriInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace Brio {
namespace {

constexpr int kSize = 32;
constexpr int kTex = 16;
constexpr int64_t kOne = 65536;
constexpr unsigned kTextured = SWTriTextured, kAlpha = SWTriTextureAlpha, kVertex = SWTriVertexColor,
                   kGlobal = SWTriGlobalColor, kFiltered = SWTriFiltered;

// Rounding the fixed-point set-up may bring: to a colour value, to a texture position,
// and to an edge's x (for a canvas of kSize rows). Pixels closer to an edge than that
// may fall on either side.
constexpr int64_t kColourSlack = kOne / 4;
constexpr int64_t kTexelSlack = kOne / 128;
constexpr double kEdgeSlack = 1.0 / 256;

// The interpolated fields, in the order a, r, g, b, u, v.
int32_t SWTriVertex::*const kFields[6] = {&SWTriVertex::a, &SWTriVertex::r, &SWTriVertex::g,
                                          &SWTriVertex::b, &SWTriVertex::u, &SWTriVertex::v};

int Bytes(int block)
{
    return block < 2 ? 4 : 2;
}

// The indices the entry builds: untextured ones without the texture-alpha bit, and
// textured ones whose filtered bit comes with the texture-alpha bit.
std::vector<unsigned> SelectableIndices()
{
    std::vector<unsigned> out;
    for (unsigned i = 0; i < 128; ++i) {
        const unsigned k = i & 31;
        const bool textured = k & kTextured;
        if (!textured && (k & kAlpha))
            continue;
        if (textured && (k & kFiltered) && !(k & kAlpha))
            continue;
        out.push_back(i);
    }
    return out;
}

// --- The reference stages -------------------------------------------------------

struct Rgb {
    uint32_t r, g, b;
};

Rgb Channels(uint32_t w)
{
    return {(w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF};
}

uint32_t Pack(int block, Rgb c, uint32_t alphaByte)
{
    switch (block) {
    case 2:
        return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3);
    case 3:
        return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
    default:
        return (alphaByte << 24) | (c.r << 16) | (c.g << 8) | c.b;
    }
}

// The source channel weighted by sa: straight colours are weighted here, premultiplied
// ones already are.
uint32_t Weighted(uint32_t c, uint32_t sa, bool premultiplied)
{
    return premultiplied ? c : (c * sa) >> 8;
}

uint32_t Blend(int block, uint32_t d, Rgb s, uint32_t sa, bool premultiplied)
{
    if (sa == 0) // an invisible source changes nothing
        return d;
    const Rgb w{Weighted(s.r, sa, premultiplied), Weighted(s.g, sa, premultiplied), Weighted(s.b, sa, premultiplied)};
    if (block == 0) {
        const uint32_t da = d >> 24;
        const uint32_t q = 256 - (((256 - da) * (256 - sa)) >> 8);
        if (q == 0) // nothing over nothing
            return d;
        const Rgb dc = Channels(d);
        auto over = [&](uint32_t dch, uint32_t sch) { return std::min(255u, (((dch * da) >> 8) * (256 - sa) + sch * 256) / q); };
        return ((q - 1) << 24) | (over(dc.r, w.r) << 16) | (over(dc.g, w.g) << 8) | over(dc.b, w.b);
    }
    if (block == 1) {
        const Rgb dc = Channels(d);
        auto over = [&](uint32_t dch, uint32_t sch) { return ((dch * (255 - sa)) >> 8) + sch; };
        return 0xFF000000u | (over(dc.r, w.r) << 16) | (over(dc.g, w.g) << 8) | over(dc.b, w.b);
    }
    const uint32_t k = (255 - sa) >> 3;
    auto scale = [&](uint32_t field) { return (field * k) >> 5; };
    if (block == 2)
        return (scale((d >> 11) & 31) << 11 | scale((d >> 5) & 63) << 5 | scale(d & 31)) + Pack(2, w, 0);
    return (scale((d >> 10) & 31) << 10 | scale((d >> 5) & 31) << 5 | scale(d & 31)) + Pack(3, w, 0);
}

struct Texels {
    std::vector<uint32_t> bits;
    uint32_t At(int32_t i) const { return bits[static_cast<size_t>(i)]; }
};

// The bilinear, alpha-weighted sample at (u, v): colour premultiplied, and coverage.
Rgb Filtered(const Texels& t, int32_t u, int32_t v, uint32_t& coverage)
{
    const int32_t su = u - 32768, sv = v - 32768;
    const int32_t cu = su >> 16, cv = sv >> 16;
    const uint32_t fx = (static_cast<uint32_t>(su - cu * 65536) & 0xFFFE) + 1;
    const uint32_t fy = (static_cast<uint32_t>(sv - cv * 65536) & 0xFFFE) + 1;
    const int32_t i = cv * kTex + cu;
    const uint32_t texel[4] = {t.At(i), t.At(i + 1), t.At(i + kTex), t.At(i + kTex + 1)};
    const uint32_t p[4] = {(65536 - fx) * (65536 - fy), fx * (65536 - fy), (65536 - fx) * fy, fx * fy};
    uint32_t r = 0, g = 0, b = 0;
    coverage = 0;
    for (int n = 0; n < 4; ++n) {
        const uint32_t w = ((p[n] >> 16) * (texel[n] >> 24)) >> 16;
        const Rgb c = Channels(texel[n]);
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
        coverage += w;
    }
    return {r >> 8, g >> 8, b >> 8};
}

// The values a pixel is computed from: 16.16 colours a, r, g, b and texture position.
struct Inputs {
    int64_t c[4];
    int64_t u, v;
};

// What the variant at index writes over d, from the inputs at the pixel. coverageShift
// moves the filter's coverage (see Matches).
uint32_t Reference(unsigned index, uint32_t d, const Inputs& in, const Texels& tex, const SWTriColor& g,
                   int coverageShift = 0)
{
    const int block = static_cast<int>(index >> 5);
    const unsigned k = index & 31;
    const uint32_t ca = static_cast<uint32_t>(in.c[0]), cr = static_cast<uint32_t>(in.c[1]),
                   cg = static_cast<uint32_t>(in.c[2]), cb = static_cast<uint32_t>(in.c[3]);
    if (!(k & kTextured)) {
        if (!(k & kVertex))
            return d;
        const Rgb c{(cr >> 16) & 0xFF, (cg >> 16) & 0xFF, (cb >> 16) & 0xFF};
        if (ca > 0xF00000)
            return Pack(block, c, 0xFF);
        if (ca <= 0x80000)
            return d;
        const uint32_t sa = ca >> 16;
        if (block == 0) // every channel weighted from its whole interpolant
            return Blend(0, d, Rgb{(cr * sa) >> 24, (cg * sa) >> 24, (cb * sa) >> 24}, sa, true);
        return Blend(block, d, c, sa, false);
    }
    const bool filtered = k & kFiltered, alpha = k & kAlpha;
    Rgb t;
    uint32_t ta;
    if (filtered) {
        t = Filtered(tex, static_cast<int32_t>(in.u), static_cast<int32_t>(in.v), ta);
        ta = static_cast<uint32_t>(std::clamp(static_cast<int>(ta) + coverageShift, 0, 254));
    } else {
        const uint32_t texel = tex.At(static_cast<int32_t>((in.v >> 16) * kTex + (in.u >> 16)));
        t = Channels(texel);
        ta = texel >> 24;
    }
    if (alpha && ta <= 8)
        return d;
    const bool factor = k & (kVertex | kGlobal);
    uint32_t f[4] = {255, 255, 255, 255};
    if ((k & kVertex) && (k & kGlobal)) {
        const uint32_t gc[4] = {static_cast<uint32_t>(g.a), static_cast<uint32_t>(g.r), static_cast<uint32_t>(g.g),
                                static_cast<uint32_t>(g.b)};
        for (int n = 0; n < 4; ++n)
            f[n] = (gc[n] * static_cast<uint32_t>(in.c[n])) >> 24;
    } else if (k & kVertex) {
        for (int n = 0; n < 4; ++n)
            f[n] = static_cast<uint32_t>(in.c[n]) >> 16;
    } else if (k & kGlobal) {
        f[0] = static_cast<uint32_t>(g.a), f[1] = static_cast<uint32_t>(g.r), f[2] = static_cast<uint32_t>(g.g),
        f[3] = static_cast<uint32_t>(g.b);
    }
    if (!factor && !alpha)
        return Pack(block, t, 0xFF);
    Rgb m = t;
    uint32_t sa = ta;
    if (factor) {
        m = {(t.r * f[1]) >> 8, (t.g * f[2]) >> 8, (t.b * f[3]) >> 8};
        sa = (f[0] * (alpha ? ta : 255)) >> 8;
        if (filtered)
            m = {(m.r * f[0]) >> 8, (m.g * f[0]) >> 8, (m.b * f[0]) >> 8};
    }
    if (sa >= 240)
        return Pack(block, m, 0xFF);
    return Blend(block, d, m, sa, filtered);
}

// The channels of a pixel as compared: 0x555 bit 15 first, 0x565 and 0x555 their
// fields, 32-bit formats alpha, red, green, blue.
struct FieldSet {
    std::array<uint32_t, 4> f;
    size_t n;
};

FieldSet Fields(int block, uint32_t p)
{
    switch (block) {
    case 2:
        return {{p >> 11 & 31, p >> 5 & 63, p & 31, 0}, 3};
    case 3:
        return {{p >> 15 & 1, p >> 10 & 31, p >> 5 & 31, p & 31}, 4};
    default:
        return {{p >> 24, p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF}, 4};
    }
}

// --- Triangles and the exact plane ---------------------------------------------

struct Case {
    SWTriVertex v[3];
    SWTriColor colour;
};

std::string Describe(const Case& c)
{
    std::ostringstream s;
    for (const SWTriVertex& p : c.v)
        s << "(" << p.x / 65536.0 << "," << p.y / 65536.0 << " a" << p.a / 65536.0 << " r" << p.r / 65536.0 << " g"
          << p.g / 65536.0 << " b" << p.b / 65536.0 << " u" << p.u / 65536.0 << " v" << p.v / 65536.0 << ") ";
    s << "colour " << c.colour.a << "," << c.colour.r << "," << c.colour.g << "," << c.colour.b;
    return s.str();
}

// Random triangles on a 1/256 pixel grid, some reaching past the canvas, none thinner
// than two pixels; colours with an alpha that is often one value over the triangle
// (at the thresholds), texture positions well inside the texture and in half of the
// triangles one position throughout, which the set-up keeps exact.
Case RandomCase(std::mt19937& rng)
{
    static const int kAlphas[] = {0, 1, 8, 9, 128, 239, 240, 241, 255};
    static const int kGlobalAlphas[] = {0, 1, 2, 8, 9, 100, 128, 200, 239, 240, 241, 250, 254, 255};
    std::uniform_int_distribution<int> coord(-3 * 256, (kSize + 3) * 256);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> texPos(kOne * 15 / 16, kOne * kTex - kOne * 15 / 16);
    Case c;
    for (;;) {
        for (SWTriVertex& p : c.v) {
            p.x = coord(rng) * 256;
            p.y = coord(rng) * 256;
        }
        const double ax = c.v[1].x - c.v[0].x, ay = c.v[1].y - c.v[0].y;
        const double bx = c.v[2].x - c.v[0].x, by = c.v[2].y - c.v[0].y;
        const double area = std::fabs(ax * by - ay * bx);
        double longest = 0;
        for (int i = 0; i < 3; ++i) {
            const SWTriVertex &p = c.v[i], &q = c.v[(i + 1) % 3];
            longest = std::max(longest, std::hypot(double(q.x - p.x), double(q.y - p.y)));
        }
        if (area / longest >= 2.0 * kOne)
            break;
    }
    const bool oneAlpha = rng() % 2;
    const int alpha = kAlphas[rng() % std::size(kAlphas)];
    const bool oneColour = rng() % 4 == 0;
    const bool onePosition = rng() % 2;
    const int32_t u = texPos(rng), v = texPos(rng);
    const int red = byte(rng), green = byte(rng), blue = byte(rng);
    for (SWTriVertex& p : c.v) {
        p.a = (oneAlpha ? alpha : byte(rng)) * kOne;
        p.r = (oneColour ? red : byte(rng)) * kOne;
        p.g = (oneColour ? green : byte(rng)) * kOne;
        p.b = (oneColour ? blue : byte(rng)) * kOne;
        p.u = onePosition ? u : texPos(rng);
        p.v = onePosition ? v : texPos(rng);
    }
    c.colour = {kGlobalAlphas[rng() % std::size(kGlobalAlphas)], rng() % 3 ? byte(rng) : 255, byte(rng), byte(rng)};
    return c;
}

// The triangle's plane for one value: its exact value at a point, in 16.16 units.
struct Plane {
    double origin, ddx, ddy;
    double x0, y0;
    double At(double x, double y) const { return origin + ddx * (x - x0) + ddy * (y - y0); }
};

Plane PlaneOf(const SWTriVertex (&v)[3], int32_t SWTriVertex::*field)
{
    const double x1 = v[1].x - v[0].x, y1 = v[1].y - v[0].y, x2 = v[2].x - v[0].x, y2 = v[2].y - v[0].y;
    const double f1 = v[1].*field - v[0].*field, f2 = v[2].*field - v[0].*field;
    const double det = x1 * y2 - x2 * y1;
    return {double(v[0].*field), (f1 * y2 - f2 * y1) / det, (x1 * f2 - x2 * f1) / det, double(v[0].x), double(v[0].y)};
}

// Whether the centre of (px, py) is covered: 1 yes, 0 no, -1 too close to an edge to say.
int Covers(const SWTriVertex (&v)[3], int px, int py)
{
    const SWTriVertex* s[3] = {&v[0], &v[1], &v[2]};
    std::stable_sort(s, s + 3, [](const SWTriVertex* a, const SWTriVertex* b) { return a->y < b->y; });
    const double y = py * 65536.0;
    if (!(y >= s[0]->y && y < s[2]->y))
        return 0;
    auto xAt = [&](const SWTriVertex* a, const SWTriVertex* b) {
        return a->x + (y - a->y) * double(b->x - a->x) / double(b->y - a->y);
    };
    const double xl = xAt(s[0], s[2]);
    const double xs = y < s[1]->y ? xAt(s[0], s[1]) : xAt(s[1], s[2]);
    const double left = std::min(xl, xs) / 65536.0, right = std::max(xl, xs) / 65536.0;
    if (std::fabs(px - left) < kEdgeSlack || std::fabs(px - right) < kEdgeSlack)
        return -1;
    return px >= left && px < right;
}

// --- The comparison -------------------------------------------------------------

Texels MakeTexture()
{
    // Alpha rises across the columns through both thresholds; the colours change by a
    // few levels a texel, so that the filter's slack stays within a level.
    static const uint32_t kColumnAlpha[kTex] = {0, 8, 9, 16, 40, 64, 100, 128, 160, 200, 230, 239, 240, 241, 250, 255};
    Texels t;
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x)
            t.bits.push_back(kColumnAlpha[x] << 24 | static_cast<uint32_t>(16 * y + 8) << 16 |
                             static_cast<uint32_t>(255 - 13 * x) << 8 | static_cast<uint32_t>(7 * (x + y) + 20));
    return t;
}

uint32_t Background(std::mt19937& rng, int block)
{
    const uint32_t w = static_cast<uint32_t>(rng());
    switch (block) {
    case 0: {
        const uint32_t pick = w >> 30;
        return (w & 0xFFFFFF) | (pick == 0 ? 0u : pick == 1 ? 0xFF000000u : (w << 8 & 0xFF000000u));
    }
    case 2:
    case 3:
        return w & 0xFFFF;
    default:
        return w;
    }
}

struct Canvas {
    int block;
    std::vector<uint8_t> bytes;
    explicit Canvas(int b) : block(b), bytes(static_cast<size_t>(kSize * kSize * Bytes(b))) {}
    uint32_t Get(int x, int y) const
    {
        uint32_t v = 0;
        std::memcpy(&v, &bytes[static_cast<size_t>((y * kSize + x) * Bytes(block))], static_cast<size_t>(Bytes(block)));
        return v;
    }
    void Set(int x, int y, uint32_t v)
    {
        std::memcpy(&bytes[static_cast<size_t>((y * kSize + x) * Bytes(block))], &v, static_cast<size_t>(Bytes(block)));
    }
};

// Whether got is what the reference gives for some inputs within the slack of the
// exact ones, field by field.
bool Matches(unsigned index, uint32_t before, uint32_t got, const Case& c, const Plane (&planes)[6], int px, int py,
             const Texels& tex, std::string& expected)
{
    const int block = static_cast<int>(index >> 5);
    const unsigned k = index & 31;
    const bool textured = k & kTextured, filtered = k & kFiltered;
    const bool colours = k & kVertex;
    const double x = px * 65536.0, y = py * 65536.0;
    // Untextured members with a global colour scale the vertex colours first.
    const bool scaled = !textured && (k & kGlobal);
    const int32_t gc[4] = {c.colour.a, c.colour.r, c.colour.g, c.colour.b};
    std::array<std::vector<int64_t>, 6> choices;
    for (int n = 0; n < 6; ++n) {
        const bool isColour = n < 4;
        if ((isColour && !colours) || (!isColour && !textured)) {
            choices[static_cast<size_t>(n)] = {0};
            continue;
        }
        int32_t SWTriVertex::*field = kFields[n];
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (const SWTriVertex& p : c.v) {
            int64_t value = p.*field;
            if (isColour && scaled)
                value = (static_cast<uint32_t>(value) * static_cast<uint32_t>(gc[n])) >> 8;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
        double exact = planes[n].At(x, y);
        if (isColour && scaled)
            exact = exact * gc[n] / 256.0;
        // A value that is one over the triangle is exact; the others may move.
        const int64_t slack = lo == hi ? 0 : (isColour ? kColourSlack : kTexelSlack);
        auto keep = [&](double q) { return std::clamp<int64_t>(static_cast<int64_t>(std::floor(q)), lo, hi); };
        auto& list = choices[static_cast<size_t>(n)];
        list = {keep(exact - slack), keep(exact + slack)};
        if (!isColour && filtered) // the filter's result is not monotonic in the position
            list.push_back(keep(exact));
    }
    const FieldSet gotFields = Fields(block, got);
    std::array<bool, 4> fieldOk{false, false, false, false};
    const uint32_t slackSteps = filtered ? 2 : 0;
    // The filter truncates each of its four weights, so its coverage is not monotonic in
    // the position: a shift of a thousandth of a texel can move it by 2 either way.
    const bool movingSample = filtered && (choices[4].front() != choices[4].back() || choices[5].front() != choices[5].back());
    std::vector<int> coverageShifts = {0};
    if (movingSample)
        coverageShifts = {-2, -1, 0, 1, 2};
    bool first = true;
    auto consider = [&](const Inputs& in, int shift) {
        const uint32_t want = Reference(index, before, in, tex, c.colour, shift);
        if (first) {
            std::ostringstream s;
            s << std::hex << "0x" << want;
            expected = s.str();
            first = false;
        }
        const FieldSet wantFields = Fields(block, want);
        // Over a nearly transparent 0x8888 pixel the blend divides by a small new
        // coverage q, which magnifies the filter's slack by 256 / q.
        const uint32_t colourSlack = movingSample && block == 0 ? std::max(slackSteps, 512 / ((want >> 24) + 1)) : slackSteps;
        for (size_t f = 0; f < gotFields.n; ++f) {
            const uint32_t g = gotFields.f[f], w = wantFields.f[f];
            const uint32_t gap = g > w ? g - w : w - g;
            // Bit 15 of 0x555 must match exactly.
            const uint32_t allowed = (block == 3 && f == 0) ? 0 : (block == 0 && f > 0) ? colourSlack : slackSteps;
            if (gap <= allowed)
                fieldOk[f] = true;
        }
    };
    // Each colour channel of the result depends on its own colour value alone, so red,
    // green and blue move together.
    for (int64_t a : choices[0])
        for (size_t side = 0; side < 2; ++side)
            for (int64_t u : choices[4])
                for (int64_t v : choices[5])
                    for (int shift : coverageShifts)
                        consider(Inputs{{a, choices[1][side % choices[1].size()], choices[2][side % choices[2].size()],
                                         choices[3][side % choices[3].size()]},
                                        u, v},
                                 shift);
    return std::all_of(fieldOk.begin(), fieldOk.begin() + static_cast<ptrdiff_t>(gotFields.n), [](bool ok) { return ok; });
}

TEST(SWTriVariants, EverySelectableVariantMatchesTheReference)
{
    const Texels tex = MakeTexture();
    const SWTriTextureInfo info{tex.bits.data(), kTex, kTex};
    const std::vector<unsigned> indices = SelectableIndices();
    ASSERT_EQ(indices.size(), 80u);
    for (unsigned index : indices) {
        const int block = static_cast<int>(index >> 5);
        std::mt19937 rng(1000 + index);
        Canvas canvas(block);
        const SWTriTarget target{canvas.bytes.data(), kSize * Bytes(block), 0, 0, kSize, kSize};
        int failures = 0, checked = 0;
        for (int n = 0; n < 60 && failures < 5; ++n) {
            const Case c = RandomCase(rng);
            std::vector<uint32_t> before(kSize * kSize);
            for (int i = 0; i < kSize * kSize; ++i) {
                before[static_cast<size_t>(i)] = Background(rng, block);
                canvas.Set(i % kSize, i / kSize, before[static_cast<size_t>(i)]);
            }
            SWTriTable[index](c.v, target, &info, &c.colour);
            Plane planes[6];
            for (int p = 0; p < 6; ++p)
                planes[p] = PlaneOf(c.v, kFields[p]);
            for (int y = 0; y < kSize && failures < 5; ++y)
                for (int x = 0; x < kSize && failures < 5; ++x) {
                    const uint32_t was = before[static_cast<size_t>(y * kSize + x)];
                    const uint32_t got = canvas.Get(x, y);
                    const int covered = Covers(c.v, x, y);
                    if (covered < 0)
                        continue;
                    std::string expected = "unchanged";
                    const bool ok = covered ? Matches(index, was, got, c, planes, x, y, tex, expected) : got == was;
                    checked += covered;
                    if (!ok) {
                        ++failures;
                        ADD_FAILURE() << "index " << index << " triangle " << n << " pixel " << x << "," << y
                                      << std::hex << ": before 0x" << was << " got 0x" << got << ", reference "
                                      << expected << std::dec << "; " << Describe(c);
                    }
                }
        }
        EXPECT_GT(checked, 1000) << index;
    }
}

} // namespace
} // namespace Brio
