// The win rule over day results, and the formatter that label texts from data go
// through.
#include "game/screen/LevelResult.h"
#include "game/screen/SafeFormat.h"
#include "game/screen/ScreenFiles.h"

#include <gtest/gtest.h>

using namespace Brio;

TEST(LevelResult, WinRule)
{
    struct Case { float earned, tips, lost, closing; float goal; bool replay; float stored; bool won; float net; };
    const Case cases[] = {
        {100, 0, 0, 0, 100, false, 0, true, 100},   // equality reaches the goal
        {0, 0, 0, 0, 0, false, 0, false, 0},        // no net money never wins, goal 0 or not
        {50, 10, 70, 0, 0, false, 0, false, 0},     // losses over income net 0, not negative
        {50, 10, 0, 0, 0, false, 0, true, 60},      // goal 0: any positive net
        {90, 0, 0, 0, 99.6f, false, 0, false, 90},
        {120, 0, 0, 0, 0, true, 120, false, 120},   // a replay must beat, not equal
        {121, 0, 0, 0, 9999, true, 120, true, 121}, // ... and ignores the goal
        {100, 20, 10, 10, 100, false, 0, true, 100},
    };
    for (const Case& c : cases) {
        LevelResult result;
        result.Compute(c.earned, c.tips, c.lost, c.closing);
        LevelResult stored;
        stored.net = c.stored;
        EXPECT_FLOAT_EQ(result.net, c.net) << c.earned;
        EXPECT_FLOAT_EQ(result.total, c.net) << c.earned;
        EXPECT_EQ(IsDayWon(result, c.replay, stored, c.goal), c.won) << c.earned << " goal " << c.goal;
    }
    LevelResult notComputed;
    notComputed.net = 500;
    EXPECT_FALSE(notComputed.ReachesGoal(1));
}

TEST(SafeFormat, FillsOnlyTheExpectedConversion)
{
    struct Case { const wchar_t* format; std::wstring expected; };
    const Case money[] = {
        {L"$%.2f", L"$12.50"},
        {L"%g", L"12.5"},
        {L"%%%5.1f%%", L"% 12.5%"},
        {L"no number", L"no number"},
        {L"%s and %n", L"%s and %n"},         // wrong kinds are shown as written
        {L"%f %f", L"12.500000 %f"},          // a second conversion is not read
        {L"%*f", L"%*f"},                     // no width from the argument list
        {L"%999999f", L"%999999f"},           // no huge widths
        {L"%d", L"%d"},
        {L"100%", L"100%"},
        {L"%lf", L"%lf"},
    };
    for (const Case& c : money)
        EXPECT_EQ(FormatDataNumber(c.format, 12.5), c.expected) << c.format;

    const Case count[] = {
        {L"%d served", L"7 served"},
        {L"%03i", L"007"},
        {L"%f %d %d", L"%f 7 %d"},
        {L"%s%s%s%s", L"%s%s%s%s"},
    };
    for (const Case& c : count)
        EXPECT_EQ(FormatDataInt(c.format, 7), c.expected) << c.format;
}

// A loss reads as money does everywhere else: the minus sign in front of the dollar.
TEST(SafeFormat, MoneyPutsTheSignOfALossInFront)
{
    struct Case { const wchar_t* format; double amount; std::wstring expected; };
    const Case cases[] = {
        {L"$%.2f", 12.5, L"$12.50"},
        {L"$%.2f", -50.9, L"-$50.90"},
        {L"$%.2f", -0.001, L"$0.00"}, // rounds to nothing: no sign
        {L"$%.2f", 0.0, L"$0.00"},
        {L"Cash: $%.2f", -3.5, L"-Cash: $3.50"},
        {L"%g", -2.0, L"-2"},
        {L"no number", -1.0, L"no number"},
        {L"%s", -1.0, L"%s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDataMoney(c.format, c.amount), c.expected) << c.format << " " << c.amount;
}

TEST(DataPaths, AreNormalisedAndKeptInsideTheDataFolder)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"Data\\Resources\\Screens\\Bakery\\", "Data/Resources/Screens/Bakery/"},
        {"Data/Resources/Screens/Bakery//layout.xml", "Data/Resources/Screens/Bakery/layout.xml"},
        {"Data/../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"\\\\server\\share", ""},
        {"C:\\Windows", ""},
        {"Data/..hidden/file", "Data/..hidden/file"},
        {"Data/...", "Data/..."},
        {"Data\\..", ""},
        {"Data//..//x", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseDataPath(c.in), c.out) << c.in;
}
