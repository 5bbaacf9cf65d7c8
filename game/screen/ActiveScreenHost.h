#pragma once
// The active screen as the lower subsystems see it: game objects take themselves out
// of its scene and refresh its goal labels (SceneHost), customers put their events to
// its tutorial gate (CustomerScreenHost), foods play their done animations in it
// (FoodScreenHost). The game's composition root makes the one instance and registers
// it; the screen manager points it at the screen on show.

#include "game/customers/CustomerHost.h"
#include "game/food/FoodHosts.h"
#include "game/objects/SceneHost.h"

namespace Brio {

class Screen;

class ActiveScreenHost : public SceneHost, public CustomerScreenHost, public FoodScreenHost
{
public:
    ActiveScreenHost() = default;
    ActiveScreenHost(const ActiveScreenHost&) = delete;
    ActiveScreenHost& operator=(const ActiveScreenHost&) = delete;

    // Borrowed; null while no screen is on show.
    void SetActiveScreen(Screen* screen) { mScreen = screen; }
    Screen* GetActiveScreen() const { return mScreen; }

    void QueueRemoveFromActiveScene(ImageObject* object) override;
    bool HasActiveScreen() override { return mScreen != nullptr; }
    void InvalidateGoalLabels() override;
    void RefreshGoalLabels() override;
    bool CheckTutorialEvent(const std::wstring& event) override;
    void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) override;
    void QueueRemoveObject(ImageObject* object) override;

private:
    Screen* mScreen = nullptr;
};

} // namespace Brio
