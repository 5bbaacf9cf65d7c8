// Fuzz target: a food definition document read into foods (every Food reader), the
// template, layer-offset and bought-recipe/component readers on the same document.
#include "game/food/FoodManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace {
class NoImages : public Brio::ImageSource
{
public:
    Brio::SharedImageRef GetImageResource(const std::wstring&) override { return nullptr; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return 0;
    NoImages images;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        auto food = std::make_shared<Brio::Food>();
        food->ReadXml(e, images);
        food->ReadDefOffset(e);
        Brio::FoodTemplate foodTemplate;
        foodTemplate.ReadXml(e);
        Brio::FoodPrototype prototype;
        prototype.ReadXml(e);
    }
    return 0;
}
