// Forwards the lower subsystems' requests to the screen on show.
#include "game/screen/ActiveScreenHost.h"

#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"

namespace Brio {

void ActiveScreenHost::QueueRemoveFromActiveScene(ImageObject* object)
{
    if (mScreen)
        mScreen->QueueRemoveObject(object);
}

void ActiveScreenHost::QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer)
{
    if (mScreen)
        mScreen->QueueAddObject(object, layer);
}

void ActiveScreenHost::QueueRemoveObject(ImageObject* object)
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
