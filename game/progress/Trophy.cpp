#include "game/progress/Trophy.h"

#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

bool Trophy::Load(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element || !element->Attribute("id"))
        return false;
    ReadBoundedXmlNumber(element, "id", id, 0, 1000000);
    ReadXmlWStringNarrow(element, "awarded_for", awarded_for);
    if (const char* icon = element->Attribute("image_icon"))
        image_icon = icon;
    if (const TiXmlElement* appearance = element->FirstChildElement("Appearance")) {
        ReadXmlWStringNarrow(appearance, "show", showFormat);
        ReadXmlWStringNarrow(appearance, "hide", hideFormat);
    }
    return true;
}

} // namespace Brio
