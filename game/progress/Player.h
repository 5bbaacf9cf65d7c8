#pragma once
// One named profile: its current progress, its numbered save slots and a free-form text
// table. Day results are booked by difference, so storing a day again moves the
// location's money and the total points by the change only.

#include "game/progress/ProgressRecord.h"

#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brio {

using WorkSpotMap = std::map<int32_t, std::wstring>;
using InteriorMap = std::map<std::wstring, int32_t>;
using NameSet = std::map<std::wstring, int32_t>;

class Player
{
public:
    explicit Player(const std::wstring& name) : name(name) {}
    virtual ~Player() = default;

    ProgressRecord& GetProgress() { return progress; }
    const ProgressRecord& GetProgress() const { return progress; }
    const std::wstring& GetName() const { return name; }
    void SetName(const std::wstring& value) { name = value; }
    // Which of the save-slot screen's places shows the profile (-1: none chosen yet).
    int GetScreenSlot() const { return screenSlot; }
    void SetScreenSlot(int slot) { screenSlot = slot; }
    float GetPoints() const { return progress.points; }
    int32_t GetCurrentLocationId() const { return progress.curLocationID; }
    int32_t GetCurrentSublevelId() const { return progress.curSubLevelID; }
    void SetCurrentLocationId(int32_t id) { progress.curLocationID = id; }
    void SetCurrentSublevelId(int32_t id) { progress.curSubLevelID = id; }
    bool HasProgress() const { return !progress.locations.empty() || !progress.townMapObjects.empty(); }

    float GetLocationMoney(int32_t locationId) const;
    void SetLocationMoney(float value);
    void AddLocationMoney(float delta);
    bool GetMoveCustomers(int32_t locationId) const;
    void SetMoveCustomers(int32_t locationId, bool flag);
    float GetTownMapMoney() const { return progress.townMapMoney; }
    void SetTownMapMoney(float value) { progress.townMapMoney = value; }
    void AddTownMapMoney(float delta) { progress.townMapMoney += delta; }

    void SetSublevelResult(int32_t locationId, int32_t dayId, float money, float points, bool superStar,
        int32_t customersLost);
    void SetSublevelResultEx(int32_t locationId, int32_t dayId, float moneyForTotals, float pointsForTotals,
        float money, float points, bool superStar, int32_t customersLost);
    void SetCurrentSublevelResult(float money, float points, bool superStar, int32_t customersLost);
    void StartSublevel(float startMoney);
    bool GetSublevelResult(int32_t locationId, int32_t dayId, float& money, float& points) const;
    int32_t GetCustomersLost(int32_t locationId, int32_t dayId) const;
    bool IsSublevelPlayed(int32_t locationId, int32_t dayId) const;
    static bool IsSublevelPlayedIn(const ProgressRecord& record, int32_t locationId, int32_t dayId);
    int32_t GetLastSublevelId(int32_t locationId) const;
    std::vector<int32_t> GetSuperStarSublevels(int32_t locationId) const;
    bool RemoveSublevelResult(int32_t locationId, int32_t dayId);
    // Makes the day's record ready to be played, whatever way the day is reached: a day
    // without stations of its own takes the lists of the latest earlier day that has
    // some, and the day's automatic purchases then take the work spots still free (a
    // station already on a spot stays). Running it again adds nothing. False, with
    // nothing created, for a location below 0 or a day below 1.
    bool BookSublevelPurchases(int32_t locationId, int32_t dayId, const WorkSpotMap& purchases);

    void SetScreenEquipment(const WorkSpotMap& map);
    void SetPossibleEquipment(const WorkSpotMap& map);
    void SetBrokenEquipment(const WorkSpotMap& map);
    void SetScreenInterior(const InteriorMap& map);
    const WorkSpotMap& GetScreenEquipment(int32_t dayId) const;
    const WorkSpotMap& GetPossibleEquipment(int32_t dayId) const;
    const WorkSpotMap& GetBrokenEquipment(int32_t dayId) const;
    const InteriorMap& GetScreenInterior(int32_t dayId) const;
    void SetShopExpences(float moneySpend, float moneyGet);
    void GetShopExpences(float& moneySpend, float& moneyGet) const;
    void ClearFridgeProducts(int32_t dayId);
    void AddFridgeProduct(const FridgeProducts& product, int32_t dayId);
    const std::deque<FridgeProducts>& GetFridgeProducts(int32_t dayId) const;

    void AddBoughtRecipe(const std::wstring& recipe);
    void RemoveBoughtRecipe(const std::wstring& recipe);
    void ClearBoughtRecipes();
    const std::vector<std::wstring>& GetLatestBoughtRecipes() const;
    const std::vector<std::wstring>& GetBoughtRecipes(int32_t locationId, int32_t dayId) const;
    void AddExtraRecipe(const std::wstring& recipe);
    void RemoveExtraRecipe(const std::wstring& recipe);
    void ClearExtraRecipes();
    const std::vector<std::wstring>& GetLatestExtraRecipes() const;
    const std::vector<std::wstring>& GetExtraRecipes(int32_t locationId, int32_t dayId) const;

    const std::deque<std::wstring>& GetBuyedComponents(int32_t locationId, int32_t dayId) const;
    const std::deque<std::wstring>& GetBuyedComponentsOf(int32_t locationId, int32_t dayId) const
    {
        return GetBuyedComponents(locationId, dayId);
    }
    void SetBuyedComponents(const std::deque<std::wstring>& list, int32_t locationId, int32_t dayId);
    void AddBuyedComponent(const std::wstring& component, int32_t locationId, int32_t dayId);
    bool HasBuyedComponent(const std::wstring& component, int32_t locationId, int32_t dayId) const;
    void AddDecorationSegment(const std::wstring& segment, int32_t locationId, int32_t dayId);
    void SetDecorationSegments(const std::vector<std::wstring>& list, int32_t locationId, int32_t dayId);
    const std::vector<std::wstring>& GetDecorationSegments(int32_t locationId, int32_t dayId);

    const std::vector<int32_t>& GetOpenedTrophies() const { return progress.openedTrophies; }
    const std::vector<int32_t>& GetNewTrophies() const { return progress.newTrophies; }
    void SetOpenedTrophies(const std::vector<int32_t>& list) { progress.openedTrophies = list; }
    void SetNewTrophies(const std::vector<int32_t>& list) { progress.newTrophies = list; }
    bool HasTrophy(int32_t id) const;
    bool AddNewTrophy(int32_t id);
    void AddTrophyNotify(int32_t id) { progress.trophyNotifies.emplace(id, 0); }
    void RemoveTrophyNotify(int32_t id) { progress.trophyNotifies.erase(id); }
    bool HasTrophyNotify(int32_t id) const { return progress.trophyNotifies.count(id) != 0; }
    const std::map<int32_t, int32_t>& GetTrophyNotifies() const { return progress.trophyNotifies; }
    void ClearTrophyNotifies() { progress.trophyNotifies.clear(); }
    void SetTrophyNotifies(const std::map<int32_t, int32_t>& map) { progress.trophyNotifies = map; }

    const NameSet& GetTownMapObjects() const { return progress.townMapObjects; }
    void SetTownMapObjects(const NameSet& map) { progress.townMapObjects = map; }
    const NameSet& GetTownMapExtras() const { return progress.townMapExtras; }
    void SetTownMapExtras(const NameSet& map) { progress.townMapExtras = map; }
    int32_t GetTownMapExtra(const std::wstring& name) const;
    float SumTownMapExtras(const std::wstring& excludedName) const;

    void AddOpenedMovie(const std::wstring& group, const std::wstring& movie);
    bool IsMovieOpened(const std::wstring& group, const std::wstring& movie) const;
    void AddTutorial(const std::wstring& tutorial) { progress.tutorials.emplace(tutorial, 0); }
    bool HasTutorial(const std::wstring& tutorial) const { return progress.tutorials.count(tutorial) != 0; }
    const NameSet& GetTutorials() const { return progress.tutorials; }
    void ClearTutorials() { progress.tutorials.clear(); }
    void AddUnlockNotify(const std::wstring& object) { progress.unlockNotifies.emplace(object, 0); }
    bool HasUnlockNotify(const std::wstring& object) const { return progress.unlockNotifies.count(object) != 0; }
    const NameSet& GetUnlockNotifies() const { return progress.unlockNotifies; }
    void ClearUnlockNotifies() { progress.unlockNotifies.clear(); }

    void ResetProgress() { progress = ProgressRecord(); }
    int32_t GetSaveSlotCount() const { return static_cast<int32_t>(saveSlots.size()); }
    void StoreToSlot(int32_t slot);
    bool HasSaveSlot(int32_t slot) const { return saveSlots.count(slot) != 0; }
    bool LoadFromSlot(int32_t slot);
    const std::map<int32_t, ProgressRecord>& GetSaveSlots() const { return saveSlots; }

    // Captions of a stored progress for the save-slot screen and the town map.
    std::wstring GetProgressCaption(const ProgressRecord& record) const;
    std::pair<int32_t, std::wstring> GetSaveSlotCaption(int32_t slot) const;
    std::map<int32_t, std::wstring> GetSaveSlotCaptions() const;
    std::wstring GetSlotCaption(int32_t locationId, int32_t dayId, const std::wstring& templateId) const;
    std::wstring GetSlotCaptionPlain(int32_t locationId, int32_t dayId) const;

    void SetTableText(const std::wstring& table, const std::wstring& key, const std::wstring& value)
    {
        textTable[table][key] = value;
    }
    const std::wstring& GetTableText(const std::wstring& table, const std::wstring& key) const;

    // The player's "Settings" elements of the save document: the current progress, then
    // every slot. Load skips a record it cannot read and keeps the ones after it.
    bool Save(TiXmlElement* element);
    bool Load(const TiXmlElement* element);

private:
    LocationRecord* FindLocation(int32_t locationId);
    const LocationRecord* FindLocation(int32_t locationId) const;
    SublevelRecord* FindDay(int32_t locationId, int32_t dayId);
    const SublevelRecord* FindDay(int32_t locationId, int32_t dayId) const;
    SublevelRecord* CurrentDay() { return FindDay(progress.curLocationID, progress.curSubLevelID); }
    const SublevelRecord* CurrentDay() const { return FindDay(progress.curLocationID, progress.curSubLevelID); }
    SublevelRecord* LatestDay();
    const SublevelRecord* LatestDay() const;
    int32_t Location(int32_t id) const { return id < 0 ? progress.curLocationID : id; }
    int32_t Day(int32_t id) const { return id == -1 ? progress.curSubLevelID : id; }
    SublevelRecord* DayForDecorations(int32_t locationId, int32_t dayId);

    std::wstring name;
    ProgressRecord progress;
    std::map<std::wstring, std::map<std::wstring, std::wstring>> textTable;
    std::map<int32_t, ProgressRecord> saveSlots;
    int screenSlot = -1;
};

} // namespace Brio
