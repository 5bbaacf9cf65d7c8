// The demo's "Bakery" played headless through the whole program, by mouse events at
// the widget manager only: the game window gains focus, the intro dialog's start
// button opens the day, a click on the floor walks the heroine there and a press on
// the oven's button sends her to the oven along the layout's paths, where she starts
// it and it bakes, and a click on the baked layer has her take it out.
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/ProductTray.h"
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
        for (int i = 0; i < updates; ++i)
            app.UpdateFrames();
    }
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
    }
    TPSGameScreen* Open()
    {
        if (GetPlayerManager()->CreatePlayer(L"Ada") != PlayerManager::kOk ||
            !GetLevelManager()->SetCurrentLevelAndSublevel(1, 1))
            return nullptr;
        GetCommandListener().QueueCommands(L"load_screen(Bakery)");
        for (int i = 0; i < 2000 && !(screens->GetActiveScreen() && !screens->IsLoading()); ++i) {
            app.UpdateFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return dynamic_cast<TPSGameScreen*>(screens->GetActiveScreen());
    }
    GameApp app;
    CSceneManager* screens = nullptr;
};

double Distance(int x0, int y0, int x1, int y1) { return std::hypot(double(x0 - x1), double(y0 - y1)); }

TEST(PlayDay, ThePlayerOpensTheDayAndHasTheHeroineBakeAndTakeOutALayerByMouse)
{
    PlayedDay day;
    ASSERT_NE(day.screens, nullptr);
    TPSGameScreen* screen = day.Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->IsDayRefused()) << screen->GetLastError();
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

    // The floor: she walks to the click, at the way-point there.
    // She starts on the layout's way-point 1 at (300, 520): her picture's offset from her feet.
    ASSERT_EQ(heroine->GetCurrentPoint(), 1);
    const int dx = 300 - heroine->GetX(), dy = 520 - heroine->GetY();
    const auto feet = [&] { return IntPoint(heroine->GetX() + dx, heroine->GetY() + dy); };
    day.Click(300, 640);
    day.Run(300);
    EXPECT_LT(Distance(feet().mX, feet().mY, 300, 640), 2.0);

    // The oven's button: she is sent to the oven and stands at its way-point.
    std::shared_ptr<Equipment> oven;
    for (const std::shared_ptr<Equipment>& placed : GetEquipmentManager().GetEquipmentList())
        if (placed->GetTemplateName() == L"Oven")
            oven = placed;
    ASSERT_NE(oven, nullptr) << "the demo bakery places its oven from the first day";
    day.Click(oven->GetX() + 72 + 18, oven->GetY() + 152 + 18); // the button's centre
    day.Run(2);
    EXPECT_FALSE(GetCharacterManager().GetTasks().empty());
    day.Run(400);
    EXPECT_TRUE(GetCharacterManager().GetTasks().empty());
    EXPECT_LT(Distance(feet().mX, feet().mY, 120, 520), 2.0); // the oven spot's nearest way-point
    // On arrival she starts it: it bakes for its three seconds and holds the layer.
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
}

} // namespace
} // namespace Brio
