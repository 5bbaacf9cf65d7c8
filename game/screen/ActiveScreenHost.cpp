// Forwards the lower subsystems' requests to the screen on show.
#include "game/screen/ActiveScreenHost.h"

#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"

namespace Brio {

ActiveScreenHost::ActiveScreenHost()
{
    SetSceneHost(this);
    SetCustomerScreenHost(this);
}

ActiveScreenHost::~ActiveScreenHost()
{
    if (GetSceneHost() == this)
        SetSceneHost(nullptr);
    if (GetCustomerScreenHost() == this)
        SetCustomerScreenHost(nullptr);
}

void ActiveScreenHost::QueueRemoveFromActiveScene(ImageObject* object)
{
    if (mScreen)
        mScreen->QueueRemoveObject(object);
}

void ActiveScreenHost::InvalidateGoalLabels()
{
    if (mScreen)
        mScreen->MarkCashDirty();
}

void ActiveScreenHost::RefreshGoalLabels()
{
    if (mScreen)
        mScreen->RefreshGoalLabels();
}

bool ActiveScreenHost::CheckTutorialEvent(const std::wstring& event)
{
    // The character manager answers for the screen on show (and forgets its tutorial
    // station once no tutorial runs).
    return GetCharacterManager().CheckTutorialEventOn(mScreen, event);
}

} // namespace Brio
