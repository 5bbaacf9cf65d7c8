#include "libCore/ImageUtils/ImageUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

std::unique_ptr<MemoryImage> Make(int w, int h, std::vector<uint32_t> pixels)
{
    auto image = std::make_unique<MemoryImage>();
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

TEST(ImageUtils, AlphaHitTest)
{
    std::vector<uint32_t> pixels(10 * 40, 0xFF000000);
    pixels[30 * 10 + 5] = 0x01000000;
    pixels[0] = 0x00FFFFFF;
    auto image = Make(10, 40, pixels);
    EXPECT_TRUE(HitTestImageAlpha(image.get(), 0, 0, 5, 30, 0));
    EXPECT_TRUE(HitTestImageAlpha(image.get(), 0, 0, 5, 30, 1));
    EXPECT_FALSE(HitTestImageAlpha(image.get(), 0, 0, 5, 30, 2));
    EXPECT_FALSE(HitTestImageAlpha(image.get(), 0, 0, 0, 0, 0)); // alpha 0 never hits
    EXPECT_TRUE(HitTestImageAlpha(image.get(), 100, 100, 109, 139, 255));
    EXPECT_FALSE(HitTestImageAlpha(image.get(), 100, 100, 110, 120, 0)); // right edge
    EXPECT_FALSE(HitTestImageAlpha(image.get(), 100, 100, 105, 140, 0)); // bottom edge
    EXPECT_FALSE(HitTestImageAlpha(nullptr, 0, 0, 0, 0, 0));
}

TEST(ImageUtils, MirrorsGreyAndCompare)
{
    auto image = Make(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    auto h = MirrorImageHorizontal(image.get());
    EXPECT_EQ(h->GetBits()[0], 0xFF000003u);
    auto v = MirrorImageVertical(image.get());
    EXPECT_EQ(v->GetBits()[0], 0xFF000004u);
    EXPECT_EQ(CompareImagePixels(MirrorImageHorizontal(h.get()).get(), image.get()), 1);
    EXPECT_EQ(MirrorImageVertical(nullptr), nullptr);

    auto colours = Make(3, 1, {0x80FF0000, 0xFFFFFFFF, 0xFF000000});
    auto grey = GrayscaleImage(colours.get());
    EXPECT_EQ(grey->GetBits()[0], 0x804C4C4Cu); // (128, 76, 76, 76)
    EXPECT_EQ(grey->GetBits()[1], 0xFFFEFEFEu);
    EXPECT_EQ(grey->GetBits()[2], 0xFF000000u);
    EXPECT_EQ(GrayscaleImage(nullptr), nullptr);

    auto clearA = Make(2, 1, {0x00123456, 0xFF000000});
    auto clearB = Make(2, 1, {0x00654321, 0xFF000000});
    EXPECT_EQ(CompareImagePixels(clearA.get(), clearB.get()), 1);
    auto differs = Make(2, 1, {0x00123456, 0xFF000001});
    EXPECT_EQ(CompareImagePixels(clearA.get(), differs.get()), 0);
    auto square = Make(4, 4, std::vector<uint32_t>(16, 7));
    auto strip = Make(2, 8, std::vector<uint32_t>(16, 7));
    EXPECT_EQ(CompareImagePixels(square.get(), strip.get()), 1); // compared in memory order
    EXPECT_EQ(CompareImagePixels(square.get(), clearA.get()), 0);
    EXPECT_EQ(CompareImagePixels(square.get(), nullptr), 0);
    MemoryImage emptyA, emptyB;
    EXPECT_EQ(CompareImagePixels(&emptyA, &emptyB), 1);
}

} // namespace
} // namespace Brio
