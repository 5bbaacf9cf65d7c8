#include "framework/graphics/fonts/SysFont.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/gdifont/SystemFont.h"

#include "FontTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(SysFont, RendersAWordInTheTextColourWithinItsExtents)
{
    // DejaVu Sans is installed with the game's dependencies.
    SysFont font("DejaVu Sans", 12);
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.GetSystemFont()->FamilyName(), "DejaVu Sans");
    EXPECT_EQ(font.GetSystemFont()->Request().pixelHeight, 16); // 12 points at 96 per inch
    EXPECT_GT(font.GetAscent(), 10);
    EXPECT_GT(font.GetHeight(), font.GetAscent());
    const int width = font.StringWidth(L"Bakery");
    EXPECT_GT(width, 30);
    EXPECT_EQ(font.StringWidth(L"A&B"), font.StringWidth(L"A") + font.StringWidth(L"&") + font.StringWidth(L"B"));

    MemoryImage image;
    image.Create(100, 40);
    Graphics g(&image);
    const int x = 7, y = 25;
    font.DrawString(&g, x, y, L"Bakery", Color(128, 128, 128, 255), Rect(0, 0, 100, 40));
    int solid = 0, touched = 0;
    const uint32_t* bits = image.GetBits();
    for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 100; ++px) {
            uint32_t p = bits[py * 100 + px];
            if (p == 0)
                continue;
            ++touched;
            EXPECT_GE(px, x - 1);
            EXPECT_LE(px, x + width + 1);
            EXPECT_GE(py, y - font.GetAscent());
            EXPECT_LE(py, y - font.GetAscent() + font.GetHeight());
            // The colour is applied once: covered pixels are the text's grey, not darker.
            if ((p >> 24) == 255) {
                EXPECT_TRUE(Near(p, 0xFF808080u)) << px << "," << py;
                ++solid;
            }
        }
    EXPECT_GT(solid, 30);
    EXPECT_GT(touched, solid);

    // Half-transparent text only ever reaches half coverage.
    MemoryImage faint;
    faint.Create(100, 40);
    Graphics fg(&faint);
    font.DrawString(&fg, x, y, L"Bakery", Color(255, 255, 255, 128), Rect(0, 0, 100, 40));
    uint32_t strongest = 0;
    for (int i = 0; i < 100 * 40; ++i)
        strongest = std::max(strongest, faint.GetBits()[i] >> 24);
    EXPECT_GE(strongest, 126u);
    EXPECT_LE(strongest, 129u);
}

TEST(SysFont, ShadowsCopiesAndDrawingIntoNothing)
{
    SysFont font("Arial", 14, true);
    ASSERT_TRUE(font.IsValid());
    // Touched columns and rows, and whether a dark opaque pixel shows the shadow.
    auto draw = [&](MemoryImage& image, bool shadow, int* right, int* bottom, bool* dark) {
        font.mDropShadow = shadow;
        image.Create(80, 30);
        Graphics g(&image);
        font.DrawString(&g, 2, 20, L"Il", Color(255, 255, 255, 255), Rect(0, 0, 80, 30));
        *right = *bottom = -1;
        *dark = false;
        for (int i = 0; i < 80 * 30; ++i) {
            const uint32_t p = image.GetBits()[i];
            if (p == 0)
                continue;
            *right = std::max(*right, i % 80);
            *bottom = std::max(*bottom, i / 80);
            *dark = *dark || ((p >> 24) == 255 && (p & 0xFF) < 0xC0);
        }
    };
    MemoryImage plain, image;
    int plainRight, plainBottom, right, bottom;
    bool plainDark, dark;
    draw(plain, false, &plainRight, &plainBottom, &plainDark);
    draw(image, true, &right, &bottom, &dark);
    EXPECT_FALSE(plainDark);
    EXPECT_TRUE(dark);
    EXPECT_EQ(right, plainRight + 1); // one pixel to the right only
    EXPECT_EQ(bottom, plainBottom);

    std::unique_ptr<Font> copy = font.Duplicate();
    auto* sys = static_cast<SysFont*>(copy.get());
    EXPECT_FALSE(sys->mDropShadow);
    EXPECT_EQ(copy->GetAscent(), font.GetAscent());
    EXPECT_EQ(copy->GetHeight(), font.GetHeight());
    EXPECT_EQ(copy->StringWidth(L"Il"), font.StringWidth(L"Il"));

    // A context on no image draws nothing and renders nothing.
    Graphics nothing(nullptr);
    font.DrawString(&nothing, 0, 10, L"Il", Color(255, 255, 255, 255), Rect(0, 0, 10, 10));

    // Drawing the same text again gives the same pixels from the kept rendering.
    MemoryImage again;
    again.Create(80, 30);
    Graphics ag(&again);
    font.mDropShadow = true;
    font.DrawString(&ag, 2, 20, L"Il", Color(255, 255, 255, 255), Rect(0, 0, 80, 30));
    EXPECT_TRUE(std::equal(image.GetBits(), image.GetBits() + 80 * 30, again.GetBits()));
}

} // namespace
} // namespace Brio
