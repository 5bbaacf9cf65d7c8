#include "game/app/GameWorld.h"

#include "framework/app/BrioAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CSceneManager.h"
#include "game/app/CustomerBridge.h"
#include "game/app/OptionsMng.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/progress/DayTrophies.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/TextManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIEdit.h"
#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"

namespace Brio {

namespace {

const std::shared_ptr<Sublevel>& CurrentSublevel()
{
    static const std::shared_ptr<Sublevel> none;
    LevelManager* levels = GetLevelManager();
    return levels ? levels->GetCurrentSublevel() : none;
}

} // namespace

GameWorld::GameWorld() = default;

GameWorld::~GameWorld() = default;

// ---- customers ----

bool GameWorld::HasCustomerManager() { return CustomerBridge::HasManager(); }
bool GameWorld::CheckSeatCustomer(int seat) { return CustomerBridge::IsCustomerWaitingAt(seat); }
std::vector<std::wstring> GameWorld::CustomerResourceNames() { return CustomerBridge::CustomerImageIds(); }
void GameWorld::LoadCustomerImages(const std::vector<std::wstring>& names) { CustomerBridge::LoadCustomerImages(names); }
void GameWorld::SetCustomersStopped(bool stopped) { CustomerBridge::SetStopped(stopped); }
void GameWorld::StopAndClearCustomers() { CustomerBridge::StopAndClear(); }
void GameWorld::StartCustomerDay(bool relaxed) { CustomerBridge::StartDay(relaxed); }
void GameWorld::StopCustomerArrivals() { CustomerBridge::StopArrivals(); }
int GameWorld::CustomersInBakery() { return CustomerBridge::CustomersInBakery(); }
int GameWorld::ServedCustomers() { return CustomerBridge::ServedCustomers(); }
// A call the phone took and has not yet settled keeps the place open.
bool GameWorld::HasPendingPhoneOrder() { return GetEquipmentManager().IsPhoneBusy(); }
void GameWorld::SetCustomerBreak(bool on) { CustomerBridge::SetBreak(on); }

void GameWorld::BuildCustomerSeats(const std::vector<WorkSpot>& spots, const std::wstring& screenName)
{
    if (CSceneManager* screens = FindCSceneManager())
        screens->SetSeatSpots(screenName, spots);
    CustomerBridge::BuildSeats(screenName);
}

// ---- the day ----

bool GameWorld::HasSublevel() { return CurrentSublevel() != nullptr; }
int GameWorld::SublevelId() { return CurrentSublevel() ? CurrentSublevel()->GetId() : -1; }
int GameWorld::DayTimeSeconds() { return CurrentSublevel() ? CurrentSublevel()->GetTime() : 0; }
bool GameWorld::HasDailySpecial()
{
    LevelManager* levels = GetLevelManager();
    return levels && levels->HasDailySpecial();
}
std::wstring GameWorld::IntroTextId() { return CurrentSublevel() ? CurrentSublevel()->GetIntro() : std::wstring(); }
std::wstring GameWorld::OutroTextId(bool success)
{
    const std::shared_ptr<Sublevel>& day = CurrentSublevel();
    return day ? (success ? day->GetOutroSuccess() : day->GetOutroFailed()) : std::wstring();
}
float GameWorld::DayGoal() { return CurrentSublevel() ? CurrentSublevel()->GetGoal() : 0.0f; }
float GameWorld::DaySuperGoal() { return CurrentSublevel() ? CurrentSublevel()->GetSuperGoal() : 0.0f; }

std::map<int, std::wstring> GameWorld::SavedScreenEquipment()
{
    PlayerManager* players = GetPlayerManager();
    const WorkSpotMap empty;
    const WorkSpotMap& saved = players ? players->GetScreenEquipment(SublevelId()) : empty;
    return std::map<int, std::wstring>(saved.begin(), saved.end());
}

std::map<int, std::wstring> GameWorld::SavedBrokenEquipment()
{
    PlayerManager* players = GetPlayerManager();
    const WorkSpotMap empty;
    const WorkSpotMap& saved = players ? players->GetBrokenEquipment(SublevelId()) : empty;
    return std::map<int, std::wstring>(saved.begin(), saved.end());
}

void GameWorld::RecordEmptyResult()
{
    if (PlayerManager* players = GetPlayerManager())
        players->SetCurrentSublevelResult(0.0f, 0.0f, false, 0);
}

bool GameWorld::HasLocation()
{
    LevelManager* levels = GetLevelManager();
    return levels && levels->GetCurrentLevel();
}

std::wstring GameWorld::LocationShop()
{
    LevelManager* levels = GetLevelManager();
    return levels ? levels->GetCurrentShop() : std::wstring();
}

int GameWorld::LocationDayCount()
{
    LevelManager* levels = GetLevelManager();
    return levels && levels->GetCurrentLevel() ? levels->GetCurrentLevel()->GetSublevelCount() : 0;
}

std::pair<std::wstring, std::wstring> GameWorld::Movie(DayMovie which)
{
    LevelManager* levels = GetLevelManager();
    if (!levels)
        return {};
    const MovieRef& movie = which == DayMovie::Intro ? levels->GetMovieIntro()
        : which == DayMovie::Shop                    ? levels->GetMovieShop()
                                                     : levels->GetMovieOutro();
    return {movie.folder, movie.movie};
}

bool GameWorld::OtherLocationsFinished()
{
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!levels || !players)
        return false;
    const int32_t current = levels->GetCurrentLevelId();
    for (const auto& [id, level] : levels->GetLevels()) {
        if (id == current || !level)
            continue;
        if (!IsLocationFinished(*players, *levels, id))
            return false;
    }
    return true;
}

bool GameWorld::SelectDay(int id)
{
    LevelManager* levels = GetLevelManager();
    return levels && levels->SetCurrentSublevel(id);
}

void GameWorld::StoreCurrentDay()
{
    if (LevelManager* levels = GetLevelManager())
        levels->StoreCurrentInPlayer();
}

void GameWorld::ReselectPlayerDay()
{
    if (LevelManager* levels = GetLevelManager())
        levels->SelectPlayersSublevel();
}

bool GameWorld::ResetDayForRestart()
{
    LevelManager* levels = GetLevelManager();
    PlayerManager* players = GetPlayerManager();
    if (!levels || !players || !players->GetCurrentPlayer())
        return false;
    const int32_t location = levels->GetCurrentLevelId();
    float spent = 0.0f, got = 0.0f;
    players->GetShopExpences(spent, got);
    players->SetLocationMoney(players->GetLocationMoney(location) + spent - got);
    players->SetShopExpences(0.0f, 0.0f);
    return players->RemoveSublevelResult(location, levels->GetCurrentSublevelId());
}

float GameWorld::PlayerMoney()
{
    PlayerManager* players = GetPlayerManager();
    return players ? players->GetLocationMoney(players->GetCurrentLocationId()) : 0.0f;
}

float GameWorld::PlayerPoints()
{
    PlayerManager* players = GetPlayerManager();
    return players ? players->GetPoints() : 0.0f;
}

bool GameWorld::GetRelaxedOption()
{
    OptionsMng* options = GetOptionsMng();
    return options && options->IsRelaxed();
}

void GameWorld::SetRelaxedOption(bool relaxed)
{
    if (OptionsMng* options = GetOptionsMng())
        options->SetRelaxedMode(relaxed);
}

// ---- progress ----

std::wstring GameWorld::GetText(const std::wstring& id) { return TextManager::Get().GetText(id); }

bool GameWorld::IsDialogVisible(const std::wstring& dialog)
{
    DialogsManager* dialogs = GetDialogsManager();
    return dialogs && dialogs->IsDialogVisible(dialog);
}

bool GameWorld::FocusDialogEdit(const std::wstring& dialog, const std::wstring& control)
{
    DialogsManager* dialogs = GetDialogsManager();
    auto* container = dialogs ? dynamic_cast<ControlContainer*>(dialogs->GetDialog(dialog)) : nullptr;
    const Control* found = container ? container->GetControlByName(control) : nullptr;
    auto* edit = found ? dynamic_cast<GUIEdit*>(found->mWidget.get()) : nullptr;
    if (!edit)
        return false;
    edit->GotFocus();
    if (gBrioAppBase && gBrioAppBase->mWidgetManager)
        gBrioAppBase->mWidgetManager->SetFocus(edit);
    return true;
}

void GameWorld::ClearBoughtRecipes()
{
    if (FoodManager* foods = GetFoodManager())
        foods->ClearBoughtRecipes();
}

void GameWorld::MarkBoughtRecipes(const std::vector<std::wstring>& recipes)
{
    if (FoodManager* foods = GetFoodManager())
        foods->MarkBoughtRecipes(recipes);
}

bool GameWorld::HasActiveScreen()
{
    CSceneManager* screens = FindCSceneManager();
    return screens && screens->GetActiveScreen();
}

std::shared_ptr<CustomerPrototype> GameWorld::ParseCustomerPrototype(const TiXmlElement& customer)
{
    return CustomerBridge::ParsePrototype(customer);
}

bool GameWorld::OpenDocument(const std::string& path)
{
    std::string error;
    if (platform::OpenFileInDesktop(path, &error))
        return true;
    platform::DebugOutput("\"" + path + "\" is not opened: " + error + "\n");
    return false;
}

} // namespace Brio
