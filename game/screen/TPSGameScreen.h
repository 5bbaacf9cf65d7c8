#pragma once
// The screen a day is played on with the walking heroine: the walking-mode customer
// manager and its seats with their highlight images and the drag of seated customers,
// the interior, the heroine, the day's food, products, stations and sugar rush, the
// money lost for products left unsold at closing time and the day stored in the
// player's progress. A play screen whose files or heroine do not load refuses the day:
// it stays on show without starting and names the fault.

#include "game/progress/FridgeProducts.h"
#include "game/screen/Screen.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class BreakTime;
class Customer;
class RushMeter;

class TPSGameScreen : public Screen
{
public:
    static constexpr int kSeatSelectorCount = 16;
    static constexpr int kHeldPressTicks = 30;
    static constexpr const char* kDefaultRushConfig = "Data/Resources/PowerUps/Config_ShugarRush_Bakery.xml";

    explicit TPSGameScreen(const std::wstring& name);
    ~TPSGameScreen() override;

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    // The base, then the product catalogues of the day are emptied.
    void Deactivate() override;
    // The customer manager, interior, heroine, seats, customers, and last the day's
    // resources (LoadLevelResources); a step that fails refuses the day.
    void InitScreen() override;
    // Run while the screen loads, before its scene is read.
    bool PreLoad(const TiXmlElement* element) override;
    // The replay choice, the equipment folders, the customers' moving rule and a bought
    // station's own layout.
    virtual void PrepareDay();
    // Food, equipment, products, the sugar rush and the goal logos of the day. False,
    // with GetLastError naming the file, when the equipment does not load.
    virtual bool LoadLevelResources();
    // False, with the reason in the last error, when a station's tray or flame holds a
    // number out of range.
    bool CheckEquipmentParts();
    void ShowDailySpecial() override;
    void BuildEquipment() override;
    void RegisterCommands() override;
    // A won day: equipment and fridges, broken equipment, the result and the moving
    // option go to the player's progress.
    void StoreProgress() override;
    void CloseLevel() override;
    // Every tray's product (fridges aside) and the heroine's carried one are charged.
    void LoseUnsoldProducts() override;
    bool IsHudEffectShowing() const override;
    void ReleaseHudObjects() override;
    void OnCommand(const std::wstring& name, const std::wstring& args) override { HandleCommand(name, args); }
    virtual void HandleCommand(const std::wstring& name, const std::wstring& args);

    virtual void ReplayHeldPress();
    virtual void HighlightNearestSeat(int x, int y);
    virtual void ClearSeatHighlight();

    bool IsDayRefused() const { return dayRefused; }
    const std::vector<IntPoint>& GetSeats() const { return seats; }
    void SetSeats(const std::vector<IntPoint>& positions) { seats = positions; }
    int GetHighlightedSeat() const { return highlightedSeat; }
    const std::map<std::wstring, ObjectPtr>& GetSeatSelectors() const { return seatSelectors; }
    bool IsMoveCustomersAllowed() const { return allowMoveCustomers; }
    void SetMoveCustomersAllowed(bool on) { allowMoveCustomers = on; }
    int GetHeldPressTicks() const { return heldPressTicks; }
    int GetCustomersLost() const { return customersLost; }
    float GetClosingLosses() const { return closingLosses; }
    const std::shared_ptr<RushMeter>& GetRushMeter() const { return rushMeter; }
    const std::shared_ptr<BreakTime>& GetBreakTimeMeter() const { return breakTimeMeter; }
    const std::string& GetLayoutFileOverride() const { return layoutFileOverride; }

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
    // A day with break time: the meter takes the day's break length and most charges and
    // the scene's pictures "ID_BREAK_TIME" (its back) and "ID_BREAK_TIME_CHARGE" (the
    // first charge, the others in a row to its right; "ID_BREAK_TIME_LOGO" announces a
    // break when the scene has it), and waits hidden at layer 255 for its first charge.
    // False when the day has no breaks or the pictures are missing.
    virtual bool SetupBreakTime();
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
    // Whether the subclass loads the heroine again after this screen's InitScreen.
    virtual bool LoadsHeroineNext() const { return false; }
    // The day's result is in: a won day is stored.
    void OnDayEnded() override { StoreProgress(); }
    // The current day's id, -1 without one.
    int CurrentDayId() const;
    // Raises a dragged customer, its partner and its bubble above the scene.
    void RaiseCustomer(Customer& customer);

    bool allowMoveCustomers = false;
    std::vector<IntPoint> seats;
    int highlightedSeat = -1;
    std::map<std::wstring, ObjectPtr> seatSelectors;
    int heldPressTicks = 0;
    std::array<int, 4> heldPress{}; // x, y, button, click count
    bool dayRefused = false;
    bool productsLoaded = false;
    // Two of the screen's HUD objects: the sugar-rush meter (dropped when the day has no
    // rush) and the break-time meter.
    std::shared_ptr<RushMeter> rushMeter;
    std::shared_ptr<BreakTime> breakTimeMeter;

    // Breakdowns, rush and fridge helpers (TPSGameBreakdowns.cpp, TPSGameFridge.cpp).
    // "SOUND_EQUIPMENT_CRASH"; `overlap` lets a second one play beside a playing one.
    virtual void PlayCrashSound(bool overlap);
    // The chosen pieces: the breakdown tutorial to the pending queue, then one breaking
    // command per id to `breakdownQueue`.
    void ScheduleBreakdowns(std::deque<std::wstring>& breakdownQueue);
};

} // namespace Brio
