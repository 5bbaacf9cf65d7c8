#include "libCore/Parsers/XmlReaders.h"

#include "framework/app/StringUtils.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace Brio {

namespace {

// A value read, up to its first NUL as a C string would end; a null data() is absence.
using Value = std::string_view;

Value Present(const char* text, size_t limit)
{
    const void* nul = std::memchr(text, 0, limit);
    return Value(text, nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : limit);
}

// TinyXML's own look-up compares the name with every attribute's through strcmp; the
// lengths, which its strings know, settle nearly every comparison without a call.
Value FindAttribute(const TiXmlElement* element, std::string_view name)
{
    if (!element)
        return Value();
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        const std::string& candidate = a->NameTStr();
        if (candidate.size() != name.size())
            continue;
        size_t i = 0;
        while (i < name.size() && candidate[i] == name[i])
            ++i;
        if (i == name.size()) {
            const std::string& value = a->ValueStr();
            return Present(value.data(), value.size());
        }
    }
    return Value();
}

// A name is looked up up to its first NUL, as a C string would be.
Value Attribute(const TiXmlElement* element, std::string_view name)
{
    return FindAttribute(element, Present(name.data(), name.size()));
}

// A wide name is narrowed on the stack, as WStringToString narrows it: up to a NUL, and
// no match for a name beyond 8 bits.
Value Attribute(const TiXmlElement* element, std::wstring_view name)
{
    if (!element)
        return Value();
    size_t length = 0;
    while (length < name.size() && name[length] != 0)
        ++length;
    char buffer[64];
    if (length >= sizeof(buffer))
        return FindAttribute(element, WStringToString(std::wstring(name.substr(0, length))));
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned long>(name[i]) > 255)
            return FindAttribute(element, std::string_view());
        buffer[i] = static_cast<char>(static_cast<unsigned char>(name[i]));
    }
    return FindAttribute(element, std::string_view(buffer, length));
}

Value Text(const TiXmlElement* element)
{
    const char* text = element ? element->GetText() : nullptr;
    return text ? Value(text, std::strlen(text)) : Value();
}

// Byte for byte, as StringToWString, straight into the caller's string.
void WidenInto(Value value, std::wstring& out)
{
    const size_t length = value.size();
    out.resize(length);
    for (size_t i = 0; i < length; ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(value[i]));
}

const TiXmlElement* AsElement(const TiXmlNode* node) { return node ? node->ToElement() : nullptr; }

// Every reader that turns one present value into an output and fails on absence. The
// numbers are read from the value's bytes, which reads them as the widened text would.
template <class Out, class Parse> bool ReadValue(Value value, Out& out, Parse parse)
{
    if (!value.data())
        return false;
    return parse(value, out);
}

bool ToRect(std::string_view text, Rect& out) { return ParseRectNarrow(text, out); }
bool ToPackedColor(std::string_view text, Color& out) { return ParsePackedColorNarrow(text, out); }
bool ToColorList(std::string_view text, Color& out) { return ParseColorListNarrow(text, out); }

bool ToFourInts(std::string_view text, std::array<int, 4>& out)
{
    Color color;
    if (!ParseColorListNarrow(text, color))
        return false;
    out = {color.mRed, color.mGreen, color.mBlue, color.mAlpha};
    return true;
}

bool ToPoint(std::string_view text, IntPoint& out)
{
    int count = 0;
    for (size_t i = 0, start = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == ' ' || text[i] == ',') {
            count += i > start;
            start = i + 1;
        }
    if (count < 2)
        return false;
    out = ParsePointOrNarrow(text, out);
    return true;
}

bool ToInt(std::string_view text, int& out)
{
    out = ParseInt(text);
    return true;
}

int IntOrZero(Value value) { return value.data() ? ParseIntOr(value, 0) : 0; }

// Both names found in one walk of the attributes (the first of a repeated name, as
// one look-up each would find).
bool ReadPointPair(const TiXmlElement* element, std::string_view xName, std::string_view yName, IntPoint& out)
{
    if (!element)
        return false;
    Value x, y;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a && (!x.data() || !y.data()); a = a->Next()) {
        const std::string& name = a->NameTStr();
        Value* slot = !x.data() && name == xName ? &x : !y.data() && name == yName ? &y : nullptr;
        if (slot) {
            const std::string& value = a->ValueStr();
            *slot = Present(value.data(), value.size());
        }
    }
    out = IntPoint(IntOrZero(x), IntOrZero(y));
    return true;
}

bool ReadDouble(Value value, double& out, double fallback)
{
    if (!value.data()) {
        out = fallback;
        return false;
    }
    out = ParseDouble(value);
    return true;
}

bool ReadWString(Value value, std::wstring& out)
{
    if (!value.data()) {
        out.clear();
        return false;
    }
    WidenInto(value, out);
    return true;
}

bool ReadBool(Value value, bool fallback) { return value.data() ? ParseBool(value) : fallback; }

bool ReadFloat(Value value, float& out)
{
    if (!value.data())
        return false;
    out = ParseFloat(value);
    return true;
}

} // namespace

bool ReadXmlRectText(const TiXmlElement* element, Rect& out) { return ReadValue(Text(element), out, ToRect); }
bool ReadXmlRect(const TiXmlElement* element, std::wstring_view name, Rect& out)
{
    return ReadValue(Attribute(element, name), out, ToRect);
}
bool ReadXmlRectNarrow(const TiXmlElement* element, std::string_view name, Rect& out)
{
    return ReadValue(Attribute(element, name), out, ToRect);
}

bool ReadXmlPackedColorText(const TiXmlElement* element, Color& out)
{
    return ReadValue(Text(element), out, ToPackedColor);
}
bool ReadXmlPackedColor(const TiXmlElement* element, std::wstring_view name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToPackedColor);
}
bool ReadXmlPackedColorNarrow(const TiXmlElement* element, std::string_view name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToPackedColor);
}

bool ReadXmlColorListText(const TiXmlElement* element, Color& out) { return ReadValue(Text(element), out, ToColorList); }
bool ReadXmlColorList(const TiXmlElement* element, std::wstring_view name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToColorList);
}
bool ReadXmlColorListNarrow(const TiXmlElement* element, std::string_view name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToColorList);
}
bool ReadXmlFourInts(const TiXmlElement* element, std::wstring_view name, std::array<int, 4>& out)
{
    return ReadValue(Attribute(element, name), out, ToFourInts);
}
bool ReadXmlFourIntsNarrow(const TiXmlElement* element, std::string_view name, std::array<int, 4>& out)
{
    return ReadValue(Attribute(element, name), out, ToFourInts);
}

bool ReadXmlPointText(const TiXmlElement* element, IntPoint& out) { return ReadValue(Text(element), out, ToPoint); }
bool ReadXmlPoint(const TiXmlElement* element, std::wstring_view name, IntPoint& out)
{
    return ReadValue(Attribute(element, name), out, ToPoint);
}
bool ReadXmlPointNarrow(const TiXmlElement* element, std::string_view name, IntPoint& out)
{
    return ReadValue(Attribute(element, name), out, ToPoint);
}

bool ParsePointAttribute(const TiXmlElement* element, std::wstring_view name, IntPoint& out)
{
    const Value value = Attribute(element, name);
    if (!value.data())
        return false;
    out = ParsePointOrNarrow(value, IntPoint(0, 0));
    return true;
}

bool ReadXmlXY(const TiXmlElement* element, IntPoint& out) { return ReadPointPair(element, "x", "y", out); }
bool ReadXmlX1Y1(const TiXmlElement* element, IntPoint& out) { return ReadPointPair(element, "x1", "y1", out); }

bool ReadXmlXYFloat(const TiXmlElement* element, FloatPoint& out)
{
    if (!element)
        return false;
    auto read = [&](const char* name) {
        const Value value = Attribute(element, name);
        return value.data() ? ParseFloat(value) : 0.0f;
    };
    out = FloatPoint(read("x"), read("y"));
    return true;
}

bool ReadXmlColor(const TiXmlElement* element, Color& out, const Color& fallback)
{
    out = fallback;
    if (!element)
        return false;
    auto read = [&](const char* name, int32_t& component) {
        if (const Value value = Attribute(element, name); value.data())
            component = ParseIntOr(value, 0);
    };
    read("red", out.mRed);
    read("green", out.mGreen);
    read("blue", out.mBlue);
    read("alpha", out.mAlpha);
    return true;
}

bool ReadXmlCharText(const TiXmlElement* element, wchar_t& out, wchar_t fallback)
{
    const Value text = Text(element);
    if (text.empty()) {
        out = fallback;
        return false;
    }
    out = static_cast<wchar_t>(static_cast<unsigned char>(text[0]));
    return true;
}

bool ReadXmlIntTextOr(const TiXmlElement* element, int& out, int fallback)
{
    if (ReadValue(Text(element), out, ToInt))
        return true;
    out = fallback;
    return false;
}
bool ReadXmlIntText(const TiXmlElement* element, int& out) { return ReadValue(Text(element), out, ToInt); }
bool ReadXmlInt(const TiXmlElement* element, std::wstring_view name, int& out)
{
    return ReadValue(Attribute(element, name), out, ToInt);
}
bool ReadXmlIntNarrow(const TiXmlElement* element, std::string_view name, int& out)
{
    return ReadValue(Attribute(element, name), out, ToInt);
}

bool ReadXmlFloatTextOr(const TiXmlElement* element, float& out, float fallback)
{
    if (ReadFloat(Text(element), out))
        return true;
    out = fallback;
    return false;
}
bool ReadXmlFloatText(const TiXmlElement* element, float& out) { return ReadXmlFloatTextOr(element, out, 0.0f); }
bool ReadXmlFloat(const TiXmlElement* element, std::wstring_view name, float& out)
{
    return ReadFloat(Attribute(element, name), out);
}
bool ReadXmlFloatNarrow(const TiXmlElement* element, std::string_view name, float& out)
{
    return ReadFloat(Attribute(element, name), out);
}

bool ReadXmlDoubleText(const TiXmlElement* element, double& out, double fallback)
{
    return ReadDouble(Text(element), out, fallback);
}
bool ReadXmlDouble(const TiXmlElement* element, std::wstring_view name, double& out, double fallback)
{
    return ReadDouble(Attribute(element, name), out, fallback);
}
bool ReadXmlDoubleNarrow(const TiXmlElement* element, std::string_view name, double& out, double fallback)
{
    return ReadDouble(Attribute(element, name), out, fallback);
}

bool ReadXmlWStringText(const TiXmlElement* element, std::wstring& out)
{
    if (!element) {
        out.clear();
        return false;
    }
    WidenInto(Text(element), out);
    return true;
}

bool ReadXmlStringText(const TiXmlElement* element, std::string& out)
{
    if (!element) {
        out.clear();
        return false;
    }
    const char* text = element->GetText();
    out = text ? text : "";
    return true;
}

bool ReadXmlWString(const TiXmlElement* element, std::wstring_view name, std::wstring& out)
{
    return ReadWString(Attribute(element, name), out);
}
bool ReadXmlWStringNarrow(const TiXmlElement* element, std::string_view name, std::wstring& out)
{
    return ReadWString(Attribute(element, name), out);
}

bool ReadXmlBoolText(const TiXmlElement* element, bool fallback) { return ReadBool(Text(element), fallback); }
bool ReadXmlBool(const TiXmlElement* element, std::wstring_view name, bool fallback)
{
    return ReadBool(Attribute(element, name), fallback);
}
bool ReadXmlBoolNarrow(const TiXmlElement* element, std::string_view name, bool fallback)
{
    return ReadBool(Attribute(element, name), fallback);
}

// An element's text split at commas, semicolons and spaces.
static std::vector<std::wstring> TextPieces(const TiXmlElement& element)
{
    std::vector<std::wstring> pieces;
    if (const char* text = element.GetText())
        SplitAnyOf(pieces, StringToWString(text), L",; ");
    return pieces;
}

bool ReadXmlWStringPairText(const TiXmlElement* element, std::pair<std::wstring, std::wstring>& out)
{
    out.first.clear();
    out.second.clear();
    if (!element)
        return false;
    const std::vector<std::wstring> pieces = TextPieces(*element);
    if (pieces.size() > 0)
        out.first = pieces[0];
    if (pieces.size() > 1)
        out.second = pieces[1];
    return true;
}

bool ReadXmlIntPairText(const TiXmlElement* element, std::pair<int, int>& out)
{
    if (!element)
        return false;
    const std::vector<std::wstring> pieces = TextPieces(*element);
    if (pieces.size() > 0)
        out.first = ParseDecimalInt(pieces[0]);
    if (pieces.size() > 1)
        out.second = ParseDecimalInt(pieces[1]);
    return true;
}

bool ReadXmlImageStrip(const TiXmlElement* element, ImageStripDesc& out)
{
    if (!element)
        return false;
    ReadXmlWStringText(element, out.mImageId);
    ReadXmlWStringNarrow(element, "alpha", out.mAlphaId);
    out.mManaged = ReadXmlBoolNarrow(element, "managed", true);
    ReadXmlIntNarrow(element, "col", out.mColumns);
    ReadXmlIntNarrow(element, "row", out.mRows);
    if (out.mColumns < 1)
        out.mColumns = 1;
    if (out.mRows < 1)
        out.mRows = 1;
    return true;
}

bool ReadXmlPointTextOfNode(const TiXmlNode* node, IntPoint& out) { return ReadXmlPointText(AsElement(node), out); }
bool ReadXmlPointOfNode(const TiXmlNode* node, std::wstring_view name, IntPoint& out)
{
    return ReadXmlPoint(AsElement(node), name, out);
}
bool ReadXmlXYOfNode(const TiXmlNode* node, IntPoint& out) { return ReadXmlXY(AsElement(node), out); }
bool ReadXmlX1Y1OfNode(const TiXmlNode* node, IntPoint& out) { return ReadXmlX1Y1(AsElement(node), out); }
bool ReadXmlXYFloatOfNode(const TiXmlNode* node, FloatPoint& out) { return ReadXmlXYFloat(AsElement(node), out); }
bool ReadXmlColorOfNode(const TiXmlNode* node, Color& out, const Color& fallback)
{
    return ReadXmlColor(AsElement(node), out, fallback);
}
bool ReadXmlIntTextOrOfNode(const TiXmlNode* node, int& out, int fallback)
{
    return ReadXmlIntTextOr(AsElement(node), out, fallback);
}
bool ReadXmlIntTextOfNode(const TiXmlNode* node, int& out) { return ReadXmlIntText(AsElement(node), out); }
bool ReadXmlIntOfNode(const TiXmlNode* node, std::wstring_view name, int& out)
{
    return ReadXmlInt(AsElement(node), name, out);
}
bool ReadXmlIntNarrowOfNode(const TiXmlNode* node, std::string_view name, int& out)
{
    return ReadXmlIntNarrow(AsElement(node), name, out);
}
bool ReadXmlFloatTextOrOfNode(const TiXmlNode* node, float& out, float fallback)
{
    return ReadXmlFloatTextOr(AsElement(node), out, fallback);
}
bool ReadXmlFloatTextOfNode(const TiXmlNode* node, float& out) { return ReadXmlFloatText(AsElement(node), out); }
bool ReadXmlFloatOfNode(const TiXmlNode* node, std::wstring_view name, float& out)
{
    return ReadXmlFloat(AsElement(node), name, out);
}
bool ReadXmlFloatNarrowOfNode(const TiXmlNode* node, std::string_view name, float& out)
{
    return ReadXmlFloatNarrow(AsElement(node), name, out);
}
bool ReadXmlDoubleTextOfNode(const TiXmlNode* node, double& out, double fallback)
{
    return ReadXmlDoubleText(AsElement(node), out, fallback);
}
bool ReadXmlDoubleOfNode(const TiXmlNode* node, std::wstring_view name, double& out, double fallback)
{
    return ReadXmlDouble(AsElement(node), name, out, fallback);
}
bool ReadXmlDoubleNarrowOfNode(const TiXmlNode* node, std::string_view name, double& out, double fallback)
{
    return ReadXmlDoubleNarrow(AsElement(node), name, out, fallback);
}
bool ReadXmlWStringTextOfNode(const TiXmlNode* node, std::wstring& out)
{
    return ReadXmlWStringText(AsElement(node), out);
}
bool ReadXmlWStringOfNode(const TiXmlNode* node, std::wstring_view name, std::wstring& out)
{
    return ReadXmlWString(AsElement(node), name, out);
}
bool ReadXmlWStringNarrowOfNode(const TiXmlNode* node, std::string_view name, std::wstring& out)
{
    return ReadXmlWStringNarrow(AsElement(node), name, out);
}
bool ReadXmlBoolTextOfNode(const TiXmlNode* node, bool fallback) { return ReadXmlBoolText(AsElement(node), fallback); }
bool ReadXmlBoolOfNode(const TiXmlNode* node, std::wstring_view name, bool fallback)
{
    return ReadXmlBool(AsElement(node), name, fallback);
}
bool ReadXmlBoolNarrowOfNode(const TiXmlNode* node, std::string_view name, bool fallback)
{
    return ReadXmlBoolNarrow(AsElement(node), name, fallback);
}

bool IsXmlElementNode(const TiXmlNode* node) { return node && node->Type() == TiXmlNode::TINYXML_ELEMENT; }
bool IsXmlCommentNode(const TiXmlNode* node) { return node && node->Type() == TiXmlNode::TINYXML_COMMENT; }
bool IsXmlTextNode(const TiXmlNode* node) { return node && node->Type() == TiXmlNode::TINYXML_TEXT; }

int BoundXmlInt(const TiXmlElement* element, const char* attribute, int value, int low, int high)
{
    if (value >= low && value <= high)
        return value;
    const int bound = value < low ? low : high;
    std::string where = "(no element)";
    if (element) {
        where = std::string("element \"") + element->Value() + "\" (line " + std::to_string(element->Row()) + ")";
        const TiXmlDocument* document = element->GetDocument();
        if (document && document->Value() && *document->Value())
            where = std::string("\"") + document->Value() + "\": " + where;
    }
    platform::DebugOutput(where + ": \"" + (attribute ? attribute : "") + "\" " + std::to_string(value) +
        " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + "); " + std::to_string(bound) +
        " used\n");
    return bound;
}

} // namespace Brio
