// Runs arbitrary text as a font description: every command of the language with
// whatever parameters the input gives, then measures and draws with the result.
#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/fonts/FontData.h"
#include "framework/graphics/fonts/FontHost.h"
#include "framework/graphics/fonts/ImageFont.h"
#include "platform/system/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every image name gives the same small strip; errors are neither shown nor logged.
class FuzzHost : public Brio::FontHost
{
public:
    FuzzHost()
    {
        std::vector<uint32_t> bits(24 * 8, 0xC0FFFFFFu);
        strip->SetBits(bits.data(), 24, 8);
    }
    std::shared_ptr<Brio::Image> GetSharedImage(const std::string&, bool* created) override
    {
        *created = false;
        return strip;
    }
    bool CanShowErrors() const override { return false; }

    std::shared_ptr<Brio::MemoryImage> strip = std::make_shared<Brio::MemoryImage>();
};

void KeepReferenced(void* p) { asm volatile("" : : "g"(p) : "memory"); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        platform::SetDebugSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static FuzzHost host;
    // Memory images look at the application through a pointer; naming it here links its
    // type in before them (clang's vptr checks need it).
    KeepReferenced(&Brio::gBrioAppBase);

    Brio::ImageFont font(nullptr, std::string());
    auto description = std::make_shared<Brio::FontData>();
    description->mApp = &host;
    description->mInitialized =
        description->LoadDescriptorText(std::string(reinterpret_cast<const char*>(data), size));
    font.mFontData = description;
    font.mPointSize = description->mDefaultPointSize;
    font.AddTag("shadow");
    font.SetScale(size % 3 == 0 ? 1.0 : 1.5);
    font.Prepare();

    std::wstring text;
    for (size_t i = 0; i < size && i < 64; ++i)
        text += static_cast<wchar_t>(data[i]);
    font.StringWidth(text);
    Brio::MemoryImage target;
    target.Create(64, 32);
    Brio::Graphics g(&target);
    font.DrawString(&g, 2, 20, text, Brio::Color(200, 100, 50, 255), Brio::Rect(0, 0, 64, 32));
    return 0;
}
