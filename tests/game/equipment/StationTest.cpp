// Placed stations: their parts and copies, the 10 ms step and the layered frame, food
// put, cooked and handed over, presses and hover, the generator's click, and the main
// road from a generator click to a customer served from a cooking tray.
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/EqButton.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/stations/FoodGenerator.h"
#include "game/food/FoodManager.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

bool Contains(const std::vector<std::wstring>& calls, const std::wstring& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

const char* kMistake = "<Customers><Customer><Image><Sequence frames=\"0,1,2\"/></Image></Customer></Customers>";

class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.SetMistakePath(mistake.WPath());
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_OVEN", 60, 40, 1, 0xFF00FF00u);
        images.Add(L"IMAGE_OVEN_HL", 60, 40);
        images.Add(L"IMAGE_OVEN_BROKEN", 60, 40);
        images.Add(L"IMAGE_SHELF", 60, 10, 1, 0xFFFFFFFFu);
        images.Add(L"IMAGE_BUTTON", 10, 10, 1, 0xFF0000FFu);
        images.Add(L"IMAGE_STRIP", 10, 10, 4);
        manager.LoadMistakes();
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        manager.SetMistakePath(EquipmentManager::kMistakeFile);
        GetFoodManager()->ClearFoods();
        GetCommandListener().Update();
    }
    // Steps a station as the screen does, once per 10 ms update.
    static void Run(Equipment& station, int updates)
    {
        for (int i = 0; i < updates; ++i)
            station.Update();
    }

    CursorApp app; // first made, last gone: the images below are released before it
    StationImages images;
    RecordingEquipmentHost host;
    CommandLog commands;
    TempFile mistake{"station_mistake.xml", kMistake};
    EquipmentManager& manager = GetEquipmentManager();
};

// An oven with a tray behind its picture and one in front, a top shelf and a button.
const char* kOven =
    "<Oven itCooker=\"true\" cookingTime=\"0.05\"><Food foodType=\"Dough\"/>"
    "<FoodTrays><FoodTray id=\"0\" x=\"0\" y=\"0\" width=\"20\" height=\"20\" itUnderEquipment=\"true\"/>"
    "<FoodTray id=\"1\" x=\"30\" y=\"0\" width=\"20\" height=\"20\"/></FoodTrays>"
    "<Images><Image id=\"IMAGE_OVEN\"/><ImageBroken id=\"IMAGE_OVEN_BROKEN\"/>"
    "<ImageShopIcon id=\"IMAGE_OVEN_ICON\"/></Images>"
    "<TopImages><Image id=\"IMAGE_SHELF\"/><Image id=\"IMAGE_NONE\"/></TopImages>"
    "<EqButtons><EqButton id=\"1\" foodDefinition=\"Dough\" x=\"50\" y=\"30\"><LeftClickCommand>create</LeftClickCommand>"
    "<Images><ButtonImage id=\"IMAGE_BUTTON\"/><HiliteImage id=\"IMAGE_BUTTON\"/></Images></EqButton>"
    "<EqButton id=\"2\" foodDefinition=\"a,b\"><Images><ButtonImage id=\"IMAGE_BUTTON\"/>"
    "<HiliteImage id=\"IMAGE_BUTTON\"/></Images></EqButton></EqButtons>"
    "<SpecificAnimations><Puff id=\"IMAGE_STRIP\" sequence=\"0 1 2 3\"/><Bad id=\"IMAGE_STRIP\" sequence=\"0 9\"/>"
    "</SpecificAnimations></Oven>";

TEST_F(StationTest, PartsAreReadAndCopiedApartFromTheShopPictures)
{
    const int issues = GetEquipmentIssueCount();
    auto oven = StationFromText(kOven);
    ASSERT_TRUE(oven);
    // An unknown top image, a button whose item would split a command and a frame past
    // the cels are each logged; the rest of the station loads.
    EXPECT_EQ(GetEquipmentIssueCount() - issues, 4);
    EXPECT_EQ(oven->GetFoodTrayCount(), 2u);
    EXPECT_EQ(oven->GetTopImages().size(), 1u);
    ASSERT_EQ(oven->GetButtons().size(), 1u);
    EXPECT_EQ(oven->GetSpecificAnimations().size(), 1u); // reading stopped at "Bad"
    EXPECT_EQ(oven->GetAnimationCount(), 5u);
    oven->SetAnimation(Equipment::PICTURE_HIGHLIGHTED);
    EXPECT_EQ(oven->GetCurrentImage(), nullptr); // no "ImageHL": an empty place holder
    oven->SetAnimation(Equipment::PICTURE_BROKEN);
    EXPECT_EQ(oven->GetCurrentImage(), images.images.images[L"IMAGE_OVEN_BROKEN"].get());

    EXPECT_EQ(oven->GetImageIdByKey(L"ImageShopIcon"), L"IMAGE_OVEN_ICON");
    EXPECT_EQ(oven->GetImageIdByKey(L""), L"");
    EXPECT_EQ(oven->GetImageIdByKey(L"ImageShopDS"), L"");

    auto shop = std::make_shared<ImageObject>();
    oven->SetShopPictures(shop, nullptr);
    auto clone = CloneEquipment(*oven);
    EXPECT_EQ(clone->GetShopPicture(), shop);
    EXPECT_NE(clone->GetFoodTrayRef(0), oven->GetFoodTrayRef(0));
    EXPECT_EQ(clone->GetFoodTrayRef(0)->GetOwner(), clone.get());
    EXPECT_EQ(oven->GetFoodTrayRef(0)->GetOwner(), oven.get());
    EXPECT_NE(clone->GetButtons().front(), oven->GetButtons().front());
    EXPECT_EQ(clone->GetButtons().front()->GetOwner(), clone.get());
    EXPECT_NE(clone->GetTopImages().front(), oven->GetTopImages().front());
    EXPECT_NE(clone->GetSpecificAnimations().begin()->second, oven->GetSpecificAnimations().begin()->second);
    EXPECT_TRUE(clone->GetFoodTrayRef(0)->GetMistakeAnimation());
}

TEST_F(StationTest, AnimationRecordsStartFromTheirDefaults)
{
    auto element = [](const char* text) {
        static TiXmlDocument document;
        document.Clear();
        document.Parse(text);
        return document.FirstChildElement();
    };
    AnimationConfig record;
    ASSERT_TRUE(ReadEquipmentAnimation(element("<A id=\"IMAGE_STRIP\" ox=\"3\" oy=\"4\" scale=\"2\" "
                                               "sequence=\"1 2\" loop_start=\"1\" loop_end=\"2\"/>"), record));
    EXPECT_EQ(GetAnimationFrames(record), (std::vector<int>{1, 2}));
    ASSERT_TRUE(ReadEquipmentAnimation(element("<A id=\"IMAGE_STRIP\"/>"), record));
    EXPECT_EQ(record.ox, 0);
    EXPECT_EQ(record.oy, 0);
    EXPECT_FLOAT_EQ(record.scale, 1.0f);
    EXPECT_EQ(record.fps, 12);
    EXPECT_EQ(record.sequence, "");
    EXPECT_EQ(record.loopStart, -1);
    EXPECT_EQ(record.loopEnd, -1);
    EXPECT_FALSE(ReadEquipmentAnimation(element("<A/>"), record));
    EXPECT_FALSE(ReadEquipmentAnimation(element("<A id=\"IMAGE_UNKNOWN\"/>"), record));

    NamedAnimationConfig named;
    EXPECT_FALSE(LoadNamedAnimationConfig(element("<A id=\"\"/>"), named));
    ASSERT_TRUE(LoadNamedAnimationConfig(element("<A id=\"IMAGE_LATER\" ox=\"5\"/>"), named));
    EXPECT_EQ(named.id, L"IMAGE_LATER");
    EXPECT_EQ(named.config.ox, 5);
    EXPECT_TRUE(named.config.image.expired());
}

TEST_F(StationTest, LayersAreDrawnBackToFront)
{
    images.Add(L"IMAGE_T_RAW", 20, 10);
    auto oven = StationFromText(kOven);
    oven->SetPosition(100, 100);
    oven->SetCookingTime(0.0f);
    // Red food behind the green station, blue food in front of it; the white shelf on top.
    images.Add(L"IMAGE_RED", 20, 50, 1, 0xFFFF0000u);
    images.Add(L"IMAGE_BLUE", 20, 50, 1, 0xFF0000FFu);
    auto red = MakeFood(L"Red");
    red->AddAnimationById(images.images.images[L"IMAGE_RED"], 0, 0, 1.0f, false);
    auto blue = MakeFood(L"Blue");
    blue->AddAnimationById(images.images.images[L"IMAGE_BLUE"], 0, 0, 1.0f, false);
    bool taken = false;
    ASSERT_TRUE(oven->PutFoodOnTray(red, taken, 0));
    ASSERT_TRUE(oven->PutFoodOnTray(blue, taken, 1));
    red->SetPosition(100, 95);
    blue->SetPosition(130, 95);

    MemoryImage frame;
    frame.Create(300, 300);
    Graphics g(&frame);
    oven->Draw(&g);
    // Images are drawn tinted by their colour, which may cost one step per channel.
    auto at = [&frame](int x, int y) {
        const uint32_t p = frame.GetBits()[y * 300 + x];
        uint32_t rounded = 0;
        for (int shift = 0; shift < 24; shift += 8)
            rounded |= (((p >> shift) & 0xFFu) >= 0xF0u ? 0xFFu : 0u) << shift;
        return rounded;
    };
    EXPECT_EQ(at(110, 97), 0xFF0000u);  // the tray behind shows only outside the station
    EXPECT_EQ(at(110, 120), 0x00FF00u); // the station covers it
    EXPECT_EQ(at(140, 120), 0x0000FFu); // the front tray covers the station
    EXPECT_EQ(at(140, 105), 0xFFFFFFu); // the top picture covers everything
    EXPECT_EQ(at(155, 135), 0x0000FFu); // the button at its offset from the station
}

TEST_F(StationTest, UpdateSwitchesTheBrokenPictureAndRushSkipsSomeKinds)
{
    auto oven = StationFromText(kOven);
    oven->SetBroken(true);
    EXPECT_EQ(oven->GetCurrentAnimation(), Equipment::PICTURE_NORMAL);
    oven->Update();
    EXPECT_EQ(oven->GetCurrentAnimation(), Equipment::PICTURE_BROKEN);
    oven->SetBroken(false);
    oven->Update();
    EXPECT_EQ(oven->GetCurrentAnimation(), Equipment::PICTURE_NORMAL);

    oven->PlaySpecificAnimation(L"Puff");
    EXPECT_TRUE(oven->GetSpecificAnimations().at(L"Puff")->IsPlaying());
    oven->SetRushMode(true);
    EXPECT_FALSE(oven->GetSpecificAnimations().at(L"Puff")->IsPlaying());
    EXPECT_TRUE(oven->IsRushMode());
    oven->PlaySpecificAnimation(L"Puff");
    EXPECT_FALSE(oven->GetSpecificAnimations().at(L"Puff")->IsPlaying());

    for (const wchar_t* kind : {L"trash", L"tv", L"displaystand", L"phone"}) {
        Equipment station(kind);
        station.SetRushMode(true);
        EXPECT_FALSE(station.IsRushMode()) << kind[0];
    }
}

TEST_F(StationTest, CookingTraysReportStartAndEnd)
{
    auto oven = StationFromText(kOven);
    FoodPtr dough = CookingFood(images.images, L"Dough");
    bool taken = false;
    ASSERT_TRUE(oven->PutFoodOnTray(dough, taken, 1));
    EXPECT_TRUE(oven->GetFoodTrayRef(1)->IsFoodCooking());
    EXPECT_TRUE(oven->IsAnyFoodCooking());
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"served_plus(ACTION_OVEN_STARTED)",
                                    L"tutorial_notify(equipment_oven_accepts_food)"}));
    // A cooking food is not handed out.
    EXPECT_FALSE(oven->GetFoodTrayRef(1)->GiveFood());
    EXPECT_FALSE(oven->GiveFood(1));
    Run(*oven, 10);
    EXPECT_TRUE(dough->IsCooked());
    EXPECT_FALSE(oven->IsAnyFoodCooking());
    EXPECT_EQ(commands.Flush(), std::vector<std::wstring>{L"tutorial_notify(equipment_oven_work_finished)"});

    // Without a work time nothing cooks and nothing is reported.
    oven->SetCookingTime(0.0f);
    FoodPtr second = CookingFood(images.images, L"Dough");
    ASSERT_TRUE(oven->PutFoodOnTray(second, taken, 0));
    EXPECT_FALSE(oven->GetFoodTrayRef(0)->IsFoodCooking());
    EXPECT_EQ(commands.Flush(), std::vector<std::wstring>{L"tutorial_notify(equipment_oven_accepts_food)"});
}

TEST_F(StationTest, GivingFoodNeedsATakerAndTheTutorial)
{
    auto oven = StationFromText(kOven);
    oven->AddCustomerIndex(2);
    auto customer = host.AddCustomer(2);
    FoodPtr dough = MakeFood(L"Dough");
    customer->order.push_back(MakeFood(L"Cake"));
    // The customer does not want dough: it stays on the tray as a refused offer would
    // leave it, and the angry icon shows.
    bool taken = false;
    EXPECT_FALSE(oven->PutFoodOnTray(dough, taken, 1));
    EXPECT_TRUE(commands.Has(L"icon_state(Angry)"));
    const std::shared_ptr<FoodTray>& tray = oven->GetFoodTrayRef(1);
    ASSERT_TRUE(tray->HasFood());
    commands.Flush();

    // Nobody to take it: the food stays where it is.
    EXPECT_FALSE(tray->GiveFood());
    EXPECT_TRUE(tray->HasFood());
    host.refused.insert(L"equipment_oven_gives_food");
    customer->order.push_back(MakeFood(L"Dough"));
    customer->order.back()->SetCookedFlag(true);
    EXPECT_FALSE(tray->GiveFood());
    host.refused.clear();
    ASSERT_TRUE(tray->GiveFood());
    EXPECT_FALSE(tray->HasFood());
    ASSERT_EQ(customer->received.size(), 1u);
    EXPECT_TRUE(customer->received.front()->IsCooked()); // a cooker hands out cooked food
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_oven_gives_food)",
                                    L"served_plus(ACTION_FOOD_TAKEN)"}));
}

TEST_F(StationTest, TakingFoodOffATray)
{
    auto plain = StationFromText("<Table><Food foodType=\"Dough\"/><FoodTrays><FoodTray id=\"0\"/>"
                                 "<FoodTray id=\"1\"><OnlyCollecting/></FoodTray></FoodTrays></Table>");
    auto oven = StationFromText(kOven);
    for (const auto& station : {plain, oven}) {
        FoodPtr food = MakeFood(L"Dough");
        bool taken = false;
        ASSERT_TRUE(station->PutFoodOnTray(food, taken, 0));
        FoodPtr back = station->GiveFood(0);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->IsCooked(), station == oven);
        EXPECT_FALSE(station->TrayHasFood(0));
    }
    FoodPtr kept = MakeFood(L"Dough");
    bool taken = false;
    ASSERT_TRUE(plain->PutFoodOnTray(kept, taken, 1));
    EXPECT_FALSE(plain->GiveFood(1)); // only collecting
    EXPECT_FALSE(plain->GiveFood(7)); // no such tray
    host.refused.insert(L"equipment_table_accepts_food");
    EXPECT_FALSE(plain->PutFoodOnTray(kept, taken, 0));
    EXPECT_FALSE(plain->TrayHasFood(0));
}

TEST_F(StationTest, OrderCollectorsCountWhatIsPutOnThem)
{
    struct Case
    {
        const char* station;
        const wchar_t* food;
        bool cooked;
        std::vector<std::wstring> queued;
    } cases[] = {
        {"OrderCollector", L"Jam", false, {L"served_plus(ACTION_FOOD_ADDED_JAM)"}},
        {"tray2", L"Jam", true, {L"served_plus(ACTION_FOOD_ADDED_JAM_COOKED)"}},
        {"OrderCollectorX", L"Jam", false, {}},
        {"OrderCollector", L"Jam(1)", false, {}}, // a label that would split the command
    };
    for (const auto& c : cases) {
        auto station = StationFromText(std::string("<") + c.station + "><Food foodType=\"Dough\"/><FoodTrays>"
            "<FoodTray/></FoodTrays></" + c.station + ">");
        ASSERT_TRUE(station) << c.station;
        FoodPtr food = MakeFood(c.food);
        food->SetCookedFlag(c.cooked);
        bool taken = false;
        ASSERT_TRUE(station->GetFoodTrayRef(0)->PutFood(food, taken)) << c.station;
        EXPECT_EQ(commands.Flush(), c.queued) << c.station;
    }
}

TEST_F(StationTest, DrinksGoOnlyWhereTheyMay)
{
    auto counter = StationFromText("<Counter><Food foodType=\"Dough\"/><FoodTrays><FoodTray id=\"0\" itDrink=\"true\"/>"
                                   "</FoodTrays><CustomerIndexes indexes=\"4\"/></Counter>");
    host.AddCustomer(4)->order.push_back(MakeFood(L"Juice", 1.0f, 1));
    bool taken = false;
    FoodPtr raw = MakeFood(L"Tea", 1.0f, 1);
    EXPECT_FALSE(counter->PutFoodOnTray(raw, taken, 0)); // raw drinks only go into a blender
    FoodPtr tea = MakeFood(L"Tea", 1.0f, 1);
    tea->SetCookedFlag(true);
    EXPECT_FALSE(counter->PutFoodOnTray(tea, taken, 0)); // taken, but the customer wants juice
    ASSERT_TRUE(counter->TrayHasFood(0));
    FoodPtr more = MakeFood(L"Tea", 1.0f, 1);
    more->SetCookedFlag(true);
    EXPECT_FALSE(counter->GetFoodTrayRef(0)->PutFood(more, taken));
    EXPECT_EQ(counter->GetFoodTrayRef(0)->GetFood()->GetChainLength(), 1); // no second food on a drink
    EXPECT_EQ(manager.FindTrayForCustomer(4), nullptr); // the counter is not placed
    manager.AddEquipment(counter);
    EXPECT_EQ(manager.FindTrayForCustomer(4), counter->GetFoodTrayRef(0));
    EXPECT_EQ(manager.FindTrayForCustomer(5), nullptr);
}

TEST_F(StationTest, HeldFoodLeavesHerHandsOnlyForATrayThatTakesIt)
{
    auto shelf = StationFromText("<Shelf><Food foodType=\"Dough\"/><FoodTrays><FoodTray id=\"3\">"
                                 "<AllowedFood><Dough/></AllowedFood></FoodTray></FoodTrays></Shelf>");
    host.held = std::make_shared<Product>();
    EXPECT_FALSE(shelf->AcceptFood(0, 0));
    EXPECT_TRUE(host.held); // not a food: she keeps it
    host.held = MakeFood(L"Jam");
    EXPECT_FALSE(shelf->AcceptFood(0, 0));
    EXPECT_TRUE(host.held); // no tray takes jam
    auto dough = MakeFood(L"Dough");
    host.held = dough;
    ASSERT_TRUE(shelf->AcceptFood(0, 0));
    EXPECT_FALSE(host.held);
    ASSERT_TRUE(shelf->TrayHasFood(3));
    EXPECT_NE(shelf->GetFoodTrayRef(3)->GetFood(), dough); // the tray holds its own copy
    EXPECT_EQ(commands.Flush(), std::vector<std::wstring>{L"tutorial_notify(equipment_shelf_accepts_food)"});
}

TEST_F(StationTest, PressesOnAFoodStation)
{
    auto oven = StationFromText(kOven);
    oven->SetPosition(100, 100);
    oven->AddCustomerIndex(1);
    EXPECT_FALSE(oven->MouseDown(400, 400, 0, 1)); // over nothing
    EXPECT_TRUE(commands.calls.empty());
    // Over a tray, with no customer waiting at its place: refused after the hint.
    EXPECT_FALSE(oven->MouseDown(105, 105, 0, 1));
    EXPECT_EQ(host.highlightClears, 1);
    EXPECT_EQ(commands.Flush(), std::vector<std::wstring>{L"finger_on_press()"});

    auto deaf = StationFromText("<Wall><Food foodType=\"Dough\"/><IgnoreMouse/><FoodTrays><FoodTray width=\"9\" "
                                "height=\"9\"/></FoodTrays></Wall>");
    EXPECT_FALSE(deaf->MouseDown(1, 1, 0, 1));
    EXPECT_FALSE(deaf->MouseEnter(1, 1));
}

TEST_F(StationTest, ButtonsSendTheHeroineWithTheirActionAndPoint)
{
    auto oven = StationFromText(kOven);
    oven->SetUniqId(7);
    oven->mSceneLayer = 3;
    oven->SetPosition(100, 100);
    const auto& button = oven->GetButtons().front();
    EXPECT_EQ(button->GetPoint(), IntPoint(150, 130));
    // A food station's buttons get the button number: a left press is a left press.
    EXPECT_TRUE(oven->MouseDown(152, 132, 0, 1));
    EXPECT_EQ(oven->GetPressedButton(), button);
    EXPECT_EQ(app.GetCursor(), 12);
    EXPECT_EQ(commands.calls, std::vector<std::wstring>{L"mira_command(equipment,create,7,Dough,155,135,3)"});

    ImageObject target;
    target.SetRect(100, 200, 40, 20);
    target.SetPosition(100, 200);
    target.mDrawWidthF = 40;
    target.mDrawHeightF = 20;
    commands.calls.clear();
    oven->SendHeroine(L"get", L"Trash", target);
    EXPECT_EQ(commands.calls, std::vector<std::wstring>{L"mira_command(equipment,get,7,Trash,120,210,3)"});
    EXPECT_TRUE(oven->IsHeroineCalled());

    // Hover highlights the button and shows the hand.
    app.SetCursor(0);
    EXPECT_TRUE(oven->MouseEnter(152, 132));
    EXPECT_EQ(button->GetCurrentAnimation(), 1u);
    EXPECT_EQ(app.GetCursor(), 1);
    oven->MouseEnter(0, 0);
    EXPECT_EQ(button->GetCurrentAnimation(), 0u);
    button->SetSelected(false);
    EXPECT_FALSE(oven->ClickButtons(152, 132, 0));
}

TEST_F(StationTest, GeneratorClickReportsTheTakenFoodAndEmptiesHerHands)
{
    images.Add(L"IMAGE_CRATE", 40, 40);
    ASSERT_TRUE(manager.LoadTemplates(TempFile("station_crate.xml",
        "<Equipment><CrateA><ClickGenerator/><Food foodType=\"Dough\"/><Images><Image id=\"IMAGE_CRATE\"/></Images>"
        "<AdditionalFoodTypes><FoodType>Jam</FoodType></AdditionalFoodTypes></CrateA></Equipment>").WPath(),
        false, false));
    auto crate = std::dynamic_pointer_cast<FoodGenerator>(manager.CreateEquipmentByName(L"cratea"));
    ASSERT_TRUE(crate);
    crate->mAllowClick = true;
    crate->SetPosition(0, 0, true);
    manager.AddEquipment(crate);
    EXPECT_EQ(manager.GetTemplatesAcceptingFood(L"Dough").size(), 1u);
    EXPECT_EQ(manager.GetTemplatesAcceptingFood(L"Jam").size(), 1u);
    EXPECT_TRUE(manager.GetTemplatesAcceptingFood(L"jam").empty());
    EXPECT_FALSE(crate->CanAcceptFood(L"Dough", true));

    host.held = MakeFood(L"Jam");
    ASSERT_TRUE(crate->MouseDown(10, 10, 0, 1));
    EXPECT_FALSE(host.held);
    EXPECT_EQ(app.GetCursor(), 12);
    EXPECT_EQ(host.highlightClears, 2); // the station's press and the generator's
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"finger_on_press()",
                                    L"tutorial_notify(equipment_cratea_gives_food)", L"served_plus(ACTION_FOOD_TAKEN)"}));

    // The same food in her hands: no hover update and the held icon stays.
    host.held = CloneFood(crate->GetFood());
    ASSERT_TRUE(crate->MouseDown(10, 10, 0, 1));
    EXPECT_EQ(host.highlightClears, 3);

    host.refused.insert(L"equipment_cratea_gives_food");
    EXPECT_FALSE(crate->MouseDown(10, 10, 0, 1));
    EXPECT_FALSE(crate->MouseDown(100, 100, 0, 1));
}

// A chain of foods of these types, the first holding the rest.
FoodPtr Chain(std::initializer_list<const wchar_t*> types, int mode)
{
    FoodPtr first;
    FoodPtr last;
    for (const wchar_t* type : types) {
        FoodPtr food = MakeFood(type, 1.0f, mode);
        if (!first)
            first = food;
        else
            LinkFoods(last, food);
        last = food;
    }
    return first;
}

TEST_F(StationTest, BlenderMixIsWantedByDrinksThatBeginWithIt)
{
    auto blender = StationFromText("<Blender itBlener=\"true\"><Food foodType=\"Dough\"/><CustomerIndexes indexes=\"1\"/>"
                                   "<FoodTrays><FoodTray id=\"0\" itDrink=\"true\"/></FoodTrays></Blender>");
    EXPECT_TRUE(blender->IsBlenderMixUnwanted()); // an empty jug
    blender->GetFoodTrayRef(0)->GetFoodRef() = Chain({L"a", L"b"}, 1);
    auto customer = host.AddCustomer(1);
    struct Case
    {
        std::initializer_list<const wchar_t*> drink;
        bool unwanted;
    } cases[] = {{{L"cup", L"a", L"b", L"c"}, false}, {{L"cup", L"a", L"b"}, false}, {{L"a", L"b"}, true},
        {{L"cup", L"a", L"x"}, true}, {{L"cup", L"a"}, true}};
    for (const auto& c : cases) {
        customer->order = {Chain(c.drink, 1)};
        EXPECT_EQ(blender->IsBlenderMixUnwanted(), c.unwanted) << c.drink.size();
    }
    manager.AddEquipment(blender);
    customer->order = {Chain({L"cup", L"a", L"b"}, 1)};
    manager.ResetBlenderTray();
    EXPECT_TRUE(blender->TrayHasFood(0)); // still wanted
    customer->order = {Chain({L"tea"}, 1)};
    manager.ResetBlenderTray();
    EXPECT_FALSE(blender->TrayHasFood(0));
}

// A mix without a recipe becomes the first food description it matches (the same food
// with the same chain); one that matches none stays in the jug.
TEST_F(StationTest, BlendingFinishesAMixWithoutRecipeAsTheDescriptionItMatches)
{
    auto blender = StationFromText("<Blender itBlener=\"true\"><Food foodType=\"Dough\"/><FoodTrays>"
                                   "<FoodTray id=\"0\" width=\"20\" height=\"20\"/>"
                                   "<FoodTray id=\"1\" x=\"30\" width=\"20\" height=\"20\"/></FoodTrays></Blender>");
    ASSERT_TRUE(blender && blender->IsBlender());
    GetFoodManager()->AddFood(Chain({L"Shake", L"berry"}, 1));
    struct Case
    {
        std::initializer_list<const wchar_t*> mix;
        bool finished;
    };
    for (const Case& c : {Case{{L"Shake", L"berry"}, true}, Case{{L"Shake"}, false}, Case{{L"Shake", L"plum"}, false}}) {
        SCOPED_TRACE(testing::PrintToString(c.mix.size()) + (c.finished ? " finished" : " kept"));
        blender->GetFoodTrayRef(0)->GetFoodRef() = Chain(c.mix, 1);
        blender->GetFoodTrayRef(1)->ClearFood();
        ASSERT_FALSE(blender->GetFoodTrayRef(0)->GetRecipe());
        EXPECT_EQ(blender->FinishBlending(), c.finished);
        EXPECT_EQ(blender->TrayHasFood(0), !c.finished);
        EXPECT_EQ(blender->TrayHasFood(1), c.finished);
        if (c.finished) {
            EXPECT_EQ(WStringToLower(blender->GetFoodTrayRef(1)->GetFood()->GetType()), L"shake");
        }
    }
}

TEST_F(StationTest, ProductStationButtonsGrowOnlyWhileTheHeroineIsFree)
{
    auto station = StationFromText(std::string(kOven).replace(std::string(kOven).find("<FoodTrays>"), 0,
                                       "<ProductTrays><ProductTray id=\"0\"/></ProductTrays>"),
        true);
    ASSERT_TRUE(station->IsProductStation());
    ASSERT_EQ(station->GetProductTrays().size(), 1u);
    const auto& button = station->GetButtons().front();
    EXPECT_TRUE(station->MouseEnter(52, 32));
    EXPECT_FLOAT_EQ(button->GetScale(), 1.35f);
    EXPECT_FALSE(station->MouseEnter(0, 200));
    EXPECT_FLOAT_EQ(button->GetScale(), 1.0f);
    station->SetHeroineCalled(true);
    EXPECT_FALSE(station->MouseEnter(52, 32));
    EXPECT_FLOAT_EQ(button->GetScale(), 1.0f);
}

TEST_F(StationTest, CallsFromTheLoadingThreadWaitForTheMainThread)
{
    auto oven = StationFromText(kOven);
    std::thread loader([&oven] {
        oven->ShowAngryIcon(0);
        EXPECT_EQ(PlayEquipmentSound(L"SOUND_OVEN_DONE"), -1);
        SetEquipmentCursor(12);
    });
    loader.join();
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_NE(app.GetCursor(), 12); // the cursor belongs to the main thread
    oven->Update();
    EXPECT_EQ(commands.calls, std::vector<std::wstring>{L"icon_state(Angry)"});
}

// A food put on a tray and taken at once by the customer at its place tells that
// customer where it is, also when the tray has no recipe.
TEST_F(StationTest, ACustomerTakingAPutFoodIsToldWhereItIsWithoutARecipe)
{
    GetFoodManager()->AddFood(MakeFood(L"Bun"));
    auto oven = StationFromText("<Oven><Food foodType=\"Bun\"/><CustomerIndexes indexes=\"0\"/>"
                                "<Images><Image id=\"IMAGE_OVEN\"/></Images><FoodTrays><FoodTray id=\"0\" "
                                "width=\"40\" height=\"30\"><AllowedFood><Bun/></AllowedFood></FoodTray></FoodTrays></Oven>");
    ASSERT_TRUE(oven);
    oven->SetPosition(300, 100, true);
    manager.AddEquipment(oven);
    auto customer = host.AddCustomer(0);
    customer->order.push_back(MakeFood(L"Bun"));
    host.held = MakeFood(L"Bun");
    ASSERT_FALSE(oven->GetFoodTrayRef(0)->GetRecipe());
    ASSERT_TRUE(oven->MouseDown(310, 110, 0, 1));
    ASSERT_FALSE(customer->received.empty());
    EXPECT_FALSE(customer->notified.empty());
}

TEST_F(StationTest, MainRoadFromGeneratorToCustomer)
{
    images.Add(L"IMAGE_CRATE", 40, 40);
    FoodPtr definition = CookingFood(images.images, L"Bun");
    GetFoodManager()->AddFood(definition);
    TempFile file("station_road.xml",
        "<Equipment><Crate><ClickGenerator/><Food foodType=\"Bun\"/><Images><Image id=\"IMAGE_CRATE\"/></Images></Crate>"
        "<Oven itCooker=\"true\" cookingTime=\"0.1\"><Food foodType=\"Bun\"/><CustomerIndexes indexes=\"0\"/>"
        "<Images><Image id=\"IMAGE_OVEN\"/></Images><FoodTrays><FoodTray id=\"0\" width=\"40\" height=\"30\">"
        "<AllowedFood><Bun/></AllowedFood></FoodTray></FoodTrays></Oven></Equipment>");
    ASSERT_TRUE(manager.LoadTemplates(file.WPath(), false, false));
    auto crate = manager.CreateEquipmentByName(L"crate");
    auto oven = manager.CreateEquipmentByName(L"oven");
    crate->mAllowClick = true;
    crate->SetPosition(100, 100, true);
    oven->SetPosition(300, 100, true);
    manager.AddEquipment(crate);
    manager.AddEquipment(oven);

    // The player clicks the generator; the heroine's task then brings a bun.
    ASSERT_TRUE(crate->MouseDown(110, 110, 0, 1));
    EXPECT_TRUE(Contains(commands.Flush(), L"served_plus(ACTION_FOOD_TAKEN)"));
    host.held = CloneFood(std::dynamic_pointer_cast<FoodGenerator>(crate)->GetFood());

    // A customer sits at the oven's place and orders a cooked bun.
    auto customer = host.AddCustomer(0);
    FoodPtr order = CloneFood(definition);
    order->SetCookedFlag(true);
    customer->order.push_back(order);
    ASSERT_TRUE(oven->MouseDown(310, 110, 0, 1)); // she puts the bun on the tray
    EXPECT_FALSE(host.held);
    const auto& tray = oven->GetFoodTrayRef(0);
    ASSERT_TRUE(tray->IsFoodCooking());
    EXPECT_TRUE(customer->received.empty());
    for (int i = 0; i < 11; ++i) // 0.1 s, and one more for the float steps
        for (const auto& station : manager.GetEquipmentList())
            station->Update();
    ASSERT_TRUE(tray->HasFood());
    EXPECT_TRUE(tray->GetFood()->IsCooked());
    EXPECT_TRUE(Contains(commands.Flush(), L"tutorial_notify(equipment_oven_accepts_food)"));

    ASSERT_TRUE(oven->MouseDown(310, 110, 0, 1)); // empty hands: the tray serves the customer
    EXPECT_FALSE(tray->HasFood());
    ASSERT_EQ(customer->received.size(), 1u);
    EXPECT_TRUE(customer->received.front()->IsCooked());
    EXPECT_EQ(app.GetCursor(), 12);
    EXPECT_TRUE(Contains(commands.Flush(), L"served_plus(ACTION_FOOD_TAKEN)"));
}

} // namespace
} // namespace Brio
