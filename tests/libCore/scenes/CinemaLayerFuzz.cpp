// Fuzz target: a cinema layer element on any document text, its cut-scene objects
// added to a widget manager, updated and drawn without a surface, then unloaded.
#include "framework/widgets/WidgetManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/Layer.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::WidgetManager manager(nullptr);
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement()) {
        Brio::CinemaLayer layer;
        layer.LoadFromXml(e);
        manager.AddWidget(&layer);
        for (int i = 0; i < 120; ++i) {
            layer.Update();
            layer.Draw(nullptr);
        }
        manager.RemoveWidget(&layer);
        layer.Unload();
    }
    return 0;
}
