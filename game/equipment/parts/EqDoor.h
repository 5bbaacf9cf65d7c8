#pragma once
// The doors of a station that bakes behind a door. A door runs a work cycle on one
// timeline (close at the start, open during the last door time, or burn a product
// left inside first) and moves on another, drawing its frames from open to closed;
// hold pictures stand in for the frames while the station holds the door.
// The flower machine's two-leaf door reuses the movement.
// Depends on Timeline, Flame, the station (trays, products, position) and the images.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Equipment;
class Flame;
class Graphics;
class Image;

class EqDoor
{
public:
    EqDoor();
    explicit EqDoor(Equipment* owner);
    EqDoor(const EqDoor& other);
    EqDoor& operator=(const EqDoor&) = delete;
    virtual ~EqDoor();

    // Everything but the owner; the flame becomes an own copy.
    virtual void AssignFrom(const EqDoor& other);
    virtual void Update();
    virtual void Draw(Graphics* g);
    virtual void SetOwner(Equipment* owner);
    Equipment* GetOwner() const { return mOwner; }
    virtual void StartWork();
    virtual void Reset();
    // The station's element (with a "Door" child) or a "Door" element; false without
    // "Flame", "Images" or "ImagesHold".
    virtual bool LoadFromXml(const TiXmlElement* element);
    virtual void Close();
    virtual void Open();
    virtual void OpenAtOnce();
    virtual void SetHoldIndex(int index);
    virtual void SetHoldIndexQuiet(int index);
    virtual bool IsHolding() const { return mHoldIndex != -1; }
    virtual void ResolveImages();
    void ReloadImages() { ResolveImages(); }
    virtual bool IsClosed() const { return mClosed; }
    virtual void OnDoorMoveEnd();
    virtual void BurnProduct();
    virtual void CloseAfterBurn();
    // Fires the cycle's outstanding cues at once, in order, and ends it.
    virtual void FinishWork();
    virtual int GetTrayId() const { return mTrayId; }
    virtual IntPoint GetOffset() const { return mOffset; }
    virtual IntPoint GetHoldOffset() const { return mHoldOffset; }
    virtual void SetItemImage(const std::wstring& id);
    virtual bool LoadHoldImages(const TiXmlElement* element);
    virtual bool LoadImages(const TiXmlElement* element);
    virtual bool LoadFlame(const TiXmlElement* element);

    const Timeline& GetWorkTimeline() const { return mWork; }
    const Timeline& GetDoorTimeline() const { return mDoor; }
    float GetDoorTime() const { return mDoor.mDuration; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    bool IsBurnPending() const { return mBurnPending; }
    const std::shared_ptr<Flame>& GetFlame() const { return mFlame; }
    const std::vector<std::wstring>& GetImageIds() const { return mImageIds; }
    const std::vector<std::wstring>& GetHoldImageIds() const { return mHoldImageIds; }

protected:
    Equipment* mOwner = nullptr; // not owned

    // The flower machine's door reuses the movement and its state.
    void BindCallback();
    // Open plays it without pausing, OpenAtOnce as a pausable sound.
    void PlayOpenSound(bool noPause);
    std::wstring OwnerGroup() const;
    Timeline::Cue* AddWorkCue(float time, void (EqDoor::*action)());

    Timeline mWork;
    Timeline mDoor;
    int mLastFrame = 0;
    int mCurrentFrame = 0;
    std::vector<std::wstring> mImageIds;
    std::vector<std::weak_ptr<Image>> mImages;
    std::vector<std::wstring> mHoldImageIds;
    std::vector<std::weak_ptr<Image>> mHoldImages;
    std::weak_ptr<Image> mItemImage;
    IntPoint mOffset;
    IntPoint mHoldOffset;
    bool mClosed = false;
    std::shared_ptr<Flame> mFlame;
    int mTrayId = 0;
    bool mBurnPending = false;
    int mHoldIndex = -1;
};

// The ids a door's picture list names: its child elements' names and its text, with
// comments and blank text skipped.
std::vector<std::wstring> ReadImageIdList(const TiXmlElement* element);

} // namespace Brio
