// A day file and a level definition on arbitrary bytes: no crash, no hang.

#include "game/progress/LevelManager.h"
#include "game/progress/Sublevel.h"
#include "libCore/Xml/XmlDocument.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Sublevel day;
    std::string error;
    if (day.Parse(document.RootElement(), &error)) {
        (void)day.GetBrokenEquipment().size();
        (void)day.GetMovieIntro().movie.size();
    }
    return 0;
}
