#pragma once
// The game-wide tutorial: the first-time popups of "Data\Resources\Tutorials.xml",
// shown by name with "activate_tutorial(name)" at most once per player and hidden again
// on request or when their auto-hide time has run out. Its widget draws nothing and is
// only there for the per-frame update that runs the auto-hide timers.

#include "framework/app/commands/Singleton.h"
#include "framework/widgets/Widget.h"
#include "game/progress/Tutorial.h"

#include <tinyxml.h>

#include <cstdint>
#include <map>
#include <string>

namespace Brio {

class WidgetManager;

class TutorialManager : public singleton<TutorialManager>, public Tutorial, public Widget
{
public:
    static constexpr const char* kDescriptionPath = "Data\\Resources\\Tutorials.xml";

    // Joins the application's widget manager (at the back) and registers the commands.
    TutorialManager();
    ~TutorialManager() override;

    // "activate_tutorial", "activate_tutorial_multi", "deactivate_tutorial" and
    // "reset_tutorials", passed on to the tutorial verbs.
    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    // Joins the widget manager (at the back; null leaves only), leaving the one before,
    // and registers the commands again. The manager outlives an application: each new
    // one attaches it at start-up.
    void Attach(WidgetManager* manager);
    // Leaves the widget manager it joined; the application calls it when it shuts down.
    void Detach() override;
    WidgetManager* GetJoinedWidgetManager() const { return mJoined; }
    void Update() override;

    // The player's shown tutorials in the save document: <Tutorials> with one child per
    // name, written also when there is none.
    static void WriteTutorials(TiXmlElement& settings, const std::map<std::wstring, int32_t>& shown);
    // Empties `shown`, then adds every child name of <Tutorials> once.
    static void ReadTutorials(const TiXmlElement& settings, std::map<std::wstring, int32_t>& shown);

private:
    WidgetManager* mJoined = nullptr;
};

TutorialManager* GetTutorialManager();
// The instance the application shuts down, null while none exists.
extern TutorialManager* gTutorialManager;

} // namespace Brio
