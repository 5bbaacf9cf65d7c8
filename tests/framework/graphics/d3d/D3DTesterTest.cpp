// The capability test's verdicts. The scenes are drawn by the real device on the
// software renderer; a wrapper around it injects the faults a card can have.
#include "framework/graphics/d3d/D3DTester.h"

#include "platform/d3d/RenderDevice.h"
#include "platform/settings/SettingsStore.h"
#include "platform/surface/Display.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace Brio {
namespace {

namespace fs = std::filesystem;
using platform::DeviceResult;

class FaultyDevice;

class FaultyTarget : public platform::RenderTarget
{
public:
    FaultyTarget(FaultyDevice& owner, std::unique_ptr<platform::RenderTarget> real)
        : mOwner(owner), mReal(std::move(real))
    {
    }
    int Width() const override { return mReal->Width(); }
    int Height() const override { return mReal->Height(); }
    const platform::PixelFormat& Format() const override { return mReal->Format(); }
    DeviceResult Lock(platform::LockedSurface* out, bool readOnly) override;
    DeviceResult Unlock() override { return mReal->Unlock(); }
    platform::RenderTarget* Real() const { return mReal.get(); }

private:
    FaultyDevice& mOwner;
    std::unique_ptr<platform::RenderTarget> mReal;
};

// Forwards to the real device, except where a test asks for a fault.
class FaultyDevice : public platform::RenderDevice
{
public:
    explicit FaultyDevice(platform::RenderDevice& real) : mReal(real)
    {
        mReal.GetIdentity(&identity);
        identity.description = "NVIDIA Test Card";
    }

    platform::DeviceIdentity identity;
    DeviceResult memoryResult = DeviceResult::Ok;
    uint64_t memory = uint64_t(512) << 20;
    std::optional<std::vector<platform::TextureFormat>> formats;
    DeviceResult textureResult = DeviceResult::Ok;
    uint32_t targetBits = 0; // reported depth of the target's pixels, 0 for the real one
    std::function<void(int readBack, platform::LockedSurface&)> tamper;
    int readBacks = 0;

    bool accelerated = true; // a GPU draws, as for the card it claims to be
    DeviceResult GetCaps(platform::DeviceCaps* out) const override
    {
        const DeviceResult result = mReal.GetCaps(out);
        out->accelerated = accelerated;
        return result;
    }
    DeviceResult GetIdentity(platform::DeviceIdentity* out) const override
    {
        *out = identity;
        return DeviceResult::Ok;
    }
    DeviceResult GetVideoMemory(uint64_t* total) const override
    {
        *total = memory;
        return memoryResult;
    }
    DeviceResult EnumTextureFormats(std::vector<platform::TextureFormat>* out) const override
    {
        if (formats) {
            *out = *formats;
            return DeviceResult::Ok;
        }
        return mReal.EnumTextureFormats(out);
    }
    DeviceResult CreateTexture(int w, int h, const platform::TextureFormat& f,
        std::unique_ptr<platform::Texture>* out) override
    {
        if (textureResult != DeviceResult::Ok)
            return textureResult;
        return mReal.CreateTexture(w, h, f, out);
    }
    DeviceResult CreatePalette(const platform::PaletteEntry* e, std::shared_ptr<platform::TexturePalette>* out) override
    {
        return mReal.CreatePalette(e, out);
    }
    DeviceResult CreateRenderTarget(int w, int h, const platform::PixelFormat& f,
        std::unique_ptr<platform::RenderTarget>* out) override
    {
        std::unique_ptr<platform::RenderTarget> real;
        DeviceResult r = mReal.CreateRenderTarget(w, h, f, &real);
        if (r == DeviceResult::Ok)
            *out = std::make_unique<FaultyTarget>(*this, std::move(real));
        return r;
    }
    DeviceResult SetRenderTarget(platform::RenderTarget* t) override
    {
        auto* own = dynamic_cast<FaultyTarget*>(t);
        return mReal.SetRenderTarget(own ? own->Real() : nullptr);
    }
    DeviceResult SetViewport(const platform::Viewport& v) override { return mReal.SetViewport(v); }
    DeviceResult Clear(uint32_t c) override { return mReal.Clear(c); }
    DeviceResult BeginScene() override { return mReal.BeginScene(); }
    DeviceResult EndScene() override { return mReal.EndScene(); }
    DeviceResult SetRenderState(platform::RenderState s, uint32_t v) override { return mReal.SetRenderState(s, v); }
    DeviceResult SetTextureStageState(int stage, platform::TextureStageState s, uint32_t v) override
    {
        return mReal.SetTextureStageState(stage, s, v);
    }
    DeviceResult SetTexture(int stage, platform::Texture* t) override { return mReal.SetTexture(stage, t); }
    DeviceResult DrawPrimitive(platform::PrimitiveType type, const platform::TLVertex* v, size_t n) override
    {
        return mReal.DrawPrimitive(type, v, n);
    }
    DeviceResult Present(platform::RenderTarget& t, const platform::SurfaceRect& r) override
    {
        auto* own = dynamic_cast<FaultyTarget*>(&t);
        return own ? mReal.Present(*own->Real(), r) : DeviceResult::InvalidParams;
    }

private:
    platform::RenderDevice& mReal;
};

DeviceResult FaultyTarget::Lock(platform::LockedSurface* out, bool readOnly)
{
    DeviceResult r = mReal->Lock(out, readOnly);
    if (r != DeviceResult::Ok)
        return r;
    ++mOwner.readBacks;
    if (mOwner.targetBits)
        out->format.bitCount = mOwner.targetBits;
    if (mOwner.tamper)
        mOwner.tamper(mOwner.readBacks, *out);
    return r;
}

// Writes a 32-bit pixel of a locked 32-bit target.
void Poke(platform::LockedSurface& l, int x, int y, uint32_t value)
{
    std::memcpy(l.bits + y * l.pitch + x * 4, &value, 4);
}

class D3DTesterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetDisplayFormatName("8888");
        std::string error;
        window = platform::Window::Create(platform::Window::Options(), &error);
        ASSERT_NE(window, nullptr) << error;
        presenter = platform::Presenter::Create(*window, false, &error);
        ASSERT_NE(presenter, nullptr) << error;
        real = platform::CreateRenderDevice(*presenter, &error);
        ASSERT_NE(real, nullptr) << error;
        device = std::make_unique<FaultyDevice>(*real);

        folder = fs::path(std::getenv("BRIO_TEST_ROOT")) / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = std::make_unique<platform::SettingsStore>((folder / "settings.txt").string());
    }

    void TearDown() override
    {
        device.reset();
        real.reset();
        presenter.reset();
        window.reset();
    }

    std::unique_ptr<D3DTester> MakeTester(uint32_t minMemory = 16, uint32_t recommended = 32)
    {
        auto t = std::make_unique<D3DTester>();
        t->SetCache(store.get(), kKey);
        t->SetCardListFolder(folder.string());
        t->mMinVidMemory = minMemory;
        t->mRecommendedVidMemory = recommended;
        return t;
    }

    void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    std::string Cached(const char* name)
    {
        std::string s;
        EXPECT_TRUE(store->ReadString(kKey, name, &s)) << name;
        return s;
    }

    const std::string kKey = D3DTester::CacheKeyFor("Brio");
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Presenter> presenter;
    std::unique_ptr<platform::RenderDevice> real;
    std::unique_ptr<FaultyDevice> device;
    fs::path folder;
    std::unique_ptr<platform::SettingsStore> store;
};

TEST_F(D3DTesterTest, APassingCardIsCachedAndTrustedUntilSomethingChanges)
{
    EXPECT_EQ(kKey, "SOFTWARE\\Brio\\Test3D");
    auto tester = MakeTester();
    tester->RunDisplayTest(device.get());
    EXPECT_EQ(tester->mFailureReason, "");
    EXPECT_EQ(tester->mWarning, "");
    EXPECT_TRUE(tester->mIsNewResult);
    EXPECT_EQ(device->readBacks, 5);
    uint32_t n = 0;
    EXPECT_TRUE(store->ReadNumber(kKey, "Version", &n));
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(store->ReadNumber(kKey, "MinVidMemory", &n));
    EXPECT_EQ(n, 16u);
    EXPECT_TRUE(store->ReadNumber(kKey, "RecVidMemory", &n));
    EXPECT_EQ(n, 32u);
    uint32_t type = 0;
    std::vector<uint8_t> guid;
    ASSERT_TRUE(store->Read(kKey, "DisplayGUID", &type, &guid));
    ASSERT_EQ(guid.size(), 16u);
    EXPECT_EQ(std::memcmp(guid.data(), device->identity.deviceId, 16), 0);
    EXPECT_EQ(Cached("FailureReason"), "");

    // Next start: the cache says it passed, so no scene is drawn.
    auto again = MakeTester();
    again->RunDisplayTest(device.get());
    EXPECT_EQ(device->readBacks, 5);
    EXPECT_FALSE(again->mIsNewResult);
    EXPECT_EQ(again->mFailureReason, "");
    EXPECT_EQ(Cached("Warning"), "");

    // A device id of 15 bytes is no match: the scenes run again.
    uint8_t shortId[15] = {};
    std::memcpy(shortId, device->identity.deviceId, 15);
    store->Write(kKey, "DisplayGUID", platform::kSettingsBinary, shortId, 15);
    MakeTester()->RunDisplayTest(device.get());
    EXPECT_EQ(device->readBacks, 10);

    // Other memory needs make the verdict stale too.
    MakeTester(16, 64)->RunDisplayTest(device.get());
    EXPECT_EQ(device->readBacks, 15);

    // A cached failure is tried again; the verdict is not new, the record was complete.
    store->WriteString(kKey, "FailureReason", "Alpha blend Not Supported");
    auto retry = MakeTester(16, 64);
    retry->RunDisplayTest(device.get());
    EXPECT_EQ(device->readBacks, 20);
    EXPECT_FALSE(retry->mIsNewResult);
    EXPECT_EQ(retry->mFailureReason, "");
    EXPECT_EQ(Cached("FailureReason"), "");
}

TEST_F(D3DTesterTest, EveryFaultGivesItsVerdict)
{
    auto wrongFrom = [](int readBack) {
        return [readBack](int n, platform::LockedSurface& l) {
            if (n == readBack)
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x)
                        Poke(l, x, y, 0);
        };
    };
    auto unevenAt = [](int readBack) {
        return [readBack](int n, platform::LockedSurface& l) {
            if (n == readBack) {
                uint32_t p;
                std::memcpy(&p, l.bits + 3 * l.pitch + 3 * 4, 4);
                Poke(l, 3, 3, p ^ 1);
            }
        };
    };
    auto blackAt = [](int readBack, int x, int y) {
        return [=](int n, platform::LockedSurface& l) {
            if (n == readBack)
                Poke(l, x, y, 0);
        };
    };
    struct Case
    {
        const char* name;
        std::function<void(FaultyDevice&)> fault;
        uint32_t minMemory, recommended;
        std::string failure, warning;
        int readBacks;
    };
    using platform::TextureFormat;
    const Case cases[] = {
        {"little memory", [](FaultyDevice& d) { d.memory = 1 << 20; }, 64, 128, "Not enough video memory.", "", 0},
        {"low memory", [](FaultyDevice&) {}, 16, 4096, "", "Low video memory.", 5},
        {"memory unknown", [](FaultyDevice& d) { d.memoryResult = DeviceResult::Unsupported; }, 16, 32, "",
            "GetAvailableVidMem failed: DEVICE_UNSUPPORTED", 5},
        {"unknown card", [](FaultyDevice& d) { d.identity.description = "S3 Savage"; }, 16, 32, "",
            "Unsupported video card: S3 Savage", 5},
        {"software rasterizer", [](FaultyDevice& d) {
             d.identity.description = "llvmpipe (LLVM 15.0.6, 256 bits)";
             d.accelerated = false;
         }, 16, 32, "Unsupported video card: llvmpipe (LLVM 15.0.6, 256 bits) (drawn in software)", "", 0},
        {"no 8888", [](FaultyDevice& d) { d.formats = std::vector<TextureFormat>{platform::kTextureARGB4444}; }, 16,
            32, "", "A8R8G8B8 texture format not supported.", 5},
        {"no alpha format", [](FaultyDevice& d) { d.formats = std::vector<TextureFormat>{platform::kTextureRGB565}; },
            16, 32, "A4R4G4B4 and A8R8G8B8 texture formats not supported.", "A8R8G8B8 texture format not supported.", 0},
        {"no textures", [](FaultyDevice& d) { d.textureResult = DeviceResult::OutOfMemory; }, 16, 32,
            "DXError - CreateSurface (TextureSurface1): DEVICE_OUT_OF_MEMORY", "", 0},
        {"24-bit", [](FaultyDevice& d) { d.targetBits = 24; }, 16, 32, "Can't test 24-bit mode.", "", 1},
        {"8-bit", [](FaultyDevice& d) { d.targetBits = 8; }, 16, 32, "Invalid Color Depth", "", 1},
        {"alpha", [&](FaultyDevice& d) { d.tamper = wrongFrom(1); }, 16, 32, "Alpha blend Not Supported", "", 1},
        {"additive", [&](FaultyDevice& d) { d.tamper = wrongFrom(2); }, 16, 32, "Additive blend not supported.", "", 2},
        {"alpha-add", [&](FaultyDevice& d) { d.tamper = wrongFrom(3); }, 16, 32, "AlphaAdd blend not supported.", "", 3},
        {"modulated", [&](FaultyDevice& d) { d.tamper = wrongFrom(4); }, 16, 32, "AlphaModulated blend not supported.",
            "", 4},
        {"alpha uneven", [&](FaultyDevice& d) { d.tamper = unevenAt(1); }, 16, 32, "", "Alpha blend test not uniform.",
            5},
        {"additive uneven", [&](FaultyDevice& d) { d.tamper = unevenAt(2); }, 16, 32, "",
            "Additive blend test not uniform.", 5},
        {"alpha-add uneven", [&](FaultyDevice& d) { d.tamper = unevenAt(3); }, 16, 32, "",
            "AlphaAdd blend test not uniform.", 5},
        {"modulated uneven", [&](FaultyDevice& d) { d.tamper = unevenAt(4); }, 16, 32, "",
            "AlphaModulated blend test not uniform.", 5},
        {"clip", [&](FaultyDevice& d) { d.tamper = blackAt(5, 7, 20); }, 16, 32, "", "Clip problem detected.", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->EraseKey(kKey);
        FaultyDevice faulty(*real);
        c.fault(faulty);
        auto tester = MakeTester(c.minMemory, c.recommended);
        tester->RunDisplayTest(&faulty);
        EXPECT_EQ(tester->mFailureReason, c.failure);
        EXPECT_EQ(tester->mWarning, c.warning);
        EXPECT_EQ(faulty.readBacks, c.readBacks);
        EXPECT_TRUE(tester->mIsNewResult);
        // Failures are cached as well, so the next start knows them.
        EXPECT_EQ(Cached("FailureReason"), c.failure);
        EXPECT_EQ(Cached("Warning"), c.warning);
    }

    store->EraseKey(kKey);
    auto none = MakeTester();
    none->RunDisplayTest(nullptr);
    EXPECT_EQ(none->mFailureReason, "No DirectDrawCreateEx");
    EXPECT_TRUE(none->mIsNewResult);
    auto twice = MakeTester();
    twice->RunDisplayTest(nullptr);
    EXPECT_FALSE(twice->mIsNewResult); // the failure was stored by the run before
}

TEST_F(D3DTesterTest, CardListsDecideBeforeTheDriversAge)
{
    struct Case
    {
        const char* blocked; // contents of "vhwb.dat", null for no file
        const char* allowed; // contents of "vhw.dat", null for no file
        uint32_t driverYear;
        const char* description;
        bool supported;
    };
    // A list past its bound is not read at all, whatever it names.
    static const std::string oversized = "matrox g400\n" + std::string(size_t(1) << 20, ' ');
    const Case cases[] = {
        {"radeon 7000\n", "radeon 7000\n", 2005, "ATI Radeon 7000 Series", false},
        {nullptr, oversized.c_str(), 0, "Matrox G400", false},
        {"radeon 7000\n", nullptr, 2005, "ATI Radeon 9800", true},
        {nullptr, "\r\n  GeForce2 \r\n\n\tSavage\t\r\n", 0, "NVIDIA GeForce2 MX", true},
        {nullptr, "GeForce2\nSavage\n", 2010, "Matrox G400", false},
        {nullptr, nullptr, 2001, "S3 Savage", false},
        {nullptr, nullptr, 2002, "S3 Savage", true},
        {nullptr, nullptr, 0, "Matrox Millennium", false},
        {nullptr, nullptr, 0, "ATI Rage Pro", true},
        {nullptr, nullptr, 0, "nVidia Riva TNT", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        fs::remove(folder / "vhwb.dat");
        fs::remove(folder / "vhw.dat");
        if (c.blocked)
            WriteFile("vhwb.dat", c.blocked);
        if (c.allowed)
            WriteFile("vhw.dat", c.allowed);
        auto tester = MakeTester();
        tester->mDriverYear = c.driverYear;
        EXPECT_EQ(tester->IsSupportedVideoCard(c.description), c.supported);
    }
    // A FIFO in place of a list would hold the test (and start-up) until a writer came.
    fs::remove(folder / "vhwb.dat");
    ASSERT_EQ(::mkfifo((folder / "vhwb.dat").c_str(), 0600), 0);
    WriteFile("vhw.dat", "matrox\n");
    EXPECT_TRUE(MakeTester()->IsSupportedVideoCard("Matrox G400"));
    fs::remove(folder / "vhwb.dat");

    // A software rasterizer is refused however new its driver, unless the list of cards
    // that pass names it (as a headless test of the 3D path does).
    fs::remove(folder / "vhwb.dat");
    fs::remove(folder / "vhw.dat");
    for (const char* allowed : {static_cast<const char*>(nullptr), "llvmpipe\n"}) {
        SCOPED_TRACE(allowed ? allowed : "no list");
        if (allowed)
            WriteFile("vhw.dat", allowed);
        store->EraseKey(kKey);
        device->identity.description = "llvmpipe (LLVM 15.0.6, 256 bits)";
        device->accelerated = false;
        auto tester = MakeTester();
        tester->RunDisplayTest(device.get());
        EXPECT_EQ(tester->mFailureReason,
            allowed ? "" : "Unsupported video card: llvmpipe (LLVM 15.0.6, 256 bits) (drawn in software)");
    }
}

TEST_F(D3DTesterTest, TheDriverFilesDateCountsForUnlistedCards)
{
    fs::path driver = folder / "driver.so";
    WriteFile("driver.so", "x");
    auto setYear = [&](int year) {
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = 5;
        when.tm_mday = 15;
        auto system = std::chrono::system_clock::from_time_t(std::mktime(&when));
        fs::last_write_time(driver, std::chrono::time_point_cast<fs::file_time_type::duration>(
                                        system - std::chrono::system_clock::now() + fs::file_time_type::clock::now()));
    };
    device->identity.description = "S3 Savage";
    device->identity.driver = driver.string();
    for (int year : {2001, 2002}) {
        setYear(year);
        store->EraseKey(kKey);
        auto tester = MakeTester();
        ASSERT_TRUE(tester->TestDirect3D(device.get()));
        EXPECT_EQ(tester->mDriverYear, uint32_t(year));
        EXPECT_EQ(tester->mWarning, year == 2001 ? "Unsupported video card: S3 Savage" : "");
        tester->Cleanup();
    }
}

} // namespace
} // namespace Brio
