// Food: chains, prices, modes, comparisons, states, positions and cooking.
#include "game/food/Food.h"
#include "game/food/FoodManager.h"

#include "FoodTestSupport.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

std::shared_ptr<Food> Chain(const std::vector<std::shared_ptr<Food>>& foods)
{
    for (size_t i = 1; i < foods.size(); ++i)
        LinkFoods(foods[i - 1], foods[i]);
    return foods.front();
}

} // namespace

TEST(Food, ChainPriceIsTheSumOfTheFoodsFromThisOneOn)
{
    auto a = MakeFood(L"Base", 1.0f), b = MakeFood(L"Jam", 0.5f), c = MakeFood(L"Nut", 0.25f);
    Chain({a, b, c});
    EXPECT_FLOAT_EQ(a->GetPrice(), 1.75f);
    EXPECT_FLOAT_EQ(c->GetPrice(), 0.25f);
    EXPECT_EQ(a->GetChainLength(), 3);
    EXPECT_EQ(a->GetNthAddition(0), nullptr);
    EXPECT_EQ(a->GetNthAddition(1), b);
    EXPECT_EQ(a->GetNthAddition(3), nullptr);
    EXPECT_EQ(a->GetLast(), c);
    // Every food of the chain names the first as holder, the first itself.
    EXPECT_EQ(a->GetHolder(), a);
    EXPECT_EQ(c->GetHolder(), a);
    a->SetPrice(-2.0f);
    EXPECT_FLOAT_EQ(a->GetOwnPrice(), 1.0f);
}

// A price goes into the day's money: one that is no number or past a million is named
// with the element and attribute, and the food keeps its price of 0.
TEST(Food, APriceOutOfRangeIsNamedAndNotTaken)
{
    const std::pair<const char*, float> cases[] = {
        {"nan", 0}, {"1e308", 0}, {"-1", 0}, {"1000001", 0}, {"2abc", 0}, {"1.75", 1.75f}, {"1000000", 1e6f}};
    MapImages images;
    images.images[L"R"] = CelImage(4, 4);
    for (const auto& [text, price] : cases) {
        SCOPED_TRACE(text);
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        auto food = ReadFood(std::string("<Bun price='") + text + "'><Images><RawImage id='R'/></Images></Bun>", images);
        platform::SetDebugSink(previous);
        EXPECT_FLOAT_EQ(food->GetPrice(), price);
        EXPECT_EQ(price == 0, log.find("Bun: \"price\" is not a number from 0 to 1e+06") != std::string::npos) << log;
    }
}

TEST(Food, ModesFollowTheChain)
{
    auto lone = std::make_shared<Food>(L"Cup");
    EXPECT_FALSE(lone->IsDrinkChain());
    EXPECT_FALSE(lone->IsFoodChain());
    EXPECT_EQ(lone->GetChainMode(), 2);
    EXPECT_FALSE(lone->IsSameKind(std::make_shared<Food>(L"Cup")));
    auto cup = std::make_shared<Food>(L"Cup");
    Chain({cup, MakeFood(L"Tea", 1.0f, 1)});
    EXPECT_TRUE(cup->IsDrinkChain());
    EXPECT_EQ(cup->GetChainMode(), 1);
    cup->SetMode(7);
    EXPECT_EQ(cup->GetMode(), 2);
}

TEST(Food, IsSameFoodCases)
{
    struct Case
    {
        const char* what;
        std::function<void(Food&, Food&)> change;
        bool same;
    };
    const std::vector<Case> cases = {
        {"identical", [](Food&, Food&) {}, true},
        {"raw against cooked", [](Food&, Food& b) { b.SetCooked(); }, true},
        {"other type", [](Food&, Food& b) { b.SetType(L"Pie"); }, false},
        {"other price", [](Food&, Food& b) { b.SetPrice(2.0f); }, false},
        {"other mode", [](Food&, Food& b) { b.SetMode(1); }, false},
        {"other variant", [](Food&, Food& b) { b.SetVariant(4); }, false},
    };
    for (const Case& c : cases) {
        auto a = MakeFood(L"Bun"), b = MakeFood(L"Bun");
        c.change(*a, *b);
        EXPECT_EQ(a->IsSameFood(b), c.same) << c.what;
    }
    // On a pizza-shop base raw and cooked differ, unless the food is a drink.
    MapImages images;
    images.images[L"R"] = CelImage(4, 4);
    auto base = ReadFood("<Base price='1'><Images><RawImage id='R'/></Images><PizzaShopType>round</PizzaShopType></Base>",
        images);
    auto cooked = ReadFood("<Base price='1'><Images><RawImage id='R'/></Images></Base>", images);
    cooked->SetCooked();
    EXPECT_FALSE(base->IsSameFood(cooked));
    EXPECT_FALSE(base->IsSameFood(nullptr));
}

TEST(Food, ChainComparisonsAndStackStarts)
{
    auto two = Chain({MakeFood(L"B"), MakeFood(L"X"), MakeFood(L"Y")});
    auto one = Chain({MakeFood(L"B"), MakeFood(L"X")});
    EXPECT_FALSE(two->IsSameNextChain(one.get()));
    EXPECT_TRUE(two->MatchesChainStart(one.get()));
    EXPECT_FALSE(two->Matches(one));
    EXPECT_TRUE(one->Matches(Chain({MakeFood(L"B"), MakeFood(L"X")})));

    EXPECT_TRUE(MatchesStackStart(nullptr, nullptr));
    EXPECT_FALSE(MatchesStackStart(MakeFood(L"B"), MakeFood(L"X")));
    EXPECT_TRUE(MatchesStackStart(two, MakeFood(L"X")));
    EXPECT_TRUE(MatchesStackStart(two, Chain({MakeFood(L"X"), MakeFood(L"Y")})));
    EXPECT_FALSE(MatchesStackStart(two, MakeFood(L"Y")));
    EXPECT_FALSE(MatchesStackStart(one, Chain({MakeFood(L"X"), MakeFood(L"Y")})));
}

TEST(Food, VariantFreezesOnceNegative)
{
    Food food(L"Bun");
    food.SetVariant(-1);
    food.SetVariant(3);
    EXPECT_EQ(food.GetVariant(), -1);
}

TEST(Food, PositionsFollowTheHolderAndTheChain)
{
    auto a = MakeFood(L"A"), b = MakeFood(L"B");
    b->SetOffsetX(5.0f); // no holder yet: only stored
    EXPECT_EQ(b->GetX(), 0);
    Chain({a, b});
    a->SetPosition(100, 50);
    EXPECT_EQ(b->GetX(), 105);
    EXPECT_EQ(b->GetY(), 50);
    b->SetOffsetX(7.0f);
    EXPECT_EQ(b->GetX(), 107);

    // Float placement moves the next food by its distance from this one, truncated.
    auto c = MakeFood(L"C"), d = MakeFood(L"D");
    Chain({c, d});
    c->SetPositionF(10.0f, 0.0f);
    d->SetPositionF(10.0f, 0.0f);
    c->SetXF(20.0f);
    EXPECT_EQ(c->GetX(), 20);
    EXPECT_EQ(d->GetX(), 10);
}

TEST(Food, CookingEndsOnTheUpdateTheTimeIsReached)
{
    MapImages images;
    images.images[L"R"] = CelImage(8, 8);
    images.images[L"P"] = CelImage(8, 8, 10);
    struct Case
    {
        float seconds;
        int updates;
    };
    for (const Case c : {Case{0.5f, 51}, Case{1.0f, 101}}) {
        auto food = ReadFood("<Bun><Images><RawImage id='R'/><PreparingImage id='P'/></Images></Bun>", images);
        ASSERT_TRUE(food->StartCooking(c.seconds));
        EXPECT_EQ(food->GetCurrentAnimation(), 4u);
        EXPECT_TRUE(food->IsPlaying());
        if (c.seconds == 0.5f) {
            EXPECT_EQ(food->mFramePeriod, 50u) << "10 cels over 0.5 s is 20 frames per second";
        }
        int updates = 0;
        while (!food->IsCooked() && updates < 1000) {
            food->Update();
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.seconds;
        EXPECT_EQ(food->GetCookingElapsed(), c.seconds);
        EXPECT_EQ(food->GetCurrentAnimation(), 3u);
        EXPECT_FALSE(food->StartCooking(1.0f)) << "a cooked food does not cook again";
    }
    Food plain(L"Bun");
    EXPECT_FALSE(plain.StartCooking(0.0f));
    EXPECT_TRUE(plain.StartCooking(1.0f)) << "no preparing image: accepted, nothing runs";
    EXPECT_FALSE(plain.IsCooking());
}

TEST(Food, DoneAnimationPlaysOnTheActiveScreenForFoodsOnly)
{
    MapImages images;
    images.images[L"R"] = CelImage(8, 8);
    images.images[L"P"] = CelImage(8, 8, 2);
    auto cels = CelImage(4, 4, 3);
    auto done = std::make_shared<ImageObject>();
    done->AddAnimationFrames(cels, "0,1,2", 10);
    RecordingScreen screen;
    for (bool drink : {false, true}) {
        auto food = ReadFood(std::string("<Tea itDrink='") + (drink ? "true" : "false") +
                "'><Images><RawImage id='R'/><PreparingImage id='P'/></Images><DoneAnimationPos x='3' y='4'/></Tea>",
            images);
        food->SetDoneAnimation(done);
        food->SetPosition(10, 20);
        screen.added.clear();
        food->StartCooking(0.1f);
        for (int i = 0; i < 20; ++i)
            food->Update();
        ASSERT_TRUE(food->IsCooked());
        EXPECT_EQ(screen.added.size(), drink ? 0u : 1u);
    }
    ASSERT_EQ(screen.layers.size(), 1u);
    EXPECT_EQ(screen.layers[0], 255);
}

TEST(Food, StateAnimationsOfACookedFood)
{
    MapImages images;
    images.images[L"R"] = CelImage(4, 4);
    images.images[L"CD"] = CelImage(4, 4);
    auto without = ReadFood("<A><Images><RawImage id='R'/></Images></A>", images);
    auto with = ReadFood("<A><Images><RawImage id='R'/><CookedDragImage id='CD'/></Images></A>", images);
    for (auto& food : {without, with})
        food->SetCooked();
    without->SetState(1);
    EXPECT_EQ(without->GetCurrentAnimation(), 3u);
    with->SetState(1);
    EXPECT_EQ(with->GetCurrentAnimation(), 2u);
    with->SetState(9);
    EXPECT_EQ(with->GetCurrentAnimation(), 9u);
    with->SetState(5);
    EXPECT_EQ(with->GetCurrentAnimation(), 6u);
    with->SetState(12);
    EXPECT_EQ(with->GetState(), 5);
}
