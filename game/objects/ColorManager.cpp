// Colour setters and the stepped alpha fades.
#include "game/objects/ColorManager.h"

namespace Brio {

void ColorManager::SetColor(const Color& color)
{
    mColor = color;
    mTargetAlpha = color.mAlpha;
}

void ColorManager::SetRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    mColor.mRed = red;
    mColor.mGreen = green;
    mColor.mBlue = blue;
}

void ColorManager::SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    mColor = Color(red, green, blue, alpha);
    mTargetAlpha = alpha;
}

void ColorManager::SetAlpha(uint8_t alpha)
{
    mFadingIn = mFadingOut = false;
    mColor.mAlpha = mTargetAlpha = alpha;
}

void ColorManager::SetCurrentAlpha(uint8_t alpha) { mColor.mAlpha = alpha; }

void ColorManager::FadeIn()
{
    mFadingIn = true;
    mFadingOut = false;
    mFadeTimer.mCounter = 0;
}

void ColorManager::FadeOut()
{
    mFadingOut = true;
    mFadingIn = false;
    mFadeTimer.mCounter = 0;
}

void ColorManager::SetFadeSpeed(bool keepStep, unsigned ms)
{
    if (!keepStep)
        mAlphaStep = 51;
    if (ms >= 10) {
        mFadeTimer.mPeriod = (ms - ms % 10) / 10;
        mFadeTimer.mCounter = 0;
    }
}

void ColorManager::Update()
{
    if (mFadingIn) {
        if (mColor.mAlpha >= mTargetAlpha) {
            mFadingIn = false;
            return;
        }
        if (mFadeTimer.Tick()) {
            mColor.mAlpha += mAlphaStep;
            if (mColor.mAlpha > mTargetAlpha)
                mColor.mAlpha = mTargetAlpha;
        }
    } else if (mFadingOut) {
        if (mColor.mAlpha < 1) {
            mFadingOut = false;
            return;
        }
        if (mFadeTimer.Tick()) {
            mColor.mAlpha -= mAlphaStep;
            if (mColor.mAlpha < 0)
                mColor.mAlpha = 0;
        }
    }
}

} // namespace Brio
