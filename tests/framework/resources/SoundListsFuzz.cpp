// Fuzz target: sound description files of any bytes read by the sound manager as the
// resource manager hands them over while the game loads. Every file an alias keeps must
// stay a relative path inside the data folder, and taking the file's aliases out again
// leaves the table as empty as it was.
#include "framework/resources/CSoundManager.h"
#include "platform/system/DebugOutput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/framework/resources/FuzzInputFile.h"

namespace {

class FuzzSounds : public Brio::CSoundManager
{
public:
    const AliasTable& Aliases() const { return mAliases; }
    void Clear() { mAliases.clear(); }
};

bool InsideData(const std::string& file)
{
    if (file.empty() || file[0] == '/' || file[0] == '\\' || (file.size() > 1 && file[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = file.size();
        if (file.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    static FuzzSounds sounds; // one manager: it registers its commands once
    sounds.Clear();
    FuzzInputFile input("brio_sound_lists_fuzz_", data, size);
    sounds.LoadSoundLists(input.Path());
    for (const auto& [alias, entries] : sounds.Aliases()) {
        if (alias.empty() || entries.empty())
            std::abort();
        for (const Brio::SoundInfo& entry : entries)
            if (entry.mName != alias || !InsideData(entry.mFile) || entry.mId != -1)
                std::abort();
        // Without a music interface nothing can start, whatever the alias holds.
        if (sounds.PlaySound(alias, false) != -1 || sounds.IsSoundPlaying(alias))
            std::abort();
    }
    sounds.UnloadSoundLists(input.Path());
    if (!sounds.Aliases().empty())
        std::abort();
    return 0;
}
