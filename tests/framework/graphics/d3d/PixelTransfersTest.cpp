#include "framework/graphics/d3d/PixelTransfers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Brio {
namespace {

TEST(PixelTransfers, LockedSurfacesReadBackAsOpaqueArgb)
{
    uint16_t words16[2] = {0xFFFF, 0x0000};
    platform::LockedSurface s16;
    s16.bits = reinterpret_cast<uint8_t*>(words16);
    s16.pitch = 4;
    s16.width = 2;
    s16.height = 1;
    s16.format = platform::kFormatRGB565;
    D3DTestImage image;
    image.Resize(2, 1);
    CopyLockedSurface16(image, s16);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFF8FCF8u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFF000000u);

    s16.format = platform::kFormatRGB555;
    CopyLockedSurface16(image, s16);
    EXPECT_EQ(image.Pixel(0, 0), 0xFFF8F8F8u);

    // A surface larger than the image fills only the image.
    std::vector<uint32_t> words32(3 * 3, 0x00123456);
    platform::LockedSurface s32;
    s32.bits = reinterpret_cast<uint8_t*>(words32.data());
    s32.pitch = 12;
    s32.width = 3;
    s32.height = 3;
    s32.format = platform::kFormatXRGB8888;
    CopyLockedSurface32(image, s32);
    EXPECT_EQ(image.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(image.Pixel(1, 0), 0xFF123456u);
}

TEST(PixelTransfers, RectanglesBecomeEdges)
{
    WinRect r = RectToWinRect(Rect(10, 20, 30, 40));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 40);
    EXPECT_EQ(r.bottom, 60);
}

} // namespace
} // namespace Brio
