#include "game/progress/TutorialManager.h"

#include "framework/app/BrioAppBase.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/SaveDocument.h"

namespace Brio {

TutorialManager* gTutorialManager = nullptr;

TutorialManager* GetTutorialManager() { return &TutorialManager::GetInstance(); }

TutorialManager::TutorialManager()
{
    remembersPerPlayer = true;
    mMouseVisible = false;
    gTutorialManager = this;
    Attach(gBrioAppBase ? gBrioAppBase->mWidgetManager.get() : nullptr);
}

void TutorialManager::Attach(WidgetManager* manager)
{
    if (manager != mJoined)
        Detach();
    if (manager && !manager->HasWidget(this)) {
        manager->AddWidget(this);
        manager->BringToBack(this);
    }
    mJoined = manager;
    CommandListener& commands = GetCommandListener();
    for (const wchar_t* name :
        {L"activate_tutorial", L"activate_tutorial_multi", L"deactivate_tutorial", L"reset_tutorials"})
        commands.RegisterCommand(name, static_cast<Tutorial*>(this), L"");
}

TutorialManager::~TutorialManager()
{
    Detach();
    if (gTutorialManager == this)
        gTutorialManager = nullptr;
}

void TutorialManager::OnCommand(const std::wstring& name, const std::wstring& args)
{
    if (name == L"activate_tutorial") {
        Tutorial::OnCommand(L"activate", args);
    } else if (name == L"activate_tutorial_multi") {
        const bool remembers = remembersPerPlayer;
        remembersPerPlayer = false;
        Tutorial::OnCommand(L"activate", args);
        remembersPerPlayer = remembers;
    } else if (name == L"deactivate_tutorial") {
        Tutorial::OnCommand(L"deactivate", args);
    } else if (name == L"reset_tutorials") {
        Tutorial::OnCommand(L"reset", args);
    }
}

void TutorialManager::Detach()
{
    if (mJoined) {
        if (mJoined->HasWidget(this))
            mJoined->RemoveWidget(this);
        mJoined = nullptr;
    }
}

void TutorialManager::Update()
{
    Widget::Update();
    if (!autoHideTimers.empty())
        RunAutoHideTimers();
}

void TutorialManager::WriteTutorials(TiXmlElement& settings, const std::map<std::wstring, int32_t>& shown)
{
    WriteNameList(settings, "Tutorials", shown, true);
}

void TutorialManager::ReadTutorials(const TiXmlElement& settings, std::map<std::wstring, int32_t>& shown)
{
    ReadNameList(settings.FirstChildElement("Tutorials"), shown);
}

} // namespace Brio
