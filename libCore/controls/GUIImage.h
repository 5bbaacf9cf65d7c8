#pragma once
// A picture control: the normal image (or the disabled one while disabled) drawn
// plainly and rotated, stretched, or as a box; reports hover and presses like a
// button and can be dragged when unlocked. Depends on libCore/controls.

#include "framework/widgets/ButtonListener.h"
#include "libCore/controls/GUIBase.h"

namespace Brio {

class Image;

class Draging
{
public:
    bool mDragLock = true;
    bool mDragging = false;
    IntPoint mGrabPoint;
};

class GUIImage : public GUIBase, public Draging
{
public:
    GUIImage(int id, ButtonListener* listener);

    // Kind 0 normal, 1 hover, 3 disabled, 4 all three.
    void SetImage(int kind, const std::wstring& imageId);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    Image* mNormalImage = nullptr;
    Image* mHoverImage = nullptr;
    Image* mDisabledImage = nullptr;
    ButtonListener* mListener;
    bool mHover = false;
    int mRotation = 0;
    IntPoint mRotCenter;
    FloatPoint mStretch{1.0f, 1.0f};
    int mRenderMode = 0;
    bool mDrawOutline = false;
    bool mNoImage = false;
};

} // namespace Brio
