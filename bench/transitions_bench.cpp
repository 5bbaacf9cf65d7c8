// Screen transitions: the circle wipe's ring masks built by walking each column's
// rows against the plain scan of every ring's bounding box (the same masks); one
// dissolve update, alone and with its draw, beside one full-screen DrawImageAt; and
// the one-off precomputation of the three warp animations with the memory they keep.
#include <benchmark/benchmark.h>

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/scenes/CircleFlow.h"
#include "libCore/scenes/MeshFrame.h"
#include "libCore/scenes/TransitionCircleFlow.h"

#include <memory>
#include <vector>

using namespace Brio;

namespace {

constexpr int kWidth = 1024, kHeight = 768;

std::unique_ptr<MemoryImage> Picture(uint32_t pixel)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(kWidth * kHeight), pixel);
    for (size_t i = 0; i < bits.size(); i += 7)
        bits[i] ^= 0x00303030u;
    image->SetBits(bits.data(), kWidth, kHeight);
    return image;
}

size_t PixelCount(const std::vector<PixelList>& frames)
{
    size_t n = 0;
    for (const PixelList& f : frames)
        n += f.size();
    return n;
}

void BM_CircleFlowBuildByRadius(benchmark::State& state)
{
    auto snapshot = Picture(0xFF808080u);
    CircleFlow flow(snapshot.get());
    for (auto _ : state) {
        flow.BuildByRadius(5, 5);
        benchmark::DoNotOptimize(flow.GetFrames().data());
    }
    state.counters["pixels"] = static_cast<double>(PixelCount(flow.GetFrames()));
}
BENCHMARK(BM_CircleFlowBuildByRadius)->Unit(benchmark::kMillisecond);

void BM_CircleFlowFullBoxScan(benchmark::State& state)
{
    std::vector<PixelList> frames;
    std::vector<int32_t> radii;
    for (auto _ : state) {
        BuildRingsByFullScan(kWidth, kHeight, 5, 5, frames, radii);
        benchmark::DoNotOptimize(frames.data());
    }
    state.counters["pixels"] = static_cast<double>(PixelCount(frames));
}
BENCHMARK(BM_CircleFlowFullBoxScan)->Unit(benchmark::kMillisecond);

struct App
{
    App()
    {
        app.mWidth = kWidth;
        app.mHeight = kHeight;
    }
    BrioAppBase app;
};

// One update of a running dissolve; a dissolve that has ended is replaced off the clock.
void Dissolve(benchmark::State& state, bool draw)
{
    App a;
    auto picture = Picture(0xFF808080u);
    auto frame = Picture(0xFF000000u);
    auto dissolve = std::make_unique<TransitionPixelate>(&a.app, nullptr, picture.get());
    for (auto _ : state) {
        if (!dissolve->IsRunning()) {
            state.PauseTiming();
            dissolve = std::make_unique<TransitionPixelate>(&a.app, nullptr, picture.get());
            state.ResumeTiming();
        }
        dissolve->Update();
        if (draw) {
            Graphics g(frame.get());
            dissolve->Draw(&g);
        }
    }
    benchmark::DoNotOptimize(frame->GetBits()[kWidth * 100 + 100]);
}

void BM_DissolveUpdate(benchmark::State& state) { Dissolve(state, false); }
BENCHMARK(BM_DissolveUpdate)->Unit(benchmark::kMicrosecond);

void BM_DissolveUpdateAndDraw(benchmark::State& state) { Dissolve(state, true); }
BENCHMARK(BM_DissolveUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The least a full-screen picture costs: the snapshot drawn once, as it is.
void BM_FullScreenDrawImageAt(benchmark::State& state)
{
    auto picture = Picture(0xFF808080u);
    auto frame = Picture(0xFF000000u);
    for (auto _ : state) {
        Graphics g(frame.get());
        g.DrawImageAt(picture.get(), 0, 0);
    }
    benchmark::DoNotOptimize(frame->GetBits()[kWidth * 100 + 100]);
}
BENCHMARK(BM_FullScreenDrawImageAt)->Unit(benchmark::kMicrosecond);

// The same draw of a picture that has transparent pixels, as the dissolving snapshot
// has after its first update: the blending path instead of the plain copy.
void BM_FullScreenDrawImageAtWithAlpha(benchmark::State& state)
{
    auto picture = Picture(0xFF808080u);
    for (size_t i = 0; i < static_cast<size_t>(kWidth * kHeight); i += 131)
        picture->GetBits()[i] &= 0x00FFFFFFu;
    picture->BitsChanged();
    picture->SetImageMode(true, true);
    auto frame = Picture(0xFF000000u);
    for (auto _ : state) {
        Graphics g(frame.get());
        g.DrawImageAt(picture.get(), 0, 0);
    }
    benchmark::DoNotOptimize(frame->GetBits()[kWidth * 100 + 100]);
}
BENCHMARK(BM_FullScreenDrawImageAtWithAlpha)->Unit(benchmark::kMicrosecond);

void BM_WarpPrecompute(benchmark::State& state)
{
    for (auto _ : state) {
        PrecomputeTwistFrames(kWidth, kHeight);
        PrecomputePageFlipFrames(kWidth, kHeight);
        PrecomputePageSkewFrames(kWidth, kHeight);
    }
    size_t frames = 0, bytes = 0;
    for (const MeshFrameList* list : {&TwistFrames(), &PageFlipFrames(), &PageSkewFrames()})
        for (const MeshFrame& f : *list) {
            ++frames;
            bytes += sizeof(MeshFrame) + f.mPoints.capacity() * sizeof(MeshPoint);
        }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["MB_kept"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WarpPrecompute)->Unit(benchmark::kMillisecond);

} // namespace
