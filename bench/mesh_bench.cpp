// The distortion mesh: an 800x600 snapshot drawn through a 60x45 mesh over a 1024x768
// frame (flat, and rippled as the water effect moves it), beside one stretched draw of
// the same snapshot to the same size, the least a full-screen picture costs.
#include <benchmark/benchmark.h>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "libCore/scenes/DistortionMesh.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Brio;

namespace {

constexpr int kFrameWidth = 1024, kFrameHeight = 768;

std::unique_ptr<MemoryImage> Picture(int w, int h, bool pattern)
{
    auto image = std::make_unique<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w * h), 0xFF101010u);
    if (pattern)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[static_cast<size_t>(y * w + x)] = 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) |
                                                       (static_cast<uint32_t>(y & 0xFF) << 8) | 0x40u;
    image->SetBits(bits.data(), w, h);
    return image;
}

void MeshDraw(benchmark::State& state, bool ripple)
{
    auto frame = Picture(kFrameWidth, kFrameHeight, false);
    auto snapshot = Picture(800, 600, true);
    DistortionMesh mesh(60, 45);
    mesh.SetImage(snapshot.get());
    mesh.SetSize(kFrameWidth, kFrameHeight);
    if (ripple)
        for (int r = 1; r + 1 < mesh.GetRows(); ++r)
            for (int c = 1; c + 1 < mesh.GetColumns(); ++c)
                mesh.SetPoint(c, r, 4.0f * std::sin(static_cast<float>(c) * 0.5f),
                    4.0f * std::cos(static_cast<float>(r) * 0.5f), 0);
    for (auto _ : state)
    {
        Graphics g(frame.get());
        mesh.Draw(&g, 0, 0);
    }
    benchmark::DoNotOptimize(frame->GetBits()[kFrameWidth * 100 + 100]);
}

void BM_MeshFlat(benchmark::State& state) { MeshDraw(state, false); }
BENCHMARK(BM_MeshFlat)->Unit(benchmark::kMillisecond);

void BM_MeshRippled(benchmark::State& state) { MeshDraw(state, true); }
BENCHMARK(BM_MeshRippled)->Unit(benchmark::kMillisecond);

void BM_StretchedDraw(benchmark::State& state)
{
    auto frame = Picture(kFrameWidth, kFrameHeight, false);
    auto snapshot = Picture(800, 600, true);
    for (auto _ : state)
    {
        Graphics g(frame.get());
        g.DrawImageStretched(snapshot.get(), 0, 0, kFrameWidth, kFrameHeight);
    }
    benchmark::DoNotOptimize(frame->GetBits()[kFrameWidth * 100 + 100]);
}
BENCHMARK(BM_StretchedDraw)->Unit(benchmark::kMillisecond);

} // namespace
