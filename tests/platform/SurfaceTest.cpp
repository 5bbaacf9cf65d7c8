#include "platform/surface/Display.h"
#include "platform/surface/Surface.h"
#include "platform/window/Window.h"
#include "tests/platform/HeldDrawingChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace platform {
namespace {

uint32_t Pixel(Surface& s, int x, int y)
{
    LockedSurface l;
    EXPECT_EQ(s.Lock(&l), SurfaceResult::Ok);
    uint32_t v = 0;
    std::memcpy(&v, l.bits + y * l.pitch + x * static_cast<int>(l.format.BytesPerPixel()), l.format.BytesPerPixel());
    s.Unlock();
    return v;
}

TEST(Surface, FormatsArePackedExactly)
{
    struct Case
    {
        const PixelFormat* format;
        uint32_t pixel;
    };
    for (Case c : {Case{&kFormatRGB565, 0xF81Fu}, Case{&kFormatRGB555, 0x7C1Fu}, Case{&kFormatXRGB8888, 0x00FF00FFu},
             Case{&kFormatARGB8888, 0x80FF00FFu}}) {
        auto s = Surface::Create(5, 3, *c.format);
        ASSERT_NE(s, nullptr);
        LockedSurface l;
        ASSERT_EQ(s->Lock(&l), SurfaceResult::Ok);
        EXPECT_GE(l.pitch, 5 * static_cast<int>(c.format->BytesPerPixel()));
        EXPECT_EQ(l.pitch % 16, 0);
        s->Unlock();
        SurfaceRect one{4, 2, 1, 1};
        EXPECT_EQ(s->Fill(&one, c.pixel), SurfaceResult::Ok);
        EXPECT_EQ(Pixel(*s, 4, 2), c.pixel);
        EXPECT_EQ(Pixel(*s, 3, 2), 0u);
    }
    std::string error;
    EXPECT_EQ(Surface::Create(0, 4, kFormatRGB565, &error), nullptr);
    PixelFormat bgr{24, 0xFF, 0xFF00, 0xFF0000, 0};
    EXPECT_EQ(Surface::Create(4, 4, bgr, &error), nullptr);
    EXPECT_NE(error.find("format"), std::string::npos);
}

TEST(Surface, LocksDoNotNestAndBlocksBlits)
{
    auto s = Surface::Create(4, 4, kFormatRGB565);
    auto t = Surface::Create(4, 4, kFormatRGB565);
    LockedSurface l;
    ASSERT_EQ(s->Lock(&l), SurfaceResult::Ok);
    EXPECT_EQ(s->Lock(&l), SurfaceResult::Busy);
    EXPECT_EQ(t->Blit(nullptr, *s, nullptr, false), SurfaceResult::Busy);
    EXPECT_EQ(s->Unlock(), SurfaceResult::Ok);
    EXPECT_EQ(s->Unlock(), SurfaceResult::InvalidParams);
    s->MarkLost();
    EXPECT_EQ(s->Lock(&l), SurfaceResult::Lost);
}

TEST(Surface, BlitsKeyStretchAndClip)
{
    auto src = Surface::Create(2, 2, kFormatXRGB8888);
    SurfaceRect r{0, 0, 1, 1};
    src->Fill(nullptr, 0x00112233);
    src->Fill(&r, 0x00FF00FF); // the key colour in the top-left corner
    src->SetColorKey(0x00FF00FF);

    auto dst = Surface::Create(6, 4, kFormatXRGB8888);
    dst->Fill(nullptr, 0x00000001);
    SurfaceRect big{1, 0, 4, 4}; // 2x stretch
    ASSERT_EQ(dst->Blit(&big, *src, nullptr, true), SurfaceResult::Ok);
    EXPECT_EQ(Pixel(*dst, 1, 0), 0x00000001u); // keyed out, 2x2 block
    EXPECT_EQ(Pixel(*dst, 2, 1), 0x00000001u);
    EXPECT_EQ(Pixel(*dst, 3, 0), 0x00112233u);
    EXPECT_EQ(Pixel(*dst, 4, 3), 0x00112233u);
    EXPECT_EQ(Pixel(*dst, 0, 0), 0x00000001u);
    EXPECT_EQ(Pixel(*dst, 5, 0), 0x00000001u);

    ASSERT_EQ(dst->Blit(&big, *src, nullptr, false), SurfaceResult::Ok);
    EXPECT_EQ(Pixel(*dst, 1, 0), 0x00FF00FFu); // without the key flag the key colour is copied

    SurfaceRect hanging{4, 3, 4, 4}; // mostly outside: clipped, not refused
    EXPECT_EQ(dst->Blit(&hanging, *src, nullptr, false), SurfaceResult::Ok);
    EXPECT_EQ(Pixel(*dst, 5, 3), 0x00FF00FFu);
    SurfaceRect outside{1, 1, 2, 2};
    EXPECT_EQ(dst->Blit(nullptr, *src, &outside, false), SurfaceResult::InvalidRect);
    auto other = Surface::Create(2, 2, kFormatRGB565);
    EXPECT_EQ(dst->Blit(nullptr, *other, nullptr, false), SurfaceResult::InvalidParams);
}

// Scaled, keyed and clipped blits against the pixel-by-pixel rule on seeded random
// surfaces of both widths: each destination pixel takes the source pixel its position
// maps back to, unless that is the key.
TEST(Surface, ScaledAndKeyedBlitsMatchThePixelRule)
{
    std::mt19937 rng(4242);
    for (const PixelFormat& format : {kFormatXRGB8888, kFormatRGB565})
        for (int round = 0; round < 40; ++round) {
            const int sw = 1 + static_cast<int>(rng() % 30), sh = 1 + static_cast<int>(rng() % 20);
            auto src = Surface::Create(sw, sh, format);
            auto dst = Surface::Create(40, 30, format);
            const uint32_t colourMask = format.redMask | format.greenMask | format.blueMask;
            const uint32_t palette[3] = {static_cast<uint32_t>(rng()) & colourMask, static_cast<uint32_t>(rng()) & colourMask,
                static_cast<uint32_t>(rng()) & colourMask};
            LockedSurface l;
            for (Surface* surface : {src.get(), dst.get()}) {
                ASSERT_EQ(surface->Lock(&l), SurfaceResult::Ok);
                for (int y = 0; y < l.height; ++y)
                    for (int x = 0; x < l.width; ++x) {
                        const uint32_t v = surface == src.get() ? palette[rng() % 3] : static_cast<uint32_t>(rng()) & colourMask;
                        std::memcpy(l.bits + y * l.pitch + x * static_cast<int>(format.BytesPerPixel()), &v,
                            format.BytesPerPixel());
                    }
                surface->Unlock();
            }
            const bool keyed = round % 3 != 0;
            src->SetColorKey(palette[0]);
            const SurfaceRect from{static_cast<int>(rng() % static_cast<uint32_t>(sw)), 0, 0, 0};
            SurfaceRect srcRect = from;
            srcRect.width = 1 + static_cast<int>(rng() % static_cast<uint32_t>(sw - from.x));
            srcRect.y = static_cast<int>(rng() % static_cast<uint32_t>(sh));
            srcRect.height = 1 + static_cast<int>(rng() % static_cast<uint32_t>(sh - srcRect.y));
            const SurfaceRect to{static_cast<int>(rng() % 50) - 10, static_cast<int>(rng() % 40) - 10,
                1 + static_cast<int>(rng() % 60), 1 + static_cast<int>(rng() % 45)};
            std::vector<uint32_t> before(40 * 30), source(static_cast<size_t>(sw * sh));
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    before[static_cast<size_t>(y * 40 + x)] = Pixel(*dst, x, y);
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x)
                    source[static_cast<size_t>(y * sw + x)] = Pixel(*src, x, y);
            ASSERT_EQ(dst->Blit(&to, *src, &srcRect, keyed), SurfaceResult::Ok);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x) {
                    uint32_t want = before[static_cast<size_t>(y * 40 + x)];
                    if (x >= to.x && y >= to.y && x < to.x + to.width && y < to.y + to.height) {
                        const int sx = srcRect.x + (x - to.x) * srcRect.width / to.width;
                        const int sy = srcRect.y + (y - to.y) * srcRect.height / to.height;
                        const uint32_t v = source[static_cast<size_t>(sy * sw + sx)];
                        if (!keyed || v != palette[0])
                            want = v;
                    }
                    ASSERT_EQ(Pixel(*dst, x, y), want) << format.bitCount << " round " << round << " at " << x << "," << y;
                }
        }
}

TEST(Surface, FlippingExchangesFrontAndBack)
{
    auto primary = Surface::CreateFlipping(3, 3, kFormatRGB555);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(primary->BackBuffer(), nullptr);
    primary->BackBuffer()->Fill(nullptr, 0x1234);
    uint64_t before = primary->ChangeCount();
    EXPECT_EQ(primary->Flip(), SurfaceResult::Ok);
    EXPECT_EQ(Pixel(*primary, 2, 2), 0x1234u);
    EXPECT_EQ(Pixel(*primary->BackBuffer(), 2, 2), 0u);
    EXPECT_GT(primary->ChangeCount(), before);
    auto plain = Surface::Create(3, 3, kFormatRGB555);
    EXPECT_EQ(plain->Flip(), SurfaceResult::NoBackBuffer);
}

// Lent memory (a window's pixels, rows of their own pitch) takes the contents once and
// is what locks and blits then work on; taking the pixels back carries them home. While
// the surface is locked neither move happens, and a flipping surface never borrows.
TEST(Surface, PixelsMoveIntoBorrowedMemoryAndBackWithTheirContents)
{
    auto s = Surface::Create(5, 3, kFormatRGB565);
    SurfaceRect corner{3, 1, 2, 2};
    s->Fill(&corner, 0x1234);
    std::vector<uint8_t> lent(24 * 3, 0xEE); // a pitch of 24, unlike the surface's own 16
    LockedSurface l;
    ASSERT_EQ(s->Lock(&l), SurfaceResult::Ok);
    EXPECT_EQ(s->BorrowPixels(lent.data(), 24), SurfaceResult::Busy);
    s->Unlock();
    EXPECT_EQ(s->BorrowPixels(lent.data(), 8), SurfaceResult::InvalidParams); // rows of 10 bytes
    const uint64_t count = s->ChangeCount();
    ASSERT_EQ(s->BorrowPixels(lent.data(), 24), SurfaceResult::Ok);
    EXPECT_TRUE(s->Borrowed());
    EXPECT_EQ(s->ChangeCount(), count); // the same picture
    ASSERT_EQ(s->Lock(&l), SurfaceResult::Ok);
    EXPECT_EQ(l.bits, lent.data());
    EXPECT_EQ(l.pitch, 24);
    s->Unlock();
    uint16_t v = 0;
    std::memcpy(&v, lent.data() + 24 + 3 * 2, 2);
    EXPECT_EQ(v, 0x1234u);
    std::memcpy(&v, lent.data() + 24 + 2 * 2, 2);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(lent[10], 0xEE); // past the row's pixels nothing is written

    SurfaceRect one{0, 2, 1, 1};
    s->Fill(&one, 0x0F0F);
    std::memcpy(&v, lent.data() + 2 * 24, 2);
    EXPECT_EQ(v, 0x0F0Fu);
    auto copy = Surface::Create(5, 3, kFormatRGB565);
    ASSERT_EQ(copy->Blit(nullptr, *s, nullptr, false), SurfaceResult::Ok);
    ASSERT_EQ(s->Blit(nullptr, *copy, nullptr, false), SurfaceResult::Ok);
    SurfaceRect shifted{1, 0, 4, 3}, from{0, 0, 4, 3};
    ASSERT_EQ(s->Blit(&shifted, *s, &from, false), SurfaceResult::Ok); // within itself
    EXPECT_EQ(Pixel(*s, 4, 1), 0x1234u);
    EXPECT_EQ(Pixel(*s, 1, 2), 0x0F0Fu);

    ASSERT_EQ(s->OwnPixels(), SurfaceResult::Ok);
    EXPECT_FALSE(s->Borrowed());
    std::fill(lent.begin(), lent.end(), 0);
    EXPECT_EQ(Pixel(*s, 4, 1), 0x1234u);
    EXPECT_EQ(Pixel(*s, 1, 2), 0x0F0Fu);
    EXPECT_EQ(Pixel(*s, 0, 0), 0u);

    auto flipping = Surface::CreateFlipping(5, 3, kFormatRGB565);
    EXPECT_EQ(flipping->BorrowPixels(lent.data(), 24), SurfaceResult::InvalidParams);
    ASSERT_EQ(flipping->BackBuffer()->BorrowPixels(lent.data(), 24), SurfaceResult::Ok);
    EXPECT_EQ(flipping->Flip(), SurfaceResult::InvalidParams);
    EXPECT_EQ(flipping->BackBuffer()->OwnPixels(), SurfaceResult::Ok);
    EXPECT_EQ(flipping->Flip(), SurfaceResult::Ok);
}

TEST(Display, ModesAndFormatChoice)
{
    auto modes = ListDisplayModes();
    bool has1024 = false;
    for (const DisplayMode& m : modes)
        has1024 = has1024 || (m.width == 1024 && m.height == 768);
    EXPECT_TRUE(has1024);
    EXPECT_FALSE(SetDisplayFormatName("24"));
    EXPECT_TRUE(SetDisplayFormatName("565"));
    EXPECT_EQ(DisplayFormat(), kFormatRGB565);
    EXPECT_TRUE(SetDisplayFormatName("8888"));
    EXPECT_EQ(DisplayFormat(), kFormatXRGB8888);
}

// The machine a choice meets, and what the choice asked of it.
struct MachineDouble : PresentProbe
{
    bool headless = false;
    std::string forced;
    bool serverGpu = true;
    bool renderer = true;
    std::string gl = "Mesa Intel(R) UHD Graphics 620";
    std::string asked; // H headless, F forced, S server, R renderer (r when forced)

    bool Headless() override { return asked += 'H', headless; }
    std::string ForcedDriver() override { return asked += 'F', forced; }
    bool ServerOffersGpu() override { return asked += 'S', serverGpu; }
    bool MakeRenderer(bool isForced, std::string* name, std::string* glRenderer) override
    {
        asked += isForced ? 'r' : 'R';
        *name = "opengl";
        *glRenderer = gl;
        return renderer;
    }
};

// A GPU keeps the accelerated renderer; everything else presents in software, decided
// as early as it can be (no renderer, so no GL library, where the server offers no GPU),
// and SDL_RENDER_DRIVER decides over all of it.
TEST(Display, TheWayOfPresentingIsChosenFromWhatTheMachineOffers)
{
    struct Case
    {
        const char* what;
        MachineDouble machine;
        bool throughRenderer;
        const char* asked;
        const char* why;
    };
    auto machine = [](auto change) {
        MachineDouble m;
        change(m);
        return m;
    };
    const Case cases[] = {
        {"a GPU", machine([](MachineDouble&) {}), true, "HFSR", "on Mesa Intel"},
        {"no display", machine([](MachineDouble& m) { m.headless = true; }), false, "H", "no display"},
        {"a server without GPU", machine([](MachineDouble& m) { m.serverGpu = false; }), false, "HFS", "no GPU"},
        {"llvmpipe", machine([](MachineDouble& m) { m.gl = "llvmpipe (LLVM 15.0.6, 256 bits)"; }), false, "HFSR",
            "draws on the processor (llvmpipe"},
        {"no accelerated renderer", machine([](MachineDouble& m) { m.renderer = false; }), false, "HFSR",
            "no accelerated renderer"},
        {"a renderer that is not GL", machine([](MachineDouble& m) { m.gl.clear(); }), true, "HFSR", "through the"},
        {"forced software", machine([](MachineDouble& m) { m.forced = "Software"; }), false, "HF", "=software"},
        {"forced GL on llvmpipe without a GPU", machine([](MachineDouble& m) {
             m.forced = "opengl";
             m.serverGpu = false;
             m.gl = "llvmpipe";
         }),
            true, "HFr", "as SDL_RENDER_DRIVER asks"},
        {"forced GL that cannot start", machine([](MachineDouble& m) {
             m.forced = "opengl";
             m.renderer = false;
         }),
            false, "HFr", "no accelerated renderer"},
    };
    for (Case c : cases) {
        const PresentChoice choice = ChoosePresent(c.machine);
        EXPECT_EQ(choice.throughRenderer, c.throughRenderer) << c.what;
        EXPECT_EQ(c.machine.asked, c.asked) << c.what;
        EXPECT_NE(choice.why.find(c.why), std::string::npos) << c.what << ": " << choice.why;
    }
}

TEST(Display, APresentedSurfaceReadsBackScaled)
{
    PresentedWindow opened;
    ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(64, 48, false, &opened));
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;

    for (const PixelFormat* format : {&kFormatRGB565, &kFormatXRGB8888}) {
        auto primary = Surface::Create(32, 24, *format);
        uint32_t red = format->bitCount == 16 ? 0xF800u : 0x00FF0000u;
        SurfaceRect left{0, 0, 16, 24};
        primary->Fill(&left, red);
        ASSERT_TRUE(presenter->Present(*primary, SurfaceRect{0, 0, 64, 48}, &error)) << error;
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(presenter->ReadBack(&pixels, &w, &h));
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 48);
        EXPECT_EQ(pixels[10 * 64 + 5] & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(pixels[10 * 64 + 40] & 0xFFFFFF, 0x000000u);
        EXPECT_EQ(pixels[47 * 64 + 31] & 0xFFFFFF, 0xFF0000u); // 16 source columns cover 32
    }
}

// In software the window's pixels keep the last frame and only what differs is copied
// into them: after every present they must equal the frame, wherever the changes lie
// (the first pixel, a row's last pixels past its whole 64-byte blocks, one scattered
// pixel, nothing at all, every pixel).
TEST(Display, EachPresentShowsTheWholeFrameWhateverChanged)
{
    PresentedWindow opened; // 37 px: 148-byte rows, two whole blocks and a tail
    ASSERT_NO_FATAL_FAILURE(OpenPresentedWindow(37, 11, false, &opened));
    std::unique_ptr<Presenter>& presenter = opened.presenter;
    std::string error;
    ASSERT_TRUE(presenter->InSoftware()) << presenter->Choice();

    auto frame = Surface::Create(37, 11, kFormatXRGB8888);
    const SurfaceRect all{0, 0, 37, 11};
    std::mt19937 random(97);
    struct Change
    {
        const char* what;
        SurfaceRect rect;
    };
    const Change changes[] = {
        {"first pixel", {0, 0, 1, 1}},
        {"last pixel of the last row", {36, 10, 1, 1}},
        {"tail of a middle row", {33, 5, 4, 1}},
        {"one pixel inside the second block", {20, 3, 1, 1}},
        {"nothing", {0, 0, 0, 0}},
        {"everything", {0, 0, 37, 11}},
        {"a column", {17, 0, 1, 11}},
    };
    for (const Change& c : changes) {
        if (c.rect.width > 0)
            frame->Fill(&c.rect, random() & 0xFFFFFFu);
        else
            frame->Fill(&c.rect, 0); // counts as a change, moves no pixel
        ASSERT_TRUE(presenter->Present(*frame, all, &error)) << error;
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(presenter->ReadBack(&shown, &w, &h)) << c.what;
        ASSERT_EQ(w, 37);
        ASSERT_EQ(h, 11);
        LockedSurface locked;
        ASSERT_EQ(frame->Lock(&locked), SurfaceResult::Ok);
        int wrong = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) {
                uint32_t pixel = 0;
                std::memcpy(&pixel, locked.bits + y * locked.pitch + x * 4, 4);
                wrong += (shown[size_t(y) * 37 + x] & 0xFFFFFF) != (pixel & 0xFFFFFF);
            }
        frame->Unlock();
        EXPECT_EQ(wrong, 0) << "after changing " << c.what;
    }
}

// On the headless window the presenter's own read is what the window shows.
TEST(Display, ADrawingHeldInTheWindowIsShownAsDrawnThroughResizes)
{
    ShowsAHeldDrawingAsDrawnThroughResizes(
        [](Window&, Presenter& presenter, std::vector<uint32_t>* shown, int* w, int* h) {
            return presenter.ReadBack(shown, w, h);
        });
}

} // namespace
} // namespace platform
