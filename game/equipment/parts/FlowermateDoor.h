#pragma once
// The flower machine's door: a back wall, two sliding leaves, a decoration over them,
// an animation while closed and the growing flower inside. It keeps the oven door's
// movement but runs its own cycle: grow a new flower during the last part of the work
// time, and let a flower nobody took wither (losing its price).
// Depends on EqDoor, FlowerCarcase, the station (trays, work time) and the images.

#include "game/equipment/parts/EqDoor.h"

namespace Brio {

class FlowerCarcase;

class FlowermateDoor : public EqDoor
{
public:
    FlowermateDoor();
    explicit FlowermateDoor(Equipment* owner);
    FlowermateDoor(const FlowermateDoor& other);
    ~FlowermateDoor() override;

    using EqDoor::AssignFrom;
    void AssignFrom(const FlowermateDoor& other);
    void Update() override;
    void Draw(Graphics* g) override;
    void SetOwner(Equipment* owner) override;
    void StartWork() override;
    void Reset() override {}
    // The station's element with a "FlowermateDoor" child; false without "FlowerCarcase",
    // "BackWall", "DoorStuff", "LeftDoor" or "RightDoor".
    bool LoadFromXml(const TiXmlElement* element) override;
    void Open() override;
    void ResolveImages() override;
    void OnDoorMoveEnd() override;
    void BurnProduct() override {}
    void CloseAfterBurn() override {}
    void FinishWork() override;
    bool LoadImages(const TiXmlElement*) override { return false; }
    bool LoadFlame(const TiXmlElement*) override { return false; }
    // Whether the flower left from the last cycle may still be handed out; when it may,
    // the door closes and the cycle goes on as an empty one.
    virtual bool TakeOldFlower();

    const std::shared_ptr<FlowerCarcase>& GetFlower() const { return mFlower; }
    const Timeline& GetEmptyCycle() const { return mEmptyCycle; }
    const Timeline& GetOldFlowerCycle() const { return mOldFlowerCycle; }
    const Timeline& GetSpecialTimeline() const { return mSpecial; }
    // The leaf cel index last drawn (-1 before any).
    int GetLeafFrame() const { return mLeafFrame; }

private:
    struct Picture
    {
        std::wstring id;
        std::weak_ptr<Image> image;
        IntPoint offset;
        std::vector<int> sequence;
    };
    bool LoadLeaf(const TiXmlElement* element, Picture& leaf);
    bool LoadBackWall(const TiXmlElement* element);
    bool LoadFlower(const TiXmlElement* element);
    void StartFlowerGrowth();
    void StartFlowerFade();
    void ResetCycles();
    void StartEmptyCycle();
    void StartCycleWithOldFlower();
    void AddCue(Timeline& timeline, float time, void (FlowermateDoor::*action)());
    void DrawPicture(Graphics* g, const Picture& picture);
    void DrawLeaf(Graphics* g, const Picture& leaf, int frame);
    void StartSpecialAnimation();
    void StopSpecialAnimation();
    void DrawSpecialAnimation(Graphics* g);
    void FireOutstanding(Timeline& timeline);
    void UpdateBase();
    float FlowerGrowTime() const;
    float FlowerFadeTime() const;

    std::shared_ptr<FlowerCarcase> mFlower;
    Timeline mEmptyCycle;
    Timeline mOldFlowerCycle;
    Timeline mSpecial;
    int mSpecialLastFrame = 0;
    int mSpecialFrame = 0;
    Picture mBackWall;
    Picture mDoorStuff;
    Picture mLeftDoor;
    Picture mRightDoor;
    Picture mSpecialAnimation;
    IntPoint mBase;
    int mLeafFrame = -1;
};

} // namespace Brio
