#pragma once
// What the screens and player progress ask of the rest of the game, answered by the
// real managers: the customers (through the customer bridge), the level manager's day,
// the player manager's progress, the options, the dialogs and the desktop. The
// application makes one at start-up and hands it to both subsystems.

#include "game/progress/ProgressHost.h"
#include "game/screen/ScreenWorld.h"

namespace Brio {

class GameWorld : public ScreenWorld, public ProgressHost
{
public:
    // Installed as the screen world and the progress host by the composition root
    // (GameHosts).
    GameWorld();
    ~GameWorld() override;
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // ---- ScreenWorld ----
    bool HasCustomerManager() override;
    // The customers keep no answer to a seat query with a value: QuerySeatCustomer keeps
    // the world's "no customer answered".
    bool CheckSeatCustomer(int seat) override;
    std::vector<std::wstring> CustomerResourceNames() override;
    void LoadCustomerImages(const std::vector<std::wstring>& names) override;
    void SetCustomersStopped(bool stopped) override;
    void StopAndClearCustomers() override;
    void StartCustomerDay(bool relaxed) override;
    void StopCustomerArrivals() override;
    int CustomersInBakery() override;
    int ServedCustomers() override;
    bool HasPendingPhoneOrder() override;
    void SetCustomerBreak(bool on) override;
    void BuildCustomerSeats(const std::vector<WorkSpot>& spots, const std::wstring& screenName) override;
    bool HasSublevel() override;
    int SublevelId() override;
    int DayTimeSeconds() override;
    bool HasDailySpecial() override;
    std::wstring IntroTextId() override;
    std::wstring OutroTextId(bool success) override;
    float DayGoal() override;
    float DaySuperGoal() override;
    std::map<int, std::wstring> SavedScreenEquipment() override;
    std::map<int, std::wstring> SavedBrokenEquipment() override;
    void RecordEmptyResult() override;
    bool HasLocation() override;
    std::wstring LocationShop() override;
    int LocationDayCount() override;
    std::pair<std::wstring, std::wstring> Movie(DayMovie which) override;
    bool OtherLocationsFinished() override;
    bool SelectDay(int id) override;
    void StoreCurrentDay() override;
    void ReselectPlayerDay() override;
    bool ResetDayForRestart() override;
    float PlayerMoney() override;
    float PlayerPoints() override;
    bool GetRelaxedOption() override;
    void SetRelaxedOption(bool relaxed) override;

    // ---- ProgressHost ----
    std::wstring GetText(const std::wstring& id) override;
    bool IsDialogVisible(const std::wstring& dialog) override;
    bool FocusDialogEdit(const std::wstring& dialog, const std::wstring& control) override;
    void ClearBoughtRecipes() override;
    void MarkBoughtRecipes(const std::vector<std::wstring>& recipes) override;
    bool HasActiveScreen() override;
    std::shared_ptr<CustomerPrototype> ParseCustomerPrototype(const TiXmlElement& customer) override;
    bool OpenDocument(const std::string& path) override;
};

} // namespace Brio
