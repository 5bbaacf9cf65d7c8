#pragma once
// One food of the bakery: a product with a type, price, cooked flag and mode (food,
// drink, or the mode of the food chained after it); ten image states, each one
// animation; a cooking timer with smokes and a done animation; chains of added foods
// with a holder (the first food) and offsets relative to it; comparisons of foods and
// chains; shop data. The food catalogue builds prototypes from definition elements
// and hands out copies. The holder and the previous link are weak references, so a
// chain is owned forwards only and is released with its first food.

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "game/food/AnimationConfig.h"
#include "game/food/Product.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlNode;

namespace Brio {

class FoodSmoke;
class FoodTray; // the equipment's tray; only stored here

class Food : public Product
{
public:
    enum Mode { MODE_FOOD = 0, MODE_DRINK = 1, MODE_FROM_CHAIN = 2 };
    enum State {
        STATE_RAW = 0, STATE_DRAG = 1, STATE_COOKED_DRAG = 2, STATE_COOKED = 3, STATE_PREPARING = 4,
        STATE_ICON = 5, STATE_ICON_COOKED = 6, STATE_PICTOGRAM = 7, STATE_PRESENT = 8, STATE_OVEN = 9,
        STATE_COUNT = 10
    };
    using FoodPtr = std::shared_ptr<Food>;

    explicit Food(const std::wstring& type = std::wstring());
    // A copy of the prototype without links or holder.
    Food(const Food& source);
    ~Food() override;

    // ImageObject overrides: chains move, draw, update and fade together.
    void SetPosition(int x, int y, bool fit = false) override;
    void SetXF(float x) override;
    void SetYF(float y) override;
    void Draw(Graphics* g) override;
    void Update() override;
    void SetAlpha(uint8_t alpha) override;
    float GetPrice() override { return GetTotalPrice(); }

    virtual void CopyFromPrototype(const Food& source);
    virtual void DrawSelf(Graphics* g) { ImageObject::Draw(g); }
    bool HasCookedDragImage() const { return mHasCookedDragImage; }
    void SetType(const std::wstring& type) { mType = type; }
    const std::wstring& GetType() const { return mType; }
    FoodPtr GetPrevLink() const { return mPrevLink.lock(); }
    const FoodPtr& GetNextLink() const { return mNextLink; }
    FoodPtr GetLast() const;
    void SetCooked();
    bool IsCooked() const { return mCooked; }
    // The flag alone, without changing the picture.
    void SetCookedFlag(bool cooked) { mCooked = cooked; }
    void SetPrice(float price);
    float GetOwnPrice() const { return mPrice; }
    void SetMode(int mode);
    int GetMode() const { return mMode; }
    int GetChainMode() const;
    void SetVariant(int variant);
    int GetVariant() const { return mVariant; }
    FoodPtr GetHolder() const { return mHolder.lock(); }
    float GetOffsetX() const { return mOffsetX; }
    float GetOffsetY() const { return mOffsetY; }
    void SetOffsetX(float offset);
    void SetOffsetY(float offset);
    IntPoint GetOffset() const;
    void SetMouseOffsetX(float v) { mMouseOffsetX = v; }
    void SetMouseOffsetY(float v) { mMouseOffsetY = v; }
    float GetMouseOffsetX() const { return mMouseOffsetX; }
    float GetMouseOffsetY() const { return mMouseOffsetY; }

    // Description readers; the images come from `images`.
    virtual bool ReadXml(const TiXmlElement* element, ImageSource& images = GetResourceImages());
    bool ReadImages(const TiXmlElement* element, ImageSource& images = GetResourceImages());
    bool ReadTransformColor(const TiXmlElement* element);
    bool ReadDefOffset(const TiXmlElement* element);
    bool ReadSmoke(const TiXmlElement* element);
    bool ReadFoodTrayOffset(const TiXmlElement* element);
    bool ReadExchangeGroup(const TiXmlElement* element);
    bool ReadDoneAnimationPos(const TiXmlElement* element);
    bool ReadPizzaShopType(const TiXmlElement* element);
    bool ReadShopScreenDetails(const TiXmlElement* element);

    bool IsSameFood(const Food* other) const;
    bool IsSameFood(const FoodPtr& other) const { return IsSameFood(other.get()); }
    bool IsSamePrevChain(const Food* other) const;
    bool IsSameNextChain(const Food* other) const;
    bool Matches(const Food* other) const { return IsSameFood(other) && IsSameNextChain(other); }
    bool Matches(const FoodPtr& other) const { return Matches(other.get()); }
    bool MatchesChainStart(const Food* other) const;
    const FoodPtr& GetAdditionBeyond(const FoodPtr& other) const;
    void CopyDragSettings(const Food* other);
    void CopyDragSettings(const FoodPtr& other) { CopyDragSettings(other.get()); }
    void CopyOffsetsAlongChain(const Food* other);
    void CopyOffsetsAlongChain(const FoodPtr& other) { CopyOffsetsAlongChain(other.get()); }
    void CopyOffset(const Food* other);
    void CopyOffset(const FoodPtr& other) { CopyOffset(other.get()); }

    void SetState(int state);
    int GetState() const { return mState; }
    void ShowStateAnimation(int state);
    std::deque<FoodPtr> GetAdditions() const;
    bool IsDrinkChain() const;
    bool IsFoodChain() const;
    bool IsMode2() const { return mMode == MODE_FROM_CHAIN; }
    bool IsSameKind(const Food* other) const;
    bool IsSameKind(const FoodPtr& other) const { return IsSameKind(other.get()); }
    int GetChainLength() const;
    void SetChainPoint(const IntPoint& point);
    const IntPoint& GetChainPoint() const;
    const FoodPtr& GetNthAddition(int n) const;
    void ClearPrevLink()
    {
        mPrevLink.reset();
        mChainStart.reset();
    }
    // A copy made from the middle of a chain owns the copies before it through this
    // (the previous link is weak); ClearPrevLink lets go of them.
    void KeepChainStart(const FoodPtr& first) { mChainStart = first; }
    void ClearNextLink() { mNextLink.reset(); }
    void ClearLinks()
    {
        ClearPrevLink();
        ClearNextLink();
    }

    void UpdateCooking();
    bool StartCooking(float seconds);
    bool IsCooking() const { return mCooking; }
    float GetCookingTime() const { return mCookingTime; }
    float GetCookingElapsed() const { return mCookingElapsed; }
    bool HasTransformColor() const { return mHasTransformColor; }
    const Color& GetTransformColor() const { return mTransformColor; }
    std::deque<std::weak_ptr<ImageObject>>& GetReferenceList() { return mReferenceList; }
    bool AddAnimationById(const std::weak_ptr<Image>& image, int ox, int oy, float scale, bool allFrames)
    {
        return ImageObject::AddAnimationById(image, ox, oy, scale, allFrames);
    }
    std::wstring& GetTagText() { return mTagText; }
    void SetTagText(const std::wstring& text) { mTagText = text; }
    void SetTray(FoodTray* tray) { mTray = tray; }
    FoodTray* GetTray() const { return mTray; }
    bool HasNext() const { return mNextLink != nullptr; }
    void SetAnimationOffset(int index, const IntPoint& offset);
    Rect GetRectWithNext();
    void LoadSmokeImages(ImageSource& images = GetResourceImages());
    void StartSmokes();
    void StopSmokes();
    void UpdateSmokes();
    void DrawSmokes(Graphics* g);
    void AddSmoke(const std::shared_ptr<FoodSmoke>& smoke) { mSmokes.push_back(smoke); }
    const std::deque<std::shared_ptr<FoodSmoke>>& GetSmokes() const { return mSmokes; }
    const IntPoint& GetFoodTrayOffset() const { return mFoodTrayOffset; }
    bool HasExchangeGroup() const { return !mExchangeGroup.empty(); }
    const std::wstring& GetExchangeGroup() const { return mExchangeGroup; }
    bool IsCookie() const { return mType == L"Cookie"; }
    void CopyIdentity(const Food* other);
    void CopyIdentity(const FoodPtr& other) { CopyIdentity(other.get()); }
    void ClearAnimationsAlongChain();
    void CopyAnimationsFrom(const Food* other);
    void CopyAnimationsFrom(const FoodPtr& other) { CopyAnimationsFrom(other.get()); }
    void ResetAnimationOffsets();
    Rect GetFirstImageRect();
    Rect GetOwnRect();
    Rect GetChainRect();
    void SetDoneAnimation(const std::shared_ptr<ImageObject>& animation);
    const std::shared_ptr<ImageObject>& GetDoneAnimation() const { return mDoneAnimation; }
    void PlayDoneAnimation();
    std::wstring& GetExtraText() { return mExtraText; }
    void SetExtraText(const std::wstring& text) { mExtraText = text; }
    const std::wstring& GetShopTypeName() const;
    bool HasShopType() const { return !GetShopTypeName().empty(); }
    const std::wstring& GetReadyImageName() const;
    void SetReadyImageName(const std::wstring& name);
    const IntPoint& GetReadyPos() const;
    bool SetPrevLink(const FoodPtr& food)
    {
        mPrevLink = food;
        return true;
    }
    bool SetNextLink(const FoodPtr& food)
    {
        mNextLink = food;
        return true;
    }
    void SetHolder(const FoodPtr& holder) { mHolder = holder; }
    void SetDefaultOffset(const IntPoint& offset)
    {
        mDefaultOffset = offset;
        mHasDefaultOffset = true;
    }
    const IntPoint& GetDefaultOffset() const { return mDefaultOffset; }
    bool HasDefaultOffset() const { return mHasDefaultOffset; }
    void ClearDefaultOffset() { mHasDefaultOffset = false; }
    const std::wstring& GetShopScreenName() const { return mShopScreenName; }
    const std::wstring& GetShopScreenDesc() const { return mShopScreenDesc; }
    float GetShopPrice() const { return mShopPrice; }
    int GetUnlockAfter() const { return mUnlockAfter; }
    void SetShopFlag(bool flag) { mShopFlag = flag; }
    bool GetShopFlag() const { return mShopFlag; }
    const IntPoint& GetDoneAnimationPos() const { return mDoneAnimationPos; }
    const AnimationConfig& GetStateImage(int state) const { return mStateImages[static_cast<size_t>(state)]; }

    float GetTotalPrice() const;

    // The one empty food pointer handed out by lookups that find nothing.
    static const FoodPtr& Empty();

private:
    Food& operator=(const Food&) = delete;
    // The holder when it is another food, else null: the holder-or-own fields.
    const Food* OtherHolder() const;

    std::wstring mType;
    std::weak_ptr<Food> mPrevLink;
    FoodPtr mNextLink;
    FoodPtr mChainStart;
    bool mCooked = false;
    int mMode = MODE_FROM_CHAIN;
    int mVariant = 0;
    std::weak_ptr<Food> mHolder;
    float mOffsetX = 0.0f, mOffsetY = 0.0f;
    float mMouseOffsetX = 0.0f, mMouseOffsetY = 0.0f;
    int mState = STATE_COUNT;
    std::array<AnimationConfig, STATE_COUNT> mStateImages;
    IntPoint mChainPoint;
    bool mCooking = false;
    float mCookingTime = 0.0f;
    float mCookingElapsed = 0.0f;
    bool mHasTransformColor = false;
    Color mTransformColor{0, 0, 0, 255};
    std::deque<std::weak_ptr<ImageObject>> mReferenceList;
    std::wstring mTagText;
    FoodTray* mTray = nullptr; // not owned
    std::deque<std::shared_ptr<FoodSmoke>> mSmokes;
    IntPoint mFoodTrayOffset;
    std::wstring mExchangeGroup;
    std::shared_ptr<ImageObject> mDoneAnimation;
    IntPoint mDoneAnimationPos;
    std::wstring mExtraText;
    IntPoint mDefaultOffset;
    bool mHasDefaultOffset = false;
    std::wstring mShopType;
    std::wstring mReadyImage;
    IntPoint mReadyPos;
    std::wstring mShopScreenName;
    std::wstring mShopScreenDesc;
    float mShopPrice = 0.0f;
    int mUnlockAfter = 0;
    bool mShopFlag = false;
    bool mHasCookedDragImage = false;
};


} // namespace Brio
