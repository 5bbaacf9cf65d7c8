// The one place where the game's hooks between libraries are set.
#include "game/app/GameHosts.h"

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/CustomerBridge.h"
#include "game/app/GameApp.h"
#include "game/app/GameEquipmentHost.h"
#include "game/app/GameSparkleSource.h"
#include "game/app/GameWorld.h"
#include "game/app/ImageObjectAnimation.h"
#include "game/app/screens/ShopProgress.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/equipment/EquipmentHost.h"
#include "game/food/FoodHosts.h"
#include "game/objects/FaderDialogHost.h"
#include "game/objects/ImageObject.h"
#include "game/objects/MouseEffectHost.h"
#include "game/objects/TextHost.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/ProgressHost.h"
#include "game/screen/ActiveScreenHost.h"
#include "game/screen/ScreenInterior.h"
#include "game/screen/ScreenWorld.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ExtendedWidget.h"
#include "libCore/Keyboard.h"
#include "libCore/TextManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIRect.h"
#include "libCore/controls/SparkleSource.h"
#include "libCore/scenes/AnimationContainer.h"
#include "libCore/scenes/Document.h"
#include "particles/ParticleTemplateSource.h"
#include "platform/window/Window.h"

#include <map>

namespace Brio {

namespace {

// The hooks of the libraries below the game are plain functions, so Check can tell
// the shipped ones from any other.
bool ModalDialogShown()
{
    DialogsManager* dialogs = GetDialogsManager();
    return dialogs && dialogs->IsModalDialogShown();
}

void WarpPointer(int x, int y)
{
    if (!gAppBase)
        return;
    if (gAppBase->mMainWindow)
        gAppBase->mMainWindow->WarpPointer(x, y);
    else if (gAppBase->mWidgetManager)
        gAppBase->mWidgetManager->MouseMove(x, y);
}

Font* MarkupFont(const std::wstring& id) { return gAppBase ? gAppBase->GetFontW(id) : nullptr; }

Image* MarkupImage(const std::wstring& id)
{
    // The resource manager keeps the image alive; the glyph only borrows it.
    return gAppBase && gAppBase->mResourceManager ? gAppBase->mResourceManager->GetImageRefW(id).get() : nullptr;
}

std::unique_ptr<AnimationContainer> MakeAnimationContainer()
{
    return std::make_unique<ImageObjectAnimation>(GetResourceImages());
}

template <typename Signature>
bool Holds(const std::function<Signature>& hook, Signature* function)
{
    Signature* const* target = hook.template target<Signature*>();
    return target && *target == function;
}

} // namespace

// The localised texts of the toolkit's text manager, for the game objects' text boxes.
class GameHosts::Texts : public TextHost
{
public:
    std::wstring GetText(const std::wstring& id) override { return TextManager::Get().GetText(id); }
};

// The application's preloaded templates, whichever table it holds at the moment.
class GameHosts::Particles : public ParticleTemplateSource
{
public:
    explicit Particles(GameApp& app) : mApp(app) {}
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return mApp.GetParticleTemplate(n); }

private:
    GameApp& mApp;
};

// The game fader's dialog, looked up by name in the current dialogs manager each time:
// the manager may read the dialog again while the fader lives.
class GameHosts::FaderDialogs : public FaderDialogHost
{
public:
    FaderDialog* GetFaderDialog(const std::wstring& name) override
    {
        DialogsManager* dialogs = GetDialogsManager();
        if (!dialogs || !dialogs->GetDialog(name))
            return nullptr;
        std::unique_ptr<Dialog>& dialog = mDialogs[name];
        if (!dialog)
            dialog = std::make_unique<Dialog>(name);
        return dialog.get();
    }

private:
    class Dialog : public FaderDialog
    {
    public:
        explicit Dialog(std::wstring name) : mName(std::move(name)) {}
        void Show(bool modal) override
        {
            if (DialogsManager* dialogs = GetDialogsManager())
                dialogs->ShowDialog(mName, modal);
        }
        void Hide() override
        {
            if (DialogsManager* dialogs = GetDialogsManager())
                dialogs->HideDialog(mName);
        }
        void ClearWantsFocus() override
        {
            if (ExtendedWidget* dialog = Find())
                dialog->mWantsFocus = false;
        }
        Widget* GetFadeRect() override
        {
            auto* container = dynamic_cast<ControlContainer*>(Find());
            const Control* control = container ? container->GetControlByName(L"fade_rect") : nullptr;
            auto* rect = control ? dynamic_cast<GUIRect*>(control->mWidget.get()) : nullptr;
            // Translucent: what lies under it is painted again with it.
            if (rect && container) {
                rect->mHasAlpha = rect->mHasTransparencies = true;
                container->mHasAlpha = container->mHasTransparencies = true;
            }
            return rect;
        }

    private:
        ExtendedWidget* Find() const
        {
            DialogsManager* dialogs = GetDialogsManager();
            return dialogs ? dialogs->GetDialog(mName) : nullptr;
        }
        std::wstring mName;
    };
    std::map<std::wstring, std::unique_ptr<Dialog>> mDialogs;
};

// The current player's bought recipes and components for the current level and day.
class GameHosts::FoodProgress : public FoodProgressHost
{
public:
    int GetCurrentLevelId() override
    {
        LevelManager* levels = GetLevelManager();
        return levels ? levels->GetCurrentLevelId() : -1;
    }
    int GetCurrentSublevelId() override
    {
        LevelManager* levels = GetLevelManager();
        return levels ? levels->GetCurrentSublevelId() : -1;
    }
    std::deque<std::wstring> GetBuyedComponents(int levelId, int sublevelId) override
    {
        PlayerManager* players = GetPlayerManager();
        return players ? players->GetBuyedComponents(levelId, sublevelId) : std::deque<std::wstring>();
    }
    std::vector<std::wstring> GetBoughtRecipes() override
    {
        PlayerManager* players = GetPlayerManager();
        return players ? players->GetBoughtRecipes() : std::vector<std::wstring>();
    }
    void AddBoughtRecipe(const std::wstring& name) override
    {
        if (PlayerManager* players = GetPlayerManager())
            players->AddBoughtRecipe(name);
    }
};

GameHosts::GameHosts(GameApp& app) : mApp(app) {}

GameHosts::~GameHosts() { UninstallAll(); }

void GameHosts::InstallApplication()
{
    mUninstalled = false;
    SetMouseEffectHost(&mApp);
    SetAnimationContainerFactory(&MakeAnimationContainer);
    Keyboard::sWarpPointer = &WarpPointer;
    ResourceManager::SetPictureLoadedHook(&ImageObject::LearnBounds);
}

void GameHosts::InstallTexts()
{
    mUninstalled = false;
    if (!mTexts)
        mTexts = std::make_unique<Texts>();
    SetTextHost(mTexts.get());
    SetMarkupResources({&MarkupFont, &MarkupImage});
}

void GameHosts::InstallParticles()
{
    mUninstalled = false;
    if (!mParticles)
        mParticles = std::make_unique<Particles>(mApp);
    SetParticleTemplateSource(mParticles.get());
    if (!mSparkles)
        mSparkles = std::make_unique<GameSparkleSource>();
    SparkleSource::Install(mSparkles.get());
}

void GameHosts::InstallScreens(CustomerScreenSide& screenManager)
{
    mUninstalled = false;
    if (!mScreens)
        mScreens = std::make_unique<ActiveScreenHost>();
    SetSceneHost(mScreens.get());
    SetCustomerScreenHost(mScreens.get());
    SetFoodScreenHost(mScreens.get());
    if (!mCustomerScreens)
        mCustomerScreens = MakeCustomerScreenHosts(screenManager);
    SetCustomerSceneHost(&mCustomerScreens->ForScene());
    SetCustomerSublevelHost(&mCustomerScreens->ForSublevel());
    SetCustomerLevelHost(&mCustomerScreens->ForLevel());
    if (!mFaderDialogs)
        mFaderDialogs = std::make_unique<FaderDialogs>();
    SetFaderDialogHost(mFaderDialogs.get());
    ControlContainer::sModalDialogShown = &ModalDialogShown;
    if (!mWorld)
        mWorld = std::make_unique<GameWorld>();
    SetScreenWorld(mWorld.get());
    SetProgressHost(mWorld.get());
    if (!mInterior)
        mInterior = std::make_unique<GameInteriorHost>();
    SetInteriorHost(mInterior.get());
    SetRushMeterHost(mInterior.get());
}

void GameHosts::InstallEquipment()
{
    mUninstalled = false;
    if (!mEquipment)
        mEquipment = std::make_unique<GameEquipmentHost>();
    SetEquipmentHost(mEquipment.get());
    if (!mCustomerStations)
        mCustomerStations = MakeCustomerStationHosts(*mEquipment);
    SetCustomerEquipmentHost(&mCustomerStations->ForEquipment());
    SetCustomerOrderHost(&mCustomerStations->ForOrders());
}

void GameHosts::InstallBehaviours()
{
    mUninstalled = false;
    RegisterUniqueDataTypes();
    mBehaviours = true;
}

void GameHosts::InstallPlayers()
{
    mUninstalled = false;
    if (!mFoodProgress)
        mFoodProgress = std::make_unique<FoodProgress>();
    SetFoodProgressHost(mFoodProgress.get());
}

void GameHosts::ReleaseManagerHosts()
{
    if (mFoodProgress && GetFoodProgressHost() == mFoodProgress.get())
        SetFoodProgressHost(nullptr);
    mFoodProgress.reset();
    if (mBehaviours) {
        SetUniqueDataFactory(nullptr);
        mBehaviours = false;
    }
    if (mCustomerStations) {
        if (GetCustomerEquipmentHost() == &mCustomerStations->ForEquipment())
            SetCustomerEquipmentHost(nullptr);
        if (GetCustomerOrderHost() == &mCustomerStations->ForOrders())
            SetCustomerOrderHost(nullptr);
        mCustomerStations.reset();
    }
    // Over the screen manager, which has gone by now.
    if (mCustomerScreens) {
        if (GetCustomerSceneHost() == &mCustomerScreens->ForScene())
            SetCustomerSceneHost(nullptr);
        if (GetCustomerSublevelHost() == &mCustomerScreens->ForSublevel())
            SetCustomerSublevelHost(nullptr);
        if (GetCustomerLevelHost() == &mCustomerScreens->ForLevel())
            SetCustomerLevelHost(nullptr);
        mCustomerScreens.reset();
    }
    if (mEquipment && GetEquipmentHost() == mEquipment.get())
        SetEquipmentHost(nullptr);
    mEquipment.reset();
    if (mInterior) {
        if (GetInteriorHost() == mInterior.get())
            SetInteriorHost(nullptr);
        if (GetRushMeterHost() == mInterior.get())
            SetRushMeterHost(nullptr);
        mInterior.reset();
    }
    if (mWorld) {
        if (GetScreenWorld() == mWorld.get())
            SetScreenWorld(nullptr);
        if (GetProgressHost() == mWorld.get())
            SetProgressHost(nullptr);
        mWorld.reset();
    }
}

void GameHosts::UninstallAll()
{
    // Run again it would ask the hooks it has already given back, and a hook asked for
    // while unset is reported as a fault.
    if (mUninstalled)
        return;
    mUninstalled = true;
    ReleaseManagerHosts();
    if (mScreens)
        mScreens->SetActiveScreen(nullptr);
    if (Holds(ControlContainer::sModalDialogShown, &ModalDialogShown))
        ControlContainer::sModalDialogShown = nullptr;
    if (mFaderDialogs && GetFaderDialogHost() == mFaderDialogs.get())
        SetFaderDialogHost(nullptr);
    if (mScreens) {
        if (GetSceneHost() == mScreens.get())
            SetSceneHost(nullptr);
        if (GetCustomerScreenHost() == mScreens.get())
            SetCustomerScreenHost(nullptr);
        if (GetFoodScreenHost() == mScreens.get())
            SetFoodScreenHost(nullptr);
    }
    if (mSparkles && SparkleSource::Installed() == mSparkles.get())
        SparkleSource::Install(nullptr);
    if (mParticles && GetParticleTemplateSource() == mParticles.get())
        SetParticleTemplateSource(nullptr);
    if (mTexts && GetTextHost() == mTexts.get())
        SetTextHost(nullptr);
    SetMarkupResources({});
    if (Holds(Keyboard::sWarpPointer, &WarpPointer))
        Keyboard::sWarpPointer = nullptr;
    SetAnimationContainerFactory(nullptr);
    if (ResourceManager::PictureLoaded() == &ImageObject::LearnBounds)
        ResourceManager::SetPictureLoadedHook(nullptr);
    if (GetMouseEffectHost() == &mApp)
        SetMouseEffectHost(nullptr);
}

std::vector<GameHosts::HostState> GameHosts::Check() const
{
    auto mine = [](const void* installed, const void* own) { return installed && installed == own; };
    const std::unique_ptr<AnimationContainer> container = CreateAnimationContainer();
    const MarkupResources& markup = GetMarkupResources();
    std::vector<HostState> states = {
        {"mouse effect host", GetMouseEffectHost() == &mApp},
        {"animation container factory", dynamic_cast<ImageObjectAnimation*>(container.get()) != nullptr},
        {"pointer warp of the keys", Holds(Keyboard::sWarpPointer, &WarpPointer)},
        {"text host", mine(GetTextHost(), mTexts.get())},
        {"markup resources", Holds(markup.mFont, &MarkupFont) && Holds(markup.mImage, &MarkupImage)},
        {"particle template source", mine(GetParticleTemplateSource(), mParticles.get())},
        {"sparkle source", mine(SparkleSource::Installed(), mSparkles.get())},
        {"scene host", mine(GetSceneHost(), static_cast<SceneHost*>(mScreens.get()))},
        {"customer screen host", mine(GetCustomerScreenHost(), static_cast<CustomerScreenHost*>(mScreens.get()))},
        {"food screen host", mine(GetFoodScreenHost(), static_cast<FoodScreenHost*>(mScreens.get()))},
        {"customer scene host", mCustomerScreens && mine(GetCustomerSceneHost(), &mCustomerScreens->ForScene())},
        {"customer sublevel host", mCustomerScreens && mine(GetCustomerSublevelHost(), &mCustomerScreens->ForSublevel())},
        {"customer level host", mCustomerScreens && mine(GetCustomerLevelHost(), &mCustomerScreens->ForLevel())},
        {"customer manager host", mine(GetCustomerManagerHost(), static_cast<CustomerManagerHost*>(FindTPSCustomerManager()))},
        {"fader dialog host", mine(GetFaderDialogHost(), mFaderDialogs.get())},
        {"modal dialog test", Holds(ControlContainer::sModalDialogShown, &ModalDialogShown)},
        {"screen world", mine(GetScreenWorld(), static_cast<ScreenWorld*>(mWorld.get()))},
        {"progress host", mine(GetProgressHost(), static_cast<ProgressHost*>(mWorld.get()))},
        {"interior host", mine(GetInteriorHost(), static_cast<InteriorHost*>(mInterior.get()))},
        {"rush meter host", mine(GetRushMeterHost(), static_cast<RushMeterHost*>(mInterior.get()))},
        {"equipment host", mine(GetEquipmentHost(), static_cast<EquipmentHost*>(mEquipment.get()))},
        {"customer equipment host",
                mCustomerStations && mine(GetCustomerEquipmentHost(), &mCustomerStations->ForEquipment())},
        {"customer order host", mCustomerStations && mine(GetCustomerOrderHost(), &mCustomerStations->ForOrders())},
        {"behaviours", mBehaviours && GetUniqueDataRegistrySize() >= 26 &&
                Holds(GetUniqueDataFactory(), &CreateUniqueData)},
        {"food progress host", mine(GetFoodProgressHost(), mFoodProgress.get())},
    };
    return states;
}

} // namespace Brio
