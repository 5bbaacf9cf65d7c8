// The one-shot template animation and its running count.
#include "game/objects/SimpleEffect.h"

#include "framework/app/commands/CommandListener.h"
#include "game/objects/SceneHost.h"

namespace Brio {

int& SimpleEffect::RunningCount()
{
    static int count = 0;
    return count;
}

SimpleEffect::SimpleEffect(const std::shared_ptr<ImageObject>& source) : ImageObject(kDesignRect)
{
    if (source)
        ImageObject::operator=(*source);
    Play(false, 0);
}

void SimpleEffect::Assign(const SimpleEffect& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mParticles = other.mParticles;
    mFirePoint = other.mFirePoint;
    mParticleValues[0] = other.mParticleValues[0];
    mParticleValues[1] = other.mParticleValues[1];
    mRemovalQueued = false;
}

void SimpleEffect::Start(const std::wstring& command)
{
    mScheduledCommand = command;
    mPaused = mEffectFinished = false;
    if (!mCounted) {
        ++RunningCount();
        mCounted = true;
    }
    if (mParticles)
        mParticles->FireAt(static_cast<float>(mFirePoint.mX), static_cast<float>(mFirePoint.mY));
}

void SimpleEffect::Stop() { mPaused = mEffectFinished = true; }

void SimpleEffect::Update()
{
    ImageObject::Update();
    if (mPaused)
        return;
    if (mParticles)
        mParticles->Step(0.01f);
    if (!mEffectFinished) {
        const bool particlesLive = mParticles && mParticles->GetParticleCount() > 0;
        if (!IsMoving() && !IsPlaying() && !particlesLive) {
            mEffectFinished = true;
            if (mCounted) {
                --RunningCount();
                mCounted = false;
            }
        }
        return;
    }
    if (mRemovalQueued)
        return;
    if (SceneHost* host = GetSceneHost()) {
        host->QueueRemoveFromActiveScene(this);
        if (host->HasActiveScreen()) {
            host->InvalidateGoalLabels();
            host->RefreshGoalLabels();
        }
    }
    if (!mScheduledCommand.empty())
        GetCommandListener().QueueCommands(mScheduledCommand);
    if (mParticles)
        mParticles->Stop(true);
    mRemovalQueued = true;
}

void SimpleEffect::Draw(Graphics* g)
{
    ImageObject::Draw(g);
    if (mParticles)
        mParticles->Render(g);
}

} // namespace Brio
