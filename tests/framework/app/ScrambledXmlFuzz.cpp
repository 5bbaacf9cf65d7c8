// Scrambled XML from outside (a save file someone edited): unscrambled, parsed, and when
// it parses, printed and parsed once more. The nesting scan that guards the parser must
// never count fewer levels than the parser builds.
#include "framework/app/XmlDocument.h"
#include "tests/framework/app/XmlTreeDepth.h"
#include "platform/system/DebugOutput.h"

#include <cstdlib>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (platform::SetDebugSink([](const std::string&) {}), true);
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const int scanned = Brio::ScanXmlNesting(bytes.c_str());
    if (scanned <= Brio::kMaxXmlNesting) {
        TiXmlDocument direct;
        direct.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (Brio::TreeDepth(&direct) > scanned)
            std::abort();
    }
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
