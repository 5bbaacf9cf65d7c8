// The save file through the real load and save: arbitrary bytes (as they are, and
// enciphered as the game writes them) are put where the save belongs, with and without
// a good backup beside them; the player manager loads, a baker is made when none came
// back, and the game saves twice. Afterwards the bytes are still on disk, unless the
// game read them exactly: what it wrote holds the same document.

#include "framework/app/PakKeystream.h"
#include "framework/app/StringUtils.h"
#include "game/progress/HSDB.h"
#include "game/progress/PlayerManager.h"
#include "libCore/Xml/XmlDocument.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Brio;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// As the game enciphers: from the keystream table it keeps, not stepped anew each time.
std::string Enciphered(std::string bytes)
{
    uint32_t state[4];
    GetCipherState(state);
    PakKeystreamCursor cursor;
    PakKeystreamTableFor(state)->Apply(reinterpret_cast<const uint8_t*>(bytes.data()),
        reinterpret_cast<uint8_t*>(&bytes[0]), bytes.size(), 0, &cursor);
    return bytes;
}

std::string Printed(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

SaveSettings Settings()
{
    SaveSettings settings;
    settings.savePath = L"\\Fuzz Saves\\";
    return settings;
}

std::string gGoodBackup;

void Run(const std::string& bytes, bool withBackup)
{
    PlayerManager game;
    game.SetSaveSettings(Settings());
    game.SetMessageSink(nullptr);
    const fs::path file = WStringToString(game.GetSaveFilePath());
    const fs::path folder = file.parent_path();
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    Write(file, bytes);
    if (withBackup)
        Write(fs::path(file.string() + ".bak"), gGoodBackup);
    GetHSDB()->ClearLocalTables();

    game.LoadGame();
    const std::string afterLoad = Printed(*game.BuildDocument());
    if (game.HasNoPlayers())
        game.CreatePlayer(L"Fuzz");
    game.SaveGame();
    game.SaveGame();

    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && Read(entry.path()) == bytes)
            return; // kept
    // Gone from the disk: only a file read exactly may be replaced.
    TiXmlDocument original;
    if (!ParseXmlDocumentBytes(bytes, original, true) || !original.RootElement())
        abort();
    original.RootElement()->RemoveAttribute("checksum");
    if (Printed(original) != afterLoad)
        abort();
}

// Every input is saved twice, and every save is flushed to the disk: on a disk that is
// most of an input's time. A folder in memory flushes at once.
fs::path ScratchRoot()
{
    std::error_code error;
    const fs::path memory = "/dev/shm";
    if (fs::is_directory(memory, error) && access(memory.c_str(), W_OK | X_OK) == 0)
        return memory;
    return fs::temp_directory_path();
}

// Once, before the first input (the corpus driver of the ordinary build has no
// initialisation hook).
void Prepare()
{
    static std::string home = (ScratchRoot() / ("save-file-fuzz-" + std::to_string(getpid()))).string();
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::atexit([] {
        std::error_code error;
        fs::remove_all(home, error);
    });
    // A good save to fall back to: one baker with a day played.
    PlayerManager good;
    good.SetSaveSettings(Settings());
    good.SetMessageSink(nullptr);
    good.CreatePlayer(L"Backup");
    good.SetSublevelResult(1, 1, 12.5f, 3, false, 0);
    good.SaveGame();
    gGoodBackup = Read(WStringToString(good.GetSaveFilePath()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The input is the save's text, enciphered as the game writes it (any file at all is
    // the enciphering of some text, so no file is out of reach). Whether a good backup
    // lies beside it is the input's own choice, its length's parity: each input is one
    // load and two saves.
    Run(Enciphered(bytes), size % 2 == 0);
    return 0;
}
