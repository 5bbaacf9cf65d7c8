#pragma once
// Animation records as the station parts read them: AnimationConfig (the image
// resolved, shared with the food reader) and NamedAnimationConfig (the image id kept as
// text, for pictures resolved later). The station readers take their images from the
// equipment manager's image source.

#include "game/food/AnimationConfig.h"
#include "game/objects/ImageSource.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

struct NamedAnimationConfig
{
    std::wstring id;
    AnimationConfig config;
};

// Where the station readers resolve image ids (the resource manager unless the
// equipment manager was given another source).
ImageSource& GetEquipmentImages();
void SetEquipmentImages(ImageSource* images);

// Resets the record, then LoadAnimationConfig. A present id that names no image, or
// a sequence naming a frame past the image's cels, is logged with the element.
bool ReadEquipmentAnimation(const TiXmlElement* element, AnimationConfig& record);
// The same attributes; the id (required, not empty) is kept and not resolved.
bool LoadNamedAnimationConfig(const TiXmlElement* element, NamedAnimationConfig& record);
// The record's frame list, empty for an empty sequence.
std::vector<int> GetAnimationFrames(const AnimationConfig& record);

} // namespace Brio
