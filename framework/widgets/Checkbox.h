#pragma once
// The check box: a toggle drawn from a state image (or piece of one), or, without
// images, as a filled box with an X when checked. Every press toggles it and tells
// the listener. Depends on framework/graphics.

#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetListeners.h"

namespace Brio {

class Image;

class Checkbox : public Widget
{
public:
    // Images and listener are not owned; either may be null.
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    virtual void SetChecked(bool checked, bool notify);
    virtual bool IsChecked() const { return mChecked; }

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;

    CheckboxListener* mListener;
    int mId;
    bool mChecked = false;
    Image* mUncheckedImage;
    Image* mCheckedImage;
    Image* mDisabledUncheckedImage;
    Image* mDisabledCheckedImage;
    Rect mCheckedRect;
    Rect mUncheckedRect;
    Rect mDisabledCheckedRect;
    Rect mDisabledUncheckedRect;
    Color mOutlineColor{255, 255, 255, 255};
    Color mBkgColor{80, 80, 80, 255};
    Color mCheckColor{255, 255, 0, 255};
};

} // namespace Brio
