// Anchored scaling, the scale pulse and the scale animation.
#include "game/objects/ScaleManager.h"

#include "game/objects/ObjectPosition.h"

namespace Brio {

namespace {

// Towards 0, saturated, NaN as 0: the one rule of the objects' float-to-int steps.
int Truncate(float v) { return ObjectPosition::TruncateToInt(v); }

} // namespace

void ScaleManager::Apply()
{
    const float x = mAnchorX, y = mAnchorY, w = mAnchorWidth, h = mAnchorHeight, s = mScale;
    const float ws = w * s, hs = h * s;
    switch (mAnchorMode) {
    case ANCHOR_TOP_LEFT:
        mDrawXF = x, mDrawYF = y;
        break;
    case ANCHOR_TOP_RIGHT:
        mDrawXF = x - (ws - w), mDrawYF = y;
        break;
    case ANCHOR_CENTER:
        mDrawXF = x - (ws - w) * 0.5f, mDrawYF = y - (hs - h) * 0.5f;
        break;
    case ANCHOR_BOTTOM_LEFT:
        mDrawXF = x, mDrawYF = y - (hs - h);
        break;
    case ANCHOR_BOTTOM_RIGHT:
        mDrawXF = x - (ws - w), mDrawYF = y - (hs - h);
        break;
    default:
        break;
    }
    if (mAnchorMode >= ANCHOR_TOP_LEFT && mAnchorMode <= ANCHOR_BOTTOM_RIGHT) {
        mDrawWidthF = ws;
        mDrawHeightF = hs;
    }
    mDrawX = Truncate(mDrawXF);
    mDrawY = Truncate(mDrawYF);
    mDrawWidth = Truncate(mDrawWidthF);
    mDrawHeight = Truncate(mDrawHeightF);
}

void ScaleManager::SetAnchorRect(float x, float y, float width, float height)
{
    if (!(width > 0.0f) || !(height > 0.0f))
        return;
    mAnchorX = x;
    mAnchorY = y;
    mAnchorWidth = width;
    mAnchorHeight = height;
    Apply();
}

void ScaleManager::StopPulse()
{
    mScale = mBaseScale;
    mPulsePhase = 0;
    Apply();
    mPulse = false;
}

void ScaleManager::SetScale(float scale)
{
    if (mPulse)
        StopPulse();
    mScale = scale;
    Apply();
}

void ScaleManager::SetPulse(bool on, int timeMs, float target, unsigned char repeat)
{
    if (on) {
        if (timeMs < 100) {
            mPulseTimer.mPeriod = 2;
            mPulseTimer.mCounter = 0;
        } else {
            mPulseTimer.SetPeriod(static_cast<uint32_t>(timeMs / 4));
        }
        if (!mPulse)
            mBaseScale = mScale;
        mPulseTarget = target;
        mPulseRepeat = repeat;
    } else if (!mPulse) {
        return;
    }
    mPulsePhase = 0;
    mScale = mBaseScale;
    Apply();
    mPulse = on;
}

void ScaleManager::SetScaleAnimation(float start, float stop, float step, int periodMs)
{
    if (step == 0.0f)
        return;
    mScaleAnimStep = step;
    mScaleAnimStart = start;
    mScaleAnimStop = stop;
    mScaleAnimCurrent = start;
    if (periodMs < 10) {
        mScaleAnimTimer.mPeriod = 1;
        mScaleAnimTimer.mCounter = 0;
    } else {
        mScaleAnimTimer.SetPeriod(static_cast<uint32_t>(periodMs));
    }
}

void ScaleManager::Update()
{
    if (mPulse) {
        if (!mPulseTimer.Tick())
            return;
        ++mPulsePhase;
        if (mPulsePhase >= 4) {
            mPulsePhase = 0;
            if (mPulseRepeat > 0 && --mPulseRepeat == 0) {
                StopPulse();
                return;
            }
        }
        switch (mPulsePhase) {
        case 1:
        case 3:
            mScale = mBaseScale + (mPulseTarget - mBaseScale) * 0.5f;
            break;
        case 2:
            mScale = mPulseTarget;
            break;
        default:
            mScale = mBaseScale;
            break;
        }
        Apply();
        return;
    }
    if (!mScaleAnimRunning || !mScaleAnimTimer.Tick())
        return;
    if (mScaleAnimStep != 0.0f) {
        mScaleAnimCurrent += mScaleAnimStep;
        if (mScaleAnimCurrent < mScaleAnimStop) {
            mScale = mScaleAnimCurrent;
            Apply();
            return;
        }
    }
    mScaleAnimCurrent = mScaleAnimStop;
    mScaleAnimRunning = false;
    mScale = mScaleAnimCurrent;
    Apply();
}

} // namespace Brio
