// Money as every screen writes it.
#include "game/progress/MoneyText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Brio;

TEST(MoneyText, OneFormatWithTwoDecimals)
{
    struct Case { double amount; const wchar_t* text; };
    const Case cases[] = {
        {10.5, L"$10.50"},
        {0.5, L"$0.50"},
        {14.5f, L"$14.50"},     // a float's last bits do not show
        {0.1f + 0.2f, L"$0.30"},
        {40, L"$40.00"},
        {0, L"$0.00"},
        {-0.0, L"$0.00"},
        {-0.5, L"-$0.50"},
        {-0.004, L"$0.00"},     // a loss that rounds to nothing has no sign
        {2.678, L"$2.68"},      // to the nearest cent
        {0.006, L"$0.01"},
        {1234567.891, L"$1234567.89"},
        {1e300, L"$1000000000000000.00"}, // clamped, not overflowed
        {std::numeric_limits<double>::infinity(), L"$0.00"},
        {std::nan(""), L"$0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
}
