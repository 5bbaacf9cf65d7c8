#pragma once
// Recording doubles of the interfaces game objects need from later subsystems: the
// scene host (screen manager and active screen), a particle system and an image
// source by id.
#include "game/objects/EffectParticles.h"
#include "game/objects/ImageSource.h"
#include "game/objects/SceneHost.h"

#include <map>
#include <string>
#include <vector>

namespace Brio::testing_objects {

class RecordingSceneHost : public SceneHost
{
public:
    RecordingSceneHost() { SetSceneHost(this); }
    ~RecordingSceneHost() override { SetSceneHost(nullptr); }
    void QueueRemoveFromActiveScene(ImageObject* object) override { removed.push_back(object); }
    bool HasActiveScreen() override { return activeScreen; }
    void InvalidateGoalLabels() override { ++invalidated; }
    void RefreshGoalLabels() override { ++refreshed; }

    std::vector<ImageObject*> removed;
    bool activeScreen = true;
    int invalidated = 0;
    int refreshed = 0;
};

class RecordingParticles : public EffectParticles
{
public:
    void Stop(bool drop) override { calls.push_back(drop ? "stop(drop)" : "stop"); }
    void Restart(int mode) override { calls.push_back("restart(" + std::to_string(mode) + ")"); }
    void FireAt(float x, float y) override { calls.push_back("fire(" + Pair(x, y) + ")"); }
    void MoveTo(float x, float y, bool) override { lastMove = Pair(x, y); ++moves; }
    void Step(float) override { ++steps; }
    void Render(Graphics*) override { ++renders; }
    int GetParticleCount() override { return live; }

    static std::string Pair(float x, float y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
    std::vector<std::string> calls;
    std::string lastMove;
    int moves = 0, steps = 0, renders = 0, live = 0;
};

class MapImages : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

} // namespace Brio::testing_objects
