// The stations' host of the running game.
#include "game/app/GameEquipmentHost.h"

#include "game/app/CSceneManager.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/stations/AutoServerIcon.h"
#include "game/equipment/stations/TV.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"

namespace Brio {

namespace {

class ListenerWatcher : public TvWatcher
{
public:
    explicit ListenerWatcher(std::function<int()> favorite) : mFavorite(std::move(favorite)) {}
    int GetFavoriteChanel() override { return mFavorite(); }

private:
    std::function<int()> mFavorite;
};

TV* FindTv() { return dynamic_cast<TV*>(GetEquipmentManager().FindTV().get()); }

} // namespace

GameEquipmentHost::GameEquipmentHost() = default;

GameEquipmentHost::~GameEquipmentHost() = default;

bool GameEquipmentHost::HasCustomerManager() { return CustomerBridge::HasManager(); }

bool GameEquipmentHost::IsThirdPersonCustomerManager() { return CustomerBridge::IsThirdPersonManager(); }

EquipmentCustomerPtr GameEquipmentHost::GetCustomer(int place) { return CustomerBridge::CustomerAt(place); }

bool GameEquipmentHost::HasCustomerAt(int place) { return CustomerBridge::HasCustomerAt(place); }

bool GameEquipmentHost::IsCustomerWaitingAt(int place) { return CustomerBridge::IsCustomerWaitingAt(place); }

bool GameEquipmentHost::OfferFood(std::shared_ptr<Food>& food, int place, bool& taken)
{
    taken = false;
    return food && CustomerBridge::OfferFood(food, place, taken);
}

bool GameEquipmentHost::HasHeldIcon() { return CustomerBridge::HasHeldIcon(); }

void GameEquipmentHost::ClearHighlight() { CustomerBridge::ClearFoodHints(); }

bool GameEquipmentHost::IsCustomerManagerRunning() { return CustomerBridge::IsRunning(); }

void GameEquipmentHost::SetHeldIcon(const std::shared_ptr<AutoServerIcon>& icon)
{
    CustomerBridge::HoldAutoServerIcon(icon);
}

void GameEquipmentHost::NotifyTvStarted(int channel, int hearts)
{
    CustomerBridge::BroadcastTvChannel(channel, hearts);
}

std::shared_ptr<SpecialCakeDecoration> GameEquipmentHost::PickSpecialDecoration(const std::wstring& cakeName)
{
    return GetCharacterManager().GetSpecialDecorations().PickStationDecoration(cakeName);
}

std::shared_ptr<SpecialCakeDecoration> GameEquipmentHost::GetSpecialDecoration(const std::wstring& name)
{
    return GetCharacterManager().GetSpecialDecorations().GetSpecialDecoration(name);
}

bool GameEquipmentHost::HasDailySpecial()
{
    LevelManager* levels = GetLevelManager();
    return levels && levels->HasDailySpecial();
}

std::map<int, std::wstring> GameEquipmentHost::GetPossibleEquipment(int sublevel)
{
    PlayerManager* players = GetPlayerManager();
    return players ? players->GetPossibleEquipment(sublevel) : std::map<int, std::wstring>();
}

void GameEquipmentHost::SetPossibleEquipment(const std::map<int, std::wstring>& equipment)
{
    if (PlayerManager* players = GetPlayerManager())
        players->SetPossibleEquipment(equipment);
}

std::map<int, std::wstring> GameEquipmentHost::GetScreenEquipment(int sublevel)
{
    PlayerManager* players = GetPlayerManager();
    return players ? players->GetScreenEquipment(sublevel) : std::map<int, std::wstring>();
}

void GameEquipmentHost::SetScreenEquipment(const std::map<int, std::wstring>& equipment)
{
    if (PlayerManager* players = GetPlayerManager())
        players->SetScreenEquipment(equipment);
}

bool GameEquipmentHost::OfferFoodToCustomers(std::shared_ptr<Food>& food, int place, bool& taken)
{
    taken = false;
    CSceneManager* screens = FindCSceneManager();
    return screens && screens->OfferFoodToCustomers(food, place, taken);
}

bool GameEquipmentHost::IsThirdPersonScreen()
{
    // Every play screen of this game has the walking heroine; the plain screens of the
    // front end have none.
    CSceneManager* screens = FindCSceneManager();
    Screen* screen = screens ? screens->GetActiveScreen() : nullptr;
    return screen && !screen->IsPlainScreen();
}

std::vector<WorkSpot> GameEquipmentHost::GetWorkSpots()
{
    CSceneManager* screens = FindCSceneManager();
    return screens && screens->GetActiveScreen() ? screens->GetScreenWorkSpots(L"") : std::vector<WorkSpot>();
}

std::shared_ptr<const PhoneCallProperties> GameEquipmentHost::GetPhoneCallProperties(int difficulty)
{
    CustomerBridge::PhoneFigures figures;
    if (!CustomerBridge::GetPhoneFigures(difficulty, figures))
        return nullptr;
    auto properties = std::make_shared<PhoneCallProperties>();
    properties->startHearts = figures.startHearts;
    properties->heartRate = figures.heartRate;
    properties->menuRate = figures.menuRate;
    properties->tip = figures.tip;
    return properties;
}

std::shared_ptr<EquipmentPhoneBubble> GameEquipmentHost::CreatePhoneBubble(Phone& phone)
{
    return CustomerBridge::CreatePhoneBubble(phone);
}

void GameEquipmentHost::ResetBlenderTray() { GetEquipmentManager().ResetBlenderTray(); }

bool GameEquipmentHost::HasTV() { return FindTv() != nullptr; }

void GameEquipmentHost::AddTvListener(const void* listener, std::function<int()> favorite)
{
    TV* tv = FindTv();
    if (!tv || !listener || !favorite)
        return;
    std::shared_ptr<TvWatcher>& watcher = mTvWatchers[listener];
    if (watcher)
        tv->RemoveWatcher(watcher.get());
    watcher = std::make_shared<ListenerWatcher>(std::move(favorite));
    tv->AddWatcher(watcher);
}

void GameEquipmentHost::RemoveTvListener(const void* listener)
{
    auto it = mTvWatchers.find(listener);
    if (it == mTvWatchers.end())
        return;
    if (TV* tv = FindTv())
        tv->RemoveWatcher(it->second.get());
    // Dropping it is enough for a TV that is gone or replaced: it holds it weakly.
    mTvWatchers.erase(it);
}

} // namespace Brio
