// The first day of each demo location ("Bakery", and "Harbour" on its own screen)
// played headless through the whole program, by mouse events at the widget manager only: the game window gains focus, the intro dialog's start
// button opens the day, a click on the floor walks the heroine there, a click on the
// dough sack has her fetch dough, a press on the oven's button sends her to the oven
// along the layout's paths, where she puts the dough in and starts it, a click on the
// baked layer has her take it out, and clicks on a seated customer have her hand over
// the menu and the cake and take the money, which the day's cash counts.
// Each of those steps plays its sound.
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/customers/Money.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/food/BakeryCatalogues.h"
#include "game/food/BakeryProduct.h"
#include "game/food/Food.h"
#include "game/food/Product.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "game/screen/TPSGameScreen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace Brio {
namespace {

struct PlayedDay
{
    PlayedDay()
    {
        app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
        app.InitializeApplication();
        screens = GetCSceneManager();
    }
    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            app.UpdateFrames();
            for (const SoundInfo& playing : CSoundManager::gSoundManager->GetPlayingSounds())
                heard.insert(playing.mName);
        }
    }
    // As the window hands them on: the pointer's place before each button message, so
    // the release follows a move with the button still down.
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseMove(x, y);
        manager.MouseUp(x, y, 1);
    }
    TPSGameScreen* Open(int level, const std::wstring& name)
    {
        // A baker of that name from a run before in this process goes first: each
        // location's day starts with a new baker, whatever ran before.
        GetPlayerManager()->DeletePlayer(L"Ada");
        if (GetPlayerManager()->CreatePlayer(L"Ada") != PlayerManager::kOk ||
            !GetLevelManager()->SetCurrentLevelAndSublevel(level, 1))
            return nullptr;
        GetCommandListener().QueueCommands(L"load_screen(" + name + L")");
        for (int i = 0; i < 2000 && !(screens->GetActiveScreen() && !screens->IsLoading()); ++i) {
            app.UpdateFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return dynamic_cast<TPSGameScreen*>(screens->GetActiveScreen());
    }
    GameApp app;
    CSceneManager* screens = nullptr;
    std::set<std::string> heard; // every sound that played from its file during Run
};

double Distance(int x0, int y0, int x1, int y1) { return std::hypot(double(x0 - x1), double(y0 - y1)); }

// A location's first day and the way-points of its layout that the play reaches.
struct Location
{
    int level;
    const wchar_t* screen;
    IntPoint start, floor, oven; // her start, a floor way-point, the oven spot's nearest
    bool moving = false;         // customers may be carried to other seats
};

void PrintTo(const Location& place, std::ostream* out) { *out << "level " << place.level; }

class PlayDay : public ::testing::TestWithParam<Location>
{
};

TEST_P(PlayDay, ThePlayerBakesTheSacksDoughAndServesItToACustomerWhoPaysByMouse)
{
    const Location& place = GetParam();
    PlayedDay day;
    ASSERT_NE(day.screens, nullptr);
    TPSGameScreen* screen = day.Open(place.level, place.screen);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->IsDayRefused()) << screen->GetLastError();
    // The day makes its cakes only of what the location's stations make: the icing
    // counter's lemon coat, not the pink one that no station makes.
    EXPECT_TRUE(GetBakeryProductComponents().HasComponent({L"frosting", L"lemon"}));
    EXPECT_FALSE(GetBakeryProductComponents().HasComponent({L"frosting", L"pink"}));
    const std::shared_ptr<Character> heroine = GetCharacterManager().GetHeroine();
    ASSERT_NE(heroine, nullptr);

    // Until the window has the focus the screen's fader stands dark over the scene.
    platform::PostWindowMessage(platform::WindowMessage{day.app.mMainWindow->Id(), platform::kMsgActivateApp, 1, 0});
    for (int i = 0; i < 5; ++i)
        day.app.StepUntilUpdated();
    ASSERT_TRUE(day.app.mActive);

    day.Run(600); // the intro dialog slides in
    auto* intro = dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(L"IntroDialog"));
    ASSERT_NE(intro, nullptr);
    GUIButton* start = ControlContainer::FindGUIButton(intro, L"button_start");
    ASSERT_NE(start, nullptr);
    const IntPoint at = start->GetAbsPos();
    day.Click(at.mX + start->mWidth / 2, at.mY + start->mHeight / 2);
    day.Run(50);
    EXPECT_FALSE(GetDialogsManager()->IsModalDialogShown());
    day.Run(1500); // the first day's tutorial steps run out
    ASSERT_TRUE(screen->IsDayStarted());
    // Where customers may be moved, a press on one may become a drag: a click stays one.
    screen->SetMoveCustomersAllowed(place.moving);

    // The floor: she walks to the click, at the way-point there.
    // She starts on the layout's way-point 1: her picture's offset from her feet.
    ASSERT_EQ(heroine->GetCurrentPoint(), 1);
    const int dx = place.start.mX - heroine->GetX(), dy = place.start.mY - heroine->GetY();
    const auto feet = [&] { return IntPoint(heroine->GetX() + dx, heroine->GetY() + dy); };
    day.Click(place.floor.mX, place.floor.mY);
    day.Run(300);
    EXPECT_LT(Distance(feet().mX, feet().mY, place.floor.mX, place.floor.mY), 2.0);

    // The dough sack: she walks to it and comes back with a fresh dough in her hands.
    std::shared_ptr<Equipment> oven, sack;
    for (const std::shared_ptr<Equipment>& placed : GetEquipmentManager().GetEquipmentList()) {
        if (placed->GetTemplateName() == L"Oven")
            oven = placed;
        if (placed->GetTemplateName() == L"FlourSack")
            sack = placed;
    }
    ASSERT_NE(oven, nullptr) << "the demo bakery places its oven from the first day";
    ASSERT_NE(sack, nullptr) << "the compulsory generator is placed";
    day.Click(sack->GetX() + sack->GetImageWidth() / 2, sack->GetY() + sack->GetImageHeight() / 2);
    day.Run(2);
    EXPECT_FALSE(GetCharacterManager().GetTasks().empty());
    for (int i = 0; i < 600 && !heroine->HasItem(); ++i)
        day.Run(1);
    const auto dough = std::dynamic_pointer_cast<Food>(heroine->GetCarried());
    ASSERT_NE(dough, nullptr);
    EXPECT_EQ(dough->GetType(), L"Cookie");
    day.Run(20);

    // The oven's button: she is sent to the oven, puts the dough in and starts it.
    day.Click(oven->GetX() + 72 + 18, oven->GetY() + 152 + 18); // the button's centre
    day.Run(2);
    EXPECT_FALSE(GetCharacterManager().GetTasks().empty());
    day.Run(400);
    EXPECT_TRUE(GetCharacterManager().GetTasks().empty());
    EXPECT_LT(Distance(feet().mX, feet().mY, place.oven.mX, place.oven.mY), 2.0);
    // On arrival she starts it: it bakes for its three seconds and holds the layer.
    EXPECT_FALSE(heroine->HasItem());
    EXPECT_TRUE(oven->IsWorking(-1));
    day.Run(400);
    EXPECT_FALSE(oven->IsWorking(-1));
    EXPECT_TRUE(oven->HasProduct());

    // A click on the baked layer: she takes it out of the oven and carries it.
    const std::shared_ptr<Product> baked = oven->GetProductTray(0)->GetProduct();
    day.Click(baked->GetX() + baked->GetImageWidth() / 2, baked->GetY() + baked->GetImageHeight() / 2);
    for (int i = 0; i < 300 && heroine->GetCarried() != baked; ++i)
        day.Run(1);
    EXPECT_EQ(heroine->GetCarried(), baked);
    EXPECT_FALSE(oven->HasProduct());
    ASSERT_NE(std::dynamic_pointer_cast<BakeryProduct>(baked), nullptr) << "the dough became a cake layer";

    // A seated customer: the first click brings the menu, the next the cake, then the money.
    TPSCustomerManager* customers = FindTPSCustomerManager();
    ASSERT_NE(customers, nullptr);
    std::shared_ptr<TPSCustomer> guest;
    for (int i = 0; i < 6000 && !guest; ++i) {
        day.Run(1);
        for (const CustomerPtr& c : customers->GetCustomers())
            if (auto tps = std::dynamic_pointer_cast<TPSCustomer>(c);
                tps && tps->GetSeatIndex() >= 0 && tps->GetBubble() && !tps->IsMoving())
                guest = tps;
    }
    ASSERT_NE(guest, nullptr) << "a customer takes a seat";
    ASSERT_FALSE(guest->GetFrontOrderPart().empty()) << "the customer orders what the bakery makes";
    const float price = -guest->GetOrderValue(); // kept as a negative sum
    EXPECT_GT(price, 0.0f);
    const auto clickGuest = [&] {
        const IntPoint c = guest->GetCenter();
        day.Click(c.mX, c.mY);
    };
    clickGuest();
    for (int i = 0; i < 600 && !guest->HasMenu(); ++i)
        day.Run(1);
    ASSERT_TRUE(guest->HasMenu());
    day.Run(100);
    clickGuest();
    for (int i = 0; i < 600 && heroine->HasItem(); ++i)
        day.Run(1);
    EXPECT_FALSE(heroine->HasItem()) << "the customer took the cake";
    EXPECT_TRUE(guest->IsOrderComplete());
    const float before = screen->GetMoneyEarned();
    ASSERT_EQ(screen->GetTipsEarned(), 0.0f);
    for (int i = 0; i < 3000 && !guest->GetMoneyPile(); ++i)
        day.Run(1);
    ASSERT_NE(guest->GetMoneyPile(), nullptr) << "the customer leaves the money";
    day.Run(20); // the pile is put on its seat's money spot
    const IntPoint money = guest->GetMoneyPosition();
    day.Click(money.mX, money.mY);
    for (int i = 0; i < 600 && screen->GetMoneyEarned() == before; ++i)
        day.Run(1);
    EXPECT_FLOAT_EQ(screen->GetMoneyEarned() - before, price);
    EXPECT_GT(screen->GetTipsEarned(), 0.0f);

    // Each step was heard: the button under the mouse, the dough put in, the oven's run
    // and its door, the cake's bell, the menu, the glad customer and the till.
    for (const char* sound : {"SOUND_MOUSOVER_INGAME", "SOUND_PICKUP", "SOUND_PLACE", "SOUND_OVEN", "SOUND_CAKEOVENOPEN",
             "SOUND_CAKEREADY", "SOUND_CUSTOMER_GIVEMENU", "SOUND_HAPPY", "SOUND_CASH"})
        EXPECT_EQ(day.heard.count(sound), 1u) << sound;
}

// The harbour's days are played on a level screen of their own, on the harbour's layout,
// with customers that may be moved.
INSTANTIATE_TEST_SUITE_P(DemoLocations, PlayDay,
    ::testing::Values(Location{1, L"Bakery", IntPoint(300, 520), IntPoint(300, 640), IntPoint(120, 520)},
        Location{2, L"Harbour", IntPoint(280, 520), IntPoint(280, 640), IntPoint(110, 520), true}),
    [](const ::testing::TestParamInfo<Location>& info) { return info.param.level == 1 ? "Bakery" : "Harbour"; });

} // namespace
} // namespace Brio
