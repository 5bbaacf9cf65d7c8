// The guarded formatter for formats that come from data.
#include "game/screen/SafeFormat.h"

#include "framework/app/StringUtils.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <locale>
#include <sstream>

namespace Brio {

namespace {

enum class Kind { Float, Int };

// Formats one conversion (already checked to be plain: flags, digits, '.', and a
// letter) in the C locale.
std::wstring FormatOne(const std::string& conversion, Kind kind, double number, long long integer)
{
    char buffer[512];
    int written = 0;
    // Width and precision are bounded by the caller, so the buffer is large enough.
    if (kind == Kind::Float)
        written = std::snprintf(buffer, sizeof buffer, conversion.c_str(), number);
    else {
        std::string longConversion = conversion;
        longConversion.insert(longConversion.size() - 1, "ll");
        written = std::snprintf(buffer, sizeof buffer, longConversion.c_str(), integer);
    }
    if (written < 0)
        return std::wstring();
    std::string text(buffer, static_cast<size_t>(written) < sizeof buffer ? static_cast<size_t>(written) : sizeof buffer - 1);
    // snprintf follows the global locale; numbers from here are always written with '.'.
    const char point = *std::localeconv()->decimal_point;
    if (point != '.')
        for (char& c : text)
            if (c == point)
                c = '.';
    return StringToWString(text);
}

std::wstring Format(const std::wstring& format, Kind kind, double number, long long integer)
{
    static const std::wstring floatLetters = L"fFgGeEaA";
    static const std::wstring intLetters = L"diuxXo";
    const std::wstring& letters = kind == Kind::Float ? floatLetters : intLetters;

    std::wstring out;
    bool used = false;
    size_t i = 0;
    while (i < format.size()) {
        const wchar_t c = format[i];
        if (c != L'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out.push_back(L'%');
            i += 2;
            continue;
        }
        // Scan one conversion: flags, width, precision, conversion letter.
        size_t j = i + 1;
        std::string conversion = "%";
        while (j < format.size() && std::wstring(L"-+ #0").find(format[j]) != std::wstring::npos)
            conversion.push_back(static_cast<char>(format[j++]));
        size_t digits = 0;
        bool tooWide = false;
        while (j < format.size() && format[j] >= L'0' && format[j] <= L'9') {
            conversion.push_back(static_cast<char>(format[j++]));
            tooWide |= ++digits > 2;
        }
        if (j < format.size() && format[j] == L'.') {
            conversion.push_back('.');
            ++j;
            digits = 0;
            while (j < format.size() && format[j] >= L'0' && format[j] <= L'9') {
                conversion.push_back(static_cast<char>(format[j++]));
                tooWide |= ++digits > 2;
            }
        }
        const bool plain = !used && !tooWide && j < format.size() && letters.find(format[j]) != std::wstring::npos;
        if (!plain) {
            // Not the one expected conversion: shown literally.
            out.push_back(L'%');
            ++i;
            continue;
        }
        conversion.push_back(static_cast<char>(format[j]));
        out += FormatOne(conversion, kind, number, integer);
        used = true;
        i = j + 1;
    }
    return out;
}

} // namespace

std::wstring FormatDataNumber(const std::wstring& format, double value)
{
    return Format(format, Kind::Float, value, 0);
}

std::wstring FormatDataInt(const std::wstring& format, long long value)
{
    return Format(format, Kind::Int, 0.0, value);
}

std::wstring FormatDataMoney(const std::wstring& format, double amount)
{
    const std::wstring size = FormatDataNumber(format, std::fabs(amount));
    if (amount < 0.0 && size != FormatDataNumber(format, 0.0))
        return L"-" + size;
    return size;
}

} // namespace Brio
