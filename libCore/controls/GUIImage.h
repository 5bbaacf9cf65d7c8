#pragma once
// A picture control: the normal image (or the disabled one while disabled) drawn
// plainly and rotated, stretched, or as a box; reports hover and presses like a
// button and can be dragged when unlocked. Depends on libCore/controls.

#include "framework/app/Timeline.h"
#include "framework/widgets/ButtonListener.h"
#include "libCore/controls/GUIBase.h"

#include <vector>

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
    // Starts a described effect: after the delay it grows or shrinks while turning,
    // or flies along an ellipse arc. The control's position is the effect's centre.
    void StartEffect();
    virtual void OnEffectDelayEnd();
    // The arc's points around the path's first point, which is its centre.
    void BuildEllipsePath();

    void Update() override;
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
    bool mReverse = false;
    int mAxisA = 0;
    int mAxisB = 0;
    int mNumSteps = 50;
    int mRotateAngle = 0;
    int mBeginAngle = 0;
    int mEndAngle = 360;
    int mEffectKind = 0; // bits: 1 scale, 2 fly
    Timeline mDelayTimeline;
    bool mEffect = false;
    int mPathStep = 1;
    FloatPoint mFromSize;
    FloatPoint mToSize;
    FloatPoint mCurScale{1.0f, 1.0f};
    float mSpeed = 0.0f;
    float mDelay = 0.5f;
    FloatPoint mHalfSize;
    float mAngle = 0.0f;
    float mAngleStep = 0.0f;
    bool mRotate = false;
    bool mRunning = false;
    std::vector<IntPoint> mPath;
    int mPathIndex = 0;
    bool mNoImage = false;
};

} // namespace Brio
