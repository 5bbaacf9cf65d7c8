// The device over the window's SDL renderer. Textures keep their pixels in their
// exact format and are converted to 32-bit ARGB for the renderer when they change;
// triangles go through SDL_RenderGeometry, lines through the renderer's lines.
#include "platform/d3d/RenderDevice.h"
#include "platform/window/Window.h"

#include "platform/d3d/GpuIdentity.h"
#include "platform/surface/Display.h"
#include "platform/system/DebugOutput.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>

namespace platform {

const TextureFormat kTextureARGB8888{32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, false};
const TextureFormat kTextureARGB4444{16, 0x0F00, 0x00F0, 0x000F, 0xF000, false};
const TextureFormat kTextureRGB565{16, 0xF800, 0x07E0, 0x001F, 0, false};
const TextureFormat kTexturePalette8{8, 0, 0, 0, 0, true};

const char* DeviceResultName(DeviceResult result)
{
    switch (result) {
    case DeviceResult::Ok: return "DEVICE_OK";
    case DeviceResult::InvalidCall: return "DEVICE_INVALID_CALL";
    case DeviceResult::InvalidParams: return "DEVICE_INVALID_PARAMS";
    case DeviceResult::Unsupported: return "DEVICE_UNSUPPORTED";
    case DeviceResult::OutOfMemory: return "DEVICE_OUT_OF_MEMORY";
    case DeviceResult::NotInScene: return "DEVICE_NOT_IN_SCENE";
    case DeviceResult::InScene: return "DEVICE_IN_SCENE";
    case DeviceResult::Locked: return "DEVICE_LOCKED";
    case DeviceResult::Lost: return "DEVICE_LOST";
    case DeviceResult::Failed: return "DEVICE_FAILED";
    }
    return "DEVICE_UNKNOWN";
}

namespace {

class SdlDevice;
class SdlTexture;
class SdlTarget;

// What the device and the objects it made share, so that either may go first.
struct Core
{
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    bool alive = true;
    std::atomic<bool> lost{false};
    std::set<SdlTexture*> textures;
    std::set<SdlTarget*> targets;
    SdlDevice* device = nullptr;
};

DeviceResult Refused(const char* what)
{
    DebugOutput(std::string("3D device: ") + what + " failed: " + SDL_GetError() + "\n");
    return DeviceResult::Failed;
}

bool KnownTextureFormat(const TextureFormat& f)
{
    return f == kTextureARGB8888 || f == kTextureARGB4444 || f == kTextureRGB565 || f == kTexturePalette8;
}

Uint32 TargetSdlFormat(const PixelFormat& f)
{
    if (f == kFormatXRGB8888)
        return SDL_PIXELFORMAT_RGB888;
    if (f == kFormatARGB8888)
        return SDL_PIXELFORMAT_ARGB8888;
    if (f == kFormatRGB565)
        return SDL_PIXELFORMAT_RGB565;
    if (f == kFormatRGB555)
        return SDL_PIXELFORMAT_RGB555;
    return SDL_PIXELFORMAT_UNKNOWN;
}

class SdlPalette : public TexturePalette
{
public:
    DeviceResult SetEntries(int first, int count, const PaletteEntry* entries) override
    {
        if (!entries || first < 0 || count < 0 || count > kPaletteSize - first)
            return DeviceResult::InvalidParams;
        std::copy(entries, entries + count, mEntries.begin() + first);
        ++mChanges;
        return DeviceResult::Ok;
    }
    DeviceResult GetEntries(int first, int count, PaletteEntry* entries) const override
    {
        if (!entries || first < 0 || count < 0 || count > kPaletteSize - first)
            return DeviceResult::InvalidParams;
        std::copy(mEntries.begin() + first, mEntries.begin() + first + count, entries);
        return DeviceResult::Ok;
    }
    const std::array<PaletteEntry, kPaletteSize>& Entries() const { return mEntries; }
    uint64_t Changes() const { return mChanges; }

private:
    std::array<PaletteEntry, kPaletteSize> mEntries{};
    uint64_t mChanges = 1;
};

// The lock bookkeeping of textures and render targets: locks never nest, a lock
// describes the whole object, and only a lock that was not read-only hands its
// pixels back when it ends.
template <typename Locked> class LockBook
{
public:
    using Format = decltype(Locked::format);

    bool IsLocked() const { return mLocked; }

    // The checks every lock makes, then open(bits, pitch), which makes the pixels ready;
    // the lock is held only when it succeeds.
    template <typename Open>
    DeviceResult Begin(Locked* out, bool readOnly, int width, int height, const Format& format, Open open)
    {
        if (!out)
            return DeviceResult::InvalidParams;
        if (mLocked)
            return DeviceResult::Locked;
        uint8_t* bits = nullptr;
        int32_t pitch = 0;
        DeviceResult opened = open(bits, pitch);
        if (opened != DeviceResult::Ok)
            return opened;
        mLocked = true;
        mReadOnly = readOnly;
        out->bits = bits;
        out->pitch = pitch;
        out->width = width;
        out->height = height;
        out->format = format;
        return DeviceResult::Ok;
    }

    // Ends the lock; writeBack runs for a lock that was not read-only.
    template <typename WriteBack> DeviceResult End(WriteBack writeBack)
    {
        if (!mLocked)
            return DeviceResult::InvalidCall;
        mLocked = false;
        return mReadOnly ? DeviceResult::Ok : writeBack();
    }

private:
    bool mLocked = false;
    bool mReadOnly = false;
};

class SdlTexture : public Texture
{
public:
    SdlTexture(std::shared_ptr<Core> core, int width, int height, const TextureFormat& format)
        : mCore(std::move(core)), mWidth(width), mHeight(height), mFormat(format)
    {
        int bytes = static_cast<int>(format.bitCount / 8);
        mPitch = (width * bytes + 3) & ~3;
        mPixels.assign(static_cast<size_t>(mPitch) * static_cast<size_t>(height), 0);
    }
    ~SdlTexture() override;

    bool Init()
    {
        // The software rasterizer needs a spare column and row (copies of the
        // edge) to address texels as a GPU does; see RemapForSoftware.
        int pad = mCore->software ? 1 : 0;
        mSdl = SDL_CreateTexture(mCore->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, mWidth + pad,
            mHeight + pad);
        return mSdl != nullptr;
    }

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    const TextureFormat& Format() const override { return mFormat; }

    DeviceResult Lock(LockedTexture* out, bool readOnly) override
    {
        return mLock.Begin(out, readOnly, mWidth, mHeight, mFormat, [this](uint8_t*& bits, int32_t& pitch) {
            bits = mPixels.data();
            pitch = mPitch;
            return DeviceResult::Ok;
        });
    }

    DeviceResult Unlock() override
    {
        return mLock.End([this] {
            mDirty = true;
            return DeviceResult::Ok;
        });
    }

    DeviceResult SetPalette(std::shared_ptr<TexturePalette> palette) override
    {
        if (!mFormat.palettized)
            return DeviceResult::InvalidCall;
        auto own = std::dynamic_pointer_cast<SdlPalette>(palette);
        if (palette && !own)
            return DeviceResult::InvalidParams;
        mPalette = std::move(own);
        mPaletteSeen = 0;
        return DeviceResult::Ok;
    }
    std::shared_ptr<TexturePalette> Palette() const override { return mPalette; }

    // Hands changed pixels to the renderer; called before each draw with it.
    DeviceResult Prepare()
    {
        if (mLock.IsLocked())
            return DeviceResult::Locked;
        if (!mSdl)
            return DeviceResult::Lost;
        if (mFormat.palettized) {
            if (!mPalette)
                return DeviceResult::InvalidCall;
            if (mPaletteSeen != mPalette->Changes())
                mDirty = true;
        }
        if (!mDirty)
            return DeviceResult::Ok;
        Convert();
        int pad = mCore->software ? 1 : 0;
        if (SDL_UpdateTexture(mSdl, nullptr, mStaging.data(), (mWidth + pad) * 4) != 0)
            return Refused("texture upload");
        mDirty = false;
        if (mPalette)
            mPaletteSeen = mPalette->Changes();
        return DeviceResult::Ok;
    }

    SDL_Texture* Native() const { return mSdl; }
    bool Opaque() const { return mOpaque; }
    void Release()
    {
        if (mSdl)
            SDL_DestroyTexture(mSdl);
        mSdl = nullptr;
    }

private:
    uint32_t Texel(int x, int y) const
    {
        const uint8_t* row = mPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(mPitch);
        if (mFormat == kTextureARGB8888) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            return p;
        }
        if (mFormat.palettized) {
            const PaletteEntry& e = mPalette->Entries()[row[x]];
            return (uint32_t(e.alpha) << 24) | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
        }
        uint16_t p;
        std::memcpy(&p, row + x * 2, 2);
        if (mFormat == kTextureARGB4444) {
            uint32_t a = (p >> 12) & 0xF, r = (p >> 8) & 0xF, g = (p >> 4) & 0xF, b = p & 0xF;
            return ((a * 17) << 24) | ((r * 17) << 16) | ((g * 17) << 8) | (b * 17);
        }
        uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
        return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }

    void Convert()
    {
        int pad = mCore->software ? 1 : 0;
        int w = mWidth + pad, h = mHeight + pad;
        mStaging.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        bool opaque = true;
        for (int y = 0; y < h; ++y) {
            int sy = std::min(y, mHeight - 1);
            uint32_t* out = mStaging.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                uint32_t p = Texel(std::min(x, mWidth - 1), sy);
                opaque = opaque && (p >> 24) == 0xFF;
                out[x] = p;
            }
        }
        mOpaque = opaque;
    }

    std::shared_ptr<Core> mCore;
    int mWidth, mHeight;
    TextureFormat mFormat;
    int mPitch = 0;
    std::vector<uint8_t> mPixels;
    std::vector<uint32_t> mStaging;
    LockBook<LockedTexture> mLock;
    bool mDirty = true;
    bool mOpaque = false;
    SDL_Texture* mSdl = nullptr;
    std::shared_ptr<SdlPalette> mPalette;
    uint64_t mPaletteSeen = 0;
};

class SdlTarget : public RenderTarget
{
public:
    SdlTarget(std::shared_ptr<Core> core, int width, int height, const PixelFormat& format)
        : mCore(std::move(core)), mWidth(width), mHeight(height), mFormat(format)
    {
    }
    ~SdlTarget() override;

    bool Init()
    {
        mSdl = SDL_CreateTexture(mCore->renderer, TargetSdlFormat(mFormat), SDL_TEXTUREACCESS_TARGET, mWidth, mHeight);
        return mSdl != nullptr;
    }

    int Width() const override { return mWidth; }
    int Height() const override { return mHeight; }
    const PixelFormat& Format() const override { return mFormat; }

    DeviceResult Lock(LockedSurface* out, bool readOnly) override
    {
        return mLock.Begin(out, readOnly, mWidth, mHeight, mFormat, [this](uint8_t*& bits, int32_t& pitch) {
            if (!mSdl || mCore->lost)
                return DeviceResult::Lost;
            pitch = Pitch();
            mBuffer.assign(static_cast<size_t>(pitch) * static_cast<size_t>(mHeight), 0);
            SDL_Texture* previous = SDL_GetRenderTarget(mCore->renderer);
            if (SDL_SetRenderTarget(mCore->renderer, mSdl) != 0)
                return Refused("selecting the target to read");
            int read =
                SDL_RenderReadPixels(mCore->renderer, nullptr, TargetSdlFormat(mFormat), mBuffer.data(), pitch);
            SDL_SetRenderTarget(mCore->renderer, previous);
            if (read != 0)
                return Refused("reading the target");
            bits = mBuffer.data();
            return DeviceResult::Ok;
        });
    }

    DeviceResult Unlock() override
    {
        return mLock.End([this] {
            if (!mSdl || mCore->lost)
                return DeviceResult::Lost;
            if (SDL_UpdateTexture(mSdl, nullptr, mBuffer.data(), Pitch()) != 0)
                return Refused("writing the target");
            return DeviceResult::Ok;
        });
    }

    SDL_Texture* Native() const { return mSdl; }
    bool IsLocked() const { return mLock.IsLocked(); }
    void Release()
    {
        if (mSdl)
            SDL_DestroyTexture(mSdl);
        mSdl = nullptr;
    }

private:
    int Pitch() const { return mWidth * static_cast<int>(mFormat.BytesPerPixel()); }

    std::shared_ptr<Core> mCore;
    int mWidth, mHeight;
    PixelFormat mFormat;
    std::vector<uint8_t> mBuffer;
    LockBook<LockedSurface> mLock;
    SDL_Texture* mSdl = nullptr;
};

// ---- Clamp addressing ------------------------------------------------------------
// The renderer takes texture coordinates in 0..1 only. Outside that square clamping
// makes the coordinate constant, so cutting a triangle along u = 0, u = 1, v = 0 and
// v = 1 leaves pieces on which clamping is affine. Each piece is drawn with its
// coordinates clamped to the centres of the edge texels, which is what clamp
// addressing samples there, point or linear.

using Polygon = std::vector<TLVertex>;

uint8_t LerpChannel(uint32_t a, uint32_t b, int shift, float t)
{
    float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
    return static_cast<uint8_t>(std::lround(std::clamp(ca + (cb - ca) * t, 0.0f, 255.0f)));
}

uint32_t LerpColor(uint32_t a, uint32_t b, float t)
{
    if (a == b)
        return a;
    return (uint32_t(LerpChannel(a, b, 24, t)) << 24) | (uint32_t(LerpChannel(a, b, 16, t)) << 16) |
        (uint32_t(LerpChannel(a, b, 8, t)) << 8) | LerpChannel(a, b, 0, t);
}

TLVertex Lerp(const TLVertex& a, const TLVertex& b, float t)
{
    TLVertex r = a;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.z = a.z + (b.z - a.z) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    r.diffuse = LerpColor(a.diffuse, b.diffuse, t);
    return r;
}

float Coordinate(const TLVertex& v, bool alongU) { return alongU ? v.u : v.v; }

// Cuts the polygon at coordinate == value into the part below and the part above.
void Split(const Polygon& in, bool alongU, float value, Polygon* below, Polygon* above)
{
    below->clear();
    above->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const TLVertex& a = in[i];
        const TLVertex& b = in[(i + 1) % in.size()];
        float da = Coordinate(a, alongU) - value, db = Coordinate(b, alongU) - value;
        if (da <= 0)
            below->push_back(a);
        if (da >= 0)
            above->push_back(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            TLVertex cut = Lerp(a, b, da / (da - db));
            below->push_back(cut);
            above->push_back(cut);
        }
    }
}

bool OutsideUnitSquare(const TLVertex& v) { return v.u < 0.0f || v.u > 1.0f || v.v < 0.0f || v.v > 1.0f; }

void AppendFan(const Polygon& p, std::vector<TLVertex>* out)
{
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        out->push_back(p[0]);
        out->push_back(p[i]);
        out->push_back(p[i + 1]);
    }
}

void AppendClamped(const TLVertex* tri, float halfTexelU, float halfTexelV, std::vector<TLVertex>* out)
{
    Polygon whole(tri, tri + 3), left, rest, middle, right, top, body, vmiddle, bottom;
    Split(whole, true, 0.0f, &left, &rest);
    Split(rest, true, 1.0f, &middle, &right);
    for (Polygon* column : {&left, &middle, &right}) {
        if (column->size() < 3)
            continue;
        Split(*column, false, 0.0f, &top, &body);
        Split(body, false, 1.0f, &vmiddle, &bottom);
        for (Polygon* piece : {&top, &vmiddle, &bottom}) {
            if (piece->size() < 3)
                continue;
            for (TLVertex& v : *piece) {
                if (v.u < 0.0f || v.u > 1.0f)
                    v.u = std::clamp(v.u, halfTexelU, 1.0f - halfTexelU);
                if (v.v < 0.0f || v.v > 1.0f)
                    v.v = std::clamp(v.v, halfTexelV, 1.0f - halfTexelV);
            }
            AppendFan(*piece, out);
        }
    }
}

// ---- Texel addressing of the software rasterizer ----------------------------------
// The software rasterizer takes each vertex's texture coordinate as a whole texel
// (truncated) and, within a triangle, pulls the vertices at the largest texel back
// by one before interpolating. Handing it the texel one further for those vertices
// (the texture has a spare column and row for it) makes a quad over n pixels show
// n texels, as it does on a GPU.

void RemapForSoftware(SDL_Vertex* tri, int width, int height)
{
    auto remap = [](float* c0, float* c1, float* c2, int size) {
        float* c[3] = {c0, c1, c2};
        int texel[3];
        for (int i = 0; i < 3; ++i)
            texel[i] = static_cast<int>(std::floor(*c[i] * static_cast<float>(size) + 1.0f / 1024.0f));
        int lo = std::min({texel[0], texel[1], texel[2]}), hi = std::max({texel[0], texel[1], texel[2]});
        for (int i = 0; i < 3; ++i) {
            if (hi > lo && texel[i] == hi)
                ++texel[i];
            // The middle of the texel, so that truncation lands on it.
            *c[i] = std::min(1.0f, (static_cast<float>(texel[i]) + 0.5f) / static_cast<float>(size + 1));
        }
    };
    remap(&tri[0].tex_coord.x, &tri[1].tex_coord.x, &tri[2].tex_coord.x, width);
    remap(&tri[0].tex_coord.y, &tri[1].tex_coord.y, &tri[2].tex_coord.y, height);
}

// ---- Blending -------------------------------------------------------------------

struct BlendPair
{
    uint32_t src, dst;
    bool operator==(const BlendPair& o) const { return src == o.src && dst == o.dst; }
};

// With a source alpha of 1, source alpha acts as one and its inverse as zero.
BlendPair ForOpaqueSource(BlendPair p)
{
    auto f = [](uint32_t factor) {
        return factor == kBlendSrcAlpha ? uint32_t(kBlendOne) : factor == kBlendInvSrcAlpha ? uint32_t(kBlendZero) : factor;
    };
    return BlendPair{f(p.src), f(p.dst)};
}

SDL_BlendFactor SdlFactor(uint32_t f)
{
    switch (f) {
    case kBlendZero: return SDL_BLENDFACTOR_ZERO;
    case kBlendOne: return SDL_BLENDFACTOR_ONE;
    case kBlendSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
    case kBlendInvSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
    case kBlendInvSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
    case kBlendInvDestAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return SDL_BLENDFACTOR_DST_COLOR;
    default: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
}

SDL_BlendMode CustomMode(BlendPair p)
{
    return SDL_ComposeCustomBlendMode(SdlFactor(p.src), SdlFactor(p.dst), SDL_BLENDOPERATION_ADD, SdlFactor(p.src),
        SdlFactor(p.dst), SDL_BLENDOPERATION_ADD);
}

// ---- The device -----------------------------------------------------------------

int WatchResets(void* data, SDL_Event* event)
{
    if (event->type == SDL_RENDER_DEVICE_RESET || event->type == SDL_RENDER_TARGETS_RESET)
        static_cast<Core*>(data)->lost = true;
    return 0;
}

class SdlDevice : public RenderDevice
{
public:
    explicit SdlDevice(SDL_Renderer* renderer) : mCore(std::make_shared<Core>())
    {
        mCore->renderer = renderer;
        mCore->device = this;
        GpuIdentity id = IdentifyRenderer(renderer);
        mIdentity = id.identity;
        mMemoryKnown = id.memoryKnown;
        mMemory = id.memoryBytes;
        mCore->software = mIdentity.rendererName == "software";

        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        // A software renderer has no size limit of its own; the surfaces' limit holds.
        mCaps.maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : 16384;
        mCaps.maxTextureHeight = info.max_texture_height > 0 ? info.max_texture_height : 16384;
        if (mCore->software) {
            mCaps.maxTextureWidth -= 1; // room for the edge copies
            mCaps.maxTextureHeight -= 1;
        }
        mCaps.alphaPalette = true;
        mCaps.accelerated = id.accelerated;
        mCaps.linearFilter = !mCore->software;
        SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (probe) {
            mCaps.anyBlendFactors = SDL_SetTextureBlendMode(probe, CustomMode({kBlendOne, kBlendOne})) == 0;
            SDL_DestroyTexture(probe);
        }
        SDL_AddEventWatch(WatchResets, mCore.get());
    }

    ~SdlDevice() override
    {
        SDL_DelEventWatch(WatchResets, mCore.get());
        if (mInScene)
            SDL_SetRenderTarget(mCore->renderer, nullptr);
        for (SdlTexture* t : mCore->textures)
            t->Release();
        for (SdlTarget* t : mCore->targets)
            t->Release();
        mCore->alive = false;
        mCore->device = nullptr;
    }

    void Forget(SdlTexture* texture)
    {
        if (mTexture == texture)
            mTexture = nullptr;
    }
    void Forget(SdlTarget* target)
    {
        if (mTarget == target) {
            if (mInScene)
                SDL_SetRenderTarget(mCore->renderer, nullptr);
            mInScene = false;
            mTarget = nullptr;
        }
    }

    DeviceResult GetCaps(DeviceCaps* out) const override
    {
        if (!out)
            return DeviceResult::InvalidParams;
        *out = mCaps;
        return DeviceResult::Ok;
    }

    DeviceResult GetIdentity(DeviceIdentity* out) const override
    {
        if (!out)
            return DeviceResult::InvalidParams;
        *out = mIdentity;
        return DeviceResult::Ok;
    }

    DeviceResult GetVideoMemory(uint64_t* totalBytes) const override
    {
        if (!totalBytes)
            return DeviceResult::InvalidParams;
        if (!mMemoryKnown)
            return DeviceResult::Unsupported;
        *totalBytes = mMemory;
        return DeviceResult::Ok;
    }

    DeviceResult EnumTextureFormats(std::vector<TextureFormat>* out) const override
    {
        if (!out)
            return DeviceResult::InvalidParams;
        *out = {kTextureARGB8888, kTextureARGB4444, kTextureRGB565, kTexturePalette8};
        return DeviceResult::Ok;
    }

    DeviceResult CreateTexture(int width, int height, const TextureFormat& format,
        std::unique_ptr<Texture>* out) override
    {
        if (!out)
            return DeviceResult::InvalidParams;
        out->reset();
        if (mCore->lost)
            return DeviceResult::Lost;
        if (width < 1 || height < 1)
            return DeviceResult::InvalidParams;
        if (!KnownTextureFormat(format) || width > mCaps.maxTextureWidth || height > mCaps.maxTextureHeight)
            return DeviceResult::Unsupported;
        auto texture = std::make_unique<SdlTexture>(mCore, width, height, format);
        if (!texture->Init())
            return Refused("creating a texture");
        mCore->textures.insert(texture.get());
        *out = std::move(texture);
        return DeviceResult::Ok;
    }

    DeviceResult CreatePalette(const PaletteEntry* entries256, std::shared_ptr<TexturePalette>* out) override
    {
        if (!out || !entries256)
            return DeviceResult::InvalidParams;
        auto palette = std::make_shared<SdlPalette>();
        palette->SetEntries(0, kPaletteSize, entries256);
        *out = std::move(palette);
        return DeviceResult::Ok;
    }

    DeviceResult CreateRenderTarget(int width, int height, const PixelFormat& format,
        std::unique_ptr<RenderTarget>* out) override
    {
        if (!out)
            return DeviceResult::InvalidParams;
        out->reset();
        if (mCore->lost)
            return DeviceResult::Lost;
        if (width < 1 || height < 1 || width > 16384 || height > 16384)
            return DeviceResult::InvalidParams;
        if (TargetSdlFormat(format) == SDL_PIXELFORMAT_UNKNOWN || !SDL_RenderTargetSupported(mCore->renderer))
            return DeviceResult::Unsupported;
        auto target = std::make_unique<SdlTarget>(mCore, width, height, format);
        if (!target->Init())
            return Refused("creating a render target");
        mCore->targets.insert(target.get());
        *out = std::move(target);
        return DeviceResult::Ok;
    }

    DeviceResult SetRenderTarget(RenderTarget* target) override
    {
        SdlTarget* own = Own(target);
        if (target && !own)
            return DeviceResult::InvalidParams;
        if (mInScene)
            return DeviceResult::InScene;
        mTarget = own;
        if (own)
            mViewport = Viewport{0, 0, own->Width(), own->Height(), 0.0f, 1.0f};
        return DeviceResult::Ok;
    }

    DeviceResult SetViewport(const Viewport& viewport) override
    {
        if (!mTarget)
            return DeviceResult::InvalidCall;
        if (viewport.x < 0 || viewport.y < 0 || viewport.width < 1 || viewport.height < 1 ||
            viewport.width > mTarget->Width() - viewport.x || viewport.height > mTarget->Height() - viewport.y)
            return DeviceResult::InvalidParams;
        mViewport = viewport;
        if (mInScene)
            ApplyClip();
        return DeviceResult::Ok;
    }

    DeviceResult Clear(uint32_t color) override
    {
        if (mCore->lost)
            return DeviceResult::Lost;
        if (!mTarget)
            return DeviceResult::InvalidCall;
        if (mTarget->IsLocked())
            return DeviceResult::Locked;
        SDL_Renderer* r = mCore->renderer;
        if (!mInScene) {
            if (SDL_SetRenderTarget(r, mTarget->Native()) != 0)
                return Refused("selecting the render target");
            ApplyClip();
        }
        SDL_Rect rect{mViewport.x, mViewport.y, mViewport.width, mViewport.height};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, Uint8(color >> 16), Uint8(color >> 8), Uint8(color), Uint8(color >> 24));
        int filled = SDL_RenderFillRect(r, &rect);
        if (!mInScene)
            SDL_SetRenderTarget(r, nullptr);
        return filled == 0 ? DeviceResult::Ok : Refused("clearing");
    }

    DeviceResult BeginScene() override
    {
        if (mCore->lost)
            return DeviceResult::Lost;
        if (mInScene)
            return DeviceResult::InScene;
        if (!mTarget)
            return DeviceResult::InvalidCall;
        if (SDL_SetRenderTarget(mCore->renderer, mTarget->Native()) != 0)
            return Refused("selecting the render target");
        ApplyClip();
        mInScene = true;
        return DeviceResult::Ok;
    }

    DeviceResult EndScene() override
    {
        if (!mInScene)
            return DeviceResult::NotInScene;
        mInScene = false;
        // The window's own drawing finds the renderer as it left it.
        SDL_SetRenderTarget(mCore->renderer, nullptr);
        return mCore->lost ? DeviceResult::Lost : DeviceResult::Ok;
    }

    DeviceResult SetRenderState(RenderState state, uint32_t value) override
    {
        auto factor = [](uint32_t v) { return v >= kBlendZero && v <= kBlendInvDestColor; };
        switch (state) {
        case RenderState::AlphaBlendEnable:
            mBlendEnabled = value != 0;
            return DeviceResult::Ok;
        case RenderState::SrcBlend:
            if (!factor(value))
                return DeviceResult::InvalidParams;
            mBlend.src = value;
            return DeviceResult::Ok;
        case RenderState::DestBlend:
            if (!factor(value))
                return DeviceResult::InvalidParams;
            mBlend.dst = value;
            return DeviceResult::Ok;
        case RenderState::Lighting:
        case RenderState::DitherEnable:
            return DeviceResult::Ok;
        case RenderState::SpecularEnable:
        case RenderState::ZEnable:
        case RenderState::ZWriteEnable:
            return value == 0 ? DeviceResult::Ok : DeviceResult::Unsupported;
        case RenderState::CullMode:
            if (value < kCullNone || value > kCullCounterClockwise)
                return DeviceResult::InvalidParams;
            return value == kCullNone ? DeviceResult::Ok : DeviceResult::Unsupported;
        }
        return DeviceResult::InvalidParams;
    }

    DeviceResult SetTextureStageState(int stage, TextureStageState state, uint32_t value) override
    {
        if (stage != 0)
            return DeviceResult::InvalidParams;
        switch (state) {
        case TextureStageState::MinFilter:
        case TextureStageState::MagFilter:
            if (value != kFilterPoint && value != kFilterLinear)
                return DeviceResult::Unsupported;
            (state == TextureStageState::MinFilter ? mMinLinear : mMagLinear) = value == kFilterLinear;
            return DeviceResult::Ok;
        case TextureStageState::MipFilter:
            return value >= kMipNone && value <= kMipLinear ? DeviceResult::Ok : DeviceResult::InvalidParams;
        case TextureStageState::ColorOp:
        case TextureStageState::AlphaOp:
            if (value < kTextureOpDisable || value > kTextureOpModulate)
                return DeviceResult::InvalidParams;
            return value == kTextureOpModulate ? DeviceResult::Ok : DeviceResult::Unsupported;
        case TextureStageState::AddressU:
        case TextureStageState::AddressV:
            if (value < kAddressWrap || value > kAddressClamp)
                return DeviceResult::InvalidParams;
            return value == kAddressClamp ? DeviceResult::Ok : DeviceResult::Unsupported;
        }
        return DeviceResult::InvalidParams;
    }

    DeviceResult SetTexture(int stage, Texture* texture) override
    {
        if (stage != 0)
            return DeviceResult::InvalidParams;
        SdlTexture* own = Own(texture);
        if (texture && !own)
            return DeviceResult::InvalidParams;
        mTexture = own;
        return DeviceResult::Ok;
    }

    DeviceResult DrawPrimitive(PrimitiveType type, const TLVertex* vertices, size_t count) override
    {
        if (mCore->lost)
            return DeviceResult::Lost;
        if (!mInScene)
            return DeviceResult::NotInScene;
        if (!vertices || count > mCaps.maxVerticesPerCall)
            return DeviceResult::InvalidParams;
        if (mTarget->IsLocked())
            return DeviceResult::Locked;
        switch (type) {
        case PrimitiveType::TriangleList:
        case PrimitiveType::TriangleStrip:
        case PrimitiveType::TriangleFan:
            return DrawTriangles(type, vertices, count);
        case PrimitiveType::LineList:
        case PrimitiveType::LineStrip:
            return DrawLines(type, vertices, count);
        }
        return DeviceResult::InvalidParams;
    }

    DeviceResult Present(RenderTarget& target, const SurfaceRect& presentation) override
    {
        if (mCore->lost)
            return DeviceResult::Lost;
        SdlTarget* own = Own(&target);
        if (!own)
            return DeviceResult::InvalidParams;
        if (mInScene)
            return DeviceResult::InScene;
        if (own->IsLocked())
            return DeviceResult::Locked;
        SDL_Renderer* r = mCore->renderer;
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_Rect dst{presentation.x, presentation.y, presentation.width, presentation.height};
        SDL_SetTextureBlendMode(own->Native(), SDL_BLENDMODE_NONE);
        if (SDL_RenderClear(r) != 0 || SDL_RenderCopy(r, own->Native(), nullptr, &dst) != 0)
            return Refused("presenting");
        SDL_RenderPresent(r);
        NoteWindowSystemRoundTrip();
        return DeviceResult::Ok;
    }

private:
    SdlTexture* Own(Texture* t) const
    {
        auto* own = dynamic_cast<SdlTexture*>(t);
        return own && mCore->textures.count(own) ? own : nullptr;
    }
    SdlTarget* Own(RenderTarget* t) const
    {
        auto* own = dynamic_cast<SdlTarget*>(t);
        return own && mCore->targets.count(own) ? own : nullptr;
    }

    void ApplyClip()
    {
        SDL_Rect clip{mViewport.x, mViewport.y, mViewport.width, mViewport.height};
        SDL_RenderSetClipRect(mCore->renderer, &clip);
    }

    // The renderer's mode for the present blend state, or false when it has none.
    bool ChooseBlend(bool opaqueSource, SDL_BlendMode* mode) const
    {
        if (!mBlendEnabled) {
            *mode = SDL_BLENDMODE_NONE;
            return true;
        }
        static const struct
        {
            BlendPair pair;
            SDL_BlendMode mode;
        } kStandard[] = {
            {{kBlendSrcAlpha, kBlendInvSrcAlpha}, SDL_BLENDMODE_BLEND},
            {{kBlendSrcAlpha, kBlendOne}, SDL_BLENDMODE_ADD},
            {{kBlendZero, kBlendSrcColor}, SDL_BLENDMODE_MOD},
            {{kBlendDestColor, kBlendZero}, SDL_BLENDMODE_MOD},
            {{kBlendOne, kBlendZero}, SDL_BLENDMODE_NONE},
        };
        for (const auto& s : kStandard)
            if (s.pair == mBlend) {
                *mode = s.mode;
                return true;
            }
        if (mCaps.anyBlendFactors) {
            *mode = CustomMode(mBlend);
            return true;
        }
        if (opaqueSource) {
            for (const auto& s : kStandard)
                if (ForOpaqueSource(s.pair) == ForOpaqueSource(mBlend)) {
                    *mode = s.mode;
                    return true;
                }
        }
        return false;
    }

    static SDL_Vertex ToSdl(const TLVertex& v)
    {
        SDL_Vertex s;
        // Pixel centres lie at integer positions for these vertices and half-way
        // for the renderer.
        s.position.x = v.x + 0.5f;
        s.position.y = v.y + 0.5f;
        s.color = SDL_Color{Uint8(v.diffuse >> 16), Uint8(v.diffuse >> 8), Uint8(v.diffuse), Uint8(v.diffuse >> 24)};
        s.tex_coord.x = v.u;
        s.tex_coord.y = v.v;
        return s;
    }

    DeviceResult DrawTriangles(PrimitiveType type, const TLVertex* v, size_t count)
    {
        size_t triangles = type == PrimitiveType::TriangleList ? count / 3 : (count >= 3 ? count - 2 : 0);
        if (triangles == 0)
            return DeviceResult::InvalidParams;
        mList.clear();
        for (size_t t = 0; t < triangles; ++t) {
            size_t a, b, c;
            if (type == PrimitiveType::TriangleList)
                a = 3 * t, b = a + 1, c = a + 2;
            else if (type == PrimitiveType::TriangleStrip)
                a = t, b = t + 1, c = t + 2;
            else
                a = 0, b = t + 1, c = t + 2;
            mList.push_back(v[a]);
            mList.push_back(v[b]);
            mList.push_back(v[c]);
        }

        bool opaque = true;
        for (const TLVertex& x : mList)
            opaque = opaque && (x.diffuse >> 24) == 0xFF;
        SDL_Texture* native = nullptr;
        if (mTexture) {
            DeviceResult prepared = mTexture->Prepare();
            if (prepared != DeviceResult::Ok)
                return prepared;
            native = mTexture->Native();
            opaque = opaque && mTexture->Opaque();
            bool outside = false;
            for (const TLVertex& x : mList)
                outside = outside || OutsideUnitSquare(x);
            if (outside) {
                mClamped.clear();
                float halfU = 0.5f / static_cast<float>(mTexture->Width());
                float halfV = 0.5f / static_cast<float>(mTexture->Height());
                for (size_t i = 0; i + 2 < mList.size(); i += 3)
                    AppendClamped(&mList[i], halfU, halfV, &mClamped);
                mList.swap(mClamped);
            }
        }
        SDL_BlendMode mode;
        if (!ChooseBlend(opaque, &mode))
            return DeviceResult::Unsupported;

        mSdlVertices.clear();
        for (const TLVertex& x : mList)
            mSdlVertices.push_back(ToSdl(x));
        if (mSdlVertices.empty())
            return DeviceResult::Ok;
        if (native && mCore->software)
            for (size_t i = 0; i + 2 < mSdlVertices.size(); i += 3)
                RemapForSoftware(&mSdlVertices[i], mTexture->Width(), mTexture->Height());
        SDL_Renderer* r = mCore->renderer;
        if (native) {
            bool linear = mMinLinear || mMagLinear;
            if (SDL_SetTextureBlendMode(native, mode) != 0)
                return DeviceResult::Unsupported;
            SDL_SetTextureScaleMode(native, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        } else if (SDL_SetRenderDrawBlendMode(r, mode) != 0) {
            return DeviceResult::Unsupported;
        }
        if (SDL_RenderGeometry(r, native, mSdlVertices.data(), static_cast<int>(mSdlVertices.size()), nullptr, 0) != 0)
            return Refused("drawing triangles");
        return DeviceResult::Ok;
    }

    DeviceResult DrawLines(PrimitiveType type, const TLVertex* v, size_t count)
    {
        size_t segments = type == PrimitiveType::LineList ? count / 2 : (count >= 2 ? count - 1 : 0);
        if (segments == 0)
            return DeviceResult::InvalidParams;
        if (mTexture)
            return DeviceResult::Unsupported;
        bool opaque = true;
        for (size_t i = 0; i < count; ++i)
            opaque = opaque && (v[i].diffuse >> 24) == 0xFF;
        SDL_BlendMode mode;
        SDL_Renderer* r = mCore->renderer;
        if (!ChooseBlend(opaque, &mode) || SDL_SetRenderDrawBlendMode(r, mode) != 0)
            return DeviceResult::Unsupported;
        for (size_t s = 0; s < segments; ++s) {
            const TLVertex& a = type == PrimitiveType::LineList ? v[2 * s] : v[s];
            const TLVertex& b = type == PrimitiveType::LineList ? v[2 * s + 1] : v[s + 1];
            uint32_t c = a.diffuse;
            SDL_SetRenderDrawColor(r, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
            if (SDL_RenderDrawLineF(r, a.x, a.y, b.x, b.y) != 0)
                return Refused("drawing lines");
        }
        return DeviceResult::Ok;
    }

    std::shared_ptr<Core> mCore;
    DeviceCaps mCaps;
    DeviceIdentity mIdentity;
    bool mMemoryKnown = false;
    uint64_t mMemory = 0;

    SdlTarget* mTarget = nullptr;
    SdlTexture* mTexture = nullptr;
    Viewport mViewport;
    bool mInScene = false;
    bool mBlendEnabled = false;
    BlendPair mBlend{kBlendOne, kBlendZero};
    bool mMinLinear = false;
    bool mMagLinear = false;

    std::vector<TLVertex> mList;
    std::vector<TLVertex> mClamped;
    std::vector<SDL_Vertex> mSdlVertices;
};

SdlTexture::~SdlTexture()
{
    if (mCore->alive) {
        mCore->textures.erase(this);
        if (mCore->device)
            mCore->device->Forget(this);
    }
    Release();
}

SdlTarget::~SdlTarget()
{
    if (mCore->alive) {
        mCore->targets.erase(this);
        if (mCore->device)
            mCore->device->Forget(this);
    }
    Release();
}

} // namespace

std::unique_ptr<RenderDevice> CreateRenderDevice(Presenter& presenter, std::string* error)
{
    auto* renderer = static_cast<SDL_Renderer*>(presenter.NativeRenderer());
    if (!renderer) {
        if (error)
            *error = "the window has no renderer";
        return nullptr;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        if (error)
            *error = "the renderer cannot draw into textures";
        return nullptr;
    }
    return std::make_unique<SdlDevice>(renderer);
}

} // namespace platform
