#pragma once
// Messages about a station description that loads with a fault (an unknown image id,
// a frame past the cels, a name that would break a command). The template reader
// opens a scope naming the file, so each message names file, line and element.

#include <string>
#include <string_view>
#include <vector>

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
// The one strict reading of a number in a station description: the whole text, blanks
// (spaces, tabs, line ends) around it allowed, in the C locale whatever the user's is.
// A whole number may carry a sign and a "0x" mark (a leading 0 is no octal mark) and
// must fit an int; any other number must be finite. False, `out` unchanged, otherwise.
bool ParseStrictNumber(std::string_view text, int& out);
bool ParseStrictNumber(std::string_view text, double& out);
bool ParseStrictNumber(std::string_view text, float& out);
// Whole numbers between blanks and commas (none at all is an empty list); false, `out`
// unchanged, when anything else stands between them.
bool ParseStrictNumberList(std::string_view text, std::vector<int>& out);

// Strict readers of a kind's own numbers: an absent attribute leaves `out` and answers
// true; one that is not a whole number (or not a finite number, or a negative one for
// durations) is noted with the element and answers false.
bool ReadCheckedInt(const TiXmlElement* element, const char* name, int& out);
bool ReadCheckedDuration(const TiXmlElement* element, const char* name, float& out);
// Text that may stand as one argument of a command: none of ",;()".
bool IsCommandSafeText(const std::wstring& text);

// A number attribute read whole in the C locale (spaces around it allowed): false for
// an absent one, and `bad` set for text that is not such a finite number (the plain readers
// take it as 0). `out` changes only on success.
bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, float& out, bool& bad);
bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, int& out, bool& bad);

} // namespace Brio
