// The play screen: 1,000 updates of a screen holding 200 animated scene objects against
// the bare SceneObjectList update of the same objects (the screen's own cost is its
// queues, logos, clock and pause step); and the way-point paths of a 100-node layout,
// dense and sparse, against a plain textbook Floyd-Warshall in the same k-i-j order.
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/SceneObjectList.h"
#include "game/screen/FloydPaths.h"
#include "game/screen/Screen.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Brio;

constexpr int kObjects = 200;
constexpr int kUpdates = 1000;
constexpr int kNodes = 100;

std::vector<std::shared_ptr<ImageObject>> Objects()
{
    auto image = std::make_shared<MemoryImage>();
    image->Create(64, 32);
    std::vector<std::shared_ptr<ImageObject>> out;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_shared<ImageObject>();
        object->AddAnimationFrameList(image, {0}, 12);
        object->SetPosition((i * 37) % 960, (i * 53) % 700, true);
        out.push_back(object);
    }
    return out;
}

void BM_ScreenUpdates(benchmark::State& state)
{
    Screen screen(L"Bench");
    for (const auto& object : Objects())
        screen.AddObjectToScene(object, (object->GetY() / 100) % 8);
    screen.CreateGoalLogos();
    screen.CreateLevelClock();
    for (auto _ : state) {
        for (int i = 0; i < kUpdates; ++i) {
            screen.Update();
            screen.UpdateLevelFlow();
        }
    }
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_ScreenUpdates)->Unit(benchmark::kMillisecond);

void BM_BareSceneListUpdates(benchmark::State& state)
{
    SceneObjectList list;
    for (const auto& object : Objects())
        list.Add(object, (object->GetY() / 100) % 8);
    for (auto _ : state)
        for (int i = 0; i < kUpdates; ++i)
            list.Update();
    state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_BareSceneListUpdates)->Unit(benchmark::kMillisecond);

struct Graph
{
    std::deque<IntPoint> points;
    FloydPaths::Matrix links;
};

// Dense: each node linked to every other with probability 1/2; sparse: a ring with a
// few chords, as a bakery floor is.
Graph MakeGraph(bool dense)
{
    std::mt19937 random(7);
    Graph g;
    for (int i = 0; i < kNodes; ++i)
        g.points.emplace_back(static_cast<int>(random() % 1024), static_cast<int>(random() % 768));
    g.links.assign(kNodes, std::vector<int32_t>(kNodes, 0));
    for (int i = 0; i < kNodes; ++i) {
        if (dense) {
            for (int j = 0; j < kNodes; ++j)
                if (i != j && random() % 2)
                    g.links[i][j] = 1;
        } else {
            g.links[i][(i + 1) % kNodes] = g.links[(i + 1) % kNodes][i] = 1;
            if (i % 10 == 0)
                g.links[i][(i + 37) % kNodes] = g.links[(i + 37) % kNodes][i] = 1;
        }
    }
    return g;
}

void BM_PointsSetLoad(benchmark::State& state)
{
    const Graph g = MakeGraph(state.range(0) != 0);
    PointsSet set;
    for (auto _ : state) {
        set.Load(g.points, g.links);
        benchmark::DoNotOptimize(set.GetWeight(0, kNodes - 1));
    }
}
BENCHMARK(BM_PointsSetLoad)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The textbook version over the same weights: a full matrix with an "infinite" mark,
// the same k-i-j loops and no skipped rows.
void BM_NaiveFloyd(benchmark::State& state)
{
    const Graph g = MakeGraph(state.range(0) != 0);
    const int64_t inf = INT64_MAX / 4;
    for (auto _ : state) {
        std::vector<std::vector<int64_t>> w(kNodes, std::vector<int64_t>(kNodes, inf));
        std::vector<std::vector<int>> p(kNodes, std::vector<int>(kNodes));
        for (int i = 0; i < kNodes; ++i)
            for (int j = 0; j < kNodes; ++j) {
                p[i][j] = i;
                if (g.links[i][j] > 0) {
                    const double dx = g.points[j].mX - g.points[i].mX, dy = g.points[j].mY - g.points[i].mY;
                    w[i][j] = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
                }
            }
        for (int k = 0; k < kNodes; ++k)
            for (int i = 0; i < kNodes; ++i)
                for (int j = 0; j < kNodes; ++j)
                    if (w[i][k] + w[k][j] < w[i][j]) {
                        w[i][j] = w[i][k] + w[k][j];
                        p[i][j] = p[k][j];
                    }
        benchmark::DoNotOptimize(w[0][kNodes - 1]);
    }
}
BENCHMARK(BM_NaiveFloyd)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
