// A trophy catalogue on arbitrary bytes: read, every trophy looked up by its name and
// its announcement formats filled. No crash, no hang.

#include "game/progress/CommandFormat.h"
#include "game/progress/TrophyManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    TrophyManager& trophies = *GetTrophyManager();
    trophies.ReadCatalogue(document, "fuzz");
    for (const auto& entry : trophies.GetCatalogue()) {
        (void)trophies.FindTrophyIdByName(entry.second->awarded_for);
        (void)FormatCommandText(entry.second->showFormat, L"ShowTrophy1");
        (void)FormatCommandText(entry.second->hideFormat, L"ShowTrophy1");
    }
    trophies.Clear();
    return 0;
}
