// Any strings file: it reads into entries or fails, and lookups stay sound.
#include "libCore/TextManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    Brio::TextEntries entries;
    if (!TextManager::ReadTextsBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xml", entries))
        return 0;
    TextManager texts;
    texts.Store(entries);
    for (const auto& entry : entries)
        texts.GetText(entry.first);
    return 0;
}
