// Tutorials: a day's scenario through its gate, its steps' dialogs and arrows, broken
// descriptions; the game-wide popups once per player with their auto-hide; how a
// screen splits a step's command text.

#include "game/progress/Tutorial.h"
#include "game/progress/TutorialManager.h"
#include "libCore/TextManager.h"
#include "libCore/controls/GUILabel.h"
#include "tests/game/progress/ProgressScene.h"
#include "tests/libCore/controls/CommandLog.h"

namespace Brio {
namespace {

const char* const kTemplates = R"xml(<Templates>
  <StepDlg rect="10 10 300 120">
    <Label name="label_text" offset="10 10"><Width>280</Width><Height>60</Height><Text>as made</Text></Label>
    <Button name="close_this" offset="10 80"><Width>40</Width><Height>20</Height></Button>
  </StepDlg>
  <Arrow rect="5 5 40 40"/>
</Templates>)xml";

const char* const kDay = R"xml(<Tutorial Templates="Data\Tutorials\Templates.xml" Scenario="Data\Tutorials\Scenario.xml">
  <Welcome DlgName="StepDlg" Text="ID_WELCOME" Pos="100 50" ArrowName="Arrow" ArrowPos="300 200"/>
  <Oven DlgName="Missing" ArrowName="Arrow" ArrowPos="500 400"/>
  <Serve DlgName="StepDlg" Pos="-1 80"/>
</Tutorial>)xml";

const char* const kScenario = R"xml(<Scenario start_delay="3" pause_game_play="true">
  <Action message="day_starts" tutorial="Welcome" timeout="5" command="lock_mouse_events"/>
  <Action message="customer_enters" tutorial="Oven"/>
  <Action tutorial="Serve" timeout="2"/>
  <Action message="equipment_oven_gives_food" tutorial="Serve" command="show_dlg(Hint);set_cash(5)"/>
</Scenario>)xml";

class TutorialTest : public ProgressScene
{
protected:
    TutorialTest()
    {
        Write("Data/Tutorials/Templates.xml", kTemplates);
        Write("Data/Tutorials/Day.xml", kDay);
        Write("Data/Tutorials/Scenario.xml", kScenario);
        TextManager::Get().Store({{L"ID_WELCOME", L"Welcome to the bakery"}});
    }
    ~TutorialTest() override { TextManager::Get().RemoveText(L"ID_WELCOME"); }
};

TEST_F(TutorialTest, ScenarioShowsOneStepAfterAnotherAndAnswersTheGate)
{
    Tutorial tutorial;
    ASSERT_TRUE(tutorial.Load("Data/Tutorials/Day.xml"));
    EXPECT_EQ(3u, tutorial.GetLoadedActions().size()) << "the action with neither message nor command is left out";
    EXPECT_EQ(3, tutorial.GetStartDelay());
    EXPECT_TRUE(tutorial.PausesGamePlay());

    // While the screen waits out the start delay nothing is awaited.
    EXPECT_FALSE(tutorial.IsActive());
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"day_starts"));
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"customer_enters"));

    ASSERT_TRUE(tutorial.Start());
    EXPECT_EQ((std::vector<std::wstring>{L"Welcome", L"Welcome_Arrow"}), Shown());
    EXPECT_EQ(Rect(100, 50, 300, 120), Dialog(L"Welcome")->GetRect());
    EXPECT_EQ(IntPoint(300, 200), IntPoint(Dialog(L"Welcome_Arrow")->mX, Dialog(L"Welcome_Arrow")->mY));
    EXPECT_EQ(L"Welcome to the bakery", ControlContainer::FindGUILabel(Dialog(L"Welcome"), L"label_text")->GetText());
    // The step's OK closes its popup and skips nothing: the arrow stays and the step
    // still waits for its event.
    EXPECT_EQ(L"hide_dlg(Welcome)", PressCommand(L"Welcome", L"close_this"));
    EXPECT_FLOAT_EQ(5.0f, tutorial.GetStepTimeout());
    EXPECT_EQ(L"customer_enters", tutorial.GetNextEvent());
    EXPECT_EQ(L"lock_mouse_events", tutorial.GetStepCommand());
    EXPECT_TRUE(tutorial.IsOnlyStepShown());

    const struct
    {
        const wchar_t* event;
        bool awaited;
    } gate[] = {
        {L"day_starts", false}, // the first action's own message is never awaited
        {L"customer_enters", true},
        {L"Customer_enters", false},
        {L"customer_enters ", false},
        {L"equipment_oven_gives_food", false},
    };
    for (const auto& c : gate)
        EXPECT_EQ(c.awaited, tutorial.IsAwaitedEvent(c.event)) << testing::PrintToString(std::wstring(c.event));
    // Events let through whose notices are still on their way: the gate looks past them
    // in the scenario's order, and only as far as they match it.
    const std::vector<std::wstring> entered{L"customer_enters"}, wrong{L"equipment_oven_gives_food"};
    EXPECT_TRUE(tutorial.IsAwaitedEvent(L"equipment_oven_gives_food", entered));
    EXPECT_TRUE(tutorial.IsAwaitedEvent(L"customer_enters", entered)) << "asked again before its notice";
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"equipment_oven_gives_food", wrong));
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"day_starts", entered));
    EXPECT_FALSE(tutorial.Notify(L"day_starts"));
    EXPECT_TRUE(Shown().empty());

    // A step whose dialog template is missing shows only its arrow.
    ASSERT_TRUE(tutorial.Notify(L"customer_enters"));
    EXPECT_EQ((std::vector<std::wstring>{L"Welcome", L"Welcome_Arrow"}), Hidden());
    EXPECT_EQ((std::vector<std::wstring>{L"Oven_Arrow"}), Shown());
    EXPECT_EQ(nullptr, Dialog(L"Oven"));
    EXPECT_EQ(IntPoint(500, 400), IntPoint(Dialog(L"Oven_Arrow")->mX, Dialog(L"Oven_Arrow")->mY));
    EXPECT_TRUE(tutorial.GetStepCommand().empty());

    // The last step waits for its own message once more; its close button only hides it.
    ASSERT_TRUE(tutorial.Notify(L"equipment_oven_gives_food"));
    EXPECT_EQ((std::vector<std::wstring>{L"Serve"}), Shown());
    EXPECT_TRUE(tutorial.IsLastStep());
    EXPECT_EQ(10, Dialog(L"Serve")->mX) << "a negative x leaves the template's place";
    EXPECT_EQ(L"hide_dlg(Serve)", PressCommand(L"Serve", L"close_this"));
    EXPECT_TRUE(tutorial.GetNextEvent().empty());
    EXPECT_TRUE(tutorial.IsAwaitedEvent(L"equipment_oven_gives_food"));
    ASSERT_TRUE(tutorial.Notify(L"equipment_oven_gives_food"));
    EXPECT_TRUE(tutorial.IsFinished());
    EXPECT_TRUE(tutorial.IsActive());
    EXPECT_TRUE(tutorial.GetStepName().empty());
    EXPECT_TRUE(tutorial.GetStepEvent().empty());
    EXPECT_TRUE(tutorial.GetStepCommand().empty());
    EXPECT_EQ(0.0f, tutorial.GetStepTimeout());
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"equipment_oven_gives_food"));
    EXPECT_FALSE(tutorial.IsOnlyStepShown());

    // Loading again starts over: not active, the scenario ready to run again.
    ASSERT_TRUE(tutorial.LoadByName(L"Data/Tutorials/Day.xml"));
    EXPECT_FALSE(tutorial.IsActive());
    EXPECT_FALSE(tutorial.IsScenarioEmpty());
}

// A time-out sends the step's event in the player's place; the click the step asked for
// must not be refused afterwards, and lets nothing through once it is done.
TEST_F(TutorialTest, AnEventSentInThePlayersPlaceStaysAllowedUntilThePlayerDoesIt)
{
    Tutorial tutorial;
    ASSERT_TRUE(tutorial.Load("Data/Tutorials/Day.xml"));
    ASSERT_TRUE(tutorial.Start());
    tutorial.StandIn(L"customer_enters");
    ASSERT_TRUE(tutorial.Notify(L"customer_enters")); // the stand-in's own notice moves on
    EXPECT_EQ(L"Oven", tutorial.GetStepName());

    const struct
    {
        const wchar_t* event;
        bool allowed;
    } gate[] = {
        {L"customer_enters", true},           // the player's own action for the step moved past
        {L"equipment_oven_gives_food", true}, // what the step on show awaits
        {L"Customer_enters", false},
        {L"day_starts", false},
    };
    for (const auto& c : gate)
        EXPECT_EQ(c.allowed, tutorial.IsAllowedEvent(c.event)) << testing::PrintToString(std::wstring(c.event));
    EXPECT_FALSE(tutorial.IsAwaitedEvent(L"customer_enters")) << "the scenario itself has gone on";

    // The player's action arrives: the scenario stays where it is and lets no second one through.
    EXPECT_FALSE(tutorial.Notify(L"customer_enters"));
    EXPECT_EQ(L"Oven", tutorial.GetStepName());
    EXPECT_FALSE(tutorial.IsAllowedEvent(L"customer_enters"));
    EXPECT_TRUE(tutorial.GetStoodInEvents().empty());

    // A finished tutorial allows nothing, not even what was stood in for.
    tutorial.StandIn(L"customer_enters");
    ASSERT_TRUE(tutorial.Notify(L"equipment_oven_gives_food"));
    ASSERT_TRUE(tutorial.Notify(L"equipment_oven_gives_food"));
    EXPECT_TRUE(tutorial.IsFinished());
    EXPECT_FALSE(tutorial.IsAllowedEvent(L"customer_enters"));

    // A new start forgets what was stood in for.
    tutorial.StandIn(L"customer_enters");
    ASSERT_TRUE(tutorial.Start());
    EXPECT_TRUE(tutorial.GetStoodInEvents().empty());
}

TEST_F(TutorialTest, ASingleActionFinishesOnItsOwnMessageAndNoScenarioLeavesOnlySteps)
{
    Write("Data/Tutorials/One.xml", R"xml(<Scenario><Action message="go" tutorial="Welcome"/></Scenario>)xml");
    Write("Data/Tutorials/Steps.xml", R"xml(<T Templates="Data/Tutorials/Templates.xml"><Welcome DlgName="StepDlg"/></T>)xml");
    Tutorial tutorial;
    ASSERT_TRUE(tutorial.Load("Data/Tutorials/Steps.xml"));
    EXPECT_TRUE(tutorial.IsScenarioEmpty());
    EXPECT_FALSE(tutorial.Start());
    EXPECT_TRUE(tutorial.HasStep(L"Welcome"));

    ASSERT_TRUE(tutorial.LoadScenario(L"Data/Tutorials/One.xml"));
    ASSERT_TRUE(tutorial.Start());
    EXPECT_EQ((std::vector<std::wstring>{L"Welcome"}), Shown());
    EXPECT_EQ(L"hide_dlg(Welcome)", PressCommand(L"Welcome", L"close_this"));
    EXPECT_TRUE(tutorial.Notify(L"go"));
    EXPECT_TRUE(tutorial.IsFinished());

    // An event that holds command syntax never becomes a command of the close button.
    Write("Data/Tutorials/Sly.xml", R"xml(<Scenario><Action message="a" tutorial="Welcome"/>
        <Action message="b);load_screen(Map" tutorial="Welcome"/></Scenario>)xml");
    ASSERT_TRUE(tutorial.LoadScenario(L"Data/Tutorials/Sly.xml"));
    ASSERT_TRUE(tutorial.Start());
    EXPECT_EQ(L"hide_dlg(Welcome)", PressCommand(L"Welcome", L"close_this"));
}

TEST_F(TutorialTest, BrokenDescriptionsAreRefusedAndLeaveNoHalfTutorial)
{
    Write("Data/Tutorials/Broken.xml", "<Tutorial Templates=\"Data/Tutorials/Templates.xml\"><Welcome");
    Write("Data/Tutorials/NoTemplates.xml", "<Tutorial><Welcome DlgName=\"StepDlg\"/></Tutorial>");
    Write("Data/Tutorials/MissingTemplates.xml", "<Tutorial Templates=\"Data/Tutorials/Nothing.xml\"><W/></Tutorial>");
    Write("Data/Tutorials/Escaping.xml", "<Tutorial Templates=\"Data/../../Templates.xml\"><W/></Tutorial>");
    Write("Data/Tutorials/Absolute.xml",
        "<Tutorial Templates=\"" + (scratch.path / "Data/Tutorials/Templates.xml").string() + "\"><W/></Tutorial>");
    Write("Data/Tutorials/BadScenario.xml", R"xml(<Tutorial Templates="Data/Tutorials/Templates.xml"
        Scenario="Data/Tutorials/Day.xml"><Welcome DlgName="StepDlg"/></Tutorial>)xml");

    const struct
    {
        const char* file;
        bool loads;
        bool keepsEarlierSteps; // refused before anything was replaced
    } cases[] = {
        {"Data/Tutorials/Nothing.xml", false, true},
        {"Data/Tutorials/Broken.xml", false, true},
        {"Data/Tutorials/NoTemplates.xml", false, false},
        {"Data/Tutorials/MissingTemplates.xml", false, false},
        {"Data/Tutorials/Escaping.xml", false, false},
        {"Data/Tutorials/Absolute.xml", false, false},
        {"Data/Tutorials/BadScenario.xml", true, false}, // steps without a scenario
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Tutorial tutorial;
        ASSERT_TRUE(tutorial.Load("Data/Tutorials/Day.xml"));
        EXPECT_EQ(c.loads, tutorial.Load(c.file));
        EXPECT_EQ(c.keepsEarlierSteps, tutorial.HasStep(L"Oven"));
        EXPECT_EQ(c.keepsEarlierSteps, !tutorial.IsScenarioEmpty());
        // Whatever is left shows nothing that was not read.
        tutorial.ShowTemplate(L"Oven", -1, -1);
        EXPECT_EQ(c.keepsEarlierSteps, !Shown().empty());
    }
}

class PopupTest : public TutorialTest
{
protected:
    PopupTest()
    {
        Write("Data/Resources/Tutorials.xml", R"xml(<Popups Templates="Data/Tutorials/Templates.xml"
              Scenario="Data/Tutorials/Scenario.xml">
            <TutorialFirstTimeOven DlgName="StepDlg" ArrowName="Arrow" ArrowPos="300 200"/>
            <TutorialB DlgName="StepDlg" AutoHide="1"/>
            <TutorialA DlgName="StepDlg" AutoHide="1"/>
          </Popups>)xml");
        EXPECT_TRUE(manager.Load(TutorialManager::kDescriptionPath));
    }
    void Run(const std::wstring& command) { GetCommandListener().ExecuteCommands(command); }
    // One frame of the application's widgets.
    void Frame() { app.mWidgetManager->UpdateFrame(); }

    TutorialManager manager;
};

TEST_F(PopupTest, APopupShowsOncePerPlayerUnlessAskedForMoreOften)
{
    Run(L"activate_tutorial(TutorialFirstTimeOven,700)");
    EXPECT_EQ((std::vector<std::wstring>{L"TutorialFirstTimeOven", L"TutorialFirstTimeOven_Arrow"}), Shown());
    EXPECT_EQ(300, Dialog(L"TutorialFirstTimeOven_Arrow")->mX) << "one coordinate alone is not used";
    EXPECT_EQ(L"hide_dlg(TutorialFirstTimeOven);hide_dlg(TutorialFirstTimeOven_Arrow)",
        PressCommand(L"TutorialFirstTimeOven", L"close_this"));
    EXPECT_TRUE(players.HasTutorial(L"TutorialFirstTimeOven"));
    Run(L"deactivate_tutorial(TutorialFirstTimeOven)");
    EXPECT_EQ((std::vector<std::wstring>{L"TutorialFirstTimeOven", L"TutorialFirstTimeOven_Arrow"}), Hidden());

    Run(L"activate_tutorial(TutorialFirstTimeOven)");
    EXPECT_TRUE(Shown().empty());
    Run(L"activate_tutorial_multi(TutorialFirstTimeOven,700,20)");
    EXPECT_EQ((std::vector<std::wstring>{L"TutorialFirstTimeOven", L"TutorialFirstTimeOven_Arrow"}), Shown());
    EXPECT_EQ(700, Dialog(L"TutorialFirstTimeOven_Arrow")->mX);
    EXPECT_EQ(1u, players.GetCurrentPlayer()->GetTutorials().size());

    // A name that is no popup is not recorded; the scenario the file names never starts.
    Run(L"activate_tutorial(Welcome)");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(players.HasTutorial(L"Welcome"));
    EXPECT_FALSE(manager.IsActive());

    Run(L"reset_tutorials");
    EXPECT_TRUE(players.GetCurrentPlayer()->GetTutorials().empty());
    Run(L"deactivate_tutorial(TutorialFirstTimeOven)");
    Hidden();
    Run(L"activate_tutorial(TutorialFirstTimeOven)");
    EXPECT_EQ(2u, Shown().size());

    // Without a player nothing is remembered, so the popup shows every time.
    players.DeletePlayer(L"Ann");
    for (int i = 0; i < 2; ++i) {
        Run(L"deactivate_tutorial(TutorialFirstTimeOven)");
        Hidden();
        Run(L"activate_tutorial(TutorialFirstTimeOven)");
        EXPECT_EQ(2u, Shown().size());
    }
}

TEST_F(PopupTest, PopupsThatRunOutTogetherHideInConsecutiveFramesByName)
{
    CommandLog log{L"deactivate_tutorial"};
    GetCommandListener().UnregisterCommand(L"deactivate_tutorial");
    GetCommandListener().RegisterCommand(L"deactivate_tutorial", &log);
    Run(L"activate_tutorial(TutorialB)");
    Run(L"activate_tutorial(TutorialA)");
    Shown();
    for (int i = 0; i < 99; ++i)
        Frame();
    EXPECT_TRUE(log.Take().empty());
    Frame();
    EXPECT_EQ((std::vector<std::wstring>{L"deactivate_tutorial(TutorialA)"}), log.Take());
    Frame();
    EXPECT_EQ((std::vector<std::wstring>{L"deactivate_tutorial(TutorialB)"}), log.Take());
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_TRUE(log.Take().empty());
}

TEST(StepCommand, LocalCommandsRunHereAndAnyOtherQueuesTheWholeTextOnce)
{
    const struct
    {
        const wchar_t* text;
        std::vector<std::wstring> local;
        bool queueWhole;
    } cases[] = {
        {L"show_dlg(Hint)", {}, true},
        {L"show_dlg(Hint);set_cash(5)", {L"set_cash"}, true},
        {L"show_dlg(A);show_dlg(B);hide_dlg(C)", {}, true},
        {L"Mouse_Click(10,20); mouse_up(10,20)", {L"Mouse_Click", L"mouse_up"}, false},
        {L"", {}, false},
    };
    for (const auto& c : cases) {
        const StepCommandPlan plan = PlanStepCommand(c.text);
        std::vector<std::wstring> names;
        for (const CommandQueueEntry& entry : plan.local)
            names.push_back(entry.mName);
        EXPECT_EQ(c.local, names) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(c.queueWhole, plan.queueWhole) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(TutorialSaveElement, AlwaysWrittenAndReadOncePerName)
{
    TiXmlElement empty("Settings");
    TutorialManager::WriteTutorials(empty, {});
    ASSERT_NE(nullptr, empty.FirstChildElement("Tutorials")) << "written also with nothing shown";
    EXPECT_EQ(nullptr, empty.FirstChildElement("Tutorials")->FirstChild());

    TiXmlElement settings("Settings");
    TutorialManager::WriteTutorials(settings, {{L"TutorialFirstTimeFish", 0}, {L"two words", 0}});
    std::map<std::wstring, int32_t> shown{{L"stale", 0}};
    TutorialManager::ReadTutorials(settings, shown);
    EXPECT_EQ((std::map<std::wstring, int32_t>{{L"TutorialFirstTimeFish", 0}, {L"two words", 0}}), shown);

    TiXmlDocument document;
    document.Parse("<Settings><Tutorials><A/><!-- B --><A/>C</Tutorials></Settings>");
    TutorialManager::ReadTutorials(*document.RootElement(), shown);
    EXPECT_EQ((std::map<std::wstring, int32_t>{{L"A", 0}, {L"C", 0}}), shown);
    TutorialManager::ReadTutorials(TiXmlElement("Settings"), shown);
    EXPECT_TRUE(shown.empty()) << "no <Tutorials>: nothing shown";
}

} // namespace
} // namespace Brio
