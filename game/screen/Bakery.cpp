#include "game/screen/Bakery.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/equipment/Equipment.h"
#include "game/objects/GameFader.h"
#include "game/progress/Sublevel.h"
#include "game/screen/BreakTime.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "libCore/DialogsManager.h"

namespace Brio {

Bakery::Bakery(const std::wstring& screenName) : TPSGameScreen(screenName) {}

void Bakery::Update()
{
    if (StepFadeAndPause())
        TPSGameScreen::Update();
}

void Bakery::Deactivate()
{
    TPSGameScreen::Deactivate();
    sceneObjects.ResetTransformRects();
    CharacterManager& manager = GetCharacterManager();
    if (const std::shared_ptr<Character>& heroine = manager.GetHeroine()) {
        heroine->ShowShoesEffect(false);
        RemoveObjectFromScene(heroine.get());
    }
    manager.StopAll();
}

void Bakery::PrepareDay()
{
    TPSGameScreen::PrepareDay();
    if (sublevel)
        mainCharacter = sublevel->GetMainCharacter();
}

void Bakery::InitScreen()
{
    TPSGameScreen::InitScreen();
    if (dayRefused)
        return;
    if (!ApplyShoesUpgrade(mainCharacter))
        RefuseDay(lastError);
}

void Bakery::ShowDailySpecial()
{
    TPSGameScreen::ShowDailySpecial();
    GetCharacterManager().CollectDayDecorations();
}

bool Bakery::CloseDecorationDialog()
{
    if (DialogsManager* dialogs = GetDialogsManager())
        dialogs->HideDialog(L"SDD");
    return true;
}

void Bakery::WalkHeroineTo()
{
    if (!AcceptsPress())
        return;
    TPSGameScreen::ReplayHeldPress();
    const ImageObject* reached = lastDownObject;
    if (IsClickable(reached) || dynamic_cast<const BreakTime*>(reached) || dynamic_cast<const Money*>(reached))
        return;
    if (heldPress[3] < 3)
        GetCommandListener().QueueCommands(WStrFormat(L"mira_moveto(%d,%d)", heldPress[0], heldPress[1]));
}

} // namespace Brio
