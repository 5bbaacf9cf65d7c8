// Scene objects: Update + Draw of 500 sprites (plain, rotated, glowing) through a
// SceneObjectList into a 1024 x 768 MemoryImage, against bare Graphics draw calls of
// the same cels at the same places; and the hit tests of one mouse move over them.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/SceneObjectList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Brio;

constexpr int kSprites = 500;
constexpr int kCel = 32;

std::shared_ptr<MemoryImage> MakeStrip()
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(kCel) * 4 * kCel);
    for (int y = 0; y < kCel; ++y)
        for (int x = 0; x < 4 * kCel; ++x) {
            const int dx = x % kCel - kCel / 2, dy = y - kCel / 2;
            const int d2 = dx * dx + dy * dy;
            const uint32_t alpha = d2 < 14 * 14 ? 255u : d2 < 16 * 16 ? 128u : 0u;
            bits[static_cast<size_t>(y) * 4 * kCel + x] = (alpha << 24) | ((x * 2u & 0xFF) << 16) | (y * 8u & 0xFF) << 8 | 0x40;
        }
    image->SetBits(bits.data(), 4 * kCel, kCel, true);
    image->mNumCols = 4;
    return image;
}

struct Scene
{
    std::shared_ptr<MemoryImage> strip = MakeStrip();
    std::shared_ptr<MemoryImage> glow = MakeStrip();
    SceneObjectList list;
    std::vector<std::shared_ptr<ImageObject>> objects;
    MemoryImage target;

    Scene()
    {
        target.Create(1024, 768);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> px(0, 1024 - kCel), py(0, 768 - kCel);
        for (int i = 0; i < kSprites; ++i) {
            auto object = std::make_shared<ImageObject>();
            object->AddAnimationImage(strip, "0 1 2 3", 10);
            object->SetLoop(true);
            object->Play();
            object->SetPosition(px(random), py(random), true);
            object->SetAllowOver(true);
            if (i % 3 == 1)
                object->SetRotation(30);
            if (i % 3 == 2) {
                object->mGlowImage = glow;
                object->mGlowRight = object->mGlowBottom = kCel - 1;
                object->mDrawFlags |= ImageObject::DRAW_GLOW;
            }
            list.Add(object, i % 8);
            objects.push_back(object);
        }
    }
};

void BM_SceneUpdateDraw(benchmark::State& state)
{
    Scene scene;
    Graphics g(&scene.target);
    for (auto _ : state) {
        scene.target.ClearRect(Rect(0, 0, 1024, 768));
        scene.list.Update();
        scene.list.Draw(&g);
        benchmark::DoNotOptimize(scene.target.GetBits());
    }
}
BENCHMARK(BM_SceneUpdateDraw)->Unit(benchmark::kMillisecond);

// The same cels drawn straight through Graphics: what the list costs on top.
void BM_BareGraphicsDraw(benchmark::State& state)
{
    Scene scene;
    Graphics g(&scene.target);
    for (auto _ : state) {
        scene.target.ClearRect(Rect(0, 0, 1024, 768));
        for (size_t i = 0; i < scene.objects.size(); ++i) {
            ImageObject& o = *scene.objects[i];
            const Rect cel = scene.strip->GetCelRect(static_cast<int>(o.GetCel()));
            if (i % 3 == 2) {
                // Four fading copies, each centred on a box 2 px larger, as the glow lays
                // them: only these are colourised (by their fading alpha).
                g.SetColorizeImages(true);
                for (int k = 1; k <= 4; ++k) {
                    const int bw = kCel - 1;
                    const int d = static_cast<int>(((bw + 0.5) * 0.5) * (kCel + 2 * k) / kCel) - bw / 2;
                    g.SetColor(Color(255, 255, 255, 200 / k));
                    g.DrawImageSrcRect(scene.glow.get(), o.mDrawX - d, o.mDrawY - d, cel);
                }
                g.SetColorizeImages(false);
            }
            if (i % 3 == 1)
                g.DrawImageRotated(scene.strip.get(), o.mDrawX, o.mDrawY, 30.0 * 3.14159265 / 180.0, &cel);
            else
                g.DrawImageSrcRect(scene.strip.get(), o.mDrawX, o.mDrawY, cel);
        }
        benchmark::DoNotOptimize(scene.target.GetBits());
    }
}
BENCHMARK(BM_BareGraphicsDraw)->Unit(benchmark::kMillisecond);

void BM_MouseMoveHitTests(benchmark::State& state)
{
    Scene scene;
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 1024;
        scene.list.MouseMove(x, (x * 7) % 768);
        benchmark::DoNotOptimize(scene.list.TakeLastTarget());
    }
}
BENCHMARK(BM_MouseMoveHitTests)->Unit(benchmark::kMicrosecond);

} // namespace
