// The application's hosts over the real managers: the stations' host set for the
// game's life, the station's view of a seated customer and its marks, the automatic
// server's icon handed to the customer manager, the phone's callers and bubble, the TV's
// keepers, the screen world's customer questions, the customers' questions about the
// active screen and the heroine's hands through the screen manager across a switch.
#include "AppRunner.h"
#include "GameHostsCustomers.h"

#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"
#include "game/app/GameEquipmentHost.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/MusicInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentManager.h"
#include "game/customers/TPSBubble.h"
#include "game/equipment/stations/AutoServerIcon.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/food/SpecialCakeDecoration.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/stations/TV.h"
#include "game/food/Food.h"
#include "game/food/ProductManager.h"
#include "game/objects/ImageObject.h"
#include "game/progress/LevelManager.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/Screen.h"
#include "game/screen/ScreenWorld.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Brio {
namespace {

struct BakeryRun : private PlayersForgotten
{
    BakeryRun() : PlayersForgotten(true)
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
    bool OpenDay(int day = 1)
    {
        if (GetPlayerManager()->CreatePlayer(L"Ada") != PlayerManager::kOk ||
            !GetLevelManager()->SetCurrentLevelAndSublevel(1, day))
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

// A station that records what the customers' side asks of it.
class RecordingStation : public Equipment
{
public:
    RecordingStation() : Equipment(L"recorder") {}
    void ServePOvenCustomer(const EquipmentCustomerPtr& customer) override { servedBack.push_back(customer); }
    void UpdateCustomerOrders() override { ++refreshes; }
    std::vector<EquipmentCustomerPtr> servedBack;
    int refreshes = 0;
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
    EXPECT_EQ(host->GetWorkSpots().size(), 26u);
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

// The reload command from data, under the walking heroine's customers, builds product
// stations: a reloaded oven has its product tray and bakes what its button names.
TEST(GameHosts, AnOvenReloadedByTheCommandBakesForTheWalkingHeroine)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    GetCommandListener().ExecuteCommands(L"load_equipment_templates(Data/Resources/Equipment/Bakery/Equipment.xml)");
    EquipmentPtr oven = GetEquipmentManager().CreateEquipmentByName(L"oven");
    ASSERT_NE(oven, nullptr);
    EXPECT_TRUE(oven->IsProductStation());
    ASSERT_EQ(oven->GetProductTrays().size(), 1u);
    EXPECT_TRUE(oven->MakeProduct(L"Vanilla", nullptr));
    EXPECT_TRUE(oven->IsWorking(-1));
}

// The heroine's decorations, read at start-up, are what the decoration station paints
// and what a customer's special order names; the order is adjusted only with a station
// placed that paints something.
TEST(GameHosts, TheDecorationStationAndTheSpecialOrdersGetTheHeroinesDecorations)
{
    BakeryRun run;
    ASSERT_TRUE(run.app.mInitialized);
    EquipmentHost* host = GetEquipmentHost();
    const auto crown = host->PickSpecialDecoration(L"Vanilla"); // it lists the ovens' cakes
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->GetName(), L"CherryCrown");
    EXPECT_EQ(crown->GetProduct(), ComponentPair(L"topper", L"Cherry"));
    EXPECT_EQ(host->GetSpecialDecoration(L"CherryCrown"), crown);
    EXPECT_EQ(host->GetSpecialDecoration(L"cherrycrown"), nullptr);
    // The sugar snow lists only the chocolate layer: that cake and one without a cake
    // may get either.
    const auto snow = host->GetSpecialDecoration(L"SugarSnow");
    ASSERT_NE(snow, nullptr);
    EXPECT_EQ(snow->GetProduct(), ComponentPair(L"topper", L""));
    for (const wchar_t* cake : {L"Chocolate", L""}) {
        const auto picked = host->PickSpecialDecoration(cake);
        EXPECT_TRUE(picked == crown || picked == snow) << (*cake ? "a chocolate cake" : "no cake");
    }
    EXPECT_EQ(host->PickSpecialDecoration(L"Plum"), nullptr); // a cake it does not list

    EXPECT_EQ(testing_hosts::FindSpecialOrder(L"CherryCrown"), crown);
    EXPECT_EQ(testing_hosts::FindSpecialOrder(L"RoseRing"), nullptr);
    EXPECT_FALSE(testing_hosts::AdjustDecorationName(*crown)); // no station
    TiXmlDocument document;
    document.Parse("<MiraStation><Segments><Rose/><Cherry/></Segments></MiraStation>");
    auto station = std::make_shared<MiraStation>(L"MiraStation");
    GetEquipmentManager().AddEquipment(station);
    EXPECT_FALSE(testing_hosts::AdjustDecorationName(*crown)); // it paints nothing yet
    station->LoadSegments(document.RootElement());
    EXPECT_TRUE(testing_hosts::AdjustDecorationName(*crown));
    EXPECT_EQ(crown->GetProduct(), ComponentPair(L"topper", L"Cherry"));
    GetEquipmentManager().ClearEquipmentList();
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

TEST(GameHosts, AStationsMarksReachTheCustomersOwnRecordAndItsStateReachesTheStations)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    EquipmentHost& host = *GetEquipmentHost();
    ScreenWorld& world = *GetScreenWorld();
    testing_hosts::ClearCustomers();
    const int place = testing_hosts::SeatCustomer(L"Girl", std::make_shared<Food>(L"bun"));
    ASSERT_GE(place, 0);
    EquipmentCustomerPtr view = host.GetCustomer(place);
    ASSERT_NE(view, nullptr);
    // No tray of this game is bound to a single customer.
    EXPECT_FALSE(view->AcceptsAnyFood());
    EXPECT_FALSE(view->AwaitsOrderAtTray());
    auto station = std::make_shared<RecordingStation>();
    GetEquipmentManager().AddEquipment(station);

    // Waiting with the menu in hand: the stations refresh their orders, the seat checks.
    EXPECT_FALSE(world.CheckSeatCustomer(place));
    ASSERT_TRUE(testing_hosts::GiveMenu(place));
    EXPECT_FALSE(world.CheckSeatCustomer(place)); // still reading it
    const int before = station->refreshes;
    ASSERT_TRUE(testing_hosts::SetCustomerState(place, 8));
    EXPECT_GT(station->refreshes, before);
    EXPECT_TRUE(world.CheckSeatCustomer(place));
    EXPECT_FALSE(world.CheckSeatCustomer(place + 1));
    EXPECT_FALSE(world.CheckSeatCustomer(-1));

    // Locked by a behaviour: the trays are blocked and the customer is busy, so the
    // station asks to be called back, which it is once the lock goes.
    EXPECT_FALSE(view->IsBlockedForTrays());
    ASSERT_TRUE(testing_hosts::LockCustomer(place, true));
    EXPECT_TRUE(view->IsBlockedForTrays());
    EXPECT_TRUE(view->IsBusy());
    view->SetPendingEquipment(station.get());
    ASSERT_TRUE(testing_hosts::LockCustomer(place, false));
    ASSERT_EQ(station->servedBack.size(), 1u);
    EXPECT_EQ(station->servedBack[0], view);
    EXPECT_FALSE(view->IsBlockedForTrays());
    // Cleared, or asked by a station that is not placed: nobody is called.
    view->SetPendingEquipment(nullptr);
    ASSERT_TRUE(testing_hosts::LockCustomer(place, true));
    ASSERT_TRUE(testing_hosts::LockCustomer(place, false));
    RecordingStation loose;
    view->SetPendingEquipment(&loose);
    ASSERT_TRUE(testing_hosts::LockCustomer(place, true));
    ASSERT_TRUE(testing_hosts::LockCustomer(place, false));
    EXPECT_EQ(station->servedBack.size(), 1u);
    EXPECT_TRUE(loose.servedBack.empty());
    // A station that goes before the customer comes back is not reached.
    view->SetPendingEquipment(station.get());
    GetEquipmentManager().ClearEquipmentList();
    station.reset();
    ASSERT_TRUE(testing_hosts::LockCustomer(place, true));
    EXPECT_TRUE(testing_hosts::LockCustomer(place, false));
}

// The glass-door oven bakes for the guest it was given the food for: until the food is
// handed over that guest is the oven's delivery target, so a guest copying its order to
// the others passes it by (the guest beside gets the copy) and the baked pie still finds
// what it was baked for, once she can take it.
TEST(GameHosts, TheGuestAGlassOvenBakesForKeepsItsOrderFromACopierAndTakesThePie)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    EquipmentHost& host = *GetEquipmentHost();
    testing_hosts::ClearCustomers();
    TiXmlDocument shop;
    shop.Parse("<Pie><PizzaShopType>Pizza</PizzaShopType></Pie>");
    auto pie = std::make_shared<Food>(L"pie");
    ASSERT_TRUE(pie->ReadPizzaShopType(shop.RootElement()));
    const int waiting = testing_hosts::SeatCustomer(L"Girl", pie);
    const int beside = testing_hosts::SeatCustomer(L"Boy", std::make_shared<Food>(L"bun"));
    ASSERT_GE(waiting, 0);
    ASSERT_GE(beside, 0);
    for (int place : {waiting, beside}) {
        ASSERT_TRUE(testing_hosts::GiveMenu(place));
        ASSERT_TRUE(testing_hosts::SetCustomerState(place, 8));
    }

    const std::string oven = "<Glassoven itCooker=\"true\"><Food foodType=\"Cookie\"/><FoodTrays>"
                             "<FoodTray id=\"0\" x=\"0\" y=\"0\" width=\"60\" height=\"40\"/></FoodTrays>"
                             "<CustomerIndexes indexes=\"" + std::to_string(waiting) + "\"/>"
                             "<POvenDoor cookingTime=\"1\"><FoodTypes><Pizza/></FoodTypes></POvenDoor></Glassoven>";
    TiXmlDocument document;
    document.Parse(oven.c_str());
    std::shared_ptr<Equipment> station = CreateEquipmentFromXml(document.RootElement(), true);
    ASSERT_TRUE(station && station->HasPOvenDoor());
    GetEquipmentManager().AddEquipment(station);
    FoodPtr held = pie;
    bool taken = false;
    ASSERT_TRUE(station->PutFoodOnTray(held, taken, 0));
    station->ServeFoodToCustomer(waiting, 0, 0);
    ASSERT_EQ(station->GetServedCustomer(), host.GetCustomer(waiting)) << "the pie bakes for her";

    const int copier = testing_hosts::SeatGuest("<Customer name=\"Girl\" difficulty=\"-1\"><Orders><BirthdayCake/>"
                                                "</Orders><UniqueData><CopyOrder actionTime=\"0\"/></UniqueData></Customer>");
    ASSERT_GE(copier, 0);
    const std::vector<std::wstring> cake = testing_hosts::OrderNames(copier);
    ASSERT_FALSE(cake.empty());
    ASSERT_TRUE(testing_hosts::GiveMenu(copier));
    for (int i = 0; i < 3000 && testing_hosts::OrderNames(beside) != cake; ++i)
        testing_hosts::StepCustomers(1);
    ASSERT_EQ(testing_hosts::OrderNames(beside), cake) << "the guest beside got the copied order";
    EXPECT_TRUE(host.GetCustomer(waiting)->MatchesOrder(pie)) << "hers is still the pie";

    // Locked when the pie is done: the oven waits for her and hands it over once the
    // lock goes.
    ASSERT_TRUE(testing_hosts::LockCustomer(waiting, true));
    for (int i = 0; i < 500; ++i)
        station->Update();
    ASSERT_EQ(station->GetServedCustomer(), host.GetCustomer(waiting)) << "the oven waits for her";
    EXPECT_FALSE(host.GetCustomer(waiting)->IsOrderComplete());
    ASSERT_TRUE(testing_hosts::LockCustomer(waiting, false));
    EXPECT_EQ(station->GetServedCustomer(), nullptr);
    EXPECT_TRUE(host.GetCustomer(waiting)->IsOrderComplete()) << "the baked pie was hers";
}

TEST(GameHosts, APhoneCallerRingsThePlacedPhoneWithItsCakeAndTheCustomersPhoneBubble)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    ScreenWorld& world = *GetScreenWorld();
    // No phone in the bakery: the caller is lost.
    EXPECT_FALSE(testing_hosts::OrderHostHasPhone());
    EXPECT_FALSE(testing_hosts::OfferPhoneCaller(L"BirthdayCake"));
    auto phone = std::make_shared<Phone>(L"phone");
    GetEquipmentManager().AddEquipment(phone);
    EXPECT_TRUE(testing_hosts::OrderHostHasPhone());
    EXPECT_EQ(testing_hosts::OfferedComponents(), GetEquipmentManager().GetFoodsByProductType(true));
    EXPECT_FALSE(world.HasPendingPhoneOrder());
    // The play screen loaded the bakery's cake catalogue with its day: the cake is made.
    EXPECT_FALSE(phone->IsBusy());
    ASSERT_TRUE(testing_hosts::OfferPhoneCaller(L"BirthdayCake"));
    ASSERT_NE(phone->GetCurrentOrder(), nullptr);
    EXPECT_TRUE(world.HasPendingPhoneOrder());     // the place waits for it at closing
    EXPECT_FALSE(testing_hosts::OfferPhoneCaller(L"BirthdayCake")); // a busy phone takes no second call

    // Answered: the bubble is the customers' phone bubble, showing this phone's cake.
    ASSERT_TRUE(phone->Answer());
    ASSERT_NE(phone->GetBubble(), nullptr);
    auto bubble = std::dynamic_pointer_cast<PhoneBubble>(phone->GetBubble()->GetObject());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetProducts().size(), 1u);
    EXPECT_FALSE(bubble->GetHearts().empty());
    phone->GetBubble()->SetAngry(true);
    EXPECT_TRUE(phone->GetBubble()->IsAngry());
    phone->GetBubble()->ClearAngry();
    EXPECT_FALSE(phone->GetBubble()->IsAngry());
    // The phone goes while the scene still holds its bubble: the bubble no longer
    // reaches back to it.
    GetEquipmentManager().ClearEquipmentList();
    phone.reset();
    bubble->RefreshItems();
    EXPECT_TRUE(bubble->GetProducts().empty());
    EXPECT_FALSE(bubble->MouseDown(bubble->GetX() + 1, bubble->GetY() + 1, 1, 1));
    EXPECT_FALSE(world.HasPendingPhoneOrder());
    GetProductManager()->Clear();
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

    // A behaviour that keeps the TV on its channel outlives the hosts of the game that
    // gave it the TV: it lets go of nothing that is gone.
    std::shared_ptr<void> keeper = testing_hosts::EnterTvKeeper();
    EXPECT_EQ(tv->GetWatcherCount(), 1u);
    run.app.ReleaseGameSingletons();
    EXPECT_FALSE(testing_hosts::CustomersSeeTv());
    keeper.reset();
    GetEquipmentManager().ClearEquipmentList();
}

TEST(GameHosts, TheScreenWorldStartsTheCustomerDayAndFetchesItsPicturesOverTheManager)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    ScreenWorld& world = *GetScreenWorld();
    const std::vector<std::wstring> ids = world.CustomerResourceNames();
    EXPECT_FALSE(ids.empty()); // the day's Girl and Boy
    world.LoadCustomerImages(ids);
    bool answered = true;
    EXPECT_FALSE(world.QuerySeatCustomer(0, 1, answered));
    // A relaxed day runs until the player closes: its arrivals start over when they run out.
    for (bool relaxed : {true, false}) {
        world.StopAndClearCustomers();
        world.StartCustomerDay(relaxed);
        EXPECT_TRUE(testing_hosts::IsManagerStarted());
        EXPECT_EQ(testing_hosts::LoopsArrivals(), relaxed);
    }
    // Closing time lets nobody in, and the customers served that day still count.
    const int served = world.ServedCustomers();
    testing_hosts::CountServedCustomer();
    world.StopCustomerArrivals();
    EXPECT_FALSE(testing_hosts::IsManagerStarted());
    EXPECT_EQ(world.ServedCustomers(), served + 1);
}

// The day's customer pictures are fetched again over the host the game wires, which
// first has the customers' images drop their memory copies: they stay loaded and
// draw the same, and the screen's own pictures keep theirs.
TEST(GameHosts, FetchingTheCustomerPicturesPurgesOnlyTheCustomersGroup)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    ScreenWorld& world = *GetScreenWorld();
    const std::vector<std::wstring> ids = world.CustomerResourceNames();
    ASSERT_FALSE(ids.empty());
    ResourceManager& resources = *run.app.mResourceManager;
    const SharedImageRef customer = resources.GetImageResourceW(ids.front());
    const SharedImageRef room = resources.GetImageResource("IMAGE_BAKERY_ROOM");
    auto* picture = dynamic_cast<MemoryImage*>(customer.get());
    auto* screenPicture = dynamic_cast<MemoryImage*>(room.get());
    ASSERT_TRUE(picture && screenPicture);
    const size_t middle = static_cast<size_t>(picture->GetHeight() / 2) * picture->GetWidth() + picture->GetWidth() / 2;
    const uint32_t pixel = picture->GetBits()[middle];
    EXPECT_FALSE(picture->mPurgeBits);

    world.LoadCustomerImages(ids);
    EXPECT_TRUE(picture->mPurgeBits);
    EXPECT_EQ(resources.GetImageResourceW(ids.front()), customer) << "still the loaded picture";
    EXPECT_EQ(picture->GetBits()[middle], pixel);
    EXPECT_FALSE(screenPicture->mPurgeBits);
}

// The customers' pictures come out of loading with the visible bounds of every cel
// worked out, so the heroine setting off to a guest scans no pixels: with the pixels
// cleared behind the count of changes, a guest's cels still answer as before.
TEST(GameHosts, TheCustomersPicturesAreLoadedWithTheBoundsOfTheirCelsKnown)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    ScreenWorld& world = *GetScreenWorld();
    const std::vector<std::wstring> ids = world.CustomerResourceNames();
    ASSERT_FALSE(ids.empty());
    world.LoadCustomerImages(ids); // as the day starts: their memory copies dropped
    const SharedImageRef customer = run.app.mResourceManager->GetImageResourceW(ids.front());
    auto* picture = dynamic_cast<MemoryImage*>(customer.get());
    ASSERT_TRUE(picture && picture->HasPartialAlpha());
    const int cels = std::min(picture->GetCelRows() * picture->GetCelColumns(), 256);
    const int width = picture->GetCelWidth(), height = picture->GetCelHeight();
    const int changes = picture->mBitsChangedCount;

    const MemoryImage::PixelReader pixels = picture->ReadPixels();
    ASSERT_TRUE(pixels);
    if (pixels.indices)
        std::fill_n(const_cast<uint32_t*>(pixels.table), 256, 0u);
    else
        std::fill_n(const_cast<uint32_t*>(pixels.bits), static_cast<size_t>(picture->GetWidth()) * picture->GetHeight(), 0u);
    ASSERT_EQ(picture->mBitsChangedCount, changes);
    ImageObject guest;
    guest.AddAnimationImage(customer, nullptr, 10);
    for (int cel = 0; cel < cels; ++cel) {
        guest.mCel = static_cast<unsigned>(cel);
        const ImageObject::Bounds b = guest.GetVisibleBounds();
        EXPECT_TRUE(b.left <= b.right && b.top <= b.bottom && b.right < width && b.bottom < height)
            << "cel " << cel << " of " << cels << " was scanned now";
    }
}

TEST(GameHosts, TheCustomersSeatsKeepTheLayoutsSecondPositionsAndUpgradesAreTheScreensImprovements)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay());
    Screen& screen = *run.screens->GetActiveScreen();
    const std::vector<WorkSpot> seats = testing_hosts::SceneSeats();
    ASSERT_EQ(seats.size(), screen.GetWorkSpots().size());
    // Handed over by the screen, each seat still has the layout's second position.
    for (const WorkSpot& seat : seats) {
        ASSERT_LT(static_cast<size_t>(seat.index), screen.GetSecondPositions().size());
        EXPECT_EQ(seat.secondPosition.mX, screen.GetSecondPositions()[seat.index].mX);
        EXPECT_EQ(seat.secondPosition.mY, screen.GetSecondPositions()[seat.index].mY);
    }

    EXPECT_EQ(testing_hosts::SceneUpgrades(), screen.GetImprovementValues());
    screen.SetImprovementValues(L"tipsplus", {L"2"});
    EXPECT_EQ(testing_hosts::SceneUpgrades(), screen.GetImprovementValues());
    EXPECT_EQ(testing_hosts::SceneUpgrades().at(L"tipsplus"), std::vector<std::wstring>{L"2"});
}

TEST(GameHosts, TheMasterVolumeGoesToTheSoundLibraryThroughTheSoundManager)
{
    struct Recording : MusicInterface
    {
        void SetVolume(double volume) override { volumes.push_back(volume); }
        std::vector<double> volumes;
    } music;
    BakeryRun run;
    CSoundManager& sounds = GetCSoundManager();
    MusicInterface* own = sounds.GetMusicInterface();
    sounds.SetMusicInterface(&music);
    run.app.SetMasterVolume(0.25);
    sounds.SetMusicInterface(own);
    EXPECT_EQ(music.volumes, std::vector<double>{0.25});
    EXPECT_EQ(run.app.GetMasterVolume(), 0.25);
}

// A daily special pays its own price for every order; the customers and the heroine
// read it from the day's level data (the demo's day 2 has one), and the day's intro
// names its goal in served customers.
TEST(GameHosts, TheDaysSpecialItsPriceAndItsGoalComeFromTheLevelData)
{
    BakeryRun run;
    ASSERT_TRUE(run.OpenDay(2));
    EXPECT_TRUE(testing_hosts::LevelHasDailySpecial());
    EXPECT_FLOAT_EQ(testing_hosts::DailySpecialPrice(), 12.5f);
    run.screens->GetActiveScreen()->OnCommand(L"start_intro_dialog", L"");
    auto* intro = dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(L"IntroDialog1"));
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(GetDialogsManager()->IsDialogShown(L"IntroDialog1"));
    EXPECT_EQ(ControlContainer::FindGUILabel(intro, L"customers_supergoal")->GetText(), L"3");
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 1));
    EXPECT_FALSE(testing_hosts::LevelHasDailySpecial());
    EXPECT_FLOAT_EQ(testing_hosts::DailySpecialPrice(), 0.0f);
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
