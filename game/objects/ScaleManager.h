#pragma once
// The scale of a game object: which point stays put while it scales (the anchor
// mode), the draw rectangle that results, a four-phase scale pulse and a rising
// scale animation, stepped once per update.

#include "game/objects/TimerCounter.h"

#include <cstdint>

namespace Brio {

class ScaleManager
{
public:
    enum Anchor { ANCHOR_TOP_LEFT = 0, ANCHOR_TOP_RIGHT = 1, ANCHOR_CENTER = 2, ANCHOR_BOTTOM_LEFT = 3, ANCHOR_BOTTOM_RIGHT = 4 };

    virtual ~ScaleManager() = default;

    void Apply();
    // Ignored unless width and height are above 0.
    void SetAnchorRect(float x, float y, float width, float height);
    void SetScale(float scale);
    float GetScale() const { return mScale; }
    void SetAnchorMode(int mode) { mAnchorMode = mode; }
    int GetAnchorMode() const { return mAnchorMode; }
    void SetPulse(bool on, int timeMs, float target, unsigned char repeat);
    bool IsPulsing() const { return mPulse; }
    // A step of 0 leaves the previous settings.
    void SetScaleAnimation(float start, float stop, float step, int periodMs);
    void StartScaleAnimation() { mScaleAnimRunning = true; }
    bool IsScaleAnimationRunning() const { return mScaleAnimRunning; }
    void Update();

    float mScale = 1.0f;
    int mAnchorMode = ANCHOR_CENTER;
    // Where the object is drawn and hit.
    float mDrawXF = 0.0f, mDrawYF = 0.0f, mDrawWidthF = 0.0f, mDrawHeightF = 0.0f;
    int mDrawX = 0, mDrawY = 0, mDrawWidth = 0, mDrawHeight = 0;
    bool mScaleAnimRunning = false;
    float mScaleAnimStart = 1.0f, mScaleAnimStop = 1.0f, mScaleAnimStep = 0.0f, mScaleAnimCurrent = 0.0f;
    TimerCounter mScaleAnimTimer;
    float mAnchorX = 0.0f, mAnchorY = 0.0f, mAnchorWidth = 0.0f, mAnchorHeight = 0.0f;
    bool mPulse = false;
    uint8_t mPulseRepeat = 0;
    uint8_t mPulsePhase = 0;
    TimerCounter mPulseTimer;
    float mPulseTarget = 0.0f;
    float mBaseScale = 0.0f;

protected:
    void StopPulse();
};

} // namespace Brio
