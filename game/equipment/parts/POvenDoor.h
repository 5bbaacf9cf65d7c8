#pragma once
// The glass-door oven part of a station: it takes a food whose shop type it knows,
// closes its glass door, bakes for the cooking time while the station's bars run,
// opens the door so that it is fully open when the time is up (the food turning
// ready as it opens), and asks the station to serve the waiting customer.
// Depends on Timeline, the station (work time, bars, serving), foods and the images.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"

#include <deque>
#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Equipment;
class Food;
class Graphics;
class Image;

class POvenDoor
{
public:
    explicit POvenDoor(Equipment* owner = nullptr);
    POvenDoor(const POvenDoor& other);
    POvenDoor& operator=(const POvenDoor&) = delete;
    virtual ~POvenDoor() = default;

    virtual void AssignFrom(const POvenDoor& other);
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual void CloseDoor();
    virtual void OpenDoor();
    // True when it takes the food and starts baking.
    virtual bool PutFood(const std::shared_ptr<Food>& food);
    virtual void Draw(Graphics* g);
    virtual void DrawBase(Graphics* g);
    virtual void DrawGlass(Graphics* g);
    virtual void Update();
    virtual void SetGlassPosition(const IntPoint& point) { mGlassPos = point; }
    virtual void SetGlassPositionXY(int x, int y) { mGlassPos = IntPoint(x, y); }
    // A negative time changes nothing.
    virtual void SetCookingTime(float seconds) { mCooking.SetDuration(seconds); }
    virtual void SetDoorTime(float seconds) { mDoor.SetDuration(seconds); }
    virtual bool GetFlag() const { return mFlag; }
    virtual void ReloadImages();
    // The "POvenDoor" element.
    virtual bool LoadFromXml(const TiXmlElement* element);
    virtual bool LoadFoodTypes(const TiXmlElement* element);
    virtual void SetupCues();
    virtual bool AcceptsFoodType(const std::wstring& name) const;
    virtual void OnCookingFinished();
    virtual const std::shared_ptr<Food>& GetFood() const { return mFood; }

    const Timeline& GetCookingTimeline() const { return mCooking; }
    const Timeline& GetDoorTimeline() const { return mDoor; }
    int GetDoorFrame() const { return mDoorFrame; }
    const std::deque<std::wstring>& GetDoorFrameIds() const { return mDoorFrameIds; }
    const std::deque<std::wstring>& GetFoodTypes() const { return mFoodTypes; }

private:
    void BindCallback();

    Equipment* mOwner = nullptr; // not owned
    Timeline mCooking;
    Timeline mDoor;
    int mDoorLastFrame = 0;
    int mDoorFrame = 0;
    bool mFlag = false;
    std::deque<std::weak_ptr<Image>> mDoorFrames;
    std::deque<std::wstring> mDoorFrameIds;
    std::weak_ptr<Image> mBaseImage;
    std::wstring mBaseImageId;
    IntPoint mBasePos;
    IntPoint mGlassPos;
    std::deque<std::wstring> mFoodTypes;
    std::shared_ptr<Food> mFood;
};

} // namespace Brio
