#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include "TestFont.h"
#include "framework/graphics/PixelOps.h"

namespace Brio {
namespace {

using BrioTest::FixedTestFont;

std::unique_ptr<MemoryImage> Canvas(int w, int h, uint32_t pixel = 0xFF000000)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), pixel);
    image->SetBits(pixels.data(), w, h, true);
    return image;
}

int CountNot(MemoryImage& image, uint32_t background)
{
    int n = 0;
    const uint32_t* bits = image.GetBits();
    for (int i = 0; i < image.mWidth * image.mHeight; ++i)
        n += bits[i] != background;
    return n;
}

uint32_t At(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.mWidth + x]; }

TEST(Graphics, StateStackRestoresAndIgnoresUnmatchedPop)
{
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    g.PopState(); // nothing saved: unchanged
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));

    g.PushState();
    g.Translate(5, 6);
    g.ClipRect(0, 0, 4, 4);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    EXPECT_EQ(g.mClipRect, Rect(5, 6, 4, 4));
    g.PopState();
    EXPECT_EQ(g.mTransX, 0.0f);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetDrawMode(), 0);

    // Copies carry the state but not the saved states.
    g.PushState();
    g.Translate(3, 3);
    std::unique_ptr<Graphics> copy = g.Create();
    EXPECT_EQ(copy->mTransX, 3.0f);
    copy->PopState();
    EXPECT_EQ(copy->mTransX, 3.0f);
}

TEST(Graphics, TranslationTruncatesTowardZeroAndClipsDrawing)
{
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    g.SetColor(Color::White);
    g.TranslateF(0.5f, 0.0f);
    g.FillRect(-1, 0, 1, 1); // 0.5 - 1 = -0.5 truncates to 0, not -1
    EXPECT_EQ(At(*canvas, 0, 0), 0xFFFFFFFFu);

    g.ClipRect(-0.5f > 0 ? 0 : 2, 2, 5, 5); // translated to x 2
    g.FillRect(-10, -10, 100, 100);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 1 + 25);
    g.ClearClipRect();
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));

    auto other = Canvas(20, 20);
    Graphics outside(other.get());
    outside.SetColor(Color::White);
    outside.ClipRect(30, 30, 5, 5);
    auto sprite = Canvas(4, 4, 0xFFFF0000);
    outside.FillRect(0, 0, 20, 20);
    outside.DrawRect(0, 0, 5, 5);
    outside.DrawLine(0, 0, 19, 19);
    outside.DrawImageAt(sprite.get(), 0, 0);
    EXPECT_EQ(CountNot(*other, 0xFF000000), 0);
}

// An off-screen picture being composed (pixels with alpha of their own) takes sprites
// drawn through a clipped context by the source-over rule with the new alpha, and
// only inside the clip.
TEST(Graphics, SpritesDrawnOntoAPictureWithAlphaComposeInsideTheClip)
{
    const int w = 40, h = 12;
    std::vector<uint32_t> before(static_cast<size_t>(w * h));
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = uint32_t((i * 37) % 256) << 24 | uint32_t(i * 2654435761u) >> 8;
    auto canvas = std::make_unique<MemoryImage>();
    canvas->SetBits(before.data(), w, h, true);
    std::vector<uint32_t> sp(24 * 8);
    for (size_t i = 0; i < sp.size(); ++i)
        sp[i] = uint32_t(i % 3 == 0 ? 255 : (i * 53) % 256) << 24 | (uint32_t(i * 40503u) & 0xFFFFFF);
    auto sprite = std::make_unique<MemoryImage>();
    sprite->SetBits(sp.data(), 24, 8, true);

    Graphics g(canvas.get());
    g.ClipRect(5, 0, 30, 10);
    g.DrawImageAt(sprite.get(), 3, 4); // cut by the clip on the left and below
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t d = before[static_cast<size_t>(y * w + x)];
            uint32_t expected = d;
            if (x >= 5 && x < 27 && y >= 4 && y < 10) {
                const uint32_t s = sp[static_cast<size_t>((y - 4) * 24 + x - 3)];
                expected = s >> 24 ? PixelOps::Compose(d, s, s >> 24) : d;
            }
            ASSERT_EQ(At(*canvas, x, y), expected) << "at " << x << "," << y;
        }
}

TEST(Graphics, OutlinesCoverWidthPlusOne)
{
    for (Rect clip : {Rect(0, 0, 20, 20), Rect(0, 0, 8, 20)}) {
        auto canvas = Canvas(20, 20);
        Graphics g(canvas.get());
        g.SetColor(Color::White);
        g.ClipRect(clip);
        g.DrawRect(0, 0, 10, 5);
        int expected = clip.mWidth == 20 ? 11 * 2 + 4 * 2 : 8 * 2 + 4;
        EXPECT_EQ(CountNot(*canvas, 0xFF000000), expected);
        EXPECT_EQ(At(*canvas, 0, 5), 0xFFFFFFFFu);
        if (clip.mWidth == 20) {
            EXPECT_EQ(At(*canvas, 10, 5), 0xFFFFFFFFu);
        }
    }
    auto canvas = Canvas(4, 4);
    Graphics g(canvas.get());
    g.SetColor(Color(255, 255, 255, 0));
    g.DrawRect(0, 0, 2, 2);
    g.FillRect(0, 0, 4, 4);
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.FillRect(0, 0, 4, 4);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 0);
}

TEST(Graphics, LineClippingKeepsEndsInside)
{
    auto canvas = Canvas(10, 10);
    Graphics g(canvas.get());
    double x1 = -5, y1 = 5, x2 = 20, y2 = 5;
    ASSERT_TRUE(g.ClipLine(x1, y1, x2, y2));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 9);
    double a1 = 12, b1 = 0, a2 = 15, b2 = 9;
    EXPECT_FALSE(g.ClipLine(a1, b1, a2, b2));
    g.SetColor(Color::White);
    g.DrawLine(-5, -5, 30, 30);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 10);
}

TEST(Graphics, BlitsClipAndRefuseSourcesOutsideTheImage)
{
    auto sprite = Canvas(4, 4, 0xFFFF0000);
    auto canvas = Canvas(10, 10);
    Graphics g(canvas.get());
    g.DrawImageSrcRect(sprite.get(), 0, 0, Rect(1, 0, 4, 4));  // one past the right edge
    g.DrawImageSrcRect(sprite.get(), 0, 0, Rect(-1, 0, 2, 2)); // left of the image
    g.DrawImageSrcRect(sprite.get(), 0, 0, Rect(0, -1, 2, 2)); // above it
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 0);

    g.DrawImageAt(sprite.get(), 8, -2); // clipped to the 2 by 2 corner
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 4);
    EXPECT_EQ(At(*canvas, 9, 1), 0xFFFF0000u);

    // Cels out of range draw nothing; colorizing passes the current colour.
    sprite->mNumCols = 2;
    sprite->mNumRows = 2;
    g.DrawImageCel(sprite.get(), 0, 5, 4);
    g.DrawImageCelRowCol(sprite.get(), 0, 5, -1, 0);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 4);
    auto white = Canvas(2, 2, 0xFFFFFFFF);
    g.SetColorizeImages(true);
    g.SetColor(Color(0, 255, 0, 255));
    g.DrawImageAt(white.get(), 0, 0);
    EXPECT_EQ(At(*canvas, 0, 0), 0xFF00FD00u);
}

TEST(Graphics, MirroredBlitFlipsTheSource)
{
    auto sprite = std::make_unique<MemoryImage>();
    std::vector<uint32_t> pixels = {0xFF000001, 0xFF000002, 0xFF000003};
    sprite->SetBits(pixels.data(), 3, 1, true);
    auto canvas = Canvas(3, 1);
    Graphics g(canvas.get());
    g.DrawImageMirror(sprite.get(), 0, 0, Rect(0, 0, 3, 1), false);
    EXPECT_EQ(At(*canvas, 0, 0), 0xFF000001u);
    // MemoryImage has no mirrored blit of its own: its base draws nothing.
    g.DrawImageMirror(sprite.get(), 0, 0, Rect(0, 0, 3, 1), true);
    EXPECT_EQ(At(*canvas, 2, 0), 0xFF000003u);
}

TEST(Graphics, ColourCodesInALine)
{
    auto canvas = Canvas(100, 20);
    Graphics g(canvas.get());
    FixedTestFont font;
    g.SetFont(&font);
    g.SetColor(Color(10, 20, 30, 200));

    int w = g.WriteString(L"a^FF0000Xb", 5, 10);
    EXPECT_EQ(w, 12);
    ASSERT_EQ(font.runs.size(), 2u);
    EXPECT_EQ(font.runs[0].text, L"a");
    EXPECT_EQ(font.runs[0].color, Color(10, 20, 30, 200));
    EXPECT_EQ(font.runs[1].text, L"b");
    EXPECT_EQ(font.runs[1].x, 11);
    EXPECT_EQ(font.runs[1].color, Color(255, 0, 0, 200));
    EXPECT_EQ(g.GetColor(), Color(255, 0, 0, 200)); // left at the last code's colour

    font.runs.clear();
    EXPECT_EQ(g.WriteString(L"x^^y", 0, 10), 18);
    EXPECT_EQ(font.runs.back().text, L"x^y");

    font.runs.clear();
    EXPECT_EQ(g.WriteString(L"ab^12345", 0, 10), 12); // a code cut short ends the line
    EXPECT_EQ(font.runs.back().text, L"ab");

    font.runs.clear();
    g.SetColor(Color(1, 2, 3, 255));
    g.WriteString(L"a^00FF00Xb^oldclrXc^ozzzzzXd", 0, 10);
    ASSERT_EQ(font.runs.size(), 4u);
    EXPECT_EQ(font.runs[1].color, Color(0, 255, 0, 255));
    EXPECT_EQ(font.runs[2].color, Color(1, 2, 3, 255));
    EXPECT_EQ(font.runs[3].color, Color(0, 0, 0, 255));

    font.runs.clear();
    g.WriteString(L"abcd", 0, 10, 60, Graphics::JUSTIFY_RIGHT);
    EXPECT_EQ(font.runs[0].x, 36);
    g.WriteString(L"abcd", 0, 10, 60, Graphics::JUSTIFY_CENTER);
    EXPECT_EQ(font.runs[1].x, 18);

    g.mWriteColoredString = false;
    EXPECT_EQ(g.WriteString(L"a^FF0000Xb", 0, 10), 60);
}

TEST(Graphics, WordWrap)
{
    auto canvas = Canvas(200, 200);
    Graphics g(canvas.get());
    FixedTestFont font; // 6 wide, ascent 8, height 10, spacing 12
    g.SetFont(&font);

    // 30 pixels hold five characters: "one two" breaks after "one".
    int maxWidth = -1;
    int height = g.WriteWordWrapped(Rect(0, 0, 30, 0), L"one two three", -1, -1, &maxWidth);
    ASSERT_EQ(font.runs.size(), 3u);
    EXPECT_EQ(font.runs[0].text, L"one");
    EXPECT_EQ(font.runs[1].text, L"two");
    EXPECT_EQ(font.runs[2].text, L"three");
    EXPECT_EQ(font.runs[0].y, 8);
    EXPECT_EQ(font.runs[2].y, 8 + 24);
    EXPECT_EQ(height, 2 + 8 + 36 - 12);
    EXPECT_EQ(maxWidth, 36); // a line's width counts the character that overflowed

    // Line feeds start new lines; a trailing one adds a line and zeroes the last width.
    font.runs.clear();
    int lastWidth = 5;
    int h2 = g.WriteWordWrapped(Rect(0, 0, 100, 0), L"ab\ncd\n", -1, -1, nullptr, -1, &lastWidth);
    ASSERT_EQ(font.runs.size(), 2u);
    EXPECT_EQ(font.runs[1].text, L"cd");
    EXPECT_EQ(font.runs[1].y, 8 + 12);
    EXPECT_EQ(lastWidth, 0);
    EXPECT_EQ(h2, 2 + 8 + 36 - 12);

    // A word wider than the box breaks where it overflows, at least one character a line.
    font.runs.clear();
    g.WriteWordWrapped(Rect(0, 0, 13, 0), L"abcde", -1, -1);
    ASSERT_EQ(font.runs.size(), 3u);
    EXPECT_EQ(font.runs[0].text, L"ab");
    EXPECT_EQ(font.runs[2].text, L"e");
    font.runs.clear();
    g.WriteWordWrapped(Rect(0, 0, 2, 0), L"xyz", -1, -1);
    EXPECT_EQ(font.runs.size(), 3u);

    // Colour codes take no width and the block restores the colour.
    font.runs.clear();
    g.SetColor(Color(9, 9, 9, 255));
    g.WriteWordWrapped(Rect(0, 0, 30, 0), L"^FF0000Xred ab", -1, -1);
    EXPECT_EQ(font.runs[0].text, L"red");
    EXPECT_EQ(font.runs[1].text, L"ab");
    EXPECT_EQ(font.runs[1].color, Color(255, 0, 0, 255)); // the code holds across the break
    EXPECT_EQ(g.GetColor(), Color(9, 9, 9, 255));

    // Lines below the clip rectangle are measured but not drawn.
    font.runs.clear();
    g.ClipRect(0, 0, 200, 10);
    int h3 = g.WriteWordWrapped(Rect(0, 0, 30, 0), L"one two three four", -1, -1);
    EXPECT_EQ(font.runs.size(), 3u);
    EXPECT_EQ(h3, 2 + 8 + 48 - 12);
}

TEST(Graphics, TextWithoutImageMeasuresAndWithoutFontDoesNothing)
{
    FixedTestFont font;
    auto canvas = Canvas(100, 40);
    Graphics real(canvas.get());
    Graphics none(nullptr);
    real.SetFont(&font);
    none.SetFont(&font);
    int maxReal = 0, maxNone = 0;
    int hReal = real.WriteWordWrapped(Rect(0, 0, 30, 0), L"one two three", -1, -1, &maxReal, -1, nullptr, false);
    int hNone = none.WriteWordWrapped(Rect(0, 0, 30, 0), L"one two three", -1, -1, &maxNone);
    EXPECT_EQ(hReal, hNone);
    EXPECT_EQ(maxReal, maxNone);
    EXPECT_EQ(none.StringWidth(L"abc"), 18);
    none.FillRect(0, 0, 10, 10); // draws into the shared empty image: nothing

    Graphics noFont(canvas.get());
    noFont.DrawString(L"abc", 0, 10);
    EXPECT_EQ(noFont.StringWidth(L"abc"), 0);
    EXPECT_EQ(noFont.WriteString(L"abc", 0, 10), 0);
    int maxWidth = 7;
    EXPECT_EQ(noFont.WriteWordWrapped(Rect(0, 0, 30, 0), L"abc def", -1, -1, &maxWidth), 0);
    EXPECT_EQ(maxWidth, 0);
    EXPECT_EQ(noFont.WriteWordWrappedAt(L"abc", 0, 0, 30), 0);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 0);
}

TEST(Graphics, NinePieceBoxAndTransforms)
{
    auto canvas = Canvas(40, 40);
    auto box = Canvas(6, 6, 0xFF0000FF);
    Graphics g(canvas.get());
    // The corners land unstretched; the filtered edges and centre fill the rest,
    // composed at alpha 255 ((c * 255) >> 8).
    g.DrawImageBox(Rect(0, 0, 6, 6), Rect(0, 0, 20, 20), box.get());
    EXPECT_EQ(At(*canvas, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(At(*canvas, 19, 19), 0xFF0000FFu);
    EXPECT_EQ(At(*canvas, 10, 0), 0xFF0000FEu);
    EXPECT_EQ(At(*canvas, 10, 10), 0xFF0000FEu);
    EXPECT_EQ(CountNot(*canvas, 0xFF000000), 20 * 20);

    // A plain translation draws an untransformed blit centred on the position.
    auto after = Canvas(40, 40);
    Graphics h(after.get());
    Transform2D t;
    t.Translate(2, 3);
    h.DrawImageTransformWhole(box.get(), t, 10, 10);
    EXPECT_EQ(At(*after, 9, 10), 0xFF0000FFu); // 2 + 10 - 3 + 0.5 truncated
    EXPECT_EQ(At(*after, 8, 10), 0xFF000000u);
    EXPECT_EQ(CountNot(*after, 0xFF000000), 36);
}

} // namespace
} // namespace Brio
