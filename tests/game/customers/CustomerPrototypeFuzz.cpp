// Feeds arbitrary bytes to the reader of a sublevel's "Customer" element.
#include "game/customers/CustomerPrototype.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    for (const TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement()) {
        Brio::CustomerPrototype prototype;
        prototype.Load(e, false);
        Brio::CustomerPrototype strict;
        strict.Load(e, true);
    }
    return 0;
}
