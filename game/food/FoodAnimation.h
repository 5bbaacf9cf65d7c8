#pragma once
// A throw-away scene object that plays a copy of an ImageObject once on the active
// screen and then takes itself out of the scene; it shows a food's done animation.

#include "game/objects/ImageObject.h"

#include <memory>

namespace Brio {

class FoodAnimation : public ImageObject
{
public:
    FoodAnimation() : ImageObject(kDesignRect) {}
    ~FoodAnimation() override = default;

    void Draw(Graphics* g) override;
    void Update() override;
    virtual void Assign(const FoodAnimation& other);
    virtual void SetObject(const std::shared_ptr<ImageObject>& object) { mObject = object; }
    const std::shared_ptr<ImageObject>& GetObject() const { return mObject; }

private:
    std::shared_ptr<ImageObject> mObject;
};

// Plays a copy of `source` at its position on the active screen at `layer`; nothing
// for an empty source or without an active screen.
void PlayFoodAnimation(const std::shared_ptr<ImageObject>& source, int layer);

} // namespace Brio
