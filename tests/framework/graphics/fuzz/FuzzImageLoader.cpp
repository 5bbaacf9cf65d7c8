// One image decoder on arbitrary bytes: it must fail cleanly or yield a picture
// whose pixels are all there, never read or write outside its buffers.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/graphics/ImageLib.h"
#include "platform/system/DebugOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    Brio::ImageLib::MemorySource source(data, size);
    auto image = std::make_unique<Brio::ImageLib::Image>();
#if defined(BRIO_FUZZ_FORMAT_tga)
    bool ok = Brio::ImageLib::DecodeTGA(source, *image);
#elif defined(BRIO_FUZZ_FORMAT_png)
    bool ok = Brio::ImageLib::DecodePNG(source, *image);
#elif defined(BRIO_FUZZ_FORMAT_jpeg)
    bool ok = Brio::ImageLib::DecodeJPEG(source, *image);
#elif defined(BRIO_FUZZ_FORMAT_gif)
    bool ok = Brio::ImageLib::DecodeGIF(source, *image);
#else
    bool ok = Brio::ImageLib::DecodeJ2K(source, *image);
#endif
    if (ok) {
        // Touch every pixel and the guard word so that a short buffer shows.
        size_t n = static_cast<size_t>(image->mWidth) * static_cast<size_t>(image->mHeight);
        uint32_t sum = 0;
        for (size_t i = 0; i <= n; ++i)
            sum += image->mBits[i];
        if (image->mBits[n] != Brio::ImageLib::kGuardWord)
            __builtin_trap();
        (void)sum;
    }
    // The picture budget holds exactly what the picture holds, and gets it back.
    if (Brio::ImageLib::PictureBytesHeld() != (ok ? int64_t(image->mWidth) * image->mHeight * 4 : 0))
        __builtin_trap();
    image.reset();
    if (Brio::ImageLib::PictureBytesHeld() != 0)
        __builtin_trap();
    return 0;
}
