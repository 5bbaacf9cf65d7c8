#pragma once
// The cooking medium of a cooker (oil in a fryer, a bubbling pot): its normal picture
// at rest, its cooking animation played over and over while food cooks on one of its
// trays. The station places, starts, stops, steps and draws it.
// Depends on game/objects (its picture) and the station's food trays.

#include "framework/graphics/Point.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;
class ImageObject;

class OilAnimation
{
public:
    struct Picture
    {
        int ox = 0;
        int oy = 0;
        float scale = 1.0f;
        std::wstring id;
    };

    OilAnimation();
    OilAnimation(const OilAnimation& other);
    OilAnimation& operator=(const OilAnimation&) = delete;
    virtual ~OilAnimation();

    // The owner is not copied.
    virtual void AssignFrom(const OilAnimation& other);
    // A blender's picture is drawn only while it plays.
    virtual void Draw(Graphics* g);
    // Steps the picture; a cooking animation that has run out starts again.
    virtual void Update();
    // False without "NormalImage" and "CookingImage", each with an "id".
    virtual bool LoadFromXml(const TiXmlElement* element);
    // Only for a listed tray (any tray with no list), and not while already playing.
    virtual void Start(int trayId);
    // Back to the normal picture unless another of its trays still cooks.
    virtual void Stop(int trayId);
    // Rewound, stopped, back on animation 0.
    virtual void Reset();
    void StopAll() { Reset(); }
    virtual void SetPosition(float x, float y);
    virtual void SetPositionPt(const IntPoint& point)
    {
        SetPosition(static_cast<float>(point.mX), static_cast<float>(point.mY));
    }
    // Each runs the picture's movement step once after placing it.
    virtual void SetX(float x);
    virtual void SetY(float y);
    // Nothing for an empty pointer; otherwise a copy of its object, as SetAnimationCopy.
    virtual void SetAnimationFrom(const std::shared_ptr<ImageObject>& animation);
    virtual void SetAnimationCopy(const ImageObject& animation);
    virtual void ReloadImages();
    virtual const std::vector<int>& GetTrayIds() const { return mTrayIds; }
    // 2 without a picture.
    virtual int GetCurrentAnimation() const;
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }

private:
    std::shared_ptr<ImageObject> mAnimation;
    std::vector<int> mTrayIds;
    Picture mNormal;
    Picture mCooking;
    Equipment* mOwner = nullptr; // not owned
    IntPoint mOffset;
};

} // namespace Brio
