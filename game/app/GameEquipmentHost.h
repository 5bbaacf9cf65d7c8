#pragma once
// The stations' host of the running game: the heroine's half from the play screen, the
// customers through the application's bridge to the customer managers, the player's
// progress through the player and level managers, the scene through the screen manager.

#include "game/app/CustomerBridge.h"
#include "game/screen/HeroineEquipmentHost.h"

#include <map>

namespace Brio {

class GameEquipmentHost : public HeroineEquipmentHost, public CustomerStationsSide
{
public:
    // Made and installed as the stations' host by the composition root (GameHosts).
    GameEquipmentHost();
    ~GameEquipmentHost() override;
    GameEquipmentHost(const GameEquipmentHost&) = delete;
    GameEquipmentHost& operator=(const GameEquipmentHost&) = delete;

    bool HasCustomerManager() override;
    bool IsThirdPersonCustomerManager() override;
    EquipmentCustomerPtr GetCustomer(int place) override;
    bool HasCustomerAt(int place) override;
    bool IsCustomerWaitingAt(int place) override;
    bool OfferFood(std::shared_ptr<Food>& food, int place, bool& taken) override;
    bool HasHeldIcon() override;
    void ClearHighlight() override;
    bool IsCustomerManagerRunning() override;
    void SetHeldIcon(const std::shared_ptr<AutoServerIcon>& icon) override;
    // The customers keep no order object to take a blender's note on their order: the
    // note goes nowhere.
    void NotifyCustomers(const IntPoint&) override {}
    void NotifyTvStarted(int channel, int hearts) override;

    bool HasDailySpecial() override;
    std::map<int, std::wstring> GetPossibleEquipment(int sublevel) override;
    void SetPossibleEquipment(const std::map<int, std::wstring>& equipment) override;
    std::map<int, std::wstring> GetScreenEquipment(int sublevel) override;
    void SetScreenEquipment(const std::map<int, std::wstring>& equipment) override;

    bool OfferFoodToCustomers(std::shared_ptr<Food>& food, int place, bool& taken) override;

    // The heroine's decorations, as her character manager keeps them.
    std::shared_ptr<SpecialCakeDecoration> PickSpecialDecoration(const std::wstring& cakeName) override;
    std::shared_ptr<SpecialCakeDecoration> GetSpecialDecoration(const std::wstring& name) override;

    bool IsThirdPersonScreen() override;
    std::vector<WorkSpot> GetWorkSpots() override;
    std::shared_ptr<const PhoneCallProperties> GetPhoneCallProperties(int difficulty) override;
    std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone& phone) override;

    // ---- what the customers ask of the stations ----
    void ResetBlenderTray() override;
    bool HasTV() override;
    // The TV holds its watchers weakly: the host keeps one for each listener until the
    // listener removes itself.
    void AddTvListener(const void* listener, std::function<int()> favorite) override;
    void RemoveTvListener(const void* listener) override;

private:
    std::map<const void*, std::shared_ptr<TvWatcher>> mTvWatchers;
};

} // namespace Brio
