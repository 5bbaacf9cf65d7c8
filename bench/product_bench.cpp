// Recomposing a cake: BakeryProduct::RedrawLayers of an 8-slot 256x256 product against
// the same eight transformed draws made directly with Graphics onto a canvas.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/display/DDImage.h"
#include "game/food/BakeryProduct.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Brio;

namespace {

constexpr int kSlots = 8;

std::vector<std::shared_ptr<MemoryImage>> MakeImages()
{
    std::vector<std::shared_ptr<MemoryImage>> images;
    for (int i = 0; i < kSlots; ++i) {
        const int size = 96 + 16 * i;
        std::vector<uint32_t> bits(static_cast<size_t>(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                bits[static_cast<size_t>(y) * size + x] =
                    ((x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) < size * size / 4)
                    ? 0xFF000000u | static_cast<uint32_t>(i * 0x1F2F3F)
                    : 0u;
        auto image = std::make_shared<MemoryImage>();
        image->SetBits(bits.data(), size, size, true);
        images.push_back(image);
    }
    return images;
}

BakeryProductConfig CakeConfig()
{
    BakeryProductConfig config;
    config.id = L"cake";
    config.width = config.height = 256;
    for (int i = 0; i < kSlots; ++i) {
        ImagesOrderObject slot;
        slot.type = L"layer" + std::to_wstring(i);
        slot.image = L"img";
        slot.xdec = 8 * i;
        slot.ydec = 4 * i;
        slot.scale = i % 2 ? 0.75f : 1.0f;
        slot.rotate = i % 3 == 0 ? 0 : 15 * i;
        config.imagesOrder.push_back(slot);
    }
    return config;
}

void BM_RedrawLayers(benchmark::State& state)
{
    auto images = MakeImages();
    BakeryProduct cake(CakeConfig());
    for (int i = 0; i < kSlots; ++i)
        cake.mAnimations[static_cast<size_t>(i)]->mImage = images[static_cast<size_t>(i)];
    for (auto _ : state) {
        cake.RedrawLayers();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawLayers)->Unit(benchmark::kMicrosecond);

void BM_BareGraphicsDraws(benchmark::State& state)
{
    auto images = MakeImages();
    const BakeryProductConfig config = CakeConfig();
    auto canvas = std::make_shared<DDImage>();
    canvas->Create(256, 256);
    for (auto _ : state) {
        Graphics g(canvas.get());
        g.ClearRect(0, 0, 256, 256);
        for (int i = 0; i < kSlots; ++i) {
            const ImagesOrderObject& slot = config.imagesOrder[static_cast<size_t>(i)];
            Image* image = images[static_cast<size_t>(i)].get();
            Transform2D transform;
            if (slot.rotate != 0)
                transform.RotateDeg(static_cast<float>(slot.rotate));
            if (slot.scale != 1.0f)
                transform.Scale(slot.scale, slot.scale);
            g.DrawImageTransformWhole(image, transform,
                static_cast<float>(image->GetWidth()) * slot.scale * 0.5f + static_cast<float>(slot.xdec),
                static_cast<float>(image->GetHeight()) * slot.scale * 0.5f + static_cast<float>(slot.ydec));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareGraphicsDraws)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
