// Any animation element: reading and asking it for cels and flips stays in bounds.
#include "libCore/controls/SprAni.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    if (size > 65536)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument doc;
    doc.Parse(text.c_str());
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
