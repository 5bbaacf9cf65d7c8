// Memory-image blits against pixman, SDL_BlitSurface and memcpy on the same bytes:
// a 1024x768 opaque frame and square sprites of 32 to 512 pixels (1024: the whole
// frame), for the opaque copy, the normal alpha blend, the additive blend, the
// colourised (tinted) blend, normal and additive, and an opaque fill. Each is drawn
// into a memory image ("Ours") and into the game's own destination, the display image
// of a headless 8888 display ("Display"), whose surface the frame is drawn on. The
// references draw into the bytes of that same surface, and each size of a blit is timed
// right beside its references. Before timing, one blit of each reference is compared
// with ours and the largest channel difference is reported as the counter "maxdiff".
// The memory image's frame is made once too, and pixman and memcpy also draw into its
// bytes ("MemoryPixman", "MemoryMemcpy"): those are the memory image's references.
// A memory image whose pixels have alpha of their own (an off-screen picture being
// composed: transparent, opaque and partly transparent patches) takes the same blend
// ("BlendOntoAlpha"); its reference is pixman OVER onto a8r8g8b8 in the same bytes,
// which holds the frame premultiplied, and maxdiff compares ours premultiplied.
// A sprite of few colours is blended into the display image twice: held as palette
// indices ("BlendPalette") and as the same pixels in words ("BlendPaletteUnpacked"),
// which is what the palette's unpacking is measured against.
//
// Transformed blits against SDL's software renderer (SDL_RenderCopyEx) and pixman
// with an affine transform, all bilinear and alpha-blended into the same 1024x768
// ARGB frame: a 256x256 alpha sprite turned by 30 degrees (our rotated blit), the
// same turned and scaled by 1.5 (our matrix blit), and a 640x480 frame stretched to
// the full screen, filtered and nearest. Their mean channel difference from ours is
// the counter "meandiff" (edges are sampled differently by each). The turn and the
// stretches are drawn into the display image too ("Display"), the filtered stretch
// also with the 32-byte kernels turned off ("DisplayNarrow").
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <memory>
#include <utility>
#include <vector>

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelKernels.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"

#include "platform/surface/Display.h"

#include <cstdlib>
#include <thread>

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

// The frame as a picture with alpha of its own, in patches of 96 by 64: transparent,
// opaque, and partly transparent with the alpha running across the patch.
std::vector<uint32_t> AlphaFramePixels()
{
    std::vector<uint32_t> p = FramePixels();
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            const int patch = (x / 96 + y / 64) % 3;
            const uint32_t a = patch == 0 ? 0 : patch == 1 ? 255 : uint32_t(16 + (x % 96) * 2);
            uint32_t& c = p[static_cast<size_t>(y * kFrameW + x)];
            c = a << 24 | (c & 0xFFFFFF);
        }
    return p;
}

std::vector<uint32_t> Premultiplied(std::vector<uint32_t> p)
{
    for (uint32_t& c : p)
        c = Premultiply(c);
    return p;
}

// kPalette blends a sprite of few colours held as palette indices; kPaletteUnpacked the
// same pixels held as words, the reference for what the palette costs.
enum Op { kCopy, kBlend, kAdd, kTint, kTintAdd, kFill, kPalette, kPaletteUnpacked, kOntoAlpha };
bool IsPalette(Op op) { return op == kPalette || op == kPaletteUnpacked; }

// The round sprite in few colours: nine of them in a 3x3 grid, each alpha cut to one of
// sixteen levels (fully opaque and fully transparent kept), so that it takes a palette.
std::vector<uint32_t> FewColours(std::vector<uint32_t> p, int size)
{
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t& c = p[static_cast<size_t>(y * size + x)];
            uint32_t a = c >> 24;
            a = a == 255 ? 255 : (a / 17) * 17;
            const uint32_t cell = uint32_t(x * 3 / size) * 3 + uint32_t(y * 3 / size);
            c = a << 24 | (0x30 + cell * 20) << 16 | (0xC0 - cell * 12) << 8 | (0x50 + cell * 9);
        }
    return p;
}
const Color kFillColour(90, 140, 200, 255);
bool IsTint(Op op) { return op == kTint || op == kTintAdd; }
const Color kTintColour(200, 150, 100, 200);

struct Scene
{
    int spriteSize, spriteH; // a sprite of the frame's width is the whole frame
    bool opaque, palette;
    std::vector<uint32_t> frame, sprite;
    // The frame as pixman reads it: premultiplied, which only a frame with alpha of its
    // own changes.
    std::vector<uint32_t> referenceFrame;
    std::vector<std::pair<int, int>> positions;

    Scene(int size, Op op)
        : spriteSize(size), spriteH(std::min(size, kFrameH)), opaque(op == kCopy), palette(op == kPalette),
          frame(op == kOntoAlpha ? AlphaFramePixels() : FramePixels()), sprite(SpritePixels(size, opaque)),
          referenceFrame(op == kOntoAlpha ? Premultiplied(frame) : frame)
    {
        if (IsPalette(op))
            sprite = FewColours(sprite, size);
        sprite.resize(static_cast<size_t>(spriteSize) * spriteH);
        int count = size <= 32 ? 400 : size <= 128 ? 40 : 12;
        for (int i = 0; i < count; ++i)
            positions.push_back({(i * 7919) % std::max(1, kFrameW - size), (i * 104729) % std::max(1, kFrameH - spriteH)});
    }
    int64_t PixelsPerPass() const { return int64_t(positions.size()) * spriteSize * spriteH; }
};

// --- ours: the frame a memory image, made once like the display's, so that a memory
// image's blits and the references beside them ("MemoryPixman", "MemoryMemcpy") are
// timed on the same bytes.
struct MemoryFrame
{
    MemoryImage image;
    // Never freed: it outlives every benchmark.
    static MemoryFrame& Get()
    {
        static MemoryFrame* f = new MemoryFrame();
        return *f;
    }
    MemoryFrame()
    {
        const std::vector<uint32_t> pixels = FramePixels();
        image.SetBits(pixels.data(), kFrameW, kFrameH, true);
    }
    uint32_t* Load(const std::vector<uint32_t>& pixels)
    {
        uint32_t* bits = image.GetBits();
        std::memcpy(bits, pixels.data(), pixels.size() * 4);
        image.BitsChanged();
        image.CommitBits(); // its flags say whether it has alpha of its own
        return image.GetBits();
    }
};

struct Ours
{
    MemoryImage own, sprite;
    MemoryImage& frame;
    // shared: drawn into the frame made once (timed runs), else into an image of its own.
    explicit Ours(const Scene& s, bool shared = false) : frame(shared ? MemoryFrame::Get().image : own)
    {
        if (shared)
            MemoryFrame::Get().Load(s.frame);
        else
            own.SetBits(s.frame.data(), kFrameW, kFrameH, true);
        sprite.SetBits(s.sprite.data(), s.spriteSize, s.spriteH, true);
    }
    void Pass(const Scene& s, Op op) { Draw(frame, sprite, s, op); }
    static void Draw(MemoryImage& frame, MemoryImage& sprite, const Scene& s, Op op)
    {
        Rect src(0, 0, s.spriteSize, s.spriteH);
        if (op == kFill) {
            for (auto [x, y] : s.positions)
                frame.FillRect(Rect(x, y, s.spriteSize, s.spriteH), kFillColour, 0);
            return;
        }
        const Color& colour = IsTint(op) ? kTintColour : Color::White;
        int mode = op == kAdd || op == kTintAdd ? 1 : 0;
        for (auto [x, y] : s.positions)
            frame.Blt(&sprite, x, y, src, colour, mode);
    }
    const uint32_t* Pixels() { return frame.GetBits(); }
};

// --- the game's destination, made once: the display image of a headless 8888 display.
// Every reference draws into the bytes of its surface too, one after another, and reads
// the sprite from the same bytes as the display image does (its words in the display's
// format: premultiplied ARGB, which is what pixman takes), so that both sides of a ratio
// are timed on the same memory: how fast rows scattered over a frame are reached depends
// on where the pages happen to lie, by more than the differences measured here.
struct Destination
{
    BrioAppBase app;
    std::unique_ptr<DDInterface> device;
    std::unique_ptr<DDImage> frame;
    uint32_t* bits = nullptr; // the surface's pixels, rows kFrameW words apart
    PixelFormat format;
    std::vector<uint32_t> readBack;
    std::map<std::tuple<int, bool, bool>, std::unique_ptr<MemoryImage>> sprites;

    // Never freed: it outlives every benchmark.
    static Destination& Get()
    {
        static Destination* d = new Destination();
        return *d;
    }
    Destination()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        app.mMainThreadId = std::this_thread::get_id();
        platform::SetDisplayFormatName("8888");
        device = std::make_unique<DDInterface>(&app);
        device->InitDisplay(nullptr, true);
        frame = std::make_unique<DDImage>(device.get());
        const std::vector<uint32_t> pixels = FramePixels();
        frame->SetBits(pixels.data(), kFrameW, kFrameH, true);
        if (!frame->LockSurface()) { // the surface made from the frame's pixels
            std::fprintf(stderr, "blit_bench: no display surface\n");
            std::exit(1);
        }
        const platform::LockedSurface& l = frame->mLockedSurfaceDesc;
        if (l.pitch != kFrameW * 4 || l.format.bitCount != 32) {
            std::fprintf(stderr, "blit_bench: the display surface is not 32-bit rows of the frame's width\n");
            std::exit(1);
        }
        bits = reinterpret_cast<uint32_t*>(l.bits);
        format = PixelFormat::FromMasks(32, l.format.redMask, l.format.greenMask, l.format.blueMask);
        frame->UnlockSurface();
    }
    // The surface's pixels set to a picture; returns them.
    uint32_t* Load(const std::vector<uint32_t>& pixels)
    {
        std::memcpy(bits, pixels.data(), pixels.size() * 4);
        return bits;
    }
    // A scene's sprite, one image for each picture.
    MemoryImage& Sprite(const Scene& s)
    {
        std::unique_ptr<MemoryImage>& image = sprites[{s.spriteSize, s.opaque, s.palette}];
        if (!image) {
            image = std::make_unique<MemoryImage>();
            image->SetBits(s.sprite.data(), s.spriteSize, s.spriteH, true);
            if (s.palette && !image->Palettize()) {
                std::fprintf(stderr, "blit_bench: the few-colour sprite takes no palette\n");
                std::exit(1);
            }
            image->GetNativeBits(format);
        }
        return *image;
    }
    // Its words in the display's format, as the display image's blits read them.
    uint32_t* Native(const Scene& s) { return Sprite(s).GetNativeBits(format); }
    // The surface's pixels, opaque (a surface pixel has no alpha).
    const uint32_t* Pixels()
    {
        readBack.assign(bits, bits + static_cast<size_t>(kFrameW) * kFrameH);
        for (uint32_t& p : readBack)
            p |= 0xFF000000u;
        return readBack.data();
    }
};

// --- ours, drawn as the game draws: into the display image, onto its surface.
struct Display
{
    DDImage& frame;
    MemoryImage& sprite;
    Display(const Scene& s, Op = kCopy) : frame(*Destination::Get().frame), sprite(Destination::Get().Sprite(s))
    {
        Destination::Get().Load(s.frame);
    }
    void Pass(const Scene& s, Op op) { Ours::Draw(frame, sprite, s, op); }
    const uint32_t* Pixels() { return Destination::Get().Pixels(); }
};

// --- pixman (premultiplied sources, as pixman expects: the display image's own words)
// pixman has no tint of its own; inside the timed pass the tint is applied as a
// component-alpha solid mask. Over: the sprite is multiplied by the tint colour into
// a scratch image, which then goes over the frame through the tint's alpha. Additive:
// one composite with the tint colour times its alpha as the mask.
struct Pixman
{
    uint32_t *frame, *sprite;
    std::vector<uint32_t> tinted;
    pixman_image_t *dst = nullptr, *src = nullptr, *mask = nullptr, *tintMask = nullptr, *scratch = nullptr;
    bool onMemory;
    Pixman(const Scene& s, Op op, bool memory = false)
        : frame(memory ? MemoryFrame::Get().Load(s.referenceFrame) : Destination::Get().Load(s.referenceFrame)),
          sprite(Destination::Get().Native(s)), onMemory(memory)
    {
        auto level = [](int c, int k = 255) { return uint16_t((c * k * 257) / 255); };
        const Color& t = kTintColour;
        if (op == kTint) {
            pixman_color_t colour = {level(t.mRed), level(t.mGreen), level(t.mBlue), 0xFFFF};
            tintMask = pixman_image_create_solid_fill(&colour);
            pixman_image_set_component_alpha(tintMask, 1);
            pixman_color_t alpha = {0, 0, 0, level(t.mAlpha)};
            mask = pixman_image_create_solid_fill(&alpha);
            tinted.resize(static_cast<size_t>(s.spriteSize) * s.spriteH);
            scratch = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.spriteSize, s.spriteH, tinted.data(),
                s.spriteSize * 4);
        } else if (op == kTintAdd) {
            pixman_color_t colour = {level(t.mRed, t.mAlpha), level(t.mGreen, t.mAlpha), level(t.mBlue, t.mAlpha),
                level(t.mAlpha)};
            mask = pixman_image_create_solid_fill(&colour);
            pixman_image_set_component_alpha(mask, 1);
        }
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, frame, kFrameW * 4);
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.spriteSize, s.spriteH, sprite, s.spriteSize * 4);
    }
    ~Pixman()
    {
        for (pixman_image_t* image : {dst, src, mask, tintMask, scratch})
            if (image)
                pixman_image_unref(image);
    }
    void Pass(const Scene& s, Op op)
    {
        const int n = s.spriteSize, h = s.spriteH;
        if (op == kFill) {
            const Color& c = kFillColour;
            const pixman_color_t colour = {uint16_t(c.mRed * 257), uint16_t(c.mGreen * 257), uint16_t(c.mBlue * 257), 0xFFFF};
            for (auto [x, y] : s.positions) {
                const pixman_rectangle16_t r = {int16_t(x), int16_t(y), uint16_t(n), uint16_t(h)};
                pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &colour, 1, &r);
            }
            return;
        }
        if (op == kTint) {
            for (auto [x, y] : s.positions) {
                pixman_image_composite32(PIXMAN_OP_SRC, src, tintMask, scratch, 0, 0, 0, 0, 0, 0, n, h);
                pixman_image_composite32(PIXMAN_OP_OVER, scratch, mask, dst, 0, 0, 0, 0, x, y, n, h);
            }
            return;
        }
        pixman_op_t pop = op == kCopy ? PIXMAN_OP_SRC : op == kBlend || op == kOntoAlpha ? PIXMAN_OP_OVER : PIXMAN_OP_ADD;
        for (auto [x, y] : s.positions)
            pixman_image_composite32(pop, src, mask, dst, 0, 0, 0, 0, x, y, n, h);
    }
    const uint32_t* Pixels() { return onMemory ? MemoryFrame::Get().image.GetBits() : Destination::Get().Pixels(); }
};

// --- SDL (straight alpha, as SDL expects)
struct Sdl
{
    uint32_t* frame;
    std::vector<uint32_t> sprite;
    SDL_Surface *dst = nullptr, *src = nullptr;
    Sdl(const Scene& s, Op op) : frame(Destination::Get().Load(s.frame)), sprite(s.sprite)
    {
        dst = SDL_CreateRGBSurfaceWithFormatFrom(frame, kFrameW, kFrameH, 32, kFrameW * 4, SDL_PIXELFORMAT_ARGB8888);
        src = SDL_CreateRGBSurfaceWithFormatFrom(sprite.data(), s.spriteSize, s.spriteH, 32, s.spriteSize * 4,
            SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(src, op == kCopy                  ? SDL_BLENDMODE_NONE
                : op == kAdd || op == kTintAdd ? SDL_BLENDMODE_ADD
                                               : SDL_BLENDMODE_BLEND);
        if (IsTint(op)) {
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
            SDL_Rect to{x, y, s.spriteSize, s.spriteH};
            SDL_BlitSurface(src, nullptr, dst, &to);
        }
    }
    const uint32_t* Pixels() { return Destination::Get().Pixels(); }
};

// --- memcpy of the same bytes, row by row
struct Memcpy
{
    uint32_t *frame, *sprite;
    bool onMemory;
    Memcpy(const Scene& s, Op, bool memory = false)
        : frame(memory ? MemoryFrame::Get().Load(s.frame) : Destination::Get().Load(s.frame)),
          sprite(Destination::Get().Native(s)), onMemory(memory)
    {
    }
    void Pass(const Scene& s, Op)
    {
        size_t row = static_cast<size_t>(s.spriteSize) * 4;
        for (auto [x, y] : s.positions)
            for (int r = 0; r < s.spriteH; ++r)
                std::memcpy(frame + static_cast<size_t>((y + r) * kFrameW + x), sprite + static_cast<size_t>(r * s.spriteSize), row);
    }
    const uint32_t* Pixels() { return onMemory ? MemoryFrame::Get().image.GetBits() : Destination::Get().Pixels(); }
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
        if (op == kOntoAlpha) {
            const uint32_t* ours = reference.Pixels();
            const std::vector<uint32_t> premultiplied =
                Premultiplied(std::vector<uint32_t>(ours, ours + static_cast<size_t>(kFrameW) * kFrameH));
            state.counters["maxdiff"] = MaxDifference(premultiplied.data(), check.Pixels());
        } else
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
    Ours ours(scene, true);
    for (auto _ : state) {
        ours.Pass(scene, op);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * scene.PixelsPerPass());
}


// ---------------------------------------------------------------------------
// Transformed blits

enum Transform { kRotate, kRotateScale, kStretchFiltered, kStretchNearest };

constexpr double kAngle = 30.0 * M_PI / 180.0;
constexpr int kSmallW = 640, kSmallH = 480;

struct TransformScene
{
    Transform what;
    std::vector<uint32_t> frame, source, sourcePremul;
    int srcW, srcH;
    std::vector<std::pair<int, int>> centres; // where the sprite's centre lands

    explicit TransformScene(Transform t) : what(t), frame(FramePixels())
    {
        if (t == kStretchFiltered || t == kStretchNearest) {
            srcW = kSmallW;
            srcH = kSmallH;
            source.resize(static_cast<size_t>(srcW * srcH));
            for (int y = 0; y < srcH; ++y)
                for (int x = 0; x < srcW; ++x)
                    source[static_cast<size_t>(y * srcW + x)] = 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16
                        | uint32_t((y * 5) & 0xFF) << 8 | uint32_t(((x + y) * 3) & 0xFF);
            centres = {{kFrameW / 2, kFrameH / 2}};
        } else {
            srcW = srcH = 256;
            source = SpritePixels(256, false);
            centres = {{270, 270}, {750, 270}, {270, 500}, {750, 500}};
        }
        for (uint32_t p : source)
            sourcePremul.push_back(Premultiply(p));
    }
    double Scale() const { return what == kRotateScale ? 1.5 : 1.0; }
    int64_t PixelsPerPass() const
    {
        if (what == kStretchFiltered || what == kStretchNearest)
            return int64_t(kFrameW) * kFrameH;
        double side = 256 * Scale();
        return int64_t(centres.size()) * int64_t(side * side);
    }
};

// One pass of a transform scene onto `frame`: the same calls whichever image it is.
template <typename Frame>
void DrawTransformPass(Frame& frame, MemoryImage& source, const TransformScene& s)
{
    const Rect clip(0, 0, kFrameW, kFrameH), whole(0, 0, s.srcW, s.srcH);
    switch (s.what) {
    case kRotate:
        for (auto [cx, cy] : s.centres)
            frame.BltRotated(&source, float(cx - 128), float(cy - 128), whole, clip, Color::White, 0, kAngle, 128.0f,
                128.0f);
        break;
    case kRotateScale: {
        Matrix3 m;
        m.Scale(1.5f, 1.5f);
        m.RotateRad(float(kAngle));
        // The matrix blit places the source's centre at the position, half a
        // pixel up and left.
        for (auto [cx, cy] : s.centres)
            frame.BltMatrix(&source, float(cx) + 0.5f, float(cy) + 0.5f, m, clip, Color::White, 0, whole, true);
        break;
    }
    case kStretchFiltered:
    case kStretchNearest:
        frame.StretchBlt(&source, clip, whole, clip, Color::White, 0, s.what == kStretchNearest);
        break;
    }
}

struct OursTransform
{
    MemoryImage frame, source;
    explicit OursTransform(const TransformScene& s)
    {
        frame.SetBits(s.frame.data(), kFrameW, kFrameH, true);
        source.SetBits(s.source.data(), s.srcW, s.srcH, true);
    }
    void Pass(const TransformScene& s) { DrawTransformPass(frame, source, s); }
    const uint32_t* Pixels() { return frame.GetBits(); }
};

// Ours again, as the game draws: into the display image of a headless 8888 display.
struct DisplayTransform
{
    MemoryImage source;
    explicit DisplayTransform(const TransformScene& s)
    {
        Destination::Get().Load(s.frame);
        source.SetBits(s.source.data(), s.srcW, s.srcH, true);
    }
    void Pass(const TransformScene& s) { DrawTransformPass(*Destination::Get().frame, source, s); }
    const uint32_t* Pixels() { return Destination::Get().Pixels(); }
};

// SDL's software renderer drawing into a surface over the frame's bytes.
struct SdlTransform
{
    uint32_t* frame;
    std::vector<uint32_t> source;
    SDL_Surface *dst = nullptr, *src = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    explicit SdlTransform(const TransformScene& s) : frame(Destination::Get().Load(s.frame)), source(s.source)
    {
        dst = SDL_CreateRGBSurfaceWithFormatFrom(frame, kFrameW, kFrameH, 32, kFrameW * 4, SDL_PIXELFORMAT_ARGB8888);
        src = SDL_CreateRGBSurfaceWithFormatFrom(source.data(), s.srcW, s.srcH, 32, s.srcW * 4, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(dst);
        texture = renderer ? SDL_CreateTextureFromSurface(renderer, src) : nullptr;
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, s.what == kStretchNearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
    }
    ~SdlTransform()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(dst);
        SDL_FreeSurface(src);
    }
    void Pass(const TransformScene& s)
    {
        if (!texture)
            return;
        if (s.what == kStretchFiltered || s.what == kStretchNearest) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        } else {
            int side = int(256 * s.Scale());
            for (auto [cx, cy] : s.centres) {
                SDL_Rect to{cx - side / 2, cy - side / 2, side, side};
                // SDL turns clockwise in degrees.
                SDL_RenderCopyEx(renderer, texture, nullptr, &to, -30.0, nullptr, SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(renderer);
    }
    const uint32_t* Pixels() { return Destination::Get().Pixels(); }
};

// pixman composites OVER with the inverse of the sprite's transform, bilinear.
struct PixmanTransform
{
    uint32_t* frame;
    std::vector<uint32_t> source;
    pixman_image_t *dst = nullptr, *src = nullptr;
    explicit PixmanTransform(const TransformScene& s) : frame(Destination::Get().Load(s.frame)), source(s.sourcePremul)
    {
        dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kFrameW, kFrameH, frame, kFrameW * 4);
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, s.srcW, s.srcH, source.data(), s.srcW * 4);
        pixman_image_set_filter(src, s.what == kStretchNearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR,
            nullptr, 0);
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
    }
    ~PixmanTransform()
    {
        pixman_image_unref(dst);
        pixman_image_unref(src);
    }
    void Pass(const TransformScene& s)
    {
        if (s.what == kStretchFiltered || s.what == kStretchNearest) {
            pixman_f_transform f;
            pixman_f_transform_init_scale(&f, double(s.srcW) / kFrameW, double(s.srcH) / kFrameH);
            pixman_transform t;
            pixman_transform_from_pixman_f_transform(&t, &f);
            pixman_image_set_transform(src, &t);
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kFrameW, kFrameH);
            return;
        }
        const double scale = s.Scale(), c = std::cos(kAngle), sn = std::sin(kAngle);
        const double half = 256 * scale * (c + sn) / 2 + 1;
        for (auto [cx, cy] : s.centres) {
            // Destination to source: undo the move, the turn (counter-clockwise on
            // screen) and the scale, about the sprite's centre.
            pixman_f_transform f = {{{c / scale, -sn / scale, 0}, {sn / scale, c / scale, 0}, {0, 0, 1}}};
            f.m[0][2] = 128 - (f.m[0][0] * cx + f.m[0][1] * cy);
            f.m[1][2] = 128 - (f.m[1][0] * cx + f.m[1][1] * cy);
            pixman_transform t;
            pixman_transform_from_pixman_f_transform(&t, &f);
            pixman_image_set_transform(src, &t);
            int x0 = int(cx - half), y0 = int(cy - half), side = int(2 * half);
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, side, side);
        }
    }
    const uint32_t* Pixels() { return Destination::Get().Pixels(); }
};

double MeanDifference(const uint32_t* a, const uint32_t* b)
{
    int64_t sum = 0;
    for (size_t i = 0; i < static_cast<size_t>(kFrameW * kFrameH); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            sum += std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
    return double(sum) / (3.0 * kFrameW * kFrameH);
}

template <typename Impl>
void RunTransform(benchmark::State& state, Transform what)
{
    TransformScene scene(what);
    {
        OursTransform reference(scene);
        reference.Pass(scene);
        Impl check(scene);
        check.Pass(scene);
        state.counters["meandiff"] = MeanDifference(reference.Pixels(), check.Pixels());
    }
    Impl impl(scene);
    for (auto _ : state) {
        impl.Pass(scene);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * scene.PixelsPerPass());
}

void BM_Rotate30_Ours(benchmark::State& s) { RunTransform<OursTransform>(s, kRotate); }
void BM_Rotate30_SDL(benchmark::State& s) { RunTransform<SdlTransform>(s, kRotate); }
void BM_Rotate30_Pixman(benchmark::State& s) { RunTransform<PixmanTransform>(s, kRotate); }
void BM_Rotate30Scale150_Ours(benchmark::State& s) { RunTransform<OursTransform>(s, kRotateScale); }
void BM_Rotate30Scale150_SDL(benchmark::State& s) { RunTransform<SdlTransform>(s, kRotateScale); }
void BM_Rotate30Scale150_Pixman(benchmark::State& s) { RunTransform<PixmanTransform>(s, kRotateScale); }
void BM_StretchFullScreenFiltered_Ours(benchmark::State& s) { RunTransform<OursTransform>(s, kStretchFiltered); }
void BM_StretchFullScreenFiltered_SDL(benchmark::State& s) { RunTransform<SdlTransform>(s, kStretchFiltered); }
void BM_StretchFullScreenFiltered_Pixman(benchmark::State& s) { RunTransform<PixmanTransform>(s, kStretchFiltered); }
void BM_StretchFullScreenNearest_Ours(benchmark::State& s) { RunTransform<OursTransform>(s, kStretchNearest); }
void BM_StretchFullScreenNearest_SDL(benchmark::State& s) { RunTransform<SdlTransform>(s, kStretchNearest); }
void BM_StretchFullScreenNearest_Pixman(benchmark::State& s) { RunTransform<PixmanTransform>(s, kStretchNearest); }
void BM_Rotate30_Display(benchmark::State& s) { RunTransform<DisplayTransform>(s, kRotate); }
void BM_StretchFullScreenFiltered_Display(benchmark::State& s) { RunTransform<DisplayTransform>(s, kStretchFiltered); }
// The same on the 16-byte kernels alone, as on a processor without 32-byte vectors.
void BM_StretchFullScreenFiltered_DisplayNarrow(benchmark::State& s)
{
    const bool was = Kernels::SetWideVectors(false);
    RunTransform<DisplayTransform>(s, kStretchFiltered);
    Kernels::SetWideVectors(was);
}
void BM_StretchFullScreenNearest_Display(benchmark::State& s) { RunTransform<DisplayTransform>(s, kStretchNearest); }

void BM_Copy_Display(benchmark::State& s) { Run<Display>(s, kCopy, kCopy); }
void BM_Blend_Display(benchmark::State& s) { Run<Display>(s, kBlend, kBlend); }
void BM_Additive_Display(benchmark::State& s) { Run<Display>(s, kAdd, kAdd); }
void BM_Colourised_Display(benchmark::State& s) { Run<Display>(s, kTint, kTint); }
void BM_ColourisedAdditive_Display(benchmark::State& s) { Run<Display>(s, kTintAdd, kTintAdd); }
void BM_BlendPalette_Display(benchmark::State& s) { Run<Display>(s, kPalette, kPalette); }
void BM_BlendPaletteUnpacked_Display(benchmark::State& s) { Run<Display>(s, kPaletteUnpacked, kPaletteUnpacked); }
void BM_Fill_Ours(benchmark::State& s) { Run<Ours>(s, kFill); }
void BM_Fill_Display(benchmark::State& s) { Run<Display>(s, kFill, kFill); }
void BM_Fill_Pixman(benchmark::State& s) { Run<Pixman>(s, kFill, kFill); }
void BM_Copy_Ours(benchmark::State& s) { Run<Ours>(s, kCopy); }
void BM_Copy_MemoryMemcpy(benchmark::State& s) { Run<Memcpy>(s, kCopy, kCopy, true); }
void BM_Blend_MemoryPixman(benchmark::State& s) { Run<Pixman>(s, kBlend, kBlend, true); }
void BM_Additive_MemoryPixman(benchmark::State& s) { Run<Pixman>(s, kAdd, kAdd, true); }
void BM_Fill_MemoryPixman(benchmark::State& s) { Run<Pixman>(s, kFill, kFill, true); }
void BM_Colourised_MemoryPixman(benchmark::State& s) { Run<Pixman>(s, kTint, kTint, true); }
void BM_BlendOntoAlpha_Ours(benchmark::State& s) { Run<Ours>(s, kOntoAlpha); }
void BM_BlendOntoAlpha_MemoryPixman(benchmark::State& s) { Run<Pixman>(s, kOntoAlpha, kOntoAlpha, true); }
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
void BM_ColourisedAdditive_Ours(benchmark::State& s) { Run<Ours>(s, kTintAdd); }
void BM_ColourisedAdditive_Pixman(benchmark::State& s) { Run<Pixman>(s, kTintAdd, kTintAdd); }
void BM_ColourisedAdditive_SDL(benchmark::State& s) { Run<Sdl>(s, kTintAdd, kTintAdd); }

} // namespace

// Size by size, each display-destination blit right beside its references and the
// memory image's, so that the two sides of a ratio see the machine in the same state.
[[maybe_unused]] const bool kSpriteBenchmarksRegistered = [] {
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> families[] = {
        {"BM_Copy_Display", BM_Copy_Display}, {"BM_Copy_Memcpy", BM_Copy_Memcpy}, {"BM_Copy_Pixman", BM_Copy_Pixman},
        {"BM_Copy_SDL", BM_Copy_SDL}, {"BM_Copy_Ours", BM_Copy_Ours}, {"BM_Copy_MemoryMemcpy", BM_Copy_MemoryMemcpy},
        {"BM_Blend_Display", BM_Blend_Display}, {"BM_Blend_Pixman", BM_Blend_Pixman}, {"BM_Blend_SDL", BM_Blend_SDL},
        {"BM_Blend_Ours", BM_Blend_Ours}, {"BM_Blend_MemoryPixman", BM_Blend_MemoryPixman},
        {"BM_BlendOntoAlpha_Ours", BM_BlendOntoAlpha_Ours}, {"BM_BlendOntoAlpha_MemoryPixman", BM_BlendOntoAlpha_MemoryPixman},
        {"BM_BlendPalette_Display", BM_BlendPalette_Display}, {"BM_BlendPaletteUnpacked_Display", BM_BlendPaletteUnpacked_Display},
        {"BM_Additive_Display", BM_Additive_Display}, {"BM_Additive_Pixman", BM_Additive_Pixman},
        {"BM_Additive_SDL", BM_Additive_SDL}, {"BM_Additive_Ours", BM_Additive_Ours},
        {"BM_Additive_MemoryPixman", BM_Additive_MemoryPixman},
        {"BM_Fill_Display", BM_Fill_Display}, {"BM_Fill_Pixman", BM_Fill_Pixman}, {"BM_Fill_Ours", BM_Fill_Ours},
        {"BM_Fill_MemoryPixman", BM_Fill_MemoryPixman},
        {"BM_Colourised_Display", BM_Colourised_Display}, {"BM_Colourised_Pixman", BM_Colourised_Pixman},
        {"BM_Colourised_SDL", BM_Colourised_SDL}, {"BM_Colourised_Ours", BM_Colourised_Ours},
        {"BM_Colourised_MemoryPixman", BM_Colourised_MemoryPixman},
        {"BM_ColourisedAdditive_Display", BM_ColourisedAdditive_Display},
        {"BM_ColourisedAdditive_Pixman", BM_ColourisedAdditive_Pixman},
        {"BM_ColourisedAdditive_SDL", BM_ColourisedAdditive_SDL}, {"BM_ColourisedAdditive_Ours", BM_ColourisedAdditive_Ours},
    };
    for (int size : {32, 64, 128, 256, 512, 1024})
        for (const auto& [name, fn] : families)
            benchmark::RegisterBenchmark(name, fn)->Arg(size);
    return true;
}();

// A scaled, colour-keyed blit between surfaces (a picture with transparent pixels but
// no partial alpha, held on a display surface: the television), 320x240 stretched to
// 640x480 without filtering onto the display image, beside the same blit between
// memory images ("Ours").
std::vector<uint32_t> KeyedPixels()
{
    std::vector<uint32_t> p(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            p[static_cast<size_t>(y * 320 + x)] = ((x / 16 + y / 16) % 3 == 0 ? 0u : 0xFF000000u)
                | uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | 0x40;
    return p;
}

const Rect kKeyedDest(100, 100, 640, 480), kKeyedSource(0, 0, 320, 240), kWholeFrame(0, 0, kFrameW, kFrameH);

void BM_ScaledKeyed_Display(benchmark::State& state)
{
    Destination& d = Destination::Get();
    static DDImage* source = [&] {
        auto* image = new DDImage(d.device.get()); // never freed: it outlives every benchmark
        const std::vector<uint32_t> pixels = KeyedPixels();
        image->SetBits(pixels.data(), 320, 240, true);
        if (!image->CreateDDSurface()) {
            std::fprintf(stderr, "blit_bench: no surface for the keyed source\n");
            std::exit(1);
        }
        return image;
    }();
    d.Load(FramePixels());
    for (auto _ : state) {
        d.frame->StretchBlt(source, kKeyedDest, kKeyedSource, kWholeFrame, Color::White, 0, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kKeyedDest.mWidth * kKeyedDest.mHeight);
}

void BM_ScaledKeyed_Ours(benchmark::State& state)
{
    MemoryImage source;
    const std::vector<uint32_t> pixels = KeyedPixels();
    source.SetBits(pixels.data(), 320, 240, true);
    MemoryFrame& f = MemoryFrame::Get();
    f.Load(FramePixels());
    for (auto _ : state) {
        f.image.StretchBlt(&source, kKeyedDest, kKeyedSource, kWholeFrame, Color::White, 0, true);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kKeyedDest.mWidth * kKeyedDest.mHeight);
}

BENCHMARK(BM_ScaledKeyed_Display);
BENCHMARK(BM_ScaledKeyed_Ours);

BENCHMARK(BM_Rotate30_Ours);
BENCHMARK(BM_Rotate30_SDL);
BENCHMARK(BM_Rotate30_Pixman);
BENCHMARK(BM_Rotate30Scale150_Ours);
BENCHMARK(BM_Rotate30Scale150_SDL);
BENCHMARK(BM_Rotate30Scale150_Pixman);
BENCHMARK(BM_StretchFullScreenFiltered_Ours);
BENCHMARK(BM_StretchFullScreenFiltered_SDL);
BENCHMARK(BM_StretchFullScreenFiltered_Pixman);
BENCHMARK(BM_StretchFullScreenFiltered_Display);
BENCHMARK(BM_StretchFullScreenFiltered_DisplayNarrow);
BENCHMARK(BM_StretchFullScreenNearest_Ours);
BENCHMARK(BM_StretchFullScreenNearest_SDL);
BENCHMARK(BM_StretchFullScreenNearest_Pixman);
BENCHMARK(BM_Rotate30_Display);
BENCHMARK(BM_StretchFullScreenNearest_Display);
