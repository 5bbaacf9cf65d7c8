#pragma once
// Texts from data (label layouts, localised headers) used as printf formats: only
// the one conversion the caller expects is filled in; any other conversion, a second
// one, a width from an argument or "%n" is shown as written, so a hostile text can
// neither read missing arguments nor write through them.

#include <string>

namespace Brio {

// One floating-point conversion (%f %g %e %a, upper case too, with flags, width and
// precision); "%%" gives "%".
std::wstring FormatDataNumber(const std::wstring& format, double value);
// One integer conversion (%d %i %u %x %X %o).
std::wstring FormatDataInt(const std::wstring& format, long long value);
// An amount of money through a data format as FormatMoney writes it: the format gets the
// amount's size and a loss puts "-" in front of the whole text ("$%.2f" gives "-$3.50",
// not "$-3.50"); a loss that the format rounds to nothing has no sign.
std::wstring FormatDataMoney(const std::wstring& format, double amount);

} // namespace Brio
