#pragma once
// A switcher between named scenes, driven by commands, that can cover a switch with a
// scene-change widget. The game switches its screens with its own screen manager;
// this one serves tools and small programs built on the library. Depends on AScene
// and ASceneChange.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class AScene;
class ASceneChange;
class BrioAppBase;

class SceneManager : public CommandHandler, public singleton<SceneManager>
{
public:
    SceneManager();
    ~SceneManager() override;

    // "goto_next_scene", "deactivate_scene", "load_scene", "unload_scene",
    // "goto_prev_scene" and "add_scene_to_document".
    void RegisterCommands();
    void OnCommand(const std::wstring& name, const std::wstring& args) override;

    void SetApp(BrioAppBase* app) { mApp = app; }
    // Takes the scene; a scene of a name already present is refused (false, logged).
    bool AddScene(std::unique_ptr<AScene> scene);
    AScene* GetScene(const std::wstring& name) const;
    AScene* GetCurrentScene() const { return mCurrent; }
    ASceneChange* GetChange() const { return mChange.get(); }
    void AllowDocument(bool allow) { mUseDocument = allow; }
    const TiXmlDocument& GetDocument() const { return mDocument; }

    // The change widget that finished is deleted at the next switch or here.
    void ReleaseFinishedChange();

protected:
    // Into the application's widget manager, then the scene's own activation (focus,
    // start or kept dialogs, "Activate", view at its viewport).
    virtual void ActivateScene(AScene& scene);
    // The scene's own deactivation, its dialogs closed, then out of the manager.
    virtual void DeactivateScene(AScene& scene);
    void GotoScene(const std::wstring& name, bool unloadOld, const std::wstring& change);
    bool IsShown(const AScene& scene) const;

    std::vector<std::unique_ptr<AScene>> mScenes;
    AScene* mCurrent = nullptr;
    AScene* mPrevious = nullptr;
    TiXmlDocument mDocument;
    bool mUseDocument = false;
    BrioAppBase* mApp = nullptr;
    std::unique_ptr<ASceneChange> mChange;
};

} // namespace Brio
