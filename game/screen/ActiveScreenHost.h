#pragma once
// The active screen as the lower subsystems see it: game objects take themselves out
// of its scene and refresh its goal labels (SceneHost), customers put their events to
// its tutorial gate (CustomerScreenHost). The screen manager points it at the screen
// on show and registers it while it lives.

#include "game/customers/CustomerHost.h"
#include "game/objects/SceneHost.h"

namespace Brio {

class Screen;

class ActiveScreenHost : public SceneHost, public CustomerScreenHost
{
public:
    // Registers itself with both hosts; the destructor hands back null.
    ActiveScreenHost();
    ~ActiveScreenHost() override;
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

private:
    Screen* mScreen = nullptr;
};

} // namespace Brio
