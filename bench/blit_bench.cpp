// Memory-image blits against pixman, SDL_BlitSurface and memcpy on the same bytes:
// a 1024x768 opaque frame and 32x32 / 256x256 sprites, for the opaque copy, the
// normal alpha blend, the additive blend and the colourised blend. Before timing,
// one blit of each reference is compared with ours and the largest channel
// difference is reported as the counter "maxdiff".
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/graphics/MemoryImage.h"

using namespace Brio;

namespace {

constexpr int kFrameW = 1024, kFrameH = 768;

std::vector<uint32_t> FramePixels()
{
    std::vector<uint32_t> p(static_cast<size_t>(kFrameW * kFrameH));
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x)
            p[static_cast<size_t>(y * kFrameW + x)] =
                0xFF000000u | uint32_t((x * 255) / kFrameW) << 16 | uint32_t((y * 255) / kFrameH) << 8 | uint32_t((x ^ y) & 0xFF);
    return p;
}

// A round sprite: opaque body, an antialiased rim and a soft glow, transparent corners.
std::vector<uint32_t> SpritePixels(int size, bool opaque)
{
    std::vector<uint32_t> p(static_cast<size_t>(size * size));
    float c = (size - 1) / 2.0f, r = size * 0.36f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c);
            uint32_t a;
            if (opaque)
                a = 255;
            else if (d <= r)
                a = 255;
            else if (d <= r + 1.5f)
                a = uint32_t(255 * (r + 1.5f - d) / 1.5f);
            else if (d <= size * 0.5f)
                a = uint32_t(90 * (size * 0.5f - d) / (size * 0.5f - r - 1.5f));
            else
                a = 0;
            uint32_t rgb = uint32_t(40 + (x * 200) / size) << 16 | uint32_t(60 + (y * 180) / size) << 8 | 0x90;
            p[static_cast<size_t>(y * size + x)] = a << 24 | rgb;
        }
    return p;
}

uint32_t Premultiply(uint32_t p)
{
    uint32_t a = p >> 24;
    auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | ch((p >> 16) & 0xFF) << 16 | ch((p >> 8) & 0xFF) << 8 | ch(p & 0xFF);
}

enum Op { kCopy, kBlend, kAdd, kTint };
const Color kTintColour(200, 150, 100, 200);

struct Scene
{
    int spriteSize;
    std::vector<uint32_t> frame, sprite, spritePremul;
    std::vector<std::pair<int, int>> positions;

    Scene(int size, Op op) : spriteSize(size), frame(FramePixels()), sprite(SpritePixels(size, op == kCopy))
    {
        for (uint32_t p : sprite)
            spritePremul.push_back(Premultiply(p));
        int count = size <= 32 ? 400 : 12;
        for (int i = 0; i < count; ++i)
            positions.push_back({(i * 7919) % (kFrameW - size), (i * 104729) % (kFrameH - size)});
    }
    int64_t PixelsPerPass() const { return int64_t(positions.size()) * spriteSize * spriteSize; }
};

// --- ours
struct Ours
{
    MemoryImage frame, sprite;
    Ours(const Scene& s)
    {
        frame.SetBits(s.frame.data(), kFrameW, kFrameH, true);
        sprite.SetBits(s.sprite.data(), s.spriteSize, s.spriteSize, true);
    }
    void Pass(const Scene& s, Op op)
    {
        Rect src(0, 0, s.spriteSize, s.spriteSize);
        const Color& colour = op == kTint ? kTintColour : Color::White;
        int mode = op == kAdd ? 1 : 0;
        for (auto [x, y] : s.positions)
            frame.Blt(&sprite, x, y, src, colour, mode);
    }
    const uint32_t* Pixels() { return frame.GetBits(); }
};

// --- pixman (premultiplied sources, as pixman expects)
struct Pixman
{
    std::vector<uint32_t> frame, sprite;
    pixman_image_t *dst = nullptr, *src = nullptr, *mask = nullptr;
    Pixman(const Scene& s, Op op) : frame(s.frame), sprite(op == kCopy ? s.sprite : s.spritePremul)
    {
        if (op == kTint) {
            // pixman has no per-channel tint of its own: the user keeps a tinted copy of
            // the sprite and composites it through a solid alpha mask.
            for (uint32_t& p : sprite) {
                auto ch = [](uint32_t c, int k) { return (c * uint32_t(k) + 127) / 255; };
                p = (p & 0xFF000000) | ch((p >> 16) & 0xFF, kTintColour.mRed) << 16
                    | ch((p >> 8) & 0xFF, kTintColour.mGreen) << 8 | ch(p & 0xFF, kTintColour.mBlue);
            }
            pixman_color_t alpha = {0, 0, 0, uint16_t(kTintColour.mAlpha * 257)};
            mask = pixman_image_create_solid_fill(&alpha);
        }
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, frame.data(), kFrameW * 4);
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.spriteSize, s.spriteSize, sprite.data(), s.spriteSize * 4);
    }
    ~Pixman()
    {
        pixman_image_unref(dst);
        pixman_image_unref(src);
        if (mask)
            pixman_image_unref(mask);
    }
    void Pass(const Scene& s, Op op)
    {
        pixman_op_t pop = op == kCopy ? PIXMAN_OP_SRC : op == kAdd ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
        for (auto [x, y] : s.positions)
            pixman_image_composite32(pop, src, mask, dst, 0, 0, 0, 0, x, y, s.spriteSize, s.spriteSize);
    }
    const uint32_t* Pixels() { return frame.data(); }
};

// --- SDL (straight alpha, as SDL expects)
struct Sdl
{
    std::vector<uint32_t> frame, sprite;
    SDL_Surface *dst = nullptr, *src = nullptr;
    Sdl(const Scene& s, Op op) : frame(s.frame), sprite(s.sprite)
    {
        dst = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kFrameW, kFrameH, 32, kFrameW * 4, SDL_PIXELFORMAT_ARGB8888);
        src = SDL_CreateRGBSurfaceWithFormatFrom(sprite.data(), s.spriteSize, s.spriteSize, 32, s.spriteSize * 4,
            SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(src, op == kCopy ? SDL_BLENDMODE_NONE : op == kAdd ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        if (op == kTint) {
            SDL_SetSurfaceColorMod(src, uint8_t(kTintColour.mRed), uint8_t(kTintColour.mGreen), uint8_t(kTintColour.mBlue));
            SDL_SetSurfaceAlphaMod(src, uint8_t(kTintColour.mAlpha));
        }
    }
    ~Sdl()
    {
        SDL_FreeSurface(dst);
        SDL_FreeSurface(src);
    }
    void Pass(const Scene& s, Op)
    {
        for (auto [x, y] : s.positions) {
            SDL_Rect to{x, y, s.spriteSize, s.spriteSize};
            SDL_BlitSurface(src, nullptr, dst, &to);
        }
    }
    const uint32_t* Pixels() { return frame.data(); }
};

// --- memcpy of the same bytes, row by row
struct Memcpy
{
    std::vector<uint32_t> frame, sprite;
    Memcpy(const Scene& s, Op) : frame(s.frame), sprite(s.sprite) {}
    void Pass(const Scene& s, Op)
    {
        size_t row = static_cast<size_t>(s.spriteSize) * 4;
        for (auto [x, y] : s.positions)
            for (int r = 0; r < s.spriteSize; ++r)
                std::memcpy(&frame[static_cast<size_t>((y + r) * kFrameW + x)], &sprite[static_cast<size_t>(r * s.spriteSize)], row);
    }
    const uint32_t* Pixels() { return frame.data(); }
};

int MaxDifference(const uint32_t* a, const uint32_t* b)
{
    int worst = 0;
    for (size_t i = 0; i < static_cast<size_t>(kFrameW * kFrameH); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    return worst;
}

template <typename Impl, typename... Args>
void Run(benchmark::State& state, Op op, Args... args)
{
    Scene scene(static_cast<int>(state.range(0)), op);
    {
        // One sprite on fresh frames: the largest channel difference from ours.
        Scene single = scene;
        single.positions.resize(1);
        Ours reference(single);
        reference.Pass(single, op);
        Impl check(single, args...);
        check.Pass(single, op);
        state.counters["maxdiff"] = MaxDifference(reference.Pixels(), check.Pixels());
    }
    Impl impl(scene, args...);
    for (auto _ : state) {
        impl.Pass(scene, op);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * scene.PixelsPerPass());
}

template <>
void Run<Ours>(benchmark::State& state, Op op)
{
    Scene scene(static_cast<int>(state.range(0)), op);
    Ours ours(scene);
    for (auto _ : state) {
        ours.Pass(scene, op);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * scene.PixelsPerPass());
}


void BM_Copy_Ours(benchmark::State& s) { Run<Ours>(s, kCopy); }
void BM_Copy_Memcpy(benchmark::State& s) { Run<Memcpy>(s, kCopy, kCopy); }
void BM_Copy_Pixman(benchmark::State& s) { Run<Pixman>(s, kCopy, kCopy); }
void BM_Copy_SDL(benchmark::State& s) { Run<Sdl>(s, kCopy, kCopy); }
void BM_Blend_Ours(benchmark::State& s) { Run<Ours>(s, kBlend); }
void BM_Blend_Pixman(benchmark::State& s) { Run<Pixman>(s, kBlend, kBlend); }
void BM_Blend_SDL(benchmark::State& s) { Run<Sdl>(s, kBlend, kBlend); }
void BM_Additive_Ours(benchmark::State& s) { Run<Ours>(s, kAdd); }
void BM_Additive_Pixman(benchmark::State& s) { Run<Pixman>(s, kAdd, kAdd); }
void BM_Additive_SDL(benchmark::State& s) { Run<Sdl>(s, kAdd, kAdd); }
void BM_Colourised_Ours(benchmark::State& s) { Run<Ours>(s, kTint); }
void BM_Colourised_Pixman(benchmark::State& s) { Run<Pixman>(s, kTint, kTint); }
void BM_Colourised_SDL(benchmark::State& s) { Run<Sdl>(s, kTint, kTint); }

} // namespace

#define SIZES ->Arg(32)->Arg(256)
BENCHMARK(BM_Copy_Ours) SIZES;
BENCHMARK(BM_Copy_Memcpy) SIZES;
BENCHMARK(BM_Copy_Pixman) SIZES;
BENCHMARK(BM_Copy_SDL) SIZES;
BENCHMARK(BM_Blend_Ours) SIZES;
BENCHMARK(BM_Blend_Pixman) SIZES;
BENCHMARK(BM_Blend_SDL) SIZES;
BENCHMARK(BM_Additive_Ours) SIZES;
BENCHMARK(BM_Additive_Pixman) SIZES;
BENCHMARK(BM_Additive_SDL) SIZES;
BENCHMARK(BM_Colourised_Ours) SIZES;
BENCHMARK(BM_Colourised_Pixman) SIZES;
BENCHMARK(BM_Colourised_SDL) SIZES;
