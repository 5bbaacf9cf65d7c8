#include "framework/graphics/d3d/D3DTester.h"

#include "framework/graphics/d3d/PixelTransfers.h"
#include "framework/graphics/d3d/TextureFormats.h"

#include "framework/app/FileNames.h"

#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"
#include "platform/surface/Display.h"
#include "platform/system/TextFiles.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Brio {

namespace {

constexpr uint32_t kCacheVersion = 2;
constexpr size_t kMaxCachedText = 4096; // bytes with the terminating zero
constexpr size_t kMaxCardLine = 4000;
constexpr uint64_t kMaxCardListBytes = uint64_t(1) << 20;
constexpr int kTestSize = 100;
constexpr int kTextureSize = 64;

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s)
{
    size_t begin = 0, end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1])))
        --end;
    return s.substr(begin, end - begin);
}

// The entries of a card list, lower-cased; false when there is no list to read. A
// list is a few lines of names: anything larger, or not a regular file (a FIFO would
// hold start-up, a device would never end), is refused with its name.
bool ReadCardList(const std::string& path, std::vector<std::string>* entries)
{
    entries->clear();
    std::string text, error;
    platform::ReadFailure failure = platform::ReadFailure::None;
    if (!ReadFileWhole(path, kMaxCardListBytes, &text, &error, &failure)) {
        if (failure != platform::ReadFailure::Missing)
            platform::DebugOutput("Cannot read the card list \"" + path + "\": it " + error + "; it is not used\n");
        return false;
    }
    *entries = ParseCardList(text);
    return true;
}

} // namespace

std::vector<std::string> ParseCardList(const std::string& text)
{
    std::vector<std::string> entries;
    size_t start = platform::ByteOrderMarkLength(text);
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = Trim(text.substr(start, std::min(end - start, kMaxCardLine)));
        start = end + 1;
        if (!entry.empty())
            entries.push_back(Lower(entry));
    }
    return entries;
}

namespace {

uint32_t DriverYear(const std::string& driver)
{
    // Drivers are named by their full path; a bare name says nothing about where it is.
    if (driver.find('/') == std::string::npos)
        return 0;
    std::error_code ec;
    auto written = std::filesystem::last_write_time(driver, ec);
    if (ec)
        return 0;
    auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    std::time_t t = std::chrono::system_clock::to_time_t(system);
    std::tm* utc = std::gmtime(&t);
    return utc ? static_cast<uint32_t>(utc->tm_year + 1900) : 0;
}

int Distance2(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {16, 8, 0}) {
        int c = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        d += c * c;
    }
    return d;
}

} // namespace

struct D3DTester::BlendCase
{
    uint32_t srcBlend;
    const char* srcLabel;
    uint32_t destBlend;
    const char* destLabel;
    bool modulateAlpha;
    uint32_t first, firstColor, second, secondColor, expected;
    const char* notUniform;
    const char* failure;
};

D3DTester::D3DTester() = default;

D3DTester::~D3DTester() { Cleanup(); }

void D3DTester::SetCache(platform::SettingsStore* store, const std::string& keyPath)
{
    mCacheStore = store;
    mCacheKey = keyPath;
}

std::string D3DTester::CacheKeyFor(const std::string& registryKey) { return "SOFTWARE\\" + registryKey + "\\Test3D"; }

void D3DTester::Check(platform::DeviceResult result, const std::string& label)
{
    if (result != platform::DeviceResult::Ok)
        throw TestException("DXError - " + label + ": " + platform::DeviceResultName(result));
}

void D3DTester::CheckReady()
{
    if (!mDevice || !mRenderSurface || !mTexture1)
        Check(platform::DeviceResult::InvalidCall, "");
}

void D3DTester::Cleanup()
{
    mTexture1.reset();
    mTexture2.reset();
    if (mDevice && mRenderSurface)
        mDevice->SetRenderTarget(nullptr);
    mRenderSurface.reset();
    mDevice = nullptr;
    mCacheOpen = false;
}

void D3DTester::RunDisplayTest(platform::RenderDevice* device)
{
    mResultsToWrite = false;
    if (TestDirect3D(device)) {
        TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulate() && TestClipProblem();
        if (mResultsToWrite)
            WriteCachedResults();
    } else {
        if (!mResultsToWrite) {
            uint32_t type = 0;
            std::vector<uint8_t> data;
            bool stored = mCacheStore && mCacheStore->Read(mCacheKey, "FailureReason", &type, &data);
            mIsNewResult = !stored;
            mResultsToWrite = true;
        }
        WriteCachedResults();
    }
    Cleanup();
}

bool D3DTester::TestDirect3D(platform::RenderDevice* device)
{
    Cleanup();
    mDriverYear = 0;
    mFailureReason.clear();
    mWarning.clear();
    mCacheOpen = mCacheStore != nullptr;
    try {
        if (!device) {
            mFailureReason = "No DirectDrawCreateEx";
            return false;
        }
        mDevice = device;

        platform::DeviceIdentity id;
        Check(device->GetIdentity(&id), "GetDeviceIdentifier");
        std::memcpy(mDisplayGUID, id.deviceId, sizeof(mDisplayGUID));
        mDriverName = id.driver;
        mDeviceDescription = id.description;

        uint64_t total = 0;
        platform::DeviceResult memory = device->GetVideoMemory(&total);
        if (memory != platform::DeviceResult::Ok) {
            mWarning = std::string("GetAvailableVidMem failed: ") + platform::DeviceResultName(memory);
        } else {
            platform::WindowRect desktop = platform::DesktopBounds();
            uint64_t screen = uint64_t(std::max(desktop.width, 0)) * uint64_t(std::max(desktop.height, 0)) *
                platform::DisplayFormat().bitCount / 8;
            uint64_t megabytes = (total + screen) >> 20;
            if (megabytes < mMinVidMemory) {
                mFailureReason = "Not enough video memory.";
                return false;
            }
            if (megabytes < mRecommendedVidMemory)
                mWarning = "Low video memory.";
        }
        // The memory verdict stands whatever the cache said before the scenes run.
        std::string memoryWarning = mWarning;

        // A software rasterizer behind a 3D interface draws each frame on processor
        // threads it takes from the game: it is no card to rely on, whatever was cached,
        // unless the list of cards that pass names it.
        platform::DeviceCaps caps;
        Check(device->GetCaps(&caps), "QueryInterface IID_IDirect3D7");
        if (!caps.accelerated && !IsListedAsPassing(mDeviceDescription)) {
            mFailureReason = "Unsupported video card: " + mDeviceDescription + " (drawn in software)";
            return false;
        }

        if (ReadCachedResults())
            return false;
        mResultsToWrite = true;
        mFailureReason.clear();
        mWarning = memoryWarning;

        mDriverYear = DriverYear(mDriverName);
        if (!IsSupportedVideoCard(mDeviceDescription))
            mWarning = "Unsupported video card: " + mDeviceDescription;

        Check(device->CreateRenderTarget(kTestSize, kTestSize, platform::DisplayFormat(), &mRenderSurface),
            "CreateSurface (Primary)");
        mCapture.Resize(kTestSize, kTestSize);
        Check(device->SetRenderTarget(mRenderSurface.get()), "CreateDevice");
        std::vector<platform::TextureFormat> formats;
        Check(device->EnumTextureFormats(&formats), "EnumTextureFormats");
        uint32_t mask = TextureFormatMask(formats);

        mUse8888 = (mask & D3DFORMAT_A8R8G8B8) != 0;
        if (!mUse8888) {
            mWarning = "A8R8G8B8 texture format not supported.";
            if (!(mask & D3DFORMAT_A4R4G4B4)) {
                mFailureReason = "A4R4G4B4 and A8R8G8B8 texture formats not supported.";
                return false;
            }
        }
        const platform::TextureFormat& format = mUse8888 ? platform::kTextureARGB8888 : platform::kTextureARGB4444;
        Check(device->CreateTexture(kTextureSize, kTextureSize, format, &mTexture1), "CreateSurface (TextureSurface1)");
        Check(device->CreateTexture(kTextureSize, kTextureSize, format, &mTexture2), "CreateSurface (TextureSurfacd2)");
        return true;
    } catch (const TestException& e) {
        mFailureReason = e.Message();
        return false;
    }
}

bool D3DTester::ReadCachedResults()
{
    mIsNewResult = true;
    if (!mCacheOpen || !mCacheStore)
        return false;
    uint32_t number = 0;
    if (!mCacheStore->ReadNumber(mCacheKey, "Version", &number) || number != kCacheVersion)
        return false;
    if (!mCacheStore->ReadNumber(mCacheKey, "MinVidMemory", &number) || number != mMinVidMemory)
        return false;
    if (!mCacheStore->ReadNumber(mCacheKey, "RecVidMemory", &number) || number != mRecommendedVidMemory)
        return false;
    uint32_t type = 0;
    std::vector<uint8_t> guid;
    if (!mCacheStore->Read(mCacheKey, "DisplayGUID", &type, &guid) || type != platform::kSettingsBinary ||
        guid.size() != sizeof(mDisplayGUID) || std::memcmp(guid.data(), mDisplayGUID, sizeof(mDisplayGUID)) != 0)
        return false;
    for (auto field : {std::make_pair("FailureReason", &mFailureReason), std::make_pair("Warning", &mWarning)}) {
        std::string text;
        if (!mCacheStore->ReadString(mCacheKey, field.first, &text) || text.size() + 1 > kMaxCachedText)
            return false;
        *field.second = text;
    }
    mIsNewResult = false;
    return mFailureReason.empty();
}

void D3DTester::WriteCachedResults()
{
    if (!mCacheOpen || !mCacheStore)
        return;
    platform::SettingsStore::Batch batch(*mCacheStore);
    mCacheStore->WriteNumber(mCacheKey, "Version", kCacheVersion);
    mCacheStore->WriteNumber(mCacheKey, "MinVidMemory", mMinVidMemory);
    mCacheStore->WriteNumber(mCacheKey, "RecVidMemory", mRecommendedVidMemory);
    mCacheStore->Write(mCacheKey, "DisplayGUID", platform::kSettingsBinary, mDisplayGUID, sizeof(mDisplayGUID));
    mCacheStore->WriteString(mCacheKey, "FailureReason", mFailureReason);
    mCacheStore->WriteString(mCacheKey, "Warning", mWarning);
    batch.Commit();
}

// Where the card lists place a card: on the list of cards that fail ("vhwb.dat"), on
// the list of cards that pass ("vhw.dat"), on neither, or nowhere to look (no list of
// cards that pass).
D3DTester::CardListing D3DTester::FindInCardLists(const std::string& description) const
{
    const std::string card = Lower(description);
    auto path = [this](const char* name) { return mCardListFolder.empty() ? std::string(name) : mCardListFolder + "/" + name; };
    auto listed = [&card](const std::vector<std::string>& entries) {
        return std::any_of(entries.begin(), entries.end(),
            [&card](const std::string& e) { return card.find(e) != std::string::npos; });
    };
    std::vector<std::string> entries;
    if (ReadCardList(path("vhwb.dat"), &entries) && listed(entries))
        return CardListing::Failing;
    if (!ReadCardList(path("vhw.dat"), &entries))
        return CardListing::NoPassingList;
    return listed(entries) ? CardListing::Passing : CardListing::Unlisted;
}

bool D3DTester::IsListedAsPassing(const std::string& description)
{
    return FindInCardLists(description) == CardListing::Passing;
}

bool D3DTester::IsSupportedVideoCard(const std::string& description)
{
    switch (FindInCardLists(description)) {
    case CardListing::Failing: return false;
    case CardListing::Passing: return true;
    case CardListing::Unlisted: return false;
    case CardListing::NoPassingList: break;
    }
    const std::string card = Lower(description);
    return mDriverYear >= 2002 || card.find("nvidia") != std::string::npos || card.find("radeon") != std::string::npos ||
           card.find("ati ") != std::string::npos;
}

// ---- The scenes -----------------------------------------------------------------

void D3DTester::BeginTestScene(uint32_t srcBlend, const char* srcLabel, uint32_t destBlend, const char* destLabel)
{
    using platform::RenderState;
    Check(mDevice->BeginScene(), "");
    Check(mDevice->Clear(0xFF000000), "Clear");
    Check(mDevice->SetRenderState(RenderState::AlphaBlendEnable, 1), "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    Check(mDevice->SetRenderState(RenderState::SrcBlend, srcBlend), srcLabel);
    Check(mDevice->SetRenderState(RenderState::DestBlend, destBlend), destLabel);
    Check(mDevice->SetRenderState(RenderState::CullMode, platform::kCullNone), "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

void D3DTester::DrawTestImage(const D3DTestImage& image, int x, int y, uint32_t color)
{
    for (int ty = 0; ty < image.Height(); ty += kTextureSize) {
        for (int tx = 0; tx < image.Width(); tx += kTextureSize) {
            int tw = std::min(kTextureSize, image.Width() - tx);
            int th = std::min(kTextureSize, image.Height() - ty);
            platform::LockedTexture l;
            Check(mTexture1->Lock(&l, false), "Lock Texture");
            if (tw < kTextureSize || th < kTextureSize)
                std::memset(l.bits, 0, static_cast<size_t>(l.pitch) * static_cast<size_t>(l.height));
            for (int row = 0; row < th; ++row) {
                uint8_t* out = l.bits + static_cast<ptrdiff_t>(row) * l.pitch;
                for (int col = 0; col < tw; ++col) {
                    uint32_t p = image.Pixel(tx + col, ty + row);
                    if (mUse8888) {
                        std::memcpy(out + col * 4, &p, 4);
                    } else {
                        auto packed = static_cast<uint16_t>(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) |
                            ((p >> 8) & 0x00F0) | ((p >> 4) & 0x000F));
                        std::memcpy(out + col * 2, &packed, 2);
                    }
                }
            }
            Check(mTexture1->Unlock(), "Texture Unlock");

            float left = float(x + tx) - 0.5f, top = float(y + ty) - 0.5f;
            float u = float(tw) / kTextureSize, v = float(th) / kTextureSize;
            platform::TLVertex quad[4];
            auto set = [color](platform::TLVertex& t, float px, float py, float tu, float tv) {
                t.x = px;
                t.y = py;
                t.diffuse = color;
                t.u = tu;
                t.v = tv;
            };
            set(quad[0], left, top, 0, 0);
            set(quad[1], left, top + float(th), 0, v);
            set(quad[2], left + float(tw), top, u, 0);
            set(quad[3], left + float(tw), top + float(th), u, v);
            Check(mDevice->SetTexture(0, mTexture1.get()), "SetTexture theTexture");
            Check(mDevice->DrawPrimitive(platform::PrimitiveType::TriangleStrip, quad, 4), "DrawPrimitive");
            Check(mDevice->SetTexture(0, nullptr), "SetTexture NULL");
        }
    }
}

void D3DTester::ReadBack()
{
    platform::LockedSurface l;
    Check(mRenderSurface->Lock(&l, true), "CopyPrimary Lock");
    switch (l.format.bitCount) {
    case 32: CopyLockedSurface32(mCapture, l); break;
    case 16: CopyLockedSurface16(mCapture, l); break;
    case 24: mRenderSurface->Unlock(); throw TestException("Can't test 24-bit mode.");
    default: mRenderSurface->Unlock(); throw TestException("Invalid Color Depth");
    }
    mRenderSurface->Unlock();
}

bool D3DTester::DrawAndCapture(const std::function<void()>& draw)
{
    try {
        CheckReady();
        draw();
        Check(mDevice->EndScene(), "");
        ReadBack();
    } catch (const TestException& e) {
        if (mDevice)
            mDevice->EndScene();
        mFailureReason = e.Message();
        return false;
    }
    return true;
}

bool D3DTester::RunBlendCase(const BlendCase& c)
{
    const bool drawn = DrawAndCapture([&] {
        BeginTestScene(c.srcBlend, c.srcLabel, c.destBlend, c.destLabel);
        if (c.modulateAlpha)
            Check(mDevice->SetTextureStageState(0, platform::TextureStageState::AlphaOp, platform::kTextureOpModulate),
                "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
        mTestImage.Resize(kTextureSize, kTextureSize);
        mTestImage.Fill(c.first);
        DrawTestImage(mTestImage, 0, 0, c.firstColor);
        mTestImage.Fill(c.second);
        DrawTestImage(mTestImage, 0, 0, c.secondColor);
    });
    if (!drawn)
        return false;
    uint32_t first = mCapture.Pixel(0, 0);
    bool uniform = true;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            uint32_t p = mCapture.Pixel(x, y);
            uniform = uniform && p == first;
            if (Distance2(p, c.expected) > 768) {
                mFailureReason = c.failure;
                return false;
            }
        }
    if (!uniform)
        mWarning = c.notUniform;
    return true;
}

bool D3DTester::TestAlphaBlend()
{
    return RunBlendCase({platform::kBlendSrcAlpha, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
        platform::kBlendInvSrcAlpha, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", false, 0xFF0000FF, 0xFFFFFFFF,
        0x80FF0000, 0xFFFFFFFF, 0x7F007F, "Alpha blend test not uniform.", "Alpha blend Not Supported"});
}

bool D3DTester::TestAdditiveBlend()
{
    return RunBlendCase({platform::kBlendOne, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE", platform::kBlendOne,
        "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040, 0xFFFFFFFF, 0xFF404040, 0xFFFFFFFF, 0x808080,
        "Additive blend test not uniform.", "Additive blend not supported."});
}

bool D3DTester::TestAlphaAddBlend()
{
    return RunBlendCase({platform::kBlendSrcAlpha, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", platform::kBlendOne,
        "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE", false, 0xFF404040, 0xFFFFFFFF, 0x80808080, 0xFFFFFFFF, 0x808080,
        "AlphaAdd blend test not uniform.", "AlphaAdd blend not supported."});
}

bool D3DTester::TestAlphaModulate()
{
    return RunBlendCase({platform::kBlendSrcAlpha, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA",
        platform::kBlendInvSrcAlpha, "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA", true, 0xFF0000FF, 0xFFFFFFFF,
        0xFFFF0000, 0x80FFFFFF, 0x7F007F, "AlphaModulated blend test not uniform.",
        "AlphaModulated blend not supported."});
}

bool D3DTester::TestClipProblem()
{
    const bool drawn = DrawAndCapture([&] {
        BeginTestScene(platform::kBlendSrcAlpha, "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA", platform::kBlendInvSrcAlpha,
            "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA");
        mTestImage.Resize(kTextureSize, kTextureSize);
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x)
                mTestImage.SetPixel(x, y, (x & 1) ? 0xFFFFFFFF : 0xFF000000);
        DrawTestImage(mTestImage, -2, -2, 0xFFFFFFFF);
    });
    if (!drawn)
        return false;
    for (int y = 0; y < kTextureSize - 2; ++y)
        for (int x = 0; x < kTextureSize - 2; ++x) {
            uint32_t expected = (x & 1) ? 0xFFFFFF : 0x000000;
            if (Distance2(mCapture.Pixel(x, y), expected) > 768) {
                mWarning = "Clip problem detected.";
                return true;
            }
        }
    return true;
}

} // namespace Brio
