// The play screen's fridges: cakes left in a fridge at the end of a won day go to the
// player's record of that day and come back onto the same fridge trays the next day.
#include "game/screen/TPSGameScreen.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/food/BakeryProduct.h"
#include "game/progress/PlayerManager.h"

namespace Brio {

namespace {

Player* CurrentPlayer()
{
    PlayerManager* players = GetPlayerManager();
    return players ? players->GetCurrentPlayer().get() : nullptr;
}

bool IsFridgeName(const std::wstring& name)
{
    const std::wstring lower = WStringToLower(name);
    return lower == L"fridge2" || lower == L"fridge3";
}

} // namespace

bool TPSGameScreen::IsFridge(const std::shared_ptr<Equipment>& equipment)
{
    return equipment && CurrentPlayer() && IsFridgeName(equipment->GetTemplateName());
}

void TPSGameScreen::SaveFridgeContents(const std::shared_ptr<Equipment>& equipment)
{
    Player* player = CurrentPlayer();
    if (!player || !IsFridge(equipment))
        return;
    const int day = CurrentDayId();
    player->ClearFridgeProducts(day);
    if (replayMode) {
        for (const FridgeProducts& record : fridgeRecords)
            player->AddFridgeProduct(record, day);
        return;
    }
    for (const auto& [trayId, tray] : equipment->GetProductTrays()) {
        auto cake = tray ? std::dynamic_pointer_cast<BakeryProduct>(tray->GetProduct()) : nullptr;
        if (!cake)
            continue;
        FridgeProducts record;
        record.components.assign(cake->GetComponents().begin(), cake->GetComponents().end());
        record.configName = cake->GetConfig().id;
        record.place = trayId;
        player->AddFridgeProduct(record, day);
    }
}

void TPSGameScreen::RestoreFridgeContents()
{
    fridgeRecords.clear();
    Player* player = CurrentPlayer();
    if (!player)
        return;
    EquipmentPtr fridge;
    for (const EquipmentPtr& piece : GetEquipmentManager().GetEquipmentList())
        if (IsFridge(piece)) {
            fridge = piece;
            break;
        }
    if (!fridge)
        return;
    fridgeRecords = player->GetFridgeProducts(CurrentDayId() - 1);
    for (const FridgeProducts& record : fridgeRecords) {
        auto cake = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetLayout(record.configName));
        bool complete = true;
        for (const auto& component : record.components)
            complete = complete && cake->AddComponent(component);
        const std::shared_ptr<ProductTray>& tray = fridge->GetProductTray(record.place);
        if (!complete || !tray) {
            OutputDebugStrF(L"Screen \"%s\": a kept \"%s\" does not go back into the fridge\n", GetName().c_str(),
                record.configName.c_str());
            continue;
        }
        cake->RedrawLayers();
        tray->AcceptProduct(cake);
    }
}

} // namespace Brio
