#pragma once
// A status bar that shows the progress of a station's work: a strip of cels shown one
// after another over the station's work time, from the first at the start to the last
// just before the end, then hidden. A bar may belong to one product kind only.
// Depends on Timeline, the station (its work time and position) and the images.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"

#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;
class Image;

class EqStatusbar
{
public:
    explicit EqStatusbar(Equipment* owner = nullptr);
    EqStatusbar(const EqStatusbar& other);
    EqStatusbar& operator=(const EqStatusbar&) = delete;
    virtual ~EqStatusbar() = default;

    // The owner is not copied.
    virtual void AssignFrom(const EqStatusbar& other);
    virtual void Update() { mProgress.Step(); }
    virtual void Draw(Graphics* g);
    virtual void SetOwner(Equipment* owner);
    // False for a missing element or an "imageID" no image has (then logged).
    virtual bool LoadFromXml(const TiXmlElement* element);
    // Nothing when both names are set and differ (in any letter case).
    virtual void Start(const std::wstring& productName);
    virtual void Stop();
    // The owner's work time unless it is negative.
    virtual void RefreshDuration();
    virtual void ReloadImage();
    void ReloadImages() { ReloadImage(); }
    virtual void SetPosition(const IntPoint& point) { mPos = point; }
    virtual void SetPositionXY(int x, int y) { mPos = IntPoint(x, y); }
    virtual int GetId() const { return mId; }

    const Timeline& GetTimeline() const { return mProgress; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    const std::wstring& GetProductName() const { return mProductName; }

private:
    void BindCallback();

    std::wstring mImageId;
    std::weak_ptr<Image> mImage;
    Timeline mProgress;
    int mFrameCount = 0;
    int mCurrentFrame = 0;
    IntPoint mPos;
    Equipment* mOwner = nullptr; // not owned
    std::wstring mProductName;
    int mId = 0;
};


} // namespace Brio
