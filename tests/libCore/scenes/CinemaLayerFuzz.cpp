// Fuzz target: any document text as a scene element (its layers, deferred layers and
// cinema objects) and as a cinema layer element whose objects are attached, played
// without a surface, detached and unloaded.
#include "framework/widgets/WidgetManager.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/scenes/AScene.h"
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
    {
        Brio::AScene scene(L"Fuzz");
        scene.LoadFromXml(document.RootElement());
        manager.AddWidget(&scene);
        scene.Update();
        manager.RemoveWidget(&scene);
        scene.UnloadAll();
    }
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
