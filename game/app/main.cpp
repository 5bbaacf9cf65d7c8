#include "game/app/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    auto app = std::make_unique<Brio::GameApp>();
    app->SetCommandLine(Brio::BrioAppBase::JoinCommandLine(argc, argv));
    // The arguments are looked at before anything starts: "--help" and an argument the
    // game does not take end the program with their message instead of a window.
    app->ParseCommandLine();
    std::string program = argc > 0 && argv[0] ? argv[0] : "bakery";
    program = program.substr(program.find_last_of('/') + 1);
    std::string message;
    switch (app->CheckCommandLine(program, &message)) {
    case Brio::GameApp::CommandLineAsk::Help:
        std::fputs(message.c_str(), stdout);
        return 0;
    case Brio::GameApp::CommandLineAsk::Unknown:
    case Brio::GameApp::CommandLineAsk::Refused:
        std::fputs(message.c_str(), stderr);
        return 2;
    case Brio::GameApp::CommandLineAsk::Play:
        break;
    }
    app->InitializeApplication();
    app->RunApplication();
    int exitCode = app->ExitCode();
    app.reset();
    return exitCode;
}
