// Fuzz target: the check mark's file reader on any document text.
#include "game/objects/Check.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument document;
    if (!Brio::ParseXmlDocumentBytes(std::string(reinterpret_cast<const char*>(data), size), document))
        return 0;
    Brio::Check check;
    check.ReadDocument(document.RootElement(), L"Check.xml");
    return 0;
}
