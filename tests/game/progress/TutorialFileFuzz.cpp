// A tutorial description and scenario on arbitrary bytes: the steps and actions read,
// the scenario run through every event it names, each step built from a small fixed
// templates file. No crash, no hang.

#include "game/progress/Tutorial.h"
#include "libCore/DialogsManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Steps name their templates file relative to the working folder, as in the game.
void PrepareFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "tutorial-fuzz";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::ofstream("Templates.xml") << "<T><Dlg rect=\"0 0 80 40\"><Button name=\"close_this\"><Width>9</Width>"
                                      "<Height>9</Height></Button></Dlg><Arrow rect=\"0 0 9 9\"/></T>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    PrepareFolder();
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    static DialogsManager* dialogs = new DialogsManager; // lives as long as the process, like the game's
    Tutorial tutorial;
    tutorial.LoadDescription(document, "fuzz");
    tutorial.ReadScenario(document, L"fuzz");
    for (const auto& step : tutorial.GetTemplates())
        tutorial.ShowTemplate(step.first, 3, 4);
    tutorial.Start();
    for (const ScenarioAction& action : tutorial.GetLoadedActions()) {
        (void)PlanStepCommand(action.command);
        (void)tutorial.IsAwaitedEvent(action.message);
        (void)tutorial.GetStepTimeout();
        tutorial.Notify(action.message);
    }
    tutorial.Notify(tutorial.GetStepEvent());
    (void)tutorial.IsFinished();
    dialogs->RemoveAllDialogs();
    GetCommandListener().Update();
    return 0;
}
