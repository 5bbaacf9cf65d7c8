#include "framework/app/commands/ValueParsing.h"

#include "framework/app/StringUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <locale>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace Brio {

namespace {

// The rules below read wide text and narrow text alike: a narrow byte stands for the
// character of its unsigned value, and every test here is on ASCII.
template <class C> bool IsSpace(C c) { return c == C(' ') || (c >= C('\t') && c <= C('\r')); }
template <class C> bool IsDigit(C c) { return c >= C('0') && c <= C('9'); }

// The value of each byte as a hexadecimal digit, -1 for any other: one look-up a digit.
constexpr std::array<int8_t, 256> kHexDigits = [] {
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<size_t>(c)] = c >= '0' && c <= '9' ? static_cast<int8_t>(c - '0')
            : c >= 'a' && c <= 'f'                           ? static_cast<int8_t>(c - 'a' + 10)
            : c >= 'A' && c <= 'F'                           ? static_cast<int8_t>(c - 'A' + 10)
                                                             : int8_t(-1);
    return table;
}();

template <class C> int HexValue(C c)
{
    using Unit = std::make_unsigned_t<C>;
    const Unit u = static_cast<Unit>(c);
    return u < 256 ? kHexDigits[u] : -1;
}

template <class C> size_t SkipSpace(std::basic_string_view<C> text, size_t i)
{
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    return i;
}

// Two's-complement reading of a 32-bit pattern, written so that no conversion is
// implementation-defined.
int FromBits(uint32_t bits)
{
    if (bits <= static_cast<uint32_t>(INT_MAX))
        return static_cast<int>(bits);
    return -static_cast<int>(~bits) - 1;
}

// Optional sign and decimal digits from position i. The magnitude is capped just above
// the int range so that long texts cannot overflow it.
struct Decimal
{
    bool digits = false;
    bool negative = false;
    uint64_t magnitude = 0;
};

template <class C> Decimal ReadDecimal(std::basic_string_view<C> text, size_t i)
{
    Decimal d;
    i = SkipSpace(text, i);
    if (i < text.size() && (text[i] == C('+') || text[i] == C('-'))) {
        d.negative = text[i] == C('-');
        ++i;
    }
    constexpr uint64_t cap = uint64_t(1) << 32;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        d.digits = true;
        if (d.magnitude < cap)
            d.magnitude = d.magnitude * 10 + static_cast<uint64_t>(text[i] - C('0'));
    }
    return d;
}

bool FitsInt(const Decimal& d)
{
    return d.negative ? d.magnitude <= uint64_t(INT_MAX) + 1 : d.magnitude <= uint64_t(INT_MAX);
}

int DecimalToInt(const Decimal& d)
{
    if (!FitsInt(d))
        return d.negative ? INT_MIN : INT_MAX;
    return d.negative ? FromBits(0u - static_cast<uint32_t>(d.magnitude)) : static_cast<int>(d.magnitude);
}

// The usual number of the data, at most nine digits, read without the general path's
// overflow guard; false when the text needs that path (no digits count as read).
template <class C> bool ShortDecimal(std::basic_string_view<C> text, Decimal& d)
{
    size_t i = SkipSpace(text, 0);
    if (i < text.size() && (text[i] == C('+') || text[i] == C('-'))) {
        d.negative = text[i] == C('-');
        ++i;
    }
    const size_t first = i, last = std::min(text.size(), first + 9);
    uint32_t value = 0;
    for (; i < last && IsDigit(text[i]); ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - C('0'));
    if (i == last && i < text.size() && IsDigit(text[i]))
        return false;
    d.digits = i > first;
    d.magnitude = value;
    return true;
}

template <class C> Decimal DecimalOf(std::basic_string_view<C> text)
{
    Decimal d;
    return ShortDecimal(text, d) ? d : ReadDecimal(text, 0);
}

template <class C> int ParseIntOf(std::basic_string_view<C> text)
{
    if (text.empty())
        return 0;
    bool hex = false;
    for (size_t i = 1; i < text.size() && !hex; ++i)
        hex = text[i] == C('x') && text[i - 1] == C('0');
    if (!hex)
        return DecimalToInt(DecimalOf(text));

    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == C('+') || text[i] == C('-'))) {
        negative = text[i] == C('-');
        ++i;
    }
    if (i + 1 < text.size() && text[i] == C('0') && (text[i + 1] == C('x') || text[i + 1] == C('X')))
        i += 2;
    uint32_t value = 0;
    int significant = 0;
    for (int digit; i < text.size() && (digit = HexValue(text[i])) >= 0; ++i) {
        if (value == 0 && digit == 0)
            continue;
        if (++significant > 8)
            return 0;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return FromBits(negative ? 0u - value : value);
}

template <class C> int ParseIntOrOf(std::basic_string_view<C> text, int fallback)
{
    Decimal d = DecimalOf(text);
    if (!d.digits || !FitsInt(d))
        return fallback;
    return DecimalToInt(d);
}

template <class T> T StreamNumber(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    return in.fail() ? T(0) : value;
}

// The stream's reading of narrow text without the stream: std::from_chars reads the
// same decimal mantissa and exponent (trailing text ignored) and rounds correctly, as
// the stream's strtod does. What the stream settles its own way goes to it: no digits
// (from_chars would take "inf" and "nan"), an exponent without digits, which the
// stream refuses, and overflow or subnormal results.
template <class T> T NumberOf(std::string_view text)
{
    size_t i = SkipSpace(text, 0);
    const bool plus = i < text.size() && text[i] == '+';
    if (plus)
        ++i; // from_chars takes no '+'
    size_t first = i < text.size() && text[i] == '-' && !plus ? i + 1 : i;
    if (first < text.size() && (IsDigit(text[first]) || text[first] == '.')) {
        T result{};
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data() + i, end, result);
        if (error == std::errc() && (stop == end || (*stop != 'e' && *stop != 'E')) &&
            (std::isnormal(result) || result == 0))
            return result;
    }
    return StreamNumber<T>(StringToWString(std::string(text)));
}

template <class C> bool IsTrueText(std::basic_string_view<C> text)
{
    if (text.size() != 4)
        return false;
    const char* word = "TRUE";
    for (size_t i = 0; i < 4; ++i)
        if (text[i] != C(word[i]) && text[i] != C(word[i] - 'A' + 'a'))
            return false;
    return true;
}

} // namespace

int ParseDecimalInt(const std::wstring& text) { return DecimalToInt(ReadDecimal(std::wstring_view(text), 0)); }

int ParseInt(const std::wstring& text) { return ParseIntOf(std::wstring_view(text)); }
int ParseInt(std::string_view text) { return ParseIntOf(text); }

int ParseIntOr(const std::wstring& text, int fallback) { return ParseIntOrOf(std::wstring_view(text), fallback); }
int ParseIntOr(std::string_view text, int fallback) { return ParseIntOrOf(text, fallback); }

int ParseIntOrZero(const std::wstring& text) { return ParseIntOr(text, 0); }

unsigned int ParseUIntOrZero(const std::wstring& text)
{
    // A minus sign is refused rather than wrapped round to a huge count.
    Decimal d = ReadDecimal(std::wstring_view(text), 0);
    if (!d.digits || (d.negative && d.magnitude != 0) || d.magnitude > UINT_MAX)
        return 0;
    return static_cast<unsigned int>(d.magnitude);
}

float ParseFloat(const std::wstring& text) { return StreamNumber<float>(text); }
float ParseFloat(std::string_view text) { return NumberOf<float>(text); }

double ParseDouble(const std::wstring& text) { return StreamNumber<double>(text); }
double ParseDouble(std::string_view text) { return NumberOf<double>(text); }

bool ParseBool(const std::wstring& text) { return !text.empty() && WStringToUpper(text) == L"TRUE"; }
bool ParseBool(std::string_view text) { return IsTrueText(text); }

} // namespace Brio
