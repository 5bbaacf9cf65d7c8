// Any animation element: reading and asking it for cels and flips stays in bounds.
#include "libCore/controls/SprAni.h"

#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument doc;
    Brio::ParseXmlDocumentBytes(text, doc); // as the game reads its files: nesting bounded
    SprAni ani;
    ReadSpriteAnimation(doc.RootElement(), &ani);
    for (int t = -5; t < 200; t += 7) {
        ani.GetCel(t);
        ani.GetFlip(t);
    }
    ani.GetCel(ani.mTotalAnimTime);
    ani.GetFlip(ani.mTotalAnimTime);
    return 0;
}
