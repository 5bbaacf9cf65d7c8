#include "game/equipment/stations/StationAnimationRecord.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/EquipmentAnimationConfig.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/objects/ImageObject.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Brio {

namespace {

std::wstring Fault(const TiXmlElement* element, const std::wstring& cause)
{
    NoteEquipmentIssue(element, cause);
    return StringToWString(element->ValueStr()) + L", line " + std::to_wstring(element->Row()) + L": " + cause;
}

} // namespace

bool ReadStationAnimationRecord(const TiXmlNode* node, StationAnimationRecord& record)
{
    if (!node)
        return false;
    record.offset = IntPoint(0, 0);
    ReadXmlXYOfNode(node, record.offset);
    record.imageId.clear();
    ReadXmlWStringOfNode(node, L"animationID", record.imageId);
    ReadXmlIntOfNode(node, L"fps", record.fps);
    ReadXmlFloatOfNode(node, L"scale", record.scale);
    record.frames.clear();
    ReadXmlWStringTextOfNode(node, record.frames);
    return true;
}

void ReadNonCheckedPointRecord(const TiXmlElement* element, NonCheckedPointRecord& record)
{
    if (!element)
        return;
    ReadXmlWString(element, L"imageID", record.imageId);
    record.offset = IntPoint(0, 0);
    ReadXmlXY(element, record.offset);
    ReadXmlColor(element, record.color, Color(255, 255, 255, 255));
    record.scale = 1.0f;
    ReadXmlFloat(element, L"scale", record.scale);
}

std::wstring CheckStationAnimationElement(const TiXmlElement* element)
{
    for (const char* name : {"x", "y"})
        if (const char* text = element->Attribute(name)) {
            int value = 0;
            if (!ParseStrictNumber(text, value))
                return Fault(element, L"\"" + StringToWString(name) + L"\" is no whole number");
        }
    if (const char* text = element->Attribute("fps")) {
        // An animation runs at 1 to 1000 frames a second; 0 or less would stand still.
        int value = 0;
        if (!ParseStrictNumber(text, value) || value < 1 || value > 1000)
            return Fault(element, L"\"fps\" is no whole number of frames a second from 1 to 1000");
    }
    if (const char* text = element->Attribute("scale")) {
        float value = 0.0f;
        if (!ParseStrictNumber(text, value) || !std::isfinite(value))
            return Fault(element, L"\"scale\" is no number");
    }
    const char* id = element->Attribute("animationID");
    if (!id || !*id)
        return Fault(element, L"no \"animationID\"");
    SharedImageRef image = GetEquipmentImages().GetImageResource(StringToWString(id));
    if (!image)
        return Fault(element, L"unknown image id \"" + StringToWString(id) + L"\"");
    const int cels = image->GetCelColumns() * image->GetCelRows();
    std::string frames = element->GetText() ? element->GetText() : "";
    for (char& c : frames)
        if (c == ',' || c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    size_t at = 0;
    while ((at = frames.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = std::min(frames.find(' ', at), frames.size());
        const std::string token = frames.substr(at, end - at);
        int frame = 0;
        if (!ParseStrictNumber(token.c_str(), frame))
            return Fault(element, L"frame \"" + StringToWString(token) + L"\" is no whole number");
        if (frame < 0 || frame >= cels)
            return Fault(element, L"frame " + std::to_wstring(frame) + L" is past the " + std::to_wstring(cels) +
                L" cels of " + StringToWString(id));
        at = end;
    }
    return std::wstring();
}

bool AddStationAnimation(ImageObject& object, const StationAnimationRecord& record, const SharedImageRef& image)
{
    if (!image)
        return false;
    return object.AddAnimationEx(image, record.offset.mX, record.offset.mY, record.scale, ParseIntegersW(record.frames),
        static_cast<int16_t>(record.fps));
}

} // namespace Brio
