#pragma once
// The studio's slider: the framework image slider, its images set by resource id.
// Depends on framework/widgets.

#include "framework/widgets/Slider.h"

#include <string>

namespace Brio {

class GUISlider : public Slider
{
public:
    GUISlider(int id, SliderListener* listener);

    // 0 the track, 1 the thumb; other indexes do nothing.
    void SetImage(int index, const std::wstring& resourceId);
};

} // namespace Brio
