#pragma once
// A progress bar: a back image or colour, and the part of a bar image or colour
// that the value fills, horizontally or upwards. Depends on libCore/controls.

#include "framework/widgets/ButtonListener.h"
#include "libCore/controls/GUIBase.h"

namespace Brio {

class Image;

class GUIProgressBar : public GUIBase
{
public:
    GUIProgressBar(int id, ButtonListener* listener);

    // Each applies only when it keeps minimum <= maximum.
    void SetMinimum(double value);
    void SetMaximum(double value);
    void SetValue(double value);
    int GetPercent() const;
    // The filled length along the bar for a length L.
    int FillLength(int length) const;

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    bool mDrawOutline = false;
    Image* mBackImage = nullptr;
    Image* mBarImage = nullptr;
    ButtonListener* mListener;
    bool mHorizontal = true;
    int mRenderMode = 0;
    double mMaximum = 0;
    double mValue = 0;
    double mMinimum = 0;
};

} // namespace Brio
