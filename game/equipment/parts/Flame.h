#pragma once
// The fire over an oven door while a product left inside burns: a strip of cels played
// once over the flame time from the door's start, then hidden.
// Depends on Timeline, the station (its position) and the images.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;
class Image;

class Flame
{
public:
    Flame();
    Flame(const Flame& other);
    Flame& operator=(const Flame&) = delete;
    virtual ~Flame() = default;

    // The owner is not copied.
    virtual void AssignFrom(const Flame& other);
    virtual void Update() { mTimeline.Step(); }
    virtual void Draw(Graphics* g);
    // "imageID", "x", "y", "timeToFlame" (2.0; a negative time is not stored).
    virtual bool LoadFromXml(const TiXmlElement* element);
    virtual void ResolveImages();
    virtual void Start();
    virtual void Stop();
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual float GetFlameTime() const { return mTimeline.mDuration; }

    bool IsRunning() const { return mTimeline.IsRunning(); }
    int GetCurrentCel() const { return mCurrentCel; }
    const std::wstring& GetImageId() const { return mImageId; }

private:
    std::wstring mImageId;
    std::weak_ptr<Image> mImage;
    IntPoint mOffset;
    Equipment* mOwner = nullptr; // not owned
    Timeline mTimeline;
    int mCelCount = 0;
    int mCurrentCel = 0;
};

} // namespace Brio
