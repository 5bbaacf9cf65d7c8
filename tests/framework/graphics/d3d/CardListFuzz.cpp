// A card list's text on arbitrary bytes: every entry is a non-empty, lower-case piece of
// one line of at most 4000 characters, trimmed, and there are never more entries than
// lines.

#include "framework/graphics/d3d/D3DTester.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> entries = Brio::ParseCardList(text);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entries.size() > lines)
        std::abort();
    for (const std::string& entry : entries) {
        if (entry.empty() || entry.size() > 4000 || entry.find('\n') != std::string::npos)
            std::abort();
        if (std::isspace(static_cast<unsigned char>(entry.front())) ||
            std::isspace(static_cast<unsigned char>(entry.back())))
            std::abort();
        for (char c : entry)
            if (std::isupper(static_cast<unsigned char>(c)))
                std::abort();
        if (lower.find(entry) == std::string::npos)
            std::abort();
    }
    return 0;
}
