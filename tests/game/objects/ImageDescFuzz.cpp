// Fuzz target: the image description readers on any document text.
#include "game/objects/ImageObjectDesc.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    const TiXmlElement* root = document.RootElement();
    (void)Brio::ReadImageObjectDescList(root, "", true);
    int layer = 0;
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
        (void)Brio::ReadImageObjectGroup(e, "", &layer);
    return 0;
}
