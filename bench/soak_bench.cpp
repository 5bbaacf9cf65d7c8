// The soak: demo bakery days played one after another without frame pacing, each to its
// results, with the resident memory sampled after every day. The growth after the second
// day is the figure to watch (under 5 percent); the curve is printed day by day.
#include "frame_bench_day.h"

#include "game/screen/ScreenWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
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

void BM_SoakDays(benchmark::State& state)
{
    const int days = static_cast<int>(state.range(0));
    bench::PrivateHome();
    bench::BakeryDay game;
    std::vector<double> resident;
    int played = 0;
    for (auto _ : state) {
        for (int day = 0; day < days; ++day) {
            Brio::Screen* screen = game.StartDay(20);
            if (!screen) {
                state.SkipWithError("the bakery screen did not load");
                return;
            }
            for (int i = 0; i < 20000 && !screen->IsOutroStarted(); ++i) {
                game.Step();
                // Customers still in at closing time are sent home, so the bakery closes.
                if (screen->IsPlaceClosed() && Brio::GetScreenWorld()->CustomersInBakery() > 0)
                    Brio::GetScreenWorld()->StopAndClearCustomers();
            }
            game.Step(200); // the results
            played += screen->IsOutroStarted();
            resident.push_back(ResidentMiB());
            std::printf("day %2d: %.1f MiB resident%s\n", day + 1, resident.back(),
                screen->IsOutroStarted() ? "" : " (the day did not reach its end)");
            std::fflush(stdout);
        }
    }
    state.counters["days_ended"] = played;
    state.counters["rss_day1_MiB"] = resident.front();
    state.counters["rss_last_MiB"] = resident.back();
    if (resident.size() >= 2)
        state.counters["growth_after_day2_pct"] = 100.0 * (resident.back() - resident[1]) / resident[1];
}
BENCHMARK(BM_SoakDays)->Arg(20)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
