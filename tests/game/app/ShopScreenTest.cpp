// The shop and the trophy room in the whole program on the demo data, headless: offers
// bought by clicks on their buttons and on the room's own interior, a purchase refused
// for want of money, the purchases booked in the day's record and placed by the day's
// play screen, offers with missing descriptions, pictures or a wrong price named, and the trophy
// room's shelves from a player's trophies.
#include "AppRunner.h"
#include "game/app/screens/ShopScreen.h"
#include "game/app/screens/TrophyRoomScreen.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/widgets/WidgetManager.h"
#include "game/equipment/EquipmentInfo.h"
#include "game/equipment/EquipmentManager.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/TrophyManager.h"
#include "game/screen/Character.h"
#include "game/screen/CharacterManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/Layer.h"

#include <gtest/gtest.h>

#include <algorithm>


namespace Brio {
namespace {

struct AppRun : private PlayersForgotten, AppRunner<>
{
    AppRun() : PlayersForgotten(true) {}
    void Click(int x, int y)
    {
        WidgetManager& manager = *app.mWidgetManager;
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, 1);
        manager.MouseUp(x, y, 1);
        for (int i = 0; i < 3; ++i)
            Step(); // the button's command runs from the registry's queue
    }
    // The buy button of an offer row.
    void ClickBuy(int row) { Click(914, 130 + 84 * row + 36); }
    std::wstring Label(const std::wstring& name)
    {
        const Layer* layer = screens->GetActiveScreen()->GetLayer(L"");
        GUILabel* label = layer ? ControlContainer::FindGUILabel(layer, name) : nullptr;
        return label ? label->GetText() : L"<no label>";
    }
};

// A player whose first day earned 50 and who now shops for day 2; `dayOne` sets the
// first day's lists before the shop reads them.
template <class DayOne> void StartSecondDay(DayOne dayOne)
{
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 1));
    GetLevelManager()->StoreCurrentInPlayer();
    players.SetSublevelResult(1, 1, 50, 50, false, 0);
    dayOne(players);
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 2));
    GetLevelManager()->StoreCurrentInPlayer();
}

int RowOf(const ShopScreen& shop, const std::wstring& name)
{
    const auto& offers = shop.GetOffers();
    for (size_t i = 0; i < offers.size(); ++i)
        if (offers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

TEST(ShopScreen, ClickedPurchasesLowerTheMoneyAreBookedAndReachTheDaysPlayScreen)
{
    AppRun run;
    ASSERT_NE(run.screens, nullptr);
    StartSecondDay([](PlayerManager& players) { players.SetSublevelResult(1, 1, 45, 45, false, 0); });
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop")) << (run.messages.empty() ? "" : WStringToUtf8(run.messages[0]));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->GetMessages().empty()) << WStringToUtf8(shop->GetMessages().front());
    EXPECT_FLOAT_EQ(shop->GetCash(), 45);
    EXPECT_EQ(run.Label(L"shop_money"), L"$45.00");
    // The offers' panel is marked for the scene in the shop's scene pictures: the loader put it there.
    const ImageObject* panel = shop->GetSceneImages().at(L"shop_panel").get();
    const std::deque<ImageObject*> drawn = shop->GetSceneObjects().GetObjects();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), panel), 1);
    EXPECT_EQ(panel->mSceneLayer, 254);

    // Interior upgrades and the next shoes, each with its picture.
    const int counter = RowOf(*shop, L"counter2"), lamp = RowOf(*shop, L"lamp2"), shoes = RowOf(*shop, L"shoes2");
    ASSERT_GE(counter, 0);
    ASSERT_GE(lamp, 0);
    ASSERT_GE(shoes, 0);
    for (const auto& offer : shop->GetOffers())
        EXPECT_NE(offer.picture, nullptr) << WStringToUtf8(offer.name);
    EXPECT_EQ(run.Label(WStrFormat(L"offer_price_%d", lamp)), L"$20.00");
    EXPECT_EQ(run.Label(WStrFormat(L"offer_caption_%d", counter)), L"Marble counter");

    // The counter is bought by a click on the counter itself.
    const ShopScreen::ObjectPtr& counterPicture = shop->GetEquipmentObjects().at(L"INTERIOR_COUNTER");
    ASSERT_TRUE(counterPicture->GetAllowClick());
    run.Click(counterPicture->GetX() + 20, counterPicture->GetY() + counterPicture->GetImageHeight() / 2);
    EXPECT_FLOAT_EQ(shop->GetCash(), 15);
    EXPECT_EQ(shop->GetScreenInterior().count(L"counter2"), 1u);
    EXPECT_EQ(shop->GetScreenInterior().count(L"counter1"), 0u);
    EXPECT_EQ(RowOf(*shop, L"counter2"), -1) << "the level bought is not offered again";
    // The room shows the new counter at once, and the old one no more.
    const auto drawnWith = [&](const wchar_t* image) {
        const auto* wanted = GetResourceImages().GetImageResource(image).get();
        int n = 0;
        for (ImageObject* object : shop->GetSceneObjects().GetObjects())
            n += object && wanted && object->GetAnimationImage(0) == wanted ? 1 : 0;
        return n;
    };
    EXPECT_EQ(drawnWith(L"IMAGE_INTERIOR_COUNTER2"), 1);
    EXPECT_EQ(drawnWith(L"IMAGE_INTERIOR_COUNTER1"), 0);

    // 20 is more than the 15 left: refused, nothing changes.
    run.ClickBuy(RowOf(*shop, L"lamp2"));
    EXPECT_FLOAT_EQ(shop->GetCash(), 15);
    EXPECT_EQ(shop->GetScreenInterior().count(L"lamp2"), 0u);
    ASSERT_FALSE(shop->GetMessages().empty());
    EXPECT_NE(shop->GetMessages().back().find(L"Not enough money"), std::wstring::npos);
    EXPECT_EQ(run.Label(L"shop_message"), shop->GetMessages().back());

    // The room still shows one heroine; the next purchase answers the refusal.
    const auto heroines = [&] {
        const std::deque<ImageObject*> objects = shop->GetSceneObjects().GetObjects();
        return std::count(objects.begin(), objects.end(), GetCharacterManager().GetHeroine().get());
    };
    EXPECT_EQ(heroines(), 1);
    run.ClickBuy(RowOf(*shop, L"shoes2"));
    EXPECT_EQ(run.Label(L"shop_message").find(L"Not enough"), std::wstring::npos) << "the refusal stays on show";
    EXPECT_EQ(heroines(), 1);
    EXPECT_FLOAT_EQ(shop->GetCash(), 5);
    EXPECT_EQ(shop->GetShoesLevel(), 2);
    EXPECT_EQ(GetCharacterManager().GetHeroine()->shoesLevel, 2);
    EXPECT_TRUE(GetCharacterManager().GetHeroine()->locked) << "in the shop she only shows her shoes";
    EXPECT_EQ(run.Label(L"shop_money"), L"$5.00");

    // Booked at once: the day's record holds the money, the lists and the expenses.
    PlayerManager& players = *GetPlayerManager();
    float spent = 0, received = -1;
    players.GetShopExpences(spent, received);
    EXPECT_FLOAT_EQ(spent, 40);
    EXPECT_FLOAT_EQ(received, 0);
    EXPECT_FLOAT_EQ(players.GetLocationMoney(1), 5);
    EXPECT_EQ(players.GetScreenInterior(2).count(L"counter2"), 1u);

    // On to the day: its play screen stands on what was bought.
    const int continueX = 844 + 80, continueY = 700 + 20;
    run.Click(continueX, continueY);
    ASSERT_TRUE(run.Shown(L"Bakery"));
    Screen& day = *run.screens->GetActiveScreen();
    EXPECT_EQ(day.GetScreenInterior().count(L"counter2"), 1u);
    auto counterOnDay = day.GetEquipmentObjects().find(L"INTERIOR_COUNTER");
    ASSERT_NE(counterOnDay, day.GetEquipmentObjects().end());
    EXPECT_EQ(counterOnDay->second->GetAnimationImage(0),
        GetResourceImages().GetImageResource(L"IMAGE_INTERIOR_COUNTER2").get());
    EXPECT_EQ(day.GetShoesLevel(), 2);
    EXPECT_FALSE(GetCharacterManager().GetHeroine()->locked) << "she works again on the day";
    EXPECT_EQ(day.GetImprovementValues().at(L"fastermira").size(), 2u) << "the new counter's improvement";
    players.GetShopExpences(spent, received);
    EXPECT_FLOAT_EQ(spent, 40) << "the expenses stay booked for the day";
}

TEST(ShopScreen, TheWayOnBooksTheDaysAutomaticPurchaseAndTheDayBreaksTheOldOvenBesideIt)
{
    AppRun run;
    StartSecondDay([](PlayerManager& players) { players.SetSublevelResult(1, 2, 50, 50, false, 0); });
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 3));
    GetLevelManager()->StoreCurrentInPlayer();
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    EXPECT_EQ(GetPlayerManager()->GetScreenEquipment(3).count(21), 0u) << "not bought before the way on";
    // The first screen of this run to read the stations: they name the location's foods.
    EXPECT_NE(GetEquipmentManager().FindTemplate(L"oven2"), nullptr);
    run.Click(844 + 80, 700 + 20);
    ASSERT_TRUE(run.Shown(L"Bakery"));
    EXPECT_EQ(GetPlayerManager()->GetScreenEquipment(3).at(21), L"Oven2");
    EXPECT_EQ(GetPlayerManager()->GetScreenEquipment(3).at(0), L"oven") << "the old oven stays";

    Screen& day = *run.screens->GetActiveScreen();
    EquipmentPtr oldOven, newOven;
    for (const EquipmentPtr& piece : day.GetPlacedEquipment()) {
        if (piece->GetTemplateName() == L"Oven")
            oldOven = piece;
        if (piece->GetTemplateName() == L"Oven2")
            newOven = piece;
    }
    ASSERT_NE(oldOven, nullptr);
    ASSERT_NE(newOven, nullptr);
    EXPECT_EQ(newOven->GetWorkSpot().index, 21);
    // The day's word "oven" breaks the first oven as the day opens; the new one works.
    run.Step(300);
    GetCommandListener().ExecuteCommands(L"intro_dialog(button_start)");
    EXPECT_TRUE(run.StepUntil([&] { return oldOven->IsBroken(); }));
    EXPECT_FALSE(newOven->IsBroken());
}

TEST(ShopScreen, ReenteringTheShopGivesTheDaysPurchasesBackToBuyAgain)
{
    AppRun run;
    ASSERT_TRUE(GetTrophyManager()->LoadTrophies()); // as the loading thread does
    StartSecondDay([](PlayerManager&) {});
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    ASSERT_TRUE(shop->Buy(static_cast<size_t>(RowOf(*shop, L"shoes2"))));
    EXPECT_FLOAT_EQ(shop->GetCash(), 40);
    EXPECT_EQ(GetPlayerManager()->GetScreenEquipment(2).count(1002), 1u);

    GetCommandListener().QueueCommands(L"reload_screen(Shop)");
    ASSERT_TRUE(run.StepUntil([&] { return run.screens->GetActiveScreen() != shop; }));
    ASSERT_TRUE(run.Shown(L"Shop"));
    shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    EXPECT_FLOAT_EQ(shop->GetCash(), 50) << "the shoes' price is given back";
    EXPECT_FLOAT_EQ(GetPlayerManager()->GetLocationMoney(1), 50);
    EXPECT_EQ(shop->GetShoesLevel(), 1);
    EXPECT_GE(RowOf(*shop, L"shoes2"), 0);
}

TEST(ShopScreen, WhatEarlierDaysBoughtStaysInTheShopAndIsNotOfferedAgain)
{
    AppRun run;
    StartSecondDay([](PlayerManager& players) {
        players.SetScreenEquipment({{0, L"oven2"}, {5, L"trash"}});
        players.SetScreenInterior({{L"counter2", 2}, {L"lamp1", 1}, {L"plant0", 0}});
    });
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    EXPECT_EQ(shop->GetScreenEquipment().at(0), L"oven2");
    EXPECT_EQ(shop->GetScreenInterior().count(L"counter2"), 1u);
    EXPECT_EQ(RowOf(*shop, L"oven2"), -1);
    EXPECT_EQ(RowOf(*shop, L"counter2"), -1);
    EXPECT_GE(RowOf(*shop, L"shoes2"), 0);
}

TEST(ShopScreen, FaultyOffersAreNamedAndTheRestStillSells)
{
    AppRun run;
    StartSecondDay([](PlayerManager& players) {
        players.SetPossibleEquipment({{2, L"Phone"}, {3, L"NoSuchStation"}});
    });
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    const auto named = [&](const std::wstring& part) {
        for (const std::wstring& message : shop->GetMessages())
            if (message.find(part) != std::wstring::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(named(L"Data/Resources/Equipment/Bakery/Description.xml: the station \"NoSuchStation\""));
    EXPECT_TRUE(named(L"Data/Resources/Screens/Shop/resources.xml: the picture \"IMAGE_SHOP_PHONE\""));
    const int phone = RowOf(*shop, L"phone");
    ASSERT_GE(phone, 0) << "offered without a picture";
    EXPECT_EQ(shop->GetOffers()[static_cast<size_t>(phone)].picture, nullptr);
    // A price below nothing would pay for buying: once the offers are made again after
    // the next purchase, that offer is named and gone.
    GetEquipmentManager().GetInfos().at(L"phone")->price = -50;
    ASSERT_TRUE(shop->Buy(static_cast<size_t>(RowOf(*shop, L"shoes2"))));
    EXPECT_EQ(GetPlayerManager()->GetPossibleEquipment(2).count(3), 1u) << "the unknown offer is kept as it was";
    EXPECT_EQ(RowOf(*shop, L"phone"), -1);
    EXPECT_TRUE(named(L"\"phone\" has the price -50"));
}

// What a day gives for nothing is not sold before it, and the golden oven, where it is
// sold, stands in the day's room as the shop pictured it.
TEST(ShopScreen, NothingADayGivesIsSoldAndTheGoldenOvenLooksAsOffered)
{
    AppRun run;
    // The bakery's third day gives the golden oven and the cookie oven: not on offer for
    // day 2, nor for day 3 once its purchases are booked (a restart comes back here).
    StartSecondDay([](PlayerManager& players) { players.SetPossibleEquipment({{25, L"CookieOven"}}); });
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    EXPECT_EQ(RowOf(*shop, L"oven2"), -1);
    EXPECT_EQ(RowOf(*shop, L"cookieoven"), -1);
    GetPlayerManager()->SetSublevelResult(1, 2, 50, 50, false, 0);
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(1, 3));
    GetLevelManager()->StoreCurrentInPlayer();
    GetPlayerManager()->BookSublevelPurchases(1, 3, GetLevelManager()->GetAutoBuyEquipment(1, 3));
    GetCommandListener().QueueCommands(L"reload_screen(Shop)");
    ASSERT_TRUE(run.StepUntil([&] { return run.screens->GetActiveScreen() != shop; }));
    ASSERT_TRUE(run.Shown(L"Shop"));
    shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    for (const auto& offer : shop->GetOffers())
        EXPECT_TRUE(offer.name != L"oven2" && offer.name != L"cookieoven") << WStringToUtf8(offer.name);

    // The orchard gives no golden oven: its shop sells it, with the picture the room shows.
    GetPlayerManager()->SetSublevelResult(3, 1, 100, 100, false, 0);
    ASSERT_TRUE(GetLevelManager()->SetCurrentLevelAndSublevel(3, 2));
    GetLevelManager()->StoreCurrentInPlayer();
    GetCommandListener().QueueCommands(L"reload_screen(Shop)");
    ASSERT_TRUE(run.StepUntil([&] { return run.screens->GetActiveScreen() != shop; }));
    ASSERT_TRUE(run.Shown(L"Shop"));
    shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    const int oven = RowOf(*shop, L"oven2");
    ASSERT_GE(oven, 0);
    EXPECT_EQ(run.Label(WStrFormat(L"offer_caption_%d", oven)), L"Golden oven");
    ImageObject* offered = shop->GetOffers()[static_cast<size_t>(oven)].picture.get();
    ASSERT_NE(offered, nullptr);
    const auto* gold = GetResourceImages().GetImageResource(L"IMAGE_EQUIPMENT_CAKEOVEN_GOLD").get();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(offered->GetAnimationImage(0), gold);
    ASSERT_TRUE(shop->Buy(static_cast<size_t>(oven)));
    EXPECT_EQ(RowOf(*shop, L"oven2"), -1) << "bought once, never offered again";
    run.Click(844 + 80, 700 + 20);
    ASSERT_TRUE(run.Shown(L"Orchard"));
    int golden = 0;
    for (const EquipmentPtr& piece : run.screens->GetActiveScreen()->GetPlacedEquipment())
        if (piece->GetTemplateName() == L"Oven2") {
            ++golden;
            EXPECT_EQ(piece->GetAnimationImage(0), gold);
        }
    EXPECT_EQ(golden, 1);
}

TEST(ShopScreen, ALocationNameThatIsNoScreenNameLeadsToTheMenu)
{
    AppRun run;
    LevelManager& levels = *GetLevelManager();
    levels.SetDefinitionsPath(
        StringToWString(std::string(BRIO_SOURCE_DIR) + "/tests/game/app/fixtures/shop/LevelDefinitions.xml"));
    ASSERT_TRUE(levels.LoadLevels());
    StartSecondDay([](PlayerManager&) {});
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    ASSERT_FALSE(shop->GetMessages().empty());
    EXPECT_NE(shop->GetMessages().front().find(L"is no screen name"), std::wstring::npos);
    EXPECT_TRUE(shop->GetPlayScreen().empty());
    run.Click(844 + 80, 700 + 20);
    EXPECT_TRUE(run.StepUntil([&] {
        return run.screens->GetActiveScreenName() == L"MainMenu"
            || (!run.messages.empty() && run.messages.back().find(L"\"MainMenu\"") != std::wstring::npos);
    }));
    for (const std::wstring& message : run.messages)
        EXPECT_EQ(message.find(L"Elsewhere"), std::wstring::npos) << WStringToUtf8(message);
}

TEST(ShopScreen, TheHeroinesWornShoesSmokeUntilNewOnesAreBought)
{
    AppRun run;
    StartSecondDay([](PlayerManager& players) { players.SetBrokenEquipment({{1001, L"shoes"}}); });
    GetCommandListener().QueueCommands(L"load_screen(Shop)");
    ASSERT_TRUE(run.Shown(L"Shop"));
    auto* shop = dynamic_cast<ShopScreen*>(run.screens->GetActiveScreen());
    const std::shared_ptr<Character>& heroine = GetCharacterManager().GetHeroine();
    ASSERT_NE(heroine, nullptr);
    EXPECT_TRUE(shop->AreShoesBroken());
    EXPECT_TRUE(heroine->shoesEffectOn);
    ASSERT_TRUE(shop->Buy(static_cast<size_t>(RowOf(*shop, L"shoes2"))));
    EXPECT_FALSE(shop->AreShoesBroken());
    EXPECT_FALSE(heroine->shoesEffectOn);
    EXPECT_TRUE(GetPlayerManager()->GetBrokenEquipment(2).empty());
}

TEST(TrophyRoom, ShelvesShowEarnedNewAndUnearnedTrophiesAndNewOnesCountAsSeen)
{
    AppRun run;
    PlayerManager& players = *GetPlayerManager();
    ASSERT_EQ(players.CreatePlayer(L"Ada"), PlayerManager::kOk);
    players.SetOpenedTrophies({1});
    players.SetNewTrophies({4});
    GetCommandListener().QueueCommands(L"load_screen(TrophyRoom)");
    ASSERT_TRUE(run.Shown(L"TrophyRoom"));
    auto* room = dynamic_cast<TrophyRoomScreen*>(run.screens->GetActiveScreen());
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->GetMessages().empty()) << WStringToUtf8(room->GetMessages().front());
    const auto& shelves = room->GetShelves();
    ASSERT_EQ(shelves.size(), 6u);
    using State = TrophyRoomScreen::State;
    struct Case
    {
        size_t shelf;
        State state;
        const wchar_t* picture;
        const wchar_t* stateText;
    };
    for (const Case& c : {Case{0, State::Earned, L"IMAGE_TROPHY_1", L"Earned"},
             Case{3, State::New, L"IMAGE_TROPHY_4", L"New!"},
             Case{1, State::Unearned, L"IMAGE_TROPHY_2_OFF", L"Not yet earned"}}) {
        SCOPED_TRACE(c.shelf);
        EXPECT_EQ(shelves[c.shelf].state, c.state);
        ASSERT_NE(shelves[c.shelf].picture, nullptr);
        EXPECT_EQ(shelves[c.shelf].picture->GetAnimationImage(0),
            GetResourceImages().GetImageResource(c.picture).get());
        EXPECT_EQ(run.Label(WStrFormat(L"trophy_state_%d", static_cast<int>(c.shelf))), c.stateText);
    }
    EXPECT_EQ(run.Label(L"trophy_name_3"), L"Golden oven");
    EXPECT_EQ(run.Label(L"trophy_desc_3"), L"Upgrade the oven as far as it goes.");
    EXPECT_EQ(players.GetOpenedTrophies(), (std::vector<int32_t>{1, 4}));
    EXPECT_TRUE(players.GetNewTrophies().empty());

    // Back to the menu through the screen manager.
    run.Click(844 + 80, 700 + 20);
    EXPECT_TRUE(run.StepUntil([&] {
        return run.screens->GetActiveScreenName() == L"MainMenu"
            || (!run.messages.empty() && run.messages.back().find(L"MainMenu") != std::wstring::npos);
    }));
}

} // namespace
} // namespace Brio
