#pragma once
// The cookie oven: whenever it stands empty it closes its door, runs for its work time
// with a status bar and a running sound, opens the door shortly before the end and
// puts a cookie on every enabled product tray but tray 0. Taking the last cookie
// starts the next batch. Its plates (the picture in the oven) can be upgraded.
// Depends on Equipment, Timeline and the product trays.

#include "framework/app/Timeline.h"
#include "game/equipment/Equipment.h"

#include <map>
#include <string>

namespace Brio {

class Microwave : public Equipment
{
public:
    struct PlateImage
    {
        std::wstring id;
        int x = 0;
        int y = 0;
    };
    using Plate = std::map<std::wstring, PlateImage>;

    explicit Microwave(const std::wstring& name);
    Microwave(const Microwave& other);

    std::shared_ptr<Product> TakeProduct(int trayId) override;
    bool LoadDoors(const TiXmlElement* element) override;
    void DrawDoors(Graphics* g) override;
    bool LoadSpecificXml(const TiXmlElement* element) override;
    void ReloadImages() override;
    void DrawForPicture(Graphics* g) override;
    void ReloadAnimationImages() override;
    void Update() override;
    void Draw(Graphics* g) override;
    bool MouseDown(int x, int y, int button, int clickCount) override;

    using Equipment::AssignFrom;
    virtual void AssignFrom(const Microwave& other);
    virtual void StartCooking();
    virtual void DrawStatusbar(Graphics* g);
    virtual void DrawPlate(Graphics* g);
    virtual bool IsCooking() const { return mCooking.IsRunning(); }
    virtual IntPoint GetPlateImageOffset(const std::wstring& key, int plateId) const;
    virtual std::wstring GetPlateImageId(const std::wstring& key, int plateId) const;
    IntPoint GetCurrentPlateImageOffset() const { return GetPlateImageOffset(mPlateImageKey, mCurrentPlate); }
    std::wstring GetCurrentPlateImageId() const { return GetPlateImageId(mPlateImageKey, mCurrentPlate); }
    // Only to a plate that has an in-oven picture.
    virtual void SetPlate(int plateId);
    void UpgradePlate() { SetPlate(mCurrentPlate + 1); }
    int GetPlate() const { return mCurrentPlate; }
    int GetNextPlate() const { return mPlates.count(mCurrentPlate + 1) ? mCurrentPlate + 1 : mCurrentPlate; }
    int GetPlateImageWidth() const;
    int GetPlateImageHeight() const;
    virtual void OnCookingDone();
    virtual void OpenDoorQuiet();
    virtual void OpenDoor();
    virtual void CloseDoorNow();
    // False without "Plates"; a plate without "id" or "Image" is left out.
    virtual bool LoadPlates(const TiXmlElement* element);
    virtual bool LoadStatusbar(const TiXmlElement* element);
    virtual void FinishBatch() { MakeCookies(); }
    virtual void MakeCookies();
    virtual void ResolvePlateImages(int plateId);

    Rect GetPlateImageRect() const;
    SharedImageRef GetLoadedImage(const std::wstring& key) const;
    const Timeline& GetCookingTimeline() const { return mCooking; }
    const Timeline& GetDoorTimeline() const { return mDoor; }
    int GetDoorFrame() const { return mDoorFrame; }
    int GetStatusbarFrame() const { return mStatusbarFrame; }
    const std::map<int, Plate>& GetPlates() const { return mPlates; }
    const std::wstring& GetFoodDefinition() const { return mFoodDefinition; }

private:
    // What AssignFrom copies beyond the station part.
    void CopyOwnFields(const Microwave& other);
    void BindCallbacks();
    // The one door cue at cooking time minus the door time.
    void ArmDoorCue();

    std::wstring mPlateImageKey;
    std::wstring mStatusbarImageId;
    std::weak_ptr<Image> mStatusbarImage;
    std::wstring mDoorImageId;
    std::weak_ptr<Image> mDoorImage;
    Timeline mCooking;
    int mStatusbarFrames = 0;
    int mStatusbarFrame = 0;
    Timeline mDoor;
    int mDoorFrames = 0;
    int mDoorFrame = 0;
    float mDoorTimer = 0.0f;
    IntPoint mStatusbarPos;
    IntPoint mDoorPos;
    std::map<int, Plate> mPlates;
    std::map<std::wstring, std::weak_ptr<Image>> mLoadedImages;
    IntPoint mPlateImageOffset;
    int mCurrentPlate = 0;
    std::wstring mFoodDefinition;
    int mRunSoundDelay = 0;
};

} // namespace Brio
