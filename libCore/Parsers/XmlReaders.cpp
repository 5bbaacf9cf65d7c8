#include "libCore/Parsers/XmlReaders.h"

#include "framework/app/StringUtils.h"
#include "platform/system/DebugOutput.h"

#include <charconv>
#include <system_error>

namespace Brio {

namespace {

const char* Attribute(const TiXmlElement* element, const std::string& name)
{
    return element ? element->Attribute(name.c_str()) : nullptr;
}

// Wide names and values pass through one buffer per thread instead of a new string per
// call; every reader is done with the buffer before it returns.
const char* Attribute(const TiXmlElement* element, const std::wstring& name)
{
    if (!element)
        return nullptr;
    // As WStringToString: up to a NUL, and nothing for a name beyond 8 bits.
    thread_local std::string narrow;
    narrow.clear();
    for (wchar_t c : name) {
        if (c == 0)
            break;
        if (static_cast<unsigned long>(c) > 255) {
            narrow.clear();
            break;
        }
        narrow += static_cast<char>(static_cast<unsigned char>(c));
    }
    return element->Attribute(narrow.c_str());
}

const char* Text(const TiXmlElement* element) { return element ? element->GetText() : nullptr; }

// Byte for byte, as StringToWString.
const std::wstring& Widen(const char* value)
{
    thread_local std::wstring wide;
    wide.clear();
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p)
        wide += static_cast<wchar_t>(*p);
    return wide;
}

// ParseFloat / ParseDouble of the widened text. A plain decimal ("-12", "1.25", " .5")
// is converted here directly, correctly rounded like the stream those use; anything
// else (exponents, trailing text, overflow) goes through them.
template <class T> T NumberFromText(const char* value, T (*parse)(const std::wstring&))
{
    const char* p = value;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* number = *p == '+' ? p + 1 : p;
    const char* q = *number == '-' ? number + 1 : number;
    if (*p == '+' && *number == '-')
        q = nullptr;
    size_t digits = 0;
    if (q) {
        for (; *q >= '0' && *q <= '9'; ++q)
            ++digits;
        if (*q == '.')
            for (++q; *q >= '0' && *q <= '9'; ++q)
                ++digits;
    }
    if (q && digits > 0 && *q == '\0') {
        T result{};
        auto [end, error] = std::from_chars(number, q, result);
        if (error == std::errc() && end == q)
            return result;
    }
    return parse(Widen(value));
}

// ParseBool of the widened text: "true" in any ASCII letter case.
bool IsTrueText(const char* value)
{
    const char* word = "true";
    for (; *word; ++word, ++value)
        if (*value != *word && *value != *word - 'a' + 'A')
            return false;
    return *value == '\0';
}

const TiXmlElement* AsElement(const TiXmlNode* node) { return node ? node->ToElement() : nullptr; }

// Every reader that turns one present value into an output and fails on absence.
template <class Out, class Parse> bool ReadValue(const char* value, Out& out, Parse parse)
{
    if (!value)
        return false;
    return parse(Widen(value), out);
}

bool ToRect(const std::wstring& text, Rect& out) { return ParseRect(text, out); }
bool ToPackedColor(const std::wstring& text, Color& out) { return ParsePackedColor(text, out); }
bool ToColorList(const std::wstring& text, Color& out) { return ParseColorList(text, out); }

bool ToFourInts(const std::wstring& text, std::array<int, 4>& out)
{
    Color color;
    if (!ParseColorList(text, color))
        return false;
    out = {color.mRed, color.mGreen, color.mBlue, color.mAlpha};
    return true;
}

bool ToPoint(const std::wstring& text, IntPoint& out)
{
    std::vector<int> values;
    if (SplitIntTokens(values, text, L" ,") < 2)
        return false;
    out = IntPoint(values[0], values[1]);
    return true;
}

bool ToInt(const std::wstring& text, int& out)
{
    out = ParseInt(text);
    return true;
}

int IntOrZero(const char* value) { return value ? ParseIntOrZero(Widen(value)) : 0; }

bool ReadPointPair(const TiXmlElement* element, const char* xName, const char* yName, IntPoint& out)
{
    if (!element)
        return false;
    out = IntPoint(IntOrZero(element->Attribute(xName)), IntOrZero(element->Attribute(yName)));
    return true;
}

bool ReadDouble(const char* value, double& out, double fallback)
{
    if (!value) {
        out = fallback;
        return false;
    }
    out = NumberFromText<double>(value, ParseDouble);
    return true;
}

bool ReadWString(const char* value, std::wstring& out)
{
    if (!value) {
        out.clear();
        return false;
    }
    out = Widen(value);
    return true;
}

bool ReadBool(const char* value, bool fallback) { return value ? IsTrueText(value) : fallback; }

bool ReadFloat(const char* value, float& out)
{
    if (!value)
        return false;
    out = NumberFromText<float>(value, ParseFloat);
    return true;
}

} // namespace

bool ReadXmlRectText(const TiXmlElement* element, Rect& out) { return ReadValue(Text(element), out, ToRect); }
bool ReadXmlRect(const TiXmlElement* element, const std::wstring& name, Rect& out)
{
    return ReadValue(Attribute(element, name), out, ToRect);
}
bool ReadXmlRectNarrow(const TiXmlElement* element, const std::string& name, Rect& out)
{
    return ReadValue(Attribute(element, name), out, ToRect);
}

bool ReadXmlPackedColorText(const TiXmlElement* element, Color& out)
{
    return ReadValue(Text(element), out, ToPackedColor);
}
bool ReadXmlPackedColor(const TiXmlElement* element, const std::wstring& name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToPackedColor);
}
bool ReadXmlPackedColorNarrow(const TiXmlElement* element, const std::string& name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToPackedColor);
}

bool ReadXmlColorListText(const TiXmlElement* element, Color& out) { return ReadValue(Text(element), out, ToColorList); }
bool ReadXmlColorList(const TiXmlElement* element, const std::wstring& name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToColorList);
}
bool ReadXmlColorListNarrow(const TiXmlElement* element, const std::string& name, Color& out)
{
    return ReadValue(Attribute(element, name), out, ToColorList);
}
bool ReadXmlFourInts(const TiXmlElement* element, const std::wstring& name, std::array<int, 4>& out)
{
    return ReadValue(Attribute(element, name), out, ToFourInts);
}
bool ReadXmlFourIntsNarrow(const TiXmlElement* element, const std::string& name, std::array<int, 4>& out)
{
    return ReadValue(Attribute(element, name), out, ToFourInts);
}

bool ReadXmlPointText(const TiXmlElement* element, IntPoint& out) { return ReadValue(Text(element), out, ToPoint); }
bool ReadXmlPoint(const TiXmlElement* element, const std::wstring& name, IntPoint& out)
{
    return ReadValue(Attribute(element, name), out, ToPoint);
}
bool ReadXmlPointNarrow(const TiXmlElement* element, const std::string& name, IntPoint& out)
{
    return ReadValue(Attribute(element, name), out, ToPoint);
}

bool ParsePointAttribute(const TiXmlElement* element, const std::wstring& name, IntPoint& out)
{
    const char* value = Attribute(element, name);
    if (!value)
        return false;
    out = ParsePointOr(Widen(value), IntPoint(0, 0));
    return true;
}

bool ReadXmlXY(const TiXmlElement* element, IntPoint& out) { return ReadPointPair(element, "x", "y", out); }
bool ReadXmlX1Y1(const TiXmlElement* element, IntPoint& out) { return ReadPointPair(element, "x1", "y1", out); }

bool ReadXmlXYFloat(const TiXmlElement* element, FloatPoint& out)
{
    if (!element)
        return false;
    auto read = [&](const char* name) {
        const char* value = element->Attribute(name);
        return value ? NumberFromText<float>(value, ParseFloat) : 0.0f;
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
        if (const char* value = element->Attribute(name))
            component = ParseIntOrZero(Widen(value));
    };
    read("red", out.mRed);
    read("green", out.mGreen);
    read("blue", out.mBlue);
    read("alpha", out.mAlpha);
    return true;
}

bool ReadXmlCharText(const TiXmlElement* element, wchar_t& out, wchar_t fallback)
{
    const char* text = Text(element);
    if (!text || !*text) {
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
bool ReadXmlInt(const TiXmlElement* element, const std::wstring& name, int& out)
{
    return ReadValue(Attribute(element, name), out, ToInt);
}
bool ReadXmlIntNarrow(const TiXmlElement* element, const std::string& name, int& out)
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
bool ReadXmlFloat(const TiXmlElement* element, const std::wstring& name, float& out)
{
    return ReadFloat(Attribute(element, name), out);
}
bool ReadXmlFloatNarrow(const TiXmlElement* element, const std::string& name, float& out)
{
    return ReadFloat(Attribute(element, name), out);
}

bool ReadXmlDoubleText(const TiXmlElement* element, double& out, double fallback)
{
    return ReadDouble(Text(element), out, fallback);
}
bool ReadXmlDouble(const TiXmlElement* element, const std::wstring& name, double& out, double fallback)
{
    return ReadDouble(Attribute(element, name), out, fallback);
}
bool ReadXmlDoubleNarrow(const TiXmlElement* element, const std::string& name, double& out, double fallback)
{
    return ReadDouble(Attribute(element, name), out, fallback);
}

bool ReadXmlWStringText(const TiXmlElement* element, std::wstring& out)
{
    if (!element) {
        out.clear();
        return false;
    }
    const char* text = element->GetText();
    out = text ? Widen(text) : std::wstring();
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

bool ReadXmlWString(const TiXmlElement* element, const std::wstring& name, std::wstring& out)
{
    return ReadWString(Attribute(element, name), out);
}
bool ReadXmlWStringNarrow(const TiXmlElement* element, const std::string& name, std::wstring& out)
{
    return ReadWString(Attribute(element, name), out);
}

bool ReadXmlBoolText(const TiXmlElement* element, bool fallback) { return ReadBool(Text(element), fallback); }
bool ReadXmlBool(const TiXmlElement* element, const std::wstring& name, bool fallback)
{
    return ReadBool(Attribute(element, name), fallback);
}
bool ReadXmlBoolNarrow(const TiXmlElement* element, const std::string& name, bool fallback)
{
    return ReadBool(Attribute(element, name), fallback);
}

bool ReadXmlWStringPairText(const TiXmlElement* element, std::pair<std::wstring, std::wstring>& out)
{
    out.first.clear();
    out.second.clear();
    if (!element)
        return false;
    std::vector<std::wstring> pieces;
    if (const char* text = element->GetText())
        SplitAnyOf(pieces, Widen(text), L",; ");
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
    std::vector<std::wstring> pieces;
    if (const char* text = element->GetText())
        SplitAnyOf(pieces, Widen(text), L",; ");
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
bool ReadXmlPointOfNode(const TiXmlNode* node, const std::wstring& name, IntPoint& out)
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
bool ReadXmlIntOfNode(const TiXmlNode* node, const std::wstring& name, int& out)
{
    return ReadXmlInt(AsElement(node), name, out);
}
bool ReadXmlIntNarrowOfNode(const TiXmlNode* node, const std::string& name, int& out)
{
    return ReadXmlIntNarrow(AsElement(node), name, out);
}
bool ReadXmlFloatTextOrOfNode(const TiXmlNode* node, float& out, float fallback)
{
    return ReadXmlFloatTextOr(AsElement(node), out, fallback);
}
bool ReadXmlFloatTextOfNode(const TiXmlNode* node, float& out) { return ReadXmlFloatText(AsElement(node), out); }
bool ReadXmlFloatOfNode(const TiXmlNode* node, const std::wstring& name, float& out)
{
    return ReadXmlFloat(AsElement(node), name, out);
}
bool ReadXmlFloatNarrowOfNode(const TiXmlNode* node, const std::string& name, float& out)
{
    return ReadXmlFloatNarrow(AsElement(node), name, out);
}
bool ReadXmlDoubleTextOfNode(const TiXmlNode* node, double& out, double fallback)
{
    return ReadXmlDoubleText(AsElement(node), out, fallback);
}
bool ReadXmlDoubleOfNode(const TiXmlNode* node, const std::wstring& name, double& out, double fallback)
{
    return ReadXmlDouble(AsElement(node), name, out, fallback);
}
bool ReadXmlDoubleNarrowOfNode(const TiXmlNode* node, const std::string& name, double& out, double fallback)
{
    return ReadXmlDoubleNarrow(AsElement(node), name, out, fallback);
}
bool ReadXmlWStringTextOfNode(const TiXmlNode* node, std::wstring& out)
{
    return ReadXmlWStringText(AsElement(node), out);
}
bool ReadXmlWStringOfNode(const TiXmlNode* node, const std::wstring& name, std::wstring& out)
{
    return ReadXmlWString(AsElement(node), name, out);
}
bool ReadXmlWStringNarrowOfNode(const TiXmlNode* node, const std::string& name, std::wstring& out)
{
    return ReadXmlWStringNarrow(AsElement(node), name, out);
}
bool ReadXmlBoolTextOfNode(const TiXmlNode* node, bool fallback) { return ReadXmlBoolText(AsElement(node), fallback); }
bool ReadXmlBoolOfNode(const TiXmlNode* node, const std::wstring& name, bool fallback)
{
    return ReadXmlBool(AsElement(node), name, fallback);
}
bool ReadXmlBoolNarrowOfNode(const TiXmlNode* node, const std::string& name, bool fallback)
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
