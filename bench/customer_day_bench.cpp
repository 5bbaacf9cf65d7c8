// A seeded headless day of 100 customers on six seats: the per-update time of the
// customer manager together with the scene update of its customers, bubbles, piles
// and boxes, beside the bare SceneObjectList update of the same objects in the same
// steps (median and p99); and the worst update that removes or seats a customer, with
// and without the purge of the customer images that every removal asks for. A second
// case plays the demo day of thirty guests that carry all 26 behaviours, beside the
// same guests without their behaviours (median and p99 per update).
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Box.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/customers/behaviours/UniqueDataRegistry.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/objects/ImageSource.h"
#include "game/objects/SceneObjectList.h"

#include <tinyxml.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

namespace {

using namespace Brio;
using Clock = std::chrono::steady_clock;

// Decoded pictures, dropped by a purge and made again on the next request, as the
// resource manager reloads a purged group.
class Images : public ImageSource
{
public:
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto& slot = cache[id];
        if (!slot) {
            auto image = std::make_shared<MemoryImage>();
            std::vector<uint32_t> bits(64 * 128, 0xFF3060C0u);
            image->SetBits(bits.data(), 64, 128, true);
            slot = image;
        }
        return slot;
    }
    std::map<std::wstring, std::shared_ptr<MemoryImage>> cache;
};

class Scene : public CustomerSceneHost
{
public:
    bool HasActiveScreen() override { return true; }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override
    {
        if (scene.Contains(object))
            scene.Remove(object);
        scene.Add(object, layer);
    }
    bool RemoveFromActiveScene(ImageObject* object) override { return scene.RemoveByPointer(object); }
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring&) override { return spots; }
    bool IsTutorialActive() override { return false; }
    UpgradeTable GetUpgrades() override { return {}; }
    void PurgeGroupImages(const std::wstring&) override
    {
        if (purge)
            images->cache.clear();
    }
    SceneObjectList scene;
    std::vector<WorkSpot> spots;
    Images* images = nullptr;
    bool purge = true;
};

class Sublevel : public CustomerSublevelHost
{
public:
    const SublevelCustomers* GetCurrentSublevel() override { return &customers; }
    SublevelCustomers customers;
};

// Carries out the heroine's requests at once.
class Heroine : public CommandHandler
{
public:
    Heroine() { GetCommandListener().RegisterCommand(L"mira_command", this); }
    ~Heroine() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring& name, const std::wstring& args) override
    {
        const CommandArgs call(name, args);
        CustomerManager* manager = GetCustomerManager();
        auto customer = manager ? std::dynamic_pointer_cast<TPSCustomer>(manager->FindCustomerById(call.GetArgInt(2)))
                                : nullptr;
        if (!customer || call.GetArg(0) != L"customer")
            return;
        if (call.GetArg(1) == L"want_menu") {
            customer->GiveMenu();
        } else if (call.GetArg(1) == L"get") {
            auto items = customer->GetOrderItems();
            if (!items.empty() && items.front())
                customer->Treat(std::make_shared<BakeryProduct>(*items.front()));
        } else {
            customer->Customer::TakeMoney();
        }
    }
};

// Six seats in a row along the counter, each next to the one beside it.
std::vector<WorkSpot> SixSeatRow()
{
    std::vector<WorkSpot> spots;
    for (int i = 0; i < 6; ++i) {
        WorkSpot spot;
        spot.index = i;
        spot.position = IntPoint(100 + 150 * i, 600);
        spot.layer = 20 + i;
        spot.allowedCharacters = {L"customer", L"doubleCustomer", L"bubble", L"money", L"box"};
        if (i > 0)
            spot.neighbours.push_back(i - 1);
        if (i < 5)
            spot.neighbours.push_back(i + 1);
        spots.push_back(spot);
    }
    return spots;
}

struct DayFigures
{
    std::vector<double> day, bare;
    double worstChange = 0.0;
};

// The player's round, every 40 updates: money taken where it lies, everyone else served.
template <class Manager>
void AttendEveryone(Manager& manager)
{
    for (const CustomerPtr& customer : manager.GetCustomers()) {
        if (!customer)
            continue;
        if (customer->GetMoneyPile())
            customer->TakeMoney();
        else if (!customer->IsInactive())
            customer->Serve();
    }
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

void ShowScene(Scene& scene, Images& images, bool purge)
{
    scene.images = &images;
    scene.purge = purge;
    SetCustomerSceneHost(&scene);
}

// A day of six seats: the manager reads the sublevel's guests and opens the bakery.
void OpenDay(TPSCustomerManager& manager, Sublevel& sublevel)
{
    sublevel.customers.maxCustomerCount = 6;
    SetCustomerManager(&manager);
    manager.SetupWorkSpots(L"");
    manager.StartCurrentSublevel();
    manager.Activate(true);
}

void CloseDay(TPSCustomerManager& manager)
{
    SetCustomerManager(nullptr);
    manager.ClearAll();
    manager.ClearBubbleTemplates();
    CustomerManager::GetBoxTemplate().reset();
}

void ClearHosts()
{
    GetProductManager()->Clear();
    SetCustomerSceneHost(nullptr);
    SetCustomerSublevelHost(nullptr);
    SetCustomerImageSource(nullptr);
}

DayFigures PlayDay(bool purge)
{
    DayFigures figures;
    Images images;
    SetCustomerImageSource(&images);
    SeedGameRand(2024);
    Scene scene;
    ShowScene(scene, images, purge);
    Sublevel sublevel;
    SetCustomerSublevelHost(&sublevel);
    Heroine heroine;
    // The demo bakery's catalogue gives the ordered cakes.
    GetProductManager()->LoadProducts(StringToWString(BRIO_DATA_DIR) + L"/Resources/Products/Bakery/", {}, images);
    scene.spots = SixSeatRow();
    {
        TPSCustomerManager manager;
        auto figure = std::make_shared<CustomerTemplate>();
        figure->name = L"Guest";
        figure->properties->startHearts = 5;
        figure->properties->heartRate = 30.0f;
        figure->properties->tip = 0.5f;
        for (int state : {STATE_HAPPY, STATE_IDLE, STATE_MENU, STATE_AWAY_HAPPY, STATE_GONE}) {
            TiXmlElement element("Image");
            element.SetAttribute("id", state == STATE_HAPPY ? "ID_HAPPY" : state == STATE_IDLE ? "ID_IDLE"
                    : state == STATE_MENU                   ? "ID_MENU"
                    : state == STATE_AWAY_HAPPY             ? "ID_AWAY1"
                                                            : "ID_IDLE");
            element.SetAttribute("image", "FIGURE");
            element.SetAttribute("frames", "0,0,0,0");
            auto set = std::make_shared<CustomerAnimation>();
            set->Load(&element);
            figure->animations[set->GetState()] = set;
        }
        CustomerManager::GetTables().AddTemplate(figure);
        CustomerManager::GetBoxTemplate() = std::make_shared<Box>();
        manager.SetBubbleTemplate(std::make_shared<TPSBubble>(), 0);
        for (int i = 0; i < 100; ++i) {
            TiXmlDocument document;
            document.Parse("<Customer name='Guest' difficulty='-1' deltaTime='1.5'><Orders><BirthdayCake/></Orders></Customer>");
            auto prototype = std::make_shared<CustomerPrototype>();
            prototype->Load(document.RootElement(), false);
            sublevel.customers.prototypes.push_back(prototype);
        }
        OpenDay(manager, sublevel);
        manager.Start();
        for (int step = 0; step < 100 * 400; ++step) {
            const unsigned before = manager.GetCustomerCount();
            const auto t0 = Clock::now();
            scene.scene.Update();
            const auto t1 = Clock::now();
            manager.Update();
            GetCommandListener().Update();
            const auto t2 = Clock::now();
            const double bare = std::chrono::duration<double, std::micro>(t1 - t0).count();
            const double day = std::chrono::duration<double, std::micro>(t2 - t0).count();
            figures.bare.push_back(bare);
            figures.day.push_back(day);
            if (manager.GetCustomerCount() != before)
                figures.worstChange = std::max(figures.worstChange, day);
            if (step % 40 == 0)
                AttendEveryone(manager);
            if (manager.GetArrivalIndex() == 100 && manager.GetCustomerCount() == 0)
                break;
        }
        CloseDay(manager);
    }
    ClearHosts();
    return figures;
}

void Report(benchmark::State& state, bool purge)
{
    DayFigures figures;
    for (auto _ : state)
        figures = PlayDay(purge);
    state.counters["day_median_us"] = Percentile(figures.day, 0.5);
    state.counters["day_p99_us"] = Percentile(figures.day, 0.99);
    state.counters["bare_scene_median_us"] = Percentile(figures.bare, 0.5);
    state.counters["bare_scene_p99_us"] = Percentile(figures.bare, 0.99);
    state.counters["worst_arrival_or_removal_us"] = figures.worstChange;
    state.counters["updates"] = static_cast<double>(figures.day.size());
}

// The every-guest day on the demo templates, bubbles and box; the heroine serves at
// once and the player clicks every 0.4 s; the phone caller is left out. Without behaviours the "UniqueData" children
// are left out of the same prototypes.
std::vector<double> PlayGuestDay(bool withBehaviours)
{
    std::vector<double> updates;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    Images images;
    SetCustomerImageSource(&images);
    SeedGameRand(2024);
    RegisterUniqueDataTypes();
    Scene scene;
    ShowScene(scene, images, false);
    Sublevel sublevel;
    SetCustomerSublevelHost(&sublevel);
    Heroine heroine;
    GetProductManager()->LoadProducts(L"Data/Resources/Products/Bakery/", {}, images);
    scene.spots = SixSeatRow();
    {
        TPSCustomerManager manager;
        CustomerManager::GetTables().SetManifestParser([](const std::string&) { return true; });
        manager.LoadCustomerTemplates();
        manager.LoadCustomerDifficulties();
        manager.LoadBubbleTemplates();
        manager.LoadBoxTemplates();
        TiXmlDocument day;
        day.LoadFile("data/Resources/Customers/Sublevels/EveryGuest.xml");
        for (TiXmlElement* e = day.RootElement() ? day.RootElement()->FirstChildElement("Customer") : nullptr; e;
             e = e->NextSiblingElement("Customer")) {
            // No phone stands in this bakery, so its caller stays away.
            if (e->FirstChildElement("Phone"))
                continue;
            if (!withBehaviours)
                while (TiXmlElement* list = e->FirstChildElement("UniqueData"))
                    e->RemoveChild(list);
            auto prototype = std::make_shared<CustomerPrototype>();
            if (prototype->Load(e, false))
                sublevel.customers.prototypes.push_back(prototype);
        }
        OpenDay(manager, sublevel);
        manager.SetLoopArrivals(false);
        manager.Start();
        const int arrivals = static_cast<int>(sublevel.customers.prototypes.size());
        for (int step = 0; step < 100 * 600; ++step) {
            const auto t0 = Clock::now();
            scene.scene.Update();
            manager.Update();
            GetCommandListener().Update();
            updates.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            if (step % 40 == 0)
                AttendEveryone(manager);
            if (manager.GetArrivalIndex() == arrivals && manager.GetCustomerCount() == 0)
                break;
        }
        CloseDay(manager);
        CustomerManager::GetTables().SetManifestParser(nullptr);
    }
    GetCommandListener().Update();
    ClearHosts();
    std::filesystem::current_path(previous);
    return updates;
}

void BM_EveryGuestDay(benchmark::State& state)
{
    std::vector<double> with, without;
    for (auto _ : state) {
        with = PlayGuestDay(true);
        without = PlayGuestDay(false);
    }
    state.counters["behaviours_median_us"] = Percentile(with, 0.5);
    state.counters["behaviours_p99_us"] = Percentile(with, 0.99);
    state.counters["plain_median_us"] = Percentile(without, 0.5);
    state.counters["plain_p99_us"] = Percentile(without, 0.99);
    state.counters["p99_ratio"] = Percentile(without, 0.99) > 0 ? Percentile(with, 0.99) / Percentile(without, 0.99) : 0;
    state.counters["behaviours_updates"] = static_cast<double>(with.size());
    state.counters["plain_updates"] = static_cast<double>(without.size());
}

void BM_CustomerDayWithPurge(benchmark::State& state) { Report(state, true); }
void BM_CustomerDayWithoutPurge(benchmark::State& state) { Report(state, false); }

BENCHMARK(BM_CustomerDayWithPurge)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerDayWithoutPurge)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryGuestDay)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
