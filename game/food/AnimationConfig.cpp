// Reading one food image element into its record.
#include "game/food/AnimationConfig.h"

#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

namespace Brio {

bool LoadAnimationConfig(const TiXmlElement* element, AnimationConfig& record, ImageSource& images)
{
    if (!element)
        return false;
    std::wstring id;
    if (!ReadXmlWString(element, L"id", id) || id.empty())
        return false;
    SharedImageRef image = images.GetImageResource(id);
    if (!image)
        return false;
    record.image = image;
    ReadXmlInt(element, L"ox", record.ox);
    ReadXmlInt(element, L"oy", record.oy);
    ReadXmlFloat(element, L"scale", record.scale);
    // Frame lists are 8-bit text, kept as written.
    if (const char* sequence = element->Attribute("sequence"); sequence && *sequence)
        record.sequence = sequence;
    record.loopStart = -1;
    record.loopEnd = -1;
    ReadXmlInt(element, L"loop_start", record.loopStart);
    ReadXmlInt(element, L"loop_end", record.loopEnd);
    return true;
}

} // namespace Brio
