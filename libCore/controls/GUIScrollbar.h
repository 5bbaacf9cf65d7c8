#pragma once
// The studio's scroll bar and its arrow buttons: the framework bar drawn from a
// nine-slice track and thumb image when it has them, arrow buttons that show button
// images, and a switch that hides the bar and refuses its presses. Depends on
// framework/widgets.

#include "framework/widgets/ScrollbarWidget.h"

namespace Brio {

class Image;

// An arrow button with the push button's image look when it has a button image.
class GUIScrollbutton : public ScrollbuttonWidget
{
public:
    GUIScrollbutton(int id, ButtonListener* listener, int type);

    void Draw(Graphics* g) override;
};

class GUIScrollbar : public ScrollbarWidget
{
public:
    GUIScrollbar(int id, ScrollListener* listener);

    // An image thumb keeps its source length while the bar has a thumb at all.
    int GetThumbSize() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void Draw(Graphics* g) override;

    Image* mThumbImage = nullptr; // not owned; null: the drawn look
    Rect mThumbRect;
    bool mThumbDisable = false;
    Image* mTrackImage = nullptr;
    Rect mTrackRect;
};

} // namespace Brio
