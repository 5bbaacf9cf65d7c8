// Which console lines leave the day: screen loads and the game's end, also when nested
// in another command or written in capitals, and the day's dialog buttons that lead off
// the day; the rest runs without a question.
#include "game/app/ConsoleLeaveQuestion.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

TEST(ConsoleLeaveQuestion, TellsTheLinesThatLeaveTheDay)
{
    const struct
    {
        const wchar_t* line;
        bool leaves;
    } cases[] = {
        {L"load_screen(ProgressMap)", true},
        {L"LOAD_SCREEN ( MainMenu )", true},
        {L"reload_screen(Bakery)", true},
        {L"echo(hi);exit_game", true},
        {L"fadein_command(hide_dlg(X);load_screen(Shop))", true},
        {L"fadeout_command(fadein_command(load_game_screen))", true},
        {L"menu_dialog(mainmenu)", true},
        {L"success_dialog(Restart)", true},
        {L"exit_dialog(close_game)", true},
        {L"exit_dialog(stay)", false},
        {L"success_dialog(continue)", false},
        {L"menu_dialog", false},
        {L"unload_screen", false},
        {L"show_screen(Bakery)", false},
        {L"show_dlg(MenuDialog);echo(hello)", false},
        // An argument that names a leaving command may be one: asked rather than risked.
        {L"echo(load_screen)", true},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleLeaveQuestion::LeavesTheDay(c.line), c.leaves) << std::string(c.line, c.line + wcslen(c.line));
}

TEST(ConsoleLeaveQuestion, OutsideADayEveryLineRuns)
{
    ConsoleLeaveQuestion question([] { return nullptr; }, [] { return false; });
    EXPECT_TRUE(question.MayRun(L"load_screen(MainMenu)"));
    // In a day without the question's dialog there is nothing to ask with.
    ConsoleLeaveQuestion noDialog([] { return nullptr; }, [] { return true; });
    EXPECT_TRUE(noDialog.MayRun(L"load_screen(MainMenu)"));
}

} // namespace
} // namespace Brio
