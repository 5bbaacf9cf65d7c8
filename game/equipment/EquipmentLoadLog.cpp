#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"

#include <tinyxml.h>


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

bool ReadEquipmentNumber(const TiXmlElement* element, const char* name, int& out, int low, int high)
{
    if (ReadBoundedXmlNumber(element, name, out, low, high, tPath ? *tPath : std::wstring()))
        return true;
    ++tIssues;
    return false;
}

bool ReadEquipmentNumber(const TiXmlElement* element, const char* name, float& out, float low, float high)
{
    if (ReadBoundedXmlNumber(element, name, out, low, high, tPath ? *tPath : std::wstring()))
        return true;
    ++tIssues;
    return false;
}

bool ReadEquipmentXY(const TiXmlElement* element, IntPoint& out)
{
    if (!element)
        return false;
    int x = 0, y = 0;
    ReadEquipmentNumber(element, "x", x, -kEquipmentPlace, kEquipmentPlace);
    ReadEquipmentNumber(element, "y", y, -kEquipmentPlace, kEquipmentPlace);
    out = IntPoint(x, y);
    return true;
}

bool IsCommandSafeText(const std::wstring& text) { return text.find_first_of(L",;()") == std::wstring::npos; }

bool ReadCheckedInt(const TiXmlElement* element, const char* name, int& out)
{
    bool bad = false;
    if (ReadWholeXmlNumber(element, name, out, bad) || !bad)
        return true;
    NoteEquipmentIssue(element, L"\"" + StringToWString(name) + L"\" is not a whole number");
    return false;
}

bool ReadCheckedDuration(const TiXmlElement* element, const char* name, float& out)
{
    bool bad = false;
    float value = 0.0f;
    if (!ReadWholeXmlNumber(element, name, value, bad)) {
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
