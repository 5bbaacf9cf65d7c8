#pragma once
// The half of the stations' host that the play screen answers: the heroine's hands,
// the tutorial gate and the active screen's scene queues, all through the character
// manager and the screen on show. The game application derives its full host from it
// and adds the customers' and the player's answers.

#include "game/equipment/EquipmentHost.h"

namespace Brio {

class HeroineEquipmentHost : public EquipmentHost
{
public:
    bool CheckTutorialEvent(const std::wstring& event) override;
    bool HasTutorial() override;
    void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) override;
    void QueueRemoveObject(ImageObject* object) override;
    std::shared_ptr<Product> GetHeldItem() override;
    std::shared_ptr<Product> TakeHeldItem() override;
};

} // namespace Brio
