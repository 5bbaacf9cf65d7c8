#include "game/equipment/EquipmentAnimationConfig.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Brio {

namespace {
ImageSource* gImages = nullptr;
} // namespace

ImageSource& GetEquipmentImages() { return gImages ? *gImages : GetResourceImages(); }

int FrameAtValue(int count, float value, float duration)
{
    if (!(duration > 0.0f) || count <= 0)
        return 0;
    const double frame = std::trunc(static_cast<double>(count) * value / duration + 1e-3);
    if (!(frame > 0.0))
        return 0;
    return frame >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frame);
}

int CelAtValue(int frameCount, float value, float duration)
{
    return std::min(FrameAtValue(frameCount, value, duration), std::max(frameCount - 1, 0));
}

std::weak_ptr<Image> FindEquipmentImage(const std::wstring& id)
{
    return id.empty() ? std::weak_ptr<Image>() : std::weak_ptr<Image>(GetEquipmentImages().GetImageResource(id));
}

void SetEquipmentImages(ImageSource* images) { gImages = images; }

bool ReadEquipmentAnimation(const TiXmlElement* element, AnimationConfig& record)
{
    record = AnimationConfig();
    record.loopStart = -1;
    record.loopEnd = -1;
    if (!element)
        return false;
    if (!LoadAnimationConfig(element, record, GetEquipmentImages())) {
        if (const char* id = element->Attribute("id"); id && *id)
            NoteEquipmentIssue(element, L"unknown image id \"" + StringToWString(id) + L"\"");
        return false;
    }
    SharedImageRef image = record.image.lock();
    const int cels = image ? image->GetCelColumns() * image->GetCelRows() : 0;
    for (int frame : GetAnimationFrames(record))
        if (frame < 0 || frame >= cels) {
            NoteEquipmentIssue(element, L"frame " + std::to_wstring(frame) + L" is past the " +
                std::to_wstring(cels) + L" cels of the image");
            record = AnimationConfig();
            return false;
        }
    return true;
}

bool LoadNamedAnimationConfig(const TiXmlElement* element, NamedAnimationConfig& record)
{
    record = NamedAnimationConfig();
    if (!element)
        return false;
    std::wstring id;
    if (!ReadXmlWString(element, L"id", id) || id.empty())
        return false;
    record.id = id;
    // Offsets and frame numbers within a million either way, a scale within 1000.
    ReadBoundedXmlNumber(element, "ox", record.config.ox, -1000000, 1000000);
    ReadBoundedXmlNumber(element, "oy", record.config.oy, -1000000, 1000000);
    ReadBoundedXmlNumber(element, "scale", record.config.scale, -1000.0f, 1000.0f);
    if (const char* sequence = element->Attribute("sequence"); sequence && *sequence)
        record.config.sequence = sequence;
    ReadBoundedXmlNumber(element, "loop_start", record.config.loopStart, -1, 1000000);
    ReadBoundedXmlNumber(element, "loop_end", record.config.loopEnd, -1, 1000000);
    return true;
}

std::vector<int> GetAnimationFrames(const AnimationConfig& record) { return ParseIntegers(record.sequence); }

} // namespace Brio
