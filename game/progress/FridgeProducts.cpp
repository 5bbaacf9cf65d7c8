#include "game/progress/FridgeProducts.h"

#include "game/progress/SaveDocument.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

bool FridgeProducts::Load(const TiXmlElement* element)
{
    components.clear();
    if (!element)
        return false;
    place = 0;
    ReadXmlIntNarrow(element, "place", place);
    configName = SaveTextIn(element->Attribute("configName"));
    for (const TiXmlElement* c = element->FirstChildElement("Component"); c; c = c->NextSiblingElement("Component"))
        components.emplace_back(SaveTextIn(c->Attribute("first")), SaveTextIn(c->Attribute("second")));
    return true;
}

bool FridgeProducts::Save(TiXmlElement* element) const
{
    if (!element)
        return false;
    element->SetAttribute("place", place);
    element->SetAttribute("configName", SaveTextOut(configName));
    for (const auto& component : components) {
        TiXmlElement c("Component");
        c.SetAttribute("first", SaveTextOut(component.first));
        c.SetAttribute("second", SaveTextOut(component.second));
        element->InsertEndChild(c);
    }
    return true;
}

} // namespace Brio
