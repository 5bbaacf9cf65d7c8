// The spline's readers: a TinyXML element (or a file through the pak layer) and the
// framework's streaming reader. Both gather the whole curve first and replace the
// spline only when it is sound, so a broken file leaves the spline as it was.
#include "libCore/scenes/NaturalCubicSpline.h"

#include "framework/app/StringUtils.h"
#include "framework/resources/XMLParser.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Brio {

namespace {

const wchar_t kSplineName[] = L"NaturalCubicSpline";

std::string Narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::wstring Widen(const char* text)
{
    std::wstring out;
    for (; text && *text; ++text)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*text)));
    return out;
}

// Decimal, or hexadecimal with "0x"; false for anything else.
bool ParseWholeInt(const std::string& text, int& out)
{
    int value = 0;
    if (!StringToInt(text, &value))
        return false;
    out = value;
    return true;
}

bool ParseDecimal(const std::string& text, int& out)
{
    if (text.find_first_of("xX") != std::string::npos)
        return false;
    return ParseWholeInt(text, out);
}

long SampleCount(size_t points, int granularity, bool closed)
{
    if (points < 3)
        return 0;
    const long segments = static_cast<long>(closed ? points : points - 1);
    const long perSegment = std::clamp(granularity, 1, NaturalCubicSpline::kMaxGranularity);
    if (segments > NaturalCubicSpline::kMaxSamples)
        return NaturalCubicSpline::kMaxSamples + 1;
    return segments * perSegment + 1;
}

struct PendingCurve
{
    std::vector<std::pair<int, int>> points;
    int granularity;
    bool closed = false;
};

bool TooLarge(const PendingCurve& curve, const std::wstring& where)
{
    const long samples = SampleCount(curve.points.size(), curve.granularity, curve.closed);
    if (samples <= NaturalCubicSpline::kMaxSamples)
        return false;
    OutputDebugStrF(L"%s: spline of %d points at granularity %d needs %ld samples, more than %ld; not loaded\n",
        where.c_str(), static_cast<int>(curve.points.size()), curve.granularity, samples,
        NaturalCubicSpline::kMaxSamples);
    return true;
}

void ReadStreamAttributes(const XMLElement& element, PendingCurve& curve)
{
    auto granularity = element.mAttributes.find(L"granularity");
    int value = 0;
    if (granularity != element.mAttributes.end() && ParseWholeInt(Narrow(granularity->second), value))
        curve.granularity = value;
    auto closed = element.mAttributes.find(L"isClosed");
    curve.closed = closed != element.mAttributes.end() && closed->second == L"true";
}

} // namespace

bool NaturalCubicSpline::LoadXml(const TiXmlElement* element)
{
    if (!element)
        return false;
    PendingCurve curve;
    curve.granularity = mGranularity;
    int value = 0;
    if (const char* granularity = element->Attribute("granularity"))
        if (ParseWholeInt(granularity, value))
            curve.granularity = value;
    if (const char* closed = element->Attribute("isClosed"))
        curve.closed = StringToUpper(closed) == "TRUE";
    const std::wstring where = Widen(element->Value());
    for (const TiXmlElement* point = element->FirstChildElement("Point"); point;
         point = point->NextSiblingElement("Point")) {
        const char* x = point->Attribute("x");
        const char* y = point->Attribute("y");
        if (!x || !y)
            continue;
        int px = 0, py = 0;
        if (!ParseWholeInt(x, px) || !ParseWholeInt(y, py)) {
            OutputDebugStrF(L"%s, line %d: Point has a coordinate that is not a number (x \"%S\", y \"%S\"); skipped\n",
                where.c_str(), point->Row(), x, y);
            continue;
        }
        curve.points.emplace_back(px, py);
        if (TooLarge(curve, where))
            return false;
    }
    ReplacePoints(curve.points, curve.granularity, curve.closed);
    return true;
}

bool NaturalCubicSpline::LoadXmlFile(const std::wstring& fileName, const std::wstring& elementName)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(fileName, document)) {
        OutputDebugStrF(L"%s: spline file cannot be read\n", fileName.c_str());
        return false;
    }
    const std::string name = Narrow(elementName.empty() ? std::wstring(kSplineName) : elementName);
    const TiXmlElement* element = document.FirstChildElement(name.c_str());
    if (!element) {
        OutputDebugStrF(L"%s: no element \"%S\"\n", fileName.c_str(), name.c_str());
        return false;
    }
    if (!LoadXml(element)) {
        OutputDebugStrF(L"%s: spline not loaded\n", fileName.c_str());
        return false;
    }
    return true;
}

bool NaturalCubicSpline::ReadXmlStream(XMLParser* parser, XMLElement* element)
{
    if (!parser || !element || parser->HasFailed()) {
        Clear();
        return false;
    }
    const std::wstring where = Widen(parser->GetFileName().c_str());
    PendingCurve curve;
    // The stream always starts a fresh curve, at the default granularity.
    curve.granularity = kDefaultGranularity;
    if (element->mType == XMLElement::TYPE_START && element->mValue == kSplineName)
        ReadStreamAttributes(*element, curve);
    while (parser->ReadXmlElement(element)) {
        if (element->mType == XMLElement::TYPE_END && element->mValue == kSplineName)
            break;
        if (element->mType != XMLElement::TYPE_START)
            continue;
        if (element->mValue == kSplineName) {
            ReadStreamAttributes(*element, curve);
            continue;
        }
        if (element->mValue != L"Point")
            continue;
        auto x = element->mAttributes.find(L"x");
        auto y = element->mAttributes.find(L"y");
        if (x == element->mAttributes.end() || y == element->mAttributes.end())
            continue;
        int px = 0, py = 0;
        if (!ParseDecimal(Narrow(x->second), px) || !ParseDecimal(Narrow(y->second), py)) {
            OutputDebugStrF(L"%s, line %d: Point has a coordinate that is not a number; skipped\n", where.c_str(),
                parser->GetLineNumber());
            continue;
        }
        curve.points.emplace_back(px, py);
        if (TooLarge(curve, where))
            return false;
    }
    if (parser->HasFailed()) {
        OutputDebugStrF(L"%s, line %d: %s; spline left as it was\n", where.c_str(), parser->GetLineNumber(),
            parser->GetErrorText().c_str());
        return false;
    }
    if (TooLarge(curve, where))
        return false;
    ReplacePoints(curve.points, curve.granularity, curve.closed);
    return true;
}

bool NaturalCubicSpline::LoadXmlStream(const std::string& fileName)
{
    XMLParser parser;
    if (!parser.OpenFile(fileName) || parser.HasFailed()) {
        OutputDebugStrF(L"%S: spline file cannot be read\n", fileName.c_str());
        return false;
    }
    XMLElement element;
    return ReadXmlStream(&parser, &element);
}

} // namespace Brio
