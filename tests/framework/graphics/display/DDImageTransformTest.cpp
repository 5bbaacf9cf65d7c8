// Rotated, stretched and mirrored blits of images on display surfaces: the values the
// surface arithmetic gives in each format, agreement with the memory path, the choice
// of path and the hand-off to the 3D device.
#include "tests/framework/graphics/display/DisplayFixture.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/d3d/D3DInterface.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/PixelKernels.h"
#include "tests/framework/graphics/FilteredStretchReference.h"

#include "platform/d3d/RenderDevice.h"
#include "platform/paths/Paths.h"
#include "platform/surface/Display.h"
#include "platform/system/Files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace Brio {
namespace {

using test::Display;
using test::SurfacePixel;

std::unique_ptr<DDImage> Surfaced(DDInterface* d, int w, int h, uint32_t argb)
{
    auto image = std::make_unique<DDImage>(d);
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h, argb);
    image->SetBits(bits.data(), w, h);
    EXPECT_TRUE(image->CreateDDSurface());
    return image;
}

std::unique_ptr<MemoryImage> Memory(int w, int h, const std::function<uint32_t(int, int)>& pixel)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[static_cast<size_t>(y * w + x)] = pixel(x, y);
    image->SetBits(bits.data(), w, h);
    return image;
}


uint32_t Gradient(int x, int y, uint32_t alpha)
{
    return alpha << 24 | uint32_t(20 + 9 * x) << 16 | uint32_t(30 + 11 * y) << 8 | uint32_t((x * y) % 200 + 20);
}

// The largest difference, in 8-bit steps, between a surface and the ARGB pixels the
// memory path drew, each channel of the surface widened to 8 bits.
int WorstAgainst(DDImage& surface, MemoryImage& memory)
{
    EXPECT_TRUE(surface.LockSurface());
    const platform::LockedSurface& l = surface.mLockedSurfaceDesc;
    const uint32_t masks[3] = {l.format.redMask, l.format.greenMask, l.format.blueMask};
    const uint32_t* expected = memory.GetBits();
    int worst = 0;
    for (int y = 0; y < memory.mHeight; ++y)
        for (int x = 0; x < memory.mWidth; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, l.bits + y * l.pitch + x * static_cast<int>(l.format.BytesPerPixel()),
                l.format.BytesPerPixel());
            for (int i = 0; i < 3; ++i) {
                PixelFormat f = PixelFormat::FromMasks(int(l.format.bitCount), masks[0], masks[1], masks[2]);
                int shift = i == 0 ? f.mRedShift : i == 1 ? f.mGreenShift : f.mBlueShift;
                int bits = i == 0 ? f.mRedBits : i == 1 ? f.mGreenBits : f.mBlueBits;
                int got = int(((v & masks[i]) >> shift) << (8 - bits));
                int want = int((expected[y * memory.mWidth + x] >> (16 - 8 * i)) & 0xFF) >> (8 - bits) << (8 - bits);
                worst = std::max(worst, std::abs(got - want));
            }
        }
    surface.UnlockSurface();
    return worst;
}

TEST(DDImageTransform, SurfaceValues)
{
    struct Case
    {
        const char* format;
        const char* what;
        std::function<void(DDImage&, DDInterface*)> draw;
        int x, y;
        uint32_t expected;
    };
    auto opaqueSource = Memory(8, 8, [](int, int) { return 0xFFC86432u; }); // (200, 100, 50)
    auto rotate = [&](const Color& colour, int mode) {
        return [&, colour, mode](DDImage& dest, DDInterface*) {
            dest.BltRotated(opaqueSource.get(), 0.0f, 0.0f, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), colour, mode, 0.0,
                0.0f, 0.0f);
        };
    };
    auto row = Memory(3, 1, [](int x, int) { return 0xFF000000u | uint32_t(0x40 * (x + 1)) << 16; });
    const Case cases[] = {
        // Weight 254 on one opaque texel: (200, 100, 50) * 254 >> 8 = (198, 99, 49).
        {"565", "rotated, spread form", rotate(Color::White, 0), 3, 3, (24u << 11) | (24u << 5) | 6u},
        {"555", "rotated, spread form", rotate(Color::White, 0), 3, 3, (24u << 10) | (12u << 5) | 6u},
        {"8888", "rotated, 8-8-8 form", rotate(Color::White, 0), 3, 3, 0xC66331u},
        {"8888", "rotated with a colour", rotate(Color(255, 0, 128, 255), 0), 3, 3, 0xC50018u},
        // Additive: the positioned sums scaled by the premultiplied colour, red
        // (50800 >> 11) * 255 >> 8 = 23.
        {"565", "rotated additive onto black", rotate(Color::White, 1), 3, 3, (23u << 11) | (24u << 5) | 6u},
        {"565", "rotated additive with colour alpha 0", rotate(Color(255, 255, 255, 0), 1), 3, 3, 0u},
        {"565", "nearest stretch of opaque red",
            [](DDImage& dest, DDInterface*) {
                auto red = Memory(2, 2, [](int, int) { return 0xFFFF0000u; });
                dest.StretchBlt(red.get(), Rect(0, 0, 8, 8), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White, 0, true);
            },
            5, 5, 0xF800u},
        {"8888", "nearest stretch, additive",
            [](DDImage& dest, DDInterface*) {
                auto grey = Memory(2, 2, [](int, int) { return 0xFF808080u; });
                dest.StretchBlt(grey.get(), Rect(0, 0, 8, 8), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White, 1, true);
                dest.StretchBlt(grey.get(), Rect(0, 0, 8, 8), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White, 1, true);
            },
            5, 5, 0xFFFFFFu},
        {"8888", "mirrored blit: the last source column comes first",
            [&](DDImage& dest, DDInterface*) { dest.BltMirror(row.get(), 2, 0, Rect(0, 0, 3, 1), Color::White, 0); },
            2, 0, 0xFFC00000u}, // a copied 32-bit native word keeps its alpha byte
        {"8888", "mirrored blit: the first source column comes last",
            [&](DDImage& dest, DDInterface*) { dest.BltMirror(row.get(), 2, 0, Rect(0, 0, 3, 1), Color::White, 0); },
            4, 0, 0xFF400000u},
        {"565", "mirrored additive blit",
            [&](DDImage& dest, DDInterface*) { dest.BltMirror(row.get(), 2, 0, Rect(0, 0, 3, 1), Color::White, 1); },
            4, 0, 0x4000u},
    };
    for (const Case& c : cases) {
        Display display(c.format);
        ASSERT_EQ(display.result, RESULT_OK);
        auto dest = Surfaced(display.device.get(), 8, 8, 0xFF000000u);
        c.draw(*dest, display.device.get());
        EXPECT_EQ(SurfacePixel(*dest, c.x, c.y), c.expected) << c.format << " " << c.what << std::hex << " got 0x"
                                                             << SurfacePixel(*dest, c.x, c.y);
        EXPECT_EQ(dest->GetBits()[0], 0xFF000000u) << c.what << ": drawn on the surface, the bits keep the old pixels";
    }
}

TEST(DDImageTransform, SurfacesAgreeWithTheMemoryPath)
{
    auto source = Memory(24, 16, [](int x, int y) { return Gradient(x, y, x < 14 ? 255 : 128); });
    using Draw = std::function<void(MemoryImage&)>;
    struct Case
    {
        const char* what;
        Draw draw;
        int slack; // beyond one step of the format
    };
    const Rect clip(2, 3, 44, 33);
    const Case cases[] = {
        {"rotated", [&](MemoryImage& d) {
             d.BltRotated(source.get(), 12.5f, 9.25f, Rect(0, 0, 24, 16), clip, Color::White, 0, 0.6, 11.0f, 7.0f); }, 2},
        {"rotated with a colour", [&](MemoryImage& d) {
             d.BltRotated(source.get(), 12.5f, 9.25f, Rect(0, 0, 24, 16), clip, Color(90, 250, 160, 190), 0, -2.3, 11.0f, 7.0f); }, 2},
        {"rotated additive", [&](MemoryImage& d) {
             d.BltRotated(source.get(), 12.5f, 9.25f, Rect(0, 0, 24, 16), clip, Color(200, 100, 255, 230), 1, 1.2, 11.0f, 7.0f); }, 2},
        {"float position", [&](MemoryImage& d) { d.BltF(source.get(), 7.75f, 5.5f, Rect(0, 0, 24, 16), clip, Color::White, 0); }, 2},
        {"nearest stretch", [&](MemoryImage& d) {
             d.StretchBlt(source.get(), Rect(0, 4, 48, 32), Rect(0, 0, 24, 16), clip, Color::White, 0, true); }, 2},
        {"filtered stretch", [&](MemoryImage& d) {
             d.StretchBlt(source.get(), Rect(-3, 1, 50, 37), Rect(0, 0, 24, 16), clip, Color::White, 0, false); }, 3},
    };
    for (const char* format : {"565", "555", "8888"})
        for (const Case& c : cases) {
            Display display(format);
            auto surface = Surfaced(display.device.get(), 48, 40, 0xFF404850u);
            auto memory = Memory(48, 40, [](int, int) { return 0xFF404850u; });
            c.draw(*surface);
            c.draw(*memory);
            ASSERT_NE(surface->mSurface, nullptr);
            int step = std::string(format) == "8888" ? 0 : 8;
            EXPECT_LE(WorstAgainst(*surface, *memory), step + c.slack) << format << " " << c.what;
        }
}

// A filtered stretch onto a surface draws its rows straight onto it; it gives the
// pixels of the way it replaced: the stretch, read straight from its rules, into a
// picture of its own, then that picture blitted with the colour. Seeded random sources
// (partial alpha, palettised, opaque, or transparent and opaque in blocks), enlarged
// and reduced to odd sizes, cut by the clip, white and tinted, in every format, with
// the 32-byte kernels and without.
TEST(DDImageTransform, FilteredStretchOntoASurfaceMatchesTheStretchThenTheBlit)
{
    struct WideSetting
    {
        bool was = Kernels::SetWideVectors(true);
        ~WideSetting() { Kernels::SetWideVectors(was); }
    } restore;
    std::mt19937 rng(20261231);
    const Color colours[] = {Color::White, Color(255, 255, 255, 120), Color(200, 90, 40, 255), Color(60, 200, 250, 170)};
    constexpr int kW = 160, kH = 64;
    for (const bool wide : {true, false})
        for (const char* format : {"8888", "565", "555"}) {
            Kernels::SetWideVectors(wide);
            Display display(format);
            ASSERT_EQ(display.result, RESULT_OK) << format;
            for (int round = 0; round < 16; ++round) {
                const int sw = 5 + static_cast<int>(rng() % 90), sh = 3 + static_cast<int>(rng() % 40);
                const int kind = round % 4;
                auto source = Memory(sw, sh, [&](int x, int y) {
                    uint32_t a = rng() % 3 == 0 ? 255 : kind == 1 ? (rng() % 4) * 85 : rng() % 256;
                    if (kind == 2)
                        a = 255;
                    else if (kind == 3)
                        a = (x / 9 + y / 5) % 2 ? 255 : 0;
                    return a << 24 | ((kind == 1 ? (rng() % 5) * 0x2F1B3Du : rng()) & 0xFFFFFFu);
                });
                if (kind == 1) {
                    ASSERT_TRUE(source->Palettize());
                }
                const Rect destRect(static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4,
                    4 + static_cast<int>(rng() % 170), 4 + static_cast<int>(rng() % 70));
                const Rect srcRect(0, 0, sw, sh), clip(1, 2, kW - 3, kH - 4);
                const Color& colour = colours[static_cast<size_t>(round / 4 + round) % 4];
                std::vector<uint32_t> background(kW * kH);
                for (uint32_t& p : background)
                    p = 0xFF000000u | (rng() & 0xFFFFFFu);
                auto drawn = std::make_unique<DDImage>(display.device.get());
                auto reference = std::make_unique<DDImage>(display.device.get());
                for (DDImage* image : {drawn.get(), reference.get()}) {
                    image->SetBits(background.data(), kW, kH);
                    ASSERT_TRUE(image->CreateDDSurface());
                }
                drawn->StretchBlt(source.get(), destRect, srcRect, clip, colour, 0, false);
                FRect srcF;
                Rect clipped;
                ASSERT_TRUE(GetStretchClip(srcRect, clip, destRect, srcF, clipped));
                MemoryImage scratch;
                scratch.Create(clipped.mWidth, clipped.mHeight);
                const Rect whole(0, 0, clipped.mWidth, clipped.mHeight);
                reference::FilteredByTheRules(*source, scratch, whole, srcF);
                reference->Blt(&scratch, clipped.mX, clipped.mY, whole, colour, 0);
                ASSERT_TRUE(drawn->LockSurface());
                ASSERT_TRUE(reference->LockSurface());
                const platform::LockedSurface& a = drawn->mLockedSurfaceDesc;
                const platform::LockedSurface& b = reference->mLockedSurfaceDesc;
                const uint32_t colourBits = a.format.redMask | a.format.greenMask | a.format.blueMask;
                const int bytes = static_cast<int>(a.format.BytesPerPixel());
                int mismatches = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        uint32_t got = 0, want = 0;
                        std::memcpy(&got, a.bits + y * a.pitch + x * bytes, static_cast<size_t>(bytes));
                        std::memcpy(&want, b.bits + y * b.pitch + x * bytes, static_cast<size_t>(bytes));
                        mismatches += (got & colourBits) != (want & colourBits);
                    }
                drawn->UnlockSurface();
                reference->UnlockSurface();
                EXPECT_EQ(mismatches, 0) << format << (wide ? " wide" : " narrow") << " round " << round << " " << sw
                                         << "x" << sh << " to " << clipped.mWidth << "x" << clipped.mHeight;
            }
        }
}

TEST(DDImageTransform, MirroredStretchIgnoresFastStretchAndOtherModesLeaveTheImage)
{
    Display display("565");
    DDInterface* d = display.device.get();
    auto source = Memory(4, 2, [](int x, int y) { return Gradient(x * 5, y * 5, 255); });
    uint32_t firstColumn[2][2];
    for (int fast = 0; fast < 2; ++fast) {
        auto dest = Surfaced(d, 8, 4, 0xFF000000u);
        dest->StretchBltMirror(source.get(), Rect(0, 0, 8, 4), Rect(0, 0, 4, 2), Rect(0, 0, 8, 4), Color::White, 0,
            fast != 0);
        firstColumn[fast][0] = SurfacePixel(*dest, 0, 0);
        firstColumn[fast][1] = SurfacePixel(*dest, 7, 0);
    }
    EXPECT_EQ(firstColumn[0][0], firstColumn[1][0]);
    EXPECT_EQ(firstColumn[0][1], firstColumn[1][1]);
    auto plain = Surfaced(d, 8, 4, 0xFF000000u);
    plain->StretchBlt(source.get(), Rect(0, 0, 8, 4), Rect(0, 0, 4, 2), Rect(0, 0, 8, 4), Color::White, 0, true);
    EXPECT_EQ(firstColumn[0][0], SurfacePixel(*plain, 7, 0)) << "the source's left edge lands on the right";
    EXPECT_EQ(firstColumn[0][1], SurfacePixel(*plain, 0, 0));

    // A palettised image holds its pixels only in its palette: a blit that draws
    // nothing must leave them.
    auto palettised = std::make_unique<DDImage>(d);
    std::vector<uint32_t> bits = {0xFF112233u, 0xFF445566u, 0xFF112233u, 0xFF445566u};
    palettised->SetBits(bits.data(), 2, 2);
    ASSERT_TRUE(palettised->Palettize());
    for (int mode : {2, -1}) {
        palettised->BltMirror(source.get(), 0, 0, Rect(0, 0, 2, 2), Color::White, mode);
        palettised->StretchBltMirror(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 2), Rect(0, 0, 2, 2), Color::White, mode, true);
        palettised->StretchBlt(source.get(), Rect(0, 0, 2, 2), Rect(0, 0, 4, 2), Rect(0, 0, 2, 2), Color::White, mode, true);
        palettised->BltRotated(source.get(), 0, 0, Rect(0, 0, 4, 2), Rect(0, 0, 2, 2), Color::White, mode, 0.5, 0, 0);
    }
    EXPECT_TRUE(palettised->IsPalettized());
    EXPECT_EQ(palettised->GetBits()[1], 0xFF445566u);
}

TEST(DDImageTransform, PathChoice)
{
    Display display("8888");
    DDInterface* d = display.device.get();
    auto source = Memory(8, 8, [](int x, int y) { return Gradient(x, y, 255); });

    // Partial alpha in the destination: the memory path, into the bits.
    auto soft = std::make_unique<DDImage>(d);
    std::vector<uint32_t> half(64, 0x80000000u);
    soft->SetBits(half.data(), 8, 8);
    soft->BltRotated(source.get(), 0.0f, 0.0f, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, 0, 0.0, 0, 0);
    EXPECT_EQ(soft->mSurface, nullptr);
    EXPECT_NE(soft->GetBits()[3 * 8 + 3], 0x80000000u);

    // A rotated box outside the clip neither draws nor makes a surface to lock.
    auto opaque = std::make_unique<DDImage>(d);
    std::vector<uint32_t> black(64, 0xFF000000u);
    opaque->SetBits(black.data(), 8, 8);
    opaque->BltRotated(source.get(), 40.0f, 0.0f, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, 0, 0.4, 4, 4);
    EXPECT_EQ(opaque->mSurface, nullptr);

    // Refused source rectangles and modes leave a surface as it was.
    auto dest = Surfaced(d, 8, 8, 0xFF000000u);
    dest->BltRotated(source.get(), 0, 0, Rect(1, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, 0, 0.3, 0, 0);
    dest->StretchBlt(source.get(), Rect(0, 0, 8, 8), Rect(0, -1, 8, 8), Rect(0, 0, 8, 8), Color::White, 0, true);
    dest->BltMirror(source.get(), 0, 0, Rect(0, 0, 9, 8), Color::White, 0);
    dest->BltRotated(source.get(), 0, 0, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, 3, 0.3, 0, 0);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(SurfacePixel(*dest, i % 8, i / 8), 0u) << i;

    // The nearest stretch from a surface image goes to the blitter, which scales too.
    auto surfaced = Surfaced(d, 2, 2, 0xFF00FF00u);
    dest->StretchBlt(surfaced.get(), Rect(0, 0, 8, 8), Rect(0, 0, 2, 2), Rect(0, 0, 8, 8), Color::White, 0, true);
    EXPECT_EQ(SurfacePixel(*dest, 7, 7), 0x00FF00u);
}

// Starts in a folder whose video-card list names the software renderer, so the
// 3D test passes without a GPU, with 3D chosen.
class ThreeDApp : public BrioAppBase
{
public:
    ThreeDApp()
    {
        mRegKey = "Test\\TransformedBlits";
        mIsWindowed = true;
    }
    void LoadSettingsFromRegistry() override
    {
        BrioAppBase::LoadSettingsFromRegistry();
        mIsWindowed = true;
    }
    bool ChangeDirHook(const std::string&) override
    {
        std::string folder = std::string(std::getenv("BRIO_TEST_ROOT")) + "/blit-cards";
        platform::CreateFolder(folder);
        platform::WritePrivateFile(folder + "/vhw.dat", "software renderer\n", false);
        return platform::ChangeCurrentFolder(folder);
    }
};

TEST(DDImageTransform, WithThreeDOnTheBlitsDrawThroughTheDevice)
{
    ThreeDApp app;
    app.RegistryWriteInteger("Is3D", 1);
    app.InitializeApplication();
    ASSERT_TRUE(app.mInitialized);
    ASSERT_TRUE(app.mDDInterface && app.mDDInterface->mIs3D) << app.mDDInterface->mErrorString;
    DDImage* screen = app.mDDInterface->GetScreenImage();
    ASSERT_NE(screen, nullptr);

    auto red = Memory(16, 16, [](int, int) { return 0xFFFF0000u; });
    auto halves = Memory(16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
    const Rect all(0, 0, 1024, 768);
    screen->FillRect(all, Color(0, 0, 0, 255), 0);
    // Float position cut by the clip on its left half: only the right half lands.
    screen->BltF(red.get(), 100.0f, 100.0f, Rect(0, 0, 16, 16), Rect(108, 0, 900, 768), Color::White, 0);
    // Turned by half a circle about its centre: blue on the left.
    screen->BltRotated(halves.get(), 200.0f, 100.0f, Rect(0, 0, 16, 16), all, Color::White, 0, M_PI, 8.0f, 8.0f);
    // Stretched four times; mirrored, blue on the left.
    screen->StretchBlt(halves.get(), Rect(300, 100, 64, 64), Rect(0, 0, 16, 16), all, Color::White, 0, true);
    screen->BltMirror(halves.get(), 400, 100, Rect(0, 0, 16, 16), Color::White, 0);
    Matrix3 identity;
    screen->BltMatrix(halves.get(), 508.0f, 108.0f, identity, all, Color::White, 0, Rect(0, 0, 16, 16), false);
    app.mDDInterface->mD3DInterface->Flush();

    platform::RenderTarget* target = app.mDDInterface->RenderTarget();
    ASSERT_NE(target, nullptr);
    platform::LockedSurface l;
    ASSERT_EQ(target->Lock(&l, true), platform::DeviceResult::Ok);
    auto at = [&](int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, l.bits + y * l.pitch + x * 4, 4);
        return v & 0xFFFFFF;
    };
    struct Probe
    {
        const char* what;
        int x, y;
        uint32_t want;
    };
    const Probe probes[] = {
        {"float position, clipped away", 103, 108, 0x000000u}, {"float position, inside the clip", 112, 108, 0xFF0000u},
        {"rotated, left", 203, 108, 0x0000FFu}, {"rotated, right", 212, 108, 0xFF0000u},
        {"stretched, left", 310, 130, 0xFF0000u}, {"stretched, right", 355, 130, 0x0000FFu},
        {"stretched, below", 330, 170, 0x000000u},
        {"mirrored, left", 403, 108, 0x0000FFu}, {"mirrored, right", 412, 108, 0xFF0000u},
        {"matrix, left", 503, 108, 0xFF0000u}, {"matrix, right", 512, 108, 0x0000FFu},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.want) << p.what << std::hex << " got 0x" << at(p.x, p.y);
    target->Unlock();
}

} // namespace
} // namespace Brio
