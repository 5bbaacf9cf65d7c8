// Pixel arithmetic: the worked values of every stage as one table, the bilinear
// sampler, and the packed stores and blends of each format checked over every alpha
// against the same formulas written channel by channel.
#include "swtri/SWTriFill.h"
#include "swtri/SWTriInternal.h"
#include "swtri/SWTriPixel.h"
#include "tests/swtri/SWTriTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

namespace Brio {
namespace {

constexpr unsigned T = SWTriTextured, A = SWTriTextureAlpha, V = SWTriVertexColor, G = SWTriGlobalColor,
                   F = SWTriFiltered;
constexpr unsigned B8888 = 0, B888 = 32, B565 = 64, B555 = 96;
constexpr int32_t kOne = 65536;
constexpr SWTriColor kWhite{255, 255, 255, 255};

struct Worked {
    const char* what;
    unsigned index;       // table index: block + feature bits
    uint32_t texel;       // fills a 4 x 4 texture
    double u, v;          // texture position of the pixel, in texels
    int32_t ca, cr, cg, cb; // vertex-colour interpolants, 16.16
    SWTriColor colour;
    uint32_t before, after;
};

constexpr int32_t k255 = 255 * kOne;

// One pixel, (0, 0), drawn by the variant at the given index with every value constant
// over the triangle, so the interpolants are exactly the vertices' values.
uint32_t DrawOne(const Worked& w)
{
    swtri_test::Texture tex(4, 4, w.texel);
    const SWTriTextureInfo info{tex.texels.data(), 4, 4};
    const int32_t u = static_cast<int32_t>(w.u * kOne), v = static_cast<int32_t>(w.v * kOne);
    const SWTriVertex tri[3] = {{-kOne, -kOne, w.ca, w.cr, w.cg, w.cb, u, v},
                                {4 * kOne, -kOne, w.ca, w.cr, w.cg, w.cb, u, v},
                                {-kOne, 4 * kOne, w.ca, w.cr, w.cg, w.cb, u, v}};
    const unsigned block = w.index >> 5;
    const bool wide = block < 2;
    uint8_t pixel[4];
    std::memcpy(pixel, &w.before, 4);
    const SWTriTarget target{pixel, 4, 0, 0, 1, 1};
    SWTriTable[w.index](tri, target, &info, &w.colour);
    uint32_t out = 0;
    std::memcpy(&out, pixel, wide ? 4 : 2);
    return out;
}

TEST(SWTriPixel, WorkedValues)
{
    const double c = 1.5; // the centre of an inner texel
    const Worked cases[] = {
        // Global colour on plain texels.
        {"alpha alone still modulates", B8888 + T + G, 0xFFFF0201, c, c, 0, 0, 0, 0, {254, 255, 255, 255}, 0, 0xFFFE0100},
        {"red 255 green 128 blue 64", B8888 + T + G, 0x00FFFFFF, c, c, 0, 0, 0, 0, {255, 255, 128, 64}, 0, 0xFFFE7F3F},
        {"same in 0x888", B888 + T + G, 0x00FFFFFF, c, c, 0, 0, 0, 0, {255, 255, 128, 64}, 0, 0xFFFE7F3F},
        {"colour alpha 241 stores", B888 + T + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {241, 255, 255, 255}, 0xFF000000, 0xFFFEFEFE},
        {"colour alpha 240 blends", B888 + T + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {240, 255, 255, 255}, 0xFF000000, 0xFFEDEDED},
        {"alpha 128 over white 0x888", B888 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0xFFFFFFFF, 0xFFBEBEBE},
        {"alpha 128 over white 0x8888", B8888 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0xFFFFFFFF, 0xFFBEBEBE},
        {"alpha 128 over white 0x565", B565 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0xFFFF, 0xB5D6},
        {"alpha 128 over white 0x555", B555 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0x7FFF, 0x5AD6},
        {"alpha 128 over nothing 0x8888", B8888 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0, 0x7E7E7E7E},
        {"colour alpha 0 changes nothing", B565 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {0, 255, 255, 255}, 0xFFFF, 0xFFFF},
        {"colour alpha 1 changes nothing", B8888 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {1, 255, 255, 255}, 0x00FFFFFF, 0x00FFFFFF},
        {"colour alpha 0 over white 0x8888", B8888 + T + G, 0xFF808080, c, c, 0, 0, 0, 0, {0, 255, 255, 255}, 0xFFFFFFFF, 0xFFFFFFFF},
        {"vertex 255 under colour 255 stores", B8888 + T + V + G, 0xFFFFFFFF, c, c, k255, k255, k255, k255, kWhite, 0, 0xFFFDFDFD},
        {"vertex 255 under colour 128 blends", B888 + T + V + G, 0xFFFFFFFF, c, c, k255, k255, k255, k255, {128, 255, 255, 255}, 0xFF000000, 0xFF7C7C7C},
        {"the fold keeps the interpolant's fraction", B8888 + T + V + G, 0xFFFFFFFF, c, c, k255, 0x648000, k255, k255, kWhite, 0, 0xFF63FDFD},
        // Vertex colour on plain texels.
        {"opaque white vertices darken by one step", B8888 + T + V, 0xFFFF8001, c, c, k255, k255, k255, k255, kWhite, 0, 0xFFFE7F00},
        {"vertex alpha 0 changes nothing", B555 + T + V, 0xFFFFFFFF, c, c, 0, k255, k255, k255, kWhite, 0x7FFF, 0x7FFF},
        // Untextured.
        {"alpha exactly 240.0 blends", B888 + V, 0, 0, 0, 240 * kOne, k255, k255, k255, kWhite, 0xFF000000, 0xFFEFEFEF},
        {"alpha above 240.0 stores", B888 + V, 0, 0, 0, 240 * kOne + 1, k255, k255, k255, kWhite, 0xFF000000, 0xFFFFFFFF},
        {"alpha exactly 8.0 is left out", B888 + V, 0, 0, 0, 8 * kOne, k255, k255, k255, kWhite, 0x12345678, 0x12345678},
        {"alpha above 8.0 blends", B888 + V, 0, 0, 0, 8 * kOne + 1, k255, k255, k255, kWhite, 0xFF000000, 0xFF070707},
        {"grey stays grey at alpha 9", B8888 + V, 0, 0, 0, 9 * kOne, 0x1C71C8, 0x1C71C8, 0x1C71C8, kWhite, 0, 0x081C1C1C},
        {"colour alpha 128 scales the vertices", B888 + V + G, 0, 0, 0, k255, k255, k255, k255, {128, 255, 255, 255}, 0xFF000000, 0xFF7E7E7E},
        {"colour 255 scales 255 to 254", B888 + V + G, 0, 0, 0, k255, k255, k255, k255, kWhite, 0xFF000000, 0xFFFEFEFE},
        {"untextured 0x555 clears bit 15", B555 + V, 0, 0, 0, 128 * kOne, k255, k255, k255, kWhite, 0xFFFF, 0x77BD},
        // Texture alpha, 0x8888.
        {"half red-orange over black", B8888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0xFF000000, 0xFF7F4000},
        {"half red-orange over nothing", B8888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0x7FFE8000},
        {"half red-orange over half white", B8888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0x80FFFFFF, 0xBFFEAA54},
        {"white alpha 100 over white", B8888 + T + A, 0x64FFFFFF, c, c, 0, 0, 0, 0, kWhite, 0xFFFFFFFF, 0xFFFDFDFD},
        {"alpha 239 over nothing", B8888 + T + A, 0xEF102030, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0xEE0E1F2F},
        {"alpha 9 over nothing", B8888 + T + A, 0x09FFFFFF, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0x08E3E3E3},
        {"alpha 8 is skipped", B8888 + T + A, 0x08FFFFFF, c, c, 0, 0, 0, 0, kWhite, 0x12345678, 0x12345678},
        {"alpha 240 stores the texel", B8888 + T + A, 0xF0102030, c, c, 0, 0, 0, 0, kWhite, 0x12345678, 0xFF102030},
        {"colour alpha 128 blends an opaque texel", B8888 + T + A + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0xFF000000, 0xFF7E7E7E},
        {"factor 0 over alpha 200 changes nothing", B8888 + T + A + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {0, 255, 255, 255}, 0xC8102030, 0xC8102030},
        {"filtered white at a centre", B8888 + T + A + F, 0xFFFFFFFF, c, c, 0, 0, 0, 0, kWhite, 0, 0xFFFDFDFD},
        {"filtered, colour alpha 2, saturates", B8888 + T + A + F + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {2, 255, 255, 255}, 0, 0x00FFFFFF},
        {"filtered, colour alpha 128 over nothing", B8888 + T + A + F + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0, 0x7EFDFDFD},
        {"filtered, colour alpha 128 over white", B8888 + T + A + F + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {128, 255, 255, 255}, 0xFFFFFFFF, 0xFFFDFDFD},
        {"filtered, colour alpha 254 stores", B8888 + T + A + F + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {254, 255, 255, 255}, 0, 0xFFFAFAFA},
        {"filtered bottom edge fades", B8888 + T + A + F, 0xFFFFFFFF, c, 4.0, 0, 0, 0, 0, kWhite, 0xFF000000, 0xFF7E7E7E},
        // Texture alpha, 0x888.
        {"0x888 over black", B888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0xFF000000, 0xFF7F4000},
        {"0x888 over nothing", B888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0xFF7F4000},
        {"0x888 over half white", B888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0x80FFFFFF, 0xFFFDBE7E},
        {"0x888 over clear white", B888 + T + A, 0x80FF8000, c, c, 0, 0, 0, 0, kWhite, 0x00FFFFFF, 0xFFFDBE7E},
        {"0x888 alpha 239", B888 + T + A, 0xEF102030, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0xFF0E1D2C},
        {"0x888 alpha 9", B888 + T + A, 0x09FFFFFF, c, c, 0, 0, 0, 0, kWhite, 0x00000000, 0xFF080808},
        {"0x888 alpha 8 keeps the top byte", B888 + T + A, 0x08FFFFFF, c, c, 0, 0, 0, 0, kWhite, 0x12345678, 0x12345678},
        {"0x888 alpha 240 stores", B888 + T + A, 0xF0102030, c, c, 0, 0, 0, 0, kWhite, 0x12345678, 0xFF102030},
        {"0x888 top byte 0", B888 + T + A, 0x80ABCDEF, c, c, 0, 0, 0, 0, kWhite, 0x00123456, 0xFF5D7FA1},
        {"0x888 top byte 255", B888 + T + A, 0x80ABCDEF, c, c, 0, 0, 0, 0, kWhite, 0xFF123456, 0xFF5D7FA1},
        // Texture alpha with stacked stages, 0x555.
        {"vertex and colour 128 over white", B555 + T + A + V + G, 0xFFFFFFFF, c, c, k255, k255, k255, k255, {128, 128, 128, 128}, 0x7FFF, 0x5AD6},
        {"vertex 255 under colour 255 stores", B555 + T + A + V + G, 0xFFFFFFFF, c, c, k255, k255, k255, k255, kWhite, 0, 0x7FFF},
        {"colour alpha 240 blends", B555 + T + A + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {240, 255, 255, 255}, 0, 0x77BD},
        {"colour alpha 241 stores", B555 + T + A + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {241, 255, 255, 255}, 0, 0x7FFF},
        {"texel alpha 9 under colour alpha 0", B555 + T + A + G, 0x09FFFFFF, c, c, 0, 0, 0, 0, {0, 255, 255, 255}, 0x7FFF, 0x7FFF},
        {"texel alpha 8 under any factor", B555 + T + A + V + G, 0x08FFFFFF, c, c, k255, k255, k255, k255, {128, 255, 255, 255}, 0x1234, 0x1234},
        {"no texture alpha, colour alpha 0", B555 + T + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {0, 255, 255, 255}, 0x7FFF, 0x7FFF},
        {"colour alpha 250 unfiltered stores", B555 + T + A + G, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {250, 255, 255, 255}, 0, 0x7FFF},
        {"colour alpha 250 filtered stores darker", B555 + T + A + G + F, 0xFFFFFFFF, c, c, 0, 0, 0, 0, {250, 255, 255, 255}, 0, 0x7BDE},
        {"blend clears bit 15", B555 + T + A, 0x80000000, c, c, 0, 0, 0, 0, kWhite, 0xFFFF, 0x39CE},
    };
    for (const Worked& w : cases)
        EXPECT_EQ(DrawOne(w), w.after) << w.what << std::hex << " got 0x" << DrawOne(w);
}

TEST(SWTriPixel, BilinearSampler)
{
    struct Case {
        const char* what;
        uint32_t texel;
        double u, v;
        uint32_t color, coverage;
    } cases[] = {
        {"opaque white at an inner centre", 0xFFFFFFFF, 1.5, 2.5, 0xFDFDFD, 254},
        {"opaque white at the first centre", 0xFFFFFFFF, 0.5, 0.5, 0xFDFDFD, 254},
        {"between four centres", 0xFFFFFFFF, 2.0, 2.0, 0xFBFBFB, 252},
        {"all transparent", 0x00FFFFFF, 1.7, 1.2, 0, 0},
        {"half alpha at a centre", 0x80FFFFFF, 1.5, 1.5, 0x7E7E7E, 127},
        {"top edge", 0xFFFFFFFF, 1.5, 0.0, 0x7E7E7E, 127},
        {"bottom edge", 0xFFFFFFFF, 1.5, 4.0, 0x7E7E7E, 127},
        {"left edge", 0xFFFFFFFF, 0.0, 1.5, 0x7E7E7E, 127},
        {"right edge", 0xFFFFFFFF, 4.0, 1.5, 0x7E7E7E, 127},
        {"outer corner", 0xFFFFFFFF, 0.0, 0.0, 0x3E3E3E, 63},
        {"far outside", 0xFFFFFFFF, -40.0, 9.0, 0, 0},
    };
    for (const Case& k : cases) {
        swtri_test::Texture tex(4, 4, k.texel);
        const SWTriTextureInfo info{tex.texels.data(), 4, 4};
        const uint32_t su = static_cast<uint32_t>(static_cast<int32_t>(k.u * kOne)) - 32768u;
        const uint32_t sv = static_cast<uint32_t>(static_cast<int32_t>(k.v * kOne)) - 32768u;
        const SWTriSample s = SWTriSampleBilinear<false>(info, su, sv);
        EXPECT_EQ(s.color, k.color) << k.what;
        EXPECT_EQ(s.coverage, k.coverage) << k.what;
    }
    // The fast form equals the one written out in words, on random texels of every alpha,
    // inside, on the edges and off the texture.
    swtri_test::Texture noise(5, 3);
    std::mt19937 rng(99);
    for (uint32_t& t : noise.texels) {
        t = static_cast<uint32_t>(rng());
        if (rng() % 3 == 0)
            t |= 0xFF000000u;
    }
    const SWTriTextureInfo noiseInfo{noise.texels.data(), 5, 3};
    for (int i = 0; i < 20000; ++i) {
        const uint32_t su = static_cast<uint32_t>(static_cast<int32_t>(rng() % (8 * 65536)) - 2 * 65536);
        const uint32_t sv = static_cast<uint32_t>(static_cast<int32_t>(rng() % (6 * 65536)) - 2 * 65536);
        const SWTriSample fast = SWTriSampleBilinear<false>(noiseInfo, su, sv);
        const SWTriSample plain = SWTriSampleBilinearScalar<false>(noiseInfo, su, sv);
        ASSERT_EQ(fast.color, plain.color) << su << "," << sv;
        ASSERT_EQ(fast.coverage, plain.coverage) << su << "," << sv;
        const int32_t cu = static_cast<int32_t>(su) >> 16, cv = static_cast<int32_t>(sv) >> 16;
        if (cu >= 0 && cu + 1 < 5 && cv >= 0 && cv + 1 < 3) { // the unchecked fetch of the same cell
            const SWTriSample inside = SWTriSampleBilinear<true>(noiseInfo, su, sv);
            ASSERT_EQ(inside.color, plain.color) << su << "," << sv;
            ASSERT_EQ(inside.coverage, plain.coverage) << su << "," << sv;
        }
    }
    // Opaque neighbours of one value c give (c * coverage) >> 8 with a coverage of 251
    // to 254, and the unchecked fetch agrees with the checked one inside the texture.
    swtri_test::Texture tex(4, 4, 0xFFFFFFFF);
    const SWTriTextureInfo info{tex.texels.data(), 4, 4};
    for (int i = 0; i < 2000; ++i) {
        const uint32_t su = rng() % (3 * 65536), sv = rng() % (3 * 65536);
        const SWTriSample s = SWTriSampleBilinear<false>(info, su, sv);
        const SWTriSample t = SWTriSampleBilinear<true>(info, su, sv);
        EXPECT_GE(s.coverage, 251u);
        EXPECT_LE(s.coverage, 254u);
        EXPECT_EQ(s.color, ((255 * s.coverage) >> 8) * 0x010101u);
        EXPECT_EQ(s.color, t.color);
        EXPECT_EQ(s.coverage, t.coverage);
    }
}

TEST(SWTriPixel, TexturedFillMatchesTheWorkedGradient)
{
    // Opaque white texture, vertex alpha 255; red 0 at (0, 0) and (0, 8), 255 at (8, 4).
    swtri_test::Texture tex(2, 2);
    swtri_test::Canvas c(9, 9, SWTriFormat8888, 0);
    c.Draw({{0, 0, 0, 0, 0xFF000000}, {0, 8, 0, 1, 0xFF000000}, {8, 4, 1, 0.5f, 0xFFFF0000}}, &tex.view, kWhite,
           false, true);
    const uint32_t reds[8] = {0x00, 0x1E, 0x3E, 0x5E, 0x7E, 0x9E, 0xBE, 0xDE};
    for (int y = 0; y < 9; ++y) {
        const int width = y <= 4 ? 2 * y : 2 * (8 - y);
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(c.Get(x, y), x < width ? 0xFF000000u | (reds[x] << 16) : 0u) << x << "," << y;
    }
}

TEST(SWTriPixel, PacksAndSixteenBitBlends)
{
    EXPECT_EQ(SWTriPack565(0xFFFFFFFF), 0xFFFFu);
    EXPECT_EQ(SWTriPack555(0xFFFFFFFF), 0x7FFFu);
    EXPECT_EQ(SWTriPack565(0x00F8FCF8), 0xFFFFu);
    EXPECT_EQ(SWTriPack565(0x00070307), 0u);
    EXPECT_EQ(SWTriPack555(0x00070307), 0u);
    EXPECT_EQ(SWTriPack565(0x80FF8040), 0xFC08u);
    EXPECT_EQ(SWTriPack555(0x80FF8040), 0x7E08u);
    EXPECT_EQ(SWTriPack565(0xFF0000), 0xF800u);
    EXPECT_EQ(SWTriPack565(0x00FF00), 0x07E0u);
    EXPECT_EQ(SWTriPack565(0x0000FF), 0x001Fu);
    EXPECT_EQ(SWTriPack555(0xFF0000), 0x7C00u);
    EXPECT_EQ(SWTriPack555(0x00FF00), 0x03E0u);
    EXPECT_EQ(SWTriPack555(0x0000FF), 0x001Fu);
    EXPECT_EQ(SWTriBlend565<false>(0xFFFF, 0xFFFFFF, 128), 0xEF9Du);
    EXPECT_EQ(SWTriBlend565<false>(0x0000, 0xFFFFFF, 128), 0x7BEFu);
    EXPECT_EQ(SWTriBlend555<false>(0x7FFF, 0xFFFFFF, 128), 0x77BDu);
    EXPECT_EQ(SWTriBlend565<false>(0x001F, 0xFF0000, 100), 0x6012u);
    EXPECT_EQ(SWTriBlend555<false>(0x8000, 0x000000, 100), 0x0000u);
    EXPECT_EQ(SWTriBlend8888<false>(0x00000000, 0xFFFFFF, 100), 0x63FDFDFDu);
    EXPECT_EQ(SWTriBlend888<true>(0xFFFFFFFF, 0x7F7F7F, 128), 0xFFFDFDFDu);
    EXPECT_EQ(SWTriBlend888<true>(0xFF000000, 0x7F7F7F, 128), 0xFF7F7F7Fu);
    EXPECT_EQ(SWTriBlend8888<true>(0xFFFFFFFF, 0x7F7F7F, 128), 0xFFFEFEFEu);
    EXPECT_EQ(SWTriBlend8888<true>(0xFF000000, 0x7F7F7F, 128), 0xFF7F7F7Fu);
    for (uint32_t a = 1; a <= 240; ++a)
        EXPECT_EQ(SWTriBlend888<false>(0xFFFFFFFF, 0xFFFFFF, a), 0xFFFDFDFDu) << a;
}

// The per-channel formulas the packed forms must equal.
uint32_t Channel(uint32_t w, int shift)
{
    return (w >> shift) & 0xFFu;
}

uint32_t Reference8888(uint32_t d, uint32_t s, uint32_t sa, bool premultiplied)
{
    const uint32_t da = d >> 24;
    const uint32_t q = 256 - (((256 - da) * (256 - sa)) >> 8);
    if (q == 0)
        return d;
    uint32_t out = (q - 1) << 24;
    for (int shift : {16, 8, 0}) {
        const uint32_t src = premultiplied ? Channel(s, shift) : (Channel(s, shift) * sa) >> 8;
        const uint32_t n = ((Channel(d, shift) * da) >> 8) * (256 - sa) + src * 256;
        out |= std::min(255u, n / q) << shift;
    }
    return out;
}

uint32_t Reference888(uint32_t d, uint32_t s, uint32_t sa, bool premultiplied)
{
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const uint32_t src = premultiplied ? Channel(s, shift) : (Channel(s, shift) * sa) >> 8;
        out |= (((Channel(d, shift) * (255 - sa)) >> 8) + src) << shift;
    }
    return out;
}

// fields: bit widths and positions of red, green, blue.
uint32_t Reference16(uint32_t d, uint32_t s, uint32_t sa, bool premultiplied, const int (&bits)[3],
                     const int (&pos)[3])
{
    const uint32_t k = (255 - sa) >> 3;
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        const uint32_t field = (d >> pos[i]) & ((1u << bits[i]) - 1);
        const uint32_t c = Channel(s, 16 - 8 * i);
        const uint32_t src = (premultiplied ? c : (c * sa) >> 8) >> (8 - bits[i]);
        out |= (((field * k) >> 5) + src) << pos[i];
    }
    return out;
}

TEST(SWTriPixel, StoresAndBlendsOverEveryAlpha)
{
    std::mt19937 rng(1234);
    const uint32_t edge[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    auto value = [&](int i) { return i < 9 ? edge[i] : static_cast<uint32_t>(rng() & 0xFFu); };
    const int bits565[3] = {5, 6, 5}, pos565[3] = {11, 5, 0};
    const int bits555[3] = {5, 5, 5}, pos555[3] = {10, 5, 0};
    for (uint32_t sa = 1; sa <= 240; ++sa) {
        for (int i = 0; i < 24; ++i) {
            for (int j = 0; j < 24; ++j) {
                const uint32_t dc = value(i), sc = value(j);
                const uint32_t d = (value(j) << 24) | (dc << 16) | (value(i) << 8) | (255 - dc);
                const uint32_t s = (sc << 16) | (value(j) << 8) | (255 - sc);
                // A premultiplied colour carries at most sa of each channel.
                const uint32_t limit = 255 * (sa + 1) / 256;
                const uint32_t p = (std::min(sc, limit) << 16) | (std::min(value(i), limit) << 8) | std::min(255 - sc, limit);
                ASSERT_EQ(SWTriBlend8888<false>(d, s, sa), Reference8888(d, s, sa, false)) << sa;
                ASSERT_EQ(SWTriBlend8888<true>(d, s, sa), Reference8888(d, s, sa, true)) << sa;
                ASSERT_EQ(SWTriFormat<SWTriBlock8888>::Blend<false>(d, s, sa), Reference8888(d, s, sa, false)) << sa;
                ASSERT_EQ(SWTriFormat<SWTriBlock8888>::Blend<true>(d, s, sa), Reference8888(d, s, sa, true)) << sa;
                ASSERT_EQ(SWTriBlend888<false>(d, s, sa), Reference888(d, s, sa, false)) << sa;
                ASSERT_EQ(SWTriBlend888<true>(d, p, sa), Reference888(d, p, sa, true)) << sa;
                const uint32_t d16 = static_cast<uint32_t>(rng() & 0xFFFFu);
                ASSERT_EQ(SWTriBlend565<false>(d16, s, sa), Reference16(d16, s, sa, false, bits565, pos565)) << sa;
                ASSERT_EQ(SWTriBlend565<true>(d16, p, sa), Reference16(d16, p, sa, true, bits565, pos565)) << sa;
                ASSERT_EQ(SWTriBlend555<false>(d16, s, sa), Reference16(d16, s, sa, false, bits555, pos555)) << sa;
                ASSERT_EQ(SWTriBlend555<true>(d16, p, sa), Reference16(d16, p, sa, true, bits555, pos555)) << sa;
            }
        }
    }
    // Every colour packs to the top bits of its channels, whatever its alpha byte holds.
    for (uint32_t c = 0; c < (1u << 24); c += 1 + (c & 7)) {
        const uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        ASSERT_EQ(SWTriPack565(c | 0x5A000000u), ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        ASSERT_EQ(SWTriPack555(c | 0xA5000000u), ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    }
}

TEST(SWTriPixel, ReciprocalsDivideExactly)
{
    for (uint32_t q = 1; q <= 256; ++q) {
        const uint64_t m = kSWTriReciprocals.m[q];
        for (uint32_t n = 0; n < (1u << 17); ++n)
            ASSERT_EQ(static_cast<uint32_t>((n * m) >> 32), n / q) << n << "/" << q;
    }
}

// The filtered variants and the nearest ones with one set of colour factors run their
// colour stages in vector lanes where the processor has them, the plain nearest copy
// its stores and its repeated rows, the untextured fill its opaque runs; on random
// triangles (every third one opaque, every second one with an upright top edge, so v
// stays put along its rows, and every fourth mapped upright, so rows repeat), textures,
// colours and destinations they write exactly what the same variants written in 32-bit
// words write.
template <int Block, unsigned Features>
void CompareVectorAndWords(uint32_t seed)
{
    using Pixel = typename SWTriFormat<Block>::Pixel;
    std::mt19937 rng(seed);
    std::vector<uint32_t> texels(7 * 5);
    for (uint32_t& t : texels) {
        t = static_cast<uint32_t>(rng());
        if (rng() % 3 == 0)
            t |= 0xFF000000u;
        if (rng() % 4 == 0)
            t &= 0x00FFFFFFu;
    }
    for (int k = 0; k < 9; ++k) // a clear corner, so some filter cells on the texture cover nothing
        texels[static_cast<size_t>(k / 3 * 7 + k % 3)] &= 0x00FFFFFFu;
    const SWTriTextureInfo tex{texels.data(), 7, 5};
    for (int n = 0; n < 40; ++n) {
        SWTriVertex v[3];
        for (SWTriVertex& p : v) {
            p.x = static_cast<int32_t>(rng() % (40 << 16)) - (4 << 16);
            p.y = static_cast<int32_t>(rng() % (40 << 16)) - (4 << 16);
            p.u = static_cast<int32_t>(rng() % (11 << 16)) - (2 << 16);
            p.v = static_cast<int32_t>(rng() % (9 << 16)) - (2 << 16);
            p.a = static_cast<int32_t>((rng() % 256) << 16);
            p.r = static_cast<int32_t>((rng() % 256) << 16);
            p.g = static_cast<int32_t>((rng() % 256) << 16);
            p.b = static_cast<int32_t>((rng() % 256) << 16);
        }
        if (n % 3 == 0) // opaque vertices, so whole runs of pixels are stored opaque
            for (SWTriVertex& p : v)
                p.a = static_cast<int32_t>((241 + rng() % 15) << 16);
        if (n % 2) {
            v[1].y = v[0].y;
            v[1].v = v[0].v;
        }
        if (n % 4 == 3) { // an upright mapping, u by the column alone and v by the row alone
            const int32_t pixelsPerTexel = 1 << (rng() % 3);
            const int32_t u0 = static_cast<int32_t>(rng() % (4 << 16)) - (2 << 16);
            const int32_t v0 = static_cast<int32_t>(rng() % (4 << 16)) - (2 << 16);
            for (SWTriVertex& p : v) {
                p.x = (static_cast<int32_t>(rng() % 40) - 4) * 65536;
                p.y = (static_cast<int32_t>(rng() % 40) - 4) * 65536;
                p.u = u0 + p.x / pixelsPerTexel;
                p.v = v0 + p.y / pixelsPerTexel;
            }
        }
        const SWTriColor colour{static_cast<int32_t>(rng() % 256), static_cast<int32_t>(rng() % 256),
                                static_cast<int32_t>(rng() % 256), static_cast<int32_t>(rng() % 256)};
        std::vector<Pixel> a(32 * 32), b;
        for (Pixel& p : a)
            p = static_cast<Pixel>(rng());
        b = a;
        const SWTriTarget ta{reinterpret_cast<uint8_t*>(a.data()), 32 * sizeof(Pixel), 0, 0, 32, 32};
        const SWTriTarget tb{reinterpret_cast<uint8_t*>(b.data()), 32 * sizeof(Pixel), 0, 0, 32, 32};
        if constexpr ((Features & T) != 0) {
            swtri_detail::FillTextured<Block, Features, true>(v, ta, tex, colour);
            swtri_detail::FillTextured<Block, Features, false>(v, tb, tex, colour);
        } else {
            swtri_detail::FillUntextured<Block, Features, true>(v, ta, colour);
            swtri_detail::FillUntextured<Block, Features, false>(v, tb, colour);
        }
        ASSERT_EQ(a, b) << "block " << Block << " features " << Features << " triangle " << n;
    }
}

template <int Block, unsigned... Features>
void CompareBlock(std::integer_sequence<unsigned, Features...>)
{
    (CompareVectorAndWords<Block, T + F + Features>(Block * 100 + Features), ...);
    (CompareVectorAndWords<Block, T + Features>(Block * 100 + 50 + Features), ...);
    CompareVectorAndWords<Block, V>(Block * 100 + 90);
    CompareVectorAndWords<Block, V + G>(Block * 100 + 91);
}

TEST(SWTriPixel, VectorLanesMatchWords)
{
    using Combinations = std::integer_sequence<unsigned, 0, G, V, G + V, A, A + G, A + V, A + G + V>;
    CompareBlock<SWTriBlock8888>(Combinations{});
    CompareBlock<SWTriBlock888>(Combinations{});
    CompareBlock<SWTriBlock565>(Combinations{});
    CompareBlock<SWTriBlock555>(Combinations{});
}

} // namespace
} // namespace Brio
