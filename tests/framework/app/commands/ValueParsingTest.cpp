#include "framework/app/commands/ValueParsing.h"

#include <gtest/gtest.h>

#include <climits>

namespace Brio {
namespace {

TEST(ValueParsing, IntegersFromDecimalAndHexText)
{
    struct Case
    {
        const wchar_t* text;
        int parseInt;
        int parseIntOr7;
    };
    const Case cases[] = {
        {L"", 0, 7},
        {L"0x1F", 31, 0},
        {L"  42abc", 42, 42},
        {L"word", 0, 7},
        {L"10x", 16, 10}, // holds "0x", so it is read as hexadecimal from its start
        {L"-12z", -12, -12},
        {L"+5", 5, 5},
        {L"0xFF000000", static_cast<int>(0xFF000000u), 0},
        {L"0xffffffff", -1, 0},
        {L"-0x10", -16, 0},
        {L"0x00000000FF", 255, 0},
        {L"0x100000000", 0, 0}, // more than 32 bits: refused
        {L"0x123456789abcdef0123", 0, 0},
        {L"0x", 0, 0},
        {L"0XFF", 0, 0}, // only "0x" marks hexadecimal
        {L"0x1F\u0141", 31, 0}, // a wide character whose low byte is 'A' is no digit
        {L"2147483647", INT_MAX, INT_MAX},
        {L"2147483648", INT_MAX, 7},
        {L"-2147483648", INT_MIN, INT_MIN},
        {L"-99999999999999999999999", INT_MIN, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.parseInt) << c.text;
        EXPECT_EQ(ParseIntOr(c.text, 7), c.parseIntOr7) << c.text;
    }
    EXPECT_EQ(ParseIntOrZero(L"x"), 0);
    EXPECT_EQ(ParseUIntOrZero(L"4294967295"), 4294967295u);
    EXPECT_EQ(ParseUIntOrZero(L"4294967296"), 0u);
    EXPECT_EQ(ParseUIntOrZero(L"-1"), 0u);
    EXPECT_EQ(ParseDecimalInt(L"0x10"), 0);
}

TEST(ValueParsing, FloatsAndBools)
{
    EXPECT_FLOAT_EQ(ParseFloat(L" 2.5e1x"), 25.0f);
    EXPECT_FLOAT_EQ(ParseFloat(L"-.5"), -0.5f);
    EXPECT_FLOAT_EQ(ParseFloat(L"abc"), 0.0f);
    EXPECT_FLOAT_EQ(ParseFloat(L"1e999"), 0.0f);
    EXPECT_FLOAT_EQ(ParseFloat(L""), 0.0f);
    EXPECT_DOUBLE_EQ(ParseDouble(L"0.1"), 0.1);
    EXPECT_DOUBLE_EQ(ParseDouble(L"1e999"), 0.0);

    EXPECT_TRUE(ParseBool(L"True"));
    EXPECT_TRUE(ParseBool(L"tRUE"));
    EXPECT_FALSE(ParseBool(L" true"));
    EXPECT_FALSE(ParseBool(L"1"));
    EXPECT_FALSE(ParseBool(L"yes"));
    EXPECT_FALSE(ParseBool(L""));
}

} // namespace
} // namespace Brio
