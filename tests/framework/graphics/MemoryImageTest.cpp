#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace Brio {
namespace {

std::unique_ptr<MemoryImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

std::vector<uint8_t> RunBytes(MemoryImage& image)
{
    const uint8_t* runs = image.GetAlphaRunTable();
    return std::vector<uint8_t>(runs, runs + image.mWidth * image.mHeight);
}

TEST(MemoryImage, NewImageHasZeroPixelsAndGuardWord)
{
    MemoryImage image;
    image.Create(3, 2);
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bits[i], 0u);
    EXPECT_EQ(bits[6], ImageLib::kGuardWord);
    EXPECT_TRUE(image.HasTransparency());
    EXPECT_TRUE(image.HasPartialAlpha());
}

TEST(MemoryImage, ASizeNoPictureMayHaveLeavesTheImageEmpty)
{
    // Sizes read from data reach Create and SetBits; none may ask for gigabytes.
    const struct { int width, height; bool kept; } cases[] = {
        {32767, 1, true}, {32768, 1, false}, {71582789, 60, false}, {8192, 8192, true}, {8193, 8192, false},
    };
    for (const auto& c : cases) {
        MemoryImage created;
        created.Create(c.width, c.height);
        EXPECT_EQ(created.mWidth, c.kept ? c.width : 0) << c.width << "x" << c.height;
        EXPECT_EQ(created.mHeight, c.kept ? c.height : 0);
        if (c.kept)
            continue;
        ASSERT_NE(created.GetBits(), nullptr);
        EXPECT_EQ(created.GetBits()[0], ImageLib::kGuardWord);
        MemoryImage set;
        const uint32_t one = 0xFF00FF00;
        set.SetBits(&one, c.width, c.height, true); // the caller's buffer is never read past its size
        EXPECT_EQ(set.mWidth, 0);
        EXPECT_EQ(set.mHeight, 0);
    }
}

TEST(MemoryImage, SetBitsOnNewPixelsCopiesTheCallersOrClearsWithoutThem)
{
    // New pixels are allocated for a first SetBits or a new size; those copied over are
    // not cleared first, so every word must come from the caller (or be zero without one).
    const std::vector<uint32_t> given{0x80FFFFFF, 0xFF102030, 0x01020304, 0xFFFFFFFF, 0x7F000000, 0x00ABCDEF};
    const struct
    {
        const char* how;
        int firstWidth; // 0: no pixels before
        bool withPixels;
    } cases[] = {{"first, given", 0, true}, {"first, none given", 0, false}, {"new size, given", 5, true},
        {"new size, none given", 5, false}};
    for (const auto& c : cases) {
        MemoryImage image;
        if (c.firstWidth)
            image.SetBits(std::vector<uint32_t>(static_cast<size_t>(c.firstWidth), 0xDEADBEEFu).data(), c.firstWidth, 1, true);
        image.SetBits(c.withPixels ? given.data() : nullptr, 3, 2, true);
        const uint32_t* bits = image.GetBits();
        for (size_t i = 0; i < given.size(); ++i)
            EXPECT_EQ(bits[i], c.withPixels ? given[i] : 0u) << c.how << ", pixel " << i;
        EXPECT_EQ(bits[given.size()], ImageLib::kGuardWord) << c.how;
    }
}

TEST(MemoryImage, SetBitsWithOwnPointerChangesNothing)
{
    auto image = MakeImage(2, 1, {0xFF000000, 0x80FFFFFF});
    int count = image->mBitsChangedCount;
    image->SetBits(image->GetBits(), 2, 1, true);
    EXPECT_EQ(image->mBitsChangedCount, count);
    EXPECT_EQ(image->GetBits()[1], 0x80FFFFFFu);
}

TEST(MemoryImage, BitsChangedDropsDerivedDataButNotPalette)
{
    auto image = MakeImage(2, 2, {0xFF112233, 0x00000000, 0x80102030, 0xFF112233});
    PixelFormat format = PixelFormat::Xrgb8888();
    image->GetNativeBits(format);
    image->GetAlphaRunTable();
    image->GetNativeColorRunTable(format);
    EXPECT_NE(image->GetNativeData(), nullptr);
    int count = image->mBitsChangedCount;
    image->BitsChanged();
    EXPECT_EQ(image->mBitsChangedCount, count + 1);
    EXPECT_EQ(image->GetNativeData(), nullptr);

    // A palette survives BitsChanged; drawing (which needs bits) ends it.
    ASSERT_TRUE(image->Palettize());
    EXPECT_TRUE(image->IsPalettized());
    image->BitsChanged();
    EXPECT_TRUE(image->IsPalettized());
    image->FillRect(Rect(0, 0, 1, 1), Color(1, 2, 3, 255), 0);
    EXPECT_FALSE(image->IsPalettized());
    EXPECT_TRUE(image->mWantPal); // remembered for ReapplyPaletteAndPurge
}

TEST(MemoryImage, Palettizes256ColoursButNot257)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 256; ++i)
        pixels.push_back(0xFF000000 | (i * 0x010101));
    pixels.push_back(pixels[7]);
    auto fits = MakeImage(257, 1, pixels);
    ASSERT_TRUE(fits->Palettize());
    EXPECT_EQ(fits->GetColorTable()[0], pixels[0]); // order of first appearance
    EXPECT_EQ(fits->GetColorIndices()[256], 7);
    const uint32_t* back = fits->GetBits();
    EXPECT_EQ(std::vector<uint32_t>(back, back + 257), pixels);
    EXPECT_FALSE(fits->IsPalettized());
    EXPECT_TRUE(fits->mWantPal);

    pixels.back() = 0xFF123457; // a 257th colour
    auto tooMany = MakeImage(257, 1, pixels);
    EXPECT_FALSE(tooMany->Palettize());
    EXPECT_FALSE(tooMany->IsPalettized());
    EXPECT_EQ(tooMany->GetBits()[256], 0xFF123457u);
}

TEST(MemoryImage, PalettesMatchAPlainFirstAppearanceTableOnRandomPictures)
{
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 40; ++round) {
        // From a handful of colours to just over a palette's worth, in runs of any length.
        int colours = 1 + static_cast<int>(next() % 270);
        std::vector<uint32_t> pool;
        for (int i = 0; i < colours; ++i)
            pool.push_back((next() >> 3) ^ (next() << 13));
        int width = 1 + static_cast<int>(next() % 64), height = 1 + static_cast<int>(next() % 64);
        std::vector<uint32_t> pixels;
        while (pixels.size() < size_t(width * height)) {
            uint32_t c = pool[next() % pool.size()];
            for (uint32_t run = 1 + next() % 6; run > 0 && pixels.size() < size_t(width * height); --run)
                pixels.push_back(c);
        }
        std::vector<uint32_t> table;
        std::vector<uint8_t> indices;
        bool fits = true;
        for (uint32_t c : pixels) {
            auto at = std::find(table.begin(), table.end(), c);
            if (at == table.end()) {
                if (table.size() == 256) {
                    fits = false;
                    break;
                }
                at = table.insert(table.end(), c);
            }
            indices.push_back(static_cast<uint8_t>(at - table.begin()));
        }
        auto image = MakeImage(width, height, pixels);
        ASSERT_EQ(image->Palettize(), fits) << "round " << round;
        if (!fits)
            continue;
        EXPECT_EQ(std::vector<uint32_t>(image->GetColorTable(), image->GetColorTable() + table.size()), table);
        EXPECT_EQ(std::vector<uint8_t>(image->GetColorIndices(), image->GetColorIndices() + indices.size()), indices);
    }
}

TEST(MemoryImage, AlphaRunBytes)
{
    std::vector<uint32_t> row300(300, 0xFF00FF00);
    auto wide = MakeImage(300, 1, row300);
    std::vector<uint8_t> expected(46, 255);
    for (int v = 254; v >= 1; --v)
        expected.push_back(static_cast<uint8_t>(v));
    EXPECT_EQ(RunBytes(*wide), expected);

    auto mixed = MakeImage(5, 2,
        {0x00000000, 0x00FFFFFF, 0xFF000000, 0x80000000, 0x7F000000,
         0xFF000000, 0xFF000000, 0xFF000000, 0x01000000, 0x00000000});
    EXPECT_EQ(RunBytes(*mixed), (std::vector<uint8_t>{2, 1, 1, 2, 1, 3, 2, 1, 1, 1}));

    auto column = MakeImage(1, 3, {0xFF000000, 0xFF000000, 0x00000000});
    EXPECT_EQ(RunBytes(*column), (std::vector<uint8_t>{1, 1, 1}));

    // The palettised form encodes the same runs.
    ASSERT_TRUE(mixed->Palettize());
    EXPECT_EQ(RunBytes(*mixed), (std::vector<uint8_t>{2, 1, 1, 2, 1, 3, 2, 1, 1, 1}));
}

// Pixels in runs of one alpha class (alpha 0, 255 or between; black or not), long
// enough to pass the 255 cap, as pictures and dissolving snapshots have.
uint32_t RandomRunPixel(std::mt19937& rng)
{
    static const uint32_t kAlphas[] = {0x00, 0xFF, 0x80, 0x01};
    const uint32_t alpha = kAlphas[rng() % 4];
    const uint32_t colour = rng() % 3 == 0 ? 0 : (rng() & 0xFFFFFF);
    return alpha << 24 | colour;
}

void FillInRuns(std::mt19937& rng, uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count;) {
        const size_t run = std::min<size_t>(count - i, 1 + rng() % (rng() % 4 == 0 ? 400 : 6));
        std::fill(pixels + i, pixels + i + run, RandomRunPixel(rng));
        i += run;
    }
}

TEST(MemoryImage, MendedTablesMatchARebuildOnRandomChanges)
{
    const PixelFormat format = PixelFormat::Rgb565();
    struct Size { int w, h; };
    for (Size size : {Size{300, 40}, Size{1, 50}, Size{7, 3}}) {
        SCOPED_TRACE(testing::Message() << size.w << "x" << size.h);
        std::mt19937 rng(static_cast<unsigned>(size.w * 1000 + size.h));
        const size_t n = static_cast<size_t>(size.w) * static_cast<size_t>(size.h);
        std::vector<uint32_t> start(n);
        FillInRuns(rng, start.data(), n);
        auto image = MakeImage(size.w, size.h, start);
        image->GetNativeBits(format);
        image->GetAlphaRunTable();
        image->GetNativeColorRunTable(format);

        for (int round = 0; round < 60; ++round) {
            uint32_t* bits = image->GetBits();
            const int count = image->mBitsChangedCount;
            if (round % 2 == 0) {
                // A rectangle that may reach past any edge.
                const int x = static_cast<int>(rng() % (size.w + 4)) - 2, y = static_cast<int>(rng() % (size.h + 4)) - 2;
                const Rect r(x, y, static_cast<int>(rng() % (size.w + 2)), static_cast<int>(rng() % 6));
                for (int row = std::max(r.mY, 0); row < std::min(r.mY + r.mHeight, size.h); ++row) {
                    const int x0 = std::max(r.mX, 0), x1 = std::min(r.mX + r.mWidth, size.w);
                    if (x0 < x1)
                        FillInRuns(rng, bits + static_cast<size_t>(row) * size.w + x0, static_cast<size_t>(x1 - x0));
                }
                image->BitsChangedInRect(r);
            } else {
                // Scattered pixels, some named twice, some outside the image.
                std::vector<uint32_t> at(1 + rng() % 40);
                for (uint32_t& i : at) {
                    i = static_cast<uint32_t>(rng() % (n + 3));
                    if (i < n)
                        bits[i] = RandomRunPixel(rng);
                }
                image->BitsChangedAtPixels(at.data(), at.size());
            }
            EXPECT_EQ(image->mBitsChangedCount, count + 1);
            ASSERT_NE(image->GetNativeData(), nullptr) << "round " << round;

            auto rebuilt = MakeImage(size.w, size.h, std::vector<uint32_t>(bits, bits + n));
            const uint8_t* alphaRuns = image->GetAlphaRunTable();
            const uint8_t* colourRuns = image->GetNativeColorRunTable(format);
            const uint32_t* native = image->GetNativeBits(format);
            EXPECT_EQ(std::vector<uint32_t>(native, native + n),
                std::vector<uint32_t>(rebuilt->GetNativeBits(format), rebuilt->GetNativeBits(format) + n)) << "round " << round;
            EXPECT_EQ(std::vector<uint8_t>(alphaRuns, alphaRuns + n), RunBytes(*rebuilt)) << "round " << round;
            const uint8_t* rebuiltColourRuns = rebuilt->GetNativeColorRunTable(format);
            EXPECT_EQ(std::vector<uint8_t>(colourRuns, colourRuns + n),
                std::vector<uint8_t>(rebuiltColourRuns, rebuiltColourRuns + n)) << "round " << round;
            EXPECT_EQ(image->HasTransparency(), rebuilt->HasTransparency());
            EXPECT_EQ(image->HasPartialAlpha(), rebuilt->HasPartialAlpha());
        }
    }
}

TEST(MemoryImage, PartialChangeOfAPalettisedImageDropsWhatWasDerived)
{
    auto image = MakeImage(2, 2, {0xFF112233, 0x00000000, 0x80102030, 0xFF112233});
    ASSERT_TRUE(image->Palettize());
    image->GetNativeBits(PixelFormat::Xrgb8888());
    const int count = image->mBitsChangedCount;
    image->BitsChangedInRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(image->mBitsChangedCount, count + 1);
    EXPECT_EQ(image->GetNativeData(), nullptr);
    EXPECT_EQ(RunBytes(*image), (std::vector<uint8_t>{1, 1, 1, 1}));
}

TEST(MemoryImage, NativeConversionAndRecovery)
{
    auto image = MakeImage(3, 1, {0xFFFFFFFF, 0x00FFFFFF, 0x80FF0000});
    PixelFormat f565 = PixelFormat::Rgb565();
    const uint32_t* native = image->GetNativeBits(f565);
    EXPECT_EQ(native[0], 0xFF00FFFFu);
    EXPECT_EQ(native[1] & 0xFFFFFF, 0u);
    EXPECT_EQ((native[2] >> 11) & 0x1F, 16u); // ((255 * 129) >> 8) >> 3
    EXPECT_EQ(native[2] >> 24, 0x80u);

    // Colour run table: black runs apart from coloured ones.
    const uint8_t* colourRuns = image->GetNativeColorRunTable(f565);
    EXPECT_EQ(std::vector<uint8_t>(colourRuns, colourRuns + 3), (std::vector<uint8_t>{1, 1, 1}));

    // Once the bits are purged they come back from the native data, to the
    // precision of the format.
    image->PurgeBits();
    image->GetNativeBits(f565);
    auto copy = MakeImage(1, 1, {0xFF8040C0});
    copy->GetNativeBits(f565);
    copy->DeleteSoftwareBuffers();
    EXPECT_EQ(copy->GetBits()[0], 0xFF8040C0u); // bits were there: nothing lost
}

TEST(MemoryImage, NativeDataIsRebuiltForAnotherDisplayFormat)
{
    auto image = MakeImage(1, 1, {0xFF8040C0});
    const uint32_t* n32 = image->GetNativeBits(PixelFormat::Xrgb8888());
    EXPECT_EQ(n32[0], 0xFF8040C0u);
    const uint32_t* n565 = image->GetNativeBits(PixelFormat::Rgb565());
    EXPECT_EQ(n565[0], 0xFF000000u | (0x80 >> 3) << 11 | (0x40 >> 2) << 5 | (0xC0 >> 3));
    EXPECT_EQ(image->GetNativeFormat(), PixelFormat::Rgb565());
    const uint32_t* n555 = image->GetNativeBits(PixelFormat::Rgb555());
    EXPECT_EQ(n555[0], 0xFF000000u | (0x80 >> 3) << 10 | (0x40 >> 3) << 5 | (0xC0 >> 3));
}

TEST(MemoryImage, AlphaAnalysis)
{
    auto image = MakeImage(2, 1, {0x00000000, 0x00000000});
    EXPECT_TRUE(image->HasTransparency());
    EXPECT_FALSE(image->HasPartialAlpha());

    auto forced = MakeImage(2, 1, {0x00000000, 0x40000000});
    forced->SetImageMode(false, false);
    forced->BitsChanged();
    forced->CommitBits();
    EXPECT_FALSE(forced->HasTransparency());
    EXPECT_FALSE(forced->HasPartialAlpha());

    MemoryImage empty;
    empty.BitsChanged();
    empty.CommitBits();
    EXPECT_TRUE(empty.HasTransparency());
    EXPECT_FALSE(empty.HasPartialAlpha());

    // A palettised image without bits is analysed through its table.
    auto pal = MakeImage(2, 1, {0xFF000000, 0x80FFFFFF});
    ASSERT_TRUE(pal->Palettize());
    pal->BitsChanged();
    pal->CommitBits();
    EXPECT_FALSE(pal->HasTransparency());
    EXPECT_TRUE(pal->HasPartialAlpha());
}

// An image made with Create and written opaque takes copies as one made with SetBits
// does: its flags are read from the pixels at the first draw, not kept from Create.
TEST(MemoryImage, OpaquePixelsWrittenAfterCreateTakeThePlainCopy)
{
    const uint32_t picture = 0xFF80C040u;
    auto source = MakeImage(4, 2, std::vector<uint32_t>(8, picture));
    MemoryImage created, set;
    created.Create(4, 2);
    std::fill(created.GetBits(), created.GetBits() + 8, 0xFF102030u);
    created.BitsChanged();
    std::vector<uint32_t> dark(8, 0xFF102030u);
    set.SetBits(dark.data(), 4, 2);
    for (MemoryImage* dest : {&created, &set}) {
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 4, 2), Color::White, 0);
        EXPECT_EQ(dest->GetBits()[5], picture);
    }
    EXPECT_FALSE(created.HasTransparency());
    EXPECT_FALSE(created.HasPartialAlpha());
}

TEST(MemoryImage, PurgeWithoutPixelsOnlyRemembersTheRequest)
{
    MemoryImage image;
    image.PurgeBits();
    EXPECT_TRUE(image.mPurgeBits);
    EXPECT_EQ(image.GetNativeData(), nullptr);
    EXPECT_EQ(image.mBits, nullptr);
}

TEST(MemoryImage, PurgeFreesTheBitsAndBuildsOnlyWhatTakesTheirPlace)
{
    // Bits: a native copy takes their place and gives them back.
    auto plain = MakeImage(2, 1, {0xFF102030, 0x00000000});
    plain->PurgeBits();
    EXPECT_EQ(plain->mBits, nullptr);
    ASSERT_NE(plain->GetNativeData(), nullptr);
    EXPECT_EQ(plain->GetBits()[0], 0xFF102030u);

    // A palettised image holds no bits: the purge leaves its palette alone and makes
    // nothing, and the image draws as before.
    auto palette = MakeImage(2, 1, {0xFF102030, 0x80405060});
    auto kept = MakeImage(2, 1, {0xFF102030, 0x80405060});
    ASSERT_TRUE(palette->Palettize());
    ASSERT_TRUE(kept->Palettize());
    palette->PurgeBits();
    EXPECT_TRUE(palette->mPurgeBits);
    EXPECT_TRUE(palette->IsPalettized());
    EXPECT_EQ(palette->GetNativeData(), nullptr);
    auto drawn = [](MemoryImage* source) {
        auto dest = MakeImage(2, 1, {0xFF808080, 0xFF808080});
        dest->Blt(source, 0, 0, Rect(0, 0, 2, 1), Color::White, 0);
        return std::vector<uint32_t>(dest->GetBits(), dest->GetBits() + 2);
    };
    EXPECT_EQ(drawn(palette.get()), drawn(kept.get()));
    EXPECT_EQ(palette->GetBits()[1], 0x80405060u);
}

TEST(MemoryImage, ReapplyPaletteAndPurge)
{
    auto image = MakeImage(2, 1, {0xFF000000, 0xFFFFFFFF});
    ASSERT_TRUE(image->Palettize());
    image->GetBits();
    EXPECT_FALSE(image->IsPalettized());
    image->ReapplyPaletteAndPurge();
    EXPECT_TRUE(image->IsPalettized());
    image->Clear();
    EXPECT_EQ(image->GetBits()[1], 0u);
}

} // namespace
} // namespace Brio
