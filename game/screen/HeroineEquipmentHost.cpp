// The stations' questions about the heroine and the screen on show.
#include "game/screen/HeroineEquipmentHost.h"

#include "game/screen/CharacterManager.h"
#include "game/screen/HeroineWorld.h"
#include "game/screen/Screen.h"

namespace Brio {

bool HeroineEquipmentHost::CheckTutorialEvent(const std::wstring& event)
{
    return GetCharacterManager().CheckTutorialEvent(event);
}

bool HeroineEquipmentHost::HasTutorial()
{
    Screen* screen = GetCharacterManager().World().GetActiveScreen();
    return screen && screen->IsTutorialActive();
}

void HeroineEquipmentHost::QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer)
{
    if (Screen* screen = GetCharacterManager().World().GetActiveScreen())
        screen->QueueAddObject(object, layer);
}

void HeroineEquipmentHost::QueueRemoveObject(ImageObject* object)
{
    if (Screen* screen = GetCharacterManager().World().GetActiveScreen())
        screen->QueueRemoveObject(object);
}

std::shared_ptr<Product> HeroineEquipmentHost::GetHeldItem() { return GetCharacterManager().GetHeldItem(); }

std::shared_ptr<Product> HeroineEquipmentHost::TakeHeldItem() { return GetCharacterManager().TakeHeldItem(); }

} // namespace Brio
