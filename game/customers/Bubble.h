#pragma once
// The speech bubble above a waiting customer: the menu, a question mark or the
// ordered food, a row of patience hearts, the red warning flash and the colour blink
// of a behaviour's countdown. Its own animations are the body in three looks:
// 0 normal, 1 highlighted, 2 red. Templates are read from the bubble files; a live
// bubble belongs to one customer, which it only refers to weakly.

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"
#include "game/customers/BubbleParts.h"
#include "game/objects/ImageObject.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Customer;
class CustomerLocker;
class ImageSource;
class Food;
class Timeline;
class UniqueDataBlinker;

class Bubble : public ImageObject
{
public:
    using FoodPtr = std::shared_ptr<Food>;
    using CustomerPtr = std::shared_ptr<Customer>;

    Bubble();
    explicit Bubble(const CustomerPtr& customer);
    Bubble(const Bubble& other);
    Bubble& operator=(const Bubble&) = delete;
    ~Bubble() override;

    virtual void Assign(const Bubble& other);
    // As Assign, without the customer and the items.
    virtual void AssignAppearance(const Bubble& other);
    virtual void SetCustomer(const CustomerPtr& customer);
    virtual CustomerPtr GetCustomer() const { return mCustomer.lock(); }
    // The customer, its child, that one's child...; gone ones are left out.
    virtual std::vector<CustomerPtr> GetCustomerGroup() const;
    virtual void ClearItems() { mItems.clear(); }
    virtual void RefreshItems();
    virtual bool IsServeBlocked() const { return mServeBlocked; }
    virtual void ClearServeBlocked() { mServeBlocked = false; }
    virtual bool OfferFood(const FoodPtr& food, bool& accepted);
    virtual void AddFoodPosition(const Rect& rect, float scale);
    virtual void ClearFoodPositions();
    virtual size_t GetFoodPositionCount() const { return mFoodPositions.size(); }
    virtual const std::vector<Rect>& GetFoodPositions() const { return mFoodPositions; }
    virtual const std::vector<float>& GetFoodScales() const { return mFoodScales; }
    // A "Bubble" element; always true.
    virtual bool Load(const TiXmlElement* element);
    virtual void DrawOrder(Graphics*) {}
    virtual void DrawMenuIcon(Graphics* g);
    virtual void DrawQuestion(Graphics* g);
    virtual void DrawHearts(Graphics* g);
    virtual void DrawDelirium(Graphics* g);
    virtual void UpdateHearts();
    virtual void ApplyReferenceHeart();
    virtual void LoadImages();
    // Whether the bubble wears `look` as a dressing from it (AssignAppearance, then
    // LoadImages) would leave it: dressed from it or from a copy of it, nothing since
    // changed its look, and every picture of the look found and in its animations. Such
    // a bubble is dressed again with ResetToLook and SelectWornLook, which set what the
    // dressing sets without copying the look and building its animations anew.
    virtual bool WearsLookOf(const Bubble& look) const;
    // The state AssignAppearance takes from `look`, for a bubble that wears it; the
    // hearts' states and the flash stay as they are, as a redress keeps them.
    virtual void ResetToLook(const Bubble& look);
    // What LoadImages leaves, for a bubble that wears its look: the first animation
    // shown from its start.
    void SelectWornLook();
    virtual Rect GetItemsBounds();
    // The rectangle round the pictures of the given items (null ones skipped); empty
    // at (0, 0) without any.
    template <class Items> static Rect BoundsOfItems(const Items& items)
    {
        bool any = false;
        Rect bounds(0, 0, 0, 0);
        for (const auto& item : items) {
            if (!item)
                continue;
            const Rect r(item->GetX(), item->GetY(), item->GetImageWidth(), item->GetImageHeight());
            bounds = any ? bounds.Union(r) : r;
            any = true;
        }
        return bounds;
    }
    virtual int GetIntX() const { return GetX(); }
    virtual int GetIntY() const { return GetY(); }
    virtual const IntPoint& GetMenuPosition() const { return mMenuPosition; }
    virtual const IntPoint& GetQuestionPosition() const { return mQuestionPosition; }
    virtual void AttachHearts();
    virtual Image* GetBodyImage() { return GetAnimationImage(0); }
    virtual void RefreshHearts();
    virtual bool IsHovered() const { return mHovered; }
    virtual const std::wstring& GetNormalImageId() const { return mNormalImageId; }
    virtual const std::wstring& GetHighlightImageId() const { return mHighlightImageId; }
    virtual const std::wstring& GetRedImageId() const { return mRedImageId; }
    virtual const std::wstring& GetMenuImageId() const { return mMenuImageId; }
    virtual const std::wstring& GetQuestionImageId() const { return mQuestionImageId; }
    virtual void StartFlashing(bool repeat);
    virtual void StopFlashing();
    virtual bool IsFlashing() const;
    virtual bool GetFlashRepeat() const;
    virtual void SetFlashRepeat(bool repeat);
    virtual FlashTimer* GetFlashTimer() const { return mFlashTimer.get(); }
    virtual void SetFlashSettings(const FlashTimer& other);
    virtual void CheckFoodHintAlias(const FoodPtr& food) { CheckFoodHint(food); }
    virtual void ClearFoodHint();
    virtual void CheckFoodHint(const FoodPtr& food);
    virtual void MarkTutorialShown() { mTutorialShown = true; }
    // The customer's lock: stepped and drawn over this bubble, at the double-bubble
    // spot of the lock while the bubble is not the single one.
    virtual void SetLocker(const std::shared_ptr<CustomerLocker>& locker);
    virtual void SetLockerOpen(bool open);
    virtual bool IsLockerOpen() const { return mLockerOpen; }
    std::shared_ptr<CustomerLocker> GetLocker() const { return mLocker.lock(); }
    virtual void SetTimeline(Timeline* timeline);
    virtual void ClearTimeline();
    Timeline* GetTimeline() const { return mTimeline; }
    virtual const Color& GetBlinkColor() const { return mBlinkColor; }
    virtual void SetHearts(const std::deque<HeartPtr>& hearts);
    virtual void CopyHeartStates(const std::deque<HeartPtr>& hearts);
    // The hearts' states by value, for a caller that dresses the bubble again: the new
    // look's hearts are copied into the bubble's own heart objects where it can.
    struct HeartState
    {
        int state;
        float timer;
    };
    std::vector<HeartState> GetHeartStates() const;
    void CopyHeartStates(const std::vector<HeartState>& states);
    virtual const std::deque<HeartPtr>& GetHearts() const { return mHearts; }
    // Hooks the first-person and third-person bubbles fill.
    virtual void EndMenuPhase() {}
    virtual void LayoutItems() {}
    virtual void CentreCakes() {}

    void SetPosition(int x, int y, bool fit = false) override { ImageObject::SetPosition(x, y, fit); }
    void SetPositionF(float x, float y, bool fit = false) override { ImageObject::SetPositionF(x, y, fit); }
    void Draw(Graphics* g) override;
    void Update() override;
    bool MouseDown(int x, int y, int button, int clicks) override;
    bool HitTestIfOverAllowed(int x, int y) override;

    const std::deque<FoodPtr>& GetItems() const { return mItems; }
    bool HasFoodHint() const { return mFoodHint; }
    UniqueDataBlinker* GetBlinker() const { return mBlinker.get(); }
    const Heart& GetReferenceHeart() const { return mReferenceHeart; }

protected:
    // The pointer over the bubble where a click may serve (the finger shows), or over what
    // it speaks for (`overOwner`), lights it. True over the bubble itself.
    bool HoverAt(int x, int y, bool overOwner);

    std::weak_ptr<Customer> mCustomer;
    std::vector<std::weak_ptr<Customer>> mCustomerGroup;
    std::deque<FoodPtr> mItems;
    bool mServeBlocked = false;
    std::vector<Rect> mFoodPositions;
    std::vector<float> mFoodScales;
    SharedImageRef mMenuImage, mQuestionImage;
    IntPoint mMenuPosition, mQuestionPosition;
    bool mHovered = false;
    std::deque<HeartPtr> mHearts;
    std::wstring mNormalImageId, mHighlightImageId, mRedImageId, mMenuImageId, mQuestionImageId;
    std::unique_ptr<FlashTimer> mFlashTimer;
    bool mFoodHint = false;
    Image* mFoodHintImage = nullptr; // not owned
    bool mTutorialShown = false;
    bool mLockerOpen = true;
    std::weak_ptr<CustomerLocker> mLocker; // the customer owns it
    Timeline* mTimeline = nullptr; // not owned: a behaviour's countdown
    std::unique_ptr<UniqueDataBlinker> mBlinker;
    Color mBlinkColor{0, 0, 0, 255};
    Heart mReferenceHeart;
    // The pictures of the look's ids, found once for a template and every bubble dressed
    // with it (the source they came from is kept: another source finds them again).
    struct LookImages
    {
        const ImageSource* source = nullptr;
        SharedImageRef normal, highlight, red, menu, question;
        // The animation records of normal, highlight and red, made once for every
        // bubble of the look.
        std::shared_ptr<ImageConfig> normalRecord, highlightRecord, redRecord;
    };
    std::shared_ptr<LookImages> mLookImages = std::make_shared<LookImages>();
    // For a change of the look WearsLookOf cannot see otherwise.
    void MarkLookChanged() { mLookStamp = NewLookStamp(); }

private:
    void CopyLook(const Bubble& other);
    static uint64_t NewLookStamp();

    // Names the look the bubble wears: a new one at every change of it, the look's own
    // when it is copied from another bubble.
    uint64_t mLookStamp = NewLookStamp();
};

using BubblePtr = std::shared_ptr<Bubble>;

// The one reader of bubble files: the "Bubble" root element of a file (ReadBubbleFile)
// or of a text read elsewhere (ReadBubbleText, logged under `name`) goes to the
// bubble's own Load; false, and the reason logged, when the document cannot be read,
// has no "Bubble" element or the bubble refuses it.
bool ReadBubbleFile(const std::wstring& path, Bubble& bubble);
bool ReadBubbleText(const std::string& text, const std::wstring& name, Bubble& bubble);

// A bubble of kind B read as above; null when it is refused.
template <class B>
std::shared_ptr<B> LoadBubbleFile(const std::wstring& path)
{
    auto bubble = std::make_shared<B>();
    return ReadBubbleFile(path, *bubble) ? bubble : nullptr;
}
template <class B>
std::shared_ptr<B> ParseBubbleText(const std::string& text, const std::wstring& name)
{
    auto bubble = std::make_shared<B>();
    return ReadBubbleText(text, name, *bubble) ? bubble : nullptr;
}

// A bubble template read from a bubble file.
inline BubblePtr LoadBubbleTemplate(const std::wstring& path) { return LoadBubbleFile<Bubble>(path); }

} // namespace Brio
