// The flying money label.
#include "game/objects/FlyingMoneyX.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/objects/SceneHost.h"

#include <cmath>
#include <cstdlib>

namespace Brio {

FlyingMoneyX::FlyingMoneyX() : ImageObject(kDesignRect), mAmplitude(20 + std::rand() % 5) {}

void FlyingMoneyX::Start()
{
    if (mLifetime == 0.0f)
        return;
    mAge = 0.0f;
    mStopped = mLabelFinished = false;
}

void FlyingMoneyX::Stop()
{
    mAge = 0.0f;
    mStopped = mLabelFinished = true;
}

void FlyingMoneyX::Update()
{
    ImageObject::Update();
    if (mStopped)
        return;
    mAge += 0.1f;
    if (mLifetime < mAge)
        Stop();
    if (IsFinished() && !mRemoved) {
        if (SceneHost* host = GetSceneHost())
            host->QueueRemoveFromActiveScene(this);
        mRemoved = true;
    }
}

void FlyingMoneyX::Draw(Graphics* g)
{
    if (!g || mLabelFinished || !mFont || mLifetime <= 0.0f)
        return;
    const float s = std::sin(mAngularSpeed * mAge);
    const int w = mFont->StringWidth(mText);
    const int x = ObjectPosition::TruncateToInt(mX + s * static_cast<float>(mAmplitude)) - w / 2;
    const int y = ObjectPosition::TruncateToInt(mY - mRiseSpeed * mAge) - mFont->GetHeight();
    const int alpha = ObjectPosition::TruncateToInt((mLifetime - mAge) * 255.0f / mLifetime);
    g->SetFont(mFont);
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawString(mText, x + 1, y + 1);
    g->SetColor(Color(mTextColor.mRed, mTextColor.mGreen, mTextColor.mBlue, alpha));
    g->DrawString(mText, x, y);
    g->SetColor(Color::White);
}

} // namespace Brio
