#pragma once
// Command formats that come from data ("show_dlg(%s)" in a trophy's appearance): the
// first "%s" takes the value and everything else stays as written, other "%" sequences
// included, so a format from a file never reaches printf.

#include <string>

namespace Brio {

std::wstring FormatCommandText(const std::wstring& format, const std::wstring& value);

} // namespace Brio
