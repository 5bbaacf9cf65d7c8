// The surface kernels against the per-pixel rules, on seeded random pictures: every
// display format, opaque, transparent and partly transparent runs, palettes, white,
// grey, coloured and fading colours, normal and mirrored, normal and additive blits,
// opaque copies, stretches and fills, with the 32-byte paths and without them. Only the
// colour bits of a surface pixel are compared: the rest of a 32-bit word is not part of
// the picture.
#include "tests/framework/graphics/display/DisplayFixture.h"
#include "tests/framework/graphics/display/SurfaceReference.h"

#include "framework/graphics/PixelKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Brio {
namespace {

enum class Op { Blend, BlendMirror, Add, AddMirror, Fill, AddFill, Volatile, Stretch, StretchMirror, Copy, Count };

const char* NameOf(Op op)
{
    static const char* names[] = {"blend", "blend mirrored", "add", "add mirrored", "fill", "additive fill", "volatile", "stretch",
        "stretch mirrored", "opaque copy"};
    return names[static_cast<int>(op)];
}

// A source of runs of one alpha class (transparent, opaque, partial) in random
// colours, or of a few colours only so that it can take a palette; or every pixel opaque.
// Flat: each run in one colour.
// A w x h display image of random bytes, and a copy of them that the per-pixel
// reference draws into (`view`).
struct RandomDestination
{
    RandomDestination(DDInterface* d, std::mt19937& rng, int w, int h) : image(d)
    {
        std::vector<uint32_t> opaque(static_cast<size_t>(w) * h, 0xFF000000u);
        image.SetBits(opaque.data(), w, h);
        if (!image.LockSurface())
            return;
        const platform::LockedSurface locked = image.mLockedSurfaceDesc;
        const size_t bytes = static_cast<size_t>(locked.pitch) * h;
        for (size_t i = 0; i < bytes; ++i)
            locked.bits[i] = static_cast<uint8_t>(rng());
        expected.assign(locked.bits, locked.bits + bytes);
        image.UnlockSurface();
        view = locked;
        view.bits = expected.data();
        ok = true;
    }
    DDImage image;
    std::vector<uint8_t> expected;
    platform::LockedSurface view{};
    bool ok = false;
};

std::unique_ptr<MemoryImage> RandomSource(std::mt19937& rng, int w, int h, bool fewColours, bool opaque = false,
    bool flat = false)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h);
    std::vector<uint32_t> palette;
    for (int i = 0; i < 12; ++i)
        palette.push_back(rng());
    size_t i = 0;
    while (i < bits.size()) {
        const int cls = static_cast<int>(rng() % 3);
        const size_t run = 1 + rng() % 40;
        const uint32_t runColour = palette[rng() % palette.size()];
        for (size_t k = 0; k < run && i < bits.size(); ++k, ++i) {
            uint32_t c = flat ? runColour : fewColours ? palette[rng() % palette.size()] : rng();
            uint32_t a = cls == 0 ? 0 : cls == 1 ? 255 : 1 + rng() % 254;
            if (fewColours)
                a = c >> 24;
            if (opaque)
                a = 255;
            bits[i] = (a << 24) | (c & 0xFFFFFFu);
        }
    }
    image->SetBits(bits.data(), w, h);
    return image;
}

Color RandomColor(std::mt19937& rng)
{
    const int a = static_cast<int>(rng() % 256), g = static_cast<int>(rng() % 256);
    switch (rng() % 5) {
    case 0: return Color::White;
    case 1: return Color(255, 255, 255, a); // fading
    case 2: return Color(g, g, g, 255);
    case 3: return Color(static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), 255);
    default:
        return Color(static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), a);
    }
}

// The colour bits of the image's surface against the expected bytes: how many pixels
// differ, and the first of them.
int Mismatches(DDImage& dest, const std::vector<uint8_t>& expected, int w, int h, std::string* first)
{
    EXPECT_TRUE(dest.LockSurface());
    const platform::LockedSurface& after = dest.mLockedSurfaceDesc;
    const uint32_t colourBits = after.format.redMask | after.format.greenMask | after.format.blueMask;
    const int pixelBytes = static_cast<int>(after.format.BytesPerPixel());
    int mismatches = 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            uint32_t got = 0, want = 0;
            std::memcpy(&got, after.bits + py * after.pitch + px * pixelBytes, static_cast<size_t>(pixelBytes));
            std::memcpy(&want, expected.data() + py * after.pitch + px * pixelBytes, static_cast<size_t>(pixelBytes));
            if ((got & colourBits) != (want & colourBits) && mismatches++ == 0)
                *first = "(" + std::to_string(px) + ", " + std::to_string(py) + ") got " + std::to_string(got & colourBits)
                    + " want " + std::to_string(want & colourBits);
        }
    dest.UnlockSurface();
    return mismatches;
}

TEST(SurfaceKernels, MatchThePerPixelRulesInEveryDisplayFormat)
{
    // With the 32-byte paths where the processor has them, then with the 16-byte ones.
    struct WideSetting
    {
        bool was = Kernels::SetWideVectors(true);
        ~WideSetting() { Kernels::SetWideVectors(was); }
    } restore;
    for (const bool wide : {true, false})
        for (const char* format : {"8888", "565", "555"}) {
            Kernels::SetWideVectors(wide);
            test::Display display(format);
            ASSERT_EQ(display.result, RESULT_OK) << format;
            DDInterface* d = display.device.get();
            std::mt19937 rng(0x5EED0000u + static_cast<uint32_t>(std::string(format).size()) * 7 + format[1]);
            constexpr int kW = 97, kH = 61;
            for (int iteration = 0; iteration < 300; ++iteration) {
                RandomDestination target(d, rng, kW, kH);
                ASSERT_TRUE(target.ok);
                DDImage& dest = target.image;
                const std::vector<uint8_t>& expected = target.expected;
                const reference::SurfaceView ref(target.view);

                const Op op = static_cast<Op>(rng() % static_cast<unsigned>(Op::Count));
                const int w = 1 + static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 40);
                auto src = RandomSource(rng, w + 3, h + 2, rng() % 3 == 0, op == Op::Copy);
                if (rng() % 2 == 0)
                    src->Palettize();
                const Rect srcRect(static_cast<int>(rng() % 4), static_cast<int>(rng() % 3), w, h);
                const int x = static_cast<int>(rng() % (kW - w + 1)), y = static_cast<int>(rng() % (kH - h + 1));
                const Color color = op == Op::Volatile || op == Op::Copy ? Color::White : RandomColor(rng);
                Rect fill(static_cast<int>(rng() % (kW + 20)) - 10, static_cast<int>(rng() % (kH + 20)) - 10,
                    static_cast<int>(rng() % 90), static_cast<int>(rng() % 60));
                const Rect clipped = fill.Intersection(Rect(0, 0, kW, kH));

                switch (op) {
                case Op::Blend:
                case Op::BlendMirror:
                    reference::Blend(ref, src.get(), srcRect, x, y, color, op == Op::BlendMirror);
                    if (op == Op::Blend)
                        dest.NormalBlt(src.get(), x, y, srcRect, color);
                    else
                        dest.NormalBltMirror(src.get(), x, y, srcRect, color);
                    break;
                case Op::Add:
                case Op::AddMirror:
                    reference::Add(ref, *d, src.get(), srcRect, x, y, color, op == Op::AddMirror);
                    if (op == Op::Add)
                        dest.AdditiveBlt(src.get(), x, y, srcRect, color);
                    else
                        dest.AdditiveBltMirror(src.get(), x, y, srcRect, color);
                    break;
                case Op::Fill:
                    if (clipped.mWidth > 0 && clipped.mHeight > 0)
                        reference::FillRect(ref, clipped, color);
                    dest.NormalFillRect(fill, color);
                    break;
                case Op::AddFill:
                    if (clipped.mWidth > 0 && clipped.mHeight > 0)
                        reference::AdditiveFillRect(ref, *d, clipped, color);
                    dest.AdditiveFillRect(fill, color);
                    break;
                case Op::Volatile:
                    src->SetVolatile(true);
                    reference::BlendStraight(ref, src.get(), srcRect, x, y);
                    dest.NormalBlt(src.get(), x, y, srcRect, color);
                    break;
                case Op::Stretch:
                case Op::StretchMirror: {
                    // Made larger or smaller, partly outside the clip; drawn normally or added.
                    const Rect to(static_cast<int>(rng() % kW) - 20, static_cast<int>(rng() % kH) - 10,
                        1 + static_cast<int>(rng() % 150), 1 + static_cast<int>(rng() % 90));
                    const Rect clip(static_cast<int>(rng() % 20), static_cast<int>(rng() % 10), kW, kH);
                    const int mode = static_cast<int>(rng() % 2);
                    const bool mirror = op == Op::StretchMirror;
                    reference::Stretch(ref, *d, src.get(), to, srcRect, clip, kW, kH, color, mode, mirror);
                    if (mirror)
                        dest.StretchBltMirror(src.get(), to, srcRect, clip, color, mode, true);
                    else
                        dest.StretchBlt(src.get(), to, srcRect, clip, color, mode, true);
                    break;
                }
                case Op::Copy:
                reference::Blend(ref, src.get(), srcRect, x, y, color, false);
                dest.NormalBlt(src.get(), x, y, srcRect, color);
                break;
            case Op::Count: break;
                }

                std::string first;
                const int mismatches = Mismatches(dest, expected, kW, kH, &first);
                ASSERT_EQ(mismatches, 0) << format << (wide ? " wide " : " ") << NameOf(op) << " iteration " << iteration << " colour "
                                         << color.mRed << "," << color.mGreen << "," << color.mBlue << "," << color.mAlpha
                                         << " first " << first;
            }
        }
}

// Sources far larger than the scratch block a palette or a mirror is unpacked into:
// every block of rows lands where it belongs, the last partial one too; flat runs of
// one index, met anywhere in a row, unpack as any other.
TEST(SurfaceKernels, LargePalettizedAndMirroredSourcesMatchThePerPixelRules)
{
    enum class Draw { Blend, BlendMirror, Tint, Add, AddMirror, Copy };
    for (const char* format : {"8888", "565", "555"}) {
        test::Display display(format);
        ASSERT_EQ(display.result, RESULT_OK) << format;
        DDInterface* d = display.device.get();
        std::mt19937 rng(0xB10C0000u + static_cast<uint32_t>(format[1]));
        constexpr int kW = 300, kH = 70;
        for (const bool flat : {false, true})
        for (const bool palette : {true, false})
            for (const Draw draw : {Draw::Blend, Draw::BlendMirror, Draw::Tint, Draw::Add, Draw::AddMirror, Draw::Copy}) {
                RandomDestination target(d, rng, kW, kH);
                ASSERT_TRUE(target.ok);
                DDImage& dest = target.image;
                const std::vector<uint8_t>& expected = target.expected;
                const reference::SurfaceView ref(target.view);

                auto src = RandomSource(rng, 290, 64, true, draw == Draw::Copy, flat);
                ASSERT_EQ(src->Palettize(), true);
                if (!palette) {
                    std::vector<uint32_t> words(src->GetBits(), src->GetBits() + 290 * 64);
                    src = std::make_unique<MemoryImage>();
                    src->SetBits(words.data(), 290, 64);
                }
                ASSERT_EQ(src->IsPalettized(), palette);
                const Rect srcRect(1, 2, 287, 61);
                const int x = 5, y = 3;
                const Color color = draw == Draw::Tint ? Color(200, 120, 60, 180) : Color::White;
                const bool mirror = draw == Draw::BlendMirror || draw == Draw::AddMirror;
                if (draw == Draw::Add || draw == Draw::AddMirror) {
                    reference::Add(ref, *d, src.get(), srcRect, x, y, color, mirror);
                    if (mirror)
                        dest.AdditiveBltMirror(src.get(), x, y, srcRect, color);
                    else
                        dest.AdditiveBlt(src.get(), x, y, srcRect, color);
                } else {
                    reference::Blend(ref, src.get(), srcRect, x, y, color, mirror);
                    if (mirror)
                        dest.NormalBltMirror(src.get(), x, y, srcRect, color);
                    else
                        dest.NormalBlt(src.get(), x, y, srcRect, color);
                }
                std::string first;
                EXPECT_EQ(Mismatches(dest, expected, kW, kH, &first), 0)
                    << format << (palette ? " palette " : " words ") << (flat ? "flat " : "") << static_cast<int>(draw)
                    << " first " << first;
            }
    }
}

// A palettised picture drawn often is drawn from its pixels unpacked once; every draw
// gives the per-pixel rule's pixels, before and after, and after its colours change.
TEST(SurfaceKernels, APalettisedPictureDrawnOftenMatchesThePerPixelRulesThroughItsChanges)
{
    for (const char* format : {"8888", "565"}) {
        test::Display display(format);
        ASSERT_EQ(display.result, RESULT_OK) << format;
        DDInterface* d = display.device.get();
        std::mt19937 rng(0x9A1E77Eu);
        for (const bool opaque : {false, true}) {
            auto src = RandomSource(rng, 40, 12, true, opaque);
            ASSERT_TRUE(src->Palettize());
            const Rect srcRect(2, 1, 35, 10);
            for (int draw = 0; draw < 8; ++draw) {
                if (draw == 6) { // new colours, palettised again
                    std::vector<uint32_t> words(src->GetBits(), src->GetBits() + 40 * 12);
                    for (uint32_t& w : words)
                        w ^= 0x00FFFFFFu;
                    src->SetBits(words.data(), 40, 12);
                    ASSERT_TRUE(src->Palettize());
                }
                RandomDestination target(d, rng, 48, 16);
                ASSERT_TRUE(target.ok);
                const bool mirror = !opaque && draw % 2 == 1;
                reference::Blend(reference::SurfaceView(target.view), src.get(), srcRect, 4, 3, Color::White, mirror);
                if (mirror)
                    target.image.NormalBltMirror(src.get(), 4, 3, srcRect, Color::White);
                else
                    target.image.NormalBlt(src.get(), 4, 3, srcRect, Color::White);
                std::string first;
                EXPECT_EQ(Mismatches(target.image, target.expected, 48, 16, &first), 0)
                    << format << (opaque ? " opaque" : "") << " draw " << draw << " first " << first;
            }
            EXPECT_TRUE(src->IsPalettized());
        }
    }
}

} // namespace
} // namespace Brio
