// 100 particle systems of 500 live particles each: their update, and their software
// render into a 1024 x 768 frame beside the same number of bare additive sprite blits
// through Graphics at the same places (the least any particle draw can cost).
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "particles/zelParticleManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Brio;

constexpr int kSystems = 100;
constexpr int kLive = 500;
constexpr int kSpriteSize = 8;

std::shared_ptr<MemoryImage> MakeImage(int w, int h, uint32_t pixel)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, pixel);
    image->SetBits(pixels.data(), w, h);
    return image;
}

std::shared_ptr<MemoryImage> MakeGlow(int size)
{
    auto image = MakeImage(size, size, 0);
    uint32_t* bits = image->GetBits();
    float c = 0.5f * float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c) / c;
            uint32_t a = d < 1.0f ? static_cast<uint32_t>(255.0f * std::exp(-4.0f * d * d)) : 0u;
            bits[y * size + x] = (a << 24) | 0xFFFFFF;
        }
    image->BitsChanged();
    return image;
}

// The systems, spread over the frame and filled to 500 live particles each.
struct Scene
{
    std::shared_ptr<ParticleSprite> sprite = std::make_shared<ParticleSprite>(MakeGlow(32));
    Zel::zelParticleManager manager;
    std::vector<std::shared_ptr<Zel::zelParticleSystem>> systems;
    std::shared_ptr<MemoryImage> frame = MakeImage(1024, 768, 0xFF000000);

    Scene()
    {
        ParticleParams p;
        p.mImageId = "IMAGE_PARTICLE_GLOW";
        p.mSeed = 99;
        p.mEmitRate = 20000.0f;
        p.mLifeMin = 500.0f;
        p.mLifeMax = 600.0f;
        p.mSpeedMin = 5.0f;
        p.mSpeedMax = 30.0f;
        p.mDrag = 0.2f;
        p.mGravityY = 2.0f;
        p.mSizeStart = p.mSizeEnd = float(kSpriteSize);
        p.mStartRed = 255.0f, p.mStartGreen = 200.0f, p.mStartBlue = 80.0f, p.mStartAlpha = 255.0f;
        p.mEndRed = 255.0f, p.mEndGreen = 80.0f, p.mEndBlue = 20.0f, p.mEndAlpha = 0.0f;
        p.mAreaX = p.mAreaY = 40.0f;
        Zel::zelParticleSystem templ(p, sprite);
        for (int i = 0; i < kSystems; ++i)
            systems.push_back(manager.SpawnAt(&templ, float(60 + (i % 10) * 95), float(60 + (i / 10) * 68)).lock());
        for (int i = 0; i < 5; ++i)
            manager.Update(0.01f);
    }

    int LiveParticles() const
    {
        int live = 0;
        for (const auto& s : systems)
            live += s->GetParticleCount();
        return live;
    }
};

void BM_ParticleUpdate(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        scene.manager.Update(0.01f);
    state.counters["particles"] = scene.LiveParticles();
    state.SetItemsProcessed(state.iterations() * kSystems * kLive);
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticleRender(benchmark::State& state)
{
    Scene scene;
    Graphics g(scene.frame.get());
    for (auto _ : state)
        scene.manager.Render(&g);
    state.counters["particles"] = scene.LiveParticles();
    state.SetItemsProcessed(state.iterations() * kSystems * kLive);
}
BENCHMARK(BM_ParticleRender)->Unit(benchmark::kMicrosecond);

// The reference: one additive, tinted blit of the same 8 x 8 sprite per particle at the
// particles' own places, straight through Graphics with one colour.
void BM_BareAdditiveBlits(benchmark::State& state)
{
    Scene scene;
    MemoryImage* sprite = scene.sprite->AtSize(kSpriteSize);
    std::vector<IntPoint> places;
    for (const auto& s : scene.systems)
        for (const Zel::Particle& p : s->GetParticles())
            places.emplace_back(static_cast<int>(std::floor(p.mX - 4.0f)), static_cast<int>(std::floor(p.mY - 4.0f)));
    Graphics g(scene.frame.get());
    g.SetDrawMode(Graphics::DRAWMODE_ADDITIVE);
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 140, 50, 128));
    for (auto _ : state)
        for (const IntPoint& p : places)
            g.DrawImage(sprite, p.mX, p.mY);
    state.counters["particles"] = static_cast<double>(places.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(places.size()));
}
BENCHMARK(BM_BareAdditiveBlits)->Unit(benchmark::kMicrosecond);

// A sprite scaled to every size a particle may have, as an effect whose particles grow
// from 1 to 256 pixels asks for them: the whole cost of its first frames.
void BM_SpriteAtEverySize(benchmark::State& state)
{
    std::shared_ptr<MemoryImage> glow = MakeGlow(32);
    for (auto _ : state) {
        ParticleSprite sprite(glow);
        for (int size = 1; size <= ParticleSprite::kMaxSize; ++size)
            benchmark::DoNotOptimize(sprite.AtSize(size));
    }
}
BENCHMARK(BM_SpriteAtEverySize)->Unit(benchmark::kMillisecond);

} // namespace
