#pragma once
// The save document's pieces that belong to a player: the progress-record writer and
// reader ("Settings" and everything under it), and the value formats they share.
//
// Formats: texts are UTF-8 (a file from an older writer that holds other 8-bit bytes is
// read byte by byte); numbers are C-locale text, whole when integer, money and points
// with the shortest digits that read back to the same float, never with an exponent.
// Names that carry data but are not XML names (spaces, a leading digit, non-ASCII) are
// written as <Item name="..."/>, so the file always stays well-formed XML.

#include "game/progress/ProgressRecord.h"

#include <tinyxml.h>

#include <string>

namespace Brio {

std::string SaveTextOut(const std::wstring& text);
std::wstring SaveTextIn(const char* text);
std::string SaveNumber(float value);

// Appends a child that carries `name`; the reader's counterpart is SavedNodeName.
TiXmlElement* AppendNamedChild(TiXmlElement& parent, const std::wstring& name);
// The name a child node carries: an element's name (or its escaped form), a text's
// value; empty for comments and anything else.
std::wstring SavedNodeName(const TiXmlNode& node);

// A list element of one named child per entry, in ascending name order; with no entries
// it is written only when `always` is set.
void WriteNameList(TiXmlElement& parent, const char* element, const std::map<std::wstring, int32_t>& names, bool always);
// Empties `names`, then adds the name of every child node of `list` (when there is one).
void ReadNameList(const TiXmlElement* list, std::map<std::wstring, int32_t>& names);

// Fills `settings` with the record. False when a piece could not be written.
bool WriteProgressRecord(TiXmlElement& settings, const ProgressRecord& record);
// Reads a "Settings" element into `record` (a new record). False, with the reason in
// `error`, when "points", "curLocationID" or "curSubLevelID" is missing. A location or
// day the reader cannot place is left out of the record and named in `lost`.
bool ReadProgressRecord(const TiXmlElement& settings, ProgressRecord& record, std::string* error = nullptr,
    std::string* lost = nullptr);

} // namespace Brio
