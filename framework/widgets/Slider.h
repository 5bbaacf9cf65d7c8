#pragma once
// The image slider: a track drawn from a strip of three equal pieces (start cap,
// middle tile, end cap) and a thumb the user drags or clicks beside. Its value runs
// from 0.0 to 1.0 and is reported to a slider listener on every release and on every
// drag that changes it. Depends on framework/graphics.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

namespace Brio {

class Image;

class Slider : public Widget
{
public:
    // Images and listener are not owned; any of them may be null.
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    // Clamped to 0.0 .. 1.0; tells nobody.
    virtual void SetValue(double value);
    virtual bool HasTransparencies() { return true; }

    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDownClicks(int x, int y, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void MouseUpAt(int x, int y) override;
    void MouseLeave() override;

    // The thumb's top-left corner inside the slider.
    int ThumbX() const;
    int ThumbY() const;

    SliderListener* mListener;
    double mVal = 0.0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mRelX = 0;
    int mRelY = 0;
    bool mHorizontal = true;

private:
    // Whether the coordinate along the slider's axis lies on the thumb.
    bool OnThumb(int x, int y) const;
    void SetCursor(int cursor);
};

} // namespace Brio
