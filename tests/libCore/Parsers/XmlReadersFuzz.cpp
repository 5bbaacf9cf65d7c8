// Every typed reader over every element of an arbitrary XML text: whatever the data
// holds, reading it must not fault.
#include "libCore/Parsers/XmlReaders.h"

#include "libCore/Xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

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

void Walk(const TiXmlNode* node, int depth)
{
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (IsXmlElementNode(child)) {
            ReadAll(child->ToElement());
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
