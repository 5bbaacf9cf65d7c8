#pragma once
// The 3D device: transformed, lit vertices drawn into render targets with textures
// in four pixel formats (one of them palettised), the blend and texture-stage states
// a 2D game sets, scenes, viewport and clear, and the caps and identity that a
// capability test looks at. The one backend draws through the window's renderer,
// which runs on the GPU where there is one and in software where there is not;
// Caps().accelerated says which, honestly.
//
// Coordinates follow the usual convention of pre-transformed vertices: pixel (i, j)
// has its centre at (i, j), so a quad whose corners lie at x - 0.5 covers pixel x
// exactly. Every call runs on the thread that made the window's renderer.

#include "platform/surface/Surface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Presenter;

enum class DeviceResult {
    Ok,
    InvalidCall,   // not allowed in the present state (no render target, nothing locked, ...)
    InvalidParams, // a null pointer, a count out of range, an object of another device
    Unsupported,   // a format, state value or blend the renderer cannot do
    OutOfMemory,
    NotInScene,    // drawing outside BeginScene/EndScene
    InScene,       // BeginScene twice, or presenting inside a scene
    Locked,        // the object is locked already, or is in use while locked
    Lost,          // the renderer lost its textures and targets; make a new device
    Failed,        // the renderer refused (its message goes to the debug output)
};
const char* DeviceResultName(DeviceResult result);

// A texture pixel layout, described by its bits the way a format enumeration reports it.
struct TextureFormat
{
    uint32_t bitCount = 32;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0;
    bool palettized = false; // 8-bit indices into a palette of 256 entries

    bool operator==(const TextureFormat& o) const
    {
        return bitCount == o.bitCount && redMask == o.redMask && greenMask == o.greenMask && blueMask == o.blueMask &&
            alphaMask == o.alphaMask && palettized == o.palettized;
    }
    bool operator!=(const TextureFormat& o) const { return !(*this == o); }
};
extern const TextureFormat kTextureARGB8888;
extern const TextureFormat kTextureARGB4444;
extern const TextureFormat kTextureRGB565;
extern const TextureFormat kTexturePalette8;

struct PaletteEntry
{
    uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};
constexpr int kPaletteSize = 256;

class TexturePalette
{
public:
    virtual ~TexturePalette() = default;
    // Entries first .. first + count - 1; InvalidParams for a range outside 0..255.
    virtual DeviceResult SetEntries(int first, int count, const PaletteEntry* entries) = 0;
    virtual DeviceResult GetEntries(int first, int count, PaletteEntry* entries) const = 0;
};

struct LockedTexture
{
    uint8_t* bits = nullptr;
    int32_t pitch = 0; // bytes from one row to the next
    int width = 0, height = 0;
    TextureFormat format;
};

// A managed texture: its pixels are kept in memory in their exact format and handed
// to the renderer when they change, so they survive anything the renderer does.
class Texture
{
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const TextureFormat& Format() const = 0;
    // Locks never nest. A texture that is locked cannot be drawn with.
    virtual DeviceResult Lock(LockedTexture* out, bool readOnly) = 0;
    virtual DeviceResult Unlock() = 0;
    // Palettised textures only; the palette is shared with whoever else holds it.
    virtual DeviceResult SetPalette(std::shared_ptr<TexturePalette> palette) = 0;
    virtual std::shared_ptr<TexturePalette> Palette() const = 0;
};

// A surface the device draws into, in a display format (32-bit, 565 or 555).
class RenderTarget
{
public:
    virtual ~RenderTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual const PixelFormat& Format() const = 0;
    // The whole target in its own format. A lock reads the pixels back from the
    // renderer; unlocking a lock that was not read-only writes them back.
    virtual DeviceResult Lock(LockedSurface* out, bool readOnly) = 0;
    virtual DeviceResult Unlock() = 0;
};

struct Viewport
{
    int x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// A pre-transformed, pre-lit vertex: screen position, depth, reciprocal w, diffuse
// colour 0xAARRGGBB, specular colour and one set of texture coordinates.
struct TLVertex
{
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t specular = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(TLVertex) == 32, "vertices are 32 bytes");

enum class PrimitiveType { TriangleList, TriangleStrip, TriangleFan, LineList, LineStrip };

enum class RenderState {
    AlphaBlendEnable, // 0 or 1
    SrcBlend,         // a BlendFactor
    DestBlend,        // a BlendFactor
    Lighting,         // no effect on pre-lit vertices; any value
    DitherEnable,     // any value; the renderer dithers as it likes
    SpecularEnable,   // 0 only
    ZEnable,          // 0 only: there is no depth buffer
    ZWriteEnable,     // 0 only
    CullMode,         // kCullNone only
};
enum BlendFactor : uint32_t {
    kBlendZero = 1,
    kBlendOne,
    kBlendSrcColor,
    kBlendInvSrcColor,
    kBlendSrcAlpha,
    kBlendInvSrcAlpha,
    kBlendDestAlpha,
    kBlendInvDestAlpha,
    kBlendDestColor,
    kBlendInvDestColor,
};
enum CullMode : uint32_t { kCullNone = 1, kCullClockwise, kCullCounterClockwise };

enum class TextureStageState {
    MinFilter, // kFilterPoint or kFilterLinear
    MagFilter,
    MipFilter, // kMipNone, kMipPoint or kMipLinear; textures have one level, so no effect
    ColorOp,   // kTextureOpModulate only: texture colour times diffuse colour
    AlphaOp,   // kTextureOpModulate only
    AddressU,  // kAddressClamp only
    AddressV,
};
enum TextureFilter : uint32_t { kFilterPoint = 1, kFilterLinear = 2 };
enum MipFilter : uint32_t { kMipNone = 1, kMipPoint = 2, kMipLinear = 3 };
enum TextureOp : uint32_t { kTextureOpDisable = 1, kTextureOpSelectArg1, kTextureOpSelectArg2, kTextureOpModulate };
enum TextureAddress : uint32_t { kAddressWrap = 1, kAddressMirror, kAddressClamp };

struct DeviceCaps
{
    int minTextureWidth = 1, minTextureHeight = 1;
    int maxTextureWidth = 0, maxTextureHeight = 0;
    int maxTextureAspectRatio = 0; // 0: any
    bool alphaPalette = false;     // palette entries carry alpha
    // Any pair of blend factors. Without it only the pairs of alpha blending
    // (source alpha, inverse source alpha), additive blending (source alpha, one),
    // modulation and plain copies are drawn, plus pairs that equal one of them for
    // an opaque source (one, one is additive when the source alpha is 1).
    bool anyBlendFactors = false;
    bool linearFilter = false; // without it linear filtering samples the nearest texel
    bool accelerated = false;  // drawn by a GPU, not by a software rasterizer
    size_t maxVerticesPerCall = 65535;
};

struct DeviceIdentity
{
    std::string rendererName; // the renderer backend ("opengl", "software", ...)
    std::string driver;       // the file of the graphics driver; empty when there is none
    std::string description;  // the adapter as its driver names it
    uint8_t deviceId[16] = {}; // changes when the adapter or its driver version changes
};

class RenderDevice
{
public:
    virtual ~RenderDevice() = default;

    virtual DeviceResult GetCaps(DeviceCaps* out) const = 0;
    virtual DeviceResult GetIdentity(DeviceIdentity* out) const = 0;
    // Memory for textures and targets in bytes; Unsupported when the driver does not say.
    virtual DeviceResult GetVideoMemory(uint64_t* totalBytes) const = 0;
    virtual DeviceResult EnumTextureFormats(std::vector<TextureFormat>* out) const = 0;

    virtual DeviceResult CreateTexture(int width, int height, const TextureFormat& format,
        std::unique_ptr<Texture>* out) = 0;
    virtual DeviceResult CreatePalette(const PaletteEntry* entries256, std::shared_ptr<TexturePalette>* out) = 0;
    virtual DeviceResult CreateRenderTarget(int width, int height, const PixelFormat& format,
        std::unique_ptr<RenderTarget>* out) = 0;

    // The target stays borrowed; destroying it unsets it.
    virtual DeviceResult SetRenderTarget(RenderTarget* target) = 0;
    // Drawing and clearing are clipped to the viewport; positions stay those of the target.
    virtual DeviceResult SetViewport(const Viewport& viewport) = 0;
    // Fills the viewport of the render target with the colour (0xAARRGGBB).
    virtual DeviceResult Clear(uint32_t color) = 0;
    virtual DeviceResult BeginScene() = 0;
    virtual DeviceResult EndScene() = 0;

    virtual DeviceResult SetRenderState(RenderState state, uint32_t value) = 0;
    // Stage 0 only; InvalidParams for any other.
    virtual DeviceResult SetTextureStageState(int stage, TextureStageState state, uint32_t value) = 0;
    // Null draws untextured. The texture stays borrowed; destroying it unsets it.
    virtual DeviceResult SetTexture(int stage, Texture* texture) = 0;
    // Inside a scene. Triangles take their colour from the diffuse colours, times
    // the texture when one is set; lines are untextured and take the colour of the
    // vertex they start at.
    virtual DeviceResult DrawPrimitive(PrimitiveType type, const TLVertex* vertices, size_t count) = 0;

    // Shows the target scaled into the rectangle of the window (client coordinates),
    // the rest black. Outside a scene.
    virtual DeviceResult Present(RenderTarget& target, const SurfaceRect& presentation) = 0;
};

// A device on the presenter's renderer (a window has only one). The presenter must
// outlive the device. Textures and targets may outlive the device: they keep their
// pixels, but nothing can be drawn with them any more.
std::unique_ptr<RenderDevice> CreateRenderDevice(Presenter& presenter, std::string* error = nullptr);

} // namespace platform
