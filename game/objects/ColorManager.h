#pragma once
// The colour and alpha of a game object and its stepped alpha fades in and out.

#include "framework/graphics/Color.h"
#include "game/objects/TimerCounter.h"

#include <cstdint>

namespace Brio {

class ColorManager
{
public:
    ColorManager() { mFadeTimer.mPeriod = 5; }
    virtual ~ColorManager() = default;

    virtual void SetColor(const Color& color);
    virtual void SetRGB(uint8_t red, uint8_t green, uint8_t blue);
    virtual void SetRGBA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    virtual void SetAlpha(uint8_t alpha);
    virtual void SetCurrentAlpha(uint8_t alpha);
    virtual void FadeIn();
    virtual void FadeOut();

    const Color& GetColor() const { return mColor; }
    uint8_t GetAlpha() const { return static_cast<uint8_t>(mColor.mAlpha); }
    bool IsFading() const { return mFadingIn || mFadingOut; }
    void SetFadeSpeed(bool keepStep, unsigned ms);
    void Update();

    Color mColor{255, 255, 255, 255};
    int mTargetAlpha = 255;
    bool mFadingIn = false;
    bool mFadingOut = false;
    TimerCounter mFadeTimer;
    uint8_t mAlphaStep = 51;
};

} // namespace Brio
