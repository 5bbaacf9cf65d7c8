#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <type_traits>
#include <cstring>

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
