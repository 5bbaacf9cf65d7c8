#pragma once
// The catalogue of locations and their days, and the current one: loaded at start-up
// and by "load_levels", asked by the screens, the customers and the shop for every
// setting of the day being played.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"
#include "game/progress/Level.h"

#include <map>
#include <memory>
#include <string>

namespace Brio {

class LevelManager : public singleton<LevelManager>, public CommandHandler
{
public:
    LevelManager() = default;
    ~LevelManager() override;

    // Registers "load_levels", then LoadLevels.
    bool Init();
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    // The definition file; false (empty catalogue) when it cannot be read or its root is
    // not "Levels". A "Level" without "name", "id" or "folder" is named in the log and skipped.
    bool LoadLevels();
    bool LoadAllSublevels();
    // Where LoadLevels reads the definitions (tests and tools point it elsewhere).
    void SetDefinitionsPath(const std::wstring& path) { definitionsPath = path; }

    bool SetCurrentLevel(int32_t levelId);
    bool SetCurrentLevelByName(const std::wstring& name);
    bool SetCurrentLevelAndSublevel(int32_t levelId, int32_t sublevelId);
    bool SetCurrentSublevel(int32_t sublevelId);
    bool SelectPlayersSublevel();
    bool StoreCurrentInPlayer();

    const std::shared_ptr<Level>& GetCurrentLevel() const { return currentLevel; }
    int32_t GetCurrentLevelId() const { return currentLevel ? currentLevel->GetId() : -1; }
    const std::wstring& GetCurrentShop() const;
    const std::shared_ptr<Sublevel>& GetCurrentSublevel() const;
    int32_t GetCurrentSublevelId() const;
    const std::wstring& GetInteriorFolder() const;
    const MovieRef& GetMovieIntro() const;
    const MovieRef& GetMovieOutro() const;
    const MovieRef& GetMovieShop() const;
    bool HasDailySpecial() const;
    float GetDailySpecialGoal() const;
    float GetDailySpecialSuperGoal() const;
    float GetDailySpecialOrderPrice() const;

    std::wstring GetLevelName(int32_t levelId) const;
    int32_t GetLevelIdByName(const std::wstring& name) const;
    const std::wstring& GetShopByLevelName(const std::wstring& name) const;
    int32_t GetSublevelCount(int32_t levelId) const;
    int32_t GetSublevelCountByName(const std::wstring& name) const;
    int32_t GetFirstBreakingSublevelId(int32_t levelId) const;
    std::map<std::wstring, int32_t> GetLevelIdsByName() const;
    const std::map<int32_t, std::wstring>& GetAutoBuyEquipment(int32_t levelId, int32_t sublevelId) const;
    const std::map<int32_t, std::shared_ptr<Level>>& GetLevels() const { return levels; }

private:
    const Level* FindByName(const std::wstring& name) const;

    std::shared_ptr<Level> currentLevel;
    std::map<int32_t, std::shared_ptr<Level>> levels;
    std::map<int32_t, std::wstring> emptyEquipment;
    std::wstring definitionsPath = L"Data/Resources/Levels/LevelDefinitions.xml";
};

LevelManager* GetLevelManager();

} // namespace Brio
