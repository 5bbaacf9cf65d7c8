#pragma once
// The screen a day is played on with the walking heroine: the interior, the seats and
// their highlight images, the heroine standing at her start spot and the day's
// stations at their work spots. A play screen whose files or heroine do not load
// refuses the day: it stays on show without starting and names the fault.

#include "game/progress/FridgeProducts.h"
#include "game/screen/Screen.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Brio {

class RushMeter;

class TPSGameScreen : public Screen
{
public:
    static constexpr int kSeatSelectorCount = 16;
    static constexpr int kHeldPressTicks = 30;

    explicit TPSGameScreen(const std::wstring& name);

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    // Interior, heroine, seats, customers and stations, in that order.
    void InitScreen() override;
    // Run while the screen loads, before its scene is read: the day is chosen (replay or
    // the player's own) and the customers' moving rule taken from the player.
    bool PreLoad(const TiXmlElement* element) override;
    virtual void PrepareDay();
    void RegisterCommands() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    virtual void ReplayHeldPress();
    virtual void HighlightNearestSeat(int x, int y);
    virtual void ClearSeatHighlight();

    // The heroine under `name` (the screen's name when empty), put on the layout's
    // paths at its start spot and into the scene. False refuses the day.
    bool LoadHeroine(const std::wstring& name);
    bool IsDayRefused() const { return dayRefused; }
    const std::vector<IntPoint>& GetSeats() const { return seats; }
    void SetSeats(const std::vector<IntPoint>& positions) { seats = positions; }
    int GetHighlightedSeat() const { return highlightedSeat; }
    const std::map<std::wstring, ObjectPtr>& GetSeatSelectors() const { return seatSelectors; }
    bool IsMoveCustomersAllowed() const { return allowMoveCustomers; }
    int GetHeldPressTicks() const { return heldPressTicks; }
    int GetCustomersLost() const { return customersLost; }

    // Breakdowns and the rush configuration (TPSGameBreakdowns.cpp)
    virtual std::vector<std::wstring> ChooseEquipmentToBreak();
    virtual void ScheduleFirstBreakdowns();          // from ShowDailySpecial
    virtual void ScheduleEndOfDayBreakdowns();       // from CloseLevel
    virtual void BreakEquipmentByUniqId(const std::wstring& id);   // "break_equipment_by_uniq_id"
    virtual void ShowBrokenMarks(const std::shared_ptr<Equipment>& equipment);
    virtual void RestoreBrokenMarks();               // from BuildEquipment, after BuildPurchasedEquipment
    // LoadLevelResources step 5: chooses and loads the rush file, adds the meter at layer 255 or drops it,
    // applies "shugarrushtip". False when the day has no rush.
    virtual bool LoadRushConfig();
    // Fridge (TPSGameFridge.cpp)
    virtual bool IsFridge(const std::shared_ptr<Equipment>& equipment);
    virtual void SaveFridgeContents(const std::shared_ptr<Equipment>& equipment);
    virtual void RestoreFridgeContents();
    std::deque<FridgeProducts> fridgeRecords;       // (member; include "game/progress/FridgeProducts.h")

protected:
    // The press may only act once the intro ran and no flow step or outro holds play.
    bool AcceptsPress() const;
    static bool IsCustomer(const ImageObject* object);
    static bool IsClickable(const ImageObject* object);
    void RefuseDay(const std::string& why);

    bool allowMoveCustomers = false;
    std::vector<IntPoint> seats;
    int highlightedSeat = -1;
    std::map<std::wstring, ObjectPtr> seatSelectors;
    int heldPressTicks = 0;
    std::array<int, 4> heldPress{}; // x, y, button, click count
    bool dayRefused = false;

    // Breakdowns, rush and fridge helpers (TPSGameBreakdowns.cpp, TPSGameFridge.cpp).
    // The sugar-rush meter of the day; null when the day has no rush.
    std::shared_ptr<RushMeter> rushMeter;
    // The current day's id; -1 without a day.
    int PlayedDayId() const;
    // "SOUND_EQUIPMENT_CRASH"; `overlap` lets a second one play beside a playing one.
    virtual void PlayCrashSound(bool overlap);
    // The chosen pieces: the breakdown tutorial to the pending queue, then one breaking
    // command per id to `breakdownQueue`.
    void ScheduleBreakdowns(std::deque<std::wstring>& breakdownQueue);
};

} // namespace Brio
