// Sound files from outside: every decoder the library offers, fed the same bytes.
#include "platform/audio/Decoders.h"

#include <cstddef>
#include <cstdint>

using namespace platform::audio;

// Debian's libvorbisfile 1.3.7 loses a few bytes of its own when it refuses some damaged
// files at open (a plain open and clear shows it); nothing of ours is kept from them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    Pcm pcm;
    // What is held whole stays within the length bound, whatever the file claims.
    if (DecodeWhole(data, size, &pcm, &error) && pcm.Frames() > MaxWholeFrames(pcm.rate, pcm.channels))
        __builtin_trap();

    int16_t block[2048 * 2];
    std::shared_ptr<const Pcm> whole;
    if (std::unique_ptr<Source> stream = OpenStream(data, size, &whole, &error)) {
        for (int i = 0; i < 32 && stream->Read(block, 2048) > 0; ++i) {
        }
        stream->Seek(stream->Length() / 2);
        stream->Read(block, 2048);
    }
    if (std::unique_ptr<ModuleSource> module = ModuleSource::Open(data, size, 22050, &error)) {
        for (int i = 0; i < 8 && module->Read(block, 2048) > 0; ++i) {
        }
        module->SetOrderPosition(1, 0);
        module->Read(block, 2048);
    }
    return 0;
}
