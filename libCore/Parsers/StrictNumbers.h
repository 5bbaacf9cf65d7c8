#pragma once
// Numbers of data files read strictly and bounded: the whole text in the C locale, a
// finite value, inside the range the game can use. A number that is not is named with
// its file, line, element and attribute, and the value it would replace stays.
// Depends on TinyXML only.

#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

namespace Brio {

// The one strict reading of a number: the whole text, blanks (spaces, tabs, line ends)
// around it allowed, in the C locale whatever the user's is. A whole number may carry a
// sign and a "0x" mark (a leading 0 is no octal mark) and must fit an int; any other
// number must be finite. False, `out` unchanged, otherwise.
bool ParseStrictNumber(std::string_view text, int& out);
bool ParseStrictNumber(std::string_view text, double& out);
bool ParseStrictNumber(std::string_view text, float& out);
// Whole numbers between blanks and commas (none at all is an empty list); false, `out`
// unchanged, when anything else stands between them.
bool ParseStrictNumberList(std::string_view text, std::vector<int>& out);

// A number attribute read whole in the C locale (spaces around it allowed): false for
// an absent one, and `bad` set for text that is not such a finite number (the plain readers
// take it as 0). `out` changes only on success.
bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, float& out, bool& bad);
bool ReadWholeXmlNumber(const TiXmlElement* element, const char* name, int& out, bool& bad);

// A number attribute of a data file, from `low` to `high`: an absent one leaves `out`
// and is true; one that is not such a number is logged as
// "<file>, line <n>: <element>: "<name>" is not a number from <low> to <high> ("<text>"); ..."
// and leaves `out` (false). The file is the element's document's name when not given.
bool ReadBoundedXmlNumber(const TiXmlElement* element, const char* name, int& out, int low, int high,
    const std::wstring& file = std::wstring());
bool ReadBoundedXmlNumber(const TiXmlElement* element, const char* name, float& out, float low, float high,
    const std::wstring& file = std::wstring());

} // namespace Brio
