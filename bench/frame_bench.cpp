// One 10 ms step of the whole game at its busiest reachable moment: the demo bakery's
// day with its customers in, the stations at work and particles on, drawn in software
// at 1024x768. Per step: the update (widget tree, screen, customers, heroine, particles)
// and the draw (paint and present), each as median and 99th percentile over the run,
// beside a bare copy of one full 32-bit frame of the same size.
#include "frame_bench_day.h"

#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/Equipment.h"
#include "game/screen/ScreenWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Percentiles(benchmark::State& state, const char* name, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(name) + "_median_ms"] = samples[samples.size() / 2];
    state.counters[std::string(name) + "_p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

constexpr int kSteps = 3000;

void BM_BakeryStep(benchmark::State& state)
{
    bench::PrivateHome();
    bench::BakeryDay day(3); // the demo's fullest day: the most stations and customers
    Brio::Screen* screen = day.StartDay();
    if (!screen) {
        state.SkipWithError("the bakery screen did not load");
        return;
    }
    Brio::ScreenWorld* world = Brio::GetScreenWorld();
    // Until six customers are in, or a minute of play has passed (the demo's days let
    // at most four in at once).
    for (int i = 0; i < 6000 && world && world->CustomersInBakery() < 6; ++i)
        day.Step();
    // Every station set to work: a click on each, as a player would, the heroine walking
    // from one to the next.
    Brio::WidgetManager& input = *day.App().mWidgetManager;
    for (const auto& station : screen->GetPlacedEquipment()) {
        const Brio::Rect r = station->GetVisibleScreenRect();
        if (r.mWidth <= 0 || r.mHeight <= 0)
            continue;
        const int x = r.mX + r.mWidth / 2, y = r.mY + r.mHeight / 2;
        input.MouseMove(x, y);
        input.MouseDown(x, y, 1);
        input.MouseUp(x, y, 1);
        day.Step(20);
    }
    std::vector<double> update, draw;
    int customers = 0;
    for (auto _ : state) {
        update.clear();
        draw.clear();
        for (int i = 0; i < kSteps; ++i) {
            // Particles on: a burst every half second over the counter.
            if (i % 50 == 0)
                screen->SpawnScreenParticles(L"bench", 9, 200 + (i / 50 % 6) * 120, 420, 0.0f);
            const auto a = Clock::now();
            day.App().UpdateFrames();
            const auto b = Clock::now();
            day.App().DrawDirtyStuff();
            const auto c = Clock::now();
            update.push_back(Ms(b - a));
            draw.push_back(Ms(c - b));
        }
        customers = world ? world->CustomersInBakery() : 0;
    }
    Percentiles(state, "update", update);
    Percentiles(state, "draw", draw);
    state.counters["customers"] = customers;
    state.counters["stations"] = static_cast<double>(screen->GetPlacedEquipment().size());
}
BENCHMARK(BM_BakeryStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference: one full frame of the same size copied with memcpy, per step.
void BM_FullFrameCopy(benchmark::State& state)
{
    std::vector<uint32_t> from(1024 * 768, 0xFF336699u), to(1024 * 768);
    std::vector<double> copy;
    for (auto _ : state) {
        copy.clear();
        for (int i = 0; i < kSteps; ++i) {
            from[static_cast<size_t>(i) % from.size()] ^= 1u;
            const auto a = Clock::now();
            std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
            benchmark::ClobberMemory();
            copy.push_back(Ms(Clock::now() - a));
        }
    }
    Percentiles(state, "copy", copy);
}
BENCHMARK(BM_FullFrameCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
