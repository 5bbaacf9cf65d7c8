#include "framework/app/StringUtils.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(StringUtils, WideningAndNarrowingKeepTheByteModel)
{
    EXPECT_EQ(StringToWString("\xE9" "A"), (std::wstring{233, 65}));
    EXPECT_EQ(WStringToString(std::wstring{233, 65}), "\xE9" "A");
    EXPECT_EQ(StringToWString(std::string("a\0b", 3)).size(), 3u);
    EXPECT_EQ(WStringToString(std::wstring{L'a', 0x0410, L'b'}), "");
    EXPECT_EQ(WStringToString(std::wstring{L'a', 0, L'b'}), "a");
    EXPECT_EQ(StringToWStringUnescaped("Line1\\nLine2"), L"Line1\nLine2");
    EXPECT_EQ(StringToWStringUnescaped("a\\\\nb"), L"a\\\nb");
}

TEST(StringUtils, CaseAndTrimTouchOnlyAscii)
{
    EXPECT_EQ(WStringToUpper(L"stra\u00dfe \u00c9a"), L"STRA\u00dfE \u00c9A");
    EXPECT_EQ(StringToLower("AbC\xC9"), "abc\xC9");
    EXPECT_EQ(Trim("  \t "), "");
    EXPECT_EQ(Trim(" a b "), "a b");
    EXPECT_EQ(Trim("\xA0" "a"), "\xA0" "a");
    EXPECT_EQ(WTrim(L"\u00a0a "), L"a");
}

TEST(StringUtils, WideFormatTakesWideStrings)
{
    struct Case
    {
        std::wstring expected, actual;
    };
    const Case cases[] = {
        {L"x=5", WStrFormat(L"%s=%d", L"x", 5)},
        {L"tutorial_notify(equipment_oven_gives_food)", WStrFormat(L"tutorial_notify(%s)", L"equipment_oven_gives_food")},
        {L"SOUND_OVEN_WORKING", WStrFormat(L"SOUND_%s_WORKING", L"OVEN")},
        {L"[  ab]", WStrFormat(L"[%4s]", L"ab")},
        {L"c=Z", WStrFormat(L"c=%c", L'Z')},
        {L"narrow", WStrFormat(L"%S", "narrow")},
        {L"explicit", WStrFormat(L"%ls", L"explicit")},
        {L"100%", WStrFormat(L"%d%%", 100)},
        {L"1.5", WStrFormat(L"%g", 1.5)},
        {L"ff", WStrFormat(L"%x", 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(StringUtils, FormattedTextsOfAnyLengthComeOutWhole)
{
    for (size_t n : {159u, 160u, 161u, 1000u, 5000u}) {
        std::string narrow(n, 'a');
        std::wstring wide(n, L'b');
        EXPECT_EQ(StrFormat("%s", narrow.c_str()), narrow) << n;
        EXPECT_EQ(WStrFormat(L"%s", wide.c_str()), wide) << n;
    }
    EXPECT_EQ(StrFormat("%d-%s", 7, "x"), "7-x");
}

TEST(StringUtils, NumbersParseAsTheDataExpects)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"42", true, 42}, {"-42", true, -42}, {"0x1f", true, 31}, {"0XFF", true, 255},
        {"0xFFFFFFFF", true, -1}, {"", false, 0}, {"12a", false, 0}, {"-", true, 0}, {"-0x10", false, 0},
        {"x10", false, 0}, {"0x", true, 0}};
    for (const Case& c : cases) {
        int out = 99;
        EXPECT_EQ(StringToInt(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int out = 0;
    EXPECT_TRUE(HexStringToInt("ff", &out));
    EXPECT_EQ(out, 255);
    EXPECT_TRUE(HexStringToInt("FF00", &out));
    EXPECT_EQ(out, 65280);
    EXPECT_TRUE(HexStringToInt("", &out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(HexStringToInt("1G", &out));
    EXPECT_EQ(out, 16);
}

TEST(StringUtils, IntegerListsAndSplitting)
{
    EXPECT_EQ(ParseIntegers("12, -3;x4"), (std::vector<int>{12, -3, 4}));
    EXPECT_EQ(ParseIntegers("1.5"), (std::vector<int>{1, 5}));
    EXPECT_EQ(ParseIntegers("5-2"), (std::vector<int>{5}));
    EXPECT_EQ(ParseIntegers("a-b"), (std::vector<int>{0}));
    EXPECT_EQ(ParseIntegers("--5"), (std::vector<int>{0}));
    EXPECT_EQ(ParseIntegers("99999999999"), (std::vector<int>{2147483647}));
    EXPECT_TRUE(ParseIntegers("abc").empty());
    EXPECT_TRUE(ParseIntegersW(std::wstring{L'1', 0x0410}).empty());
    EXPECT_EQ(IntsToWString({1, -2, 30}), L"1,-2,30");
    EXPECT_EQ(IntsToWString({}), L"");
    EXPECT_EQ(UniqueInts({3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(StringsToInts({L"4", L"", L"x"}), (std::vector<int>{4, 0}));

    EXPECT_EQ(SplitString("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(SplitString(std::string("a,,b,"), std::string(",")), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(SplitString(nullptr, ",").empty());
    EXPECT_EQ(SplitString("abc", ""), (std::vector<std::string>{"abc"}));
    EXPECT_TRUE(SplitString(std::string("abc"), std::string()).empty());
    EXPECT_EQ(SplitWString(L":a:", L":"), (std::vector<std::wstring>{L"a"}));
    EXPECT_EQ(StrFindNoCase("NVIDIA GeForce", "geforce"), 7);
    EXPECT_EQ(StrFindNoCase("abc", "abcd"), -1);
    EXPECT_EQ(StrFindNoCase("", ""), -1);
}

TEST(StringUtils, Utf8AtThePlatformEdge)
{
    std::wstring text{L'a', 0xE9, 0x20AC, 0x1F600};
    EXPECT_EQ(WStringToUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWString(WStringToUtf8(text)), text);
    EXPECT_EQ(Utf8ToWString("\xC3"), std::wstring(1, 0xFFFD));
    EXPECT_EQ(Utf8ToWString("\xC0\x80" "b"), (std::wstring{0xFFFD, 0xFFFD, L'b'}));
}

} // namespace
} // namespace Brio
