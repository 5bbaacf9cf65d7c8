#pragma once
// The loading animation over the game objects' real image-object container, with
// images from a given source: what the game registers, here for the tests and the
// fuzz target that read animation files.

#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObjectContainer.h"
#include "game/objects/ImageSource.h"
#include "libCore/scenes/AnimationContainer.h"

#include <memory>
#include <vector>

namespace Brio {
namespace test {

class ImageObjectAnimation : public AnimationContainer
{
public:
    explicit ImageObjectAnimation(ImageSource& images) : mImages(images) {}
    bool LoadFromFile(const std::wstring& file) override { return mContainer.LoadFromFile(file, mImages); }
    int GetAnimationCount() override { return static_cast<int>(mContainer.GetAnimationCount()); }
    void RewindAll() override { mContainer.Stop(); }
    void RestartAll(bool) override { mContainer.StartChildren(0); }
    void Draw(Graphics* g) override { mContainer.Draw(g); }
    void Update() override { mContainer.Update(); }
    uint8_t GetAlpha() override { return mContainer.GetAlpha(); }
    void SetAlpha(uint8_t alpha) override { mContainer.SetAlpha(alpha); }
    // The colour animator fades in towards its target alpha, which SetAlpha moved:
    // the loading animation's fade-in always goes to full.
    void FadeIn() override
    {
        mContainer.mTargetAlpha = 255;
        mContainer.FadeIn();
    }
    void FadeOut() override { mContainer.FadeOut(); }
    bool GetFirstObjectRect(Rect& rect) override
    {
        if (mContainer.GetChildren().empty())
            return false;
        ImageObject& first = *mContainer.GetChildren().front();
        rect = Rect(first.GetX(), first.GetY(), first.GetImageWidth(), first.GetImageHeight());
        return true;
    }

private:
    ImageSource& mImages;
    ImageObjectContainer mContainer;
};

// Every id names the same small picture.
class AnyImage : public ImageSource
{
public:
    AnyImage()
    {
        auto image = std::make_shared<MemoryImage>();
        std::vector<uint32_t> bits(16 * 8, 0xFFFFCC00u);
        image->SetBits(bits.data(), 16, 8, true);
        mImage = image;
    }
    SharedImageRef GetImageResource(const std::wstring&) override { return mImage; }

private:
    SharedImageRef mImage;
};

} // namespace test
} // namespace Brio
