// Food smoke.
#include "game/food/FoodSmoke.h"

#include "framework/graphics/Graphics.h"
#include "game/food/Food.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

void FoodSmoke::Update()
{
    mAnimationTimeline.Step();
    mAlphaTimeline.Step();
}

void FoodSmoke::Draw(Graphics* g)
{
    if (!mFood || !g || !mAnimationTimeline.mRunning)
        return;
    const Color savedColor = g->GetColor();
    const bool savedColorize = g->GetColorizeImages();
    // A zero fade time shows the smoke at full strength rather than dividing by it.
    const float alphaDuration = mAlphaTimeline.mDuration;
    mCurrentAlpha = alphaDuration > 0.0f
        ? static_cast<int>(static_cast<float>(mAlphaMax) * mAlphaTimeline.mValue / alphaDuration)
        : mAlphaMax;
    mCurrentAlpha = std::clamp(mCurrentAlpha, 0, 255);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, mCurrentAlpha));
    const int x = mFood->GetX() + mPosition.mX;
    const int y = mFood->GetY() + mPosition.mY;
    if (std::shared_ptr<Image> image = mImage.lock()) {
        const float animDuration = mAnimationTimeline.mDuration;
        int frame = animDuration > 0.0f
            ? static_cast<int>(static_cast<float>(mFrameCount) * mAnimationTimeline.mValue / animDuration)
            : 0;
        mCurrentFrame = std::clamp(frame, 0, std::max(0, mFrameCount - 1));
        g->DrawImageCel(image.get(), x, y, mCurrentFrame);
    }
    g->SetColor(savedColor);
    g->SetColorizeImages(savedColorize);
}

bool FoodSmoke::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return true;
    if (const TiXmlElement* animation = element->FirstChildElement("Animation")) {
        float alpha = 0.0f, frames = 0.0f;
        // Times of at most an hour; no number would hold the smoke for ever.
        ReadBoundedXmlNumber(animation, "timeToAlpha", alpha, 0.0f, 3600.0f);
        ReadBoundedXmlNumber(animation, "timeToAnimation", frames, 0.0f, 3600.0f);
        mAlphaTimeline.SetDuration(alpha);
        mAnimationTimeline.SetDuration(frames);
        mImageID.clear();
        ReadXmlWString(animation, L"imageID", mImageID);
    }
    mPosition = IntPoint();
    if (const TiXmlElement* position = element->FirstChildElement("Position")) {
        ReadBoundedXmlNumber(position, "x", mPosition.mX, -1000000, 1000000);
        ReadBoundedXmlNumber(position, "y", mPosition.mY, -1000000, 1000000);
    }
    return true;
}

void FoodSmoke::Assign(const FoodSmoke& other)
{
    if (&other == this)
        return;
    mFood = other.mFood;
    mAnimationTimeline = other.mAnimationTimeline;
    mAlphaTimeline = other.mAlphaTimeline;
    mFrameCount = other.mFrameCount;
    mCurrentFrame = other.mCurrentFrame;
    mAlphaMax = other.mAlphaMax;
    mCurrentAlpha = other.mCurrentAlpha;
    mImage = other.mImage;
    mImageID = other.mImageID;
    mPosition = other.mPosition;
    mAnimationTimeline.mCallback = [this] { OnAnimationFinished(); };
    mAlphaTimeline.mCallback = [this] { OnAlphaFinished(); };
}

void FoodSmoke::LoadImage(ImageSource& images)
{
    SharedImageRef image = mImageID.empty() ? nullptr : images.GetImageResource(mImageID);
    mImage = image;
    mAlphaMax = 255;
    if (image)
        mFrameCount = image->GetCelColumns() * image->GetCelRows();
}

void FoodSmoke::Start()
{
    Reset();
    mAnimationTimeline.Start(Timeline::Up);
    mAlphaTimeline.Start(Timeline::Up);
}

void FoodSmoke::Reset()
{
    mAnimationTimeline.Stop();
    mAlphaTimeline.Stop();
    mCurrentFrame = 0;
    mCurrentAlpha = 0;
}

bool FoodSmoke::FadeOut()
{
    mAlphaTimeline.Start(Timeline::Down);
    return true;
}

bool FoodSmoke::IsFadingOut() const
{
    return mAlphaTimeline.mRunning && mAlphaTimeline.mDirection == Timeline::Down;
}

void FoodSmoke::OnAnimationFinished()
{
    mAnimationTimeline.mValue = 0.0f;
    mCurrentFrame = 0;
    mAnimationTimeline.Start(Timeline::Up);
}

} // namespace Brio
