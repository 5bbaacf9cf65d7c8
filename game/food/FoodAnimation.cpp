// Food animations on the active screen.
#include "game/food/FoodAnimation.h"

#include "game/food/FoodHosts.h"

namespace Brio {

void FoodAnimation::Draw(Graphics* g)
{
    if (mObject)
        mObject->Draw(g);
}

void FoodAnimation::Update()
{
    if (!mObject)
        return;
    mObject->Update();
    if (mObject->IsPlaying())
        return;
    if (FoodScreenHost* host = GetFoodScreenHost(); host && host->HasActiveScreen())
        host->QueueRemoveObject(this);
    mObject.reset();
}

void FoodAnimation::Assign(const FoodAnimation& other)
{
    if (&other == this)
        return;
    ImageObject::operator=(other);
    mObject = other.mObject;
}

void PlayFoodAnimation(const std::shared_ptr<ImageObject>& source, int layer)
{
    FoodScreenHost* host = GetFoodScreenHost();
    if (!source || !host || !host->HasActiveScreen())
        return;
    auto animation = std::make_shared<FoodAnimation>();
    auto copy = std::make_shared<ImageObject>(*source);
    copy->SetPosition(source->GetX(), source->GetY(), true);
    copy->Stop();
    copy->Play(false, 0);
    animation->SetObject(copy);
    host->QueueAddObject(animation, layer);
}

} // namespace Brio
