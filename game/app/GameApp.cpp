#include "game/app/GameApp.h"

#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"

namespace Brio {

namespace {

const char kStudioName[] = "Brio";
const char kProductName[] = "Bakery";

} // namespace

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
}

GameApp::~GameApp() = default;

void GameApp::LoadConfig()
{
    mCompanyName = kStudioName;
    mProductName = kProductName;
    mTitle = L"Bakery";
    if (mRegKey.empty())
        mRegKey = std::string(kStudioName) + "\\" + kProductName;
}

void GameApp::LoadSettingsFromRegistry()
{
    BrioAppBase::LoadSettingsFromRegistry();
    // Until the player has chosen, 3D is used when the capability test finds no fault.
    int is3D = 0;
    if (!RegistryReadInteger("Is3D", &is3D))
        mAutoEnable3D = true;
}

void GameApp::InitializeApplication() { BrioAppBase::InitializeApplication(); }

void GameApp::LoadingThreadProc()
{
    // Nothing is loaded in the background until the game has resource groups.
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
    if (name == "--data" && !value.empty())
        mDataFolder = value;
}

} // namespace Brio
