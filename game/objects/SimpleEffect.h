#pragma once
// A copy of a template animation (the money-up sparkle) that plays once where it was
// put, then takes itself out of the active scene, runs its end command and has the
// screen refresh its money and goal labels. The running count of started effects
// lets the screen hold its outro back while one plays.

#include "game/objects/EffectParticles.h"
#include "game/objects/ImageObject.h"

#include <memory>
#include <string>

namespace Brio {

class SimpleEffect : public ImageObject
{
public:
    explicit SimpleEffect(const std::shared_ptr<ImageObject>& source);
    ~SimpleEffect() override = default;

    virtual void Assign(const SimpleEffect& other);
    virtual void Start(const std::wstring& command);
    virtual void SetCommand(const std::wstring& command) { mScheduledCommand = command; }
    // Freezes the effect in the scene for good: it animates on and never leaves.
    virtual void Stop() override;
    virtual void SetPaused(bool paused) { mPaused = paused; }
    virtual bool IsPaused() const { return mPaused; }
    virtual bool IsFinished() const { return mEffectFinished; }
    void Draw(Graphics* g) override;
    void Update() override;

    // Started effects not yet finished; every screen sets it to 0 when it is built.
    static int& RunningCount();

    bool mPaused = false;
    bool mEffectFinished = false;
    bool mRemovalQueued = false;
    // Only a started effect is counted, so only a started effect may uncount itself.
    bool mCounted = false;
    // The effect's own particle system, when its owner gives it one.
    std::shared_ptr<EffectParticles> mParticles;
    IntPoint mFirePoint;
    int mParticleValues[2] = {0, 0};
};

} // namespace Brio
