// The save file of a large game (8 profiles x 10 slots x 3 locations x 10 days): building
// the document, the whole save (print, encipher, atomic write with sync and backup), and
// reading it back, against writing the same bytes with a plain write(2) and against
// parsing alone. Runs in a private folder; nothing of the user's is touched.
#include "game/progress/PlayerManager.h"
#include "framework/app/StringUtils.h"
#include "libCore/Xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using namespace Brio;

std::string PrivateFolder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/save-bench-XXXXXX";
        std::string made = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", made.c_str(), 1);
        return made;
    }();
    return folder;
}

PlayerManager& LargeGame()
{
    static PlayerManager* manager = [] {
        PrivateFolder();
        auto* m = new PlayerManager();
        m->SetMessageSink(nullptr);
        for (int p = 0; p < 8; ++p) {
            m->CreatePlayer(L"Player " + std::to_wstring(p));
            Player& player = *m->GetCurrentPlayer();
            for (int location = 1; location <= 3; ++location) {
                player.SetCurrentLocationId(location);
                for (int day = 1; day <= 10; ++day) {
                    player.SetCurrentSublevelId(day);
                    player.SetSublevelResult(location, day, 100.25f * day, 10.5f * day, day % 3 == 0, day % 4);
                    player.SetScreenEquipment({{0, L"Oven"}, {1, L"Tray"}, {2, L"Drink Machine"}});
                    player.SetScreenInterior({{L"floor", 1}, {L"walls", 2}});
                    player.SetShopExpences(12.5f, 3);
                    player.AddBoughtRecipe(L"recipe" + std::to_wstring(day));
                    player.SetBuyedComponents({L"cream", L"sugar", L"berry"}, -1, -1);
                }
            }
            player.SetOpenedTrophies({1, 2, 3, 4, 5});
            player.AddTutorial(L"first_steps");
            for (int slot = 0; slot < 10; ++slot)
                player.StoreToSlot(slot);
        }
        return m;
    }();
    return *manager;
}

std::string SaveFile() { return WStringToString(LargeGame().GetSaveFilePath()); }

void BM_BuildDocument(benchmark::State& state)
{
    PlayerManager& game = LargeGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.BuildDocument());
}
BENCHMARK(BM_BuildDocument)->Unit(benchmark::kMillisecond);

void BM_SaveGame(benchmark::State& state)
{
    PlayerManager& game = LargeGame();
    for (auto _ : state)
        if (!game.SaveGame())
            state.SkipWithError("save failed");
    std::ifstream in(SaveFile(), std::ios::binary);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::string(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()).size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

// The reference: the same bytes through one write(2), with and without fsync.
void PlainWrite(benchmark::State& state, bool sync)
{
    LargeGame().SaveGame();
    std::ifstream in(SaveFile(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string path = PrivateFolder() + "/plain.bin";
    for (auto _ : state) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        if (sync)
            fsync(fd);
        close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
void BM_PlainWrite(benchmark::State& state) { PlainWrite(state, false); }
void BM_PlainWriteSynced(benchmark::State& state) { PlainWrite(state, true); }
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state)
{
    PlayerManager& game = LargeGame();
    game.SaveGame();
    PlayerManager reader;
    for (auto _ : state)
        if (!reader.LoadGame())
            state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

// The reference for reading: deciphering and parsing alone, without building profiles.
void BM_ParseOnly(benchmark::State& state)
{
    LargeGame().SaveGame();
    std::wstring path = StringToWString(SaveFile());
    for (auto _ : state) {
        TiXmlDocument document;
        if (!LoadXmlDocument(path, document, true))
            state.SkipWithError("parse failed");
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
