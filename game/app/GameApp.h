#pragma once
// The bakery game's application: the framework's application base with the game's
// window size, timing, volumes and configuration.

#include "framework/app/BrioAppBase.h"

#include <string>

namespace Brio {

class GameApp : public BrioAppBase
{
public:
    GameApp();
    ~GameApp() override;

    void LoadConfig() override;
    void InitializeApplication() override;
    void LoadingThreadProc() override;
    bool ChangeDirHook(const std::string& folder) override;
    void HandleCmdLineParamPair(const std::string& name, const std::string& value) override;

    // The folder the game reads its data from ("--data=<folder>" on the command
    // line); the program's own folder otherwise.
    const std::string& DataFolder() const { return mDataFolder; }

private:
    std::string mDataFolder;
};

} // namespace Brio
