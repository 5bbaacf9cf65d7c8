#include "framework/app/commands/ValueParsing.h"

#include "framework/app/StringUtils.h"

#include <climits>
#include <cstdint>
#include <locale>
#include <sstream>

namespace Brio {

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

size_t SkipSpace(const std::wstring& text, size_t i)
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

Decimal ReadDecimal(const std::wstring& text, size_t i)
{
    Decimal d;
    i = SkipSpace(text, i);
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        d.negative = text[i] == L'-';
        ++i;
    }
    constexpr uint64_t cap = uint64_t(1) << 32;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
        d.digits = true;
        if (d.magnitude < cap)
            d.magnitude = d.magnitude * 10 + static_cast<uint64_t>(text[i] - L'0');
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

template <class T> T StreamNumber(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;
    return in.fail() ? T(0) : value;
}

} // namespace

int ParseDecimalInt(const std::wstring& text) { return DecimalToInt(ReadDecimal(text, 0)); }

int ParseInt(const std::wstring& text)
{
    if (text.empty())
        return 0;
    if (text.find(L"0x") == std::wstring::npos)
        return ParseDecimalInt(text);

    size_t i = SkipSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X'))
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

int ParseIntOr(const std::wstring& text, int fallback)
{
    Decimal d = ReadDecimal(text, 0);
    if (!d.digits || !FitsInt(d))
        return fallback;
    return DecimalToInt(d);
}

int ParseIntOrZero(const std::wstring& text) { return ParseIntOr(text, 0); }

unsigned int ParseUIntOrZero(const std::wstring& text)
{
    // A minus sign is refused rather than wrapped round to a huge count.
    Decimal d = ReadDecimal(text, 0);
    if (!d.digits || (d.negative && d.magnitude != 0) || d.magnitude > UINT_MAX)
        return 0;
    return static_cast<unsigned int>(d.magnitude);
}

float ParseFloat(const std::wstring& text) { return StreamNumber<float>(text); }

double ParseDouble(const std::wstring& text) { return StreamNumber<double>(text); }

bool ParseBool(const std::wstring& text) { return !text.empty() && WStringToUpper(text) == L"TRUE"; }

} // namespace Brio
