#include "game/app/ImageObjectAnimation.h"

#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"

namespace Brio {

ImageObjectAnimation::ImageObjectAnimation(ImageSource& images) : mImages(images) {}

bool ImageObjectAnimation::LoadFromFile(const std::wstring& fileName)
{
    return mContainer.LoadFromFile(fileName, mImages);
}

int ImageObjectAnimation::GetAnimationCount() { return static_cast<int>(mContainer.GetAnimationCount()); }

void ImageObjectAnimation::RewindAll() { mContainer.Stop(); }

void ImageObjectAnimation::RestartAll(bool) { mContainer.StartChildren(0); }

void ImageObjectAnimation::Draw(Graphics* g) { mContainer.Draw(g); }

void ImageObjectAnimation::Update() { mContainer.Update(); }

uint8_t ImageObjectAnimation::GetAlpha() { return mContainer.GetAlpha(); }

void ImageObjectAnimation::SetAlpha(uint8_t alpha) { mContainer.SetAlpha(alpha); }

void ImageObjectAnimation::FadeIn()
{
    mContainer.mTargetAlpha = 255;
    mContainer.FadeIn();
}

void ImageObjectAnimation::FadeOut() { mContainer.FadeOut(); }

bool ImageObjectAnimation::GetFirstObjectRect(Rect& rect)
{
    if (mContainer.GetChildren().empty())
        return false;
    ImageObject& first = *mContainer.GetChildren().front();
    rect = Rect(first.GetX(), first.GetY(), first.GetImageWidth(), first.GetImageHeight());
    return true;
}

} // namespace Brio
