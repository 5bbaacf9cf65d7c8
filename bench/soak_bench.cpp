// The soak: demo bakery days played one after another without frame pacing through the
// game's own day flow (the town map's day button, the intro's start, the results dialog's
// button, the map or the shop on to the next day), with the resident memory sampled after
// every day. The growth after the second day is the figure to watch (under 5 percent);
// the curve is printed day by day.
#include "frame_bench_day.h"

#include "libCore/DialogsManager.h"
#include "game/screen/ScreenWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Steps until the named screen is on show and loaded, a new one in place of `previous`
// (a screen played again is made anew); null when it does not come.
Brio::Screen* AwaitScreen(bench::BakeryDay& game, const wchar_t* name, const Brio::Screen* previous = nullptr)
{
    Brio::CSceneManager* screens = Brio::GetCSceneManager();
    // The new one may come at the old one's address: a load seen is the change.
    bool changed = previous == nullptr;
    for (int i = 0; i < 4000; ++i) {
        game.Step();
        Brio::Screen* active = screens->GetActiveScreen();
        changed = changed || screens->IsLoading() || active != previous;
        if (changed && active && !screens->IsLoading() && screens->GetActiveScreenName() == name)
            return active;
        platform::SleepMs(1);
    }
    return nullptr;
}

// The results dialog shown at the day's end, empty while none is.
std::wstring ShownResults()
{
    Brio::DialogsManager* dialogs = Brio::GetDialogsManager();
    for (const wchar_t* name : {L"SuccessDialog", L"SuccessDialog1", L"FailedDialog"})
        if (dialogs && dialogs->IsDialogShown(name))
            return name;
    return std::wstring();
}

// From the results to the next day's bakery the way the dialog's buttons lead: a won day
// goes on through the map (and the shop, when the map sends the baker there), a failed
// one is played again.
Brio::Screen* NextDay(bench::BakeryDay& game, const std::wstring& results, const Brio::Screen* played)
{
    Brio::CommandListener& commands = Brio::GetCommandListener();
    if (results == L"FailedDialog") {
        commands.QueueCommands(L"failed_dialog(restart)");
        return AwaitScreen(game, L"Bakery", played);
    }
    commands.QueueCommands(L"success_dialog(continue);success_dialog(post_continue)");
    if (!AwaitScreen(game, L"ProgressMap"))
        return nullptr;
    game.Step(100);
    commands.QueueCommands(L"map_continue");
    Brio::CSceneManager* screens = Brio::GetCSceneManager();
    for (int i = 0; i < 4000; ++i) {
        game.Step();
        if (!screens->IsLoading() && screens->GetActiveScreenName() == L"Shop") {
            game.Step(100);
            commands.QueueCommands(L"shop_continue");
            break;
        }
        if (!screens->IsLoading() && screens->GetActiveScreenName() == L"Bakery")
            break;
        platform::SleepMs(1);
    }
    return AwaitScreen(game, L"Bakery", played);
}

void BM_SoakDays(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    // A day of the demo lasts this many seconds of game time: the whole day flow, at a
    // fraction of the real day's length.
    constexpr int kDaySeconds = 20;
    bench::PrivateHome();
    bench::BakeryDay game;
    std::vector<double> resident;
    int ended = 0;
    for (auto _ : state) {
        Brio::GetCommandListener().QueueCommands(L"load_screen(ProgressMap)");
        if (!AwaitScreen(game, L"ProgressMap")) {
            state.SkipWithError("the town map did not load");
            return;
        }
        game.Step(100);
        Brio::GetCommandListener().QueueCommands(L"map_day(1)");
        Brio::Screen* screen = AwaitScreen(game, L"Bakery");
        for (int day = 0; day < days; ++day) {
            if (!screen) {
                state.SkipWithError("the bakery screen did not load");
                return;
            }
            screen->SetDayTime(kDaySeconds);
            game.Step(300); // the intro dialog fades in
            Brio::GetCommandListener().QueueCommands(L"intro_dialog(button_start)");
            std::wstring results;
            for (int i = 0; i < 40000 && results.empty(); ++i) {
                game.Step();
                // Customers still in at closing time are sent home, so the bakery closes.
                if (screen->IsPlaceClosed() && Brio::GetScreenWorld()->CustomersInBakery() > 0)
                    Brio::GetScreenWorld()->StopAndClearCustomers();
                if (screen->IsOutroStarted())
                    results = ShownResults();
            }
            ended += !results.empty();
            resident.push_back(ResidentMiB());
            std::printf("day %2d: %.1f MiB resident%s\n", day + 1, resident.back(),
                results.empty() ? " (the day did not reach its results)" : "");
            std::fflush(stdout);
            if (results.empty()) {
                state.SkipWithError("a day did not reach its results");
                return;
            }
            screen = NextDay(game, results, screen);
        }
    }
    state.counters["days_ended"] = ended;
    state.counters["rss_day1_MiB"] = resident.front();
    state.counters["rss_last_MiB"] = resident.back();
    if (resident.size() >= 2)
        state.counters["growth_after_day2_pct"] = 100.0 * (resident.back() - resident[1]) / resident[1];
}
BENCHMARK(BM_SoakDays)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
