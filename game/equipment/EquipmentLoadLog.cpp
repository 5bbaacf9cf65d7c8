#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstring>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <sstream>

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

bool ReadCheckedInt(const TiXmlElement* element, const char* name, int& out)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return true;
    // Hexadecimal "0x" numbers are whole numbers too; a leading 0 is no octal mark.
    const char* digits = text;
    while (*digits == ' ' || *digits == '-' || *digits == '+')
        ++digits;
    const int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, base);
    while (end && *end == ' ')
        ++end;
    if (end == text || !end || *end || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" is not a whole number");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ReadCheckedDuration(const TiXmlElement* element, const char* name, float& out)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return true;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    const bool read = !stream.fail() && (stream >> std::ws).eof();
    if (!read || !std::isfinite(value) || value < 0.0 || value > 1e9) {
        NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" is not a number of seconds");
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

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
    const auto result = std::from_chars(text, end, value);
    bool finite = true;
    if constexpr (std::is_floating_point_v<T>)
        finite = std::isfinite(value);
    if (text == end || result.ec != std::errc() || result.ptr != end || !finite) {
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

} // namespace Brio
