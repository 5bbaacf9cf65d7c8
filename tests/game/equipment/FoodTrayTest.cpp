// Trays read from their elements: hit areas, acceptance rules, where food lies,
// fixed points and exchanges.
#include "game/equipment/parts/FoodTray.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/food/FoodManager.h"
#include "libCore/Parsers/XmlReaders.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

namespace Brio {
namespace {

using namespace testing_equipment;

std::shared_ptr<FoodTray> TrayFromText(Equipment* owner, const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    auto tray = std::make_shared<FoodTray>(owner);
    tray->LoadFromXml(document.FirstChildElement());
    return tray;
}

class FoodTrayTest : public ::testing::Test
{
protected:
    void SetUp() override { station.SetPosition(200, 300); }
    void TearDown() override { GetFoodManager()->ClearFoods(); }

    StationImages images;
    RecordingEquipmentHost host;
    Equipment station{L"Counter"};
};

TEST_F(FoodTrayTest, TrayAreaIncludesItsEdgesAndNeedsAnOwner)
{
    auto tray = TrayFromText(&station, "<FoodTray x=\"10\" y=\"5\" width=\"20\" height=\"8\"/>");
    struct Case
    {
        int x, y;
        bool inside;
    } cases[] = {{210, 305, true}, {230, 313, true}, {231, 313, false}, {230, 314, false}, {209, 305, false}};
    for (const auto& c : cases)
        EXPECT_EQ(tray->Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    tray->SetOwner(nullptr);
    EXPECT_FALSE(tray->Contains(210, 305));
}

TEST_F(FoodTrayTest, PlaceAndSizeFromDataAreBoundedAndNoted)
{
    // A y of 2147483647 overflowed when the station's own place was added to it.
    const int before = GetEquipmentIssueCount();
    auto tray = TrayFromText(&station, "<FoodTray x=\"1\" y=\"2147483647\" width=\"-2147483648\" height=\"4\"/>");
    EXPECT_EQ(tray->GetRect(), Rect(1, kMaxLayoutCoordinate, -kMaxLayoutSize, 4));
    EXPECT_EQ(GetEquipmentIssueCount(), before + 2);
    EXPECT_FALSE(tray->Contains(201, 300));
    tray = TrayFromText(&station, "<FoodTray x=\"1\" y=\"2147483647\" width=\"0\" height=\"4\"/>");
    EXPECT_TRUE(tray->Contains(201, 300 + kMaxLayoutCoordinate));
    auto fine = TrayFromText(&station, "<FoodTray x=\"-40\" y=\"100\" width=\"10\" height=\"4\"/>");
    EXPECT_EQ(fine->GetRect(), Rect(-40, 100, 10, 4));
    EXPECT_EQ(GetEquipmentIssueCount(), before + 3);
}

TEST_F(FoodTrayTest, TrayDescriptionFields)
{
    auto plain = TrayFromText(&station, "<FoodTray mirror=\"1\"><LeftClickCommand/></FoodTray>");
    EXPECT_FALSE(plain->IsMirrored());
    EXPECT_EQ(plain->GetId(), 0);
    EXPECT_EQ(plain->GetLeftClickCommand(), L"");
    EXPECT_EQ(plain->GetMode(), FoodTray::MODE_FOOD); // described, so never "any"
    EXPECT_EQ(FoodTray(&station).GetMode(), FoodTray::MODE_ANY);
    plain->SetScale(-1.0f);
    EXPECT_FLOAT_EQ(plain->GetScale(), 1.0f);
    plain->SetScale(0.0f);
    EXPECT_FLOAT_EQ(plain->GetScale(), 0.0f);

    struct DrinkCase
    {
        const char* value;
        int mode;
    } drinks[] = {{"1", 0}, {"true", 1}, {"TRUE", 1}, {"no", 0}};
    for (const auto& d : drinks)
        EXPECT_EQ(TrayFromText(&station, std::string("<FoodTray itDrink=\"") + d.value + "\"/>")->GetMode(), d.mode)
            << d.value;

    auto tray = TrayFromText(&station,
        "<FoodTray id=\"4\" mirror=\"TRUE\"><RightClickCommand>get</RightClickCommand>"
        "<LeftClickCommand>put(1)</LeftClickCommand>"
        "<AllowedFood><Dough/><!-- Water --> stray <Dough cooked=\"true\"/></AllowedFood>"
        "<AllowedFood><Jam/><Dough/></AllowedFood><DeniedFood><Ash/><Ash/></DeniedFood>"
        "<OnlyCollecting/><NotCollecting/><MistakePosition x=\"0x10\"/>"
        "<FoodExchangeMap><ExchangeType FoodToExchange=\"Jam\"/><ExchangeType FoodToExchange=\"Dough\" "
        "FoodAfterExchange=\"Bread\"/></FoodExchangeMap>"
        "<AdditionalCorrections><!-- none --><Jam x=\"3\" y=\"4\"/></AdditionalCorrections></FoodTray>");
    EXPECT_EQ(tray->GetId(), 4);
    EXPECT_TRUE(tray->IsMirrored());
    EXPECT_EQ(tray->GetRightClickCommand(), L"get");
    EXPECT_EQ(tray->GetLeftClickCommand(), L""); // would split the heroine's command
    ASSERT_EQ(tray->GetAllowedFoods().size(), 3u);
    EXPECT_EQ(tray->GetAllowedFoods()[0].type, L"Dough");
    EXPECT_FALSE(tray->GetAllowedFoods()[0].cooked);
    EXPECT_TRUE(tray->GetAllowedFoods()[1].cooked);
    EXPECT_EQ(tray->GetAllowedFoods()[2].type, L"Jam");
    EXPECT_EQ(tray->GetDeniedFoods(), std::vector<std::wstring>{L"Ash"});
    EXPECT_EQ(tray->GetCollectingMode(), FoodTray::COLLECT_ONLY);
    EXPECT_EQ(tray->GetMistakePosition(), IntPoint(16, 0));
    ASSERT_EQ(tray->GetExchangeMap().size(), 1u);
    EXPECT_EQ(tray->GetExchangeMap().at(L"Dough").target, L"Bread");
    EXPECT_EQ(tray->GetExchangeMap().at(L"Dough").offset, IntPoint(0, 0));
    ASSERT_EQ(tray->GetAdditionalCorrections().size(), 1u);
    EXPECT_EQ(tray->GetAdditionalCorrections().at(L"Jam"), IntPoint(3, 4));
    EXPECT_FALSE(tray->LoadAutoCorrectionPoints(nullptr));
    EXPECT_TRUE(tray->GetAutoPoints().empty());
}

TEST_F(FoodTrayTest, AcceptanceByListsModeAndContents)
{
    struct Case
    {
        const char* tray;
        const wchar_t* food;
        int foodMode;
        bool onFood; // the tray already holds a food
        bool accepted;
    } cases[] = {
        {"<FoodTray/>", L"Anything", 0, false, true},
        {"<FoodTray><AllowedFood><Dough/></AllowedFood></FoodTray>", L"Dough", 0, false, true},
        {"<FoodTray><AllowedFood><Dough/></AllowedFood></FoodTray>", L"Jam", 0, false, false},
        {"<FoodTray><AllowedFood><Dough/></AllowedFood><DeniedFood><Ash/></DeniedFood></FoodTray>", L"Jam", 0,
            false, true},
        {"<FoodTray><AllowedFood><Dough/></AllowedFood><DeniedFood><Ash/></DeniedFood></FoodTray>", L"Ash", 0,
            false, false},
        {"<FoodTray/>", L"Tea", 1, false, false},                                       // wrong kind
        {"<FoodTray itDrink=\"true\"/>", L"Tea", 1, false, true},
        {"<FoodTray><AllowedFood><Dough/></AllowedFood></FoodTray>", L"Jam", 0, true, true}, // lists not asked
        {"<FoodTray><NoFoodBuildings/></FoodTray>", L"Jam", 0, true, false},
    };
    for (const auto& c : cases) {
        auto tray = TrayFromText(&station, c.tray);
        if (c.onFood) {
            bool taken = false;
            FoodPtr first = MakeFood(L"Dough");
            ASSERT_TRUE(tray->PutFood(first, taken)) << c.tray;
        }
        EXPECT_EQ(tray->CanAcceptFood(MakeFood(c.food, 1.0f, c.foodMode)), c.accepted) << c.tray << " food " << c.food[0];
    }
}

TEST_F(FoodTrayTest, LowerBunOnAFoodIsJudgedAsUpperBun)
{
    GetFoodManager()->AddFood(MakeFood(L"UpperBun", 1.0f, 1));
    auto tray = TrayFromText(&station, "<FoodTray/>");
    bool taken = false;
    FoodPtr first = MakeFood(L"Patty");
    ASSERT_TRUE(tray->PutFood(first, taken));
    EXPECT_FALSE(tray->CanAcceptFood(MakeFood(L"LowerBun"))); // judged as the drink-mode upper bun
    EXPECT_TRUE(tray->CanAcceptFood(MakeFood(L"Cheese")));
}

TEST_F(FoodTrayTest, FoodStandsCentredOnTheTrayBottomEdge)
{
    images.Add(L"IMAGE_PIE", 40, 30);
    auto tray = TrayFromText(&station, "<FoodTray x=\"10\" y=\"5\" width=\"101\" height=\"40\"/>");
    FoodPtr food = MakeFood(L"Pie");
    food->AddAnimationById(images.images.images[L"IMAGE_PIE"], 0, 0, 1.0f, false);
    ASSERT_TRUE(tray->PlaceFood(food, false));
    EXPECT_EQ(food->GetPoint(), IntPoint(240, 315));

    // Division by two truncates toward zero for an odd negative width.
    auto narrow = TrayFromText(&station, "<FoodTray x=\"0\" width=\"-3\"><AdditionalCorrections>"
                                         "<Pie x=\"1\" y=\"2\"/></AdditionalCorrections></FoodTray>");
    ASSERT_TRUE(narrow->PlaceFood(food, false));
    EXPECT_EQ(food->GetPoint(), IntPoint(200 - 1 - 20 + 1, 300 + 2 - 30));
}

TEST_F(FoodTrayTest, EachFoodTakesItsOwnAutoPointAndColour)
{
    images.Add(L"IMAGE_DOT", 4, 4);
    auto tray = TrayFromText(&station, "<FoodTray><AutoCorrectionPoints><Point x=\"1\" y=\"2\" image=\"IMAGE_DOT\"/>"
                                       "<Point x=\"11\" y=\"12\"/><Point x=\"21\" y=\"22\" image=\"IMAGE_DOT\"/>"
                                       "</AutoCorrectionPoints></FoodTray>");
    ASSERT_EQ(tray->GetAutoPoints().size(), 3u);
    std::vector<FoodPtr> foods;
    for (int i = 0; i < 3; ++i) {
        foods.push_back(MakeFood(L"Bean"));
        bool taken = false;
        ASSERT_TRUE(tray->PutFood(foods.back(), taken));
        EXPECT_EQ(tray->GetPointColors().size(), static_cast<size_t>(i) + 1) << "food " << i;
    }
    // Every point is taken: a fourth food has nowhere to lie.
    FoodPtr extra = MakeFood(L"Bean");
    bool taken = false;
    EXPECT_FALSE(tray->PutFood(extra, taken));
    EXPECT_EQ(tray->GetFood()->GetChainLength(), 3);
    EXPECT_EQ(foods[0]->GetPoint(), IntPoint(201, 302));
    EXPECT_EQ(foods[1]->GetPoint(), IntPoint(211, 312));
    EXPECT_EQ(foods[2]->GetPoint(), IntPoint(221, 322));
    EXPECT_EQ(foods[0]->mDrawFlags, 0);
    tray->ClearFood();
    EXPECT_TRUE(tray->GetPointColors().empty());
}

TEST_F(FoodTrayTest, ExchangeLooksLikeTheTargetButCountsAsTheArrival)
{
    images.Add(L"IMAGE_BREAD", 6, 6);
    FoodPtr bread = MakeFood(L"Bread", 5.0f);
    bread->AddAnimationById(images.images.images[L"IMAGE_BREAD"], 0, 0, 1.0f, false);
    GetFoodManager()->AddFood(bread);
    auto tray = TrayFromText(&station, "<FoodTray><FoodExchangeMap>"
                                       "<ExchangeType FoodToExchange=\"Dough\" FoodAfterExchange=\"Bread\" x=\"2\" y=\"3\"/>"
                                       "<ExchangeType FoodToExchange=\"Jam\" FoodAfterExchange=\"Nothing\"/>"
                                       "</FoodExchangeMap></FoodTray>");
    FoodPtr jam = MakeFood(L"Jam");
    EXPECT_FALSE(tray->ExchangeFood(jam));
    EXPECT_EQ(jam->GetType(), L"Jam");

    FoodPtr dough = MakeFood(L"Dough", 1.0f);
    dough->SetCookedFlag(true);
    dough->SetPosition(10, 20);
    FoodPtr arrived = dough;
    ASSERT_TRUE(tray->ExchangeFood(arrived));
    EXPECT_NE(arrived, dough);
    EXPECT_EQ(arrived->GetType(), L"Dough");
    EXPECT_TRUE(arrived->IsCooked());
    EXPECT_EQ(arrived->GetPoint(), IntPoint(12, 23));
    EXPECT_EQ(arrived->GetImageWidth(), 6);
}

TEST_F(FoodTrayTest, CopiesOwnTheirFood)
{
    auto tray = TrayFromText(&station, "<FoodTray id=\"2\"/>");
    bool taken = false;
    FoodPtr food = MakeFood(L"Dough");
    ASSERT_TRUE(tray->PutFood(food, taken));
    FoodTray copy(*tray);
    ASSERT_TRUE(copy.HasFood());
    EXPECT_NE(copy.GetFood(), tray->GetFood());
    EXPECT_EQ(copy.GetId(), 2);
}

} // namespace
} // namespace Brio
