#include "screen_bench_guests.h"

#include "framework/app/commands/CommandListener.h"
#include "game/customers/Box.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerManagerHosts.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/objects/ImageSource.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace guests {

namespace {

using namespace Brio;

class Host : public CustomerSceneHost, public CustomerSublevelHost
{
public:
    bool HasActiveScreen() override { return true; }
    void AddToActiveScene(const std::shared_ptr<ImageObject>& object, int layer) override { scene->Add(object, layer); }
    bool RemoveFromActiveScene(ImageObject* object) override { return scene->Remove(object); }
    std::vector<WorkSpot> GetScreenWorkSpots(const std::wstring&) override
    {
        std::vector<WorkSpot> spots;
        for (int i = 0; i < 4; ++i) {
            WorkSpot spot;
            spot.index = i;
            spot.position = IntPoint(560 + 120 * i, 600);
            spot.layer = 2;
            spot.allowedCharacters = {L"customer", L"bubble", L"money", L"box"};
            spots.push_back(spot);
        }
        return spots;
    }
    bool IsTutorialActive() override { return false; }
    UpgradeTable GetUpgrades() override { return {}; }
    void PurgeGroupImages(const std::wstring&) override {}
    const SublevelCustomers* GetCurrentSublevel() override { return &customers; }

    Scene* scene = nullptr;
    SublevelCustomers customers;
};

struct State
{
    Host host;
    TPSCustomerManager manager;
};

std::unique_ptr<State> gState;

} // namespace

void Start(Scene& scene, ImageSource& images)
{
    gState = std::make_unique<State>();
    Host& host = gState->host;
    host.scene = &scene;
    SetCustomerImageSource(&images);
    SeedGameRand(2024);
    SetCustomerSceneHost(&host);
    SetCustomerSublevelHost(&host);
    TPSCustomerManager& manager = gState->manager;
    CustomerManager::GetTables().SetManifestParser([](const std::string&) { return true; });
    manager.LoadCustomerTemplates();
    manager.LoadCustomerDifficulties();
    manager.LoadBubbleTemplates();
    manager.LoadBoxTemplates();
    // Guests one after the other, the queue starting over, so the four seats stay taken.
    for (int i = 0; i < 200; ++i) {
        TiXmlDocument document;
        document.Parse(i % 2 ? "<Customer name='Boy' difficulty='0' deltaTime='0.1'><Orders><BirthdayCake/></Orders></Customer>"
                             : "<Customer name='Girl' difficulty='0' deltaTime='0.1'><Orders><BirthdayCake/></Orders></Customer>");
        auto prototype = std::make_shared<CustomerPrototype>();
        if (prototype->Load(document.RootElement(), false))
            host.customers.prototypes.push_back(prototype);
    }
    host.customers.maxCustomerCount = 4;
    SetCustomerManager(&manager);
    manager.SetupWorkSpots(L"");
    manager.StartCurrentSublevel();
    manager.Activate(true);
    manager.SetLoopArrivals(true);
    manager.Start();
}

int Update()
{
    gState->manager.Update();
    return static_cast<int>(gState->manager.GetCustomerCount());
}

void Stop()
{
    if (!gState)
        return;
    SetCustomerManager(nullptr);
    gState->manager.ClearAll();
    gState->manager.ClearBubbleTemplates();
    CustomerManager::GetBoxTemplate().reset();
    CustomerManager::GetTables().SetManifestParser(nullptr);
    gState.reset();
    GetCommandListener().Update();
    SetCustomerSceneHost(nullptr);
    SetCustomerSublevelHost(nullptr);
    SetCustomerImageSource(nullptr);
}

} // namespace guests
