// Rich text: markup, wrapping, alignment, clipping and reveal, seen through the
// positions and colours at which a recording font is asked to draw.
#include "libCore/scenes/Document.h"

#include "MarkupTestFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

using namespace Brio;
using BrioTest::MarkupRun;
using BrioTest::MarkupTestFont;

namespace {

std::string Runs(const std::vector<MarkupRun>& runs)
{
    std::ostringstream out;
    for (const MarkupRun& run : runs)
        out << (out.tellp() > 0 ? " " : "") << std::string(run.text.begin(), run.text.end()) << "@" << run.x << ","
            << run.y;
    return out.str();
}

class DocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        big.runs = &font.ownRuns;
        red = std::make_unique<MemoryImage>();
        std::vector<uint32_t> pixels(40 * 20, 0xFFFF0000);
        red->SetBits(pixels.data(), 40, 20, true);
        wide = std::make_unique<MemoryImage>();
        std::vector<uint32_t> widePixels(60 * 20, 0xFFFF0000);
        wide->SetBits(widePixels.data(), 60, 20, true);
        SetMarkupResources({[this](const std::wstring& id) -> Font* { return id == L"big" ? &big : nullptr; },
            [this](const std::wstring& id) -> Image* {
                return id == L"box" ? red.get() : id == L"wide" ? wide.get() : nullptr;
            }});
    }
    void TearDown() override { SetMarkupResources({}); }

    // Draws the text once in the rectangle and returns what the font drew.
    std::string DrawOnce(const std::wstring& text, const Rect& rect, const IntPoint& offset = IntPoint())
    {
        font.ownRuns.clear();
        Document document(text);
        document.SetRect(rect);
        document.SetFont(&font);
        Graphics g;
        document.Draw(&g, offset);
        return Runs(font.ownRuns);
    }

    MarkupTestFont font;
    MarkupTestFont big{20, 24};
    std::unique_ptr<MemoryImage> red;
    std::unique_ptr<MemoryImage> wide;
};

TEST_F(DocumentTest, MarkupAndWrappingPlaceEachRun)
{
    // Bounded rectangles put the first baseline one line height (12) below the top.
    const Rect box(0, 0, 100, 100);
    const Rect narrow(0, 0, 50, 100);
    struct Case
    {
        const wchar_t* text;
        Rect rect;
        const char* runs;
    } cases[] = {
        {L"^ALIGN: center ^ab", box, "ab@40,12"},
        {L"^SIZE:3^x", Rect(0, 0, 0, 0), "ERROR: Unknown cmd 'SIZE'@0,0 x@250,0"},
        {L"a^b^c", box, "a@0,12 c@10,12"},
        {L"ab^ALIGN:LEFT^", box, "ab@0,12"},
        {L"ab\ncd", box, "ab@0,12 cd@0,24"},
        {L"aaaa bbbb cccc", Rect(5, 7, 0, 50), "aaaa bbbb cccc@5,7"},
        {L"ab cd", Rect(0, 0, 30, 100), "ab @0,12 cd@0,24"},
        {L"ab  cd", Rect(0, 0, 30, 100), "ab@0,12 cd@0,24"}, // a space run that overflows is dropped
        {L"abcdefghijkl", narrow, "abcde@0,12 fghij@0,24 kl@0,36"},
        {L"abcdefg hi", narrow, "abcde@0,12 fg@0,24  hi@20,24"},
        {L"ab^color:0xFF^cdefghijkl", narrow, "ab@0,12 cdefg@0,24 hijkl@0,36"},
        {L"ab^ALIGN:RIGHT^cd\nef", box, "ab@60,12 cd@80,12 ef@80,24"},
        {L"ab^ALIGN:RIGHT^ \nef^ALIGN:LEFT^", box, "ab@70,12  @90,12 ef@0,24"},
        {L"tab\tword fits", Rect(0, 0, 80, 100), "tab\tword@0,12 fits@0,24"},
        {L"abc", Rect(0, 0, 5, 100), "a@0,12 b@0,24 c@0,36"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawOnce(c.text, c.rect), c.runs) << std::string(c.text, c.text + wcslen(c.text));
}

TEST_F(DocumentTest, ColourNamesAreCaseInsensitiveAndAlphaZeroIsOpaque)
{
    DrawOnce(L"a^color:0xFF0000^b^COLOR:0xFF0000^c", Rect(0, 0, 100, 100));
    ASSERT_EQ(font.ownRuns.size(), 3u);
    EXPECT_EQ(font.ownRuns[0].color, Color(0, 0, 0, 255));
    EXPECT_EQ(font.ownRuns[1].color, Color(255, 0, 0, 255));
    EXPECT_EQ(font.ownRuns[2].color, Color(255, 0, 0, 255));
}

TEST_F(DocumentTest, FontsSetWidthAndLineHeight)
{
    EXPECT_EQ(MeasureTextWidth(&font, L"a^FONT:big^b"), 30);
    EXPECT_EQ(MeasureTextHeight(&font, L"a^FONT:big^b"), 24);
    EXPECT_EQ(MeasureTextWidth(&font, L"a^FONT:missing^b^IMAGE:box^"), 60);
    EXPECT_EQ(MeasureTextWidth(&font, L""), 0);
    EXPECT_EQ(DrawOnce(L"a^FONT:big^b\nc", Rect(0, 0, 100, 100)), "a@0,24 b@10,24 c@0,48");
}

TEST_F(DocumentTest, ImagesWrapSitOnTheBaselineAndStayWhenTooWide)
{
    MemoryImage canvas;
    std::vector<uint32_t> black(100 * 100, 0xFF000000);
    canvas.SetBits(black.data(), 100, 100, true);
    Document document(L"ab^IMAGE:box^^IMAGE:wide^");
    document.SetRect(Rect(0, 0, 50, 100));
    document.SetFont(&font);
    EXPECT_EQ(document.GetLineCount(), 3);
    EXPECT_EQ(document.GetHeight(), 20);
    Graphics g(&canvas);
    document.Draw(&g, IntPoint());
    auto at = [&](int x, int y) { return canvas.GetBits()[y * 100 + x]; };
    // Second row (baseline 40): the box from y 20 to 39; third row (baseline 60): the wide image.
    EXPECT_EQ(at(0, 20), 0xFFFF0000u);
    EXPECT_EQ(at(39, 39), 0xFFFF0000u);
    EXPECT_EQ(at(0, 19), 0xFF000000u);
    EXPECT_EQ(at(59, 59), 0xFFFF0000u);
    EXPECT_EQ(at(60, 59), 0xFF000000u);
}

TEST_F(DocumentTest, GlyphsScrolledOutOfTheRectangleAreNotDrawn)
{
    EXPECT_EQ(DrawOnce(L"ab\ncd", Rect(0, 0, 100, 24), IntPoint(0, -13)), "cd@0,11");
    EXPECT_EQ(DrawOnce(L"ab\ncd", Rect(0, 0, 100, 24), IntPoint(0, -12)), "ab@0,0 cd@0,12");
}

TEST_F(DocumentTest, RevealShowsOneMoreSymbolPerDrawThenEnds)
{
    Document document(L"abc");
    document.SetRect(Rect(0, 0, 100, 100));
    document.SetFont(&font);
    document.SetSymbolBySymbol(true);
    Graphics g;
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i)
    {
        font.ownRuns.clear();
        document.Draw(&g, IntPoint());
        shown.push_back(Runs(font.ownRuns));
        if (i == 2)
        {
            EXPECT_FALSE(document.GetState().IsRevealing());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a@0,12", "ab@0,12", "abc@0,12", "abc@0,12"}));
}

TEST_F(DocumentTest, WithoutDefaultFontNothingIsLaidOut)
{
    Document document(L"ab");
    document.SetRect(Rect(0, 0, 100, 100));
    EXPECT_EQ(document.GetLineCount(), 0);
    EXPECT_EQ(document.GetHeight(), 0);
    EXPECT_TRUE(document.IsDirty());
    EXPECT_EQ(document.GetText(), L"ab");
    Document broken(L"a\nb");
    EXPECT_EQ(broken.GetText(), L"a^ENDLINE^b");
}

TEST_F(DocumentTest, WrapTextToLinesCutsAtSpacesAndInsideLongWords)
{
    struct Case
    {
        const wchar_t* text;
        int width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"ab cd", 30, {L"ab ", L"cd"}},
        {L"abcdefghijkl", 50, {L"abcde", L"fghij", L"kl"}},
        {L"abc", 5, {L"a", L"b", L"c"}},
        {L"^COLOR:0xFF^ab cd", 30, {L"^COLOR:0xFF^ab ", L"cd"}},
        {L"a ^IMAGE:wide^", 50, {L"a ", L"^IMAGE:wide^"}},
        {L"ab", 0, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::wstring> lines;
        EXPECT_EQ(WrapTextToLines(&font, c.width, lines, c.text), static_cast<int>(c.lines.size()));
        EXPECT_EQ(lines, c.lines) << std::string(c.text, c.text + wcslen(c.text));
    }
}

TEST_F(DocumentTest, RemoveLastSymbolDropsTrailingSwitchesWithTheSymbol)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* left;
    } cases[] = {
        {L"abc", L"ab"},
        {L"ab^COLOR:0xFF^", L"a"},
        {L"ab^IMAGE:box^^font:big^", L"ab"},
        {L"a^", L"a"},
        {L"^^", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
    {
        std::wstring text = c.text;
        RemoveLastSymbol(text);
        EXPECT_EQ(text, c.left);
    }
    std::wstring symbol;
    std::wstring text = L"^COLOR:1^a^IMAGE:box^b";
    EXPECT_EQ(ReadNextSymbol(symbol, text, 0), 10u);
    EXPECT_EQ(symbol, L"^COLOR:1^a");
    EXPECT_EQ(ReadNextSymbol(symbol, text, 10), 21u);
    EXPECT_EQ(symbol, L"^IMAGE:box^");
}

TEST(GlyphLayout, TokensAndCharacterLineBreaks)
{
    std::vector<TextToken> tokens;
    EXPECT_EQ(TokenizeText(L"ab  ^X^c^d", tokens), 5);
    EXPECT_EQ(tokens[1].mText, L"  ");
    EXPECT_EQ(tokens[1].mKind, TextToken::SPACES);
    EXPECT_EQ(tokens[2].mKind, TextToken::MARKUP);
    EXPECT_EQ(tokens[4].mText, L"^d"); // never closed: a word to the end

    MarkupTestFont font;
    auto kinds = [&](const std::wstring& text, int width) {
        GlyphList glyphs;
        for (wchar_t c : text)
            glyphs.push_back(std::make_unique<CharGlyph>(std::wstring(1, c)));
        LayoutState state;
        state.mFont = &font;
        state.mRect = Rect(0, 0, width, 100);
        InsertLineBreaks(state, glyphs);
        std::string out;
        for (auto& g : glyphs)
            out += g->GetKind() == AGlyph::SEPARATOR ? '|' : static_cast<char>(static_cast<CharGlyph&>(*g).GetText()[0]);
        return out;
    };
    EXPECT_EQ(kinds(L"ab cd", 30), "ab |cd");
    EXPECT_EQ(kinds(L"abcd", 20), "ab|cd");
    EXPECT_EQ(kinds(L"abc", 5), "a|b|c");
}

TEST_F(DocumentTest, RandomCaretSoupAlwaysEnds)
{
    std::mt19937 random(19);
    const wchar_t alphabet[] = L"^^^:: aCOLRFNTIMGEAL\n0x";
    for (int round = 0; round < 300; ++round)
    {
        std::wstring text;
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % (sizeof(alphabet) / sizeof(wchar_t) - 1)];
        int width = static_cast<int>(random() % 60) - 5;
        Document document(text);
        document.SetRect(Rect(0, 0, width, 200));
        document.SetFont(&font);
        document.SetSymbolBySymbol(true);
        Graphics g;
        int draws = 0;
        do
        {
            document.Draw(&g, IntPoint());
        } while (document.GetState().IsRevealing() && ++draws < 10000);
        EXPECT_LT(draws, 10000);
        std::vector<std::wstring> lines;
        WrapTextToLines(&font, width, lines, text);
        size_t p = 0;
        std::wstring symbol;
        while (p < text.size())
        {
            size_t next = ReadNextSymbol(symbol, text, p);
            ASSERT_GT(next, p);
            p = next;
        }
        for (size_t guard = 0; !text.empty(); ++guard)
        {
            ASSERT_LT(guard, 100u);
            RemoveLastSymbol(text);
        }
    }
}

} // namespace
