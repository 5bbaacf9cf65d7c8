// The announcement effect's figure and phases.
#include "game/objects/CustomEffect.h"

#include "framework/resources/CSoundManager.h"
#include "game/objects/SceneHost.h"

namespace Brio {

CustomEffect::CustomEffect() : ImageObject(kDesignRect)
{
    mUseTransform = true;
    CustomEffect::Reset();
}

CustomEffect::~CustomEffect() { CustomEffect::Reset(); }

void CustomEffect::Reset()
{
    mPhase = PHASE_TRAVEL;
    StopMoving();
    SetAlpha(255);
    SetCurrentAlpha(0);
    if (mParticles)
        mParticles->Stop(true);
}

void CustomEffect::BuildPath(int x, int y)
{
    const float cx = static_cast<float>(AppWidth()) * 0.5f + static_cast<float>(x);
    const float cy = static_cast<float>(AppHeight()) * 0.5f + static_cast<float>(y);
    static const float offsets[9][2] = {{0, 0}, {100, 0}, {0, -100}, {-100, 0}, {0, 200}, {200, 0}, {0, -100},
        {-50, 0}, {0, 50}};
    mPathPoints.clear();
    const float dx = mUseTransform ? 0.0f : static_cast<float>(GetImageWidth()) / 2.0f;
    const float dy = mUseTransform ? 0.0f : static_cast<float>(GetImageHeight()) / 2.0f;
    for (const auto& o : offsets)
        mPathPoints.emplace_back(cx + o[0] - dx, cy + o[1] - dy);
}

void CustomEffect::Start(int x, int y)
{
    Reset();
    BuildPath(x, y);
    if (!mPathPoints.empty())
        StartSplinePath(std::vector<FloatPoint>(mPathPoints), 20, 20, false);
    if (mParticles) {
        mParticles->Restart(3);
        mParticles->FireAt(mX, mY);
    }
    mTimer.SetPeriod(20);
    SetScale(mStartScale);
    FadeIn();
    mColor.mAlpha = 1;
}

void CustomEffect::Update()
{
    if (mColor.mAlpha == 0)
        return;
    if (mParticles)
        mParticles->Step(0.01f);
    if (!mStarted) {
        // Only the first run waits out the start delay.
        if (mTimer.Tick())
            mStarted = true;
        return;
    }
    ImageObject::Update();
    switch (mPhase) {
    case PHASE_TRAVEL:
        SetScale(mStartScale + (mEndScale - mStartScale) * mSplineT);
        if (mParticles)
            mParticles->MoveTo(mX, mY, false);
        if (!IsFading() && !IsMoving()) {
            SetScale(1.0f);
            SetRotation(0);
            SetAlpha(255);
            mPhase = PHASE_HOLD;
            mTimer.SetPeriod(mHoldTime);
            // The sound belongs to the first run only.
            if (!mSoundName.empty() && !mSoundPlayed) {
                mSoundPlayed = true;
                if (CSoundManager::gSoundManager)
                    CSoundManager::gSoundManager->PlaySound(mSoundName, false, -1, -1);
            }
        }
        break;
    case PHASE_HOLD:
        if (mTimer.Tick()) {
            FadeOut();
            mPhase = PHASE_FADE;
        }
        break;
    default:
        if (!IsFading())
            Reset();
        break;
    }
}

void CustomEffect::Draw(Graphics* g)
{
    if (mColor.mAlpha == 0)
        return;
    if (mParticles)
        mParticles->Render(g);
    ImageObject::Draw(g);
}

} // namespace Brio
