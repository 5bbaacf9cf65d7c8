// Fuzz target: the framework XML reader on any bytes, read to the end or the first failure.
#include "framework/resources/XMLParser.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

std::string InputFile()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/brio_xml_fuzz_" + std::to_string(getpid()) + ".xml";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputFile();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Brio::XMLParser parser;
    if (!parser.OpenFile(path))
        return 0;
    Brio::XMLElement element;
    while (parser.ReadXmlElement(&element)) {
    }
    (void)parser.GetErrorText();
    return 0;
}
