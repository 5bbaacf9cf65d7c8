// Images on display surfaces: the pixel values the surface routines produce in each
// format, surface creation with its colour key, read-back and the lock protocol.
#include "tests/framework/graphics/display/DisplayFixture.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/display/DirectXErrors.h"

#include "platform/surface/Display.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Brio {
namespace {

using test::Display;
using test::SurfacePixel;

std::unique_ptr<DDImage> Opaque(DDInterface* d, int w, int h, uint32_t argb)
{
    auto image = std::make_unique<DDImage>(d);
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
    image->SetBits(bits.data(), w, h);
    return image;
}


TEST(DDImage, SurfaceRoutinesGiveTheFormatsValues)
{
    struct Case
    {
        const char* format;
        const char* what;
        uint32_t expected;
    };
    const Case cases[] = {
        {"565", "fill white", 0xFFFF},
        {"8888", "fill white", 0xFEFEFE},
        {"565", "line white", 0xF7DE},
        {"555", "line white", 0x7BDE},
        {"565", "additive white on black", 0xFFFF},
        {"565", "additive white on white", 0xFFFF},
        {"565", "grey blit halves", 0x7BEF},
    };
    for (const Case& c : cases) {
        Display display(c.format);
        ASSERT_EQ(display.result, RESULT_OK);
        DDInterface* d = display.device.get();
        bool onWhite = std::strstr(c.what, "on white") != nullptr;
        auto image = Opaque(d, 8, 8, onWhite ? 0xFFFFFFFFu : 0xFF000000u);
        std::string what = c.what;
        if (what == "fill white")
            image->FillRect(Rect(0, 0, 8, 8), Color::White, 0);
        else if (what == "line white")
            image->DrawLine(0, 0, 7, 5, Color::White, 0);
        else if (what.rfind("additive", 0) == 0)
            image->FillRect(Rect(0, 0, 8, 8), Color::White, 1);
        else {
            auto source = Opaque(d, 8, 8, 0xFFFFFFFFu);
            image->Blt(source.get(), 0, 0, Rect(0, 0, 8, 8), Color(128, 128, 128, 255), 0);
        }
        EXPECT_EQ(SurfacePixel(*image, 0, 0), c.expected) << c.format << " " << c.what;
    }
}

TEST(DDImage, OtherDrawModesDrawNothingOnSurfaces)
{
    Display display("565");
    auto image = Opaque(display.device.get(), 4, 4, 0xFF000000u);
    image->FillRect(Rect(0, 0, 4, 4), Color::White, 2);
    EXPECT_EQ(SurfacePixel(*image, 1, 1), 0u);
}

TEST(DDImage, ReadBackAndTheColourKey)
{
    Display display("565");
    DDInterface* d = display.device.get();
    auto red = Opaque(d, 2, 2, 0xFFFF0000u);
    ASSERT_TRUE(red->CreateDDSurface());
    red->mBits.reset(); // only the surface holds the pixels now
    const uint32_t* bits = red->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 0xFFF80000u);
    EXPECT_EQ(bits[4], 0x4BEEFADEu); // the guard word after the last pixel

    // First transparent pixel black, no opaque black: key 0.
    std::vector<uint32_t> keyed = {0x00000000u, 0xFFFFFFFFu, 0xFF00FF00u, 0x00000000u};
    auto a = std::make_unique<DDImage>(d);
    a->SetBits(keyed.data(), 2, 2);
    ASSERT_TRUE(a->CreateDDSurface());
    uint32_t key = 99;
    ASSERT_TRUE(a->mSurface->GetColorKey(&key));
    EXPECT_EQ(key, 0u);
    // An opaque black pixel takes the value: the smallest unused one is chosen.
    keyed[1] = 0xFF000000u;
    auto b = std::make_unique<DDImage>(d);
    b->SetBits(keyed.data(), 2, 2);
    ASSERT_TRUE(b->CreateDDSurface());
    ASSERT_TRUE(b->mSurface->GetColorKey(&key));
    EXPECT_EQ(key, 1u);
    // Fully opaque: no key. Partial alpha: no surface at all.
    auto opaque = Opaque(d, 2, 2, 0xFF123456u);
    ASSERT_TRUE(opaque->CreateDDSurface());
    EXPECT_FALSE(opaque->mSurface->GetColorKey(&key));
    auto half = Opaque(d, 2, 2, 0x80FFFFFFu);
    EXPECT_FALSE(half->CreateDDSurface());
}

TEST(DDImage, LocksNestAndTheOuterOneUnlocks)
{
    Display display("8888");
    auto image = Opaque(display.device.get(), 2, 2, 0xFF000000u);
    ASSERT_TRUE(image->LockSurface());
    ASSERT_TRUE(image->LockSurface());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_TRUE(image->mSurface->IsLocked());
    EXPECT_TRUE(image->UnlockSurface());
    EXPECT_FALSE(image->mSurface->IsLocked());
    EXPECT_FALSE(image->UnlockSurface()); // one too many is refused
}

TEST(DDImage, SurfaceDrawingLeavesTheOlderBitsAndDrawingBitsDropsTheSurface)
{
    Display display("8888");
    auto image = Opaque(display.device.get(), 4, 4, 0xFF000000u);
    image->FillRect(Rect(0, 0, 4, 4), Color(255, 0, 0, 255), 0);
    EXPECT_EQ(image->GetBits()[0], 0xFF000000u); // the bits keep the pixels from before
    EXPECT_NE(SurfacePixel(*image, 0, 0), 0u);
    image->BitsChanged();
    EXPECT_EQ(image->mSurface, nullptr);
}

TEST(DDImage, CoverageFillsBlendThroughTheMaskAndStayInside)
{
    Display display("8888");
    auto image = Opaque(display.device.get(), 4, 2, 0xFF000000u);
    const uint8_t coverage[] = {255, 127, 0, 255};
    Span spans[] = {{0, 0, 4}, {1, -3, 9}}; // the second lies mostly outside
    image->FillScanLinesWithCoverage(spans, 0, Color::White, 0, coverage, 0, 0, 4, 1);
    EXPECT_EQ(SurfacePixel(*image, 0, 0), 0u); // a count of 0 draws nothing
    image->FillScanLinesWithCoverage(spans, 2, Color::White, 0, coverage, 0, 0, 4, 1);
    // Fill 0xFE per channel (c x mask >> 8), weight ((coverage + 1) x 255) >> 8.
    EXPECT_EQ(SurfacePixel(*image, 0, 0), 0xFDFDFDu);
    EXPECT_EQ(SurfacePixel(*image, 1, 0), 0x7E7E7Eu);
    EXPECT_EQ(SurfacePixel(*image, 2, 0), 0u);
    EXPECT_EQ(SurfacePixel(*image, 0, 1), 0u); // row 1 has no coverage row
}

TEST(DirectXErrors, NamesAndHexadecimalForTheRest)
{
    EXPECT_EQ(DirectXErrorNameCount(), 180u);
    EXPECT_EQ(DirectXErrorName(DDERR_SURFACELOST), "DDERR_SURFACELOST");
    EXPECT_EQ(DirectXErrorName(0x80004005u), "80004005");
    EXPECT_EQ(DirectXErrorName(0), "0");
    EXPECT_EQ(DirectXErrorName(0x80070057u), "DDERR_INVALIDPARAMS");
    EXPECT_EQ(DirectXErrorName(0x8007000Eu), "E_OUTOFMEMORY");
}

TEST(DisplayModes, QueriesOverTheModeTable)
{
    DisplayModeTable saved = DisplayModes();
    DisplayModes() = {{1280, {{1024, 32}}}, {1024, {{768, 32}}}, {800, {{600, 16}}}};
    int w = 1024, h = 768;
    EXPECT_TRUE(FindDisplayMode(w, h, true));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    w = 1280;
    h = 800;
    EXPECT_TRUE(FindDisplayMode(w, h, false));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(GetDisplayModeDepth(800, 600), 16);
    EXPECT_EQ(GetDisplayModeDepth(800, 601), 0);
    DisplayModes() = {{1280, {{720, 32}}}, {800, {{1024, 32}}}};
    EXPECT_TRUE(HasDisplayModeAtLeast(1024, 768)); // width and height tested apart
    DisplayModes() = saved;
    EXPECT_EQ(DDInterface::DisplayResultName(6), "RESULT_INVALID_COLORDEPTH");
    EXPECT_EQ(DDInterface::DisplayResultName(7), "RESULT_UNKNOWN");
}

} // namespace
} // namespace Brio
