#pragma once
// The image record of one food state: an image by weak reference with its offset,
// scale, frame rate, frame-list text and loop range, read from one image element.

#include "framework/graphics/Image.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

struct AnimationConfig
{
    std::weak_ptr<Image> image;
    int ox = 0;
    int oy = 0;
    float scale = 1.0f;
    int fps = 12;
    std::string sequence;
    int loopStart = -1;
    int loopEnd = -1;

    AnimationConfig() = default;
    // A copy takes image, offset, scale, fps and sequence; the loop range stays.
    AnimationConfig(const AnimationConfig& other) { *this = other; }
    AnimationConfig& operator=(const AnimationConfig& other)
    {
        image = other.image;
        ox = other.ox;
        oy = other.oy;
        scale = other.scale;
        fps = other.fps;
        sequence = other.sequence;
        return *this;
    }
};

// False (record unchanged) for a null element, one without "id", or an id the images
// do not have. Otherwise the image, and "ox", "oy", "scale", a non-empty "sequence"
// where present; the loop range is -1 unless "loop_start"/"loop_end" give it.
bool LoadAnimationConfig(const TiXmlElement* element, AnimationConfig& record,
    ImageSource& images = GetResourceImages());

} // namespace Brio
