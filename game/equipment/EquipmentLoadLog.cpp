#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Brio {

namespace {
thread_local const std::wstring* tPath = nullptr;
thread_local int tIssues = 0;
} // namespace

EquipmentLoadScope::EquipmentLoadScope(const std::wstring& path) : mPrevious(tPath), mPath(path)
{
    tPath = &mPath;
}

EquipmentLoadScope::~EquipmentLoadScope() { tPath = mPrevious; }

void NoteEquipmentIssue(const TiXmlElement* element, const std::wstring& cause)
{
    ++tIssues;
    const std::wstring file = tPath ? *tPath : std::wstring(L"(equipment description)");
    const std::wstring name = element ? StringToWString(element->ValueStr()) : std::wstring(L"?");
    const int line = element ? element->Row() : 0;
    OutputDebugStrF(L"%ls, line %d: %ls: %ls\n", file.c_str(), line, name.c_str(), cause.c_str());
}

int GetEquipmentIssueCount() { return tIssues; }

bool IsCommandSafeText(const std::wstring& text) { return text.find_first_of(L",;()") == std::wstring::npos; }

namespace {

template <typename T>
bool ReadWhole(const TiXmlElement* element, const char* name, T& out, bool& bad)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    while (text < end && *text == ' ')
        ++text;
    while (end > text && end[-1] == ' ')
        --end;
    T value{};
    bool read = false;
    if constexpr (std::is_integral_v<T>) {
        // Whole numbers may carry a sign and a "0x" mark; a leading 0 is no octal mark.
        const char* digits = text;
        const bool negative = digits < end && *digits == '-';
        if (digits < end && (*digits == '-' || *digits == '+'))
            ++digits;
        const bool hex = end - digits > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
        long long wide = 0;
        const char* from = hex ? digits + 2 : digits;
        const auto result = std::from_chars(from, end, wide, hex ? 16 : 10);
        if (negative)
            wide = -wide;
        read = from < end && result.ec == std::errc() && result.ptr == end && *from != '-' && *from != '+' &&
               wide >= std::numeric_limits<T>::min() && wide <= std::numeric_limits<T>::max();
        value = static_cast<T>(wide);
    } else {
        const auto result = std::from_chars(text, end, value);
        read = text != end && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
    }
    if (!read) {
        bad = true;
        return false;
    }
    out = value;
    return true;
}

} // namespace

bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, float& out, bool& bad)
{
    return ReadWhole(element, name, out, bad);
}

bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, int& out, bool& bad)
{
    return ReadWhole(element, name, out, bad);
}

bool ReadCheckedInt(const TiXmlElement* element, const char* name, int& out)
{
    bool bad = false;
    if (ReadWhole(element, name, out, bad) || !bad)
        return true;
    NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" is not a whole number");
    return false;
}

bool ReadCheckedDuration(const TiXmlElement* element, const char* name, float& out)
{
    bool bad = false;
    float value = 0.0f;
    if (!ReadWhole(element, name, value, bad)) {
        if (!bad)
            return true;
    } else if (value >= 0.0f && value <= 1e9f) {
        out = value;
        return true;
    }
    NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" is not a number of seconds");
    return false;
}

} // namespace Brio
