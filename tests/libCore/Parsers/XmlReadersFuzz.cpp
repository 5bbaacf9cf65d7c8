// Every typed reader over every element of an arbitrary XML text: whatever the data
// holds, reading it must not fault, and the numbers read from an attribute's bytes
// must be those the general parsers read from its widened text.
#include "libCore/Parsers/XmlReaders.h"

#include "libCore/Xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Brio;

void ReadAll(const TiXmlElement* e)
{
    const std::wstring name = L"v";
    Rect rect;
    Color color;
    IntPoint point;
    FloatPoint floatPoint;
    std::array<int, 4> four{};
    int i = 0;
    float f = 0;
    double d = 0;
    wchar_t c = 0;
    std::wstring wide;
    std::string narrow;
    std::pair<std::wstring, std::wstring> words;
    std::pair<int, int> ints;
    ImageStripDesc strip;

    ReadXmlRectText(e, rect);
    ReadXmlRect(e, name, rect);
    ReadXmlPackedColorText(e, color);
    ReadXmlPackedColor(e, name, color);
    ReadXmlColorListText(e, color);
    ReadXmlColorList(e, name, color);
    ReadXmlFourInts(e, name, four);
    ReadXmlPointText(e, point);
    ReadXmlPoint(e, name, point);
    ParsePointAttribute(e, name, point);
    ReadXmlXY(e, point);
    ReadXmlX1Y1(e, point);
    ReadXmlXYFloat(e, floatPoint);
    ReadXmlColor(e, color, Color::White);
    ReadXmlCharText(e, c, L' ');
    ReadXmlIntTextOr(e, i, 1);
    ReadXmlInt(e, name, i);
    ReadXmlFloatText(e, f);
    ReadXmlFloat(e, name, f);
    ReadXmlDoubleText(e, d, 1.0);
    ReadXmlDouble(e, name, d, 1.0);
    ReadXmlWStringText(e, wide);
    ReadXmlStringText(e, narrow);
    ReadXmlWString(e, name, wide);
    ReadXmlBoolText(e, true);
    ReadXmlBool(e, name, true);
    ReadXmlWStringPairText(e, words);
    ReadXmlIntPairText(e, ints);
    ReadXmlImageStrip(e, strip);
    std::map<std::wstring, std::wstring> variables{{L"name", L"value"}};
    SubstituteVariables(wide, wide, variables);
}

void Require(bool same)
{
    if (!same)
        __builtin_trap();
}

void CompareWithWideParsers(const TiXmlElement* e)
{
    const char* value = e->Attribute("v");
    if (!value)
        return;
    std::wstring widened;
    for (const char* p = value; *p; ++p)
        widened += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    int i = 0;
    ReadXmlIntNarrow(e, "v", i);
    Require(i == ParseInt(widened));
    float f = 0, expectedFloat = ParseFloat(widened);
    ReadXmlFloatNarrow(e, "v", f);
    Require(std::memcmp(&f, &expectedFloat, sizeof f) == 0);
    double d = 0, expectedDouble = ParseDouble(widened);
    ReadXmlDoubleNarrow(e, "v", d, 0.0);
    Require(std::memcmp(&d, &expectedDouble, sizeof d) == 0);
    Require(ReadXmlBoolNarrow(e, "v", false) == ParseBool(widened));
    std::vector<int> values;
    const int pieces = SplitIntTokens(values, widened, L" ,");
    Rect rect;
    ReadXmlRectNarrow(e, "v", rect);
    Require(rect == (pieces >= 4 ? Rect(values[0], values[1], values[2], values[3]) : Rect()));
    IntPoint point(-1, -1);
    Require(ReadXmlPointNarrow(e, "v", point) == (pieces >= 2));
    Require(pieces < 2 || point == IntPoint(values[0], values[1]));
}

void Walk(const TiXmlNode* node, int depth)
{
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (IsXmlElementNode(child)) {
            ReadAll(child->ToElement());
            CompareWithWideParsers(child->ToElement());
            if (depth < 64)
                Walk(child, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument doc;
    Brio::ParseXmlDocumentBytes(text, doc); // as the game reads its files: nesting bounded
    Walk(&doc, 0);
    return 0;
}
