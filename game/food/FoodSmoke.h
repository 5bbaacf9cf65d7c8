#pragma once
// Smoke or steam over a cooking food: an animated image that fades in when cooking
// starts, loops its cels every "timeToAnimation" seconds and fades out before the
// cooking ends. Timelines step 0.01 per update. Prototype smokes have no food and
// never draw; a food's copies are bound to it.

#include "framework/app/Timeline.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Point.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Food;
class Graphics;

class FoodSmoke
{
public:
    FoodSmoke() = default;
    FoodSmoke(const FoodSmoke& other) { Assign(other); }
    virtual ~FoodSmoke() = default;

    virtual void Update();
    virtual void Draw(Graphics* g);
    virtual bool ReadXml(const TiXmlElement* element);
    virtual void Assign(const FoodSmoke& other);
    virtual void LoadImage(ImageSource& images = GetResourceImages());
    virtual void SetFood(Food* food) { mFood = food; }
    virtual void Start();
    virtual void Reset();
    virtual bool FadeOut();
    virtual float GetTimeToAlpha() const { return mAlphaTimeline.mDuration; }
    virtual bool IsFadingOut() const;
    virtual void OnAlphaFinished() {}
    virtual void OnAnimationFinished();

    float GetTimeToAnimation() const { return mAnimationTimeline.mDuration; }
    const std::wstring& GetImageID() const { return mImageID; }
    const IntPoint& GetSmokePosition() const { return mPosition; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetCurrentAlpha() const { return mCurrentAlpha; }
    const Timeline& GetAlphaTimeline() const { return mAlphaTimeline; }
    const Timeline& GetAnimationTimeline() const { return mAnimationTimeline; }

private:
    FoodSmoke& operator=(const FoodSmoke&) = delete;

    Food* mFood = nullptr; // not owned
    Timeline mAnimationTimeline;
    int mFrameCount = 0;
    int mCurrentFrame = 0;
    Timeline mAlphaTimeline;
    int mAlphaMax = 0;
    int mCurrentAlpha = 0;
    std::weak_ptr<Image> mImage;
    std::wstring mImageID;
    IntPoint mPosition;
};

} // namespace Brio
