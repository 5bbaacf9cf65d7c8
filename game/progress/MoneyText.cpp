// Written digit by digit from whole cents, so neither the locale's decimal point nor a
// float's last bits show in the text.
#include "game/progress/MoneyText.h"

#include <cmath>

namespace Brio {

std::wstring FormatMoney(double amount)
{
    if (!std::isfinite(amount))
        amount = 0.0;
    // Beyond this the cents no longer fit in 64 bits; no purse in the game comes near.
    constexpr double kLargest = 1e15;
    const double size = std::fmin(std::fabs(amount), kLargest);
    const long long cents = std::llround(size * 100.0);
    std::wstring text = amount < 0.0 && cents > 0 ? L"-$" : L"$";
    text += std::to_wstring(cents / 100);
    text += L'.';
    text += static_cast<wchar_t>(L'0' + cents % 100 / 10);
    text += static_cast<wchar_t>(L'0' + cents % 10);
    return text;
}

} // namespace Brio
