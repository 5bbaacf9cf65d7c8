#pragma once
// The bakery game's application: the framework's application base with the game's
// window size, timing, volumes and configuration.

#include "framework/app/BrioAppBase.h"

#include <memory>
#include <string>

namespace Brio {

class ControlContainer;

class GameApp : public BrioAppBase
{
public:
    GameApp();
    ~GameApp() override;

    void LoadConfig() override;
    bool DebugKeyDownEx(int key, bool ctrl, bool alt) override;
    void ShutdownHook() override;
    void LoadSettingsFromRegistry() override;
    void InitializeApplication() override;
    void InitHook() override;
    void SetMusicVolume(double volume) override;
    void SetSfxVolume(double volume) override;
    void LoadingThreadProc() override;
    bool ChangeDirHook(const std::string& folder) override;
    void HandleCmdLineParamPair(const std::string& name, const std::string& value) override;

    // The folder the game starts in ("--data=<folder>" on the command line): loose
    // "Data" files there are read where no archive holds them. The program's own
    // folder, with its "main.pak", otherwise.
    const std::string& DataFolder() const { return mDataFolder; }

private:
    // Shows the resource manager's error text; with quit the program ends.
    void ShowResourceError(bool quit);

    std::string mDataFolder;
    // Stands in for the start screen until screens exist: one picture of the manifest.
    std::unique_ptr<Widget> mStartPicture;
    // The demo's controls over the start picture ("Data/Resources/Controls/Demo.xml").
    void ShowDemoControls();
    std::unique_ptr<ControlContainer> mDemoControls;
};

} // namespace Brio
