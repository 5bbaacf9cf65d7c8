#pragma once
// The take-away box beside a customer's seat: a served item shows on the box's back
// wall for a short wait, then the box plays its closing animation over it. One
// template is read from the box file; every customer gets its own copy.

#include "framework/app/Timeline.h"
#include "game/objects/ImageObject.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace Brio {

class Customer;

class Box : public ImageObject
{
public:
    struct ImageEntry
    {
        std::wstring imageId;
        std::vector<int> frames;
    };

    explicit Box(Customer* owner = nullptr);
    // A copy of the template (Assign), its wait bound to this box.
    explicit Box(const Box& templateBox);
    Box& operator=(const Box&) = delete;
    ~Box() override;

    virtual void Assign(const Box& other);
    virtual void StartWait();
    virtual void Close() { mOpen = false; }
    virtual void SetOwner(Customer* owner);
    // False when the file cannot be read or has no "BoxTemplate"; the reason is logged.
    virtual bool LoadTemplate(const std::wstring& fileName);
    // The "BoxTemplate" element itself; `fileName` names it in messages.
    bool ReadTemplate(const TiXmlElement* root, const std::wstring& fileName);
    virtual void SetProduct(const std::shared_ptr<ImageObject>& product, const std::wstring& kind);
    virtual void PlaceProduct();
    virtual void ApplyImages();
    virtual const std::wstring& GetBackWallImageId() const { return mBackWallImageId; }
    virtual const std::wstring& GetAnimationImageId() const { return mAnimationImageId; }
    virtual void SetReferencePoint(const std::pair<int32_t, int32_t>& point) { mReferencePoint = point; }
    virtual bool IsBusy() const { return mOpen || mWait.IsRunning(); }
    virtual bool StepFoodMove(const std::shared_ptr<ImageObject>& product, const IntPoint& point);
    virtual void BoxIt();
    virtual void PrepareExchange();

    void SetPositionF(float x, float y, bool fit = false) override;
    void Draw(Graphics* g) override;
    void Update() override;

    bool IsOpen() const { return mOpen; }
    const Timeline& GetWait() const { return mWait; }
    int GetHideProductFrame() const { return mHideProductFrame; }
    int GetDrawBackWallFrom() const { return mDrawBackWallFrom; }
    const std::shared_ptr<ImageObject>& GetProduct() const { return mProduct; }
    const std::shared_ptr<ImageObject>& GetPreviousFood() const { return mPreviousFood; }
    const std::map<std::wstring, ImageEntry>& GetImages() const { return mImages; }
    Customer* GetOwner() const { return mOwner; }

private:
    void BindWait();

    Customer* mOwner = nullptr; // not owned; the box does not read it
    std::shared_ptr<ImageObject> mProduct;
    std::shared_ptr<ImageObject> mPreviousFood;
    IntPoint mProductPosition;
    IntPoint mExchangePosition;
    std::weak_ptr<Image> mBackWall;
    IntPoint mBackWallPosition;
    int mHideProductFrame = -1;
    bool mOpen = false;
    std::wstring mBackWallImageId;
    std::wstring mAnimationImageId;
    std::vector<int> mAnimationFrames;
    std::map<std::wstring, ImageEntry> mImages;
    Timeline mWait;
    bool mExchange = false;
    std::wstring mKind;
    std::pair<int32_t, int32_t> mReferencePoint{0, 0};
    bool mPlaced = false;
    int mDrawBackWallFrom = 0;
};

using BoxPtr = std::shared_ptr<Box>;

} // namespace Brio
