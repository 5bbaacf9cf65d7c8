// Fuzz target: the framework XML reader on any bytes, read to the end or the first failure.
#include "framework/resources/XMLParser.h"

#include <cstdint>

#include "tests/framework/resources/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInputFile input("brio_xml_fuzz_", data, size);
    Brio::XMLParser parser;
    if (!parser.OpenFile(input.Path()))
        return 0;
    Brio::XMLElement element;
    while (parser.ReadXmlElement(&element)) {
    }
    (void)parser.GetErrorText();
    return 0;
}
