#pragma once
// Text helpers shared by every layer. One character model holds throughout: a narrow
// byte and a wide character of the same value 0..255 are the same letter. Widening
// copies bytes; narrowing refuses any character above 255 by returning "".
// Case and white space follow the C locale (ASCII letters only).

#include <cstdarg>
#include <string>
#include <vector>

namespace Brio {

std::wstring StringToWString(const std::string& text);
std::wstring ToWString(const std::string& text);
std::string WStringToString(const std::wstring& text);
std::string ToString(const std::wstring& text);
std::wstring StringToWStringUnescaped(const char* text);
std::wstring StringToWStringUnescaped(const std::string& text);

std::string StringToLower(const std::string& text);
std::string StringToUpper(const std::string& text);
std::wstring WStringToLower(const std::wstring& text);
std::wstring WStringToUpper(const std::wstring& text);
std::string Trim(const std::string& text);
std::wstring WTrim(const std::wstring& text);

int StrFindNoCase(const char* text, const char* pattern);

// printf-style formatting. In the wide forms "%s" and "%c" take wide arguments and
// "%S" / "%C" narrow ones, so format strings from data mean the same on every platform.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VStrFormat(const char* format, va_list args);
std::wstring WStrFormat(const wchar_t* format, ...);
std::wstring VWStrFormat(const wchar_t* format, va_list args);
void OutputDebugStrF(const wchar_t* format, ...);

bool StringToInt(std::string text, int* out);
bool HexStringToInt(const std::string& text, int* out);
std::vector<int> ParseIntegers(const std::string& text);
std::vector<int> ParseIntegersW(const std::wstring& text);
std::vector<int> ParseIntegersCStr(const char* text);
std::vector<int> StringsToIntsNarrow(const std::vector<std::string>& items);
std::vector<int> StringsToInts(const std::vector<std::wstring>& items);
std::wstring IntsToWString(const std::vector<int>& values);
std::vector<int> UniqueInts(std::vector<int> values);

std::vector<std::string> SplitString(const char* text, const char* delimiters);
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters);
std::vector<std::wstring> SplitWString(const std::wstring& text, const std::wstring& delimiters);

// Conversions at the platform edge (window titles, clipboard, file names, fonts),
// where the outside world speaks UTF-8. Invalid sequences become U+FFFD.
std::string WStringToUtf8(const std::wstring& text);
std::wstring Utf8ToWString(const std::string& text);

} // namespace Brio
