#pragma once
// The first-person variant of the customer, its bubble and its manager, served with
// the cursor from the stations at the customer's seat. The play screens of this
// program are third-person: only a first-person manager made current makes them, and
// they hold what the first-person mode reads: the seat station, the bubble file's plus
// signs and prototype positions, and the served marks of the shown food groups.

#include "framework/app/Timeline.h"
#include "game/customers/Bubble.h"
#include "game/customers/BubbleParts.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerManager.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

// One food tray of a seat station, as the first-person customer sees it.
class FPSFoodTray
{
public:
    virtual ~FPSFoodTray() = default;
    virtual bool HasFood() = 0;
    virtual void OfferFood(bool force) = 0;
};

// The station at a first-person customer's seat.
class FPSSeatStation
{
public:
    virtual ~FPSSeatStation() = default;
    // In key order.
    virtual std::vector<std::shared_ptr<FPSFoodTray>> GetFoodTrays() = 0;
};

class FPSCustomer : public Customer
{
public:
    FPSCustomer() = default;
    ~FPSCustomer() override { mSeatStation.reset(); }

    virtual void AssignFrom(const FPSCustomer& other);
    virtual const std::shared_ptr<FPSSeatStation>& GetSeatStation() const { return mSeatStation; }
    virtual void SetSeatStation(const std::shared_ptr<FPSSeatStation>& station) { mSeatStation = station; }
    virtual void RefreshSeatTrays();
    // Clears the served marks of a first-person bubble; any other bubble keeps its own.
    void ClearServedMarks() override;

private:
    std::shared_ptr<FPSSeatStation> mSeatStation;
};

class FPSBubble : public Bubble
{
public:
    FPSBubble() = default;
    ~FPSBubble() override = default;

    bool Load(const TiXmlElement* element) override;
    virtual void LoadPlusImages(const TiXmlElement* element);
    virtual void LoadPluses(const TiXmlElement* element);
    virtual void LoadOrderPrototypes(const TiXmlElement* element);
    virtual void AttachPluses();
    virtual void HideAllPluses();
    virtual void ShowPluses(size_t first, size_t count, bool skip, bool big);
    virtual bool SetServedMark(int mark, size_t group, size_t index);
    virtual bool IsGroupServed(size_t group) const;
    virtual void ClearServedMarks();
    virtual void SetGroupRow(size_t group, size_t foods);
    virtual void RestartWait();

    const std::wstring& GetPlusImageId() const { return mPlusImageId; }
    const std::wstring& GetBigPlusImageId() const { return mBigPlusImageId; }
    const std::deque<BubblePlus>& GetPluses() const { return mPluses; }
    const IntPoint& GetSinglePosition() const { return mSinglePosition; }
    const IntPoint& GetFirstPosition() const { return mFirstPosition; }
    const IntPoint& GetSecondPosition() const { return mSecondPosition; }
    const IntPoint& GetPlusPosition() const { return mPlusPosition; }
    const Timeline& GetWait() const { return mWait; }
    const std::vector<std::vector<int>>& GetServedMarks() const { return mServedMarks; }

private:
    std::vector<std::vector<int>> mServedMarks;
    std::wstring mPlusImageId, mBigPlusImageId;
    std::deque<BubblePlus> mPluses;
    IntPoint mSinglePosition, mFirstPosition, mSecondPosition, mPlusPosition;
    Timeline mWait;
};

// The customer manager of the first-person kind: its customers are first-person
// customers and its bubbles first-person bubbles; the customers keep the seats they
// are given, so there is nothing to arrange.
class BaseFPSCustomerManager : public CustomerManager
{
public:
    void ArrangeCustomers() override {}
    CustomerPtr NewCustomer() const override;
    BubblePtr MakeBubble(const CustomerPtr& customer) override;
    BubblePtr LoadBubbleTemplate(const std::wstring& fileName) override;
    // A behaviour changed the orders: every first-person bubble shows them again and
    // each first-person customer's seat trays offer their food again.
    void RefreshFpsBubbles() override;
};

// A first-person bubble from a document in memory; `name` names it in messages.
std::shared_ptr<FPSBubble> ParseFPSBubble(const std::string& text, const std::wstring& name);

} // namespace Brio
