#include "game/progress/Player.h"

#include "framework/app/StringUtils.h"

#include <algorithm>
#include <set>

namespace Brio {
namespace {

const WorkSpotMap kNoWorkSpots;
const InteriorMap kNoInterior;
const std::deque<FridgeProducts> kNoFridgeProducts;
const std::vector<std::wstring> kNoTexts;
const std::deque<std::wstring> kNoComponents;
const std::wstring kNoText;

// Each text once, ascending by code unit.
void SortUnique(std::vector<std::wstring>& list)
{
    std::set<std::wstring> unique(list.begin(), list.end());
    list.assign(unique.begin(), unique.end());
}

void EraseFirst(std::vector<std::wstring>& list, const std::wstring& text)
{
    auto found = std::find(list.begin(), list.end(), text);
    if (found != list.end())
        list.erase(found);
}

} // namespace

LocationRecord* Player::FindLocation(int32_t locationId)
{
    auto found = progress.locations.find(locationId);
    return found == progress.locations.end() ? nullptr : &found->second;
}

const LocationRecord* Player::FindLocation(int32_t locationId) const
{
    auto found = progress.locations.find(locationId);
    return found == progress.locations.end() ? nullptr : &found->second;
}

SublevelRecord* Player::FindDay(int32_t locationId, int32_t dayId)
{
    LocationRecord* location = FindLocation(locationId);
    if (!location)
        return nullptr;
    auto found = location->sublevels.find(dayId);
    return found == location->sublevels.end() ? nullptr : &found->second;
}

const SublevelRecord* Player::FindDay(int32_t locationId, int32_t dayId) const
{
    const LocationRecord* location = FindLocation(locationId);
    if (!location)
        return nullptr;
    auto found = location->sublevels.find(dayId);
    return found == location->sublevels.end() ? nullptr : &found->second;
}

SublevelRecord* Player::LatestDay()
{
    LocationRecord* location = FindLocation(progress.curLocationID);
    if (!location || location->sublevels.empty())
        return nullptr;
    return &location->sublevels.rbegin()->second;
}

const SublevelRecord* Player::LatestDay() const
{
    const LocationRecord* location = FindLocation(progress.curLocationID);
    if (!location || location->sublevels.empty())
        return nullptr;
    return &location->sublevels.rbegin()->second;
}

float Player::GetLocationMoney(int32_t locationId) const
{
    const LocationRecord* location = FindLocation(Location(locationId));
    return location ? location->Money : 0.0f;
}

void Player::SetLocationMoney(float value)
{
    if (LocationRecord* location = FindLocation(progress.curLocationID))
        location->Money = value;
}

void Player::AddLocationMoney(float delta)
{
    if (LocationRecord* location = FindLocation(progress.curLocationID))
        location->Money += delta;
}

bool Player::GetMoveCustomers(int32_t locationId) const
{
    const LocationRecord* location = FindLocation(Location(locationId));
    return location && location->MoveCustomers;
}

void Player::SetMoveCustomers(int32_t locationId, bool flag)
{
    if (LocationRecord* location = FindLocation(Location(locationId)))
        location->MoveCustomers = flag;
}

void Player::SetSublevelResult(int32_t locationId, int32_t dayId, float money, float points, bool superStar,
    int32_t customersLost)
{
    SetSublevelResultEx(locationId, dayId, money, points, money, points, superStar, customersLost);
}

void Player::SetSublevelResultEx(int32_t locationId, int32_t dayId, float moneyForTotals, float pointsForTotals,
    float money, float points, bool superStar, int32_t customersLost)
{
    if (locationId < 0 || dayId < 1)
        return;
    LocationRecord& location = progress.locations[locationId];
    SublevelRecord& day = location.sublevels[dayId];
    // Only the change against the stored result moves the totals.
    location.Money = (moneyForTotals - day.MoneyEarned) + location.Money;
    progress.points = (pointsForTotals - day.PointsEarned) + progress.points;
    day.SuperStar = superStar;
    day.CustomersLost = customersLost;
    day.MoneyEarned = money;
    day.PointsEarned = points;
}

void Player::SetCurrentSublevelResult(float money, float points, bool superStar, int32_t customersLost)
{
    SetSublevelResult(progress.curLocationID, progress.curSubLevelID, money, points, superStar, customersLost);
}

void Player::StartSublevel(float startMoney)
{
    if (progress.curLocationID < 0 || progress.curSubLevelID < 1)
        return;
    SublevelRecord& day = progress.locations[progress.curLocationID].sublevels[progress.curSubLevelID];
    day.startMoney = startMoney;
    day.SuperStar = false;
    day.MoneyEarned = 0;
    day.PointsEarned = 0;
}

bool Player::GetSublevelResult(int32_t locationId, int32_t dayId, float& money, float& points) const
{
    const SublevelRecord* day = FindDay(locationId, dayId);
    if (!day)
        return false;
    money = day->MoneyEarned;
    points = day->PointsEarned;
    return true;
}

int32_t Player::GetCustomersLost(int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(locationId, dayId);
    return day ? day->CustomersLost : -1;
}

bool Player::IsSublevelPlayed(int32_t locationId, int32_t dayId) const
{
    return IsSublevelPlayedIn(progress, locationId, dayId);
}

bool Player::IsSublevelPlayedIn(const ProgressRecord& record, int32_t locationId, int32_t dayId)
{
    auto location = record.locations.find(locationId);
    if (location == record.locations.end())
        return false;
    auto day = location->second.sublevels.find(dayId);
    return day != location->second.sublevels.end() && day->second.MoneyEarned > 0;
}

int32_t Player::GetLastSublevelId(int32_t locationId) const
{
    const LocationRecord* location = FindLocation(locationId);
    if (!location || location->sublevels.empty())
        return -1;
    return location->sublevels.rbegin()->first;
}

std::vector<int32_t> Player::GetSuperStarSublevels(int32_t locationId) const
{
    std::vector<int32_t> ids;
    if (const LocationRecord* location = FindLocation(Location(locationId)))
        for (const auto& day : location->sublevels)
            if (day.second.SuperStar)
                ids.push_back(day.first);
    return ids;
}

bool Player::RemoveSublevelResult(int32_t locationId, int32_t dayId)
{
    LocationRecord* location = FindLocation(locationId);
    return location && location->sublevels.erase(dayId) != 0;
}

bool Player::BookSublevelPurchases(int32_t locationId, int32_t dayId, const WorkSpotMap& purchases)
{
    if (locationId < 0 || dayId < 1)
        return false;
    LocationRecord& location = progress.locations[locationId];
    SublevelRecord& day = location.sublevels[dayId];
    if (day.ScreenEquipment.empty()) {
        for (auto earlier = std::make_reverse_iterator(location.sublevels.find(dayId));
             earlier != location.sublevels.rend(); ++earlier) {
            const SublevelRecord& before = earlier->second;
            if (before.ScreenEquipment.empty())
                continue;
            day.ScreenEquipment = before.ScreenEquipment;
            day.PossibleEquipment = before.PossibleEquipment;
            day.BrokenEquipment = before.BrokenEquipment;
            day.ScreenInterior = before.ScreenInterior;
            break;
        }
    }
    for (const auto& [spot, name] : purchases)
        if (spot >= 0 && !name.empty())
            day.ScreenEquipment.emplace(spot, name);
    return true;
}

void Player::SetScreenEquipment(const WorkSpotMap& map)
{
    if (SublevelRecord* day = CurrentDay())
        day->ScreenEquipment = map;
}

void Player::SetPossibleEquipment(const WorkSpotMap& map)
{
    if (SublevelRecord* day = CurrentDay())
        day->PossibleEquipment = map;
}

void Player::SetBrokenEquipment(const WorkSpotMap& map)
{
    if (SublevelRecord* day = CurrentDay())
        day->BrokenEquipment = map;
}

void Player::SetScreenInterior(const InteriorMap& map)
{
    if (SublevelRecord* day = CurrentDay())
        day->ScreenInterior = map;
}

const WorkSpotMap& Player::GetScreenEquipment(int32_t dayId) const
{
    const SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId));
    return day ? day->ScreenEquipment : kNoWorkSpots;
}

const WorkSpotMap& Player::GetPossibleEquipment(int32_t dayId) const
{
    const SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId));
    return day ? day->PossibleEquipment : kNoWorkSpots;
}

const WorkSpotMap& Player::GetBrokenEquipment(int32_t dayId) const
{
    const SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId));
    return day ? day->BrokenEquipment : kNoWorkSpots;
}

const InteriorMap& Player::GetScreenInterior(int32_t dayId) const
{
    const SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId));
    return day ? day->ScreenInterior : kNoInterior;
}

void Player::SetShopExpences(float moneySpend, float moneyGet)
{
    if (SublevelRecord* day = CurrentDay()) {
        day->MoneySpend = moneySpend;
        day->MoneyGet = moneyGet;
    }
}

void Player::GetShopExpences(float& moneySpend, float& moneyGet) const
{
    if (const SublevelRecord* day = CurrentDay()) {
        moneySpend = day->MoneySpend;
        moneyGet = day->MoneyGet;
    }
}

void Player::ClearFridgeProducts(int32_t dayId)
{
    if (SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId)))
        day->FridgeProducts.clear();
}

void Player::AddFridgeProduct(const FridgeProducts& product, int32_t dayId)
{
    if (SublevelRecord* day = FindDay(progress.curLocationID, dayId < 1 ? progress.curSubLevelID : dayId))
        day->FridgeProducts.push_back(product);
}

const std::deque<FridgeProducts>& Player::GetFridgeProducts(int32_t dayId) const
{
    const SublevelRecord* day = FindDay(progress.curLocationID, Day(dayId));
    return day ? day->FridgeProducts : kNoFridgeProducts;
}

void Player::AddBoughtRecipe(const std::wstring& recipe)
{
    SublevelRecord* day = LatestDay();
    if (!day || std::find(day->BoughtRecipes.begin(), day->BoughtRecipes.end(), recipe) != day->BoughtRecipes.end())
        return;
    day->BoughtRecipes.push_back(recipe);
    SortUnique(day->BoughtRecipes);
}

void Player::RemoveBoughtRecipe(const std::wstring& recipe)
{
    if (SublevelRecord* day = LatestDay())
        EraseFirst(day->BoughtRecipes, recipe);
}

void Player::ClearBoughtRecipes()
{
    if (SublevelRecord* day = LatestDay())
        day->BoughtRecipes.clear();
}

const std::vector<std::wstring>& Player::GetLatestBoughtRecipes() const
{
    const SublevelRecord* day = LatestDay();
    return day ? day->BoughtRecipes : kNoTexts;
}

const std::vector<std::wstring>& Player::GetBoughtRecipes(int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(locationId, dayId);
    return day ? day->BoughtRecipes : kNoTexts;
}

void Player::AddExtraRecipe(const std::wstring& recipe)
{
    SublevelRecord* day = LatestDay();
    if (!day || std::find(day->extraRecipes.begin(), day->extraRecipes.end(), recipe) != day->extraRecipes.end())
        return;
    day->extraRecipes.push_back(recipe);
    SortUnique(day->extraRecipes);
}

void Player::RemoveExtraRecipe(const std::wstring& recipe)
{
    if (SublevelRecord* day = LatestDay())
        EraseFirst(day->extraRecipes, recipe);
}

void Player::ClearExtraRecipes()
{
    if (SublevelRecord* day = LatestDay())
        day->extraRecipes.clear();
}

const std::vector<std::wstring>& Player::GetLatestExtraRecipes() const
{
    const SublevelRecord* day = LatestDay();
    return day ? day->extraRecipes : kNoTexts;
}

const std::vector<std::wstring>& Player::GetExtraRecipes(int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(locationId, dayId);
    return day ? day->extraRecipes : kNoTexts;
}

const std::deque<std::wstring>& Player::GetBuyedComponents(int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(Location(locationId), Day(dayId));
    return day ? day->BuyedComponents : kNoComponents;
}

void Player::SetBuyedComponents(const std::deque<std::wstring>& list, int32_t locationId, int32_t dayId)
{
    locationId = Location(locationId);
    dayId = Day(dayId);
    if (!FindLocation(locationId))
        SetSublevelResult(locationId, dayId, 0, 0, false, 0);
    LocationRecord* location = FindLocation(locationId);
    if (!location)
        return;
    location->sublevels[dayId].BuyedComponents = list;
}

void Player::AddBuyedComponent(const std::wstring& component, int32_t locationId, int32_t dayId)
{
    SublevelRecord* day = FindDay(Location(locationId), Day(dayId));
    if (day && !component.empty())
        day->BuyedComponents.push_back(component);
}

bool Player::HasBuyedComponent(const std::wstring& component, int32_t locationId, int32_t dayId) const
{
    const SublevelRecord* day = FindDay(Location(locationId), Day(dayId));
    if (!day)
        return false;
    std::wstring wanted = WStringToLower(component);
    for (const std::wstring& held : day->BuyedComponents)
        if (WStringToLower(held) == wanted)
            return true;
    return false;
}

SublevelRecord* Player::DayForDecorations(int32_t locationId, int32_t dayId)
{
    locationId = Location(locationId);
    dayId = Day(dayId);
    if (!FindLocation(locationId))
        SetSublevelResult(locationId, dayId, 0, 0, false, 0);
    return FindDay(locationId, dayId);
}

void Player::AddDecorationSegment(const std::wstring& segment, int32_t locationId, int32_t dayId)
{
    if (SublevelRecord* day = DayForDecorations(locationId, dayId)) {
        day->DecorationSegments.push_back(segment);
        SortUnique(day->DecorationSegments);
    }
}

void Player::SetDecorationSegments(const std::vector<std::wstring>& list, int32_t locationId, int32_t dayId)
{
    if (SublevelRecord* day = DayForDecorations(locationId, dayId)) {
        day->DecorationSegments = list;
        SortUnique(day->DecorationSegments);
    }
}

const std::vector<std::wstring>& Player::GetDecorationSegments(int32_t locationId, int32_t dayId)
{
    SublevelRecord* day = DayForDecorations(locationId, dayId);
    return day ? day->DecorationSegments : kNoTexts;
}

bool Player::HasTrophy(int32_t id) const
{
    const auto& opened = progress.openedTrophies;
    const auto& fresh = progress.newTrophies;
    return std::find(opened.begin(), opened.end(), id) != opened.end() ||
        std::find(fresh.begin(), fresh.end(), id) != fresh.end();
}

bool Player::AddNewTrophy(int32_t id)
{
    if (HasTrophy(id))
        return false;
    progress.newTrophies.push_back(id);
    return true;
}

int32_t Player::GetTownMapExtra(const std::wstring& name) const
{
    auto found = progress.townMapExtras.find(WStringToLower(name));
    return found == progress.townMapExtras.end() ? 0 : found->second;
}

float Player::SumTownMapExtras(const std::wstring& excludedName) const
{
    std::wstring excluded = WStringToLower(excludedName);
    float sum = 0;
    for (const auto& entry : progress.townMapExtras)
        if (excludedName.empty() || WStringToLower(entry.first) != excluded)
            sum += static_cast<float>(entry.second);
    return sum;
}

void Player::AddOpenedMovie(const std::wstring& group, const std::wstring& movie)
{
    std::vector<std::wstring>& names = progress.movies[group];
    if (std::find(names.begin(), names.end(), movie) == names.end())
        names.push_back(movie);
}

bool Player::IsMovieOpened(const std::wstring& group, const std::wstring& movie) const
{
    auto found = progress.movies.find(group);
    return found != progress.movies.end() &&
        std::find(found->second.begin(), found->second.end(), movie) != found->second.end();
}

void Player::StoreToSlot(int32_t slot)
{
    ProgressRecord& copy = saveSlots[slot] = progress;
    copy.ID = slot;
}

bool Player::LoadFromSlot(int32_t slot)
{
    auto found = saveSlots.find(slot);
    if (found == saveSlots.end())
        return false;
    progress = found->second;
    return true;
}

const std::wstring& Player::GetTableText(const std::wstring& table, const std::wstring& key) const
{
    auto found = textTable.find(table);
    if (found == textTable.end())
        return kNoText;
    auto text = found->second.find(key);
    return text == found->second.end() ? kNoText : text->second;
}

} // namespace Brio
