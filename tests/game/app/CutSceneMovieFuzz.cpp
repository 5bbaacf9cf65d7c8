// Fuzz target: movie files of any bytes, read by the cut-scene screen as a chain
// "CutScene,Fuzz,movie,MainMenu" reads its movie: the file under
// "Data/Resources/Movies/Fuzz/", its length, its objects put into the cinema layer of the
// demo's cut-scene frame, then played for a while without a window. A movie that loads
// has its layer, and its length is always positive.
#include "game/app/screens/CutScene.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string gFrame; // the demo's cut-scene screen file

bool Prepare()
{
    platform::SetDebugSink([](const std::string&) {});
    TiXmlDocument frame;
    if (!Brio::LoadXmlDocumentNarrow(BRIO_SOURCE_DIR "/data/Resources/Screens/CutScene/CutScene.xml", frame) ||
        !frame.RootElement())
        std::abort();
    TiXmlPrinter printer;
    frame.Accept(&printer);
    gFrame = printer.Str();
    // The movie is read from the working folder, as the game reads its data folder.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("cut-scene-movie-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(work / "Data/Resources/Movies/Fuzz");
    std::filesystem::current_path(work);
    static const std::string folder = work.string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = Prepare();
    (void)ready;
    if (std::FILE* file = std::fopen("Data/Resources/Movies/Fuzz/movie.xml", "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    Brio::CutScene scene;
    scene.parameters = {L"CutScene", L"Fuzz", L"movie", L"MainMenu"};
    if (!scene.LoadScreenResources(std::string()))
        return 0;
    if (scene.GetLength() <= 0 || scene.GetNext() != L"MainMenu")
        std::abort();
    TiXmlDocument frame;
    frame.Parse(gFrame.c_str());
    if (!scene.LoadFromXml(frame.RootElement()))
        return 0;
    if (!scene.GetLayer(L"Movie"))
        std::abort();
    for (int i = 0; i < 120 && !scene.IsFinished(); ++i)
        scene.Update();
    return 0;
}
