#include "game/app/GameApp.h"

#include <limits>

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/Console.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/window/WindowMessage.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/resources/CResourceManager.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/MusicInterface.h"

#include "game/app/CSceneManager.h"
#include "game/app/ConsoleLeaveQuestion.h"
#include "game/app/CustomerBridge.h"
#include "game/app/GameEquipmentHost.h"
#include "game/screen/CharacterManager.h"
#include "game/app/GameHosts.h"
#include "game/app/screens/SaveSlots.h"
#include "game/app/screens/ShopProgress.h"
#include "game/app/OptionsMng.h"
#include "game/app/ProductRecord.h"
#include "game/app/ScreenFactory.h"
#include "game/app/StartView.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"
#include "game/progress/TutorialManager.h"
#include "game/objects/ScreenFader.h"
#include "game/screen/Screen.h"
#include "game/screen/TPSGameScreen.h"
#include "game/objects/MouseMoveEffect.h"
#include "game/app/GameSparkleSource.h"
#include "particles/ParticleTemplateTable.h"
#include "particles/TParticles.h"
#include "libCore/TextManager.h"
#include "game/objects/TextHost.h"
#include "libCore/Xml/XmlDocument.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/DialogsManager.h"
#include "libCore/GUIDialog.h"
#include "libCore/controls/GUICheckbox.h"
#include "libCore/controls/GUIList.h"
#include "libCore/controls/GUISlider.h"
#include "libCore/scenes/AScene.h"
#include "libCore/scenes/LoadingAnimation.h"
#include "libCore/scenes/MeshFrame.h"
#include "game/app/ImageObjectAnimation.h"
#include "framework/app/commands/CommandListener.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/paths/Paths.h"
#include "platform/window/Window.h"
#include "platform/system/DebugOutput.h"
#include "platform/time/Time.h"

namespace Brio {

namespace {

const char kStudioName[] = "Brio";
const char kProductName[] = "Bakery";
const char kMainManifest[] = "Data\\Properties\\resources.xml";
// The main menu's own manifest: its pictures join the group the loading thread loads.
const char kMainMenuManifest[] = "Data\\Resources\\Screens\\MainMenu\\resources.xml";
const char* const kLoadingThreadGroups[] = {"Game", "MainMenu", "Objects", "Loading"};

// A placeholder for the start screen: the start background from the "Init" group,
// and the title once the loading thread has brought it in.
class StartPicture : public Widget
{
public:
    explicit StartPicture(ResourceManager* resources) : mResources(resources) {}

    void Update() override
    {
        if (!mTitle && (mTitle = mResources->GetImageRef("IMAGE_TITLE")))
            MarkDirty();
    }

    void Draw(Graphics* g) override
    {
        if (SharedImageRef background = mResources->GetImageRef("IMAGE_START_BACKGROUND"))
            g->DrawImage(background.get(), 0, 0);
        if (mTitle)
            g->DrawImage(mTitle.get(), (mWidth - mTitle->GetWidth()) / 2, 120);
    }

private:
    ResourceManager* mResources;
    SharedImageRef mTitle;
};

const wchar_t kDemoScene[] = L"DemoMenu";
// The game's own notice, in the dialog file every screen loads.
const wchar_t kNoticeDialog[] = L"NoticeDialog";
// The menus' options dialog and the one a day's pause menu opens: the same controls.
const wchar_t* const kOptionsDialogs[] = {L"OptionsDialog", L"MenuOption"};
// The replayed loading animation plays this many updates before it is told to finish.
constexpr int kReplayLoadingUpdates = 250;
// A replay that has not come back to idle by then is taken away all the same.
constexpr int kReplayLimitUpdates = kReplayLoadingUpdates + 2000;
const wchar_t* const kDemoCommandNames[] = {L"show_start_view", L"show_demo_menu", L"replay_loading",
    L"options_show", L"options_music_volume", L"options_sound_volume", L"options_mute"};
const wchar_t* const kAppCommandNames[] = {L"exit_dialog", L"exit_game", L"request_quit_game_on",
    L"request_quit_game_off"};

using StartupStep = GameApp::StartupStep;
// The game's start-up order: the framework's own start comes first (the base's
// initialisation), then these.
const StartupStep kStartupOrder[] = {StartupStep::Strings, StartupStep::Manifest, StartupStep::Cursors,
    StartupStep::Particles, StartupStep::SaveSlots, StartupStep::Tutorials, StartupStep::CommandRegistry,
    StartupStep::ScreenManager, StartupStep::Equipment, StartupStep::Behaviours, StartupStep::Players,
    StartupStep::Levels, StartupStep::Characters, StartupStep::Customers, StartupStep::Trophies,
    StartupStep::Products, StartupStep::TitleScreen, StartupStep::StartScreen};

// The application's cursor numbers and their images.
const std::pair<int, const char*> kCursorTable[] = {{0, "IMAGE_CURSOR_MAIN"}, {1, "IMAGE_CURSOR_HAND"},
    {2, "IMAGE_CURSOR_GRAB"}, {12, "IMAGE_CURSOR_PRES"}, {3, "IMAGE_CURSOR_TEXT"}};
} // namespace

// "exit_dialog", "exit_game" and the quit request, registered at start-up.
class GameApp::AppCommands : public CommandHandler
{
public:
    explicit AppCommands(GameApp& app) : mApp(app)
    {
        for (const wchar_t* name : kAppCommandNames)
            GetCommandListener().RegisterCommand(name, this, name);
    }
    ~AppCommands() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        if (name == L"exit_dialog") {
            CommandArgs parsed(name, args);
            if (!parsed.HasNoArgs())
                mApp.ExitDialog(parsed.GetArg(0));
        } else if (name == L"exit_game")
            mApp.ExitGame();
        else if (name == L"request_quit_game_on")
            mApp.mQuitRequested = true;
        else if (name == L"request_quit_game_off")
            mApp.mQuitRequested = false;
    }

private:
    GameApp& mApp;
};

// The demo's commands: between the demo menu and the start view, the loading replay
// and the options dialog.
class GameApp::DemoCommands : public CommandHandler
{
public:
    explicit DemoCommands(GameApp& app) : mApp(app)
    {
        for (const wchar_t* name : kDemoCommandNames)
            GetCommandListener().RegisterCommand(name, this, name);
    }
    ~DemoCommands() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        if (name == L"show_start_view")
            mApp.ShowStartView();
        else if (name == L"show_demo_menu")
            mApp.ShowDemoMenu();
        else if (name == L"replay_loading")
            mApp.ReplayLoading();
        else if (name == L"options_show")
            mApp.ShowOptions();
        else if (name == L"options_music_volume" || name == L"options_sound_volume")
            mApp.ApplyOptionVolume(name == L"options_music_volume");
        else if (name == L"options_mute")
            mApp.SetOptionsMute(CommandArgs(name, args).GetArgBoolOr(0, false));
    }

private:
    GameApp& mApp;
};

GameApp::GameApp()
{
    mWidth = 1024;
    mHeight = 768;
    mVSyncUpdates = true;
    mAllowScreenSaver = false;
    mMusicVolume = 0.5;
    mSfxVolume = 0.5;
    // Known before the configuration is read: the archives and the user's settings
    // are opened under this key.
    mRegKey = std::string(kStudioName) + "\\" + kProductName;
    SetScaleFromPresentation();
    AllowCSceneManager();
    AllowOptionsMng();
    // The game's manager takes the framework's place before the base's initialisation
    // would make one.
    mResourceManager = std::make_unique<CResourceManager>(this);
    mHosts = std::make_unique<GameHosts>(*this);
    mHosts->InstallApplication();
}

GameApp::~GameApp()
{
    // The loading thread works on the resources; it ends before anything goes.
    RequestShutdown();
    WaitForLoadingThread();
    // The player manager outlives the application: its messages no longer come here.
    if (mSingletonsStarted)
        GetPlayerManager()->SetMessageSink(nullptr);
    ReleaseGameSingletons();
    if (mLoadingAnimation && mWidgetManager && mWidgetManager->HasWidget(mLoadingAnimation.get()))
        mWidgetManager->RemoveWidget(mLoadingAnimation.get());
    mLoadingAnimation.reset();
    // The scene gives its dialogs back while the dialogs manager still holds them.
    mDemoCommands.reset();
    if (mDemoScene) {
        mWidgetManager->RemoveWidget(mDemoScene.get());
        mDemoScene.reset();
    }
    mDialogs.reset();
    if (mBackControls)
        mWidgetManager->RemoveWidget(mBackControls.get());
    if (mStartView) {
        mWidgetManager->RemoveWidget(mStartView.get());
        mStartView.reset();
    }
    RemoveMouseMoveEffect();
    mHosts->UninstallAll();
    mParticleTemplates.reset();
    TParticles::StopEngine();
    if (mDemoControls)
        mWidgetManager->RemoveWidget(mDemoControls.get());
    if (mStartPicture)
        mWidgetManager->RemoveWidget(mStartPicture.get());
    // The interface goes with the application base; the sound manager outlives it.
    CSoundManager* sounds = CSoundManager::gSoundManager;
    if (sounds && mMusicInterface && sounds->GetMusicInterface() == mMusicInterface.get())
        sounds->SetMusicInterface(nullptr);
    // Last of the game's own: every handler has let go of its names by now.
    GetCommandListener().Shutdown();
}

void GameApp::LoadConfig()
{
    ProductRecord& record = GetProductRecord();
    record = ProductRecord();
    record.Load();
    mCompanyName = kStudioName;
    mProductName = record.productName;
    // The version the labels and the crash report show.
    mProductVersion = record.version;
    mTitle = record.title;
    mRegKey = record.registryKey.empty() ? std::string(kStudioName) + "\\" + record.productName : record.registryKey;
}

bool GameApp::DebugKeyDownEx(int key, bool ctrl, bool alt)
{
    // Ctrl + the key left of 1 opens and closes the developer console.
    if (ctrl && !alt && key == static_cast<int>(platform::kVkOem3)) {
        Console& console = Console::GetInstance();
        console.mActiveScreen = [this] { return GetActiveScreen(); };
        if (!mConsoleQuestion)
            mConsoleQuestion = std::make_unique<ConsoleLeaveQuestion>([this] { return mDialogs.get(); }, [] {
                CSceneManager* screens = FindCSceneManager();
                return screens && dynamic_cast<TPSGameScreen*>(screens->GetActiveScreen()) != nullptr;
            });
        console.mMayRun = [question = mConsoleQuestion.get()](const std::wstring& line) {
            return question->MayRun(line);
        };
        if (console.mVisible && console.mWidgetManager)
            console.Hide();
        else
            console.Show();
        return true;
    }
    return BrioAppBase::DebugKeyDownEx(key, ctrl, alt);
}

void GameApp::ShutdownHook()
{
    // The console, the command registry and the screen manager leave the widget tree
    // before the tree goes; the console outlives the application, so its text images go
    // now, while the display they belong to is still there.
    if (Console* console = Console::Instance()) {
        if (mWidgetManager->HasWidget(console))
            mWidgetManager->RemoveWidget(console);
        console->ReleaseWidgets();
        // Its hooks reach into this application.
        console->mMayRun = nullptr;
        console->mActiveScreen = nullptr;
    }
    if (mWidgetManager->HasWidget(&GetCommandListener()))
        mWidgetManager->RemoveWidget(&GetCommandListener());
    if (CSceneManager* screens = FindCSceneManager(); screens && mWidgetManager->HasWidget(screens))
        mWidgetManager->RemoveWidget(screens);
    // A screen still loading is cancelled before anything it may reach goes.
    if (CSceneManager* screens = FindCSceneManager())
        screens->Shutdown();
    HideFrontScreen();
    mStartScreen.reset();
    mTitleScreen.reset();
    if (PlayerManager* players = GetPlayerManager(); mSingletonsStarted && players && !players->HasNoPlayers())
        players->SaveGame();
    // The loop is over: what was not shown stays in the log alone. No box may hold a
    // process that is ending.
    DropNotices(mSessionEnding ? "the game is ending" : "the game has closed");
    if (mSingletonsStarted)
        GetPlayerManager()->SetMessageSink(nullptr);
    // The loading thread fills singletons (the trophy catalogue among them): it ends
    // before they go.
    WaitForLoadingThread();
    ReleaseGameSingletons();
    BrioAppBase::ShutdownHook();
}

void GameApp::LoadSettingsFromRegistry()
{
    BrioAppBase::LoadSettingsFromRegistry();
    // Until the player has chosen, 3D is used when the capability test finds no fault.
    int is3D = 0;
    if (!RegistryReadInteger("Is3D", &is3D))
        mAutoEnable3D = true;
    if (OptionsMng* options = GetOptionsMng()) {
        OptionSet set = options->Applied();
        bool relaxed = false;
        if (RegistryReadBoolean("RelaxedMode", &relaxed))
            set.relaxed = relaxed;
        set.musicVolume = mMusicVolume;
        set.sfxVolume = mSfxVolume;
        set.muted = IsMuted();
        set.windowed = mIsWindowed;
        set.customCursors = mCustomCursorsEnabled;
        options->SetLoaded(set);
    }
}

void GameApp::SaveSettingsToRegistry()
{
    BrioAppBase::SaveSettingsToRegistry();
    // Read and erased by the next start's window creation.
    if (mDDInterface)
        RegistryWriteInteger("Is3D", Is3D() ? 1 : 0);
    if (OptionsMng* options = GetOptionsMng())
        RegistryWriteBoolean("RelaxedMode", options->Applied().relaxed);
}

bool GameApp::Is3D() const { return mDDInterface && mDDInterface->mIs3D; }

const char* GameApp::StartupStepName(StartupStep step)
{
    static const char* const names[] = {"strings", "manifest", "cursors", "particles", "save slots", "tutorials",
        "command registry", "screen manager", "equipment", "behaviours", "players", "levels", "characters",
        "customers", "trophies", "products", "title screen", "start screen"};
    const size_t index = static_cast<size_t>(step);
    return index < sizeof names / sizeof names[0] ? names[index] : "?";
}

void GameApp::InitializeApplication()
{
    BrioAppBase::InitializeApplication();
    if (mShutdown || !mInitialized)
        return;
    for (StartupStep step : kStartupOrder) {
        // The singletons count as started from the first of them, so the close step
        // releases whatever part of them a failed start made.
        if (step == StartupStep::Tutorials)
            mSingletonsStarted = true;
        if (!RunStartupStep(step))
            return;
    }

    // The welcome: a chime and the start music, through the aliases the "Init" group
    // handed to the sound manager.
    CSoundManager& sounds = GetCSoundManager();
    sounds.PlaySound("SOUND_CUSTOMER_GIVEMENU", false);
    sounds.PlaySound("MUSIC_START", false);
}

bool GameApp::RunStartupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::Strings:
        TextManager::Get().Load(std::string("Data/Resources/Strings.xml"));
        mHosts->InstallTexts();
        return true;
    case StartupStep::Manifest:
        if (!mResourceManager->ParseResourceManifest(kMainManifest) || !mResourceManager->LoadResources("Init")) {
            ShowResourceError(true);
            return false;
        }
        // What the play screens name in code must be in the start-up group: said here,
        // not found out when an amount of money floats up without its text.
        for (const std::string& id : Screen::NamedFonts())
            if (!mResourceManager->GetFontResource(id))
                platform::DebugOutput("Error: the font \"" + id + "\" the play screens use is in no start-up resource\n");
        for (const std::string& id : Screen::NamedImages())
            if (!mResourceManager->GetImageRef(id))
                platform::DebugOutput("Error: the image \"" + id + "\" the play screens use is in no start-up resource\n");
        for (const std::string& id : Screen::NamedSounds())
            if (!CSoundManager::gSoundManager || !CSoundManager::gSoundManager->HasSound(id))
                platform::DebugOutput("Error: the sound \"" + id + "\" the game plays is in no start-up sound list\n");
        if (!mResourceManager->ParseResourceManifest(kMainMenuManifest)) {
            platform::DebugOutput(std::string(kMainMenuManifest) + ": " + mResourceManager->GetErrorText() + "\n");
            mResourceManager->ResetError();
        }
        mNumLoadingThreadTasks = 0;
        for (const char* group : kLoadingThreadGroups)
            mNumLoadingThreadTasks += mResourceManager->CountGroupResources(group);
        return true;
    case StartupStep::Cursors:
        for (const auto& [number, id] : kCursorTable)
            if (SharedImageRef cursor = mResourceManager->GetImageRef(id))
                SetCursorImage(number, cursor.get());
        return true;
    case StartupStep::Particles:
        mHosts->InstallParticles();
        SetParticlesEnabled(mParticlesEnabled);
        return true;
    case StartupStep::SaveSlots: {
        const ProductRecord& record = GetProductRecord();
        SaveSettings settings;
        settings.savePath = record.savePath;
        settings.fileName = record.saveFile;
        settings.plain = record.plainSave;
        GetPlayerManager()->SetSaveSettings(settings);
        GetPlayerManager()->SetMessageSink(
            [this](const std::string& title, const std::string& text) { QueueNotice(title, text); });
        GetPlayerManager()->LoadGame();
        return true;
    }
    case StartupStep::Tutorials:
        // Made for an earlier application, it joins this one's widgets for its timers.
        GetTutorialManager()->Attach(mWidgetManager.get());
        GetTutorialManager()->Load(TutorialManager::kDescriptionPath);
        return true;
    case StartupStep::CommandRegistry: {
        // The registry's queue runs in its widget's update; a registry made for an
        // earlier application joins this one's tree.
        CommandListener& listener = GetCommandListener();
        listener.Resume();
        if (!mWidgetManager->HasWidget(&listener))
            mWidgetManager->AddWidget(&listener);
        mAppCommands = std::make_unique<AppCommands>(*this);
        if (OptionsMng* options = GetOptionsMng()) {
            options->RegisterCommands();
            options->SetSaver([this] { SaveSettingsToRegistry(); });
            options->SetPrepareHook([this] { ShowOptions(); });
        }
        return true;
    }
    case StartupStep::ScreenManager: {
        mDialogs = std::make_unique<DialogsManager>();
        CSceneManager* screens = GetCSceneManager();
        screens->SetWidgetManager(mWidgetManager.get());
        screens->SetAppLock(&mAppLock);
        screens->SetDialogs(mDialogs.get());
        screens->SetLayerTarget([this] { return GetActiveScreen(); });
        screens->SetScreenHook([this](CSceneManager::ScreenEvent event, Screen* screen) {
            OnScreenEvent(static_cast<int>(event), screen);
        });
        screens->RegisterCommands();
        mWidgetManager->AddWidget(screens);
        mHosts->InstallScreens(*screens);
        screens->SetActiveScreenHost(&mHosts->Screens());
        return true;
    }
    case StartupStep::Equipment:
        // Made here; its templates name foods, so a screen reads them once the food
        // catalogue is in, with the level's own equipment.
        GetEquipmentManager();
        mHosts->InstallEquipment();
        return true;
    case StartupStep::Behaviours:
        mHosts->InstallBehaviours();
        return true;
    case StartupStep::Players:
        GetPlayerManager()->Init();
        mHosts->InstallPlayers();
        return true;
    case StartupStep::Levels:
        GetLevelManager()->Init();
        return true;
    case StartupStep::Characters:
        // Built here so that its commands are served; the play screen loads the heroine.
        // What her decoration station paints is read once for the session.
        GetCharacterManager();
        GetCommandListener().ExecuteCommands(L"load_special_decorations;load_special_decorations_templates", nullptr);
        return true;
    case StartupStep::Customers:
        CustomerBridge::LoadAll();
        return true;
    case StartupStep::Trophies:
        GetTrophyManager()->RegisterCommands();
        return true;
    case StartupStep::Products:
        // The catalogues are read with their pictures, where they are first shown.
        GetFoodManager();
        GetProductManager();
        return true;
    case StartupStep::TitleScreen:
        if (!mDemoStart) {
            LoadSharedControls();
            mTitleScreen = LoadFrontScreen(L"Title");
            return true;
        }
        mStartPicture = std::make_unique<StartPicture>(mResourceManager.get());
        mStartPicture->Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(mStartPicture.get());
        mStartPicture->MarkDirty();
        ShowDemoControls();
        return true;
    case StartupStep::StartScreen:
        if (mDemoStart) {
            LoadDemoScene();
            return true;
        }
        // The options dialog's commands serve the front end's dialog too.
        mDemoCommands = std::make_unique<DemoCommands>(*this);
        // A screen that cannot load leads back to the main menu.
        GetCSceneManager()->SetFallbackScreen(L"MainMenu");
        mStartScreen = LoadFrontScreen(L"Start");
        ShowFrontScreen(mStartScreen ? mStartScreen.get() : mTitleScreen.get());
        return true;
    }
    return true;
}

void GameApp::ReleaseStartupStep(StartupStep step)
{
    switch (step) {
    case StartupStep::Trophies:
        if (TrophyManager* trophies = GetTrophyManager()) {
            GetCommandListener().UnregisterHandler(trophies);
            trophies->Clear();
        }
        break;
    case StartupStep::Customers:
        CustomerBridge::ClearAll();
        break;
    case StartupStep::Characters: {
        // Her tasks name stations and customers, which go after her.
        CharacterManager& characters = GetCharacterManager();
        characters.StopAll();
        characters.Reset();
        break;
    }
    case StartupStep::Levels:
        GetCommandListener().UnregisterHandler(GetLevelManager());
        break;
    case StartupStep::Players:
        GetCommandListener().UnregisterHandler(GetPlayerManager());
        break;
    case StartupStep::Equipment:
        GetEquipmentManager().ClearEquipmentList();
        GetEquipmentManager().ClearTemplates();
        break;
    case StartupStep::ScreenManager:
        ReleaseCSceneManager();
        // The hosts of the managers go once the managers have let them go.
        mHosts->ReleaseManagerHosts();
        break;
    case StartupStep::CommandRegistry:
        mAppCommands.reset();
        ReleaseOptionsMng();
        break;
    case StartupStep::Tutorials:
        if (gTutorialManager)
            gTutorialManager->Detach();
        break;
    default:
        break;
    }
}

void GameApp::ReleaseGameSingletons()
{
    if (!mSingletonsStarted || mSingletonsReleased)
        return;
    mSingletonsReleased = true;
    for (size_t i = sizeof kStartupOrder / sizeof kStartupOrder[0]; i-- > 0;) {
        ReleaseStartupStep(kStartupOrder[i]);
        if (kStartupOrder[i] == StartupStep::Tutorials)
            break;
    }
}

void GameApp::OnScreenEvent(int event, Screen* screen)
{
    switch (static_cast<CSceneManager::ScreenEvent>(event)) {
    case CSceneManager::ScreenEvent::Leaving:
        // The start and title screens have done their part for good.
        mMenuRequested = true;
        HideFrontScreen();
        mStartScreen.reset();
        mTitleScreen.reset();
        // The demo's own scenes step aside for the screens.
        if (mDemoScene && mWidgetManager->HasWidget(mDemoScene.get())) {
            mDemoScene->Deactivate();
            mWidgetManager->RemoveWidget(mDemoScene.get());
        }
        RemoveStartViewWidgets();
        mStartViewShown = false;
        break;
    case CSceneManager::ScreenEvent::Shown:
        if (screen && mMouseMoveEffect)
            mWidgetManager->BringToFront(mMouseMoveEffect.get());
        // A save the start-up load put aside is told on the first screen, whichever it
        // is (the save-slot screen has told it on its own by now, with its offer).
        SaveSlots::TellDamagedSave();
        break;
    case CSceneManager::ScreenEvent::None:
        if (!mDemoStart) {
            // Not even the main menu loads (the message named why): the game cannot go on.
            ExitGame();
            break;
        }
        // No screen is left: back to the demo menu with its dialogs.
        if (mDialogs)
            mDialogs->LoadSceneDialogs(kDemoScene);
        ShowDemoMenu();
        break;
    }
}

void GameApp::ExitDialog(const std::wstring& choice)
{
    if (CSceneManager* screens = FindCSceneManager())
        if (Screen* screen = screens->GetActiveScreen())
            if (const std::shared_ptr<ScreenFader>& fader = screen->GetFader())
                fader->mExit = true;
    if (choice == L"close_game") {
        GetCommandListener().QueueCommands(L"exit_game");
        return;
    }
    DialogsManager* dialogs = mDialogs.get();
    if (dialogs && dialogs->IsDialogVisible(L"ExitDialog"))
        GetCommandListener().QueueCommands(L"fadeout_command(hide_dlg(ExitDialog))");
    else if (dialogs && dialogs->IsDialogVisible(L"ExitDialogShure"))
        GetCommandListener().QueueCommands(L"fadeout_command(hide_dlg(ExitDialogShure))");
}

void GameApp::ExitGame()
{
    mExitConfirmed = true;
    // As the window's close button: the loop ends and the close step runs outside any
    // command, so a screen still loading can always be waited for.
    if (mMainWindow)
        platform::PostWindowMessage(platform::WindowMessage{mMainWindow->Id(), platform::kMsgClose, 0, 0});
    else
        RequestShutdown();
}

void GameApp::ShowDemoControls()
{
    TiXmlDocument doc;
    if (!mResourceManager->LoadResources("Controls") || !LoadXmlDocumentNarrow("Data/Resources/Controls/Demo.xml", doc)) {
        platform::DebugOutput("Data/Resources/Controls/Demo.xml: the demo controls are not shown\n");
        return;
    }
    auto controls = std::make_unique<ControlContainer>(1);
    if (!controls->Load(doc.RootElement()))
        return;
    mDemoControls = std::move(controls);
    mWidgetManager->AddWidget(mDemoControls.get());
    if (GUIButton* star = ControlContainer::FindGUIButton(mDemoControls.get(), L"star"))
        star->ShowWithEffect(100);
}

void GameApp::LoadDemoScene()
{
    // Tables that scenes share are built here, before any loading thread could race
    // to build them.
    AScene::PrepareSharedTables();
    // The options dialog wears the standard controls' looks.
    if (!mResourceManager->LoadResources("UiControls")) {
        platform::DebugOutput("The standard controls' images: " + mResourceManager->GetErrorText() + "\n");
        mResourceManager->ResetError();
    }
    if (!mDialogs)
        mDialogs = std::make_unique<DialogsManager>();
    mDialogs->LoadSceneDialogs(kDemoScene);
    mDemoCommands = std::make_unique<DemoCommands>(*this);
    auto scene = std::make_unique<AScene>(kDemoScene);
    scene->SetSceneName(kDemoScene);
    if (!scene->LoadFromFile(SceneFilePath(kDemoScene))) {
        platform::DebugOutput("The demo menu did not load; the start view is shown instead\n");
        mStartViewShown = true;
        return;
    }
    mDemoScene = std::move(scene);
    mDemoScene->OnLoad(std::wstring());
    ShowDemoMenu();
}

Widget* GameApp::GetActiveScreen()
{
    if (CSceneManager* screens = FindCSceneManager(); screens && screens->GetActiveScreen())
        return screens->GetActiveScreen();
    if (CSceneManager* screens = FindCSceneManager(); screens && screens->IsLoading())
        return nullptr;
    if (mFrontShown)
        return mFrontShown;
    return mDemoScene && !mStartViewShown ? mDemoScene.get() : nullptr;
}

void GameApp::RemoveStartViewWidgets()
{
    for (Widget* widget : {static_cast<Widget*>(mStartPicture.get()), static_cast<Widget*>(mStartView.get()),
             static_cast<Widget*>(mDemoControls.get()), static_cast<Widget*>(mBackControls.get())})
        if (widget)
            mWidgetManager->RemoveWidget(widget);
}

void GameApp::ShowDemoMenu()
{
    if (!mDemoScene || mWidgetManager->HasWidget(mDemoScene.get()))
        return;
    RemoveStartViewWidgets();
    mStartViewShown = false;
    mWidgetManager->AddWidget(mDemoScene.get());
    mDemoScene->Activate(mWidgetManager.get());
    mDemoScene->MarkDirty();
    // The mouse's particles stay over whatever is shown.
    if (mMouseMoveEffect)
        mWidgetManager->BringToFront(mMouseMoveEffect.get());
}

void GameApp::ShowStartView()
{
    if (mDemoScene && mWidgetManager->HasWidget(mDemoScene.get())) {
        mDemoScene->Deactivate();
        mWidgetManager->RemoveWidget(mDemoScene.get());
    }
    mStartViewShown = true;
    RemoveStartViewWidgets();
    if (!mBackControls && mDemoScene) {
        TiXmlDocument doc;
        auto controls = std::make_unique<ControlContainer>(1);
        if (LoadXmlDocumentNarrow("Data/Resources/Controls/DemoBack.xml", doc) && controls->Load(doc.RootElement()))
            mBackControls = std::move(controls);
        else
            platform::DebugOutput("Data/Resources/Controls/DemoBack.xml: no way back to the demo menu\n");
    }
    // Back to front: the picture, the scene of objects over it, the demo's controls.
    for (Widget* widget : {static_cast<Widget*>(mStartPicture.get()), static_cast<Widget*>(mStartView.get()),
             static_cast<Widget*>(mDemoControls.get()), static_cast<Widget*>(mBackControls.get())})
        if (widget) {
            mWidgetManager->AddWidget(widget);
            widget->MarkDirty();
        }
    if (mMouseMoveEffect)
        mWidgetManager->BringToFront(mMouseMoveEffect.get());
}

void GameApp::UpdateFrames()
{
    BrioAppBase::UpdateFrames();
    StepLoadingReplay();
    StepStartFlow();
    if (mConsoleQuestion)
        mConsoleQuestion->Update();
    ShowNotices();
    // The close that waited for its notice goes on once the notice is read.
    if (mCloseHeldForNotice && !(mDialogs && mDialogs->IsDialogShown(kNoticeDialog)) && !NoticesWaiting()) {
        mCloseHeldForNotice = false;
        ExitGame();
    }
}

void GameApp::QueueNotice(const std::string& title, const std::string& text)
{
    std::lock_guard<std::mutex> guard(mNoticeLock);
    mNotices.push_back(Notice{title, text});
}

bool GameApp::CanShowNotice() const
{
    // On a screen that has the dialog, with no screen on its way in (its load would
    // take the dialog down with the old screen's, and the loading thread fills the
    // dialogs while it runs: they are looked at only once it is done).
    const CSceneManager* screens = FindCSceneManager();
    return mDialogs && !(screens && screens->IsLoading()) && !IsReplayingLoading() &&
        mDialogs->GetDialog(kNoticeDialog);
}

void GameApp::ShowNotices()
{
    if (mSessionEnding) {
        DropNotices("the game is ending");
        return;
    }
    if (!CanShowNotice() || mDialogs->IsDialogShown(kNoticeDialog))
        return;
    Notice notice;
    {
        std::lock_guard<std::mutex> guard(mNoticeLock);
        if (mNotices.empty())
            return;
        notice = std::move(mNotices.front());
        mNotices.pop_front();
    }
    auto* dialog = dynamic_cast<ControlContainer*>(mDialogs->GetDialog(kNoticeDialog));
    for (const auto& [label, text] : {std::pair{L"header", L"^ALIGN:CENTER^" + Utf8ToWString(notice.title)},
             std::pair{L"message", Utf8ToWString(notice.text)}})
        if (GUILabel* found = dialog ? ControlContainer::FindGUILabel(dialog, label) : nullptr)
            found->SetTextById(text);
    // Over everything the screen shows, its questions and its fader's sheet included.
    mDialogs->ShowDialog(kNoticeDialog, true, std::numeric_limits<int>::max());
    if (!mDialogs->IsDialogShown(kNoticeDialog)) {
        // Nothing on screen takes dialogs yet (a front screen of the start): later.
        std::lock_guard<std::mutex> guard(mNoticeLock);
        mNotices.push_front(std::move(notice));
        return;
    }
    platform::DebugOutput(notice.title + ": " + notice.text + "\n");
}

void GameApp::DropNotices(const char* why)
{
    std::deque<Notice> notices;
    {
        std::lock_guard<std::mutex> guard(mNoticeLock);
        notices.swap(mNotices);
    }
    for (const Notice& notice : notices)
        platform::DebugOutput(std::string("Not shown, ") + why + " (" + notice.title + "): " + notice.text + "\n");
}

bool GameApp::HoldCloseForNotice()
{
    if (mCloseSaved || mSessionEnding || !mSingletonsStarted || !CanShowNotice())
        return false;
    mCloseSaved = true;
    PlayerManager* players = GetPlayerManager();
    if (!players || players->HasNoPlayers())
        return false;
    // The shut-down saves again, after the screen has stored its progress: this save
    // only finds out, while the player can still be told, whether saving works.
    players->SaveGame();
    if (!NoticesWaiting())
        return false;
    ShowNotices();
    // Held while a notice is up (the one before it first); where none can be shown the
    // close goes on, and the log keeps the text.
    mCloseHeldForNotice = mDialogs->IsDialogShown(kNoticeDialog);
    return mCloseHeldForNotice;
}

bool GameApp::NoticesWaiting()
{
    std::lock_guard<std::mutex> guard(mNoticeLock);
    return !mNotices.empty();
}

void GameApp::LoadSharedControls()
{
    // Tables that scenes share are built here, before any loading thread could race
    // to build them.
    AScene::PrepareSharedTables();
    // The buttons, panels and the options dialog's controls of every screen.
    for (const char* group : {"Controls", "UiControls"})
        if (!mResourceManager->LoadResources(group)) {
            platform::DebugOutput(std::string("The controls' images (") + group + "): " +
                mResourceManager->GetErrorText() + "\n");
            mResourceManager->ResetError();
        }
}

std::unique_ptr<Screen> GameApp::LoadFrontScreen(const wchar_t* name)
{
    // Read on the main thread at start-up: their pictures come with their own small
    // groups, before the loading thread begins.
    std::unique_ptr<Screen> screen = GetScreenFactory().Create(name);
    screen->parameters.assign(1, name);
    const std::wstring scene = SceneFilePath(name);
    std::string error;
    if (!screen->LoadScreenResources(""))
        error = screen->GetLastError();
    else if (!screen->LoadFromFile(scene))
        error = WStringToString(scene) + ": the scene is missing or malformed";
    if (!error.empty()) {
        const std::string why = mResourceManager->HadError() ? " (" + mResourceManager->GetErrorText() + ")" : "";
        platform::DebugOutput("The " + WStringToString(name) + " screen is not shown: " + error + why + "\n");
        mResourceManager->ResetError();
        return nullptr;
    }
    screen->InitScreen();
    return screen;
}

void GameApp::ShowFrontScreen(Screen* screen)
{
    HideFrontScreen();
    if (!screen)
        return;
    mWidgetManager->AddWidget(screen);
    screen->OnLoad(std::wstring());
    screen->Activate(mWidgetManager.get());
    screen->MarkDirty();
    mFrontShown = screen;
    if (mMouseMoveEffect)
        mWidgetManager->BringToFront(mMouseMoveEffect.get());
}

void GameApp::HideFrontScreen()
{
    if (!mFrontShown)
        return;
    if (mWidgetManager->HasWidget(mFrontShown)) {
        mFrontShown->Deactivate();
        mWidgetManager->RemoveWidget(mFrontShown);
    }
    mFrontShown = nullptr;
}

void GameApp::StepStartFlow()
{
    if (mDemoStart || mMenuRequested || mShutdown)
        return;
    if (mStartScreen && mFrontShown == mStartScreen.get() && mStartScreen->IsDone() && mTitleScreen)
        ShowFrontScreen(mTitleScreen.get());
    // The title moves on by itself; without one the main menu comes when loading ends.
    if (!mTitleScreen && mLoaded && (!mStartScreen || mStartScreen->IsDone())) {
        mMenuRequested = true;
        GetCommandListener().QueueCommands(L"load_screen(MainMenu)");
    }
}

void GameApp::EscapePressed()
{
    if (mWidgetManager)
        mWidgetManager->KeyDown(static_cast<int>(platform::kVkEscape));
}

bool GameApp::ConfirmClose()
{
    // A second close while the notice is up is not kept waiting.
    if (mCloseHeldForNotice) {
        mCloseHeldForNotice = false;
        return true;
    }
    const auto asked = [this] {
        if (mExitConfirmed || !mDialogs)
            return true;
        CSceneManager* screens = FindCSceneManager();
        if (!screens || !screens->GetActiveScreen() || screens->IsLoading())
            return true;
        // Asked once: a close while the dialog is up is the answer.
        if (!mDialogs->GetDialog(L"ExitDialog") || mDialogs->IsDialogShown(L"ExitDialog"))
            return true;
        GetCommandListener().QueueCommands(L"show_dlg(ExitDialog)");
        return false;
    };
    return asked() && !HoldCloseForNotice();
}

void GameApp::ReplayLoading()
{
    LoadingAnimation* loading = GetLoadingAnimation();
    if (IsReplayingLoading())
        return;
    if (!loading || !loading->IsLoaded()) {
        platform::DebugOutput("replay_loading: the loading animation is not loaded; nothing to replay\n");
        return;
    }
    mWidgetManager->AddWidget(loading);
    mWidgetManager->BringToFront(loading);
    loading->SetMouseEffect(mMouseMoveEffect.get());
    // A random transition, the animation shown, over a picture of the screen as it is.
    loading->Start(0, -1, false);
    mReplayUpdates = 0;
}

void GameApp::StepLoadingReplay()
{
    if (!IsReplayingLoading())
        return;
    // Only through the loaded state: the loading thread writes the pointer until then.
    LoadingAnimation* loading = GetLoadingAnimation();
    if (!loading)
        return;
    ++mReplayUpdates;
    if (mReplayUpdates == kReplayLoadingUpdates)
        loading->Finish();
    if ((mReplayUpdates > kReplayLoadingUpdates && loading->IsIdle()) || mReplayUpdates > kReplayLimitUpdates) {
        mWidgetManager->RemoveWidget(loading);
        mReplayUpdates = -1;
        mWidgetManager->MarkAllDirty();
    }
}

namespace {

template <typename T>
T* FindOptionsControl(DialogsManager* dialogs, const wchar_t* dialogName, const wchar_t* name)
{
    auto* dialog = dialogs ? dynamic_cast<ControlContainer*>(dialogs->GetDialog(dialogName)) : nullptr;
    const Control* control = dialog ? dialog->GetControlByName(name) : nullptr;
    return control ? dynamic_cast<T*>(control->mWidget.get()) : nullptr;
}

// The options dialog the player moves a control in: the one on show, else the first
// the screen has.
const wchar_t* ActiveOptionsDialog(DialogsManager* dialogs)
{
    if (!dialogs)
        return kOptionsDialogs[0];
    for (const wchar_t* name : kOptionsDialogs)
        if (dialogs->IsDialogVisible(name))
            return name;
    for (const wchar_t* name : kOptionsDialogs)
        if (dialogs->GetDialog(name))
            return name;
    return kOptionsDialogs[0];
}

} // namespace

void GameApp::ShowOptions()
{
    DialogsManager* dialogs = mDialogs.get();
    // Every options dialog of the screen starts from the settings in force.
    for (const wchar_t* dialog : kOptionsDialogs) {
        if (GUISlider* music = FindOptionsControl<GUISlider>(dialogs, dialog, L"music"))
            music->SetValue(mMusicVolume);
        if (GUISlider* sound = FindOptionsControl<GUISlider>(dialogs, dialog, L"sound"))
            sound->SetValue(mSfxVolume);
        if (GUICheckbox* mute = FindOptionsControl<GUICheckbox>(dialogs, dialog, L"mute"))
            mute->SetChecked(IsMuted(), false);
    }
    GUIList* bakers = FindOptionsControl<GUIList>(dialogs, kOptionsDialogs[0], L"bakers");
    if (bakers && !bakers->mFont) {
        // The dialog is read before the loading thread brings in the game's fonts: the
        // list writes in the system face the labels beside it use.
        mOptionsListFont = std::make_unique<SysFont>(SysFont::SystemFace(), 10);
        bakers->mFont = mOptionsListFont.get();
        bakers->Resize(bakers->mX, bakers->mY, bakers->mWidth, bakers->mHeight);
    }
    if (bakers && !mOptionsFilled) {
        // One line for each name of the text, split at "|".
        const std::wstring names = TextManager::Get().GetText(L"ID_DEMO_OPTIONS_BAKERS");
        size_t start = 0;
        while (start <= names.size()) {
            const size_t end = std::min(names.find(L'|', start), names.size());
            if (end > start)
                bakers->AddLine(names.substr(start, end - start), false);
            start = end + 1;
        }
        mOptionsFilled = true;
    }
}

void GameApp::ApplyOptionVolume(bool music)
{
    DialogsManager* dialogs = mDialogs.get();
    GUISlider* slider = FindOptionsControl<GUISlider>(dialogs, ActiveOptionsDialog(dialogs), music ? L"music" : L"sound");
    if (!slider)
        return;
    if (music)
        SetMusicVolume(slider->mVal);
    else
        SetSfxVolume(slider->mVal);
}

void GameApp::SetOptionsMute(bool mute)
{
    // The mute the player sets (or the one kept from the last run); a mute of the
    // window losing the focus is the window's and stays.
    if (mute && !IsMuted())
        Mute(false);
    while (!mute && mMuteCount > mAutoMuteCount)
        Unmute(false);
}

void GameApp::InitHook()
{
    // Everything the game plays goes through the sound manager, on the application's
    // music interface, with the game's two volumes.
    GetCSoundManager().SetMusicInterface(mMusicInterface.get());
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void GameApp::SetMusicVolume(double volume)
{
    mMusicVolume = volume;
    if (CSoundManager* sounds = CSoundManager::gSoundManager)
        sounds->SetMusicVolume(IsMuted() ? 0.0 : volume);
}

void GameApp::SetMasterVolume(double volume)
{
    mMasterVolume = volume;
    if (CSoundManager* sounds = CSoundManager::gSoundManager)
        sounds->SetMasterVolume(volume);
}

void GameApp::SetSfxVolume(double volume)
{
    mSfxVolume = volume;
    if (CSoundManager* sounds = CSoundManager::gSoundManager)
        sounds->SetSfxVolume(IsMuted() ? 0.0 : volume);
}

void GameApp::LoadingThreadProc()
{
    if (mShutdown)
        return;
    // One resource that does not load costs only itself: the rest of its group, the
    // groups after it and the trophy catalogue still load, and the first failure is
    // shown once when loading is done.
    auto noteFailure = [this] {
        if (!mResourceManager->HadError())
            return;
        const std::string error = mResourceManager->GetErrorText();
        platform::DebugOutput("Loading: " + error + "\n");
        if (!mLoadingFailed.exchange(true))
            mLoadingError = error;
        mResourceManager->ResetError();
    };
    for (const char* group : kLoadingThreadGroups) {
        mResourceManager->StartLoadResources(group);
        for (;;) {
            if (mResourceManager->LoadNextResource()) {
                ++mCompletedLoadingThreadTasks;
            } else if (mResourceManager->HadError()) {
                noteFailure();
                ++mCompletedLoadingThreadTasks;
            } else {
                break;
            }
            if (mShutdown)
                return;
            platform::SleepMs(30);
        }
        if (std::string(group) == "Objects")
            mObjectsLoaded = true;
    }
    if (mShutdown)
        return;
    // The warps' frame grids are worked out once, then the loading animation reads its
    // file; the main thread takes both over once it sees loading done.
    PrecomputeTransitionFrames(this);
    // The four wave paths along the screen's edges that the screens' effects follow.
    Screen::BuildEdgeEffectPaths();
    // The trophy catalogue the trophy room and the day's results read.
    if (TrophyManager* trophies = GetTrophyManager(); trophies && !trophies->LoadTrophies())
        platform::DebugOutput(std::string(TrophyManager::kCataloguePath) + ": the trophy catalogue is incomplete\n");
    auto loading = std::make_shared<LoadingAnimation>();
    loading->Load();
    mLoadingAnimation = std::move(loading);
    // Shown by the main thread once it sees loading done; the game goes on.
    noteFailure();
}

void GameApp::LoadingThreadCompleted()
{
    BrioAppBase::LoadingThreadCompleted();
    if (mLoadingFailed)
        QueueNotice(WStringToUtf8(GetString("ERROR", L"ERROR")), mLoadingError);
    if (mDemoStart && !mStartView && !mShutdown && mObjectsLoaded) {
        mStartView = std::make_unique<StartView>(*this);
        // Out of the tree while the demo menu is on show; it comes in with the start view.
        if (!mStartViewShown)
            return;
        mWidgetManager->AddWidget(mStartView.get());
        // The scene lies right over the start picture, under the demo's controls (each a
        // top-level widget of its own, added before it).
        if (mStartPicture)
            mWidgetManager->PutInFront(mStartView.get(), mStartPicture.get());
    }
}

Zel::zelParticleSystem* GameApp::GetParticleTemplate(int n) const
{
    return mParticleTemplates ? mParticleTemplates->Get(n) : nullptr;
}

std::unique_ptr<Zel::zelParticleSystem> GameApp::CloneParticleTemplate(int n) const
{
    return mParticleTemplates ? mParticleTemplates->Clone(n) : nullptr;
}

void GameApp::SetParticlesEnabled(bool enabled)
{
    mParticlesEnabled = enabled;
    if (!enabled) {
        RemoveMouseMoveEffect();
        mParticleTemplates.reset();
        return;
    }
    // Without their images the templates stay empty and every caller skips its effect.
    if (!mResourceManager->LoadResources("Particles")) {
        platform::DebugOutput("Particle images: " + mResourceManager->GetErrorText() + "\n");
        mResourceManager->ResetError();
    }
    ParticleImageLookup lookup = [this](const std::string& id) { return mResourceManager->GetImageRef(id); };
    mParticleTemplates = std::make_unique<ParticleTemplateTable>(lookup);
    mParticleTemplates->Load();
    // The screens' presentation effects spawn copies of these templates.
    if (!TParticles::GetGlobalScene())
        TParticles::StartEngine(lookup);
    // Each load of the templates brings a new mouse-move widget in place of the old.
    RemoveMouseMoveEffect();
    mMouseMoveEffect = std::make_shared<MouseMoveEffect>(GetParticleTemplate(30));
    if (mWidgetManager)
        mWidgetManager->AddWidget(mMouseMoveEffect.get());
}

void GameApp::RemoveMouseMoveEffect()
{
    if (!mMouseMoveEffect)
        return;
    if (mWidgetManager)
        mWidgetManager->RemoveWidget(mMouseMoveEffect.get());
    mMouseMoveEffect.reset();
}

bool GameApp::HasGlobalEffect() { return GetGlobalSingleEffect() != nullptr; }

void GameApp::MoveGlobalEffect(int x, int y)
{
    if (TParticles::SingleEffect* effect = GetGlobalSingleEffect())
        effect->MoveTo(x, y);
}

void GameApp::UpdateGlobalEffect(float dt)
{
    if (TParticles::SingleEffect* effect = GetGlobalSingleEffect())
        effect->Update(dt);
}

void GameApp::RenderGlobalEffect(Graphics* g)
{
    if (TParticles::SingleEffect* effect = GetGlobalSingleEffect())
        effect->Render(g);
}

void GameApp::ShowGlobalEffect(bool show)
{
    TParticles::SingleEffect* effect = GetGlobalSingleEffect();
    if (effect && show)
        effect->Show();
    else if (effect)
        effect->Hide();
}

// The active screen's own cursor: the hand a tutorial moves and presses for the player.
void GameApp::DrawScreenCursor(Graphics* g)
{
    if (CSceneManager* screens = FindCSceneManager())
        if (Screen* screen = screens->GetActiveScreen())
            screen->DrawCursor(g);
}

// While the cursor thread runs, the display composes the cursor into each frame.
bool GameApp::DisplayDrawsCursor() { return mCursorThreadRunning; }

void GameApp::ShowResourceError(bool quit)
{
    if (!quit) {
        QueueNotice(WStringToUtf8(GetString("ERROR", L"ERROR")), mResourceManager->GetErrorText());
        return;
    }
    // Nothing can run without its start-up resources: a failed start, not a normal end.
    PopupFatalError(mResourceManager->GetErrorText());
    Shutdown(1);
}

namespace {

bool SameNameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The entry of `folder` named `name` in any case, or an empty path.
std::filesystem::path EntryNoCase(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (SameNameNoCase(it->path().filename().string(), name))
            return it->path();
    return {};
}

} // namespace

std::string GameApp::GameFolderOf(const std::string& given, std::string* refusal)
{
    namespace fs = std::filesystem;
    refusal->clear();
    std::error_code error;
    const fs::path folder(given);
    if (!fs::is_directory(folder, error)) {
        *refusal = fs::exists(folder, error) ? "the data folder \"" + given + "\" is not a folder"
                                             : "the data folder \"" + given + "\" does not exist";
        return {};
    }
    // The game's files are named from the folder above "Data"; the data folder itself,
    // named so, stands for that folder.
    if (!EntryNoCase(folder, "Data").empty() || !EntryNoCase(folder, "main.pak").empty())
        return given;
    const fs::path properties = EntryNoCase(folder, "Properties");
    const fs::path named = fs::absolute(folder, error).lexically_normal();
    const std::string own = (named.has_filename() ? named : named.parent_path()).filename().string();
    if (!properties.empty() && !EntryNoCase(properties, "resources.xml").empty() && SameNameNoCase(own, "Data"))
        return (named.has_filename() ? named : named.parent_path()).parent_path().string();
    return given; // what is missing is told when the first file does not load
}

bool GameApp::ChangeDirHook(const std::string& folder)
{
    if (mDataFolder.empty())
        return false;
    if (!platform::ChangeCurrentFolder(mDataFolder)) {
        platform::DebugOutput("Cannot open the data folder \"" + mDataFolder + "\"; using \"" + folder + "\"\n");
        mDataFolder.clear();
        return false;
    }
    return true;
}

void GameApp::HandleCmdLineParamPair(const std::string& name, const std::string& value)
{
    if (name == "--data" && !value.empty()) {
        mDataFolder = GameFolderOf(value, &mDataRefusal);
        if (!mDataRefusal.empty())
            mDataFolder = value; // the start is refused; the name stays for the message
    }
    else if (name == "--start" && StringToLower(value) == "demomenu")
        mDemoStart = true;
    else if (name == "--help" && value.empty())
        mHelpAsked = true;
    else
        mUnknownArguments.push_back(value.empty() ? name : name + "=" + value);
}

GameApp::CommandLineAsk GameApp::CheckCommandLine(const std::string& program, std::string* message) const
{
    static const char kArguments[] = "--data=FOLDER, --start=DemoMenu, --help";
    if (!mUnknownArguments.empty()) {
        *message = program + ": unknown argument \"" + mUnknownArguments.front() + "\" (the arguments are " +
            kArguments + ")\n";
        return CommandLineAsk::Unknown;
    }
    if (!mDataRefusal.empty()) {
        *message = program + ": " + mDataRefusal + "\n";
        return CommandLineAsk::Refused;
    }
    if (mHelpAsked) {
        *message = "usage: " + program + " [--data=FOLDER] [--start=DemoMenu] [--help]\n"
            "  --data=FOLDER     play on the game files in FOLDER: the \"Data\" folder, the folder\n"
            "                    that holds it, or one that holds \"main.pak\"\n"
            "  --start=DemoMenu  open the framework's demo menu instead of the game's front end\n"
            "  --help            print these lines and end\n";
        return CommandLineAsk::Help;
    }
    message->clear();
    return CommandLineAsk::Play;
}

} // namespace Brio
