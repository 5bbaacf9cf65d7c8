// Triangle filling: the software rasterizer beside pixman's affine compositing and SDL's
// software renderer, on the same scenes, destinations and pixel formats. Reports
// Mpixel/s for each and, at the end, the ratios. pixman picks its SIMD paths at load
// time; run with PIXMAN_DISABLE="sse2 ssse3" to measure its plain C paths.
#include "swtri/SWTri.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Brio::SWTriInputVertex;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Format {
    const char* name;
    int32_t code;
    pixman_format_code_t pixman;
    uint32_t sdl;
    int bytes;
};

const Format kFormats[] = {
    {"8888", Brio::SWTriFormat8888, PIXMAN_a8r8g8b8, SDL_PIXELFORMAT_ARGB8888, 4},
    {"888", Brio::SWTriFormat888, PIXMAN_x8r8g8b8, SDL_PIXELFORMAT_RGB888, 4},
    {"565", Brio::SWTriFormat565, PIXMAN_r5g6b5, SDL_PIXELFORMAT_RGB565, 2},
    {"555", Brio::SWTriFormat555, PIXMAN_x1r5g5b5, SDL_PIXELFORMAT_RGB555, 2},
};

// Textures, 0xAARRGGBB. The opaque one fills the screen; the sprite is a disc with a
// soft rim and transparent corners.
std::vector<uint32_t> OpaqueTexture()
{
    std::vector<uint32_t> t(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            t[static_cast<size_t>(y) * 256 + x] = 0xFF000000u | static_cast<uint32_t>(x << 16 | y << 8 | ((x ^ y) & 0xFF));
    return t;
}

std::vector<uint32_t> SpriteTexture()
{
    std::vector<uint32_t> t(256 * 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double r = std::hypot(x - 127.5, y - 127.5);
            const int a = std::clamp(static_cast<int>((124.0 - r) * 16.0), 0, 255);
            // Stored premultiplied-free, as the image layer keeps its texels.
            t[static_cast<size_t>(y) * 256 + x] =
                static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(x << 16 | (255 - y) << 8 | 0x60);
        }
    return t;
}

struct Scene {
    std::string name;
    std::vector<std::vector<SWTriInputVertex>> strips; // each drawn by one call
    const std::vector<uint32_t>* texture = nullptr;
    bool linear = false;
    bool vertexColours = false;
    bool opaque = false; // drawn without blending by the other renderers
    Brio::SWTriColor tint{255, 255, 255, 255};
    double pixels = 0; // pixels covered per frame
    // For pixman: the affine sprite placement, when the scene is one.
    bool affine = false;
    double scale = 1, angle = 0, centreX = 0, centreY = 0, quadSize = 0;
};

SWTriInputVertex V(double x, double y, double u, double v, uint32_t c = 0xFFFFFFFF)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(u), static_cast<float>(v), c};
}

std::vector<SWTriInputVertex> RotatedQuad(double cx, double cy, double size, double scale, double angle, uint32_t c)
{
    const double h = size * scale / 2, cs = std::cos(angle), sn = std::sin(angle);
    auto at = [&](double dx, double dy, double u, double v) {
        return V(cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, u, v, c);
    };
    return {at(-h, -h, 0, 0), at(h, -h, 1, 0), at(-h, h, 0, 1), at(h, h, 1, 1)};
}

std::vector<Scene> MakeScenes(const std::vector<uint32_t>& opaque, const std::vector<uint32_t>& sprite)
{
    std::vector<Scene> scenes;
    std::mt19937 rng(2024);
    {
        Scene s;
        s.name = "FullScreenQuad";
        s.strips = {{V(0, 0, 0, 0), V(kWidth, 0, 1, 0), V(0, kHeight, 0, 1), V(kWidth, kHeight, 1, 1)}};
        s.texture = &opaque;
        s.opaque = true;
        s.pixels = double(kWidth) * kHeight;
        s.affine = true;
        s.scale = 0; // stretched rather than rotated, see the pixman set-up
        scenes.push_back(s);
    }
    for (bool tinted : {false, true}) {
        Scene s;
        s.name = tinted ? "FilteredSpriteTinted" : "FilteredSprite";
        s.affine = true;
        s.scale = 1.5;
        s.angle = 0.5236; // 30 degrees
        s.centreX = kWidth / 2.0;
        s.centreY = kHeight / 2.0;
        s.quadSize = 256;
        s.strips = {RotatedQuad(s.centreX, s.centreY, 256, s.scale, s.angle, 0xFFFFFFFF)};
        s.texture = &sprite;
        s.linear = true;
        if (tinted)
            s.tint = {200, 255, 190, 120};
        s.pixels = 256.0 * 256.0 * s.scale * s.scale;
        scenes.push_back(s);
    }
    {
        Scene s;
        s.name = "SmallColouredQuads";
        std::uniform_real_distribution<double> px(0, kWidth - 16), py(0, kHeight - 16);
        for (int i = 0; i < 2000; ++i) {
            const double x = std::floor(px(rng)), y = std::floor(py(rng));
            auto c = [&] { return 0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFF); };
            s.strips.push_back({V(x, y, 0, 0, c()), V(x + 16, y, 1, 0, c()), V(x, y + 16, 0, 1, c()),
                                V(x + 16, y + 16, 1, 1, c())});
        }
        s.texture = &sprite;
        s.vertexColours = true;
        s.pixels = 2000.0 * 256;
        scenes.push_back(s);
    }
    {
        Scene s;
        s.name = "GouraudTriangles";
        constexpr int kCols = 32, kRows = 24;
        std::vector<uint32_t> colours((kCols + 1) * (kRows + 1));
        for (auto& c : colours)
            c = 0xFF000000u | static_cast<uint32_t>(rng() & 0xFFFFFF);
        for (int j = 0; j < kRows; ++j) {
            std::vector<SWTriInputVertex> strip;
            for (int i = 0; i <= kCols; ++i) {
                const double x = i * double(kWidth) / kCols;
                strip.push_back(V(x, j * double(kHeight) / kRows, 0, 0, colours[j * (kCols + 1) + i]));
                strip.push_back(V(x, (j + 1) * double(kHeight) / kRows, 0, 0, colours[(j + 1) * (kCols + 1) + i]));
            }
            s.strips.push_back(strip);
        }
        s.vertexColours = true;
        s.opaque = true;
        s.pixels = double(kWidth) * kHeight;
        scenes.push_back(s);
    }
    {
        // Wedges from far outside whose tips reach 20 pixels into the screen along its
        // four sides: each shows about 400 pixels of a triangle thousands wide.
        Scene s;
        s.name = "MostlyOutside";
        for (int i = 0; i < 20; ++i) {
            const double x = 25 + i * 50.0, y = 20 + i * 37.0;
            s.strips.push_back({V(x, 20, 0.5, 0.5), V(x - 3000, -2980, 0, 0), V(x + 3000, -2980, 1, 0)});
            s.strips.push_back({V(x, kHeight - 20, 0.5, 0.5), V(x + 3000, kHeight + 2980, 1, 1),
                                V(x - 3000, kHeight + 2980, 0, 1)});
            s.strips.push_back({V(20, y, 0.5, 0.5), V(-2980, y + 3000, 0, 1), V(-2980, y - 3000, 0, 0)});
            s.strips.push_back({V(kWidth - 20, y, 0.5, 0.5), V(kWidth + 2980, y - 3000, 1, 0),
                                V(kWidth + 2980, y + 3000, 1, 1)});
        }
        s.texture = &opaque;
        s.opaque = true;
        s.pixels = 80 * 400.0;
        scenes.push_back(s);
    }
    return scenes;
}

// The measured rates, keyed by scene and format, then renderer.
std::map<std::string, std::map<std::string, double>> g_rates;

void Record(benchmark::State& state, const Scene& scene, const Format& format, const char* renderer)
{
    state.counters["Mpix/s"] =
        benchmark::Counter(scene.pixels * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    (void)format;
    (void)renderer;
}

struct Destination {
    std::vector<uint8_t> bytes;
    int pitch;
    explicit Destination(const Format& f) : bytes(static_cast<size_t>(kWidth) * kHeight * f.bytes, 0x40), pitch(kWidth * f.bytes) {}
};

void RunSWTri(benchmark::State& state, const Scene& scene, const Format& format)
{
    Destination dest(format);
    Brio::SWTriTexture tex;
    if (scene.texture) {
        tex.bits = scene.texture->data();
        tex.width = tex.height = 256;
        for (uint32_t t : *scene.texture) {
            tex.hasTransparentPixels |= (t >> 24) == 0;
            tex.hasPartialAlpha |= (t >> 24) > 0 && (t >> 24) < 255;
        }
    }
    const Brio::SWTriRect clip{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        for (const auto& strip : scene.strips)
            Brio::SWTriDrawTriangles(strip.data(), static_cast<int32_t>(strip.size()), scene.texture ? &tex : nullptr,
                                     scene.tint, 0, clip, dest.bytes.data(), dest.pitch, kWidth, kHeight, format.code,
                                     scene.linear, scene.vertexColours);
        benchmark::DoNotOptimize(dest.bytes.data());
        benchmark::ClobberMemory();
    }
    Record(state, scene, format, "swtri");
}

// SDL's software renderer steps its edges in 32-bit fixed point, which overflows on
// triangles thousands of pixels wide and then reads texels far outside the texture (the
// MostlyOutside wedges crashed it). A caller of SDL must clip such input to the screen
// first, so the reference is handed its triangles already clipped, outside the timing.
std::vector<SDL_Vertex> ClipToScreen(const SDL_Vertex (&triangle)[3])
{
    std::vector<SDL_Vertex> polygon(std::begin(triangle), std::end(triangle));
    auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        auto mix = [t](float p, float q) { return p + (q - p) * t; };
        auto channel = [&](Uint8 p, Uint8 q) { return static_cast<Uint8>(std::lround(mix(p, q))); };
        return SDL_Vertex{{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                          {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g), channel(a.color.b, b.color.b),
                           channel(a.color.a, b.color.a)},
                          {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}};
    };
    // One edge of the screen at a time: distance > 0 is inside.
    const std::function<float(const SDL_Vertex&)> edges[] = {
        [](const SDL_Vertex& v) { return v.position.x; },
        [](const SDL_Vertex& v) { return kWidth - v.position.x; },
        [](const SDL_Vertex& v) { return v.position.y; },
        [](const SDL_Vertex& v) { return kHeight - v.position.y; },
    };
    for (const auto& inside : edges) {
        std::vector<SDL_Vertex> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const SDL_Vertex& a = polygon[i];
            const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
            const float da = inside(a), db = inside(b);
            if (da >= 0)
                kept.push_back(a);
            if ((da >= 0) != (db >= 0))
                kept.push_back(lerp(a, b, da / (da - db)));
        }
        polygon.swap(kept);
        if (polygon.size() < 3)
            return {};
    }
    return polygon;
}

// SDL's software renderer over a surface of the destination format, drawing the same
// triangles through SDL_RenderGeometry.
void RunSDL(benchmark::State& state, const Scene& scene, const Format& format)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, format.bytes * 8, format.sdl);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (surface)
            SDL_FreeSurface(surface);
        return;
    }
    SDL_Texture* texture = nullptr;
    if (scene.texture) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(scene.texture->data()), 256, 256,
                                                                 32, 256 * 4, SDL_PIXELFORMAT_ARGB8888);
        texture = SDL_CreateTextureFromSurface(renderer, pixels);
        SDL_FreeSurface(pixels);
        SDL_SetTextureBlendMode(texture, scene.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, scene.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    SDL_SetRenderDrawBlendMode(renderer, scene.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Strips become indexed triangle lists; the tint multiplies the vertex colours.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const auto& strip : scene.strips) {
        const int base = static_cast<int>(vertices.size());
        for (const auto& v : strip) {
            const uint32_t c = scene.vertexColours ? v.color : 0xFFFFFFFF;
            auto mul = [](uint32_t ch, int t) { return static_cast<Uint8>(ch * static_cast<uint32_t>(t) / 255); };
            vertices.push_back({{v.x, v.y},
                                {mul((c >> 16) & 0xFF, scene.tint.r), mul((c >> 8) & 0xFF, scene.tint.g),
                                 mul(c & 0xFF, scene.tint.b), mul(c >> 24, scene.tint.a)},
                                {v.u, v.v}});
        }
        for (int k = 0; k + 2 < static_cast<int>(strip.size()); ++k) {
            const int odd = k & 1;
            indices.insert(indices.end(), {base + k, base + k + 1 + odd, base + k + 2 - odd});
        }
    }
    // Each triangle clipped to the screen and fanned out again.
    std::vector<SDL_Vertex> clipped;
    std::vector<int> clippedIndices;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const SDL_Vertex triangle[3] = {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]};
        const std::vector<SDL_Vertex> polygon = ClipToScreen(triangle);
        const int first = static_cast<int>(clipped.size());
        clipped.insert(clipped.end(), polygon.begin(), polygon.end());
        for (int k = 1; k + 1 < static_cast<int>(polygon.size()); ++k)
            clippedIndices.insert(clippedIndices.end(), {first, first + k, first + k + 1});
    }
    vertices.swap(clipped);
    indices.swap(clippedIndices);
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
        benchmark::ClobberMemory();
    }
    Record(state, scene, format, "SDL");
    if (texture)
        SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

pixman_fixed_t Fixed(double v)
{
    return static_cast<pixman_fixed_t>(std::lround(v * 65536.0));
}

// pixman: the affine scenes as one transformed composite each, and the coloured quads
// as scaled composites through a solid component-alpha mask of the quad's first colour
// (pixman has no per-vertex colour, so that scene is only approximately the same work).
void RunPixman(benchmark::State& state, const Scene& scene, const Format& format)
{
    Destination dest(format);
    pixman_image_t* dst = pixman_image_create_bits(format.pixman, kWidth, kHeight,
                                                   reinterpret_cast<uint32_t*>(dest.bytes.data()), dest.pitch);
    // pixman reads premultiplied ARGB.
    std::vector<uint32_t> premultiplied(*scene.texture);
    for (uint32_t& t : premultiplied) {
        const uint32_t a = t >> 24;
        auto ch = [a](uint32_t c) { return (c * a + 127) / 255; };
        t = a << 24 | ch((t >> 16) & 0xFF) << 16 | ch((t >> 8) & 0xFF) << 8 | ch(t & 0xFF);
    }
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 256, 256, premultiplied.data(), 256 * 4);
    pixman_image_t* mask = nullptr;
    const bool tinted = scene.tint.a != 255 || scene.tint.r != 255 || scene.tint.g != 255 || scene.tint.b != 255;
    auto solid = [](uint32_t c, const Brio::SWTriColor& t) {
        pixman_color_t colour;
        auto ch = [&](uint32_t v, int m) { return static_cast<uint16_t>(v * static_cast<uint32_t>(m) / 255 * 257); };
        colour.alpha = ch(c >> 24, t.a);
        colour.red = static_cast<uint16_t>(ch((c >> 16) & 0xFF, t.r) * (colour.alpha / 65535.0));
        colour.green = static_cast<uint16_t>(ch((c >> 8) & 0xFF, t.g) * (colour.alpha / 65535.0));
        colour.blue = static_cast<uint16_t>(ch(c & 0xFF, t.b) * (colour.alpha / 65535.0));
        pixman_image_t* m = pixman_image_create_solid_fill(&colour);
        pixman_image_set_component_alpha(m, 1);
        return m;
    };
    if (tinted)
        mask = solid(0xFFFFFFFF, scene.tint);
    pixman_transform_t transform;
    int x0 = 0, y0 = 0, w = kWidth, h = kHeight;
    if (scene.name == "FullScreenQuad") {
        pixman_transform_init_scale(&transform, Fixed(256.0 / kWidth), Fixed(256.0 / kHeight));
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    } else if (scene.affine) {
        // Destination to texture: move the centre to the origin, undo rotation and scale.
        pixman_transform_init_identity(&transform);
        pixman_transform_translate(&transform, nullptr, Fixed(-scene.centreX), Fixed(-scene.centreY));
        pixman_transform_rotate(&transform, nullptr, Fixed(std::cos(-scene.angle)), Fixed(std::sin(-scene.angle)));
        pixman_transform_scale(&transform, nullptr, Fixed(1 / scene.scale), Fixed(1 / scene.scale));
        pixman_transform_translate(&transform, nullptr, Fixed(128), Fixed(128));
        pixman_image_set_filter(src, scene.linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        const double extent = scene.quadSize * scene.scale * (std::fabs(std::cos(scene.angle)) + std::fabs(std::sin(scene.angle))) / 2;
        x0 = static_cast<int>(scene.centreX - extent);
        y0 = static_cast<int>(scene.centreY - extent);
        w = h = static_cast<int>(2 * extent) + 1;
    } else {
        pixman_transform_init_scale(&transform, Fixed(16.0), Fixed(16.0));
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    pixman_image_set_transform(src, &transform);
    const pixman_op_t op = scene.opaque ? PIXMAN_OP_SRC : PIXMAN_OP_OVER;
    std::vector<pixman_image_t*> quadMasks;
    if (!scene.affine)
        for (const auto& strip : scene.strips)
            quadMasks.push_back(solid(strip[0].color, scene.tint));
    for (auto _ : state) {
        if (scene.affine) {
            // The transform maps destination pixels to texture pixels from the image origin.
            pixman_image_composite32(op, src, mask, dst, x0, y0, 0, 0, x0, y0, w, h);
        } else {
            for (size_t i = 0; i < scene.strips.size(); ++i) {
                const auto& q = scene.strips[i];
                const int qx = static_cast<int>(q[0].x), qy = static_cast<int>(q[0].y);
                // Source coordinates are in the scaled space: the quad's own 16 x 16.
                pixman_image_composite32(op, src, quadMasks[i], dst, 0, 0, 0, 0, qx, qy, 16, 16);
            }
        }
        benchmark::DoNotOptimize(dest.bytes.data());
        benchmark::ClobberMemory();
    }
    Record(state, scene, format, "pixman");
    for (pixman_image_t* m : quadMasks)
        pixman_image_unref(m);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

// Collects each run's rate for the summary of ratios.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.str();
            const size_t slash = name.rfind('/');
            const auto it = run.counters.find("Mpix/s");
            if (slash == std::string::npos || it == run.counters.end() || run.error_occurred)
                continue;
            g_rates[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    SDL_Init(0);
    const char* disabled = std::getenv("PIXMAN_DISABLE");
    std::printf("pixman paths: %s\n", disabled ? disabled : "default (SIMD where available)");
    static const std::vector<uint32_t> opaque = OpaqueTexture();
    static const std::vector<uint32_t> sprite = SpriteTexture();
    static const std::vector<Scene> scenes = MakeScenes(opaque, sprite);
    for (const Scene& scene : scenes)
        for (const Format& format : kFormats) {
            const std::string base = scene.name + "/" + format.name + "/";
            benchmark::RegisterBenchmark((base + "swtri").c_str(), RunSWTri, scene, format)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((base + "SDL").c_str(), RunSDL, scene, format)->Unit(benchmark::kMicrosecond);
            if (scene.texture && scene.name != "MostlyOutside")
                benchmark::RegisterBenchmark((base + "pixman").c_str(), RunPixman, scene, format)
                    ->Unit(benchmark::kMicrosecond);
        }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-32s %10s %10s %10s %9s %9s\n", "scene/format", "swtri", "SDL", "pixman", "vs SDL", "vs pixman");
    for (const auto& [key, rates] : g_rates) {
        auto get = [&](const char* r) { const auto it = rates.find(r); return it == rates.end() ? 0.0 : it->second; };
        const double s = get("swtri"), d = get("SDL"), p = get("pixman");
        std::printf("%-32s %10.1f %10.1f ", key.c_str(), s, d);
        if (p > 0)
            std::printf("%10.1f %8.2fx %8.2fx\n", p, d > 0 ? s / d : 0.0, s / p);
        else
            std::printf("%10s %8.2fx %9s\n", "-", d > 0 ? s / d : 0.0, "-");
    }
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
