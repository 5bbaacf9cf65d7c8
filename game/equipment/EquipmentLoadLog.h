#pragma once
// Messages about a station description that loads with a fault (an unknown image id,
// a frame past the cels, a name that would break a command). The template reader
// opens a scope naming the file, so each message names file, line and element.

#include "framework/graphics/Point.h"
#include "libCore/Parsers/StrictNumbers.h"

#include <string>

class TiXmlElement;

namespace Brio {

class EquipmentLoadScope
{
public:
    explicit EquipmentLoadScope(const std::wstring& path);
    ~EquipmentLoadScope();
    EquipmentLoadScope(const EquipmentLoadScope&) = delete;
    EquipmentLoadScope& operator=(const EquipmentLoadScope&) = delete;

private:
    const std::wstring* mPrevious;
    std::wstring mPath;
};

// Logs "<file>, line <n>: <element>: <cause>" (the file of the innermost scope).
void NoteEquipmentIssue(const TiXmlElement* element, const std::wstring& cause);
// How many messages were logged on this thread so far (tests compare counts).
int GetEquipmentIssueCount();
// Strict readers of a kind's own numbers: an absent attribute leaves `out` and answers
// true; one that is not a whole number (or not a finite number, or a negative one for
// durations) is noted with the element and answers false.
bool ReadCheckedInt(const TiXmlElement* element, const char* name, int& out);
bool ReadCheckedDuration(const TiXmlElement* element, const char* name, float& out);
// Numbers of a station's parts from `low` to `high`, named with the scope's file, element
// and attribute when not; an absent one leaves `out` (true), a bad one too (false).
bool ReadEquipmentNumber(const TiXmlElement* element, const char* name, int& out, int low, int high);
bool ReadEquipmentNumber(const TiXmlElement* element, const char* name, float& out, float low, float high);
// A part's place or offset, "x" and "y" a million either way at most (one that is not
// stays 0); false, `out` unchanged, for no element.
constexpr int kEquipmentPlace = 1000000;
bool ReadEquipmentXY(const TiXmlElement* element, IntPoint& out);
// Text that may stand as one argument of a command: none of ",;()".
bool IsCommandSafeText(const std::wstring& text);

} // namespace Brio
