// The soak: the demo's three bakery days played again and again through the whole game,
// as a player plays them (the demo play's own script: the town map, the cut scene, the
// intros, every cake from the sack through the oven to the customer, the money, the
// results, the shop between the days), each round of three by a new baker, in fast mode
// (no frame pacing, every tenth frame drawn). The resident memory is sampled as each day's
// results come up; the growth after the second day is the figure to watch (under 5
// percent), and the curve is printed day by day.
#include "frame_bench_day.h"

#include "PlayRunner.h"
#include "PlayScript.h"

#include "libCore/DialogsManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The bytes the allocator has handed out and not had back: what the game holds, without
// the freed memory the allocator keeps for later.
double HeapInUseMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

bool ResultsShown()
{
    Brio::DialogsManager* dialogs = Brio::GetDialogsManager();
    for (const wchar_t* name : {L"SuccessDialog", L"SuccessDialog1", L"FailedDialog"})
        if (dialogs && dialogs->IsDialogShown(name))
            return true;
    return false;
}

// The demo play's three days: from the town map's first day button to the map after the
// third day's results, the lines from "click day_1" to the harbour's "click location_Harbour".
std::string ThreeDays(std::string& error)
{
    std::ifstream file(std::string(BRIO_SOURCE_DIR) + "/tests/e2e/scripts/demo_play.play");
    std::string line, days;
    bool inside = false;
    while (std::getline(file, line)) {
        inside = inside || line == "click day_1";
        // The bakery's three days end where the play goes on to the harbour.
        if (line == "click menu" || line == "click location_Harbour")
            return days;
        if (inside)
            days += line + "\n";
    }
    error = "the demo play's script has no days from \"click day_1\" to \"click menu\"";
    return std::string();
}

void BM_SoakDays(benchmark::State& state)
{
    const int rounds = static_cast<int>(state.range(0));
    std::string error;
    const std::string days = ThreeDays(error);
    if (days.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string text = "until screen = MainMenu within 3000\n";
    for (int round = 1; round <= rounds; ++round)
        text += "player Soak" + std::to_string(round) + "\ncommand load_screen(ProgressMap)\n"
                "until screen = ProgressMap within 3000\nwait 200\n" + days +
                "click menu\nuntil screen = MainMenu within 3000\nwait 100\n";
    text += "quit\n";
    Brio::PlayScript script;
    if (!Brio::ParsePlayScript(text, script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    const bench::PrivateHome home;
    Brio::PlayOptions options;
    options.dataFolder = BRIO_SOURCE_DIR;
    options.shotFolder = home.Path() + "/shots";
    options.sparseDraws = true;
    std::vector<double> resident, heap;
    bool shown = false;
    options.onUpdate = [&](Brio::GameApp& app, int) {
        const bool results = ResultsShown();
        if (results && !shown) {
            const Brio::PlayState day = Brio::ReadPlayState(app);
            resident.push_back(ResidentMiB());
            heap.push_back(HeapInUseMiB());
            std::printf("day %2zu (baker %zu, day %d): %.1f MiB resident, %.1f MiB heap in use, %d served, %.2f taken\n",
                resident.size(), (resident.size() + 2) / 3, day.day, resident.back(), heap.back(), day.served,
                day.money);
            std::fflush(stdout);
        }
        shown = results;
    };
    Brio::PlayResult result;
    for (auto _ : state)
        result = Brio::RunPlayScript(script, options);
    if (!result.ok) {
        // The game's last words before the stop.
        for (size_t i = result.log.size() > 20 ? result.log.size() - 20 : 0; i < result.log.size(); ++i)
            std::printf("  %s\n", result.log[i].c_str());
        state.SkipWithError(("the play stopped: " + result.error).c_str());
        return;
    }
    state.counters["days_ended"] = static_cast<double>(resident.size());
    state.counters["updates"] = result.updates;
    if (resident.size() >= 2) {
        state.counters["rss_day1_MiB"] = resident.front();
        state.counters["rss_last_MiB"] = resident.back();
        state.counters["growth_after_day2_pct"] = 100.0 * (resident.back() - resident[1]) / resident[1];
        state.counters["heap_growth_after_day2_pct"] = 100.0 * (heap.back() - heap[1]) / heap[1];
    }
    // The first round's end shows what the days before did not (the closing cut scene,
    // the next place opening on the map), and the picture cache keeps it: the growth
    // after the first baker's round is the leak figure.
    if (resident.size() > 4) {
        state.counters["growth_after_day4_pct"] = 100.0 * (resident.back() - resident[3]) / resident[3];
        state.counters["heap_growth_after_day4_pct"] = 100.0 * (heap.back() - heap[3]) / heap[3];
    }
}
// Seven bakers' three days: twenty-one days.
BENCHMARK(BM_SoakDays)->Arg(7)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
