#pragma once
// Shared by the font tests: a host that hands out test images and records the errors
// it is asked to show, and description files written to the test's private folder.

#include "framework/app/PathUtils.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/FontHost.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class TestHost : public FontHost
{
public:
    std::shared_ptr<Image> GetSharedImage(const std::string& path, bool* created) override
    {
        requested.push_back(path);
        *created = false;
        auto it = images.find(ExtractFileName(path));
        return it == images.end() ? nullptr : it->second;
    }
    void PopupFatalError(const std::string& text) override { shown.push_back(text); }
    bool CanShowErrors() const override { return !headless; }

    std::map<std::string, std::shared_ptr<Image>> images; // by file name
    std::vector<std::string> requested;
    std::vector<std::string> shown;
    bool headless = false;
};

// Debug output goes here while the test runs, not to the terminal.
class CapturedLog
{
public:
    CapturedLog() { mOld = platform::SetDebugSink([this](const std::string& line) { lines.push_back(line); }); }
    ~CapturedLog() { platform::SetDebugSink(mOld); }
    std::vector<std::string> lines;

private:
    platform::DebugSink mOld;
};

// Pixels equal but for the rounding of a tinted blit (a channel off by at most 2).
inline testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (a - e > 2 || e - a > 2)
            return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return testing::AssertionSuccess();
}

inline std::string TestFile(const std::string& name, const std::string& text)
{
    const std::string path = std::string(std::getenv("BRIO_TEST_ROOT")) + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// An opaque white picture, or one colour per pixel column run as given.
inline std::shared_ptr<MemoryImage> SolidImage(int width, int height, uint32_t pixel = 0xFFFFFFFF)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(width * height), pixel);
    image->SetBits(bits.data(), width, height);
    return image;
}

} // namespace Brio
