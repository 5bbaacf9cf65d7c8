#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <limits>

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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename T>
bool ReadWhole(const TiXmlElement* element, const char* name, T& out, bool& bad)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    if (!ParseStrictNumber(text, out)) {
        bad = true;
        return false;
    }
    return true;
}

} // namespace

bool ParseStrictNumber(std::string_view text, int& out)
{
    text = Trimmed(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hex)
        text.remove_prefix(2);
    // A second sign ("--1", "0x-1") is no number.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    long long wide = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), wide, hex ? 16 : 10);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    if (negative)
        wide = -wide;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

bool ParseStrictNumber(std::string_view text, double& out)
{
    text = Trimmed(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

bool ParseStrictNumber(std::string_view text, float& out)
{
    double value = 0.0;
    if (!ParseStrictNumber(text, value) || !std::isfinite(static_cast<float>(value)))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool ParseStrictNumberList(std::string_view text, std::vector<int>& out)
{
    std::vector<int> numbers;
    const auto separator = [](char c) { return IsBlank(c) || c == ','; };
    size_t at = 0;
    while (at < text.size()) {
        if (separator(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !separator(text[end]))
            ++end;
        int value = 0;
        if (!ParseStrictNumber(text.substr(at, end - at), value))
            return false;
        numbers.push_back(value);
        at = end;
    }
    out = std::move(numbers);
    return true;
}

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
