#include "game/progress/LevelManager.h"

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/progress/PlayerManager.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

namespace Brio {
namespace {
const std::shared_ptr<Sublevel> kNoSublevel;
const std::wstring kNoText;
const MovieRef kNoMovie;
} // namespace

LevelManager* GetLevelManager() { return &LevelManager::GetInstance(); }

LevelManager::~LevelManager() = default;

bool LevelManager::Init()
{
    RegisterCommands();
    return LoadLevels();
}

void LevelManager::RegisterCommands() { GetCommandListener().RegisterCommand(L"load_levels", this, L""); }

void LevelManager::OnCommand(const std::wstring& name, const std::wstring&)
{
    if (name == L"load_levels")
        LoadLevels();
}

bool LevelManager::LoadLevels()
{
    currentLevel.reset();
    levels.clear();
    std::string file = WStringToString(definitionsPath);
    TiXmlDocument document;
    if (!LoadXmlDocument(definitionsPath, document)) {
        platform::DebugOutput("Level definitions \"" + file + "\" cannot be read or parsed; no levels\r\n");
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "Levels") {
        platform::DebugOutput("Level definitions \"" + file + "\": the root element is not \"Levels\"; no levels\r\n");
        return false;
    }
    for (const TiXmlElement* e = root->FirstChildElement("Level"); e; e = e->NextSiblingElement("Level")) {
        std::wstring name, folder, shop;
        int id = 0;
        // A level is known by its name (its screen, its folder of pictures): an empty one is none.
        const char* missing = !ReadXmlWStringNarrow(e, "name", name) || name.empty() ? "name"
            : !e->Attribute("id") || !ReadBoundedXmlNumber(e, "id", id, 0, 1000) ? "id"
            : !ReadXmlWStringNarrow(e, "folder", folder)             ? "folder"
                                                                     : nullptr;
        if (missing) {
            platform::DebugOutput("Level definitions \"" + file + "\": the \"Level\" element at line " +
                std::to_string(e->Row()) + " lacks \"" + missing + "\"; it is skipped\r\n");
            continue;
        }
        // The days are read from the folder: it must lie inside the data.
        const std::string confined = NormaliseDataPath(WStringToString(folder));
        if (confined.empty()) {
            platform::DebugOutput("Level definitions \"" + file + "\": the \"Level\" element at line " +
                std::to_string(e->Row()) + " names the folder \"" + WStringToString(folder) +
                "\", outside the data folder; it is skipped\r\n");
            continue;
        }
        folder = StringToWString(confined);
        ReadXmlWStringNarrow(e, "shop", shop);
        auto level = std::make_shared<Level>(id, name);
        level->SetShop(shop);
        level->SetFolder(folder);
        levels[id] = level;
    }
    return LoadAllSublevels();
}

bool LevelManager::LoadAllSublevels()
{
    for (const auto& entry : levels)
        if (!entry.second->LoadSublevels())
            return false;
    return true;
}

bool LevelManager::SetCurrentLevel(int32_t levelId)
{
    auto found = levels.find(levelId);
    if (found == levels.end())
        return false;
    currentLevel = found->second;
    return currentLevel->SelectFirstSublevel() == Level::kMoved;
}

bool LevelManager::SetCurrentLevelByName(const std::wstring& name)
{
    std::wstring wanted = WStringToLower(name);
    for (const auto& entry : levels) {
        if (WStringToLower(entry.second->GetName()) != wanted)
            continue;
        currentLevel = entry.second;
        if (currentLevel->SelectFirstSublevel() == Level::kMoved)
            return true;
    }
    return false;
}

bool LevelManager::SetCurrentLevelAndSublevel(int32_t levelId, int32_t sublevelId)
{
    bool level = SetCurrentLevel(levelId);
    if (!currentLevel || currentLevel->GetId() != levelId)
        return false;
    return currentLevel->SetCurrentSublevel(sublevelId) && level;
}

bool LevelManager::SetCurrentSublevel(int32_t sublevelId)
{
    return currentLevel && currentLevel->SetCurrentSublevel(sublevelId);
}

bool LevelManager::SelectPlayersSublevel()
{
    PlayerManager* players = GetPlayerManager();
    const int32_t levelId = players->GetCurrentLocationId(), sublevelId = players->GetCurrentSublevelId();
    if (!SetCurrentLevelAndSublevel(levelId, sublevelId))
        return false;
    // The play screen takes its day from here: a day whose record was taken back (a
    // restart with no shop on the way) gets its purchases back before it is placed.
    players->BookSublevelPurchases(levelId, sublevelId, GetAutoBuyEquipment(levelId, sublevelId));
    return true;
}

bool LevelManager::StoreCurrentInPlayer()
{
    int32_t levelId = GetCurrentLevelId();
    int32_t sublevelId = GetCurrentSublevelId();
    if (levelId < 0 || sublevelId < 1)
        return false;
    PlayerManager* players = GetPlayerManager();
    players->SetCurrentLocationId(levelId);
    players->SetCurrentSublevelId(sublevelId);
    // Every way into a day passes here (the town map, the shop, the next day), so the
    // day's automatic purchases are booked with the player once, not by one screen.
    players->BookSublevelPurchases(levelId, sublevelId, GetAutoBuyEquipment(levelId, sublevelId));
    return true;
}

const std::wstring& LevelManager::GetCurrentShop() const { return currentLevel ? currentLevel->GetShop() : kNoText; }

const std::shared_ptr<Sublevel>& LevelManager::GetCurrentSublevel() const
{
    return currentLevel ? currentLevel->GetCurrentSublevel() : kNoSublevel;
}

int32_t LevelManager::GetCurrentSublevelId() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetId() : -1;
}

const std::wstring& LevelManager::GetInteriorFolder() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetInteriorFolder() : kNoText;
}

const MovieRef& LevelManager::GetMovieIntro() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetMovieIntro() : kNoMovie;
}

const MovieRef& LevelManager::GetMovieOutro() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetMovieOutro() : kNoMovie;
}

const MovieRef& LevelManager::GetMovieShop() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetMovieShop() : kNoMovie;
}

bool LevelManager::HasDailySpecial() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel && sublevel->HasDailySpecial();
}

float LevelManager::GetDailySpecialGoal() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetDailySpecialGoal() : 0.0f;
}

float LevelManager::GetDailySpecialSuperGoal() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetDailySpecialSuperGoal() : 0.0f;
}

float LevelManager::GetDailySpecialOrderPrice() const
{
    const auto& sublevel = GetCurrentSublevel();
    return sublevel ? sublevel->GetDailySpecialOrderPrice() : 0.0f;
}

std::wstring LevelManager::GetLevelName(int32_t levelId) const
{
    auto found = levels.find(levelId);
    return found == levels.end() ? std::wstring() : found->second->GetName();
}

const Level* LevelManager::FindByName(const std::wstring& name) const
{
    std::wstring wanted = WStringToLower(name);
    for (const auto& entry : levels)
        if (WStringToLower(entry.second->GetName()) == wanted)
            return entry.second.get();
    return nullptr;
}

int32_t LevelManager::GetLevelIdByName(const std::wstring& name) const
{
    const Level* level = FindByName(name);
    return level ? level->GetId() : -1;
}

const std::wstring& LevelManager::GetShopByLevelName(const std::wstring& name) const
{
    const Level* level = FindByName(name);
    return level ? level->GetShop() : kNoText;
}

int32_t LevelManager::GetSublevelCount(int32_t levelId) const
{
    auto found = levels.find(levelId);
    return found == levels.end() ? 0 : found->second->GetSublevelCount();
}

int32_t LevelManager::GetSublevelCountByName(const std::wstring& name) const
{
    const Level* level = FindByName(name);
    return level ? level->GetSublevelCount() : 0;
}

int32_t LevelManager::GetFirstBreakingSublevelId(int32_t levelId) const
{
    auto found = levels.find(levelId);
    return found == levels.end() ? 0 : found->second->GetFirstBreakingSublevelId();
}

std::map<std::wstring, int32_t> LevelManager::GetLevelIdsByName() const
{
    std::map<std::wstring, int32_t> ids;
    for (const auto& entry : levels)
        ids[entry.second->GetName()] = entry.first;
    return ids;
}

const std::map<int32_t, std::wstring>& LevelManager::GetAutoBuyEquipment(int32_t levelId, int32_t sublevelId) const
{
    const Level* level = nullptr;
    if (levelId == -1)
        level = currentLevel.get();
    else if (auto found = levels.find(levelId); found != levels.end())
        level = found->second.get();
    if (!level)
        return emptyEquipment;
    const std::shared_ptr<Sublevel>& sublevel =
        sublevelId == -1 ? level->GetCurrentSublevel() : level->GetSublevel(sublevelId);
    return sublevel ? sublevel->GetAutoBuyEquipment() : emptyEquipment;
}

} // namespace Brio
