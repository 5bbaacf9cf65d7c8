// Rotated, stretched and mirrored blits of images on display surfaces: the values the
// surface arithmetic gives in each format, agreement with the memory path, the choice
// of path and the hand-off to the 3D device.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/BlitGeometry.h"
#include "framework/graphics/display/Blit3D.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"

#include "platform/surface/Display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace Brio {
namespace {

class Display
{
public:
    explicit Display(const char* format)
    {
        app.mMainThreadId = std::this_thread::get_id();
        platform::SetDisplayFormatName(format);
        device = std::make_unique<DDInterface>(&app);
        result = device->InitDisplay(nullptr, true);
        platform::SetDisplayFormatName("8888");
    }
    BrioAppBase app;
    std::unique_ptr<DDInterface> device;
    int result;
};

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

uint32_t SurfacePixel(DDImage& image, int x, int y)
{
    EXPECT_TRUE(image.LockSurface());
    const platform::LockedSurface& l = image.mLockedSurfaceDesc;
    uint32_t v = 0;
    std::memcpy(&v, l.bits + y * l.pitch + x * static_cast<int>(l.format.BytesPerPixel()), l.format.BytesPerPixel());
    image.UnlockSurface();
    return v;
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

// The 3D device's calls, recorded.
struct Recorded
{
    std::string what;
    bool hasClip = false;
    Rect clip;
    Matrix3 matrix;
    bool linear = false;
    float x = 0, y = 0;
};
std::vector<Recorded> g_calls;

const Blit3D::Device kRecorder = {
    [](DDInterface*, Image*, float x, float y, const Rect&, const Color&, int, bool linear) {
        Recorded r;
        r.what = "quad";
        r.x = x;
        r.y = y;
        r.linear = linear;
        g_calls.push_back(r);
    },
    [](DDInterface*, Image*, const Rect* clip, const Color&, int, const Rect&, const Matrix3& m, bool linear, float x,
        float y, bool centred) {
        Recorded r;
        r.what = centred ? "centred" : "transformed";
        r.hasClip = clip != nullptr;
        if (clip)
            r.clip = *clip;
        r.matrix = m;
        r.linear = linear;
        r.x = x;
        r.y = y;
        g_calls.push_back(r);
    },
    [](DDInterface*, Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool) {
        Recorded r;
        r.what = "triangles";
        g_calls.push_back(r);
    },
};

Vector2F Mapped(const Matrix3& m, float x, float y)
{
    Vector2F out;
    m.TransformPoint(out, Vector2F(x, y));
    return out;
}

TEST(DDImageTransform, TheThreeDPathHandsBlitsToTheDevice)
{
    Display display("8888");
    DDInterface* d = display.device.get();
    ASSERT_NE(d->mDrawSurface, nullptr);
    DDImage target(d);
    target.SetSurface(d->mDrawSurface);
    auto source = Memory(8, 4, [](int x, int y) { return Gradient(x, y, 255); });
    Blit3D::SetDevice(&kRecorder);
    d->mIs3D = true;
    g_calls.clear();

    const Rect clip(0, 0, 100, 100);
    target.BltF(source.get(), 10.5f, 20.0f, Rect(0, 0, 8, 4), clip, Color::White, 0);
    target.BltF(source.get(), -2.5f, 20.0f, Rect(0, 0, 8, 4), clip, Color::White, 0);
    target.BltF(source.get(), 200.0f, 20.0f, Rect(0, 0, 8, 4), clip, Color::White, 0);
    target.Blt(source.get(), 3, 4, Rect(0, 0, 8, 4), Color(1, 2, 3, 4), 0);
    target.BltRotated(source.get(), 30.0f, 40.0f, Rect(0, 0, 8, 4), clip, Color::White, 0, 0.7, 4.0f, 2.0f);
    target.StretchBlt(source.get(), Rect(5, 6, 16, 12), Rect(0, 0, 8, 4), clip, Color::White, 0, true);
    target.StretchBltMirror(source.get(), Rect(5, 6, 16, 12), Rect(0, 0, 8, 4), clip, Color::White, 0, false);
    target.BltMirror(source.get(), 7, 8, Rect(0, 0, 8, 4), Color::White, 0);
    d->mIs3D = false;
    Blit3D::SetDevice(nullptr);

    ASSERT_EQ(g_calls.size(), 7u);
    EXPECT_EQ(g_calls[0].what, "quad") << "unclipped: the filtered plain quad";
    EXPECT_TRUE(g_calls[0].linear);
    EXPECT_EQ(g_calls[1].what, "transformed") << "clipped on one side: through the matrix with the clip";
    EXPECT_TRUE(g_calls[1].hasClip);
    EXPECT_EQ(g_calls[2].what, "quad") << "the blit outside the clip drew nothing";
    EXPECT_FALSE(g_calls[2].linear);
    EXPECT_EQ(g_calls[2].x, 3.0f);

    // The rotation turns the same way as the software rotation.
    FRect bounds;
    ASSERT_TRUE(GetRotatedBounds(30.0f, 40.0f, Rect(0, 0, 8, 4), clip, 0.7, bounds, 4.0f, 2.0f));
    float minX = 1e9f, maxY = -1e9f;
    for (auto [px, py] : {std::pair<float, float>{0, 0}, {8, 0}, {8, 4}, {0, 4}}) {
        Vector2F p = Mapped(g_calls[3].matrix, px, py);
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, bounds.mX, 1e-3);
    EXPECT_NEAR(maxY, bounds.mY + bounds.mHeight, 1e-3);
    Vector2F far = Mapped(g_calls[3].matrix, 8, 0);
    EXPECT_LT(far.y, 40.0f) << "a positive angle lifts the right end: counter-clockwise on screen";

    Vector2F corner = Mapped(g_calls[4].matrix, 8, 4);
    EXPECT_FLOAT_EQ(corner.x, 21.0f);
    EXPECT_FLOAT_EQ(corner.y, 18.0f);
    EXPECT_FALSE(g_calls[4].linear) << "fast stretch samples points";
    Vector2F mirrored = Mapped(g_calls[5].matrix, 0, 0);
    EXPECT_FLOAT_EQ(mirrored.x, 21.0f) << "the mirrored stretch puts the source's left on the right";
    EXPECT_TRUE(g_calls[5].linear);
    Vector2F mirror = Mapped(g_calls[6].matrix, 8, 4);
    EXPECT_FLOAT_EQ(mirror.x, 7.0f);
    EXPECT_FLOAT_EQ(mirror.y, 12.0f);
    EXPECT_FALSE(g_calls[6].hasClip);
}

} // namespace
} // namespace Brio
