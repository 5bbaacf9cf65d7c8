// The screen manager and its screen-loading thread.
#include "game/app/CSceneManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/app/commands/Console.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CustomerBridge.h"
#include "game/app/ScreenFactory.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"
#include "game/screen/TPSGameScreen.h"
#include "libCore/DialogsManager.h"
#include "libCore/scenes/AScene.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

namespace Brio {

namespace {

std::unique_ptr<CSceneManager> gSceneManager;
bool gSceneManagerReleased = false;

const wchar_t* const kLayerCommands[] = {L"screen_hide_layers", L"screen_show_layer", L"screen_hide_layer"};
// Where a chain of screens without a next one ends.
const wchar_t kDefaultNextScreen[] = L"ProgressMap";

std::wstring JoinArgs(const std::vector<std::wstring>& args, size_t from)
{
    std::wstring text;
    for (size_t i = from; i < args.size(); ++i)
        text += (i > from ? L"," : L"") + args[i];
    return text;
}

std::vector<std::wstring> SplitArgs(const std::wstring& text)
{
    CommandArgs parsed(L"load_screen", text);
    std::vector<std::wstring> args;
    for (size_t i = 0; i < parsed.GetArgCount(); ++i)
        args.push_back(parsed.GetArg(i));
    return args;
}

bool SameName(const std::wstring& a, const std::wstring& b) { return WStringToLower(a) == WStringToLower(b); }

} // namespace

CSceneManager* GetCSceneManager()
{
    if (!gSceneManager && !gSceneManagerReleased)
        gSceneManager = std::make_unique<CSceneManager>();
    return gSceneManager.get();
}

CSceneManager* FindCSceneManager() { return gSceneManager.get(); }

void ReleaseCSceneManager()
{
    if (gSceneManager)
        gSceneManager->Shutdown();
    gSceneManager.reset();
    gSceneManagerReleased = true;
}

void AllowCSceneManager() { gSceneManagerReleased = false; }

CSceneManager::CSceneManager() = default;

CSceneManager::~CSceneManager()
{
    Shutdown();
    GetCommandListener().UnregisterHandler(this);
}

void CSceneManager::RegisterCommands()
{
    CommandListener& listener = GetCommandListener();
    listener.RegisterCommand(L"load_screen", this, L"Loads the screen of a class name");
    listener.RegisterCommand(L"reload_screen", this, L"Loads the screen again");
    listener.RegisterCommand(L"show_screen", this, L"Shows the screen the loader made");
    listener.RegisterCommand(L"unload_screen", this, L"Drops the screen the loader could not make");
    for (const wchar_t* command : kLayerCommands)
        listener.RegisterCommand(command, this, command);
}

void CSceneManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (name == L"load_screen" || name == L"reload_screen")
        LoadScreen(SplitArgs(args));
    else if (name == L"show_screen" || name == L"unload_screen") {
        const std::wstring screen = CommandArgs(name, args).GetArgOrEmpty(0);
        switch (CheckLoad(name, screen)) {
        case LoadState::Ready:
            if (name == L"show_screen")
                ShowLoadedScreen(screen);
            else
                UnloadLoadedScreen(screen);
            break;
        case LoadState::Settling:
            // The loader has its answer and is queueing it: this command goes on once
            // it has, so the wait for the thread never meets a lock the thread wants.
            GetCommandListener().QueueCommands(name + L"(" + screen + L")");
            break;
        case LoadState::Nothing:
            break;
        }
    } else {
        Widget* target = mLayerTarget ? mLayerTarget() : mActive.get();
        if (auto* scene = dynamic_cast<AScene*>(target))
            scene->OnCommand(name, args);
    }
}

// ---- the active screen ----

void CSceneManager::AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer)
{
    if (mActive && object)
        mActive->AddObjectToScene(object, layer);
}

void CSceneManager::AddAllToActiveScene(const std::vector<std::pair<std::shared_ptr<ImageObject>, int>>& placements)
{
    if (mActive)
        mActive->AddObjectsToScene(placements);
}

void CSceneManager::QueueAddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer)
{
    if (mActive && object)
        mActive->QueueAddObject(object, layer);
}

bool CSceneManager::RemoveFromActiveScene(ImageObject* object)
{
    return mActive && object && mActive->RemoveObjectFromScene(object);
}

void CSceneManager::QueueRemoveFromActiveScene(ImageObject* object)
{
    if (mActive && object)
        mActive->QueueRemoveObject(object);
}

Screen* CSceneManager::FindScreen(const std::wstring& name) const
{
    if (name.empty() || (mActive && SameName(name, mActiveName)))
        return mActive.get();
    Screen* loading = mLoading;
    if (loading && SameName(name, loading->GetName()))
        return loading;
    return nullptr;
}

std::vector<WorkSpot> CSceneManager::GetScreenWorkSpots(const std::wstring& name)
{
    Screen* screen = FindScreen(name);
    return screen ? screen->GetWorkSpots() : std::vector<WorkSpot>();
}

void CSceneManager::SetSeatSpots(const std::wstring& screen, std::vector<WorkSpot> spots)
{
    std::lock_guard<std::mutex> guard(mJobLock);
    mSeatSpots[WStringToLower(screen)] = std::move(spots);
}

std::vector<WorkSpot> CSceneManager::GetScreenSeatSpots(const std::wstring& name)
{
    Screen* screen = FindScreen(name);
    if (!screen)
        return {};
    std::vector<WorkSpot> seats;
    bool handed = false;
    {
        std::lock_guard<std::mutex> guard(mJobLock);
        auto it = mSeatSpots.find(WStringToLower(screen->GetName()));
        if (it != mSeatSpots.end()) {
            seats = it->second;
            handed = true;
        }
    }
    if (!handed)
        seats = screen->GetWorkSpots();
    // A double customer's bubble stands on the layout's second position.
    const std::vector<IntPoint>& second = screen->GetSecondPositions();
    for (WorkSpot& seat : seats)
        if (seat.index >= 0 && static_cast<size_t>(seat.index) < second.size())
            seat.secondPosition = second[static_cast<size_t>(seat.index)];
    return seats;
}

std::map<std::wstring, std::vector<std::wstring>> CSceneManager::GetUpgrades()
{
    return mActive ? mActive->GetImprovementValues() : std::map<std::wstring, std::vector<std::wstring>>();
}

bool CSceneManager::IsTutorialActive() { return mActive && mActive->IsTutorialActive(); }

bool CSceneManager::HasTutorial() { return mActive && mActive->HasTutorial(); }

bool CSceneManager::IsClosing() { return mActive && mActive->IsPlaceClosed(); }

bool CSceneManager::OfferFoodToCustomers(std::shared_ptr<Food>& food, int index, bool& matched)
{
    matched = false;
    return mActive && CustomerBridge::OfferFood(food, index, matched);
}

std::shared_ptr<Product> CSceneManager::TakeHeldItem()
{
    return mActive ? GetCharacterManager().TakeHeldItem() : nullptr;
}

// ---- loading ----

void CSceneManager::Message(const std::wstring& text)
{
    platform::DebugOutput(WStringToString(text) + "\n");
    if (mMessage)
        mMessage(text);
    else
        platform::ShowMessageBox("Bakery", WStringToUtf8(text), platform::MessageBoxKind::Error);
}

void CSceneManager::Refuse(const std::wstring& text)
{
    if (Console* console = Console::Instance())
        console->Print(text);
    else
        platform::DebugOutput(WStringToString(text) + "\n");
}

CSceneManager::LoadState CSceneManager::CheckLoad(const std::wstring& command, const std::wstring& name)
{
    std::lock_guard<std::mutex> guard(mJobLock);
    const std::wstring quoted = L"\"" + name + L"\"";
    if (!mJob || !SameName(mJob->name, name)) {
        Refuse(command + L": no screen " + quoted + L" is loading; nothing was done.");
        return LoadState::Nothing;
    }
    if (!mJob->finished) {
        Refuse(command + L": the screen " + quoted + L" is still loading; nothing was done.");
        return LoadState::Nothing;
    }
    return mJob->queued ? LoadState::Ready : LoadState::Settling;
}

void CSceneManager::Notify(ScreenEvent event, Screen* screen)
{
    if (mHook)
        mHook(event, screen);
}

bool CSceneManager::LoadScreen(const std::vector<std::wstring>& requested)
{
    if (mCancel)
        return false;
    std::vector<std::wstring> args = requested;
    if (args.empty() || args[0].empty()) {
        // A chain whose next screen was left empty ends on the town map.
        args.assign(1, kDefaultNextScreen);
    }
    if (SameName(args[0], L"CutScene") && !GetScreenFactory().IsRegistered(L"CutScene")) {
        // "CutScene,folder,movie,next...": without a cut-scene screen the movie is passed
        // over and the chain goes on with its next screen.
        platform::DebugOutput("No cut-scene screen: the movie \"" + WStringToString(JoinArgs(args, 1)) +
            "\" is passed over\n");
        std::vector<std::wstring> next(args.size() > 3 ? args.begin() + 3 : args.end(), args.end());
        return LoadScreen(next);
    }
    if (IsLoading()) {
        // One switch at a time: the request waits behind the screen now loading.
        GetCommandListener().QueueCommands(L"load_screen(" + JoinArgs(args, 0) + L")");
        return false;
    }
    CommandListener& commands = GetCommandListener();
    commands.BeginDeferring();
    // Tables every scene load reads are built here, never first on the thread.
    AScene::PrepareSharedTables();
    // A cut scene is a way through, never a way back: the screen before it stays.
    if (mActive && !SameName(mActiveName, L"CutScene"))
        mPreviousArgs = mActiveArgs;
    RetireActiveScreen();
    Notify(ScreenEvent::Leaving, nullptr);
    if (mDialogs) {
        // The dialog widgets leave the tree here, on the main thread.
        mDialogs->HideAllDialogs();
        mDialogs->RemoveAllDialogs();
    }
    auto job = std::make_shared<Job>();
    job->args = args;
    job->name = args[0];
    job->returning = mReturning;
    mReturning = false;
    mJob = job;
    // The day's customers go here, between frames; the loop leaves the customer lists to
    // the loader until it has ended (JoinLoader).
    CustomerBridge::StopAndClear();
    CustomerBridge::HoldFrames(true);
    mThread = std::thread([this, job] { ScreenLoaderThread(job); });
    return true;
}

void CSceneManager::RetireActiveScreen()
{
    if (!mActive)
        return;
    ScopedCriticalSection guard(*mAppLock);
    Screen* screen = mActive.get();
    screen->StoreProgress();
    if (mHost)
        mHost->SetActiveScreen(nullptr);
    if (mWidgetManager && mWidgetManager->HasWidget(screen)) {
        screen->Deactivate();
        mWidgetManager->RemoveWidget(screen);
    }
    screen->ClearScreenContent();
    // Her tasks and what she holds belong to the screen that goes; the next play
    // screen loads her anew.
    CharacterManager& characters = GetCharacterManager();
    characters.StopAll();
    characters.Reset();
    {
        std::lock_guard<std::mutex> seats(mJobLock);
        mSeatSpots.erase(WStringToLower(mActiveName));
    }
    mActive.reset();
    mActiveName.clear();
    mActiveArgs.clear();
}

void CSceneManager::ScreenLoaderThread(std::shared_ptr<Job> job)
{
    bool ok = false;
    std::unique_ptr<Screen> screen;
    {
        ScopedCriticalSection app(*mAppLock);
        ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
        if (resources)
            resources->mLoadLock.Enter();
        // The game is saved before every switch; with no player there is nothing to keep,
        // and an empty document must never replace a save file.
        PlayerManager* players = GetPlayerManager();
        if (players && !players->HasNoPlayers())
            players->SaveGame();
        if (!mCancel) {
            screen = GetScreenFactory().Create(job->name);
            screen->parameters = job->args;
            mLoading = screen.get();
            ok = LoadStep(*job, *screen);
            mLoading = nullptr;
        }
        if (resources) {
            resources->ResetError();
            resources->mLoadLock.Leave();
        }
    }
    {
        std::lock_guard<std::mutex> guard(mJobLock);
        mLoaded = std::move(screen);
        mLoadedOk = ok;
        job->finished = true;
    }
    FinishScreenLoad(*job, ok);
    job->queued = true;
}

bool CSceneManager::LoadStep(Job& job, Screen& screen)
{
    // The screen's own files first: its scene names their pictures. A plain screen of
    // a front-end scene may have none.
    if (!screen.LoadScreenResources("")) {
        if (!screen.IsPlainScreen()) {
            job.error = "its files do not load: " + screen.GetLastError();
            // The resource manager names the picture or font that failed.
            ResourceManager* resources = gBrioAppBase ? gBrioAppBase->mResourceManager.get() : nullptr;
            if (resources && resources->HadError() && !resources->GetErrorText().empty())
                job.error += " (" + resources->GetErrorText() + ")";
            return false;
        }
        platform::DebugOutput("Screen \"" + WStringToString(job.name) + "\" has no files of its own: " +
            screen.GetLastError() + "\n");
    }
    if (mCancel)
        return false;
    // A screen class names its own scene; a plain screen's is the one of its name.
    const std::wstring scenePath = SceneFilePath(screen.GetName());
    if (!screen.LoadFromFile(scenePath)) {
        job.error = "its scene file \"" + WStringToString(scenePath) + "\" is missing or malformed";
        return false;
    }
    if (mCancel)
        return false;
    screen.InitScreen();
    if (mCancel)
        return false;
    // A play screen that refuses its day (no heroine, no interior) is a failed load.
    if (auto* play = dynamic_cast<TPSGameScreen*>(&screen); play && play->IsDayRefused()) {
        job.error = "its day is refused: " + screen.GetLastError();
        return false;
    }
    LoadDialogs(screen);
    return !mCancel;
}

void CSceneManager::LoadDialogs(Screen& screen)
{
    // The common dialogs and the screen's own; a missing file is named in the log and
    // the screen goes on without its dialogs.
    if (mDialogs)
        mDialogs->LoadSceneDialogs(screen.GetName());
}

void CSceneManager::FinishScreenLoad(const Job& job, bool ok)
{
    CommandListener& commands = GetCommandListener();
    commands.EndDeferring();
    if (mCancel)
        return;
    commands.QueueCommands(std::wstring(ok ? L"show_screen(" : L"unload_screen(") + job.name + L")");
}

void CSceneManager::JoinLoader()
{
    if (mThread.joinable() && mThread.get_id() != std::this_thread::get_id()) {
        mThread.join();
        CustomerBridge::HoldFrames(false);
    }
}

void CSceneManager::ShowLoadedScreen(const std::wstring& name)
{
    JoinLoader();
    std::unique_ptr<Screen> screen;
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> guard(mJobLock);
        if (!mLoaded || !mLoadedOk || !mJob || !SameName(mJob->name, name))
            return;
        screen = std::move(mLoaded);
        job = std::move(mJob);
    }
    ScopedCriticalSection app(*mAppLock);
    mActive = std::move(screen);
    mActiveName = mActive->GetName();
    mActiveArgs = job ? job->args : std::vector<std::wstring>{name};
    if (mHost)
        mHost->SetActiveScreen(mActive.get());
    if (mWidgetManager) {
        mWidgetManager->AddWidget(mActive.get());
        mActive->OnLoad(std::wstring());
        mActive->Activate(mWidgetManager);
        mActive->MarkDirty();
    }
    Notify(ScreenEvent::Shown, mActive.get());
}

void CSceneManager::UnloadLoadedScreen(const std::wstring& name)
{
    JoinLoader();
    std::shared_ptr<Job> job;
    std::unique_ptr<Screen> dropped;
    {
        std::lock_guard<std::mutex> guard(mJobLock);
        if (mJob && !SameName(mJob->name, name))
            return;
        dropped = std::move(mLoaded);
        job = std::move(mJob);
        if (dropped)
            mSeatSpots.erase(WStringToLower(dropped->GetName()));
    }
    if (dropped) {
        // What its initialisation placed (stations, the heroine) goes with it.
        ScopedCriticalSection app(*mAppLock);
        dropped->ClearScreenContent();
        CharacterManager& characters = GetCharacterManager();
        characters.StopAll();
        characters.Reset();
        dropped.reset();
    }
    const std::wstring why = job ? StringToWString(job->error) : std::wstring();
    std::vector<std::wstring> way = mPreviousArgs;
    if (!mFallback.empty() && !SameName(name, mFallback))
        way.assign(1, mFallback);
    const bool back = job && !job->returning && !way.empty();
    Message(L"The screen \"" + name + L"\" could not be loaded" + (why.empty() ? L"" : L": " + why) +
        (back ? L". The game goes back to \"" + way[0] + L"\"." : L"."));
    if (back) {
        mReturning = true;
        std::vector<std::wstring> previous = way;
        mPreviousArgs.clear();
        if (LoadScreen(previous))
            return;
        mReturning = false;
    }
    Notify(ScreenEvent::None, nullptr);
}

void CSceneManager::Shutdown()
{
    if (mShutDown)
        return;
    mShutDown = true;
    mCancel = true;
    JoinLoader();
    {
        std::lock_guard<std::mutex> guard(mJobLock);
        mLoaded.reset();
        mJob.reset();
    }
    RetireActiveScreen();
    if (mWidgetManager && mWidgetManager->HasWidget(this))
        mWidgetManager->RemoveWidget(this);
}

} // namespace Brio
