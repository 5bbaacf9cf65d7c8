#pragma once
// Text-to-value rules shared by the command arguments and the typed XML readers.
// None of them fails loudly: text that is not a number reads as 0 (or the given
// default), and any text but "true" in some letter case reads as false.

#include <string>
#include <string_view>

namespace Brio {

// Hexadecimal when the text holds "0x" anywhere (read from its start: white space,
// optional sign, optional 0x, hex digits), else a leading decimal number saturated at
// the int limits. Hex numbers wider than 32 bits (more than 8 significant digits) are
// refused and read as 0; the 32-bit pattern is taken as signed, so 0xFF000000 < 0.
int ParseInt(const std::wstring& text);
// A leading decimal number, saturated at the int limits; 0 when there is none.
int ParseDecimalInt(const std::wstring& text);
// A leading decimal int (white space, optional sign, digits); the default when there
// are no digits or the number does not fit. "0x1F" reads as 0.
int ParseIntOr(const std::wstring& text, int fallback);
int ParseIntOrZero(const std::wstring& text);
unsigned int ParseUIntOrZero(const std::wstring& text);
// A leading float or double as the C++ stream extraction reads it in the classic
// locale; 0.0 when there is none or it is out of range.
float ParseFloat(const std::wstring& text);
double ParseDouble(const std::wstring& text);
bool ParseBool(const std::wstring& text);

// The same rules on narrow text, each byte read as the character of its value (the
// widening the data readers apply), without building the wide text.
int ParseInt(std::string_view text);
int ParseIntOr(std::string_view text, int fallback);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBool(std::string_view text);

} // namespace Brio
