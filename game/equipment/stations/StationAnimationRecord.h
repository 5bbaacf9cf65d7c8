#pragma once
// The animation and point records of the heroine's decoration station: one
// animation as its XML describes it (image id, offset, frame list, rate, scale) and
// the picture of a decoration point that is not painted yet. The strict check of a
// record is the template reader's, so that a faulty description leaves the station
// out with a message naming file, line and element.
// Depends on the typed XML readers and the equipment's image source.

#include "framework/graphics/Color.h"
#include "framework/graphics/SharedImageMap.h"
#include "framework/graphics/Point.h"

#include <memory>
#include <string>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

class ImageObject;

struct StationAnimationRecord
{
    std::wstring imageId;
    IntPoint offset;
    std::wstring frames; // parsed when the animation is built
    int fps = 12;
    float scale = 1.0f;
};

struct NonCheckedPointRecord
{
    std::weak_ptr<Image> image;
    std::wstring imageId;
    IntPoint offset;
    Color color = Color(0, 0, 0, 255);
    float scale = 1.0f;
};

// False for a null node. A missing "fps" or "scale" keeps what the record had; a
// missing id, text or coordinate reads as empty or 0.
bool ReadStationAnimationRecord(const TiXmlNode* node, StationAnimationRecord& record);
void ReadNonCheckedPointRecord(const TiXmlElement* element, NonCheckedPointRecord& record);

// The faults a template must not carry: an "x", "y", "fps" or "scale" that is no
// number (or no finite one), a missing or unknown "animationID", a frame list that is
// not whole numbers or names a frame past the image's cels. Empty when sound;
// otherwise the cause, already logged with the element.
std::wstring CheckStationAnimationElement(const TiXmlElement* element);

// Adds the record's animation to the object (all frames for an empty list); false,
// with nothing added, when the image does not resolve.
bool AddStationAnimation(ImageObject& object, const StationAnimationRecord& record, const SharedImageRef& image);

} // namespace Brio
