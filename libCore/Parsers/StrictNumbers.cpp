// Strict and bounded numbers of data files.
#include "libCore/Parsers/StrictNumbers.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Brio {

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

namespace {

std::wstring NumberText(int value) { return std::to_wstring(value); }

std::wstring NumberText(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return StringToWString(text);
}

bool ParseDataNumber(const char* text, int& out) { return ParseStrictNumber(text, out); }

// A float of data may be written as a whole number in hexadecimal too.
bool ParseDataNumber(const char* text, float& out)
{
    int whole = 0;
    if (ParseStrictNumber(text, out))
        return true;
    if (!ParseStrictNumber(text, whole))
        return false;
    out = static_cast<float>(whole);
    return true;
}

template <typename T>
bool ReadBounded(const TiXmlElement* element, const char* name, T& out, T low, T high, const std::wstring& file)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return true;
    T value{};
    if (ParseDataNumber(text, value) && value >= low && value <= high) {
        out = value;
        return true;
    }
    std::wstring where = file;
    if (where.empty())
        if (const TiXmlDocument* document = element->GetDocument())
            where = StringToWString(document->ValueStr());
    OutputDebugStrF(L"%ls, line %d: %ls: \"%ls\" is not a number from %ls to %ls (\"%ls\"); %ls kept\n",
        where.empty() ? L"(data)" : where.c_str(), element->Row(), StringToWString(element->ValueStr()).c_str(),
        StringToWString(name).c_str(), NumberText(low).c_str(), NumberText(high).c_str(),
        StringToWString(text).c_str(), NumberText(out).c_str());
    return false;
}

} // namespace

bool ReadBoundedXmlNumber(const TiXmlElement* element, const char* name, int& out, int low, int high,
    const std::wstring& file)
{
    return ReadBounded(element, name, out, low, high, file);
}

bool ReadBoundedXmlNumber(const TiXmlElement* element, const char* name, float& out, float low, float high,
    const std::wstring& file)
{
    return ReadBounded(element, name, out, low, high, file);
}

} // namespace Brio
