#pragma once
// An announcement image that glides through a fixed figure around the screen centre
// while it grows to full size, holds (playing its sound on the first run), fades
// out and goes dormant. An attached particle system trails it.

#include "game/objects/EffectParticles.h"
#include "game/objects/ImageObject.h"

#include <string>

namespace Brio {

class CustomEffect : public ImageObject
{
public:
    enum Phase : uint8_t { PHASE_TRAVEL = 0, PHASE_HOLD = 1, PHASE_FADE = 2 };

    CustomEffect();
    ~CustomEffect() override;

    void Reset() override;
    void Draw(Graphics* g) override;
    void Update() override;

    void SetSoundName(const std::string& name) { mSoundName = name; }
    // Restarts around (application width / 2 + x, application height / 2 + y).
    void Start(int x, int y);
    void BuildPath(int x, int y);
    bool IsVisible() const { return mColor.mAlpha != 0; }

    EffectParticles* mParticles = nullptr; // the owner's
    float mStartScale = 0.0f;
    float mEndScale = 1.0f;
    unsigned mHoldTime = 1500;
    TimerCounter mTimer;
    bool mStarted = false;
    uint8_t mPhase = PHASE_TRAVEL;
    std::string mSoundName;
    bool mSoundPlayed = false;
};

} // namespace Brio
