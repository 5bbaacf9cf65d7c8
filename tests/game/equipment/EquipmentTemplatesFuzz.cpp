// Feeds arbitrary bytes to the station template reader, element by element.
#include "game/equipment/EquipmentFactory.h"
#include "game/food/FoodManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool seeded = [] {
        Brio::GetFoodManager()->AddFood(std::make_shared<Brio::Food>(L"dough"));
        return true;
    }();
    (void)seeded;
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.FirstChildElement("Equipment");
    if (!root)
        return 0;
    for (const TiXmlNode* node = root->FirstChild(); node; node = node->NextSibling()) {
        std::wstring error;
        if (auto equipment = Brio::CreateEquipmentFromXml(node, true, &error))
            Brio::CloneEquipment(*equipment);
    }
    return 0;
}
