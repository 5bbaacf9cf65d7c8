// The demo's "Bakery" play screen with its real pictures: the heroine walking the
// counter from end to end, four seats kept full by the walking-mode customer manager
// (the mean number seated is reported) and 100 particle systems of about 50 live
// particles each; one 10 ms update (screen, customer manager and command queue), with
// its 99th and 99.9th percentiles and the slowest one seen, and one software draw of
// the screen's objects and particles into a 1024 x 768 frame, beside the same screen
// with the particles off.
#include "screen_bench_guests.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentManager.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/objects/ImageSource.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Bakery.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "particles/zelParticleManager.h"
#include "tests/game/screen/RecordingWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace Brio;

// The pictures the demo's manifests name, decoded from data/ on first use.
class DataImages : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        const std::string key = WStringToString(id);
        auto cached = cache.find(key);
        if (cached != cache.end())
            return cached->second;
        SharedImageRef& slot = cache[key];
        auto entry = entries.find(key);
        if (entry == entries.end())
            return slot;
        std::unique_ptr<ImageLib::Image> decoded = ImageLib::GetImage(entry->second.path);
        if (!decoded)
            return slot;
        auto image = std::make_shared<MemoryImage>();
        image->SetBits(decoded->GetBits(), decoded->GetWidth(), decoded->GetHeight(), true);
        image->mNumRows = entry->second.rows;
        image->mNumCols = entry->second.cols;
        slot = image;
        return slot;
    }
    void Read(const std::string& manifest)
    {
        std::ifstream in(manifest);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::regex tagRe(R"re(<(SetDefaults|Image)\s[^>]*>)re");
        const std::regex idRe(R"re(\bid="([^"]*)")re"), pathRe(R"re(\bpath="([^"]*)")re");
        const std::regex prefixRe(R"re(idprefix="([^"]*)")re");
        const std::regex rowsRe(R"re(\brows="([0-9]+)")re"), colsRe(R"re(\bcols="([0-9]+)")re");
        std::string prefix, folder;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tagRe); it != std::sregex_iterator(); ++it) {
            const std::string tag = (*it)[0].str();
            std::smatch m;
            if ((*it)[1] == "SetDefaults") {
                prefix = std::regex_search(tag, m, prefixRe) ? m[1].str() : "";
                folder = std::regex_search(tag, m, pathRe) ? m[1].str() : "";
                continue;
            }
            if (!std::regex_search(tag, m, idRe))
                continue;
            Entry entry;
            const std::string id = prefix + m[1].str();
            if (std::regex_search(tag, m, pathRe))
                entry.path = folder + "/" + m[1].str();
            for (char& c : entry.path)
                if (c == '\\')
                    c = '/';
            entry.rows = std::regex_search(tag, m, rowsRe) ? std::stoi(m[1].str()) : 1;
            entry.cols = std::regex_search(tag, m, colsRe) ? std::stoi(m[1].str()) : 1;
            entries[id] = entry;
        }
    }
    size_t Decoded() const
    {
        size_t n = 0;
        for (const auto& [id, image] : cache)
            n += image != nullptr;
        return n;
    }

private:
    struct Entry
    {
        std::string path;
        int rows = 1, cols = 1;
    };
    std::map<std::string, Entry> entries;
    std::map<std::string, SharedImageRef> cache;
};

struct PlayScreen : Bakery
{
    void Open() { introStarted = true; }
};

// The day: everything loaded once for all the cases below.
class Day : public guests::Scene
{
public:
    Day()
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
        for (const char* manifest : {"data/Properties/resources.xml", "data/Resources/Interior/Bakery/resources.xml",
                 "data/Resources/Screens/Bakery/resources.xml", "data/Resources/Character/Mira/resources.xml",
                 "data/Resources/Character/Mira/Shoes1/resources.xml", "data/Resources/Customers/CustomerResources.xml"})
            images.Read(manifest);
        SetScreenWorld(&world);
        GetEquipmentManager().SetImageSource(&images);
        GetFoodManager()->SetImageSource(&images);
        GetFoodManager()->LoadFoodDefinitions(L"data/Resources/Food/FoodDefinition.xml");
        GetProductManager()->LoadProducts(L"Data/Resources/Products/Bakery/", {}, images);
        GetCharacterManager().GetHeroine()->SetImageSource(&images);
        GetLevelManager()->LoadLevels();
        GetLevelManager()->SetCurrentLevelAndSublevel(1, 1);
        PlayerManager& players = *GetPlayerManager();
        players.CreatePlayer(L"Bench");
        players.SelectPlayerByName(L"Bench");
        players.SetCurrentLocationId(1);
        players.SetCurrentSublevelId(1);

        screen = std::make_unique<PlayScreen>();
        TPSGameScreen& play = *screen;
        play.SetImageSource(&images);
        loaded = play.LoadFromFile(SceneFilePath(L"Bakery")) && play.LoadScreenResources("");
        play.SelectCurrentLocation();
        play.InitScreen();
        loaded = loaded && !play.IsDayRefused();
        screen->Open();

        guests::Start(*this, images);
        auto sprite = std::make_shared<ParticleSprite>(images.GetImageResource(L"IMAGE_PARTICLE_GLOW"));
        ParticleParams p;
        p.mImageId = "IMAGE_PARTICLE_GLOW";
        p.mSeed = 7;
        p.mEmitRate = 50.0f;
        p.mLifeMin = p.mLifeMax = 1.0f;
        p.mSpeedMin = 10.0f;
        p.mSpeedMax = 40.0f;
        p.mSizeStart = 12.0f;
        p.mSizeEnd = 4.0f;
        p.mAreaX = p.mAreaY = 10.0f;
        particleTemplate = std::make_unique<Zel::zelParticleSystem>(p, sprite);
        // Seated guests and settled particles before anything is measured.
        SetParticles(true);
        for (int i = 0; i < 600; ++i)
            Step();
    }
    ~Day() override
    {
        guests::Stop();
        GetCharacterManager().StopAll();
        screen.reset();
        GetCharacterManager().GetHeroine()->SetImageSource(nullptr);
        GetEquipmentManager().ReleaseAll();
        GetEquipmentManager().ClearInfos();
        GetEquipmentManager().SetImageSource(nullptr);
        GetFoodManager()->ClearFoods();
        GetFoodManager()->SetImageSource(nullptr);
        GetProductManager()->Clear();
        GetPlayerManager()->DeletePlayer(L"Bench");
        SetScreenWorld(nullptr);
        std::filesystem::current_path(previous);
    }

    void Add(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        screen->RemoveSharedObjectFromScene(object);
        screen->AddObjectToScene(object, layer);
    }
    bool Remove(ImageObject* object) override { return screen->RemoveObjectFromScene(object); }

    void SetParticles(bool on)
    {
        Zel::zelParticleManager* particles = screen->GetParticleManager();
        particles->Clear();
        systems.clear();
        if (on)
            for (int i = 0; i < Zel::zelParticleManager::kMaxSystems; ++i)
                systems.push_back(
                    particles->SpawnAt(particleTemplate.get(), float(60 + (i % 10) * 95), float(60 + (i / 10) * 68)));
        for (int i = 0; i < 120; ++i)
            particles->Update(0.01f);
    }

    // One 10 ms step as the game runs it; the heroine turns at either end of the counter.
    void Step()
    {
        const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
        if (!heroine->IsMoving()) {
            toRight = !toRight;
            heroine->WalkTo(toRight ? 700 : 120, 520);
        }
        screen->Update();
        seatedSum += guests::Update();
        ++steps;
        GetCommandListener().Update();
    }

    DataImages images;
    RecordingWorld world;
    std::unique_ptr<PlayScreen> screen;
    std::unique_ptr<Zel::zelParticleSystem> particleTemplate;
    std::vector<Zel::zelParticleHandle> systems;
    std::filesystem::path previous;
    bool loaded = false, toRight = false;
    // Customers seated, summed over the steps since the last case began.
    long long seatedSum = 0, steps = 0;
};

Day& TheDay()
{
    static Day day;
    return day;
}

void Report(benchmark::State& state, Day& day)
{
    state.counters["customers"] = day.steps ? static_cast<double>(day.seatedSum) / static_cast<double>(day.steps) : 0.0;
    state.counters["particle_systems"] = day.screen->GetParticleManager()->GetSystemCount();
    int live = 0;
    for (const auto& handle : day.systems)
        if (auto system = handle.lock())
            live += system->GetParticleCount();
    state.counters["particles"] = live;
    state.counters["scene_objects"] = static_cast<double>(day.screen->GetSceneObjects().GetCount());
    state.counters["pictures"] = static_cast<double>(day.images.Decoded());
    if (!day.loaded)
        state.SkipWithError("the demo Bakery screen did not load");
}

void BM_PlayScreenUpdate(benchmark::State& state)
{
    Day& day = TheDay();
    day.SetParticles(state.range(0) != 0);
    day.seatedSum = day.steps = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        day.Step();
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p99_us"] = times[times.size() * 99 / 100];
        state.counters["p99.9_us"] = times[times.size() * 999 / 1000];
        state.counters["slowest_us"] = times.back();
    }
    Report(state, day);
}
BENCHMARK(BM_PlayScreenUpdate)->ArgName("particles")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_PlayScreenSoftwareDraw(benchmark::State& state)
{
    Day& day = TheDay();
    day.SetParticles(state.range(0) != 0);
    day.seatedSum = day.steps = 0;
    MemoryImage frame;
    frame.Create(1024, 768);
    for (auto _ : state) {
        state.PauseTiming(); // a draw follows the update of its frame
        day.Step();
        state.ResumeTiming();
        Graphics g(&frame);
        day.screen->Draw(&g);
        benchmark::DoNotOptimize(frame.GetBits());
    }
    Report(state, day);
}
BENCHMARK(BM_PlayScreenSoftwareDraw)->ArgName("particles")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
