#include "game/objects/ImageObject.h"

#include "framework/graphics/Graphics.h"
#include "tests/game/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_objects;
using Strings = std::vector<std::wstring>;

// Colourising with white may lose one step per channel.
::testing::AssertionResult NearPixel(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

std::vector<unsigned> CelsShown(ImageObject& object, int updates)
{
    std::vector<unsigned> cels{object.GetCel()};
    for (int i = 0; i < updates; ++i) {
        object.Update();
        if (object.GetCel() != cels.back())
            cels.push_back(object.GetCel());
    }
    return cels;
}

TEST(ImageObjectTest, EmptyObjectAndPositionSetters)
{
    ImageObject empty;
    EXPECT_EQ(empty.GetImageWidth(), 0);
    EXPECT_EQ(empty.GetFrameCount(), 0u);
    empty.SetPosition(10, 20, true);
    EXPECT_EQ(empty.mDrawWidth, 0);
    MemoryImage target;
    target.Create(4, 4);
    Graphics g(&target);
    empty.Draw(&g);
    EXPECT_EQ(target.GetBits()[0], 0u);

    auto image = SolidImage(40, 30, 0xFFFF0000);
    ImageObject object;
    object.AddAnimationImage(image, nullptr, 10);
    object.mXDec = 5;
    object.mYDec = -3;
    object.SetPosition(100, 50, true);
    EXPECT_EQ(object.mDrawX, 105);
    EXPECT_EQ(object.mDrawY, 47);
    EXPECT_EQ(object.mDrawWidth, 40);
    object.SetXF(12.5f);
    EXPECT_EQ(object.mDrawX, 12);
    EXPECT_FLOAT_EQ(object.mDrawXF, 12.5f);
    object.SetPositionF(100.9f, 100.9f);
    object.mLayerOffset = 20;
    EXPECT_EQ(object.GetLayerY(), 120);
    EXPECT_EQ(object.mLayerOffset, 20);
}

TEST(ImageObjectTest, FramesLoopPlayOnceAndWaitOutTheDelay)
{
    auto strip = SolidImage(10, 10, 0xFF00FF00, 8, 1);
    ImageObject looping;
    looping.AddAnimationImage(strip, "4 5 6", 10);
    looping.SetLoop(true);
    looping.SetLoopRange(1, 2);
    looping.Play();
    EXPECT_EQ(CelsShown(looping, 60), (std::vector<unsigned>{4, 5, 6, 5, 6, 5, 6}));
    // An end not above its start (also an equal one), or out of range, becomes the last
    // frame; a start out of range becomes the first; a range that is then empty holds
    // the first frame.
    struct Range
    {
        int start, end;
        std::vector<unsigned> shown;
    };
    for (const Range& r : {Range{1, 1, {4, 5, 6, 5, 6, 5, 6}}, Range{2, 1, {4}},
             Range{5, 1, {4, 5, 6, 4, 5, 6, 4}}, Range{0, 9, {4, 5, 6, 4, 5, 6, 4}}}) {
        ImageObject ranged;
        ranged.AddAnimationImage(strip, "4 5 6", 10);
        ranged.SetLoop(true);
        ranged.SetLoopRange(r.start, r.end);
        ranged.Play();
        EXPECT_EQ(CelsShown(ranged, 60), r.shown) << r.start << ".." << r.end;
    }

    ImageObject once;
    once.AddAnimationImage(strip, "0 1 2", 10);
    once.Play();
    int finishedAt = -1;
    for (int i = 1; i <= 400 && finishedAt < 0; ++i) {
        once.Update();
        if (once.TakeFinished())
            finishedAt = i;
    }
    EXPECT_EQ(finishedAt, 30);
    EXPECT_EQ(once.GetCel(), 2u);
    EXPECT_FALSE(once.IsPlaying());

    ImageObject rewinding;
    rewinding.AddAnimationImage(strip, "0 1 2", 10);
    rewinding.SetRewindOnFinish(true);
    rewinding.Play();
    for (int i = 0; i < 30; ++i)
        rewinding.Update();
    EXPECT_EQ(rewinding.GetCel(), 0u);

    ImageObject delayed;
    delayed.AddAnimationImage(strip, "0 1 2", 10);
    delayed.Play(false, 500);
    int secondFrameAt = -1;
    for (int i = 1; i <= 100 && secondFrameAt < 0; ++i) {
        delayed.Update();
        if (delayed.GetFrame() == 1)
            secondFrameAt = i;
    }
    EXPECT_EQ(secondFrameAt, 59);

    auto one = SolidImage(10, 10, 0xFFFFFFFF);
    ImageObject single;
    single.AddAnimationImage(one, nullptr, 10);
    single.Play();
    EXPECT_FALSE(single.IsPlaying());

    ImageObject ratio;
    EXPECT_FALSE(ratio.SetFpsRatio(0, 100));
    EXPECT_FALSE(ratio.SetFpsRatio(5, 0));
    ratio.mSpeedDivisor = 0;
    EXPECT_TRUE(ratio.SetFpsRatio(5, 1000)); // no division by the zero divisor
    EXPECT_EQ(ratio.mFramePeriod, 200u);
}

TEST(ImageObjectTest, AnimationsSelectFpsRangesAndDurations)
{
    auto column = SolidImage(10, 10, 0xFFFFFFFF, 1, 6);
    auto row = SolidImage(10, 10, 0xFFFFFFFF, 6, 1);
    ImageObject byId;
    ASSERT_TRUE(byId.AddAnimationById(row, 2, 3, 1.0f, true));
    EXPECT_EQ(byId.mFrames, std::vector<int>{0});
    EXPECT_EQ(byId.mXDec, 2);
    ImageObject all;
    all.AddAnimationById(column, 0, 0, 1.0f, true);
    EXPECT_EQ(all.GetFrameCount(), 6u);
    EXPECT_EQ(all.GetAnimationDuration(-1), 6 * (1000 / 12));
    ImageObject none;
    none.AddAnimationImage(row, nullptr, 10);
    EXPECT_EQ(none.GetAnimationDuration(0), 0);
    EXPECT_FALSE(none.AddAnimationImage(nullptr, "1", 10));

    none.SetFps(0);
    EXPECT_EQ(none.mFramePeriod, 83u);
    none.SetFps(150);
    EXPECT_EQ(none.mFramePeriod, 83u);

    auto config = std::make_shared<ImageObject::ImageConfig>();
    config->mImage = row;
    config->mLoopStart = 0;
    config->mFps = 20;
    none.AddAnimation(config);
    none.mPause = 4;
    none.SetAnimation(1);
    EXPECT_EQ(none.mPause, 0);
    EXPECT_EQ(none.mFramePeriod, 50u);
    EXPECT_EQ(none.mLoopEnd, 5u);
}

TEST(ImageObjectTest, AssignmentCopiesTheLookNotThePlace)
{
    auto strip = SolidImage(10, 10, 0xFF0000FF, 4, 1);
    ImageObject source(20, 10);
    source.mDrawFlags |= ImageObject::DRAW_CANVAS;
    source.AddAnimationImage(strip, "0 1 2 3", 10);
    source.SetAnimation(0);
    source.SetCanvasImage(strip.get());
    source.SetPosition(300, 200);
    source.SetLoop(true);
    source.Play();
    source.mAllowDrag = true;
    source.mId = L"SIGN";
    source.SetFrame(2);
    source.SetColor(Color(1, 2, 3, 200));

    ImageObject copy(source);
    EXPECT_EQ(copy.GetPoint(), IntPoint(0, 0));
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FALSE(copy.mLoop);
    EXPECT_FALSE(copy.mAllowDrag);
    EXPECT_TRUE(copy.mId.empty());
    EXPECT_EQ(copy.GetFrame(), 2u);
    EXPECT_EQ(copy.GetColor(), Color(1, 2, 3, 200));
    EXPECT_EQ(copy.GetAnimations()[0], source.GetAnimations()[0]); // records are shared

    // Its own canvas, with the same pixels.
    auto* mine = dynamic_cast<MemoryImage*>(copy.GetCanvasImage());
    auto* theirs = dynamic_cast<MemoryImage*>(source.GetCanvasImage());
    ASSERT_TRUE(mine && theirs);
    ASSERT_NE(mine, theirs);
    EXPECT_EQ(copy.GetCurrentImage(), mine);
    EXPECT_TRUE(NearPixel(PixelAt(*mine, 5, 5), 0xFF0000FFu));
    Graphics g(theirs);
    g.SetColor(Color(0, 255, 0, 255));
    g.FillRect(0, 0, 20, 10);
    EXPECT_TRUE(NearPixel(PixelAt(*mine, 5, 5), 0xFF0000FFu));
}

TEST(ImageObjectTest, DrawsTheCelAtItsPositionUnlessTransparent)
{
    auto strip = MakeImage(4, 4, 2, 1, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
    ImageObject object;
    object.AddAnimationImage(strip, "0 1", 10);
    object.SetPosition(10, 6);
    object.Update();
    MemoryImage target;
    target.Create(32, 16);
    Graphics g(&target);
    object.Draw(&g);
    EXPECT_TRUE(NearPixel(PixelAt(target, 10, 6), 0xFFFF0000u));
    EXPECT_TRUE(NearPixel(PixelAt(target, 13, 9), 0xFFFF0000u));
    EXPECT_EQ(PixelAt(target, 14, 6) >> 24, 0u);

    object.ShowFrame(1);
    object.mDrawFlags |= ImageObject::DRAW_ADDITIVE;
    g.SetDrawMode(Graphics::DRAWMODE_NORMAL);
    object.SetPosition(20, 6);
    object.Update();
    object.Draw(&g);
    EXPECT_TRUE(NearPixel(PixelAt(target, 21, 7) & 0x00FFFFFFu, 0x0000FF00u)); // added, alpha kept
    EXPECT_EQ(g.GetDrawMode(), Graphics::DRAWMODE_NORMAL);

    MemoryImage blank;
    blank.Create(32, 16);
    Graphics gb(&blank);
    object.SetAlpha(0);
    object.Draw(&gb);
    EXPECT_EQ(PixelAt(blank, 21, 7), 0u);
}

TEST(ImageObjectTest, TransformRectangleScalesTheAnchor)
{
    auto image = SolidImage(40, 40, 0xFFFFFFFF);
    ImageObject object(Rect(0, 0, 512, 384));
    object.AddAnimationImage(image, nullptr, 10);
    object.SetPosition(100, 100);
    object.UpdateScaleAnchor();
    EXPECT_TRUE(object.mTransformOn);
    EXPECT_FLOAT_EQ(object.mAnchorX, 50);
    EXPECT_FLOAT_EQ(object.mAnchorWidth, 20);
    EXPECT_EQ(object.mDrawWidth, 20);
    EXPECT_TRUE(object.HitTestPoint(55, 55));
    EXPECT_FALSE(object.HitTestPoint(75, 55));
    object.ResetTransformRect();
    EXPECT_FALSE(object.mTransformOn);
    EXPECT_EQ(object.mDrawX, 100);
    EXPECT_EQ(object.mDrawWidth, 40);
}

TEST(ImageObjectTest, GlowCopiesFadeAndGrow)
{
    auto clear = SolidImage(10, 10, 0x00000000);
    ImageObject object;
    object.AddAnimationImage(clear, nullptr, 10);
    object.mGlowImage = SolidImage(10, 10, 0xFFFFFFFF);
    object.mGlowRight = object.mGlowBottom = 9;
    object.mGlowColor = Color(255, 255, 255, 200);
    object.mDrawFlags = ImageObject::DRAW_GLOW;
    object.SetPosition(20, 20);
    object.Update();
    MemoryImage target;
    target.Create(60, 60);
    Graphics g(&target);
    g.SetFastStretch(true);
    object.Draw(&g);
    // Copies grow by 2 px each around the centre: the outermost ring is the fourth
    // copy alone, the next the third under the fourth.
    const auto alphaAt = [&](int x) { return static_cast<int>(PixelAt(target, x, 25) >> 24); };
    EXPECT_NEAR(alphaAt(16), 50, 2);
    EXPECT_NEAR(alphaAt(17), 66 + 50 * (255 - 66) / 255, 3);
    EXPECT_EQ(alphaAt(15), 0);
    EXPECT_GT(alphaAt(25), alphaAt(17));
}

TEST(ImageObjectTest, GreyOverlayAndVisibleBounds)
{
    auto redImage = SolidImage(6, 6, 0xFFFF0000);
    ImageObject red;
    red.AddAnimationImage(redImage, nullptr, 10);
    red.CreateGrayOverlay(Color(255, 255, 255, 255), 0, 0);
    auto* overlay = dynamic_cast<MemoryImage*>(red.mOverlayImage.get());
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(NearPixel(PixelAt(*overlay, 2, 2), 0xFF4C4C4Cu, 1)); // 76 grey

    auto dot = MakeImage(10, 10, 1, 1, [](int x, int y) { return x == 3 && y == 7 ? 0x80FFFFFFu : 0u; });
    ImageObject object;
    object.AddAnimationImage(dot, nullptr, 10);
    const ImageObject::Bounds b = object.GetVisibleBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{3, 7, 3, 7}));
    auto opaque = SolidImage(10, 10, 0xFFFFFFFF); // no partial alpha: the whole cel
    ImageObject plain;
    plain.AddAnimationImage(opaque, nullptr, 10);
    EXPECT_EQ(plain.GetVisibleBounds().right, 10);
}

// The bounds of the pixels with alpha in a cel by a plain walk over every one of them.
std::vector<int> WalkEveryPixel(MemoryImage& image, int cel)
{
    const int width = image.GetCelWidth(), height = image.GetCelHeight();
    const Rect r = image.GetCelRect(cel);
    const long imageWidth = image.GetWidth(), total = imageWidth * image.GetHeight();
    ImageObject::Bounds b{width, height, 0, 0};
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const long index = (static_cast<long>(r.mY) + py) * imageWidth + r.mX + px;
            if (index < 0 || index >= total || (image.GetBits()[index] >> 24) == 0)
                continue;
            b.left = std::min(b.left, px);
            b.top = std::min(b.top, py);
            b.right = std::max(b.right, px);
            b.bottom = std::max(b.bottom, py);
        }
    return std::vector<int>{b.left, b.top, b.right, b.bottom};
}

// The visible bounds against a plain walk over every pixel of the cel (a cel past the
// grid reads on along the pixel array, as far as the array goes), over seeded random
// sprites from empty to dense, every cel of a 3 x 2 grid and two past it, the pixels held
// as words and as palette indices.
TEST(ImageObjectTest, VisibleBoundsMatchAWalkOverEveryPixel)
{
    const auto reference = WalkEveryPixel;
    uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 80; ++round) {
        const uint32_t density = round % 8; // in 64ths; 0 leaves some cels empty
        // Narrow cels and wide ones, whose clear stretches span many pixels (in few
        // colours, so that their palette fits too).
        const bool wide = round >= 40;
        const int celWidth = wide ? 45 : 7, imageWidth = 3 * celWidth;
        const uint32_t colours = wide ? 0x1u : 0x00FFFFFFu;
        // One half-transparent pixel in the first cel: the image has partial alpha.
        auto image = MakeImage(celWidth, 5, 3, 2, [&](int x, int y) {
            const uint32_t r = next();
            if (x == 2 && y == 3)
                return 0x80FFFFFFu;
            return (r >> 26) < density ? (((r & 0x3Fu) + 1) << 24) | (r & colours) : (r & colours);
        });
        // The same pixels held as palette indices (the palette always fits), read through
        // the indices: the picture keeps its palette.
        auto palettised = MakeImage(celWidth, 5, 3, 2, [&](int x, int y) { return image->GetBits()[y * imageWidth + x]; });
        ASSERT_TRUE(palettised->Palettize());
        ImageObject object, fromPalette;
        object.AddAnimationImage(image, nullptr, 10);
        fromPalette.AddAnimationImage(palettised, nullptr, 10);
        for (unsigned cel = 0; cel < 8; ++cel) {
            object.mCel = fromPalette.mCel = cel;
            const std::vector<int> expected = reference(*image, static_cast<int>(cel));
            const ImageObject::Bounds b = object.GetVisibleBounds(), p = fromPalette.GetVisibleBounds();
            EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), expected) << "round " << round << " cel " << cel;
            EXPECT_EQ((std::vector<int>{p.left, p.top, p.right, p.bottom}), expected)
                << "palettised, round " << round << " cel " << cel;
        }
        EXPECT_TRUE(palettised->IsPalettized()) << "round " << round;
    }
}

// The bounds are asked for on every walk the heroine starts: the answer is kept, and
// follows the pixels when they change, the cel and the picture shown.
TEST(ImageObjectTest, VisibleBoundsFollowThePixelsTheCelAndThePicture)
{
    const auto bounds = [](ImageObject& object) {
        const ImageObject::Bounds b = object.GetVisibleBounds();
        return std::vector<int>{b.left, b.top, b.right, b.bottom};
    };
    auto image = MakeImage(8, 8, 2, 1, [](int x, int y) { return x == 3 && y == 2 ? 0x80FFFFFFu : 0u; });
    ImageObject object;
    object.AddAnimationImage(image, nullptr, 10);
    ASSERT_EQ(bounds(object), (std::vector<int>{3, 2, 3, 2}));
    EXPECT_EQ(bounds(object), (std::vector<int>{3, 2, 3, 2})) << "asked again";

    image->GetBits()[6 * 16 + 5] = 0xFF00FF00u; // a pixel drawn at (5, 6) of the first cel
    image->BitsChanged();
    EXPECT_EQ(bounds(object), (std::vector<int>{3, 2, 5, 6}));

    image->GetBits()[1 * 16 + 8 + 4] = 0xFF0000FFu; // (4, 1) of the second cel
    image->BitsChanged();
    object.mCel = 1;
    EXPECT_EQ(bounds(object), (std::vector<int>{4, 1, 4, 1}));
    object.mCel = 0;
    EXPECT_EQ(bounds(object), (std::vector<int>{3, 2, 5, 6})) << "the first cel again";

    // A change while the second cel is shown: the first cel's answer is not kept past it.
    object.mCel = 1;
    image->GetBits()[0] = 0xFF00FF00u; // (0, 0) of the first cel
    image->BitsChanged();
    EXPECT_EQ(bounds(object), (std::vector<int>{4, 1, 4, 1}));
    object.mCel = 0;
    EXPECT_EQ(bounds(object), (std::vector<int>{0, 0, 5, 6}));

    // Another picture of the same size, with its own pixels.
    auto other = MakeImage(8, 8, 2, 1, [](int x, int y) { return x == 0 && y == 7 ? 0x80FFFFFFu : 0u; });
    ImageObject second;
    second.AddAnimationImage(other, nullptr, 10);
    object = second;
    object.mCel = 0;
    EXPECT_EQ(bounds(object), (std::vector<int>{0, 7, 0, 7}));
}

// Objects showing the same picture share its scans (a guest's new bubble, the heroine's
// cels): each still answers for the pixels as they are now, for its own cel, and a
// picture made where a freed one was is scanned for its own pixels.
TEST(ImageObjectTest, ObjectsShowingOnePictureAnswerForItsPixelsNow)
{
    const auto bounds = [](ImageObject& object) {
        const ImageObject::Bounds b = object.GetVisibleBounds();
        return std::vector<int>{b.left, b.top, b.right, b.bottom};
    };
    auto image = MakeImage(8, 8, 2, 1, [](int x, int y) { return x == 3 && y == 2 ? 0x80FFFFFFu : 0u; });
    ImageObject first, second;
    first.AddAnimationImage(image, nullptr, 10);
    second.AddAnimationImage(image, nullptr, 10);
    ASSERT_EQ(bounds(first), (std::vector<int>{3, 2, 3, 2}));
    EXPECT_EQ(bounds(second), (std::vector<int>{3, 2, 3, 2}));
    image->GetBits()[6 * 16 + 5] = 0xFF00FF00u; // (5, 6) of the first cel
    image->BitsChanged();
    EXPECT_EQ(bounds(first), (std::vector<int>{3, 2, 5, 6}));
    EXPECT_EQ(bounds(second), (std::vector<int>{3, 2, 5, 6}));
    image->GetBits()[1 * 16 + 8 + 4] = 0xFF0000FFu; // (4, 1) of the second cel
    image->BitsChanged();
    second.mCel = 1;
    EXPECT_EQ(bounds(second), (std::vector<int>{4, 1, 4, 1}));
    EXPECT_EQ(bounds(first), (std::vector<int>{3, 2, 5, 6})) << "its own cel";

    // Pictures made and freed in turn, each of other pixels, likely at one address (held
    // apart from their count of owners, so that the address is freed with the picture).
    for (int x = 0; x < 8; ++x) {
        std::vector<uint32_t> bits(64, 0u);
        bits[static_cast<size_t>(7 - x) * 8 + x] = 0x80FFFFFFu;
        std::shared_ptr<MemoryImage> picture(new MemoryImage);
        picture->SetBits(bits.data(), 8, 8, true);
        ImageObject object;
        object.AddAnimationImage(picture, nullptr, 10);
        EXPECT_EQ(bounds(object), (std::vector<int>{x, 7 - x, x, 7 - x})) << "picture " << x;
    }
}

TEST(ImageObjectTest, HitTestReadsTheCelPixelMirroredToo)
{
    // Two cels of 4 x 2: the second has alpha 128 at its left column, 0 elsewhere. The
    // same pixels held as palette indices hit alike, and keep their palette.
    for (const bool palettised : {false, true}) {
        auto image = MakeImage(4, 2, 2, 1, [](int x, int) { return x == 4 ? 0x80FFFFFFu : 0u; });
        if (palettised) {
            ASSERT_TRUE(image->Palettize());
        }
        ImageObject object;
        object.AddAnimationImage(image, "0 1", 10);
        object.ShowFrame(1);
        object.SetPosition(10, 10, true);
        const struct {
            bool mirror;
            int x;
            unsigned char minAlpha;
            bool hit;
        } cases[] = {
            {false, 10, 100, true}, {false, 10, 200, false}, {false, 11, 0, false}, {false, 14, 0, false},
            {true, 13, 100, true},  {true, 10, 0, false},
        };
        for (const auto& c : cases) {
            object.SetFlip(c.mirror);
            EXPECT_EQ(object.HitTest(c.x, 11, c.minAlpha, -1), c.hit)
                << palettised << " " << c.mirror << " " << c.x << " " << int(c.minAlpha);
        }
        EXPECT_EQ(image->IsPalettized(), palettised);
    }
}

// An image let go while an object shows it (its resource group unloaded) leaves the
// object with no image: nothing drawn, no size, nothing read after its end.
TEST(ImageObjectTest, AnImageLetGoUnderALiveObjectIsNoLongerUsed)
{
    auto image = SolidImage(10, 10, 0xFFFF0000, 2, 1);
    ImageObject object;
    object.AddAnimationImage(image, "0 1", 10);
    object.SetPosition(2, 2, true);
    ASSERT_EQ(object.GetCurrentImage(), image.get());
    EXPECT_EQ(object.GetImageWidth(), 10);
    image.reset();
    EXPECT_EQ(object.GetCurrentImage(), nullptr);
    EXPECT_EQ(object.GetImageWidth(), 0);
    MemoryImage target;
    target.Create(20, 20);
    Graphics g(&target);
    object.Update();
    object.Draw(&g);
    EXPECT_EQ(target.GetBits()[5 * 20 + 5], 0u);
}

// The frame an object draws into a 40 x 30 picture.
std::vector<uint32_t> Drawn(ImageObject& object)
{
    MemoryImage target;
    target.Create(40, 30);
    Graphics g(&target);
    object.Draw(&g);
    const uint32_t* bits = target.GetBits();
    return std::vector<uint32_t>(bits, bits + 40 * 30);
}

// A mirrored object stands where the plain one stands, its cel turned over: the
// second cel of a strip, red on its left half and blue on its right, drawn at (10, 10).
TEST(ImageObjectTest, AMirroredCelStaysInPlace)
{
    auto strip = MakeImage(8, 4, 2, 1, [](int x, int) { return x % 8 < 4 ? 0xFFFF0000u : 0xFF0000FFu; });
    ImageObject object;
    object.AddAnimationImage(strip, "0 1", 10);
    object.ShowFrame(1);
    object.SetPosition(10, 10, true);
    // Red, blue or nothing (the blitter may round a channel by one).
    auto at = [](const std::vector<uint32_t>& bits, int x) {
        const uint32_t p = bits[static_cast<size_t>(11) * 40 + x];
        if ((p >> 16 & 0xFF) > 200 && (p & 0xFF) < 50)
            return 0xFF0000u;
        if ((p & 0xFF) > 200 && (p >> 16 & 0xFF) < 50)
            return 0x0000FFu;
        return (p & 0xFFFFFFu) == 0 ? 0u : 0x808080u;
    };
    const std::vector<uint32_t> plain = Drawn(object);
    EXPECT_EQ(at(plain, 10), 0xFF0000u);
    EXPECT_EQ(at(plain, 17), 0x0000FFu);
    object.SetFlip(true);
    const std::vector<uint32_t> mirrored = Drawn(object);
    EXPECT_EQ(at(mirrored, 10), 0x0000FFu);
    EXPECT_EQ(at(mirrored, 17), 0xFF0000u);
    for (int x : {2, 9, 18, 25})
        EXPECT_EQ(at(mirrored, x), 0u) << "drawn beside its place at " << x;
}

// Only the turning path mode adds the path's angle to the object's rotation; the
// others rotate by the rotation alone (and mirror by their flags, off here).
TEST(ImageObjectTest, OnlyTheTurningPathModeAddsThePathAngle)
{
    auto bar = SolidImage(16, 2, 0xFFFFFFFF);
    for (int mode : {ObjectPosition::PATH_ANGLE_NONE, ObjectPosition::PATH_ANGLE_TURN, ObjectPosition::PATH_ANGLE_FLIP_X,
             ObjectPosition::PATH_ANGLE_FLIP_Y, ObjectPosition::PATH_ANGLE_FLIP_XY}) {
        ImageObject object;
        object.AddAnimationImage(bar, nullptr, 10);
        object.SetPosition(12, 14, true);
        object.SetRotation(30);
        object.mPathAngleMode = mode;
        const std::vector<uint32_t> alone = Drawn(object);
        object.mPathAngleDeg = 45;
        const std::vector<uint32_t> withPath = Drawn(object);
        EXPECT_EQ(withPath != alone, mode == ObjectPosition::PATH_ANGLE_TURN) << "mode " << mode;
    }
}

TEST(ImageObjectTest, CommandsRunHereAndTheRestGoToTheRegistry)
{
    CommandRecorder recorder({L"play_sound", L"finger_on_press"});
    ImageObject object;
    object.mDrawFlags = 1;
    EXPECT_TRUE(object.ExecuteCommand(L"draw_mode(add,6)"));
    EXPECT_EQ(object.mDrawFlags, 7);
    EXPECT_TRUE(object.ExecuteCommand(L"draw_mode(rem,x2)"));
    EXPECT_EQ(object.mDrawFlags, 7);
    EXPECT_TRUE(object.ExecuteCommand(L"draw_mode(add)"));
    EXPECT_EQ(object.mDrawFlags, 7);

    object.SetAlpha(0);
    EXPECT_FALSE(object.ExecuteCommand(L"show;play_sound(SOUND_TWINKLESUMMARY)"));
    EXPECT_TRUE(object.mFadingIn);
    EXPECT_EQ(recorder.Take(), Strings{L"play_sound(SOUND_TWINKLESUMMARY)"});
    EXPECT_TRUE(object.ExecuteCommand(L"draw_mode(rem,2);play_sound(SOUND_TWINKLESUMMARY)"));
    EXPECT_EQ(object.mDrawFlags, 5);
    EXPECT_EQ(recorder.Take(), Strings{L"play_sound(SOUND_TWINKLESUMMARY)"});

    auto strip = SolidImage(4, 4, 0xFFFFFFFF, 3, 1);
    object.AddAnimationImage(strip, "0 1 2", 10);
    object.ExecuteCommand(L"animation(start)");
    EXPECT_TRUE(object.IsPlaying());
    object.ExecuteCommand(L"animate");
    EXPECT_FALSE(object.IsPlaying());

    // A click on the object: clickCount 3 runs no text, still hints.
    object.SetAlpha(255);
    object.SetPosition(0, 0, true);
    object.mClickCommand = L"play_sound(CLICK)";
    object.mFingerHint = true;
    EXPECT_FALSE(object.MouseDown(1, 1, 0, 1)); // clicks not allowed yet
    object.SetAllowClick(true);
    EXPECT_TRUE(object.MouseDown(1, 1, 0, 3));
    EXPECT_EQ(recorder.Take(), Strings{L"finger_on_press"});
    EXPECT_TRUE(object.MouseDown(1, 1, 0, 1));
    EXPECT_EQ(recorder.Take(), (Strings{L"play_sound(CLICK)", L"finger_on_press"}));
    object.MoveTo(100, 100, 0, 0, 10, 5);
    EXPECT_FALSE(object.MouseDown(1, 1, 0, 1)); // walking
}

TEST(ImageObjectTest, ScheduledCommandsRunAfterTheirDelay)
{
    const auto updatesUntil = [](ImageObject& object, auto done) {
        for (int i = 1; i <= 1000; ++i) {
            object.Update();
            if (done())
                return i;
        }
        return -1;
    };
    ImageObject object;
    object.ScheduleCommand(L"hide", 2);
    EXPECT_EQ(object.mScheduledCommand, L"hide");
    EXPECT_NEAR(updatesUntil(object, [&] { return object.mFadingOut; }), 200, 1);
    object.SetAlpha(255);
    object.ScheduleCommand(L"show", 1);
    EXPECT_NEAR(updatesUntil(object, [&] { return object.mFadingOut; }), 100, 1);

    ImageObject never;
    never.ScheduleCommand(L"hide", 0);
    EXPECT_EQ(never.mScheduledCommand, L"hide");
    EXPECT_EQ(updatesUntil(never, [&] { return never.mFadingOut; }), -1);

    ImageObject repeating;
    repeating.mPause = 1;
    repeating.ScheduleCommand(L"hide", 0); // at once, then every second
    EXPECT_TRUE(repeating.mFadingOut);
    repeating.SetAlpha(255);
    EXPECT_NEAR(updatesUntil(repeating, [&] { return repeating.mFadingOut; }), 100, 1);
    repeating.SetAlpha(255);
    EXPECT_NEAR(updatesUntil(repeating, [&] { return repeating.mFadingOut; }), 100, 1);

    ImageObject called;
    intptr_t seen = 0;
    called.GetCallback() = [&seen](intptr_t v) { seen = v; };
    const intptr_t pointerSized = reinterpret_cast<intptr_t>(&called);
    called.InvokeCallback(pointerSized);
    EXPECT_EQ(seen, pointerSized);
}

TEST(ImageObjectTest, DragFollowsTheGrabPoint)
{
    auto image = SolidImage(10, 10, 0xFFFFFFFF);
    ImageObject object;
    object.AddAnimationImage(image, nullptr, 10);
    object.SetPosition(50, 50, true);
    object.BeginDrag(55, 55);
    EXPECT_FALSE(object.Drag(80, 80)); // dragging not allowed
    object.mAllowDrag = true;
    object.BeginDrag(55, 55);
    EXPECT_TRUE(object.Drag(80, 70));
    EXPECT_EQ(object.GetPoint(), IntPoint(75, 65));
    object.MouseUp(80, 70, 0, 1);
    EXPECT_FALSE(object.Drag(90, 90));
}


// Bounds learnt for a picture as it is loaded are the scan's for every cel (held as words
// and as palette indices), answer the first ask with no scan, and go with a change of the
// pixels.
TEST(ImageObjectTest, LearntBoundsAreTheScansUntilThePixelsChange)
{
    uint32_t seed = 777;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 8; ++round) {
        const bool palette = round % 2 == 1;
        auto image = MakeImage(24, 6, 3, 2, [&](int x, int y) {
            if (x == 2 && y == 3)
                return 0x80FFFFFFu;
            return (next() >> 27) < static_cast<uint32_t>(round) ? 0xFF000001u : 0x00000001u;
        });
        std::vector<std::vector<int>> expected;
        for (int cel = 0; cel < 6; ++cel)
            expected.push_back(WalkEveryPixel(*image, cel));
        if (palette) {
            ASSERT_TRUE(image->Palettize());
        }
        ImageObject::LearnBounds(image);
        ImageObject object;
        object.AddAnimationImage(image, nullptr, 10);
        for (unsigned cel = 0; cel < 6; ++cel) {
            object.mCel = cel;
            const ImageObject::Bounds b = object.GetVisibleBounds();
            EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), expected[cel])
                << "round " << round << " cel " << cel << (palette ? " palettised" : "");
        }
    }

    // Pixels altered behind the count's back show what was answered: learnt, not scanned.
    auto image = MakeImage(8, 8, 2, 1, [](int x, int y) { return x == 3 && y == 2 ? 0x80FFFFFFu : 0u; });
    ImageObject::LearnBounds(image);
    image->GetBits()[2 * 16 + 3] = 0u;
    image->GetBits()[5 * 16 + 8 + 6] = 0xFF00FF00u; // (6, 5) of the second cel
    ImageObject object;
    object.AddAnimationImage(image, nullptr, 10);
    object.mCel = 1;
    ImageObject::Bounds b = object.GetVisibleBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{8, 8, 0, 0}))
        << "the second cel was learnt empty";
    // Counted, the change drops what was learnt.
    image->BitsChanged();
    b = object.GetVisibleBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{6, 5, 6, 5}));
    object.mCel = 0;
    b = object.GetVisibleBounds();
    EXPECT_EQ((std::vector<int>{b.left, b.top, b.right, b.bottom}), (std::vector<int>{8, 8, 0, 0}));
}

} // namespace
} // namespace Brio
