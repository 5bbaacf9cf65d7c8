#pragma once
// Money as the player reads it, on every screen that shows an amount (the day's cash, the
// results, the shop, the save slots, the amounts rising over the counter): a dollar sign
// and two decimals, a loss with its minus sign in front.

#include <string>

namespace Brio {

// "$12.50", "$0.00", "-$0.50"; rounded to the cent, so an amount that rounds to 0 has no
// sign. An amount that is no number (infinite, NaN) is written as "$0.00".
std::wstring FormatMoney(double amount);

} // namespace Brio
