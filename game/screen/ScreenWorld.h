#pragma once
// What a screen asks of the subsystems that are not part of it: the current customer
// manager, the current day and player, the options and the first placed phone. The
// game application sets the implementation that forwards to the real managers; while
// none is set a screen runs without customers, without a day and with no money.

#include "game/equipment/EquipmentHost.h"

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace Brio {

class ScreenWorld
{
public:
    virtual ~ScreenWorld() = default;

    // The current customer manager.
    virtual bool HasCustomerManager() = 0;
    // The customer at a seat: asked with a value (its answer, and whether it answered),
    // or checked for sitting there, waiting and not leaving. False without one.
    virtual bool QuerySeatCustomer(int /*seat*/, int /*value*/, bool& /*answered*/) { return false; }
    virtual bool CheckSeatCustomer(int /*seat*/) { return false; }
    // The resource ids of the customers' pictures, and the load of those pictures.
    virtual std::vector<std::wstring> CustomerResourceNames() { return {}; }
    virtual void LoadCustomerImages(const std::vector<std::wstring>& /*names*/) {}
    // Stopped (true) or running again (false), as a pause asks.
    virtual void SetCustomersStopped(bool stopped) = 0;
    // Stop, clear the customers, forget the held one; then the same for the play
    // mode's manager.
    virtual void StopAndClearCustomers() = 0;
    // Activated with a timer reset, given the relaxed flag, arrivals enabled.
    virtual void StartCustomerDay(bool relaxed) = 0;
    virtual void StopCustomerArrivals() = 0;
    virtual int CustomersInBakery() = 0;
    virtual int ServedCustomers() = 0;
    virtual bool HasPendingPhoneOrder() = 0;
    // The customers' patience is held during a break.
    virtual void SetCustomerBreak(bool on) = 0;
    // Seats from copies of the work spots; then the current day's customers.
    virtual void BuildCustomerSeats(const std::vector<WorkSpot>& spots, const std::wstring& screenName) = 0;

    // The level manager's current day.
    virtual bool HasSublevel() = 0;
    virtual int SublevelId() = 0;
    virtual int DayTimeSeconds() = 0;
    virtual bool HasDailySpecial() = 0;
    virtual std::wstring IntroTextId() = 0;
    virtual std::wstring OutroTextId(bool success) = 0;
    virtual float DayGoal() = 0;
    virtual float DaySuperGoal() = 0;
    // The player's saved equipment of the current day by work spot: placed and broken.
    virtual std::map<int, std::wstring> SavedScreenEquipment() = 0;
    virtual std::map<int, std::wstring> SavedBrokenEquipment() = 0;
    // Records money 0, points 0, no super star, 0 customers lost for the current day.
    virtual void RecordEmptyResult() = 0;
    virtual bool HasLocation() = 0;

    // Navigation: the shop screen of the location, its number of days, one of the day's
    // cut scenes (folder, movie; an empty folder for none), whether every other location
    // is finished.
    enum class DayMovie { Intro, Outro, Shop };
    virtual std::wstring LocationShop() = 0;
    virtual int LocationDayCount() = 0;
    virtual std::pair<std::wstring, std::wstring> Movie(DayMovie which) = 0;
    virtual bool OtherLocationsFinished() = 0;
    // The level manager selects day `id` of the current location; false when it has none.
    virtual bool SelectDay(int id) = 0;
    // The level manager stores its current location and day in the player.
    virtual void StoreCurrentDay() = 0;
    // The level manager selects the player's own location and day again (after a replay).
    virtual void ReselectPlayerDay() = 0;
    // The day's shop expenses are given back and its stored result removed.
    virtual bool ResetDayForRestart() = 0;

    // The player manager: money at the current location and total points.
    virtual float PlayerMoney() = 0;
    virtual float PlayerPoints() = 0;
    // The options manager's relaxed flag.
    virtual bool GetRelaxedOption() = 0;
    virtual void SetRelaxedOption(bool relaxed) = 0;
};

// Borrowed; null until the game application hands one over.
ScreenWorld* GetScreenWorld();
void SetScreenWorld(ScreenWorld* world);

} // namespace Brio
