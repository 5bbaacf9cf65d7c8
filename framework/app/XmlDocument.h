#pragma once
// XML documents as the game keeps them: every file is read through the pak layer, so a
// member of "main.pak" and a loose file load alike, and a whole file may be scrambled
// with the pak keystream (the players' save file is). Plus the small helpers the
// loaders and savers use: typed attribute setters and element lookups.
// This is the program's one way of handing text to the XML library: every parse passes
// the shape scan below first (a source check in the tests keeps it so).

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
// The parsing half of the loader, for a file image already in memory (consumed). The
// text is scanned first and refused, with a debug line naming the file and the limit,
// when its shape passes one of the XmlLimits: the XML library parses each level of
// nesting with a call of its own (a deep enough file would overflow the stack), checks
// each attribute against all earlier ones of its element, and allocates every node.
bool ParseXmlDocumentBytes(std::string bytes, TiXmlDocument& document, bool unscramble = false,
    const uint32_t* state = nullptr, const std::string& name = std::string());

// No data file or save comes near these: the shipped files reach 23 KB, 6 levels,
// 688 elements, 9 attributes on one element and 392 in one file; a save holds a few
// attributes an element. At these bounds any file parses in a small fraction of a second
// (xml_guard_bench: 0.16 s at worst, the most nodes at the deepest nesting, as the
// library finds each node's document through its parents; 0.12 s for 8 MB of junk in a
// declaration; 32 MB took up to 0.5 s).
constexpr size_t kMaxXmlFileBytes = size_t(8) << 20; // a larger file is refused unread
constexpr int kMaxXmlNesting = 256;
constexpr size_t kMaxXmlAttributesPerElement = 256;
constexpr size_t kMaxXmlAttributesPerFile = 100000;
constexpr size_t kMaxXmlNodesPerFile = 100000;

struct XmlLimits
{
    int nesting = kMaxXmlNesting;
    size_t attributesPerElement = kMaxXmlAttributesPerElement;
    size_t attributesPerFile = kMaxXmlAttributesPerFile;
    size_t nodes = kMaxXmlNodesPerFile;
};

// What the XML library builds from the zero-ended `text` (elements, text, comments and
// other nodes; the attributes) before it stops, the end of the text or its first error.
// The scan follows the library's own grammar, character references included, so `depth`
// is the depth of the tree the library builds. It stops as soon as a count passes its
// limit, so a count past its limit says only that the text passes it.
struct XmlShape
{
    int depth = 0;
    size_t mostAttributes = 0; // on one element
    size_t attributes = 0;
    size_t nodes = 0;
};
XmlShape ScanXmlShape(const char* text, const XmlLimits& limits = XmlLimits());
// The depth alone, counted up to just past `limit`.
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
