// The registered scene host and the application size.
#include "game/objects/SceneHost.h"

#include "framework/app/BrioAppBase.h"

namespace Brio {

namespace {
SceneHost* gSceneHost = nullptr;
}

SceneHost* GetSceneHost() { return gSceneHost; }

void SetSceneHost(SceneHost* host) { gSceneHost = host; }

int AppWidth() { return gBrioAppBase ? gBrioAppBase->mWidth : 1024; }

int AppHeight() { return gBrioAppBase ? gBrioAppBase->mHeight : 768; }

} // namespace Brio
