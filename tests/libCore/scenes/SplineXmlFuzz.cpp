// Fuzz target: the spline's TinyXML reader on any document text.
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/NaturalCubicSpline.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::NaturalCubicSpline spline;
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
        spline.LoadXml(e);
    (void)spline.GetPointAt(spline.GetLength() / 2);
    (void)spline.GetDistanceAtPoint(100, 100);
    return 0;
}
