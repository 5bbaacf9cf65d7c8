// Scrambled XML from outside (a save file someone edited): unscrambled, parsed, and when
// it parses, printed and parsed once more.
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool scrambled : {true, false}) {
        TiXmlDocument document;
        if (Brio::ParseXmlDocumentBytes(bytes, document, scrambled, nullptr, "fuzz")) {
            TiXmlPrinter printer;
            printer.SetStreamPrinting();
            document.Accept(&printer);
            TiXmlDocument again;
            Brio::ParseXmlDocumentBytes(printer.Str(), again, false, nullptr, "fuzz");
            Brio::FindXmlElementByPath(&document, L"a/b/");
            Brio::CountXmlChildElements(document.RootElement(), L"item");
        }
    }
    return 0;
}
