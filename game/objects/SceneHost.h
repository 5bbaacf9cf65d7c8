#pragma once
// What game objects need of the screen manager and the active screen, which are
// built later in the game: taking an object out of the active screen's scene at its
// next update, and refreshing the screen's money and goal labels. The screen manager
// registers its implementation with SetSceneHost when it is created and clears it
// when it goes; until then there is no host and these requests do nothing.

namespace Brio {

class ImageObject;

class SceneHost
{
public:
    virtual ~SceneHost() = default;
    // CSceneManager::QueueRemoveFromActiveScene: nothing without an active screen.
    virtual void QueueRemoveFromActiveScene(ImageObject* object) = 0;
    // Whether CSceneManager::GetActiveScreen gives a screen.
    virtual bool HasActiveScreen() = 0;
    // Screen::InvalidateGoalLabels and Screen::RefreshGoalLabels on the active screen.
    virtual void InvalidateGoalLabels() = 0;
    virtual void RefreshGoalLabels() = 0;
};

// Null while no screen manager exists.
SceneHost* GetSceneHost();
void SetSceneHost(SceneHost* host);

// The application's logical screen size (1024 x 768 while no application runs).
int AppWidth();
int AppHeight();

} // namespace Brio
