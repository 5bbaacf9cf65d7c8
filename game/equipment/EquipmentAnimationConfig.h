#pragma once
// Animation records as the station parts read them: AnimationConfig (the image
// resolved, shared with the food reader) and NamedAnimationConfig (the image id kept as
// text, for pictures resolved later). The station readers take their images from the
// equipment manager's image source.

#include "game/food/AnimationConfig.h"
#include "game/objects/ImageSource.h"

#include <memory>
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
// The image of that id from there, held weakly; empty for an empty or unknown id.
std::weak_ptr<Image> FindEquipmentImage(const std::wstring& id);

// The frame a timed run shows: count x value / duration, truncated; 0 for a duration
// of 0 or less, a count of 0 or less or a negative value, and count or more at the end
// of the run (the caller decides what that shows). A thousandth of a frame absorbs the
// drift of a value summed in 0.01 steps, so that a frame of half a second starts at the
// 50th update rather than the 51st.
int FrameAtValue(int count, float value, float duration);
// FrameAtValue over frameCount cels, never past the last cel.
int CelAtValue(int frameCount, float value, float duration);

// Resets the record, then LoadAnimationConfig. A present id that names no image, or
// a sequence naming a frame past the image's cels, is logged with the element.
bool ReadEquipmentAnimation(const TiXmlElement* element, AnimationConfig& record);
// The same attributes; the id (required, not empty) is kept and not resolved.
bool LoadNamedAnimationConfig(const TiXmlElement* element, NamedAnimationConfig& record);
// The record's frame list, empty for an empty sequence.
std::vector<int> GetAnimationFrames(const AnimationConfig& record);

} // namespace Brio
