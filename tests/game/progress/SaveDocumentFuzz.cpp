// The save document reader on arbitrary bytes, read plain and deciphered, then written
// again: no crash, and a document that loads writes out what reads back the same.

#include "game/progress/PlayerManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Brio;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool encipher : {false, true}) {
        TiXmlDocument document;
        if (!ParseXmlDocumentBytes(bytes, document, encipher))
            continue;
        PlayerManager first;
        first.SetMessageSink(nullptr);
        if (!first.ReadDocumentContent(document))
            continue;
        TiXmlPrinter once;
        first.BuildDocument()->Accept(&once);
        TiXmlDocument again;
        if (!ParseXmlDocumentBytes(once.Str(), again))
            abort(); // what the writer writes must always parse
        PlayerManager second;
        second.ReadDocumentContent(again);
        TiXmlPrinter twice;
        second.BuildDocument()->Accept(&twice);
        if (once.Str() != twice.Str())
            abort();
    }
    return 0;
}
