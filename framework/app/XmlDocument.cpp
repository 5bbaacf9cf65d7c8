#include "framework/app/XmlDocument.h"

#include "framework/app/FileNames.h"
#include "framework/app/PakInterface.h"
#include "framework/app/PakKeystream.h"
#include "framework/app/StringUtils.h"
#include "platform/file/AtomicFile.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Brio {
namespace {

// Pieces of `text` between any of the separator characters; empty pieces are dropped.
std::vector<std::wstring> Tokens(const std::wstring& text, const std::wstring& separators)
{
    std::vector<std::wstring> pieces;
    std::wstring piece;
    for (wchar_t c : text) {
        if (separators.find(c) != std::wstring::npos) {
            if (!piece.empty())
                pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

void Scramble(std::string& bytes, const uint32_t* state)
{
    uint8_t* data = reinterpret_cast<uint8_t*>(&bytes[0]);
    if (state) {
        uint32_t words[4];
        std::memcpy(words, state, sizeof(words));
        PakKeystreamXor(data, data, bytes.size(), words);
        return;
    }
    uint32_t words[4];
    GetCipherState(words);
    PakKeystreamCursor cursor;
    PakKeystreamTableFor(words)->Apply(data, data, bytes.size(), 0, &cursor);
}

std::string FixedTwo(double value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return "0.00";
    return std::string(text, result.ptr);
}

bool SetText(TiXmlElement* element, const std::wstring& name, const std::string& value)
{
    if (!element)
        return false;
    element->SetAttribute(WStringToString(name), value);
    return true;
}

bool Save(const std::wstring& path, const TiXmlDocument& document, bool scramble, const uint32_t* state,
    std::string* why = nullptr)
{
    std::string narrow = WStringToString(path);
    if (narrow.empty()) {
        platform::DebugOutput("Cannot save an XML document: its file name is empty or not 8-bit text\r\n");
        if (why)
            *why = "the file name is empty or not 8-bit text";
        return false;
    }
    std::string target = ResolvePathNoCase(narrow);
    platform::AtomicFileWriter file;
    std::string error;
    // Saves are the player's own: private to the user.
    if (!file.Open(target, &error, platform::FileAccess::Private)) {
        platform::DebugOutput("Cannot save \"" + narrow + "\": " + error + "\r\n");
        if (why)
            *why = error;
        return false;
    }
    bool written;
    if (scramble) {
        TiXmlPrinter printer;
        printer.SetStreamPrinting();
        document.Accept(&printer);
        std::string text = printer.Str();
        Scramble(text, state);
        written = file.Write(text.data(), text.size());
    } else {
        written = document.SaveFile(file.File());
    }
    if (!written || !file.Commit(&error)) {
        if (error.empty())
            error = "the document could not be written";
        platform::DebugOutput("Cannot save \"" + narrow + "\": " + error + "; the previous file is kept\r\n");
        if (why)
            *why = error;
        return false;
    }
    return true;
}

// ---- The shape scan: the XML library's grammar in its 8-bit reading, followed without
// recursion. Each step returns the text after what it read, or null where the library
// stops with an error: the library then parses no further, and neither does the scan.

// As the library's own tests, in the program's locale.
bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}

// The library's letters: ASCII letters, and every byte from 127 up.
bool IsNameStart(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool IsNameChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool StartsWith(const char* p, const char* prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

bool StartsWithNoCase(const char* p, const char* prefix)
{
    for (; *prefix; ++p, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

const char* SkipSpace(const char* p)
{
    while (*p && IsSpace(*p))
        ++p;
    return p;
}

// After the end text, or null when the text ends first.
const char* SkipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : nullptr;
}

bool IsDigitOf(char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// One character of text or of a quoted value. The library reads a numeric character
// reference ("&#" or "&#x") as one character reaching to the next ";", whatever lies
// between, once the digits just before that ";" (back to the last "#" or "x") are of
// its base; otherwise it fails there.
const char* ReadChar(const char* p)
{
    if (p[0] != '&' || p[1] != '#' || !p[2])
        return p + 1;
    const bool hex = p[2] == 'x';
    if (hex && !p[3])
        return nullptr;
    const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
    if (!semicolon)
        return nullptr;
    for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q)
        if (!IsDigitOf(*q, hex))
            return nullptr;
    return semicolon + 1;
}

// Text read up to the `end` character: after it, or null.
const char* ReadTextTo(const char* p, char end)
{
    while (p && *p && *p != end)
        p = ReadChar(p);
    return p && *p ? p + 1 : nullptr;
}

// One attribute: a name, "=", and a quoted value or a bare one. `name` is its name.
const char* ReadAttribute(const char* p, std::string_view* name)
{
    if (!IsNameStart(*p))
        return nullptr;
    const char* start = p;
    while (IsNameChar(*p))
        ++p;
    *name = std::string_view(start, static_cast<size_t>(p - start));
    p = SkipSpace(p);
    if (*p != '=')
        return nullptr;
    p = SkipSpace(p + 1);
    if (!*p)
        return nullptr;
    if (*p == '"' || *p == '\'')
        return ReadTextTo(p + 1, *p);
    for (; *p && !IsSpace(*p) && *p != '/' && *p != '>'; ++p)
        if (*p == '"' || *p == '\'')
            return nullptr;
    return p;
}

// "<?xml" and what follows it, up to its ">".
const char* SkipDeclaration(const char* p)
{
    p += 5;
    while (*p) {
        if (*p == '>')
            return p + 1;
        p = SkipSpace(p);
        if (!*p)
            return nullptr;
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") || StartsWithNoCase(p, "standalone")) {
            std::string_view name;
            p = ReadAttribute(p, &name);
            if (!p)
                return nullptr;
        } else {
            while (*p && *p != '>' && !IsSpace(*p))
                ++p;
        }
    }
    return nullptr;
}

class ShapeScan
{
public:
    explicit ShapeScan(const XmlLimits& limits) : mLimits(limits) {}

    XmlShape Run(const char* text)
    {
        const char* p = SkipSpace(text);
        while (p && *p && !Over()) {
            if (mOpen.empty()) {
                if (*p != '<')
                    break; // the library reads nothing after text outside the root
                p = ReadNode(p);
            } else if (*p != '<') {
                ++mShape.nodes; // text, up to the "<" that ends it
                p = ReadTextTo(p, '<');
                p = p ? p - 1 : nullptr;
            } else if (p[1] == '/') {
                p = ReadEndTag(p);
            } else {
                p = ReadNode(p);
            }
            if (p)
                p = SkipSpace(p);
        }
        return mShape;
    }

private:
    bool Over() const
    {
        return mShape.depth > mLimits.nesting || mShape.mostAttributes > mLimits.attributesPerElement ||
            mShape.attributes > mLimits.attributesPerFile || mShape.nodes > mLimits.nodes;
    }

    // A node after "<", as the library tells one kind from another.
    const char* ReadNode(const char* p)
    {
        ++mShape.nodes;
        if (StartsWithNoCase(p, "<?xml"))
            return SkipDeclaration(p);
        if (StartsWith(p, "<!--"))
            return SkipPast(p + 4, "-->");
        if (StartsWith(p, "<![CDATA["))
            return SkipPast(p + 9, "]]>");
        if (StartsWith(p, "<!") || !IsNameStart(p[1])) {
            const char* close = std::strchr(p + 1, '>');
            return close ? close + 1 : nullptr;
        }
        return ReadStartTag(p);
    }

    // The innermost element ends only with its own name.
    const char* ReadEndTag(const char* p)
    {
        const std::string_view name = mOpen.back();
        if (std::strncmp(p + 2, name.data(), name.size()) != 0)
            return nullptr;
        p = SkipSpace(p + 2 + name.size());
        if (*p != '>')
            return nullptr;
        mOpen.pop_back();
        return p + 1;
    }

    const char* ReadStartTag(const char* p)
    {
        const char* start = ++p;
        while (IsNameChar(*p))
            ++p;
        const std::string_view name(start, static_cast<size_t>(p - start));
        mShape.depth = std::max(mShape.depth, static_cast<int>(mOpen.size()) + 1);
        if (!*p || Over())
            return nullptr;
        mNames.clear();
        for (;;) {
            p = SkipSpace(p);
            if (!*p)
                return nullptr;
            if (*p == '/')
                return p[1] == '>' ? p + 2 : nullptr;
            if (*p == '>') {
                mOpen.push_back(name);
                return p + 1;
            }
            std::string_view attribute;
            p = ReadAttribute(p, &attribute);
            if (!p || !*p)
                return nullptr;
            ++mShape.attributes;
            mShape.mostAttributes = std::max(mShape.mostAttributes, mNames.size() + 1);
            // The library refuses an element that repeats an attribute.
            if (Over() || !mNames.insert(attribute).second)
                return nullptr;
        }
    }

    const XmlLimits& mLimits;
    XmlShape mShape;
    std::vector<std::string_view> mOpen;          // the elements whose content is being read
    std::unordered_set<std::string_view> mNames; // the attributes of the start tag being read
};

} // namespace

XmlShape ScanXmlShape(const char* text, const XmlLimits& limits)
{
    return text ? ShapeScan(limits).Run(text) : XmlShape();
}

int ScanXmlNesting(const char* text, int limit)
{
    XmlLimits limits;
    limits.nesting = limit;
    limits.attributesPerElement = limits.attributesPerFile = limits.nodes = SIZE_MAX;
    return ScanXmlShape(text, limits).depth;
}

namespace {

template <typename Node, typename Element> Element* FindByPath(Node* node, const std::wstring& path)
{
    if (!node || path.empty())
        return nullptr;
    Node* current = node;
    Element* reached = nullptr;
    for (const std::wstring& piece : Tokens(path, L"/")) {
        reached = current->FirstChildElement(WStringToString(piece));
        if (!reached)
            return nullptr;
        current = reached;
    }
    if (path.back() == L'/')
        return current->FirstChildElement();
    return reached;
}

} // namespace

namespace {

// Why a text of this shape is not handed to the library; empty when it may be.
std::string ShapeRefusal(const XmlShape& shape)
{
    if (shape.depth > kMaxXmlNesting)
        return "its elements are nested more than " + std::to_string(kMaxXmlNesting) + " levels deep";
    if (shape.mostAttributes > kMaxXmlAttributesPerElement)
        return "an element has more than " + std::to_string(kMaxXmlAttributesPerElement) + " attributes";
    if (shape.attributes > kMaxXmlAttributesPerFile)
        return "it has more than " + std::to_string(kMaxXmlAttributesPerFile) + " attributes";
    if (shape.nodes > kMaxXmlNodesPerFile)
        return "it has more than " + std::to_string(kMaxXmlNodesPerFile) + " elements and texts";
    return std::string();
}

} // namespace

bool ParseXmlDocumentBytes(std::string bytes, TiXmlDocument& document, bool unscramble, const uint32_t* state,
    const std::string& name)
{
    if (unscramble && !bytes.empty())
        Scramble(bytes, state);
    // Text is 8-bit, one byte a character, whatever the declaration says. Read as UTF-8,
    // a byte such as 0xE9 in a player's name would swallow the markup after it and
    // leave the save unreadable; read byte by byte, UTF-8 text keeps its bytes as well.
    size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // A zero byte (such as from the wrong state) ends the text there.
    const std::string refusal = ShapeRefusal(ScanXmlShape(bytes.c_str() + start));
    if (!refusal.empty()) {
        document.Clear();
        if (!name.empty())
            document.SetValue(name);
        platform::DebugOutput("Cannot parse the XML file \"" + name + "\": " + refusal + "\r\n");
        return false;
    }
    document.Parse(bytes.c_str() + start, nullptr, TIXML_ENCODING_LEGACY);
    // Named as a file loaded by name would be, so that readers of its elements can say
    // which file a bad value came from.
    if (!name.empty())
        document.SetValue(name);
    if (document.Error()) {
        platform::DebugOutput("Cannot parse the XML file \"" + name + "\": " + document.ErrorDesc() + " (line " +
            std::to_string(document.ErrorRow()) + ", column " + std::to_string(document.ErrorCol()) + ")\r\n");
        document.ClearError();
        return false;
    }
    return true;
}

bool LoadXmlDocumentNarrow(const std::string& path, TiXmlDocument& document, bool unscramble, const uint32_t* state)
{
    document.Clear();
    std::string bytes, error;
    if (!PakReadFile(path, kMaxXmlFileBytes, &bytes, &error)) {
        if (!error.empty())
            platform::DebugOutput("Cannot read the XML file \"" + path + "\": it " + error + "\r\n");
        return false;
    }
    if (bytes.empty())
        return false;
    return ParseXmlDocumentBytes(std::move(bytes), document, unscramble, state, path);
}

bool LoadXmlDocument(const std::wstring& path, TiXmlDocument& document, bool unscramble, const uint32_t* state)
{
    return LoadXmlDocumentNarrow(WStringToString(path), document, unscramble, state);
}

bool SaveXmlDocumentToFile(const std::wstring& path, const TiXmlDocument& document, bool scramble,
    const uint32_t* state)
{
    return Save(path, document, scramble, state);
}

bool SaveXmlDocument(const std::wstring& path, const TiXmlDocument& document, bool scramble, const uint32_t* state,
    std::string* error)
{
    return Save(path, document, scramble, state, error);
}

bool SetXmlAttributeInt(TiXmlElement* element, const std::wstring& name, int value)
{
    return SetText(element, name, std::to_string(value));
}

bool SetXmlAttributeFloat(TiXmlElement* element, const std::wstring& name, float value)
{
    return SetText(element, name, FixedTwo(value));
}

bool SetXmlAttributeDouble(TiXmlElement* element, const std::wstring& name, double value)
{
    return SetText(element, name, FixedTwo(value));
}

bool SetXmlAttributeBool(TiXmlElement* element, const std::wstring& name, bool value)
{
    return SetText(element, name, value ? "true" : "false");
}

bool SetXmlAttributeWString(TiXmlElement* element, const std::wstring& name, const std::wstring& value)
{
    return SetText(element, name, WStringToString(value));
}

bool RequireXmlAttribute(const TiXmlElement* element, const std::wstring& name)
{
    return element && element->Attribute(WStringToString(name).c_str()) != nullptr;
}

TiXmlElement* FindXmlElementByPath(TiXmlNode* node, const std::wstring& path)
{
    return FindByPath<TiXmlNode, TiXmlElement>(node, path);
}

const TiXmlElement* FindXmlElementByPath(const TiXmlNode* node, const std::wstring& path)
{
    return FindByPath<const TiXmlNode, const TiXmlElement>(node, path);
}

int CountXmlChildElements(const TiXmlNode* node, const std::wstring& name)
{
    if (!node)
        return 0;
    std::string narrow = WStringToString(name);
    int count = 0;
    for (const TiXmlElement* e = node->FirstChildElement(narrow); e; e = e->NextSiblingElement(narrow))
        ++count;
    return count;
}

bool HasXmlChildElements(const TiXmlNode* node, const std::wstring& names, const std::wstring&)
{
    if (!node)
        return false;
    std::vector<std::wstring> list = Tokens(names, L", \t");
    if (list.empty())
        return false;
    for (const std::wstring& name : list)
        if (!node->FirstChildElement(WStringToString(name)))
            return false;
    return true;
}

bool AddXmlText(TiXmlElement* element, const std::wstring& text)
{
    if (!element || text.empty())
        return false;
    element->InsertEndChild(TiXmlText(WStringToString(text)));
    return true;
}

} // namespace Brio
