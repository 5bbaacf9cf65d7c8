#pragma once
// What a player has earned: the current progress and every save slot are one
// ProgressRecord each; a location keeps its money and one record per day played.

#include "game/progress/FridgeProducts.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Brio {

struct SublevelRecord
{
    float startMoney = 0;   // not saved
    float PointsEarned = 0;
    float MoneyEarned = 0;  // the day counts as played when above 0
    float MoneyGet = 0;
    float MoneySpend = 0;
    int32_t CustomersLost = 0;
    bool SuperStar = false;
    std::vector<std::wstring> BoughtRecipes;
    std::vector<std::wstring> extraRecipes; // not saved
    std::map<int32_t, std::wstring> ScreenEquipment;
    std::map<int32_t, std::wstring> PossibleEquipment;
    std::map<int32_t, std::wstring> BrokenEquipment;
    std::map<std::wstring, int32_t> ScreenInterior;
    std::vector<std::wstring> DecorationSegments;
    std::deque<std::wstring> BuyedComponents;
    std::deque<::Brio::FridgeProducts> FridgeProducts;
};

struct LocationRecord
{
    float Money = 0;
    bool MoveCustomers = false;
    std::map<int32_t, SublevelRecord> sublevels;
};

struct ProgressRecord
{
    int32_t ID = -1; // -1 for the current progress, else the slot number
    float points = 0;
    std::vector<int32_t> openedTrophies;
    std::vector<int32_t> newTrophies;
    int32_t curLocationID = -1;
    int32_t curSubLevelID = -1;
    std::map<std::wstring, int32_t> townMapObjects;
    std::map<std::wstring, int32_t> townMapExtras; // not saved
    float townMapMoney = 0;
    std::map<int32_t, LocationRecord> locations;
    std::map<std::wstring, std::vector<std::wstring>> movies;
    std::map<std::wstring, int32_t> tutorials;
    std::map<std::wstring, int32_t> unlockNotifies;
    std::map<int32_t, int32_t> trophyNotifies;
};

} // namespace Brio
