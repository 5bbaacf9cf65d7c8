#include "libCore/ValueHelpers.h"

#include "framework/app/BrioAppBase.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Brio {
namespace {

TEST(ValueHelpers, ClampIntHoldsAValueAndLetsTheLowerBoundWinWhenTheyCross)
{
    const struct { int value, low, high, expected; } cases[] = {
        {5, 0, 10, 5}, {-3, 0, 10, 0}, {12, 0, 10, 10}, {4, 8, 2, 8}, {0, 8, 2, 8}, {9, 8, 2, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClampInt(c.value, c.low, c.high), c.expected) << c.value << " in " << c.low << ".." << c.high;
}

TEST(ValueHelpers, ValuesToText)
{
    EXPECT_EQ(IntToWString(-5), L"-5");
    EXPECT_EQ(IntToWString(INT_MIN), L"-2147483648");
    EXPECT_EQ(LongToWString(LONG_MIN), L"-9223372036854775808");
    EXPECT_EQ(FloatToWString(-1.0f), L"-1.00");
    EXPECT_EQ(FloatToWString(0.125f).size(), 4u);
    EXPECT_EQ(DoubleToWString(2.345678), L"2.35");
    EXPECT_EQ(DoubleToWString(std::numeric_limits<double>::max()).size(), 312u); // 309 digits, no overflow
    EXPECT_EQ(CharToWString(L'\u00e9'), L"\u00e9");
    EXPECT_EQ(BoolToWString(true), L"true");
    EXPECT_EQ(BoolToWString(false), L"false");
}

TEST(ValueHelpers, RoundingSendsHalvesDifferentWaysForFloatsAndDoubles)
{
    struct Case
    {
        double value;
        int roundFloat, roundDouble;
    };
    const Case cases[] = {
        {2.5, 3, 2}, {-2.5, -3, -2}, {2.51, 3, 3}, {2.49, 2, 2}, {-0.4, 0, 0}, {0.0, 0, 0},
        {1e12, INT_MAX, INT_MAX}, {-1e12, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundFloat(static_cast<float>(c.value)), c.roundFloat) << c.value;
        EXPECT_EQ(RoundDouble(c.value), c.roundDouble) << c.value;
    }
    EXPECT_EQ(RoundFloat(std::nanf("")), 0);
    EXPECT_EQ(RoundDoubleWhole(2.5), 2.0);
    EXPECT_EQ(RoundDoubleWhole(-7.75), -8.0);
    EXPECT_EQ(RoundDoubleWhole(1e30), 9223372036854775808.0);
    EXPECT_EQ(RoundDoubleWhole(std::nan("")), 0.0);
}

TEST(ValueHelpers, ColourConversions)
{
    Color color(300, -4, 128, 255);
    EXPECT_TRUE(ClampColor(color));
    EXPECT_EQ(color, Color(255, 0, 128, 255));
    EXPECT_FALSE(ClampColor(color));

    EXPECT_EQ(ClampedColorFromFloats({300.0f, -4.0f, 127.9f, 255.0f}), Color(255, 0, 127, 255));
    EXPECT_EQ(ClampedColorFromFloats({std::nanf(""), 1.0f, 2.0f, 3.0f}), Color(0, 1, 2, 3));
    EXPECT_EQ(FloatsFromPackedColor(0x80FF0000u), (FloatColor4{255.0f, 0.0f, 0.0f, 128.0f}));
    EXPECT_EQ(FloatsFromColor(Color(1, 2, 3, 4)), (FloatColor4{1.0f, 2.0f, 3.0f, 4.0f}));

    FloatColor4 values{-1.0f, 0.5f, 2.0f, 1.0f};
    ClampFloats4(values, 0.0f, 1.0f);
    EXPECT_EQ(values, (FloatColor4{0.0f, 0.5f, 1.0f, 1.0f}));

    // Scaled to unit length first: (1, 0, 0, 1) becomes (0.707, 0, 0, 0.707).
    EXPECT_EQ(PackedColorFromFloats({1.0f, 0.0f, 0.0f, 1.0f}), 0xB4B40000u);
    EXPECT_EQ(PackedColorFromFloats({0.0f, 0.0f, 1.0f, 0.0f}), 0x000000FFu);
    EXPECT_EQ(PackedColorFromFloats({0.0f, 0.0f, 0.0f, 0.0f}), 0u);
    EXPECT_EQ(PackedColorFromFloats({-1.0f, 0.0f, 0.0f, 0.0f}), 0u);
}

TEST(ValueHelpers, AnglesInDegrees)
{
    EXPECT_NEAR(VectorAngleDegrees(FloatPoint(0, 1)), 90.0f, 1e-4);
    EXPECT_NEAR(VectorAngleDegrees(FloatPoint(0, -1)), -90.0f, 1e-4);
    EXPECT_NEAR(VectorAngleDegrees(FloatPoint(-1, 0)), 180.0f, 1e-4);
    EXPECT_NEAR(VectorAngleDegrees(FloatPoint(3, 3)), 45.0f, 1e-4);
    EXPECT_EQ(VectorAngleDegrees(FloatPoint(0, 0)), 0.0f);

    FloatPoint turned = RotateVectorDegrees(FloatPoint(1, 0), 90.0f);
    EXPECT_NEAR(turned.mX, 0.0f, 1e-5);
    EXPECT_NEAR(turned.mY, 1.0f, 1e-5);
    turned = RotateVectorDegrees(FloatPoint(1, 0), 0.0f);
    EXPECT_EQ(turned, FloatPoint(-1.0f, 0.0f)); // x mirrored

    struct Case
    {
        float angle, wrapped;
        bool changed;
    };
    const Case cases[] = {
        {360.0f, 360.0f, false}, {-360.0f, -360.0f, false}, {90.0f, 90.0f, false}, {360.5f, 0.5f, true},
        {725.5f, 5.5f, true}, {-370.0f, -10.0f, true}, {-720.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        float angle = c.angle;
        EXPECT_EQ(WrapAngle360(angle), c.changed) << c.angle;
        EXPECT_FLOAT_EQ(angle, c.wrapped) << c.angle;
    }
    float huge = 3e38f;
    EXPECT_TRUE(WrapAngle360(huge));
    EXPECT_LT(std::fabs(huge), 360.0f);
    float infinite = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(WrapAngle360(infinite));
}

// The one stepping walk of the dialog mover, the dialog scale and the label and
// image size effects: the last step that fits is taken, then it reports arrival.
TEST(ValueHelpers, MoveTowardsMovesAlongTheLineUntilTheRestFitsInOneStep)
{
    FloatPoint p(0, 0);
    const FloatPoint target(3, 4); // 5 away
    int steps = 0;
    while (!MoveTowards(p, target, 2.5f))
        ++steps;
    EXPECT_EQ(steps, 1); // 2.5 < 5 moves; then 2.5 <= 2.5 is arrival, without moving
    EXPECT_FLOAT_EQ(p.mX, 1.5f);
    EXPECT_FLOAT_EQ(p.mY, 2.0f);
    FloatPoint there = target;
    EXPECT_TRUE(MoveTowards(there, target, 0.0f));
    FloatPoint lost(0, 0);
    EXPECT_TRUE(MoveTowards(lost, FloatPoint(NAN, 0), 1.0f));
    EXPECT_EQ(lost, FloatPoint(0, 0));
}

TEST(ValueHelpers, FileExtensionsAndFloatLists)
{
    EXPECT_EQ(GetFileExtension(L"file.tar.gz"), L".gz");
    EXPECT_EQ(GetFileExtension(L"images\\a.b\\file"), L"");
    EXPECT_EQ(GetFileExtension(L"images/a.b/file.png"), L".png");
    EXPECT_EQ(GetFileExtension(L"noext"), L"");
    EXPECT_EQ(RemoveFileExtension(L"dir.d/file.tar.gz"), L"dir.d/file.tar");
    EXPECT_EQ(RemoveFileExtension(L"dir.d/file"), L"dir.d/file");

    std::vector<float> values;
    EXPECT_EQ(SplitFloatTokens(values, L" 1.5, x,,-2 ", L" ,"), 3);
    EXPECT_EQ(values, (std::vector<float>{1.5f, 0.0f, -2.0f}));
}

TEST(ValueHelpers, MousePositionIsTheWidgetManagersLast)
{
    EXPECT_EQ(GetMousePos(), IntPoint(0, 0)); // no application yet
    BrioAppBase app;
    app.mWidgetManager->MouseMove(120, 45);
    EXPECT_EQ(GetMousePos(), IntPoint(120, 45));
    EXPECT_EQ(GetMousePosF(), FloatPoint(120.0f, 45.0f));
}

TEST(ValueHelpers, RandomNumbersFollowTheirOwnSequence)
{
    SetRandomState(0);
    EXPECT_EQ(RandomIntBetween(0, 9), 8);
    EXPECT_EQ(GetRandomState(), 2531011u);
    RandomIntBetween(0, 9);
    EXPECT_EQ(GetRandomState(), 505908858u);
    EXPECT_EQ(RandomIntBetween(5, 5), 5); // empty ranges leave the state alone
    EXPECT_EQ(RandomIntBetween(7, 3), 7);
    EXPECT_EQ(RandomFloatBetween(1.0f, 1.0f), 1.0f);
    EXPECT_EQ(GetRandomState(), 505908858u);
    // The whole int range has no modulus: the raw value comes back, nothing divides by 0.
    SetRandomState(0);
    const int raw = RandomIntBetween(INT_MIN, INT_MAX);
    EXPECT_EQ(static_cast<uint32_t>(raw), (2531011u >> 15) ^ 2531011u);
    for (int i = 0; i < 1000; ++i) {
        const float f = RandomFloatBetween(-50.0f, 50.0f);
        ASSERT_GE(f, -50.0f);
        ASSERT_LE(f, 50.0f);
    }
}

TEST(ValueHelpers, ParsingAndFormattingSingleValues)
{
    EXPECT_EQ(ParseIntWithDefault(L"12abc", 7), 12);
    EXPECT_EQ(ParseIntWithDefault(L"abc", 7), 7);
    EXPECT_EQ(ParseFloatWithDefault(L"2.5", 0.0f), 2.5f);
    EXPECT_EQ(Sign(-3.0), -1);
    EXPECT_EQ(Sign(0.0), 0);
    EXPECT_EQ(FormatToString(L"%03d", 7), L"007");
    EXPECT_EQ(FormatToString(L"%.1f", 2.25), L"2.2");
    EXPECT_EQ(FormatToString(L"%0300d", 1).size(), 127u); // bounded
    EXPECT_EQ(NormalizeColorVector(FloatColor4{0, 0, 0, 0}), (FloatColor4{0, 0, 0, 0}));
}

} // namespace
} // namespace Brio
