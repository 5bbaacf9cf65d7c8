#include "game/app/GameApp.h"

#include <memory>

int main(int argc, char** argv)
{
    auto app = std::make_unique<Brio::GameApp>();
    app->SetCommandLine(Brio::BrioAppBase::JoinCommandLine(argc, argv));
    app->InitializeApplication();
    app->RunApplication();
    int exitCode = app->ExitCode();
    app.reset();
    return exitCode;
}
