// The 3D device on the software renderer of the headless video driver: what it
// draws is read back from its render target and checked pixel by pixel.
#include "platform/d3d/RenderDevice.h"
#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr int kSize = 16;

class RenderDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        Window::Options options;
        options.width = 64;
        options.height = 48;
        window = Window::Create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        presenter = Presenter::Create(*window, false, &error);
        ASSERT_NE(presenter, nullptr) << error;
        device = CreateRenderDevice(*presenter, &error);
        ASSERT_NE(device, nullptr) << error;
        ASSERT_EQ(device->CreateRenderTarget(kSize, kSize, kFormatXRGB8888, &target), DeviceResult::Ok);
        ASSERT_EQ(device->SetRenderTarget(target.get()), DeviceResult::Ok);
    }

    void TearDown() override
    {
        target.reset();
        device.reset();
        presenter.reset();
        window.reset();
    }

    // A strip covering the w x h pixels at (x, y), texture coordinates u0..u1, v0..v1.
    static std::vector<TLVertex> Quad(float x, float y, float w, float h, uint32_t color, float u0 = 0, float u1 = 1,
        float v0 = 0, float v1 = 1)
    {
        auto at = [&](float px, float py, float u, float v) {
            TLVertex t;
            t.x = px - 0.5f;
            t.y = py - 0.5f;
            t.diffuse = color;
            t.u = u;
            t.v = v;
            return t;
        };
        return {at(x, y, u0, v0), at(x, y + h, u0, v1), at(x + w, y, u1, v0), at(x + w, y + h, u1, v1)};
    }

    DeviceResult DrawQuad(const std::vector<TLVertex>& quad)
    {
        return device->DrawPrimitive(PrimitiveType::TriangleStrip, quad.data(), quad.size());
    }

    // The target's pixels, red, green and blue only.
    std::vector<uint32_t> Pixels()
    {
        LockedSurface l;
        EXPECT_EQ(target->Lock(&l, true), DeviceResult::Ok);
        std::vector<uint32_t> out(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint32_t p;
                std::memcpy(&p, l.bits + y * l.pitch + x * 4, 4);
                out[y * kSize + x] = p & 0xFFFFFF;
            }
        target->Unlock();
        return out;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderTarget> target;
};

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(RenderDeviceTest, DescribesTheSoftwareRendererHonestly)
{
    DeviceCaps caps;
    ASSERT_EQ(device->GetCaps(&caps), DeviceResult::Ok);
    EXPECT_FALSE(caps.accelerated);
    EXPECT_FALSE(caps.linearFilter);
    EXPECT_TRUE(caps.alphaPalette);
    EXPECT_GE(caps.maxTextureWidth, 1024);
    DeviceIdentity id;
    ASSERT_EQ(device->GetIdentity(&id), DeviceResult::Ok);
    EXPECT_EQ(id.rendererName, "software");
    EXPECT_EQ(id.driver, "");
    EXPECT_FALSE(id.description.empty());
    uint8_t zero[16] = {};
    EXPECT_NE(std::memcmp(id.deviceId, zero, 16), 0);
    uint64_t memory = 0;
    EXPECT_EQ(device->GetVideoMemory(&memory), DeviceResult::Ok);
    EXPECT_GT(memory, 0u);
    std::vector<TextureFormat> formats;
    ASSERT_EQ(device->EnumTextureFormats(&formats), DeviceResult::Ok);
    EXPECT_EQ(formats.size(), 4u);
}

TEST_F(RenderDeviceTest, TexturesOfEveryFormatShowTheirTexels)
{
    struct Case
    {
        const TextureFormat* format;
        uint32_t texels[4];   // as stored in the texture
        uint32_t expected[4]; // as drawn
    };
    const Case cases[] = {
        {&kTextureARGB8888, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080}, {0xFF0000, 0x00FF00, 0x0000FF, 0x808080}},
        {&kTextureARGB4444, {0xFF00, 0xF0F0, 0xF00F, 0xF888}, {0xFF0000, 0x00FF00, 0x0000FF, 0x888888}},
        {&kTextureRGB565, {0xF800, 0x07E0, 0x001F, 0x8410}, {0xFF0000, 0x00FF00, 0x0000FF, 0x848284}},
        {&kTexturePalette8, {3, 2, 1, 0}, {0x112233, 0x445566, 0x778899, 0xAABBCC}},
    };
    PaletteEntry entries[kPaletteSize];
    entries[0] = {0xAA, 0xBB, 0xCC, 0xFF};
    entries[1] = {0x77, 0x88, 0x99, 0xFF};
    entries[2] = {0x44, 0x55, 0x66, 0xFF};
    entries[3] = {0x11, 0x22, 0x33, 0xFF};
    std::shared_ptr<TexturePalette> palette;
    ASSERT_EQ(device->CreatePalette(entries, &palette), DeviceResult::Ok);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.format->bitCount);
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(device->CreateTexture(2, 2, *c.format, &texture), DeviceResult::Ok);
        if (c.format->palettized) {
            ASSERT_EQ(texture->SetPalette(palette), DeviceResult::Ok);
        }
        LockedTexture l;
        ASSERT_EQ(texture->Lock(&l, false), DeviceResult::Ok);
        int bytes = static_cast<int>(c.format->bitCount / 8);
        for (int i = 0; i < 4; ++i)
            std::memcpy(l.bits + (i / 2) * l.pitch + (i % 2) * bytes, &c.texels[i], bytes);
        ASSERT_EQ(texture->Unlock(), DeviceResult::Ok);

        ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);
        ASSERT_EQ(device->Clear(0xFF000000), DeviceResult::Ok);
        ASSERT_EQ(device->SetTexture(0, texture.get()), DeviceResult::Ok);
        ASSERT_EQ(DrawQuad(Quad(2, 2, 8, 8, 0xFFFFFFFF)), DeviceResult::Ok);
        ASSERT_EQ(device->EndScene(), DeviceResult::Ok);
        std::vector<uint32_t> p = Pixels();
        for (int y = 2; y < 10; ++y)
            for (int x = 2; x < 10; ++x)
                ASSERT_EQ(p[y * kSize + x], c.expected[(y - 2) / 4 * 2 + (x - 2) / 4]) << x << "," << y;
        EXPECT_EQ(p[1 * kSize + 1], 0u);
        EXPECT_EQ(p[10 * kSize + 10], 0u);
    }

    // A changed palette shows at the next draw.
    entries[3] = {0xFE, 0x00, 0x00, 0xFF};
    ASSERT_EQ(palette->SetEntries(3, 1, &entries[3]), DeviceResult::Ok);
    std::unique_ptr<Texture> indexed;
    ASSERT_EQ(device->CreateTexture(1, 1, kTexturePalette8, &indexed), DeviceResult::Ok);
    LockedTexture l;
    indexed->Lock(&l, false);
    l.bits[0] = 3;
    indexed->Unlock();
    EXPECT_EQ(indexed->SetPalette(palette), DeviceResult::Ok);
    device->BeginScene();
    device->SetTexture(0, indexed.get());
    EXPECT_EQ(DrawQuad(Quad(0, 0, 2, 2, 0xFFFFFFFF)), DeviceResult::Ok);
    device->EndScene();
    EXPECT_EQ(Pixels()[0], 0xFE0000u);
}

TEST_F(RenderDeviceTest, BlendsAsTheStatesSay)
{
    struct Case
    {
        uint32_t src, dst, color, expected;
    };
    const Case cases[] = {
        {kBlendSrcAlpha, kBlendInvSrcAlpha, 0x80FF0000, 0x8F1010}, // alpha blending
        {kBlendSrcAlpha, kBlendOne, 0x80404040, 0x404040},         // additive
        {kBlendOne, kBlendOne, 0xFF404040, 0x606060},              // one + one of an opaque source
        {kBlendOne, kBlendZero, 0x80123456, 0x123456},             // a plain copy
    };
    ASSERT_EQ(device->SetRenderState(RenderState::AlphaBlendEnable, 1), DeviceResult::Ok);
    for (const Case& c : cases) {
        ASSERT_EQ(device->SetRenderState(RenderState::SrcBlend, c.src), DeviceResult::Ok);
        ASSERT_EQ(device->SetRenderState(RenderState::DestBlend, c.dst), DeviceResult::Ok);
        ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);
        ASSERT_EQ(device->Clear(0xFF202020), DeviceResult::Ok);
        ASSERT_EQ(DrawQuad(Quad(0, 0, 4, 4, c.color)), DeviceResult::Ok);
        ASSERT_EQ(device->EndScene(), DeviceResult::Ok);
        std::vector<uint32_t> p = Pixels();
        EXPECT_TRUE(Near(p[kSize + 1], c.expected, 2)) << std::hex << p[kSize + 1] << " for " << c.src << "," << c.dst;
        EXPECT_EQ(p[5 * kSize + 5], 0x202020u);
    }

    // One + one of a translucent source is drawn only where any pair of factors is.
    DeviceCaps caps;
    device->GetCaps(&caps);
    device->SetRenderState(RenderState::SrcBlend, kBlendOne);
    device->SetRenderState(RenderState::DestBlend, kBlendOne);
    device->BeginScene();
    EXPECT_EQ(DrawQuad(Quad(0, 0, 4, 4, 0x80404040)) == DeviceResult::Ok, caps.anyBlendFactors);
    device->EndScene();

    // Blending off copies the source whatever the factors.
    device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    device->BeginScene();
    device->Clear(0xFF202020);
    EXPECT_EQ(DrawQuad(Quad(0, 0, 4, 4, 0x10FFFFFF)), DeviceResult::Ok);
    device->EndScene();
    EXPECT_EQ(Pixels()[0], 0xFFFFFFu);
}

TEST_F(RenderDeviceTest, ListsFansAndLineStripsCoverTheirPixels)
{
    auto v = [](float x, float y) {
        TLVertex t;
        t.x = x;
        t.y = y;
        t.diffuse = 0xFFFFFFFF;
        return t;
    };
    ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);
    device->Clear(0xFF000000);
    // A fan over pixels 1..3 x 1..2.
    std::vector<TLVertex> fan = {v(0.5f, 0.5f), v(3.5f, 0.5f), v(3.5f, 2.5f), v(0.5f, 2.5f)};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, fan.data(), fan.size()), DeviceResult::Ok);
    // Two triangles of a list over pixels 6..7 x 1..2; the two stray vertices are ignored.
    std::vector<TLVertex> list = {v(5.5f, 0.5f), v(7.5f, 0.5f), v(5.5f, 2.5f), v(7.5f, 0.5f), v(7.5f, 2.5f),
        v(5.5f, 2.5f), v(0, 0), v(1, 1)};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, list.data(), list.size()), DeviceResult::Ok);
    // A line along row 6 from x 2 to x 8, closed with the half-pixel step the game adds.
    std::vector<TLVertex> line = {v(2, 6), v(8, 6), v(8.5f, 6.5f)};
    ASSERT_EQ(device->DrawPrimitive(PrimitiveType::LineStrip, line.data(), line.size()), DeviceResult::Ok);
    ASSERT_EQ(device->EndScene(), DeviceResult::Ok);

    std::vector<uint32_t> p = Pixels();
    auto lit = [&](int x, int y) { return p[y * kSize + x] == 0xFFFFFF; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(lit(x, y), y >= 1 && y <= 2 && ((x >= 1 && x <= 3) || (x >= 6 && x <= 7))) << x << "," << y;
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(lit(x, 6), x >= 2 && x <= 8) << x;
    EXPECT_FALSE(lit(5, 5));
    EXPECT_FALSE(lit(5, 7));
}

TEST_F(RenderDeviceTest, ClampAddressingRepeatsTheEdgeTexels)
{
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(2, 1, kTextureARGB8888, &texture), DeviceResult::Ok);
    LockedTexture l;
    texture->Lock(&l, false);
    uint32_t texels[2] = {0xFFFF0000, 0xFF0000FF};
    std::memcpy(l.bits, texels, 8);
    texture->Unlock();
    device->BeginScene();
    device->Clear(0xFF000000);
    device->SetTexture(0, texture.get());
    // u runs from -1 to 1 over eight pixels: the left half lies before the texture.
    ASSERT_EQ(DrawQuad(Quad(0, 0, 8, 2, 0xFFFFFFFF, -1.0f, 1.0f, 0.0f, 1.0f)), DeviceResult::Ok);
    // v runs from 0 to 2 over six rows: the lower three repeat the bottom edge.
    ASSERT_EQ(DrawQuad(Quad(0, 4, 4, 6, 0xFFFFFFFF, 0.0f, 1.0f, 0.0f, 2.0f)), DeviceResult::Ok);
    device->EndScene();
    std::vector<uint32_t> p = Pixels();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(p[kSize + x], x < 6 ? 0xFF0000u : 0x0000FFu) << x;
    for (int y = 4; y < 10; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(p[y * kSize + x], x < 2 ? 0xFF0000u : 0x0000FFu) << x << "," << y;
}

TEST_F(RenderDeviceTest, TheViewportClipsClearsAndDrawing)
{
    device->BeginScene();
    device->Clear(0xFF000000);
    device->EndScene();
    ASSERT_EQ(device->SetViewport(Viewport{4, 4, 8, 8}), DeviceResult::Ok);
    EXPECT_EQ(device->SetViewport(Viewport{10, 10, 8, 8}), DeviceResult::InvalidParams);
    ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device->Clear(0xFF0000FF), DeviceResult::Ok);
    ASSERT_EQ(DrawQuad(Quad(0, 0, 8, 8, 0xFFFF0000)), DeviceResult::Ok);
    device->EndScene();
    std::vector<uint32_t> p = Pixels();
    EXPECT_EQ(p[3 * kSize + 3], 0u);
    EXPECT_EQ(p[4 * kSize + 4], 0xFF0000u);
    EXPECT_EQ(p[7 * kSize + 7], 0xFF0000u);
    EXPECT_EQ(p[8 * kSize + 8], 0x0000FFu);
    EXPECT_EQ(p[11 * kSize + 11], 0x0000FFu);
    EXPECT_EQ(p[12 * kSize + 12], 0u);
}

TEST_F(RenderDeviceTest, TargetsReadAndWriteTheirOwnFormat)
{
    LockedSurface l;
    ASSERT_EQ(target->Lock(&l, false), DeviceResult::Ok);
    EXPECT_EQ(target->Lock(&l, false), DeviceResult::Locked);
    uint32_t pixel = 0x00ABCDEF;
    std::memcpy(l.bits + 3 * l.pitch + 5 * 4, &pixel, 4);
    device->BeginScene();
    TLVertex lone[3];
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, lone, 3), DeviceResult::Locked);
    device->EndScene();
    ASSERT_EQ(target->Unlock(), DeviceResult::Ok);
    EXPECT_EQ(target->Unlock(), DeviceResult::InvalidCall);
    EXPECT_EQ(Pixels()[3 * kSize + 5], 0xABCDEFu);

    std::unique_ptr<RenderTarget> small;
    ASSERT_EQ(device->CreateRenderTarget(4, 4, kFormatRGB565, &small), DeviceResult::Ok);
    ASSERT_EQ(device->SetRenderTarget(small.get()), DeviceResult::Ok);
    ASSERT_EQ(device->Clear(0xFFFF0000), DeviceResult::Ok);
    ASSERT_EQ(small->Lock(&l, true), DeviceResult::Ok);
    EXPECT_EQ(l.format, kFormatRGB565);
    uint16_t red;
    std::memcpy(&red, l.bits + l.pitch + 2, 2);
    EXPECT_EQ(red, 0xF800);
    small->Unlock();
    PixelFormat bgr24{24, 0xFF, 0xFF00, 0xFF0000, 0};
    EXPECT_EQ(device->CreateRenderTarget(4, 4, bgr24, &small), DeviceResult::Unsupported);
    EXPECT_EQ(small, nullptr);
    // The destroyed target is no longer the device's.
    EXPECT_EQ(device->BeginScene(), DeviceResult::InvalidCall);
    EXPECT_EQ(device->Present(*target, SurfaceRect{0, 0, 64, 48}), DeviceResult::Ok);
}

TEST_F(RenderDeviceTest, ReadOnlyLocksHandNothingBack)
{
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(1, 1, kTextureARGB8888, &texture), DeviceResult::Ok);
    EXPECT_EQ(texture->Lock(nullptr, false), DeviceResult::InvalidParams);
    EXPECT_EQ(target->Lock(nullptr, true), DeviceResult::InvalidParams);
    EXPECT_EQ(texture->Unlock(), DeviceResult::InvalidCall);
    EXPECT_EQ(target->Unlock(), DeviceResult::InvalidCall);

    auto writeTexel = [&](uint32_t texel, bool readOnly) {
        LockedTexture l;
        ASSERT_EQ(texture->Lock(&l, readOnly), DeviceResult::Ok);
        std::memcpy(l.bits, &texel, 4);
        ASSERT_EQ(texture->Unlock(), DeviceResult::Ok);
    };
    auto drawn = [&] {
        EXPECT_EQ(device->BeginScene(), DeviceResult::Ok);
        EXPECT_EQ(device->SetTexture(0, texture.get()), DeviceResult::Ok);
        EXPECT_EQ(DrawQuad(Quad(0, 0, 4, 4, 0xFFFFFFFF)), DeviceResult::Ok);
        device->EndScene();
        return Pixels()[kSize + 1];
    };
    writeTexel(0xFFFF0000, false);
    EXPECT_EQ(drawn(), 0xFF0000u);
    writeTexel(0xFF0000FF, true);
    EXPECT_EQ(drawn(), 0xFF0000u);

    LockedSurface l;
    ASSERT_EQ(target->Lock(&l, true), DeviceResult::Ok);
    uint32_t green = 0x0000FF00;
    std::memcpy(l.bits + l.pitch + 4, &green, 4);
    ASSERT_EQ(target->Unlock(), DeviceResult::Ok);
    EXPECT_EQ(Pixels()[kSize + 1], 0xFF0000u);
}

class ForeignTexture : public Texture
{
public:
    int Width() const override { return 1; }
    int Height() const override { return 1; }
    const TextureFormat& Format() const override { return kTextureARGB8888; }
    DeviceResult Lock(LockedTexture*, bool) override { return DeviceResult::Ok; }
    DeviceResult Unlock() override { return DeviceResult::Ok; }
    DeviceResult SetPalette(std::shared_ptr<TexturePalette>) override { return DeviceResult::Ok; }
    std::shared_ptr<TexturePalette> Palette() const override { return nullptr; }
};

TEST_F(RenderDeviceTest, RefusesWhatItCannotDoByName)
{
    std::vector<TLVertex> quad = Quad(0, 0, 2, 2, 0xFFFFFFFF);
    EXPECT_EQ(DrawQuad(quad), DeviceResult::NotInScene);
    ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);
    EXPECT_EQ(device->BeginScene(), DeviceResult::InScene);
    EXPECT_EQ(device->Present(*target, SurfaceRect{0, 0, 8, 8}), DeviceResult::InScene);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleStrip, quad.data(), 2), DeviceResult::InvalidParams);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::LineStrip, quad.data(), 1), DeviceResult::InvalidParams);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleFan, nullptr, 3), DeviceResult::InvalidParams);
    std::vector<TLVertex> many(70000);
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::TriangleList, many.data(), many.size()), DeviceResult::InvalidParams);

    ForeignTexture foreign;
    EXPECT_EQ(device->SetTexture(0, &foreign), DeviceResult::InvalidParams);
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, kTexturePalette8, &texture), DeviceResult::Ok);
    EXPECT_EQ(device->SetTexture(1, texture.get()), DeviceResult::InvalidParams);
    ASSERT_EQ(device->SetTexture(0, texture.get()), DeviceResult::Ok);
    EXPECT_EQ(DrawQuad(quad), DeviceResult::InvalidCall); // no palette
    LockedTexture l;
    texture->Lock(&l, true);
    EXPECT_EQ(texture->Lock(&l, true), DeviceResult::Locked);
    EXPECT_EQ(DrawQuad(quad), DeviceResult::Locked);
    texture->Unlock();
    EXPECT_EQ(device->DrawPrimitive(PrimitiveType::LineStrip, quad.data(), 2), DeviceResult::Unsupported);
    texture.reset(); // unsets it
    EXPECT_EQ(DrawQuad(quad), DeviceResult::Ok);
    device->EndScene();
    EXPECT_EQ(device->EndScene(), DeviceResult::NotInScene);

    EXPECT_EQ(device->SetRenderState(RenderState::CullMode, kCullClockwise), DeviceResult::Unsupported);
    EXPECT_EQ(device->SetRenderState(RenderState::ZEnable, 1), DeviceResult::Unsupported);
    EXPECT_EQ(device->SetRenderState(RenderState::SrcBlend, 99), DeviceResult::InvalidParams);
    EXPECT_EQ(device->SetTextureStageState(0, TextureStageState::AddressU, kAddressWrap), DeviceResult::Unsupported);
    EXPECT_EQ(device->SetTextureStageState(0, TextureStageState::AlphaOp, kTextureOpSelectArg1),
        DeviceResult::Unsupported);
    EXPECT_EQ(device->SetTextureStageState(0, TextureStageState::MinFilter, kFilterLinear), DeviceResult::Ok);
    EXPECT_EQ(device->CreateTexture(0, 4, kTextureARGB8888, &texture), DeviceResult::InvalidParams);
    TextureFormat bgr{24, 0xFF, 0xFF00, 0xFF0000, 0, false};
    EXPECT_EQ(device->CreateTexture(4, 4, bgr, &texture), DeviceResult::Unsupported);
    PaletteEntry entry;
    std::shared_ptr<TexturePalette> palette;
    PaletteEntry all[kPaletteSize];
    ASSERT_EQ(device->CreatePalette(all, &palette), DeviceResult::Ok);
    EXPECT_EQ(palette->SetEntries(255, 2, &entry), DeviceResult::InvalidParams);
    EXPECT_EQ(palette->GetEntries(-1, 1, &entry), DeviceResult::InvalidParams);
    EXPECT_STREQ(DeviceResultName(DeviceResult::NotInScene), "DEVICE_NOT_IN_SCENE");
}

TEST_F(RenderDeviceTest, ObjectsMayOutliveTheirDevice)
{
    std::unique_ptr<Texture> texture;
    ASSERT_EQ(device->CreateTexture(4, 4, kTextureARGB8888, &texture), DeviceResult::Ok);
    device->SetTexture(0, texture.get());
    device.reset();
    LockedSurface l;
    EXPECT_EQ(target->Lock(&l, true), DeviceResult::Lost);
    EXPECT_EQ(target->Unlock(), DeviceResult::InvalidCall); // a failed lock holds nothing
    LockedTexture t;
    EXPECT_EQ(texture->Lock(&t, false), DeviceResult::Ok);
    texture->Unlock();
}

} // namespace
} // namespace platform
