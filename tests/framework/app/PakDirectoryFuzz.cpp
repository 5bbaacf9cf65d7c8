// Archives from outside: the directory reader must refuse anything that does not fit the
// file, and every entry it accepts must lie inside it.
#include "framework/app/PakInterface.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto table = [] {
        uint32_t state[4];
        Brio::DefaultCipherState(state);
        return Brio::PakKeystreamTableFor(state);
    }();
    std::vector<Brio::PakDirectoryEntry> entries;
    std::string error;
    if (Brio::ParsePakDirectory(data, size, *table, &entries, &error)) {
        std::vector<uint8_t> plain;
        for (const Brio::PakDirectoryEntry& entry : entries) {
            if (entry.start > size || size - entry.start < entry.size)
                std::abort();
            plain.resize(entry.size);
            table->Apply(data + entry.start, plain.data(), entry.size, 0, nullptr);
            Brio::PakInterface::NormalizePakPath(entry.name);
        }
    } else if (error.empty()) {
        std::abort();
    }
    // The same bytes as a name the data asks for.
    Brio::PakInterface::NormalizePakPath(std::string(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096));
    return 0;
}
