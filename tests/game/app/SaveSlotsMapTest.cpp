// The save-slot screen and the town map in the whole program, headless, driven by
// clicks and typed keys: bakers made, chosen, renamed, replaced and deleted with the
// save file read back each time; a bad name; the map's locks and next day from a
// player's progress, with a location and a day missing from the data; a day click
// reaching the day's screen; the arguments a finished day hands the map; and an
// unreadable save kept beside the fresh one.
#include "AppRunner.h"
#include "game/app/screens/ProgressMap.h"
#include "game/app/screens/SaveSlots.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Screen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// Records the commands of one name without carrying them out.
struct Catcher : CommandHandler
{
    explicit Catcher(const wchar_t* name) { GetCommandListener().ReplaceCommand(name, this); }
    ~Catcher() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override { got.push_back(name + L"(" + args + L")"); }
    std::vector<std::wstring> got;
};

struct FrontRun : private PlayersForgotten, AppRunner<>
{
    explicit FrontRun(bool forget = true) : PlayersForgotten(forget) {}
    bool Load(const std::wstring& args, const std::wstring& name)
    {
        // Run at once, so that the screen on show is the one this load made.
        GetCommandListener().ExecuteCommands(L"load_screen(" + args + L")");
        return Shown(name);
    }
    bool Shown(const std::wstring& name) { return AppRunner::Shown(name) && (Step(3), true); }
    Widget* ScreenControl(const std::wstring& name) const
    {
        Layer* layer = screens->GetActiveScreen()->GetLayer(L"");
        Control* control = layer ? layer->GetControlByName(name) : nullptr;
        return control ? control->mWidget.get() : nullptr;
    }
    static ControlContainer* DialogNamed(const std::wstring& dialog)
    {
        return dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(dialog));
    }
    static Widget* DialogControl(const std::wstring& dialog, const std::wstring& name)
    {
        ControlContainer* container = DialogNamed(dialog);
        Control* control = container ? container->GetControlByName(name) : nullptr;
        return control ? control->mWidget.get() : nullptr;
    }
    void ClickOn(Widget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->mVisible);
        const int x = widget->mX + widget->mWidth / 2, y = widget->mY + widget->mHeight / 4;
        // A button takes one click in 70 updates.
        for (int i = 0; i < 70; ++i)
            app.UpdateFrames();
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        Step(4);
    }
    void Click(const std::wstring& control) { ClickOn(ScreenControl(control)); }
    void ClickIn(const std::wstring& dialog, const std::wstring& control) { ClickOn(DialogControl(dialog, control)); }
    void Type(const std::wstring& text)
    {
        // Backspace is a key, the rest arrive as characters.
        for (wchar_t c : text) {
            if (c == L'\b') {
                app.mWidgetManager->KeyDown(8);
                app.mWidgetManager->KeyUp(8);
            } else {
                app.mWidgetManager->KeyChar(c);
            }
        }
        Step();
    }
    bool DialogShown(const std::wstring& name) const { return GetDialogsManager()->IsDialogShown(name); }
    GUIButton* ScreenButton(const std::wstring& name) const { return dynamic_cast<GUIButton*>(ScreenControl(name)); }
    std::wstring DialogText(const std::wstring& dialog, const std::wstring& label) const
    {
        auto* found = dynamic_cast<GUILabel*>(DialogControl(dialog, label));
        return found ? found->GetText() : L"?";
    }
};

// The bakers of the save file as a fresh program reads it: "name:points" each, the
// current one marked with "*".
std::wstring SavedBakers()
{
    PlayerManager reader;
    reader.SetSaveSettings(GetPlayerManager()->GetSaveSettings());
    if (!reader.LoadGame())
        return L"(none)";
    std::wstring text;
    for (int i = 0; i < reader.GetPlayerCount(); ++i) {
        std::shared_ptr<Player> player = reader.GetPlayerAt(static_cast<size_t>(i));
        text += (text.empty() ? L"" : L" ") + player->GetName() + L":" +
            std::to_wstring(static_cast<int>(player->GetPoints())) + (player == reader.GetCurrentPlayer() ? L"*" : L"");
    }
    return text;
}

void MakeBaker(FrontRun& run, int slot, const std::wstring& name)
{
    run.Click(L"slot_" + std::to_wstring(slot));
    ASSERT_TRUE(run.DialogShown(L"CreatePlayer"));
    run.Type(name);
    run.ClickIn(L"CreatePlayer", L"ok");
}

TEST(SaveSlotsScreen, BakersAreMadeRenamedAndChosenWithEachChangeSavedAtOnce)
{
    FrontRun run;
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    EXPECT_EQ(SavedBakers(), L"(none)");
    MakeBaker(run, 0, L"Ada");
    EXPECT_FALSE(run.DialogShown(L"CreatePlayer"));
    EXPECT_EQ(SavedBakers(), L"Ada:0*");
    // The empty slot clicked takes the new baker, the ones between stay empty; the
    // last day she played shows in her caption, while the next one waits on the map.
    MakeBaker(run, 5, L"Bea");
    EXPECT_EQ(SavedBakers(), L"Ada:0 Bea:0*");
    GetPlayerManager()->SetSublevelResult(1, 1, 20, 20, false, 0);
    GetPlayerManager()->SetSublevelResult(1, 2, 100, 100, false, 0);
    GetPlayerManager()->SetCurrentLocationId(1);
    GetPlayerManager()->SetCurrentSublevelId(3);
    run.Click(L"slot_0");
    EXPECT_EQ(run.ScreenButton(L"slot_0")->mLabel, L"* Ada *");
    EXPECT_EQ(run.ScreenButton(L"slot_5")->mLabel, L"Bea");
    for (int empty : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(run.ScreenButton(L"slot_" + std::to_wstring(empty))->mLabel, L"Empty slot") << empty;
    auto* caption = dynamic_cast<GUILabel*>(run.ScreenControl(L"caption_5"));
    EXPECT_EQ(caption->GetText(), L"The Corner Bakery, Day 2 - Points 120 - Money $120.00");
    // The next start shows each baker where she was made.
    ASSERT_TRUE(run.Load(L"MainMenu", L"MainMenu"));
    ASSERT_TRUE(GetPlayerManager()->LoadGame());
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    EXPECT_EQ(run.ScreenButton(L"slot_5")->mLabel, L"* Bea *");
    EXPECT_EQ(run.ScreenButton(L"slot_0")->mLabel, L"Ada");
    run.Click(L"slot_0");

    // Rename Ada: the field starts with her name; the other baker stays who she was.
    run.Click(L"rename");
    ASSERT_TRUE(run.DialogShown(L"CreatePlayer"));
    EXPECT_EQ(dynamic_cast<GUIEdit*>(FrontRun::DialogControl(L"CreatePlayer", L"PlayerName"))->mString, L"Ada");
    run.Type(L"\b\b\bAnn Lee");
    run.ClickIn(L"CreatePlayer", L"ok");
    EXPECT_EQ(SavedBakers(), L"Ann Lee:0 Bea:120*");

    // Choosing goes on to the town map with the choice saved.
    run.Click(L"play");
    EXPECT_EQ(SavedBakers(), L"Ann Lee:0* Bea:120");
    ASSERT_TRUE(run.Shown(L"ProgressMap"));
    EXPECT_EQ(GetPlayerManager()->GetCurrentPlayerName(), L"Ann Lee");
}

TEST(SaveSlotsScreen, DeletingAndReplacingAskFirstAndTouchNoOtherBaker)
{
    FrontRun run;
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    MakeBaker(run, 0, L"Ada");
    MakeBaker(run, 1, L"Bea");
    GetPlayerManager()->SetSublevelResult(1, 1, 120, 120, false, 0); // Bea's day
    MakeBaker(run, 2, L"Cy");
    ASSERT_EQ(SavedBakers(), L"Ada:0 Bea:120 Cy:0*");

    // Delete asks; "No" keeps everything.
    run.Click(L"slot_0");
    run.Click(L"delete");
    ASSERT_TRUE(run.DialogShown(L"ConfirmSlot"));
    EXPECT_NE(run.DialogText(L"ConfirmSlot", L"question").find(L"Ada"), std::wstring::npos);
    EXPECT_EQ(SavedBakers(), L"Ada:0 Bea:120 Cy:0*");
    run.ClickIn(L"ConfirmSlot", L"no");
    EXPECT_FALSE(run.DialogShown(L"ConfirmSlot"));
    EXPECT_EQ(SavedBakers(), L"Ada:0 Bea:120 Cy:0*");
    run.Click(L"delete");
    run.ClickIn(L"ConfirmSlot", L"yes");
    EXPECT_EQ(SavedBakers(), L"Bea:120* Cy:0");

    // Replacing Cy asks, then takes a name; a cancelled name replaces nothing.
    run.Click(L"slot_2");
    run.Click(L"new");
    ASSERT_TRUE(run.DialogShown(L"ConfirmSlot"));
    run.ClickIn(L"ConfirmSlot", L"yes");
    ASSERT_TRUE(run.DialogShown(L"CreatePlayer"));
    run.ClickIn(L"CreatePlayer", L"cancel");
    EXPECT_EQ(SavedBakers(), L"Bea:120* Cy:0");
    run.Click(L"new");
    run.ClickIn(L"ConfirmSlot", L"yes");
    run.Type(L"Dee");
    run.ClickIn(L"CreatePlayer", L"ok");
    EXPECT_EQ(SavedBakers(), L"Bea:120 Dee:0*");
    EXPECT_EQ(run.ScreenButton(L"slot_2")->mLabel, L"* Dee *");
    EXPECT_EQ(run.ScreenButton(L"slot_0")->mLabel, L"Empty slot");

    // The last baker deleted: the file says so, and a new start has nobody.
    for (int slot : {1, 2}) {
        run.Click(L"slot_" + std::to_wstring(slot));
        run.Click(L"delete");
        run.ClickIn(L"ConfirmSlot", L"yes");
    }
    EXPECT_TRUE(GetPlayerManager()->HasNoPlayers());
    EXPECT_EQ(SavedBakers(), L"(none)");
}

TEST(SaveSlotsScreen, ANameOutsideTheRulesIsRefusedWithItsReasonAndNothingSaved)
{
    struct Case
    {
        const wchar_t* name;
        bool ok;
    };
    for (const Case& c : {Case{L"Ada", true}, Case{L"Mary-Ann O'Neil", true}, Case{L"Zo\u00eb_2.", true},
             Case{L"Sixteen chars ok", true}, Case{L"", false}, Case{L"Seventeen chars x", false},
             Case{L" Ada", false}, Case{L"Ada ", false}, Case{L"a,b", false}, Case{L"bake(x)", false},
             Case{L"semi;colon", false}, Case{L"^Align:Center^", false}, Case{L"\u540d\u524d", false}})
        EXPECT_EQ(SaveSlots::CheckName(c.name).empty(), c.ok) << WStringToUtf8(c.name);

    FrontRun run;
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    MakeBaker(run, 0, L"Ada");
    // Typed characters the field does not allow never arrive; a taken name is refused.
    run.Click(L"slot_1");
    run.Type(L"A,d(a)");
    EXPECT_EQ(dynamic_cast<GUIEdit*>(FrontRun::DialogControl(L"CreatePlayer", L"PlayerName"))->mString, L"Ada");
    run.ClickIn(L"CreatePlayer", L"ok");
    EXPECT_TRUE(run.DialogShown(L"CreatePlayer"));
    EXPECT_EQ(run.DialogText(L"CreatePlayer", L"name_error"), L"There is a baker of that name already.");
    run.Type(L"\b\b\b");
    run.ClickIn(L"CreatePlayer", L"ok");
    EXPECT_TRUE(run.DialogShown(L"CreatePlayer"));
    EXPECT_EQ(run.DialogText(L"CreatePlayer", L"name_error"), L"Please type a name.");
    EXPECT_EQ(SavedBakers(), L"Ada:0*");
}

TEST(SaveSlotsScreen, AnUnreadableSaveIsKeptBesideTheFreshStart)
{
    ForgetPlayers();
    const std::string file = SaveFile();
    fs::create_directories(fs::path(file).parent_path());
    const std::string garbage = "not a saved game at all";
    std::ofstream(file, std::ios::binary) << garbage;
    FrontRun run(false);
    EXPECT_TRUE(GetPlayerManager()->HasNoPlayers());
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    ASSERT_TRUE(run.DialogShown(L"SaveUnreadable"));
    EXPECT_NE(run.DialogText(L"SaveUnreadable", L"message").find(L"SaveSlots.tdv.unreadable-"), std::wstring::npos)
        << WStringToUtf8(run.DialogText(L"SaveUnreadable", L"message"));
    run.ClickIn(L"SaveUnreadable", L"fresh");
    ASSERT_TRUE(run.DialogShown(L"CreatePlayer"));
    run.Type(L"Eve");
    run.ClickIn(L"CreatePlayer", L"ok");
    EXPECT_EQ(SavedBakers(), L"Eve:0*");
    // The old file is still there, byte for byte, under its new name.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), garbage);
    // Shown once: the next visit does not ask again.
    ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    EXPECT_FALSE(run.DialogShown(L"SaveUnreadable"));
}

// A folder where the save belongs: nobody is read, the player is told what stands in
// the way, and the folder is left as it is.
TEST(SaveSlotsScreen, AFolderInPlaceOfTheSaveIsNamedAndLeftAlone)
{
    ForgetPlayers();
    const std::string file = SaveFile();
    fs::create_directories(fs::path(file) / "photos");
    FrontRun run(false);
    EXPECT_TRUE(GetPlayerManager()->HasNoPlayers());
    ASSERT_TRUE(run.Load(L"SaveSlots", L"SaveSlots"));
    ASSERT_TRUE(run.DialogShown(L"SaveUnreadable"));
    const std::wstring message = run.DialogText(L"SaveUnreadable", L"message");
    EXPECT_NE(message.find(L"A folder named \"SaveSlots.tdv\""), std::wstring::npos) << WStringToUtf8(message);
    EXPECT_FALSE(GetPlayerManager()->SaveGame());
    EXPECT_TRUE(fs::is_directory(fs::path(file) / "photos"));
    fs::remove_all(file);
}

std::wstring Describe(const std::vector<ProgressMap::LocationView>& views)
{
    std::wstring text;
    for (const auto& view : views)
        text += (text.empty() ? L"" : L" ") + view.name + (view.open ? L":open" : L":locked") +
            (view.finished ? L":finished" : L"") + L":" + std::to_wstring(view.nextDay);
    return text;
}

TEST(TownMap, LocksAndTheNextDayFollowThePlayersProgress)
{
    FrontRun run;
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    struct Step
    {
        int location, day;
        const wchar_t* expected;
    };
    // Each row adds one won day to the ones before it.
    for (const Step& step : {Step{0, 0, L"Bakery:open:1 Harbour:locked:-1 Orchard:locked:-1 Mill:locked:-1"},
             Step{1, 1, L"Bakery:open:2 Harbour:locked:-1 Orchard:locked:-1 Mill:locked:-1"},
             Step{1, 2, L"Bakery:open:3 Harbour:locked:-1 Orchard:locked:-1 Mill:locked:-1"},
             Step{1, 3, L"Bakery:open:finished:-1 Harbour:open:1 Orchard:locked:-1 Mill:locked:-1"},
             Step{2, 1, L"Bakery:open:finished:-1 Harbour:open:2 Orchard:locked:-1 Mill:locked:-1"},
             Step{2, 2, L"Bakery:open:finished:-1 Harbour:open:3 Orchard:locked:-1 Mill:locked:-1"},
             Step{2, 3, L"Bakery:open:finished:-1 Harbour:open:finished:-1 Orchard:open:1 Mill:locked:-1"}}) {
        if (step.location > 0)
            players.SetSublevelResult(step.location, step.day, 200, 200, false, 0);
        EXPECT_EQ(Describe(ProgressMap::BuildLocations()), step.expected) << step.day;
    }
    // A day that earned nothing is not won; a recorded day opens its location.
    players.ResetCurrentPlayer();
    players.SetSublevelResult(1, 1, 0, 0, false, 0);
    players.SetSublevelResult(2, 1, 0, 0, false, 0);
    EXPECT_EQ(Describe(ProgressMap::BuildLocations()), L"Bakery:open:1 Harbour:open:1 Orchard:locked:-1 Mill:locked:-1");

    // On the screen: day 2 after day 1 was won, the harbour locked behind its padlock.
    players.ResetCurrentPlayer();
    players.SetSublevelResult(1, 1, 200, 200, false, 0);
    ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
    auto* map = dynamic_cast<ProgressMap*>(run.screens->GetActiveScreen());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetChosen()->name, L"Bakery");
    EXPECT_EQ(map->GetDayState(1), ProgressMap::DayState::Won);
    EXPECT_FALSE(run.ScreenButton(L"day_1")->mDisabled) << "a won day is played again";
    EXPECT_FALSE(run.ScreenButton(L"day_2")->mDisabled);
    EXPECT_TRUE(run.ScreenButton(L"day_3")->mDisabled);
    EXPECT_TRUE(run.ScreenButton(L"location_Harbour")->mDisabled);
    EXPECT_TRUE(run.ScreenControl(L"lock_Harbour")->mVisible);
    EXPECT_FALSE(run.ScreenControl(L"lock_Bakery")->mVisible);
    EXPECT_FALSE(run.ScreenControl(L"continue")->mVisible);

    // The won day's button replays it: the bakery loads in replay mode on day 1, with
    // the day's stored result to beat, and the baker's own day stays the next one.
    players.SetCurrentLocationId(1);
    players.SetCurrentSublevelId(2);
    run.Click(L"day_1");
    ASSERT_TRUE(run.Shown(L"Bakery"));
    auto* day = dynamic_cast<Screen*>(run.screens->GetActiveScreen());
    ASSERT_NE(day, nullptr);
    EXPECT_TRUE(day->IsReplayMode());
    EXPECT_EQ(GetLevelManager()->GetCurrentSublevelId(), 1);
    EXPECT_EQ(players.GetCurrentSublevelId(), 2);
}

// The orchard has five days: the two past the first row have buttons of their own, so a
// baker who comes back to the map between them can go on.
TEST(TownMap, DaysPastTheFirstThreeHaveButtonsToo)
{
    FrontRun run;
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    for (int location = 1; location <= 3; ++location)
        for (int day = 1; day <= 3; ++day)
            players.SetSublevelResult(location, day, 200, 200, false, 0);
    players.SetCurrentLocationId(3);
    ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
    auto* map = dynamic_cast<ProgressMap*>(run.screens->GetActiveScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetChosen()->name, L"Orchard");
    EXPECT_EQ(map->GetChosen()->nextDay, 4);
    ASSERT_NE(run.ScreenButton(L"day_4"), nullptr);
    EXPECT_TRUE(run.ScreenControl(L"day_4")->mVisible);
    EXPECT_FALSE(run.ScreenButton(L"day_4")->mDisabled) << "the next day";
    EXPECT_TRUE(run.ScreenControl(L"day_5")->mVisible);
    EXPECT_TRUE(run.ScreenButton(L"day_5")->mDisabled) << "not yet";
    EXPECT_FALSE(run.ScreenControl(L"continue")->mVisible) << "not come from a won day";
}

TEST(TownMap, ALocationOrDayMissingFromTheDataIsShownLocked)
{
    FrontRun run;
    ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Ada"), PlayerManager::kOk);
    GetPlayerManager()->SetSublevelResult(1, 1, 200, 200, false, 0);
    // The catalogue loses the harbour and the bakery its second day.
    const fs::path definitions = fs::temp_directory_path() / ("slots-defs-" + std::to_string(::getpid()) + ".xml");
    std::ofstream(definitions) << "<Levels><Level name=\"Bakery\" id=\"1\" folder=\"Data\\Resources\\Levels\\Bakery\" "
                                  "shop=\"BakeryShop\"/></Levels>";
    LevelManager& levels = *GetLevelManager();
    levels.SetDefinitionsPath(definitions.wstring());
    ASSERT_TRUE(levels.LoadLevels());
    fs::remove(definitions);
    std::shared_ptr<Level> bakery = levels.GetLevels().at(1);
    std::shared_ptr<Sublevel> first = bakery->GetSublevel(1), third = bakery->GetSublevel(3);
    bakery->Clear();
    bakery->AddSublevel(first);
    bakery->AddSublevel(third);

    ASSERT_TRUE(run.Load(L"ProgressMap,Harbour", L"ProgressMap"));
    auto* map = dynamic_cast<ProgressMap*>(run.screens->GetActiveScreen());
    EXPECT_EQ(map->GetChosen()->name, L"Bakery"); // the harbour is no location now
    EXPECT_TRUE(run.ScreenButton(L"location_Harbour")->mDisabled);
    EXPECT_TRUE(run.ScreenControl(L"lock_Harbour")->mVisible);
    EXPECT_EQ(map->GetDayState(2), ProgressMap::DayState::Locked);
    EXPECT_EQ(map->GetDayState(3), ProgressMap::DayState::Locked);
    EXPECT_TRUE(run.ScreenButton(L"day_2")->mDisabled);
    Catcher loads(L"load_screen");
    GetCommandListener().ExecuteCommands(L"map_day(2);map_day(3);map_location(Harbour)");
    run.Step(5);
    EXPECT_TRUE(loads.got.empty());
    levels.SetDefinitionsPath(L"Data/Resources/Levels/LevelDefinitions.xml");
    levels.LoadLevels();
}

TEST(TownMap, TheNextDaysClickLoadsTheDaysScreenAndAFinishedDaysArgumentsLeadThroughTheShop)
{
    FrontRun run;
    // Nobody to play for: the save slots come first.
    ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
    ASSERT_TRUE(run.Shown(L"SaveSlots"));
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    ASSERT_TRUE(run.Load(L"ProgressMap", L"ProgressMap"));
    run.Click(L"day_1");
    // The first day opens with its cut scene, which then loads the day's screen.
    ASSERT_TRUE(run.Shown(L"CutScene"));
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_EQ(GetLevelManager()->GetCurrentSublevelId(), 1);
    EXPECT_EQ(players.GetCurrentLocationId(), 1);
    EXPECT_EQ(players.GetCurrentSublevelId(), 1);

    // Day 1 won; the results dialog sends the map the screen's name and its shop.
    players.SetSublevelResult(1, 1, 200, 200, false, 0);
    players.AddTrophyNotify(2);
    Catcher trophies(L"add_trophy");
    ASSERT_TRUE(run.Load(L"ProgressMap,Bakery,Continue,Shop", L"ProgressMap"));
    auto* map = dynamic_cast<ProgressMap*>(run.screens->GetActiveScreen());
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->GetChosen(), nullptr);
    EXPECT_TRUE(map->IsContinuing());
    EXPECT_EQ(map->GetChosen()->name, L"Bakery");
    EXPECT_EQ(trophies.got, std::vector<std::wstring>{L"add_trophy(2,1)"});
    Catcher loads(L"load_screen");
    run.Click(L"continue");
    run.Step(40); // the fade runs before the load
    EXPECT_EQ(loads.got, std::vector<std::wstring>{L"load_screen(Shop)"});
    EXPECT_EQ(players.GetCurrentSublevelId(), 2);
    EXPECT_EQ(GetLevelManager()->GetCurrentSublevelId(), 2);

    // Without "Continue" there is no way on but the days themselves.
    GetCommandListener().UnregisterHandler(&loads);
    run.screens->RegisterCommands();
    ASSERT_TRUE(run.Load(L"ProgressMap,Bakery", L"ProgressMap"));
    map = dynamic_cast<ProgressMap*>(run.screens->GetActiveScreen());
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsContinuing());
    EXPECT_FALSE(run.ScreenControl(L"continue")->mVisible);
    run.Click(L"day_2");
    ASSERT_TRUE(run.Shown(L"Bakery"));
}

} // namespace
} // namespace Brio
