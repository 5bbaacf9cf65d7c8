#include "libCore/controls/GUISlider.h"

#include "libCore/controls/ControlReaders.h"

namespace Brio {

GUISlider::GUISlider(int id, SliderListener* listener)
    : Slider(nullptr, nullptr, id, listener)
{
}

void GUISlider::SetImage(int index, const std::wstring& resourceId)
{
    if (index == 0)
        mTrackImage = FindControlImage(resourceId);
    else if (index == 1)
        mThumbImage = FindControlImage(resourceId);
    else
        return;
    MarkDirty();
}

} // namespace Brio
