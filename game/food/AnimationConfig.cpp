// Reading one food image element into its record.
#include "game/food/AnimationConfig.h"

#include "libCore/Parsers/StrictNumbers.h"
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
    // Offsets and frame numbers within a million either way, a scale within 1000.
    ReadBoundedXmlNumber(element, "ox", record.ox, -1000000, 1000000);
    ReadBoundedXmlNumber(element, "oy", record.oy, -1000000, 1000000);
    ReadBoundedXmlNumber(element, "scale", record.scale, -1000.0f, 1000.0f);
    // Frame lists are 8-bit text, kept as written.
    if (const char* sequence = element->Attribute("sequence"); sequence && *sequence)
        record.sequence = sequence;
    record.loopStart = -1;
    record.loopEnd = -1;
    ReadBoundedXmlNumber(element, "loop_start", record.loopStart, -1, 1000000);
    ReadBoundedXmlNumber(element, "loop_end", record.loopEnd, -1, 1000000);
    return true;
}

} // namespace Brio
