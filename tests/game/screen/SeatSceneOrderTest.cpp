// The bakery's seats in the scene through a played day: after each update's layout the
// scene's draw order and every object's place are those a full re-add of each seated
// customer's objects (customer, bubble, child, money pile, box, seat by seat) gives,
// though a layout now moves in the scene only what such a re-add would move.
#include "game/app/CSceneManager.h"
#include "game/app/GameApp.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/Money.h"
#include "game/customers/TPSCustomer.h"
#include "game/customers/TPSCustomerManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/screen/TPSGameScreen.h"
#include "libCore/DialogsManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUIButton.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace Brio {
namespace {

// Every scene object in draw order with its place and layer.
std::string DrawnScene(SceneObjectList& scene)
{
    std::ostringstream out;
    for (ImageObject* object : scene.GetObjects())
        out << object << ' ' << object->GetXF() << ',' << object->GetYF() << " layer " << object->mSceneLayer << '\n';
    return out.str();
}

TEST(SeatSceneOrder, ALayoutLeavesTheSceneAsAFullReAddOfTheSeatsWouldThroughAPlayedDay)
{
    GameApp app;
    app.SetCommandLine(std::string("bakery --data=") + BRIO_SOURCE_DIR);
    app.InitializeApplication();
    CSceneManager* screens = GetCSceneManager();
    ASSERT_NE(screens, nullptr);
    GetPlayerManager()->DeletePlayer(L"Ada");
    ASSERT_EQ(GetPlayerManager()->CreatePlayer(L"Ada"), PlayerManager::kOk);
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 3));
    GetCommandListener().QueueCommands(L"load_screen(Bakery)");
    for (int i = 0; i < 2000 && !(screens->GetActiveScreen() && !screens->IsLoading()); ++i) {
        app.UpdateFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto* screen = dynamic_cast<TPSGameScreen*>(screens->GetActiveScreen());
    ASSERT_NE(screen, nullptr);
    platform::PostWindowMessage(platform::WindowMessage{app.mMainWindow->Id(), platform::kMsgActivateApp, 1, 0});
    for (int i = 0; i < 5; ++i)
        app.StepUntilUpdated();
    for (int i = 0; i < 600; ++i)
        app.UpdateFrames();
    auto* intro = dynamic_cast<ControlContainer*>(GetDialogsManager()->GetDialog(L"IntroDialog"));
    ASSERT_NE(intro, nullptr);
    GUIButton* start = ControlContainer::FindGUIButton(intro, L"button_start");
    ASSERT_NE(start, nullptr);
    const IntPoint at = start->GetAbsPos();
    WidgetManager& input = *app.mWidgetManager;
    input.MouseMove(at.mX + start->mWidth / 2, at.mY + start->mHeight / 2);
    input.MouseDown(at.mX + start->mWidth / 2, at.mY + start->mHeight / 2, 1);
    input.MouseUp(at.mX + start->mWidth / 2, at.mY + start->mHeight / 2, 1);

    TPSCustomerManager& manager = GetTPSCustomerManager();
    SceneObjectList& scene = screen->GetSceneObjects();
    std::set<int> states;
    size_t mostSeated = 0;
    for (int update = 0; update < 6000; ++update) {
        app.UpdateFrames();
        // The game's layout, then the one every layout used to be: each object it places
        // re-added in turn under its spot's layer, seat by seat.
        manager.ArrangeCustomers();
        const std::string drawn = DrawnScene(scene);
        size_t seated = 0;
        for (const CustomerPtr& customer : manager.GetCustomers()) {
            if (!customer || customer->mDragging)
                continue;
            ++seated;
            states.insert(customer->GetState());
            const size_t seat = static_cast<size_t>(customer->GetSeatIndex());
            const auto readd = [&](const std::shared_ptr<ImageObject>& object, int kind) {
                if (object)
                    if (WorkSpotPtr spot = manager.GetSpot(kind, seat))
                        scene.Add(object, spot->layer);
            };
            readd(customer, SPOT_CUSTOMER);
            readd(customer->GetBubble(), SPOT_BUBBLE);
            readd(customer->GetChildCustomer(), SPOT_DOUBLE_CUSTOMER);
            readd(customer->GetMoneyPile(), SPOT_MONEY);
            readd(customer->GetBox(), SPOT_BOX);
        }
        mostSeated = std::max(mostSeated, seated);
        ASSERT_EQ(DrawnScene(scene), drawn) << "after update " << update;
    }
    // The day went through guests seated together and their changes of state.
    EXPECT_GE(mostSeated, 3u);
    EXPECT_GE(states.size(), 3u);
}

} // namespace
} // namespace Brio
