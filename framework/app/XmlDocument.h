#pragma once
// XML documents as the game keeps them: every file is read through the pak layer, so a
// member of "main.pak" and a loose file load alike, and a whole file may be scrambled
// with the pak keystream (the players' save file is). Plus the small helpers the
// loaders and savers use: typed attribute setters and element lookups.

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace Brio {

// Loads `path` into `document` (cleared first). With `unscramble` the whole file is
// unscrambled before parsing, from `state` (four words) or, when null, from the cipher
// state. False when the file cannot be read or does not parse; a parse error is named
// in a debug line with the file, line and column.
bool LoadXmlDocument(const std::wstring& path, TiXmlDocument& document, bool unscramble = false,
    const uint32_t* state = nullptr);
bool LoadXmlDocumentNarrow(const std::string& path, TiXmlDocument& document, bool unscramble = false,
    const uint32_t* state = nullptr);
// The parsing half of the loader, for a file image already in memory (consumed). A text
// whose elements nest deeper than kMaxXmlNesting is refused before parsing (the XML
// library parses each level with a call of its own, so a deep enough file would
// overflow the stack), with a debug line naming the file.
bool ParseXmlDocumentBytes(std::string bytes, TiXmlDocument& document, bool unscramble = false,
    const uint32_t* state = nullptr, const std::string& name = std::string());

// No data file or save comes near this; a larger file is refused unread.
constexpr size_t kMaxXmlFileBytes = size_t(32) << 20;
// The data files nest a few levels; a save or a screen file a few more.
constexpr int kMaxXmlNesting = 256;
// The deepest nesting of elements the XML library reaches while parsing the zero-ended
// `text` (an upper bound: the scan follows the library's own grammar and ends where
// the library would stop with an error). Stops counting past `limit`.
int ScanXmlNesting(const char* text, int limit = kMaxXmlNesting);

// Writes the document: scrambled, as its compact printed form; otherwise as indented
// XML. The file is replaced only once the new one is wholly on the disk, so a failed
// save returns false, with its cause in `error` when given, and leaves the previous file
// as it was.
bool SaveXmlDocumentToFile(const std::wstring& path, const TiXmlDocument& document, bool scramble = false,
    const uint32_t* state = nullptr);
bool SaveXmlDocument(const std::wstring& path, const TiXmlDocument& document, bool scramble = false,
    const uint32_t* state = nullptr, std::string* error = nullptr);

bool SetXmlAttributeInt(TiXmlElement* element, const std::wstring& name, int value);
bool SetXmlAttributeFloat(TiXmlElement* element, const std::wstring& name, float value);   // "%.2f"
bool SetXmlAttributeDouble(TiXmlElement* element, const std::wstring& name, double value); // "%.2f"
bool SetXmlAttributeBool(TiXmlElement* element, const std::wstring& name, bool value);
bool SetXmlAttributeWString(TiXmlElement* element, const std::wstring& name, const std::wstring& value);

bool RequireXmlAttribute(const TiXmlElement* element, const std::wstring& name);
// Element names separated by "/"; a trailing "/" gives the first child element of the
// element reached. Null when a step is missing.
TiXmlElement* FindXmlElementByPath(TiXmlNode* node, const std::wstring& path);
const TiXmlElement* FindXmlElementByPath(const TiXmlNode* node, const std::wstring& path);
int CountXmlChildElements(const TiXmlNode* node, const std::wstring& name);
// True when `names` (separated by any of ", \t") lists at least one name and the node
// has a child element of every one.
bool HasXmlChildElements(const TiXmlNode* node, const std::wstring& names, const std::wstring& context = std::wstring());
bool AddXmlText(TiXmlElement* element, const std::wstring& text);

} // namespace Brio
