#pragma once
// The bakery game's application: the framework's application base with the game's
// window size, timing, volumes and configuration.

#include "framework/app/BrioAppBase.h"

#include <atomic>
#include <memory>
#include <string>

namespace Brio {

class ParticleTemplateTable;
namespace Zel {
class zelParticleSystem;
}
class ControlContainer;
class GameSparkleSource;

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
    void LoadingThreadCompleted() override;
    bool ChangeDirHook(const std::string& folder) override;
    void HandleCmdLineParamPair(const std::string& name, const std::string& value) override;

    // The folder the game starts in ("--data=<folder>" on the command line): loose
    // "Data" files there are read where no archive holds them. The program's own
    // folder, with its "main.pak", otherwise.
    const std::string& DataFolder() const { return mDataFolder; }

    // The preloaded particle template number n; null when n is outside the table or
    // names no template.
    Zel::zelParticleSystem* GetParticleTemplate(int n) const;
    // A new system copied from template n, owned by the caller; null as above.
    std::unique_ptr<Zel::zelParticleSystem> CloneParticleTemplate(int n) const;
    // On (the default): the particle images, the templates and the effect engine are
    // loaded. Off: the templates are freed.
    void SetParticlesEnabled(bool enabled);
    bool GetParticlesEnabled() const { return mParticlesEnabled; }

private:
    // Shows the resource manager's error text; with quit it is fatal and the program
    // ends with a failure status, without it the game goes on.
    void ShowResourceError(bool quit);

    std::string mDataFolder;
    std::atomic<bool> mLoadingFailed{false}; // a group of the loading thread did not load
    bool mParticlesEnabled = true;
    std::unique_ptr<ParticleTemplateTable> mParticleTemplates;
    std::unique_ptr<GameSparkleSource> mSparkles; // installed for the buttons while the game runs
    // Stands in for the start screen until screens exist: one picture of the manifest.
    std::unique_ptr<Widget> mStartPicture;
    // The demo's controls over the start picture ("Data/Resources/Controls/Demo.xml").
    void ShowDemoControls();
    std::unique_ptr<ControlContainer> mDemoControls;
};

} // namespace Brio
