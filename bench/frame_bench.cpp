// One 10 ms step of the whole game at its busiest reachable moment: the demo bakery's
// day with its customers in, the stations at work and particles on, its files read from
// main.pak, drawn in software at 1024x768 into the display image of a headless
// display. Per step: the update (widget tree, screen, customers, heroine, particles)
// and the draw (paint and present), each as median and 99th percentile over the run in
// the game thread's CPU time, beside a bare copy of one full 32-bit frame of the same
// size and a step of unchanging work timed the same way (what the machine alone adds
// to a step's tail). Between the timed steps the heroine keeps the working oven baking
// and serves its cakes.
#include "frame_bench_day.h"

#include "PlayRunner.h"

#include "framework/app/StringUtils.h"

#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerManager.h"
#include "game/equipment/Equipment.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/ScreenWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <vector>

namespace {

// The step's times are the CPU time of the game's thread, not the wall clock: on a
// machine shared with other work a step put aside by the scheduler would read as a
// slow step, and the tails would time the machine instead of the game.
struct Clock
{
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec));
    }
};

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

// The customers in the bakery: each seated one and the child of its party.
int CustomersIn()
{
    Brio::CustomerManager* manager = Brio::GetCustomerManager();
    int count = 0;
    if (manager)
        for (const auto& customer : manager->GetCustomers())
            if (customer)
                count += customer->GetChildCustomer() ? 2 : 1;
    return count;
}

bool IsOven(const std::shared_ptr<Brio::Equipment>& station)
{
    return station && station->GetTemplateName().rfind(L"Oven", 0) == 0;
}

int StationsWorking(Brio::Screen& screen)
{
    int count = 0;
    for (const auto& station : screen.GetPlacedEquipment())
        count += station && station->IsWorking();
    return count;
}

// Keeps an oven baking all through the timed steps as a player would: a finished cake is
// taken out and carried to a waiting customer (the play scripts' "customer": the one who
// ordered it, else the one to hand the menu), dough is fetched from the sack and the oven
// started again. One click at a time, between the timed steps, while the heroine stands.
class OvenKeeper
{
public:
    using ClickOn = std::function<bool(const std::string&)>;
    OvenKeeper(std::shared_ptr<Brio::Equipment> oven, ClickOn clickOn)
        : mOven(std::move(oven)), mClickOn(std::move(clickOn)),
          mName(mOven ? Brio::WStringToString(Brio::WStringToLower(mOven->GetTemplateName())) : std::string())
    {
    }
    void Step()
    {
        Brio::CharacterManager& characters = Brio::GetCharacterManager();
        const std::shared_ptr<Brio::Character>& heroine = characters.GetHeroine();
        if (!mOven || !heroine || characters.IsWalking() || --mPause > 0)
            return;
        mPause = 20;
        if (heroine->HasItem())
            mClickOn(mHolding == Holding::Dough ? mName + ".button" : std::string("customer"));
        else if (mOven->IsWorking())
            return;
        else if (mClickOn(mName + ".product"))
            mHolding = Holding::Cake;
        else if (mClickOn("floursack"))
            mHolding = Holding::Dough;
    }

private:
    enum class Holding { Dough, Cake };
    std::shared_ptr<Brio::Equipment> mOven;
    ClickOn mClickOn;
    std::string mName;
    Holding mHolding = Holding::Dough;
    int mPause = 0;
};

void BM_BakeryStep(benchmark::State& state)
{
    const bench::PrivateHome home;
    // The demo's fullest day (the most stations and customers), read from main.pak and
    // drawn into the display image of the headless display, as the game runs it.
    bench::BakeryDay day(3, BRIO_PAK_DIR);
    Brio::Screen* screen = day.StartDay();
    if (!screen) {
        state.SkipWithError("the bakery screen did not load");
        return;
    }
    // Until six customers are in (four seats, two parties of two), or a minute of play.
    for (int i = 0; i < 6000 && CustomersIn() < 6; ++i)
        day.Step();
    // Every station set to work as a player would: dough fetched from the sack, then
    // every oven started with it from its button (the heroine walking there and back),
    // then a click on each other station.
    Brio::WidgetManager& input = *day.App().mWidgetManager;
    const std::shared_ptr<Brio::Character>& heroine = Brio::GetCharacterManager().GetHeroine();
    const auto click = [&](int x, int y) {
        input.MouseMove(x, y);
        input.MouseDown(x, y, 1);
        input.MouseUp(x, y, 1);
    };
    // A click where a play script's click on the element lands; false while it is not shown.
    const auto clickOn = [&](const std::string& name) {
        int x = 0, y = 0;
        if (!Brio::FindPlayElement(day.App(), name, x, y))
            return false;
        click(x, y);
        return true;
    };
    const auto stations = screen->GetPlacedEquipment();
    for (const auto& cooker : stations) {
        if (!IsOven(cooker) || cooker->IsBroken())
            continue;
        clickOn("floursack");
        for (int i = 0; i < 600 && heroine && !heroine->HasItem(); ++i)
            day.Step();
        clickOn(Brio::WStringToString(Brio::WStringToLower(cooker->GetTemplateName())) + ".button");
        for (int i = 0; i < 600 && !cooker->IsWorking(); ++i)
            day.Step();
    }
    // Not the sack, whose dough the ovens took, nor the cookie oven: it bakes by itself,
    // and a click on its window hands the heroine a layer that no guest of this moment
    // ordered, so she would stand holding it and the oven would stop.
    for (const auto& station : stations)
        if (station && !IsOven(station) && station->GetTemplateName() != L"FlourSack"
            && station->GetTemplateName() != L"CookieOven") {
            const Brio::Rect r = station->GetVisibleScreenRect();
            if (r.mWidth > 0 && r.mHeight > 0)
                click(r.mX + r.mWidth / 2, r.mY + r.mHeight / 2);
            day.Step(20);
        }
    const int customersAtStart = CustomersIn(), workingAtStart = StationsWorking(*screen);
    if (customersAtStart < 6 || workingAtStart < 1) {
        state.SkipWithError("the busiest moment did not come: too few customers in or no station at work");
        return;
    }
    std::shared_ptr<Brio::Equipment> oven;
    for (const auto& station : stations)
        if (IsOven(station) && !station->IsBroken() && !oven)
            oven = station;
    OvenKeeper keeper(oven, clickOn);
    std::vector<double> update, draw;
    int customersAfter = 0, busySteps = 0;
    for (auto _ : state) {
        update.clear();
        draw.clear();
        busySteps = 0;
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
            busySteps += StationsWorking(*screen) > 0;
            keeper.Step();
        }
        customersAfter = CustomersIn();
    }
    Percentiles(state, "update", update);
    Percentiles(state, "draw", draw);
    // Each timed step's times, in step order, for matching the slow ones with a profile
    // of the same run (the day plays the same steps every run).
    if (const char* path = std::getenv("BRIO_FRAME_BENCH_STEPS"))
        if (std::FILE* out = std::fopen(path, "w")) {
            for (size_t i = 0; i < update.size(); ++i)
                std::fprintf(out, "%zu %.6f %.6f\n", i, update[i], draw[i]);
            std::fclose(out);
        }
    // The measured moment: customers in and stations at work when the timing starts,
    // the customers still in at its end, and the share of steps with a station working.
    state.counters["customers"] = customersAtStart;
    state.counters["customers_after"] = customersAfter;
    state.counters["stations"] = static_cast<double>(stations.size());
    state.counters["stations_working"] = workingAtStart;
    state.counters["working_steps_pct"] = 100.0 * busySteps / kSteps;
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

// The floor of the measure: the same work in every step (look-ups in a map of 512 text
// keys, as a step's picture and record look-ups are), after a full-frame copy that
// leaves the caches as a draw leaves them, timed as the update is. Its 99th percentile
// over its median is what the machine adds to a step that does not change.
void BM_SteadyStep(benchmark::State& state)
{
    std::map<std::string, int> records;
    std::vector<std::string> keys;
    for (int i = 0; i < 512; ++i) {
        keys.push_back("IMAGE_RECORD_" + std::to_string(i * 7919 % 100003));
        records[keys.back()] = i;
    }
    std::vector<uint32_t> from(1024 * 768, 0xFF336699u), to(1024 * 768);
    std::vector<double> steady;
    int sum = 0;
    for (auto _ : state) {
        steady.clear();
        for (int i = 0; i < kSteps; ++i) {
            from[static_cast<size_t>(i) % from.size()] ^= 1u;
            std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
            benchmark::ClobberMemory();
            const auto a = Clock::now();
            for (int k = 0; k < 400; ++k)
                sum += records.find(keys[static_cast<size_t>(k * 37) % keys.size()])->second;
            benchmark::DoNotOptimize(sum);
            steady.push_back(Ms(Clock::now() - a));
        }
    }
    Percentiles(state, "steady", steady);
}
BENCHMARK(BM_SteadyStep)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
