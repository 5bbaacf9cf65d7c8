#pragma once
// What the loading animation needs of the game objects' image-object container, which
// is built above this library: read the animation file, play, fade and draw its
// children. The game registers a factory that makes the real container; without one
// the loading animation stays unloaded and never holds up a screen change.

#include "framework/graphics/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Brio {

class Graphics;

class AnimationContainer
{
public:
    virtual ~AnimationContainer() = default;
    // ImageObjectContainer::LoadFromFile: the file's "Images" element as children.
    virtual bool LoadFromFile(const std::wstring& fileName) = 0;
    virtual int GetAnimationCount() = 0;
    // Every child stops and goes back to its first frame.
    virtual void RewindAll() = 0;
    // Every child is rewound and played again.
    virtual void RestartAll(bool flag) = 0;
    virtual void Draw(Graphics* g) = 0;
    virtual void Update() = 0;
    // The colour animator: alpha 0..255, fading one step per period in Update.
    virtual uint8_t GetAlpha() = 0;
    virtual void SetAlpha(uint8_t alpha) = 0;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    // The first child's position and the size of its current image; false without one.
    virtual bool GetFirstObjectRect(Rect& rect) = 0;
};

using AnimationContainerFactory = std::function<std::unique_ptr<AnimationContainer>()>;

void SetAnimationContainerFactory(AnimationContainerFactory factory);
// Null when no factory is set.
std::unique_ptr<AnimationContainer> CreateAnimationContainer();

} // namespace Brio
