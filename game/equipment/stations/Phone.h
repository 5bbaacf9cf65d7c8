#pragma once
// The phone takes cake orders from customers who never come in: it rings for
// "ringTime" seconds; the heroine answers; the customer dictates (the bubble shows the
// order) and then waits, losing hearts, until the heroine brings the cake (several
// copies of it at the last phone of its upgrade chain). A delivered order pays its
// value plus tips; hearts running out cost the order's value, except on a day with a
// daily special; an unanswered call just ends. The caller, its properties and the
// bubble come through EquipmentHost.h.
// Depends on Equipment, Timeline and the calls of EquipmentCalls.h.

#include "framework/app/Timeline.h"
#include "game/equipment/Equipment.h"

#include <deque>
#include <memory>
#include <vector>

namespace Brio {

class Phone : public Equipment
{
public:
    using ProductPtr = std::shared_ptr<Product>;

    explicit Phone(const std::wstring& name);
    Phone(const Phone& other);

    bool AcceptProduct(const ProductPtr& product, int trayId) override;
    // "ringTime", "failCallTime", "AnswerCommand", "GiveOrderCommand", the picture and
    // the ring "Sequence". A missing command, a command holding one of ",;()", a number
    // that does not read, an unknown image id or a frame past the sequence's images is
    // noted and leaves GetDescriptionFault set. The answer is always false, as for the factory.
    bool LoadSpecificXml(const TiXmlElement* element) override;
    void ReloadImages() override;
    void ReloadAnimationImages() override;
    void Draw(Graphics* g) override;
    void Update() override;
    bool MouseDown(int x, int y, int button, int clickCount) override;

    using Equipment::AssignFrom;
    virtual void AssignFrom(const Phone& other);
    virtual void DrawSequence(Graphics* g);
    virtual void RestartSequence()
    {
        mSequenceTimeline.Stop();
        mSequenceTimeline.Start(Timeline::Up);
    }
    virtual const std::deque<ProductPtr>& GetOrders() const { return mOrders; }
    virtual bool IsInCall() const { return mInCall; }
    virtual bool IsWaiting() const { return mWaiting; }
    virtual int GetHearts() const { return mHearts; }
    using Equipment::SendHeroine;
    virtual void SendHeroine();
    virtual void SetupCallProperties(int difficulty);
    virtual bool IsBusy() const { return mCurrentOrder != nullptr; }
    virtual bool TakeOrder(EquipmentPhoneCall& call);
    virtual bool Answer();
    virtual bool LoadCommands(const TiXmlElement* element);
    virtual bool LoadSequence(const TiXmlElement* element);
    virtual void ShowBubble();
    virtual void HideBubble() { RemoveBubble(); }
    virtual void OnRingEnd();
    virtual void FailCall();
    virtual void UpdatePatience();
    virtual void PlaceBubble();
    virtual void RemoveBubble();
    virtual void OnSequenceEnd();
    virtual void OnDictationEnd();
    virtual void EarnMoney(float money, float tips);

    // The phone still rings (the bubble asks).
    bool IsRinging() const { return mRingTimeline.IsRunning(); }
    // The pixel hit test of the phone's picture.
    bool HitTestPhone(int x, int y) { return HitTest(x, y, 0, -1); }
    int GetCount() const { return mCount; }
    float GetOrderValue() const { return mOrderValue; }
    const ProductPtr& GetCurrentOrder() const { return mCurrentOrder; }
    const std::shared_ptr<EquipmentPhoneBubble>& GetBubble() const { return mBubble; }
    const Timeline& GetRingTimeline() const { return mRingTimeline; }
    const Timeline& GetSequenceTimeline() const { return mSequenceTimeline; }
    const Timeline& GetDictationTimeline() const { return mDictationTimeline; }
    const std::vector<int>& GetSequence() const { return mSequence; }
    const std::deque<std::wstring>& GetSequenceImageIds() const { return mSequenceImageIds; }
    const std::wstring& GetAnswerCommand() const { return mAnswerCommand; }
    const std::wstring& GetGiveOrderCommand() const { return mGiveOrderCommand; }
    // The frame of the ring sequence shown now: 0 while its duration is 0.
    int ComputeSequenceFrame() const;
    // Empty when the description loaded; else why the template is left out.

private:
    void BindCallbacks();
    bool Refuse(const TiXmlElement* element, const std::wstring& cause);
    void StopTimeline(Timeline& timeline);

    std::wstring mImageId;
    Timeline mSequenceTimeline;
    int mSequenceFrameCount = 0;
    int mSequenceFrame = 0;
    Timeline mRingTimeline;
    Timeline mDictationTimeline;
    std::shared_ptr<const PhoneCallProperties> mCallProperties;
    std::deque<ProductPtr> mOrders;
    ProductPtr mCurrentOrder;
    bool mInCall = true;
    bool mWaiting = false;
    int mHearts = 0;
    int mCount = 1;
    std::vector<int> mSequence;
    std::deque<std::weak_ptr<Image>> mSequenceImages;
    std::deque<std::wstring> mSequenceImageIds;
    std::wstring mAnswerCommand;
    std::wstring mGiveOrderCommand;
    float mHeartTimer = 0.0f;
    float mFailCallTime = 10.0f;
    std::shared_ptr<EquipmentPhoneBubble> mBubble;
    float mOrderValue = 0.0f;
    // A call whose properties cannot count patience says so once.
    bool mPatienceNoted = false;
};

} // namespace Brio
