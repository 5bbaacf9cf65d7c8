#pragma once
// The loading animation's container in the game: the game objects' image-object
// container over the resource manager's images. Registered with the loading
// animation by the application at start. Depends on game/objects and libCore/scenes.

#include "game/objects/ImageObjectContainer.h"
#include "libCore/scenes/AnimationContainer.h"

namespace Brio {

class ImageSource;

class ImageObjectAnimation : public AnimationContainer
{
public:
    explicit ImageObjectAnimation(ImageSource& images);

    bool LoadFromFile(const std::wstring& fileName) override;
    int GetAnimationCount() override;
    void RewindAll() override;
    void RestartAll(bool flag) override;
    void Draw(Graphics* g) override;
    void Update() override;
    uint8_t GetAlpha() override;
    void SetAlpha(uint8_t alpha) override;
    // SetAlpha also moves the colour animator's target, so a fade in from 0 would go
    // nowhere: the loading animation always fades in to full.
    void FadeIn() override;
    void FadeOut() override;
    bool GetFirstObjectRect(Rect& rect) override;

    ImageObjectContainer& GetContainer() { return mContainer; }

private:
    ImageSource& mImages;
    ImageObjectContainer mContainer;
};

} // namespace Brio
