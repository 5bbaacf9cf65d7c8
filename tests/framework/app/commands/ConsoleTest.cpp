#include "framework/app/commands/Console.h"
#include "framework/app/BrioAppBase.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/ListWidget.h"
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Brio {
namespace {

constexpr int kEnter = 13;

using Lines = std::vector<std::wstring>;

// The console of a live application, typed into through the application's widget
// manager. Each test program has a console of its own.
struct ConsoleFixture : ::testing::Test
{
    ConsoleFixture()
        : console(Console::GetInstance())
        , manager(*app.mWidgetManager)
    {
        // The console is the program's one and keeps its lines: each test starts with
        // none (it takes commands only while shown).
        if (console.IsBuilt()) {
            console.Show();
            GetCommandListener().ExecuteCommands(L"clear");
            console.Hide();
        }
    }
    ~ConsoleFixture() override
    {
        if (console.mVisible)
            console.Hide();
    }

    void Enter(const std::wstring& text)
    {
        for (wchar_t ch : text)
            manager.KeyChar(ch);
        manager.KeyDown(kEnter);
        manager.KeyUp(kEnter);
    }
    Lines Shown() { return console.GetList()->mLines; }

    BrioAppBase app;
    Console& console;
    WidgetManager& manager;
};

TEST_F(ConsoleFixture, IgnoresEveryCommandUntilShownThenLaysOutItsWidgets)
{
    EXPECT_FALSE(console.mVisible);
    for (const wchar_t* command : { L"console_show_hide", L"echo(early)", L"clear", L"clr", L"?", L"log(info,x)" })
        GetCommandListener().ExecuteCommands(command);
    EXPECT_FALSE(console.IsBuilt());
    EXPECT_FALSE(console.mVisible);
    EXPECT_FALSE(manager.HasWidget(&console));

    console.Show();
    ASSERT_TRUE(console.IsBuilt());
    EXPECT_TRUE(console.mVisible);
    EXPECT_TRUE(manager.HasWidget(&console));
    EXPECT_EQ(manager.mFocusWidget, console.GetInput());
    EXPECT_EQ(console.GetRect(), Rect(0, 0, 640, 324));
    EXPECT_EQ(console.mZOrder, 6);
    EXPECT_EQ(console.GetInput()->GetRect(), Rect(1, 300, 638, 24));
    EXPECT_EQ(console.GetList()->GetRect(), Rect(1, 1, 613, 298));
    EXPECT_EQ(console.GetScrollbar()->GetRect(), Rect(614, 1, 25, 298));
    EXPECT_EQ(console.GetInput()->mMaxChars, 128);
    EXPECT_EQ(console.GetList()->GetColor(5), Color(190, 0, 80, 255));
    EXPECT_EQ(console.GetInput()->GetColor(0), Color(200, 200, 200, 128));
    EXPECT_TRUE(console.GetScrollbar()->mVisible); // even with nothing to scroll
    EXPECT_EQ(Shown(), Lines {});

    // It paints its band, the list's translucent grey, and nothing below it.
    MemoryImage screen;
    screen.Create(640, 480);
    manager.mImage = &screen;
    EXPECT_TRUE(manager.DrawScreen());
    manager.mImage = nullptr;
    const uint32_t* bits = screen.GetBits();
    EXPECT_NE(bits[100 * 640 + 300], 0u);
    EXPECT_EQ(bits[400 * 640 + 300], 0u); // below the console
}

TEST_F(ConsoleFixture, TypedLinesAreEchoedAndThenRun)
{
    console.Show();
    Enter(L"echo(hello world)");
    Enter(L"Echo(first,second)");
    Enter(L"echo()");
    Enter(L"log(info,quiet)");
    Enter(L"");
    EXPECT_EQ(Shown(),
        (Lines {
            L"echo(hello world)", L"helloworld", L"Echo(first,second)", L"first", L"echo()", L"log(info,quiet)" }));
    EXPECT_EQ(console.GetInput()->mString, L"");

    for (const wchar_t* clear : { L"cLs", L"clear", L"CLR" }) {
        Enter(L"echo(a)");
        Enter(clear);
        EXPECT_EQ(Shown(), Lines {}) << clear;
    }

    // The newest lines stay in view.
    for (int i = 0; i < 40; ++i)
        Enter(L"echo(" + std::to_wstring(i) + L")");
    const ScrollbarWidget& bar = *console.GetScrollbar();
    EXPECT_EQ(bar.mMaxValue, 80.0);
    EXPECT_GT(bar.mValue, 0.0);
    EXPECT_EQ(bar.mValue, bar.mMaxValue - bar.mPageSize);
    EXPECT_EQ(console.GetList()->mPosition, bar.mValue);
}

TEST_F(ConsoleFixture, QuestionMarkListsEveryCommandInNameOrder)
{
    console.Show();
    Enter(L"?");
    const Lines shown = Shown();
    const std::vector<CommandInfo> commands = GetCommandListener().GetCommandList();
    ASSERT_EQ(shown.size(), commands.size() + 3);
    EXPECT_EQ(shown[0], L"?");
    EXPECT_EQ(shown[1], L"============Commands============");
    EXPECT_EQ(shown.back(), L"================================");
    for (size_t i = 1; i < commands.size(); ++i)
        EXPECT_LT(commands[i - 1].mName, commands[i].mName);
    auto has = [&](const std::wstring& line) { return std::find(shown.begin(), shown.end(), line) != shown.end(); };
    EXPECT_TRUE(has(L"Command: echo; Description: echo(log message); Owner: Brio::Console."));
    EXPECT_TRUE(has(L"Command: help; Description: help(cmd_name); Owner: Brio::CommandListener."));
    EXPECT_TRUE(has(L"Command: print_all_cmd; Description: print_all_cmd; Owner: Brio::CommandListener."));
    EXPECT_TRUE(has(L"Command: console_show_hide; Description: console_show_hide(no args); Owner: Brio::Console."));
}

TEST_F(ConsoleFixture, ClickingALineTakesItIntoTheCommandLine)
{
    console.Show();
    Enter(L"echo(again)");
    ListWidget& list = *console.GetList();
    const int lineHeight = list.mItemHeight;
    ASSERT_GT(lineHeight, 0);
    const int x = 20, y = list.mY + 4 + lineHeight / 2; // the first line
    manager.MouseMove(x, y);
    manager.MouseDown(x, y, 1);
    manager.MouseUp(x, y, 1);
    EXPECT_EQ(list.mSelectIdx, 0);
    EXPECT_EQ(console.GetInput()->mString, L"echo(again)");
    EXPECT_EQ(manager.mFocusWidget, console.GetInput());
    manager.KeyDown(kEnter);
    EXPECT_EQ(Shown(), (Lines { L"echo(again)", L"again", L"echo(again)", L"again" }));
}

TEST_F(ConsoleFixture, ShowHideTogglesAndHandsTheFocusToTheActiveScreen)
{
    Widget screen;
    console.mActiveScreen = [&] { return &screen; };
    console.Show();
    Enter(L"console_show_hide");
    EXPECT_FALSE(console.mVisible);
    EXPECT_FALSE(manager.HasWidget(&console));
    EXPECT_EQ(manager.mFocusWidget, &screen);

    GetCommandListener().ExecuteCommands(L"console_show_hide");
    EXPECT_TRUE(console.mVisible);
    EXPECT_EQ(manager.mFocusWidget, console.GetInput());
    EXPECT_EQ(Shown(), Lines { L"console_show_hide" }); // the lines outlive the hiding
    console.Hide();
    console.mActiveScreen = nullptr;
}

} // namespace
} // namespace Brio
