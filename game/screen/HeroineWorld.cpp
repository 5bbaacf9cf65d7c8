// The heroine's view of the game: placed stations, the walking-mode customers, the
// sound manager, the command registry and the screen on show.
#include "game/screen/HeroineWorld.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "game/customers/CustomerHost.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/equipment/stations/Phone.h"
#include "game/screen/ActiveScreenHost.h"
#include "game/screen/Screen.h"
#include "game/screen/ScreenWorld.h"

namespace Brio {

namespace {

Screen* ActiveScreen()
{
    auto* host = dynamic_cast<ActiveScreenHost*>(GetSceneHost());
    return host ? host->GetActiveScreen() : nullptr;
}

class PlacedStation : public HeroineStation
{
public:
    explicit PlacedStation(std::shared_ptr<Equipment> equipment) : mEquipment(std::move(equipment)) {}

    std::wstring GetName() override { return WStringToLower(mEquipment->GetName()); }
    IntPoint GetCenter() override { return mEquipment->GetCenter(); }
    std::vector<int> GetNearestPoints() override { return mEquipment->GetWorkSpot().nearest; }
    bool HasFreeProductTray() override { return mEquipment->GetFreeProductTray() != nullptr; }
    bool HasProduct() override { return mEquipment->HasProduct(); }
    bool TrayHasProduct(int tray) override { return mEquipment->TrayHasProduct(tray); }
    bool CanGiveProduct(int tray) override { return mEquipment->CanGiveProduct(tray); }
    std::shared_ptr<Product> TakeProduct(int tray) override { return mEquipment->TakeProduct(tray); }
    bool AcceptProduct(const std::shared_ptr<Product>& product, int tray) override
    {
        return mEquipment->AcceptProduct(product, tray);
    }
    bool MakeProduct(const std::wstring& name) override { return mEquipment->MakeProduct(name); }
    bool AnswerPhone() override
    {
        auto* phone = dynamic_cast<Phone*>(mEquipment.get());
        return phone && phone->Answer();
    }
    std::shared_ptr<Product> GenerateFood() override
    {
        auto* generator = dynamic_cast<FoodGenerator*>(mEquipment.get());
        return generator && generator->GetFood() ? CloneFood(generator->GetFood()) : nullptr;
    }

private:
    std::shared_ptr<Equipment> mEquipment;
};

class GameHeroineWorld : public HeroineWorld
{
public:
    std::shared_ptr<HeroineStation> FindStation(int uniqueId) override
    {
        const EquipmentPtr& equipment = GetEquipmentManager().FindEquipmentByUniqId(uniqueId);
        return equipment ? std::make_shared<PlacedStation>(equipment) : nullptr;
    }
    bool HasCustomerManager() override { return HasGameCustomerManager(); }
    std::shared_ptr<HeroineCustomer> FindCustomer(int id) override { return FindGameCustomer(id); }
    void KillCustomer(int id) override { KillGameCustomer(id); }
    void PlaySound(const std::string& name, bool noPause, bool flag) override
    {
        if (noPause)
            GetCSoundManager().PlaySoundNoPause(name, flag);
        else
            GetCSoundManager().PlaySound(name, flag);
    }
    void QueueCommand(const std::wstring& text) override { GetCommandListener().QueueCommands(text); }
    Screen* GetActiveScreen() override { return ActiveScreen(); }
    bool HasDailySpecial() override
    {
        if (CustomerLevelHost* level = GetCustomerLevelHost())
            return level->HasDailySpecial();
        ScreenWorld* world = GetScreenWorld();
        return world && world->HasDailySpecial();
    }
    float GetDailySpecialOrderPrice() override
    {
        CustomerLevelHost* level = GetCustomerLevelHost();
        return level ? level->GetDailySpecialOrderPrice() : 0.0f;
    }
};

} // namespace

std::vector<int> ActiveScreenSpotNearest(int spotIndex)
{
    if (Screen* screen = ActiveScreen())
        for (const WorkSpot& spot : screen->GetWorkSpots())
            if (spot.index == spotIndex)
                return spot.nearest;
    return {};
}

HeroineWorld& GetGameHeroineWorld()
{
    static GameHeroineWorld world;
    return world;
}

} // namespace Brio
