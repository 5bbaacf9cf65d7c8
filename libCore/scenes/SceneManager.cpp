// The scene switcher's commands and the switch itself.
#include "libCore/scenes/SceneManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/ASceneChange.h"

namespace Brio {

SceneManager::SceneManager() : mApp(gBrioAppBase) {}

SceneManager::~SceneManager()
{
    GetCommandListener().UnregisterHandler(this);
    mChange.reset();
    for (auto& scene : mScenes)
        if (IsShown(*scene) && mApp && mApp->mWidgetManager)
            mApp->mWidgetManager->RemoveWidget(scene.get());
}

void SceneManager::RegisterCommands()
{
    CommandListener& commands = GetCommandListener();
    commands.RegisterCommand(L"goto_next_scene", this, L"goto_next_scene(scene_name, unload_old_scene, efx_name)");
    commands.RegisterCommand(L"deactivate_scene", this, L"deactivate_scene(scene_name)");
    commands.RegisterCommand(L"load_scene", this, L"load_scene(scene_name, file_name)");
    commands.RegisterCommand(L"unload_scene", this, L"unload_scene(scene_name)");
    commands.RegisterCommand(L"goto_prev_scene", this);
    commands.RegisterCommand(L"add_scene_to_document", this, L"add_scene_to_document(file_name, scene_name)");
}

bool SceneManager::AddScene(std::unique_ptr<AScene> scene)
{
    if (!scene)
        return false;
    if (GetScene(scene->GetName())) {
        OutputDebugStrF(L"SceneManager: a scene \"%s\" is already kept; the new one is refused\n",
            scene->GetName().c_str());
        return false;
    }
    mScenes.push_back(std::move(scene));
    return true;
}

AScene* SceneManager::GetScene(const std::wstring& name) const
{
    for (const auto& scene : mScenes)
        if (scene->GetName() == name)
            return scene.get();
    return nullptr;
}

bool SceneManager::IsShown(const AScene& scene) const
{
    return scene.IsInManager();
}

void SceneManager::ActivateScene(AScene& scene)
{
    WidgetManager* manager = mApp ? mApp->mWidgetManager.get() : nullptr;
    if (manager && !manager->HasWidget(&scene))
        manager->AddWidget(&scene);
    scene.Activate(manager);
}

void SceneManager::DeactivateScene(AScene& scene)
{
    if (!IsShown(scene))
        return;
    scene.Deactivate();
    scene.CloseDialogs();
    if (mApp && mApp->mWidgetManager && mApp->mWidgetManager->HasWidget(&scene))
        mApp->mWidgetManager->RemoveWidget(&scene);
}

void SceneManager::ReleaseFinishedChange()
{
    if (mChange && mChange->IsFinished())
        mChange.reset();
}

void SceneManager::GotoScene(const std::wstring& name, bool unloadOld, const std::wstring& change)
{
    AScene* next = GetScene(name);
    if (!next || IsShown(*next))
        return;
    ReleaseFinishedChange();
    if (mChange) // a change still playing ends now, before the next one takes over
        mChange->Finish();
    mChange.reset();
    next->LoadDeferredLayers();
    AScene* old = mCurrent;
    if (!change.empty())
        mChange = CreateSceneChange(change, mApp, old, next);
    if (old) {
        DeactivateScene(*old);
        if (unloadOld && old->IsLoaded())
            old->OnUnload();
        old->UnloadDeferredLayers();
    }
    mPrevious = old;
    mCurrent = next;
    ActivateScene(*next);
    if (mChange)
        mChange->Begin();
}

void SceneManager::OnCommand(const std::wstring& name, const std::wstring& argumentText)
{
    const CommandArgs args(name, argumentText);
    CommandListener& commands = GetCommandListener();
    if (args.IsCommand(L"goto_next_scene")) {
        GotoScene(args.GetArgOrEmpty(0), args.GetArgBoolOr(1, false), args.GetArgOrEmpty(2));
    } else if (args.IsCommand(L"goto_prev_scene")) {
        if (mPrevious)
            commands.ExecuteCommands(L"goto_next_scene(" + mPrevious->GetName() + L")");
    } else if (args.IsCommand(L"deactivate_scene")) {
        if (AScene* scene = GetScene(args.GetArgOrEmpty(0)); scene && IsShown(*scene)) {
            DeactivateScene(*scene);
            scene->UnloadDeferredLayers();
        }
    } else if (args.IsCommand(L"load_scene")) {
        if (AScene* scene = GetScene(args.GetArgOrEmpty(0))) {
            if (IsShown(*scene))
                commands.ExecuteCommands(L"deactivate_scene(" + scene->GetName() + L")");
            if (scene->IsLoaded())
                commands.ExecuteCommands(L"unload_scene(" + scene->GetName() + L")");
            scene->OnLoad(args.GetArgOrEmpty(1));
        }
    } else if (args.IsCommand(L"unload_scene")) {
        if (AScene* scene = GetScene(args.GetArgOrEmpty(0)); scene && !IsShown(*scene) && scene->IsLoaded())
            scene->OnUnload();
    } else if (args.IsCommand(L"add_scene_to_document")) {
        const std::wstring file = args.GetArgOrEmpty(0), scene = args.GetArgOrEmpty(1);
        if (!mUseDocument || scene.empty())
            return;
        TiXmlElement element(WStringToString(scene).c_str());
        element.InsertEndChild(TiXmlText(WStringToString(file).c_str()));
        mDocument.InsertEndChild(element);
    }
}

} // namespace Brio
