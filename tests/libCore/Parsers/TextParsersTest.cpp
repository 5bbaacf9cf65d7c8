#include "libCore/Parsers/TextParsers.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(TextParsers, SplittingDropsEmptyPieces)
{
    std::vector<std::wstring> pieces{L"stale"};
    EXPECT_EQ(SplitWStringTokens(pieces, L",,a, b,,c,", L" ,"), 3);
    EXPECT_EQ(pieces, (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_EQ(SplitWStringTokens(pieces, std::wstring(L"a,b\0,c", 6), L","), 2); // ends at a NUL
    EXPECT_EQ(SplitWStringTokens(pieces, L"", L","), 0);

    std::vector<int> values;
    EXPECT_EQ(SplitIntTokens(values, L"1 x 0x1F -3", L" "), 4);
    EXPECT_EQ(values, (std::vector<int>{1, 0, 0, -3}));

    std::vector<std::string> narrow;
    SplitAnyOf(narrow, std::string("a;;b c"), std::string(",; "));
    EXPECT_EQ(narrow, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextParsers, RectanglesColoursAndPoints)
{
    Rect rect(9, 9, 9, 9);
    EXPECT_TRUE(ParseRect(L"10, 20 ,30,,40", rect));
    EXPECT_EQ(rect, Rect(10, 20, 30, 40));
    EXPECT_TRUE(ParseRect(L"1 2 3 4 5", rect));
    EXPECT_EQ(rect, Rect(1, 2, 3, 4));
    EXPECT_TRUE(ParseRectNarrow("1 2 3", rect));
    EXPECT_EQ(rect, Rect());

    Color color(1, 2, 3, 4);
    EXPECT_FALSE(ParseColorList(L"255 128 0", color));
    EXPECT_FALSE(ParseColorList(L"", color));
    EXPECT_FALSE(ParseColorList(L"1 2 3 4 5", color));
    EXPECT_EQ(color, Color(1, 2, 3, 4));
    EXPECT_TRUE(ParseColorListNarrow("255 128 0 300", color));
    EXPECT_EQ(color, Color(255, 128, 0, 300));

    struct Packed
    {
        const wchar_t* text;
        Color expected;
    };
    const Packed packed[] = {
        {L"0xFF0000", Color(255, 0, 0, 0)}, // alpha exactly as written
        {L"0xFFFF0000", Color(255, 0, 0, 255)},
        {L"0x80FF0000", Color(255, 0, 0, 128)},
        {L"16711680", Color(255, 0, 0, 0)},
        {L"-1", Color(255, 255, 255, 255)},
        {L"0x1FFFFFFFF", Color(0, 0, 0, 0)}, // too wide: refused, reads as 0
        {L"word", Color(0, 0, 0, 0)},
    };
    for (const Packed& p : packed) {
        Color out(7, 7, 7, 7);
        EXPECT_TRUE(ParsePackedColor(p.text, out)) << p.text;
        EXPECT_EQ(out, p.expected) << p.text;
    }
    EXPECT_FALSE(ParsePackedColorNarrow("", color));

    EXPECT_EQ(ParsePointOr(L"3, 4", IntPoint(9, 9)), IntPoint(3, 4));
    EXPECT_EQ(ParsePointOr(L"3", IntPoint(9, 9)), IntPoint(9, 9));
    EXPECT_EQ(ParsePointOr(L"", IntPoint(9, 9)), IntPoint(9, 9));
    EXPECT_EQ(ParsePointOrNarrow("x y z", IntPoint(9, 9)), IntPoint(0, 0));
}

TEST(TextParsers, VariableSubstitution)
{
    const std::map<std::wstring, std::wstring> variables{{L"playername", L"Ann"}, {L"day", L"3"}};
    struct Case
    {
        const wchar_t* text;
        const wchar_t* expected;
        bool ok;
    };
    const Case cases[] = {
        {L"Hello {v:player name}!", L"Hello Ann!", true},
        {L"{a:day}/{b:day}", L"3/3", true},
        {L"Hi {v:nobody}.", L"Hi ERROR VAR: nobody.", true},
        {L"plain", L"plain", true},
        {L"keep {word", L"keep ", true},
        {L"keep {v:open", L"keep ", true},
        {L"", L"", false},
    };
    for (const Case& c : cases) {
        std::wstring out = L"stale";
        EXPECT_EQ(SubstituteVariables(out, c.text, variables), c.ok) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

} // namespace
} // namespace Brio
