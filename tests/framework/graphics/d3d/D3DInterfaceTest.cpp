// The 3D path on the software renderer, checked against the software path: the same
// image drawn both ways must give the same pixels within a small tolerance.
#include "framework/graphics/d3d/D3DInterface.h"

#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/d3d/TextureFormats.h"
#include "framework/graphics/d3d/TextureSizing.h"
#include "platform/d3d/RenderDevice.h"
#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Brio {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kBackground = 0xFF336699;

std::unique_ptr<MemoryImage> MakeImage(int w, int h, uint32_t (*pixel)(int, int))
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = pixel(x, y);
    image->BitsChanged();
    image->CommitBits();
    return image;
}

// Every alpha class and a colour gradient.
uint32_t Translucent(int x, int y)
{
    uint32_t a = (x % 5 == 0) ? 0 : (x % 5 == 1) ? 255 : uint32_t(40 + 50 * (x % 5));
    return (a << 24) | (uint32_t(x * 11 % 256) << 16) | (uint32_t(y * 19 % 256) << 8) | uint32_t((x + y) * 7 % 256);
}

uint32_t Opaque(int x, int y) { return 0xFF000000u | (uint32_t(x * 9 % 256) << 16) | (uint32_t(y * 13 % 256) << 8) | 0x40; }

uint32_t FourColours(int x, int y)
{
    static const uint32_t colours[4] = {0xFFFF0000, 0x80FFFFFF, 0x00000000, 0xFF20A040};
    return colours[(x / 3 + y / 2) % 4];
}

class D3DInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        platform::Window::Options options;
        options.width = kWidth;
        options.height = kHeight;
        window = platform::Window::Create(options, &error);
        ASSERT_NE(window, nullptr) << error;
        presenter = platform::Presenter::Create(*window, false, &error);
        ASSERT_NE(presenter, nullptr) << error;
        device = platform::CreateRenderDevice(*presenter, &error);
        ASSERT_NE(device, nullptr) << error;
        ASSERT_EQ(device->CreateRenderTarget(kWidth, kHeight, platform::kFormatXRGB8888, &drawSurface),
            platform::DeviceResult::Ok);
        d3d = std::make_unique<D3DInterface>();
        D3DDisplayLink link;
        link.device = device.get();
        link.drawSurface = drawSurface.get();
        link.width = kWidth;
        link.height = kHeight;
        link.recordRuntimeError = [this](const std::string& e) { recorded.push_back(e); };
        ASSERT_TRUE(d3d->InitFromDisplay(link));
        ASSERT_EQ(device->Clear(kBackground), platform::DeviceResult::Ok);
        screen = MakeImage(kWidth, kHeight, [](int, int) { return kBackground; });
    }

    void TearDown() override
    {
        d3d.reset(); // drops the textures before the images go
        drawSurface.reset();
        device.reset();
        presenter.reset();
        window.reset();
    }

    std::vector<uint32_t> Frame()
    {
        d3d->Flush();
        platform::LockedSurface l;
        EXPECT_EQ(drawSurface->Lock(&l, true), platform::DeviceResult::Ok);
        std::vector<uint32_t> out(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&out[y * kWidth], l.bits + y * l.pitch, kWidth * 4);
        drawSurface->Unlock();
        return out;
    }

    // Compares the frame with the software screen, red, green and blue.
    void ExpectLikeSoftware(const std::vector<uint32_t>& frame, int tolerance)
    {
        const uint32_t* soft = screen->GetBits();
        int worst = 0, worstAt = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            for (int shift : {0, 8, 16}) {
                int d = std::abs(int((frame[i] >> shift) & 0xFF) - int((soft[i] >> shift) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstAt = i;
                }
            }
        EXPECT_LE(worst, tolerance) << "at " << worstAt % kWidth << "," << worstAt / kWidth << std::hex << ": 3D "
                                    << frame[worstAt] << ", software " << soft[worstAt];
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Presenter> presenter;
    std::unique_ptr<platform::RenderDevice> device;
    std::unique_ptr<platform::RenderTarget> drawSurface;
    std::unique_ptr<D3DInterface> d3d;
    std::unique_ptr<MemoryImage> screen;
    std::vector<std::string> recorded;
};

TEST_F(D3DInterfaceTest, ATintedBlendedQuadLooksAsInSoftware)
{
    struct Case
    {
        const char* name;
        uint32_t (*pixel)(int, int);
        bool palettize;
        unsigned flags;
        int drawMode;
        uint32_t expectedFormat;
        int tolerance;
    };
    const Case cases[] = {
        {"translucent", Translucent, false, 0, 0, D3DFORMAT_A8R8G8B8, 3},
        {"additive", Translucent, false, 0, 1, D3DFORMAT_A8R8G8B8, 3},
        {"opaque", Opaque, false, 0, 0, D3DFORMAT_R5G6B5, 8},
        {"opaque kept in 8888", Opaque, false, D3DIMAGEFLAG_NO_565, 0, D3DFORMAT_A8R8G8B8, 3},
        {"palettised", FourColours, true, 0, 0, D3DFORMAT_PALETTE8, 3},
        {"in 4444", Translucent, false, D3DIMAGEFLAG_USE_4444, 0, D3DFORMAT_A4R4G4B4, 20},
    };
    const Color tint(230, 180, 120, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen = MakeImage(kWidth, kHeight, [](int, int) { return kBackground; });
        device->Clear(kBackground);
        auto image = MakeImage(21, 13, c.pixel);
        if (c.palettize) {
            ASSERT_TRUE(image->Palettize());
        }
        image->mD3DFlags = c.flags;
        Rect part(2, 1, 17, 11);
        screen->Blt(image.get(), 7, 5, part, tint, c.drawMode);
        d3d->Blt(image.get(), 7.0f, 5.0f, part, tint, c.drawMode, false);
        ASSERT_NE(image->mD3DData, nullptr);
        EXPECT_EQ(image->mD3DData->mPixelFormat, c.expectedFormat);
        ExpectLikeSoftware(Frame(), c.tolerance);
        d3d->RemoveImageTexture(image.get());
    }
    EXPECT_TRUE(recorded.empty()) << recorded.front();
}

TEST_F(D3DInterfaceTest, LargeImagesAreCutIntoPiecesThatDrawSeamlessly)
{
    auto image = MakeImage(300, 40, Opaque);
    image->mD3DFlags = D3DIMAGEFLAG_NO_565;
    ASSERT_TRUE(d3d->PreDraw());
    ASSERT_TRUE(d3d->PrepareImageTexture(image.get()));
    TextureData& data = *image->mD3DData;
    ASSERT_EQ(data.mTexVecWidth, 2);
    ASSERT_EQ(data.mTexVecHeight, 1);
    EXPECT_EQ(data.mTextures[0].mWidth, 256);
    EXPECT_EQ(data.mTextures[1].mWidth, 64); // the 44 columns left, as an edge piece
    EXPECT_EQ(data.mTextures[0].mHeight, 64);
    EXPECT_FLOAT_EQ(data.mMaxTotalU, 300.0f / 256.0f);

    // The seam between the pieces lies in the drawn part.
    Rect part(230, 3, 50, 30);
    screen->Blt(image.get(), 4, 6, part, Color::White, 0);
    d3d->Blt(image.get(), 4.0f, 6.0f, part, Color::White, 0, false);
    ExpectLikeSoftware(Frame(), 0);

    // The same part as two textured triangles, half of it outside the clip.
    device->Clear(kBackground);
    screen = MakeImage(kWidth, kHeight, [](int, int) { return kBackground; });
    Rect clip(0, 0, 30, kHeight);
    screen->Blt(image.get(), 4, 6, Rect(230, 3, 26, 30), Color::White, 0);
    float u0 = 230.0f / 300, u1 = 280.0f / 300, v0 = 3.0f / 40, v1 = 33.0f / 40;
    float l = 3.5f, t = 5.5f, r = l + 50, b = t + 30;
    TriVertex tris[2][3] = {{{l, t, u0, v0, 0}, {r, t, u1, v0, 0}, {l, b, u0, v1, 0}},
        {{r, t, u1, v0, 0}, {r, b, u1, v1, 0}, {l, b, u0, v1, 0}}};
    d3d->DrawTrianglesTex(image.get(), tris, 2, clip, Color::White, 0, 0.0f, 0.0f, false);
    ExpectLikeSoftware(Frame(), 0);
    d3d->RemoveImageTexture(image.get());
}

TEST_F(D3DInterfaceTest, PieceLookupStaysInsideThePieces)
{
    TextureData data;
    data.mTexPieceWidth = 256;
    data.mTexPieceHeight = 64;
    data.mTexVecWidth = 2;
    data.mTexVecHeight = 1;
    data.mTextures.resize(2);
    data.mTextures[0].mWidth = 256;
    data.mTextures[0].mHeight = 64;
    data.mTextures[1].mWidth = 64;
    data.mTextures[1].mHeight = 64;
    int w = 100, h = 20;
    float u1, v1, u2, v2;
    data.GetTexturePiece(260, 10, w, h, u1, v1, u2, v2);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 20);
    EXPECT_FLOAT_EQ(u1, 4.0f / 64);
    EXPECT_FLOAT_EQ(u2, 1.0f);
    EXPECT_FLOAT_EQ(v1, 10.0f / 64);
    for (IntPoint p : {IntPoint(600, 0), IntPoint(0, 64), IntPoint(-1, 0), IntPoint(0, -3)}) {
        w = h = 10;
        EXPECT_EQ(data.GetTexturePiece(p.mX, p.mY, w, h, u1, v1, u2, v2), nullptr);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
}

TEST_F(D3DInterfaceTest, TexturesReadBackIntoTheBitsWithTheirAlpha)
{
    struct Case
    {
        const char* name;
        unsigned flags;
        uint32_t (*pixel)(int, int);
        bool palettize;
        uint32_t mask; // bits a texture of the format keeps
    };
    const Case cases[] = {
        {"8888", 0, Translucent, false, 0xFFFFFFFF},
        {"4444", D3DIMAGEFLAG_USE_4444, Translucent, false, 0xF0F0F0F0},
        {"565", 0, Opaque, false, 0xFFF8FCF8},
        {"palette", 0, FourColours, true, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = MakeImage(70, 9, c.pixel);
        std::vector<uint32_t> original(image->GetBits(), image->GetBits() + 70 * 9);
        if (c.palettize) {
            ASSERT_TRUE(image->Palettize());
        }
        image->mD3DFlags = c.flags;
        ASSERT_TRUE(d3d->PrepareImageTexture(image.get()));

        image->AdoptPixels(70, 9, ImageLib::AllocatePixels(70, 9));
        ASSERT_TRUE(d3d->ReadTextureBits(image.get()));
        const uint32_t* bits = image->mBits.get();
        for (int i = 0; i < 70 * 9; ++i) {
            uint32_t expected = original[i] & c.mask;
            if (c.flags & D3DIMAGEFLAG_USE_4444)
                expected |= (expected >> 28) << 24; // a nibble of 15 is fully opaque, 0 fully clear
            ASSERT_EQ(bits[i], expected) << i;
        }
        image->BitsChanged();
        EXPECT_FALSE(d3d->ReadTextureBits(image.get())); // stale now
        d3d->RemoveImageTexture(image.get());
    }
}

TEST_F(D3DInterfaceTest, ANewColourTableReachesEveryPiece)
{
    auto image = MakeImage(8, 8, [](int, int) { return 0xFFFF0000u; });
    ASSERT_TRUE(image->Palettize());
    d3d->Blt(image.get(), 0.0f, 0.0f, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_EQ(Frame()[0] & 0xFFFFFF, 0xFF0000u);

    std::vector<uint32_t> blue(64, 0xFF0000FFu);
    image->SetBits(blue.data(), 8, 8);
    ASSERT_TRUE(image->Palettize());
    d3d->Blt(image.get(), 0.0f, 0.0f, Rect(0, 0, 8, 8), Color::White, 0, false);
    EXPECT_EQ(image->mD3DData->mPixelFormat, D3DFORMAT_PALETTE8);
    EXPECT_EQ(Frame()[0] & 0xFFFFFF, 0x0000FFu);
    d3d->RemoveImageTexture(image.get());
}

TEST_F(D3DInterfaceTest, ShapesAndFailures)
{
    screen->FillRect(Rect(3, 4, 10, 6), Color(255, 128, 0, 160), 0);
    d3d->FillRect(Rect(3, 4, 10, 6), Color(255, 128, 0, 160), 0);
    IntPoint two[2] = {IntPoint(0, 0), IntPoint(40, 40)};
    d3d->FillPoly(two, 2, nullptr, Color::White, 0, 0, 0); // too few points: nothing
    ExpectLikeSoftware(Frame(), 2);

    IntPoint square[4] = {IntPoint(20, 20), IntPoint(30, 20), IntPoint(30, 30), IntPoint(20, 30)};
    Rect clip(0, 0, 25, kHeight);
    d3d->FillPoly(square, 4, &clip, Color::White, 0, 0, 0);
    std::vector<uint32_t> frame = Frame();
    EXPECT_EQ(frame[24 * kWidth + 22] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frame[24 * kWidth + 27], kBackground & 0xFFFFFF);

    // A call the device refuses is recorded by its label and the device's name for it.
    platform::LockedSurface l;
    ASSERT_EQ(drawSurface->Lock(&l, true), platform::DeviceResult::Ok);
    d3d->FillRect(Rect(0, 0, 4, 4), Color::White, 0);
    drawSurface->Unlock();
    EXPECT_EQ(D3DInterface::ErrorText(), "DrawPrimitive (Rect): DEVICE_LOCKED");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], "DrawPrimitive (Rect): DEVICE_LOCKED");
}

TEST_F(D3DInterfaceTest, StartsWithTheDeviceLimits)
{
    const D3DTextureLimits& limits = TextureLimits();
    EXPECT_EQ(limits.maxTextureWidth, 1024);
    EXPECT_EQ(limits.minTextureWidth, 1);
    EXPECT_EQ(limits.maxTextureAspectRatio, 65536);
    EXPECT_EQ(limits.supportedTextureFormats,
        uint32_t(D3DFORMAT_A8R8G8B8 | D3DFORMAT_A4R4G4B4 | D3DFORMAT_R5G6B5 | D3DFORMAT_PALETTE8));
    auto image = MakeImage(4, 4, Opaque);
    d3d->Blt(image.get(), 0, 0, Rect(0, 0, 4, 4), Color::White, 0, false);
    EXPECT_EQ(d3d->TexturedImageCount(), 1u);
    d3d->Cleanup();
    EXPECT_EQ(image->mD3DData, nullptr);
    EXPECT_EQ(d3d->TexturedImageCount(), 0u);
}

} // namespace
} // namespace Brio
