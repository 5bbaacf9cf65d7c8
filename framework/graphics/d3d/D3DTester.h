#pragma once
// Decides whether the graphics card can be trusted with 3D drawing: it identifies
// the card, checks its memory against what the game needs, looks the card up in the
// two card lists, and draws five small blended scenes whose pixels it reads back.
// The verdict is a failure reason (3D is not used) and a warning (3D is not turned
// on by itself), cached in the settings per card so that the scenes are drawn only
// when something changed.

#include "framework/graphics/d3d/D3DTestImage.h"
#include "platform/d3d/RenderDevice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
class SettingsStore;
}

namespace Brio {

// The entries of a card list's text: one a line (up to 4000 characters of it), white
// space around it removed, lower-cased; empty lines left out.
std::vector<std::string> ParseCardList(const std::string& text);

class D3DTester
{
public:
    class TestException : public std::exception
    {
    public:
        explicit TestException(std::string message) : mMessage(std::move(message)) {}
        const char* what() const noexcept override { return mMessage.c_str(); }
        const std::string& Message() const { return mMessage; }

    private:
        std::string mMessage;
    };

    D3DTester();
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    // Where the verdict is cached: the store and the key "SOFTWARE\<registry key>\Test3D"
    // (CacheKeyFor). Without a store nothing is cached.
    void SetCache(platform::SettingsStore* store, const std::string& keyPath);
    static std::string CacheKeyFor(const std::string& registryKey);
    // The folder that holds the card lists; the current folder when empty.
    void SetCardListFolder(const std::string& folder) { mCardListFolder = folder; }

    // Runs the whole test on the device (borrowed for the run; null when none could
    // be made) and leaves the verdict in the fields below.
    void RunDisplayTest(platform::RenderDevice* device);
    // The checks before the scenes; true when the scenes are to be drawn.
    bool TestDirect3D(platform::RenderDevice* device);
    // The scenes, in the order they run. False sets the failure reason.
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulate();
    bool TestClipProblem();

    bool ReadCachedResults();
    void WriteCachedResults();
    bool IsSupportedVideoCard(const std::string& description);
    // Named by the list of cards that pass ("vhw.dat") and not by the list of cards
    // that fail ("vhwb.dat").
    bool IsListedAsPassing(const std::string& description);
    enum class CardListing { Failing, Passing, Unlisted, NoPassingList };
    CardListing FindInCardLists(const std::string& description) const;
    void Cleanup();

    // The verdict and what it was made from.
    uint8_t mDisplayGUID[16] = {};
    std::string mDriverName;
    std::string mDeviceDescription;
    std::string mFailureReason;
    std::string mWarning;
    uint32_t mMinVidMemory = 0;         // megabytes
    uint32_t mRecommendedVidMemory = 0; // megabytes
    bool mResultsToWrite = false;
    bool mIsNewResult = false; // the verdict is not from a complete cached record
    uint32_t mDriverYear = 0;
    bool mUse8888 = true; // the test textures' format: A8R8G8B8, else A4R4G4B4

protected:
    struct BlendCase;
    bool RunBlendCase(const BlendCase& c);
    void BeginTestScene(uint32_t srcBlend, const char* srcLabel, uint32_t destBlend, const char* destLabel);
    void DrawTestImage(const D3DTestImage& image, int x, int y, uint32_t color);
    void ReadBack();
    // Draws one test scene and reads the frame back into mCapture; false, with the
    // reason kept for the failure report, when a step of it failed.
    bool DrawAndCapture(const std::function<void()>& draw);
    void Check(platform::DeviceResult result, const std::string& label);
    // The scenes need what TestDirect3D made.
    void CheckReady();

    platform::RenderDevice* mDevice = nullptr;
    std::unique_ptr<platform::RenderTarget> mRenderSurface;
    std::unique_ptr<platform::Texture> mTexture1;
    std::unique_ptr<platform::Texture> mTexture2;
    platform::SettingsStore* mCacheStore = nullptr;
    std::string mCacheKey;
    bool mCacheOpen = false;
    D3DTestImage mCapture;
    D3DTestImage mTestImage;
    std::string mCardListFolder;
};

} // namespace Brio
