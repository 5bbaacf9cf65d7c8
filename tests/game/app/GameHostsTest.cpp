// The application's hosts over the real managers: the stations' host set for the
// game's life, the station's view of a seated customer, the automatic server's icon
// handed to the customer manager, the customers' questions about the active screen and
// the heroine's hands through the screen manager across a screen switch.
#include "GameHostsCustomers.h"

#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameEquipmentHost.h"

#include "framework/app/commands/CommandListener.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/stations/AutoServerIcon.h"
#include "game/equipment/stations/TV.h"
#include "game/food/Food.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Brio {
namespace {

struct BakeryRun
{
    BakeryRun()
    {
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        screens = GetCSceneManager();
    }
    ~BakeryRun() { testing_hosts::ClearCustomers(); }
    bool Shown(const std::wstring& name)
    {
        for (int i = 0; i < 2000; ++i) {
            Screen* screen = screens->GetActiveScreen();
            if (screen && !screens->IsLoading() && screens->GetActiveScreenName() == name)
                return true;
            app.UpdateFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The demo's first day on show, its customer places set.
    bool OpenDay()
    {
        if (GetPlayerManager()->CreatePlayer(L"Ada") != PlayerManager::kOk ||
            !GetLevelManager()->SetCurrentLevelAndSublevel(1, 1))
            return false;
        GetCommandListener().QueueCommands(L"load_screen(Bakery)");
        if (!Shown(L"Bakery"))
            return false;
        screens->GetActiveScreen()->SetupCustomerSlots();
        screens->GetActiveScreen()->LoadCustomers();
        return true;
    }
    GameApp app;
    CSceneManager* screens = nullptr;
};

TEST(GameHosts, TheStationsHostLivesFromTheEquipmentStepToShutDownAndKeepsTheProgress)
{
    BakeryRun run;
    ASSERT_TRUE(run.app.mInitialized);
    EquipmentHost* host = GetEquipmentHost();
    ASSERT_NE(dynamic_cast<GameEquipmentHost*>(host), nullptr);
    // Without a screen: no work spots, not the walking heroine's screen.
    EXPECT_TRUE(host->GetWorkSpots().empty());
    EXPECT_FALSE(host->IsThirdPersonScreen());
    EXPECT_TRUE(host->HasCustomerManager());
    EXPECT_TRUE(host->IsThirdPersonCustomerManager());

    ASSERT_TRUE(run.OpenDay());
    EXPECT_EQ(host->GetWorkSpots().size(), 7u);
    EXPECT_TRUE(host->IsThirdPersonScreen());
    // The equipment maps are the current player's (a new player has no day record yet).
    host->SetScreenEquipment({{2, L"oven"}});
    EXPECT_EQ(host->GetScreenEquipment(-1), GetPlayerManager()->GetScreenEquipment(-1));
    EXPECT_EQ(host->GetPossibleEquipment(-1), GetPlayerManager()->GetPossibleEquipment(-1));
    EXPECT_EQ(host->HasDailySpecial(), GetLevelManager()->HasDailySpecial());
    // The demo's phone caller template, alone and with a difficulty record that is not there.
    auto phone = host->GetPhoneCallProperties(0);
    ASSERT_NE(phone, nullptr);
    EXPECT_GT(phone->startHearts, 0);
    EXPECT_EQ(host->GetPhoneCallProperties(9999), nullptr);

    run.app.ReleaseGameSingletons();
    EXPECT_EQ(GetEquipmentHost(), nullptr);
}

TEST(GameHosts, AStationSeesASeatedCustomerThroughOneViewForThatCustomer)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    EquipmentHost& host = *GetEquipmentHost();
    testing_hosts::ClearCustomers();
    auto bun = std::make_shared<Food>(L"bun");
    const int place = testing_hosts::SeatCustomer(L"Girl", bun);
    ASSERT_GE(place, 0);

    EXPECT_TRUE(host.HasCustomerAt(place));
    EXPECT_FALSE(host.HasCustomerAt(place + 1));
    EXPECT_FALSE(host.HasCustomerAt(-1));
    EXPECT_EQ(host.GetCustomer(-1), nullptr);
    EquipmentCustomerPtr view = host.GetCustomer(place);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(host.GetCustomer(place), view); // the same view, so a station's marks stay
    EXPECT_EQ(view->GetOrderFood(0), bun);
    EXPECT_EQ(view->GetOrderFood(1), nullptr);
    EXPECT_EQ(view->GetOrderFood(-1), nullptr);
    std::vector<std::shared_ptr<Food>> items;
    view->GetOrderItems(items);
    EXPECT_EQ(items, (std::vector<std::shared_ptr<Food>>{bun}));
    EXPECT_EQ(view->GetOrderFoods(0).size(), 1u);
    EXPECT_TRUE(view->GetOrderFoods(7).empty());
    EXPECT_TRUE(view->MatchesOrder(std::make_shared<Food>(L"bun")));
    EXPECT_FALSE(view->MatchesOrder(nullptr));
    view->SetTrayCheckPending(true);
    EXPECT_TRUE(host.GetCustomer(place)->IsTrayCheckPending());

    // Gone from the manager: the place is empty and a new customer there gets a view
    // of its own, without the old one's marks.
    testing_hosts::ClearCustomers();
    EXPECT_FALSE(host.HasCustomerAt(place));
    EXPECT_EQ(host.GetCustomer(place), nullptr);
    const int next = testing_hosts::SeatCustomer(L"Girl", bun);
    ASSERT_GE(next, 0);
    ASSERT_NE(host.GetCustomer(next), nullptr);
    EXPECT_NE(host.GetCustomer(next), view);
    EXPECT_FALSE(host.GetCustomer(next)->IsTrayCheckPending());
}

TEST(GameHosts, TheAutomaticServersIconGoesToTheCustomerManagerHeldWeakly)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    EquipmentHost& host = *GetEquipmentHost();
    EXPECT_FALSE(host.HasHeldIcon());
    auto icon = std::make_shared<AutoServerIcon>();
    host.SetHeldIcon(icon);
    EXPECT_TRUE(testing_hosts::ManagerHoldsIcon());
    EXPECT_TRUE(host.HasHeldIcon());
    icon.reset();
    EXPECT_FALSE(host.HasHeldIcon());
}

TEST(GameHosts, TheCustomersListenersReachTheTvAsWatchersTheHostKeeps)
{
    BakeryRun run;
    EXPECT_FALSE(testing_hosts::CustomersSeeTv()); // no TV in the bakery
    testing_hosts::ListenToTv(3);                  // and nothing to register with

    auto tv = std::make_shared<TV>(L"tv");
    GetEquipmentManager().AddEquipment(tv);
    ASSERT_TRUE(testing_hosts::CustomersSeeTv());
    testing_hosts::ListenToTv(3);
    testing_hosts::ListenToTv(3); // the same listener again replaces its watcher
    EXPECT_EQ(tv->GetWatcherCount(), 1u);
    testing_hosts::StopListeningToTv();
    EXPECT_EQ(tv->GetWatcherCount(), 0u);
    testing_hosts::StopListeningToTv(); // twice is harmless
    GetEquipmentManager().ClearEquipmentList();
}

TEST(GameHosts, TheCustomersAskTheActiveScreenAndTheHeroinesHandsEmptyAcrossASwitch)
{
    BakeryRun run;
    ASSERT_TRUE(testing_hosts::HasSceneHost());
    EXPECT_FALSE(testing_hosts::SceneHasTutorial());
    EXPECT_FALSE(testing_hosts::SceneIsClosing());
    EXPECT_EQ(run.screens->TakeHeldItem(), nullptr); // no screen on show
    ASSERT_TRUE(run.OpenDay());
    Screen& screen = *run.screens->GetActiveScreen();
    EXPECT_EQ(testing_hosts::SceneHasTutorial(), screen.HasTutorial());
    EXPECT_EQ(testing_hosts::SceneIsClosing(), screen.IsPlaceClosed());

    CharacterManager& characters = GetCharacterManager();
    ASSERT_TRUE(characters.LoadMainCharacter(L"Mira"));
    auto cake = std::make_shared<Food>(L"cake");
    ASSERT_TRUE(characters.GetHeroine()->PutInHands(cake));
    EXPECT_EQ(GetEquipmentHost()->GetHeldItem(), cake);
    EXPECT_EQ(run.screens->TakeHeldItem(), cake);
    EXPECT_EQ(run.screens->TakeHeldItem(), nullptr);

    // The outgoing screen takes her tasks and her hands with it; the next loads her anew.
    ASSERT_TRUE(characters.GetHeroine()->PutInHands(cake));
    characters.PostTask(BuildMoveToTask({L"10", L"10"}));
    ASSERT_EQ(characters.GetTasks().size(), 1u);
    GetCommandListener().ExecuteCommands(L"reload_screen(Bakery)");
    EXPECT_EQ(characters.GetHeroine(), nullptr);
    EXPECT_TRUE(characters.GetTasks().empty());
    EXPECT_EQ(characters.GetHeldItem(), nullptr);
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_TRUE(characters.LoadMainCharacter(L"Mira"));
}

} // namespace
} // namespace Brio
