// Fuzz target: the "Action" element reader on any document text, then a few hundred
// updates of the actions it made.
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/ActionContext.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::ActionContext ctx;
    ctx.mWidth = 100;
    ctx.mHeight = 50;
    ctx.SetColor(0, Brio::Color::Black);
    ctx.SetColor(1, Brio::Color::White);
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
        Brio::LoadActions(e, &ctx);
    for (int i = 0; i < 300; ++i)
        ctx.Update();
    return 0;
}
