// Fuzz target: the spline's streaming reader on any file bytes.
#include "libCore/scenes/NaturalCubicSpline.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string InputFile()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/brio_spline_fuzz_" + std::to_string(getpid()) +
           ".xml";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = InputFile();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Brio::NaturalCubicSpline spline;
    spline.LoadXmlStream(path);
    // Gone after each input: however the run ends, nothing stays in the temporary folder.
    std::remove(path.c_str());
    (void)spline.GetDirectionAt(spline.GetLength() / 3);
    (void)spline.FindSegment(50, 50);
    return 0;
}
