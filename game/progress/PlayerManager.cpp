#include "game/progress/PlayerManager.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/progress/ProgressHost.h"
#include "platform/window/Window.h"

namespace Brio {
namespace {

const std::wstring kNoText;
const WorkSpotMap kNoWorkSpots;
const InteriorMap kNoInterior;
const std::vector<int32_t> kNoIds;
const std::map<int32_t, int32_t> kNoIdMap;
const std::vector<std::wstring> kNoTexts;
const std::deque<std::wstring> kNoComponents;
const NameSet kNoNames;

} // namespace

// Without a current player a forwarder answers its default and changes nothing.
#define FORWARD(fallback, call)                                                                                       \
    auto guard = LockProgress();                                                                                      \
    if (!currentPlayer)                                                                                               \
        return fallback;                                                                                              \
    return currentPlayer->call
#define FORWARD_VOID(call)                                                                                            \
    auto guard = LockProgress();                                                                                      \
    if (currentPlayer)                                                                                                \
    currentPlayer->call

PlayerManager* GetPlayerManager() { return &PlayerManager::GetInstance(); }

PlayerManager::PlayerManager()
    : mShowMessage([](const std::string& title, const std::string& text) {
          platform::ShowMessageBox(title, text, platform::MessageBoxKind::Error);
      })
{
}

PlayerManager::~PlayerManager() = default;

bool PlayerManager::Init()
{
    RegisterCommands();
    return true;
}

void PlayerManager::RegisterCommands()
{
    CommandListener& listener = GetCommandListener();
    for (const wchar_t* name : {L"save_game", L"load_game", L"check_no_players", L"load_players",
             L"focus_player_dialog", L"show_help", L"show_credits", L"show_help_mobile", L"execute", L"launch_social"})
        listener.RegisterCommand(name, this, L"");
}

void PlayerManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    ProgressHost* host = GetProgressHost();
    if (name == L"save_game")
        SaveGame();
    else if (name == L"load_game")
        LoadGame();
    else if (name == L"check_no_players")
        ShowCreatePlayerDialog();
    else if (name == L"load_players")
        LoadOrCreatePlayer();
    else if (name == L"focus_player_dialog") {
        if (host)
            host->FocusDialogEdit(L"CreatePlayer", L"PlayerName");
    } else if (name == L"show_help" || name == L"show_credits") {
        std::wstring dialog = name == L"show_help" ? L"HelpDialog" : L"CreditsDialog";
        if (!host || !host->IsDialogVisible(dialog))
            GetCommandListener().QueueCommands(L"dlg_efx(" + dialog + L", show, _, alpha, 6 )", nullptr);
    } else if (name == L"show_help_mobile")
        OpenHelpPath("help/help.htm");
    else if (name == L"execute") {
        CommandArgs parsed(name, args);
        if (!parsed.HasNoArgs())
            OpenHelpPath(WStringToString(parsed.GetArg(0)));
    }
}

std::shared_ptr<Player> PlayerManager::GetPlayerAt(size_t index) const
{
    auto guard = LockProgress();
    return index < profiles.size() ? profiles[index] : std::shared_ptr<Player>();
}

int PlayerManager::AddPlayer(const std::shared_ptr<Player>& player)
{
    auto guard = LockProgress();
    if (static_cast<int>(profiles.size()) >= maxPlayers)
        return kLimitReached;
    if (!player || HasPlayerNamed(player->GetName()))
        return kNameTaken;
    profiles.push_back(player);
    return SelectPlayerByName(player->GetName());
}

int PlayerManager::SelectPlayerByName(const std::wstring& name)
{
    auto guard = LockProgress();
    if (profiles.empty())
        return kNoProfiles;
    for (const auto& player : profiles)
        if (player->GetName() == name) {
            currentPlayer = player;
            return kOk;
        }
    return kNotFound;
}

bool PlayerManager::SelectPlayerAt(size_t index)
{
    auto guard = LockProgress();
    if (index >= profiles.size())
        return false;
    currentPlayer = profiles[index];
    if (ProgressHost* host = GetProgressHost()) {
        host->ClearBoughtRecipes();
        host->MarkBoughtRecipes(currentPlayer->GetLatestBoughtRecipes());
    }
    return true;
}

bool PlayerManager::HasPlayerNamed(const std::wstring& name) const
{
    auto guard = LockProgress();
    for (const auto& player : profiles)
        if (player->GetName() == name)
            return true;
    return false;
}

bool PlayerManager::RenameCurrentPlayer(const std::wstring& name)
{
    auto guard = LockProgress();
    if (!currentPlayer)
        return false;
    for (const auto& player : profiles)
        if (player != currentPlayer && player->GetName() == name)
            return false;
    currentPlayer->SetName(name);
    return true;
}

int PlayerManager::DeletePlayer(const std::wstring& name)
{
    auto guard = LockProgress();
    for (auto it = profiles.begin(); it != profiles.end(); ++it) {
        if ((*it)->GetName() != name)
            continue;
        profiles.erase(it);
        if (!profiles.empty()) {
            currentPlayer = profiles.front();
            return kOk;
        }
        // A deleted profile must not stay current, or the next save would name it.
        currentPlayer.reset();
        return kNoProfiles;
    }
    return kNotFound;
}

int PlayerManager::DeleteCurrentPlayer()
{
    auto guard = LockProgress();
    if (!currentPlayer)
        return kNotFound;
    std::wstring name = currentPlayer->GetName();
    return DeletePlayer(name);
}

const std::wstring& PlayerManager::GetCurrentPlayerName() const { FORWARD(kNoText, GetName()); }
float PlayerManager::GetPoints() const { FORWARD(0.0f, GetPoints()); }
float PlayerManager::GetLocationMoney(int32_t location) const { FORWARD(0.0f, GetLocationMoney(location)); }
int32_t PlayerManager::GetCurrentLocationId() const { FORWARD(0, GetCurrentLocationId()); }
int32_t PlayerManager::GetCurrentSublevelId() const { FORWARD(0, GetCurrentSublevelId()); }
void PlayerManager::SetCurrentLocationId(int32_t id) { FORWARD_VOID(SetCurrentLocationId(id)); }
void PlayerManager::SetCurrentSublevelId(int32_t id) { FORWARD_VOID(SetCurrentSublevelId(id)); }
int32_t PlayerManager::GetLastSublevelId(int32_t location) const { FORWARD(-1, GetLastSublevelId(location)); }
bool PlayerManager::HasProgress() const { FORWARD(false, HasProgress()); }
const WorkSpotMap& PlayerManager::GetScreenEquipment(int32_t day) const { FORWARD(kNoWorkSpots, GetScreenEquipment(day)); }
const WorkSpotMap& PlayerManager::GetPossibleEquipment(int32_t day) const
{
    FORWARD(kNoWorkSpots, GetPossibleEquipment(day));
}
const WorkSpotMap& PlayerManager::GetBrokenEquipment(int32_t day) const { FORWARD(kNoWorkSpots, GetBrokenEquipment(day)); }
const InteriorMap& PlayerManager::GetScreenInterior(int32_t day) const { FORWARD(kNoInterior, GetScreenInterior(day)); }
void PlayerManager::SetScreenEquipment(const WorkSpotMap& map) { FORWARD_VOID(SetScreenEquipment(map)); }
void PlayerManager::SetPossibleEquipment(const WorkSpotMap& map) { FORWARD_VOID(SetPossibleEquipment(map)); }
void PlayerManager::SetBrokenEquipment(const WorkSpotMap& map) { FORWARD_VOID(SetBrokenEquipment(map)); }
void PlayerManager::SetScreenInterior(const InteriorMap& map) { FORWARD_VOID(SetScreenInterior(map)); }
void PlayerManager::SetLocationMoney(float value) { FORWARD_VOID(SetLocationMoney(value)); }
void PlayerManager::SetShopExpences(float moneySpend, float moneyGet) { FORWARD_VOID(SetShopExpences(moneySpend, moneyGet)); }
void PlayerManager::GetShopExpences(float& moneySpend, float& moneyGet) const
{
    FORWARD_VOID(GetShopExpences(moneySpend, moneyGet));
}
void PlayerManager::StartSublevel(float startMoney) { FORWARD_VOID(StartSublevel(startMoney)); }
void PlayerManager::SetSublevelResult(int32_t location, int32_t day, float money, float points, bool superStar,
    int32_t lost)
{
    FORWARD_VOID(SetSublevelResult(location, day, money, points, superStar, lost));
}
void PlayerManager::SetCurrentSublevelResult(float money, float points, bool superStar, int32_t lost)
{
    FORWARD_VOID(SetCurrentSublevelResult(money, points, superStar, lost));
}
bool PlayerManager::GetSublevelResult(int32_t location, int32_t day, float& money, float& points) const
{
    FORWARD(false, GetSublevelResult(location, day, money, points));
}
int32_t PlayerManager::GetCustomersLost(int32_t location, int32_t day) const { FORWARD(-1, GetCustomersLost(location, day)); }
bool PlayerManager::IsSublevelPlayed(int32_t location, int32_t day) const { FORWARD(false, IsSublevelPlayed(location, day)); }
bool PlayerManager::RemoveSublevelResult(int32_t location, int32_t day) { FORWARD(false, RemoveSublevelResult(location, day)); }
bool PlayerManager::BookSublevelPurchases(int32_t location, int32_t day, const WorkSpotMap& purchases)
{
    FORWARD(false, BookSublevelPurchases(location, day, purchases));
}
bool PlayerManager::GetMoveCustomers(int32_t location) const { FORWARD(false, GetMoveCustomers(location)); }
void PlayerManager::SetMoveCustomers(int32_t location, bool flag) { FORWARD_VOID(SetMoveCustomers(location, flag)); }
const std::vector<int32_t>& PlayerManager::GetOpenedTrophies() const { FORWARD(kNoIds, GetOpenedTrophies()); }
const std::vector<int32_t>& PlayerManager::GetNewTrophies() const { FORWARD(kNoIds, GetNewTrophies()); }
void PlayerManager::SetOpenedTrophies(const std::vector<int32_t>& list) { FORWARD_VOID(SetOpenedTrophies(list)); }
void PlayerManager::SetNewTrophies(const std::vector<int32_t>& list) { FORWARD_VOID(SetNewTrophies(list)); }
bool PlayerManager::AddNewTrophy(int32_t id) { FORWARD(false, AddNewTrophy(id)); }
bool PlayerManager::HasTrophy(int32_t id) const { FORWARD(false, HasTrophy(id)); }
void PlayerManager::AddTrophyNotify(int32_t id) { FORWARD_VOID(AddTrophyNotify(id)); }
void PlayerManager::RemoveTrophyNotify(int32_t id) { FORWARD_VOID(RemoveTrophyNotify(id)); }
void PlayerManager::SetTrophyNotifies(const std::map<int32_t, int32_t>& map) { FORWARD_VOID(SetTrophyNotifies(map)); }
const std::map<int32_t, int32_t>& PlayerManager::GetTrophyNotifies() const { FORWARD(kNoIdMap, GetTrophyNotifies()); }
void PlayerManager::AddBoughtRecipe(const std::wstring& recipe) { FORWARD_VOID(AddBoughtRecipe(recipe)); }
const std::vector<std::wstring>& PlayerManager::GetBoughtRecipes() const { FORWARD(kNoTexts, GetLatestBoughtRecipes()); }
const std::deque<std::wstring>& PlayerManager::GetBuyedComponents(int32_t location, int32_t day) const
{
    FORWARD(kNoComponents, GetBuyedComponents(location, day));
}
const NameSet& PlayerManager::GetTownMapObjects() const { FORWARD(kNoNames, GetTownMapObjects()); }
const NameSet& PlayerManager::GetTownMapExtras() const { FORWARD(kNoNames, GetTownMapExtras()); }
void PlayerManager::SetTownMapObjects(const NameSet& map) { FORWARD_VOID(SetTownMapObjects(map)); }
void PlayerManager::SetTownMapExtras(const NameSet& map) { FORWARD_VOID(SetTownMapExtras(map)); }
void PlayerManager::AddOpenedMovie(const std::wstring& group, const std::wstring& movie)
{
    FORWARD_VOID(AddOpenedMovie(group, movie));
}
bool PlayerManager::IsMovieOpened(const std::wstring& group, const std::wstring& movie) const
{
    FORWARD(false, IsMovieOpened(WStringToLower(group), WStringToLower(movie)));
}
void PlayerManager::AddTutorial(const std::wstring& tutorial) { FORWARD_VOID(AddTutorial(tutorial)); }
void PlayerManager::ClearTutorials() { FORWARD_VOID(ClearTutorials()); }
bool PlayerManager::HasTutorial(const std::wstring& tutorial) const { FORWARD(false, HasTutorial(tutorial)); }
void PlayerManager::AddUnlockNotify(const std::wstring& object) { FORWARD_VOID(AddUnlockNotify(object)); }
void PlayerManager::ClearUnlockNotifies() { FORWARD_VOID(ClearUnlockNotifies()); }
const NameSet& PlayerManager::GetUnlockNotifies() const { FORWARD(kNoNames, GetUnlockNotifies()); }
int32_t PlayerManager::GetSaveSlotCount() const { FORWARD(0, GetSaveSlotCount()); }
bool PlayerManager::HasSaveSlot(int32_t slot) const { FORWARD(false, HasSaveSlot(slot)); }
bool PlayerManager::LoadFromSlot(int32_t slot) { FORWARD(false, LoadFromSlot(slot)); }
std::wstring PlayerManager::GetSlotCaption(int32_t location, int32_t day, const std::wstring& templateId) const
{
    FORWARD(kNoText, GetSlotCaption(location, day, templateId));
}
std::vector<int32_t> PlayerManager::GetSuperStarSublevels(int32_t location) const
{
    FORWARD(std::vector<int32_t>(), GetSuperStarSublevels(location));
}
std::map<int32_t, std::wstring> PlayerManager::GetSaveSlotCaptions() const
{
    FORWARD((std::map<int32_t, std::wstring>()), GetSaveSlotCaptions());
}

void PlayerManager::ResetCurrentPlayer()
{
    {
        auto guard = LockProgress();
        if (!currentPlayer)
            return;
        currentPlayer->ResetProgress();
    }
    SaveGame();
}

void PlayerManager::SaveToSlot(int32_t slot)
{
    {
        auto guard = LockProgress();
        if (!currentPlayer)
            return;
        currentPlayer->StoreToSlot(slot);
    }
    SaveGame();
}

bool PlayerManager::ShowCreatePlayerDialog()
{
    GetCommandListener().QueueCommands(L"show_dlg(CreatePlayer);focus_player_dialog()", nullptr);
    return true;
}

bool PlayerManager::LoadOrCreatePlayer()
{
    if (!LoadGame())
        ShowCreatePlayerDialog();
    return true;
}

#undef FORWARD
#undef FORWARD_VOID

} // namespace Brio
