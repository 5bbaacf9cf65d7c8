// The food catalogue: loading, lookups, copies of chains, recipes, offsets and the
// bought-component save fragment.
#include "game/food/FoodManager.h"

#include "framework/app/commands/CommandListener.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

const char* kDefinitions = "<?xml version='1.0'?><FoodDefinitions><!-- foods -->"
                           "<Cookie price='1'><Images><RawImage id='R'/></Images></Cookie>"
                           "<Bun price='2'/><Bun price='3'/></FoodDefinitions>";

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images.images[L"R"] = CelImage(6, 6);
        images.images[L"DONE"] = CelImage(4, 4, 3);
        manager.SetImageSource(&images);
        manager.SetDoneAnimationPath(done.WPath());
    }
    MapImages images;
    TempFile done{"done.xml", "<DoneAnimation><Image img='DONE'><Sequence frames='0,1,2'/></Image></DoneAnimation>"};
    FoodManager manager;
};

} // namespace

TEST_F(Catalogue, LoadsCaseBlindKeepsTheLaterTwinAndGivesTheDoneAnimation)
{
    TempFile file("defs.xml", kDefinitions);
    ASSERT_TRUE(manager.LoadFoodDefinitions(file.WPath()));
    EXPECT_EQ(manager.GetFoodCount(), 2u);
    for (const wchar_t* name : {L"cookie", L"COOKIE", L"Cookie"})
        EXPECT_NE(manager.FindFood(name), nullptr) << name;
    EXPECT_FLOAT_EQ(manager.FindFood(L"bun")->GetOwnPrice(), 3.0f);
    EXPECT_EQ(manager.FindFood(L"pie"), nullptr);
    ASSERT_NE(manager.FindFood(L"cookie")->GetDoneAnimation(), nullptr);
    EXPECT_EQ(manager.FindFood(L"cookie")->GetDoneAnimation()->GetFrameCount(), 3u);
}

TEST_F(Catalogue, AFailedLoadKeepsThePreviousCatalogue)
{
    TempFile good("defs.xml", kDefinitions);
    ASSERT_TRUE(manager.LoadFoodDefinitions(good.WPath()));
    TempFile noRoot("noroot.xml", "<Foods><Pie/></Foods>");
    TempFile broken("broken.xml", "<FoodDefinitions><Pie>");
    EXPECT_FALSE(manager.LoadFoodDefinitions(noRoot.WPath()));
    EXPECT_FALSE(manager.LoadFoodDefinitions(broken.WPath()));
    EXPECT_FALSE(manager.LoadFoodDefinitions(L"/nonexistent/FoodDefinition.xml"));
    EXPECT_EQ(manager.GetFoodCount(), 2u);
    EXPECT_EQ(manager.FindFood(L"pie"), nullptr);
}

TEST(CloneFood, CopiesTheWholeChainWithTheFirstCopyAsHolder)
{
    std::vector<FoodPtr> source = {MakeFood(L"A"), MakeFood(L"B"), MakeFood(L"C")};
    LinkFoods(source[0], source[1]);
    LinkFoods(source[1], source[2]);
    EXPECT_EQ(CloneFood(nullptr), nullptr);
    auto lone = CloneFood(MakeFood(L"Z"));
    EXPECT_EQ(lone->GetNextLink(), nullptr);
    EXPECT_EQ(lone->GetPrevLink(), nullptr);

    auto first = CloneFood(source[0]);
    ASSERT_EQ(first->GetChainLength(), 3);
    for (auto& f : GetFoodStack(first)) {
        EXPECT_EQ(f->GetHolder(), first);
        EXPECT_EQ(std::count(source.begin(), source.end(), f), 0);
    }

    // From the middle: one chain of copies, each naming the first copy.
    auto middle = CloneFood(source[1]);
    EXPECT_EQ(middle->GetType(), L"B");
    FoodPtr head = GetFirstOfChain(middle);
    ASSERT_NE(head, middle);
    EXPECT_EQ(head->GetType(), L"A");
    EXPECT_EQ(GetLastOfChain(middle)->GetType(), L"C");
    for (auto& f : GetFoodStack(head))
        EXPECT_EQ(f->GetHolder(), head);
    // The copy held alone keeps the copies before it alive.
    std::weak_ptr<Food> weakHead = head;
    head.reset();
    EXPECT_FALSE(weakHead.expired());
    middle->ClearPrevLink();
    EXPECT_TRUE(weakHead.expired());
}

TEST(RecipeSubstitutes, NearestPriceOfTheSameModeAndNeverAChainOfSeven)
{
    FoodManager manager;
    RecordingProgress progress;
    auto recipe = [&](const std::wstring& name, float price, int length, int mode) {
        auto food = MakeFood(name, price, mode);
        FoodPtr last = food;
        for (int i = 1; i < length; ++i) {
            auto next = MakeFood(L"Part", 0.0f, mode);
            LinkFoods(last, next);
            last = next;
        }
        manager.AddRecipe(name, food, 0);
        return food;
    };
    auto seven = recipe(L"Tower", 5.0f, 7, 0);
    auto near = recipe(L"Tart", 3.0f, 2, 0);
    auto drink = recipe(L"Punch", 5.0f, 1, 1);
    auto wish = MakeFood(L"Wish", 5.0f, 0);
    EXPECT_EQ(manager.FindSubstituteRecipe(wish, false), near);
    EXPECT_EQ(manager.FindSubstituteRecipe(wish, true), drink);
    auto bought = MakeFood(L"Tart", 9.0f, 0);
    EXPECT_EQ(manager.FindSubstituteRecipe(bought, false), bought) << "a recipe name is its own answer";
    EXPECT_EQ(progress.added.size(), 9u) << "free recipes become bought ones";

    progress.recipes = {L"Tower"};
    EXPECT_EQ(manager.PickRandomRecipe(wish), wish) << "a chain of seven is never picked";
    progress.recipes = {L"Tower", L"Tart"};
    EXPECT_EQ(manager.PickRandomRecipe(wish)->GetType(), L"Tart");
    EXPECT_NE(manager.PickRandomRecipe(wish), near) << "a copy, not the recipe";
}

TEST(LayerOffsets, SameIdsJoinExceptionsAreCaseBlindAndHolderPicksTheShop)
{
    TempFile file("offsets.xml", "<Map><round><Layer id='2'><Point x='1' y='2'/></Layer>"
                                 "<Layer id='2'><Point y='5'/></Layer><Layer id='3'/>"
                                 "<Exception foodName='Olive'><Point x='9' y='9'/></Exception></round></Map>");
    FoodManager manager;
    ASSERT_TRUE(manager.LoadLayerOffsets(file.WPath()));
    EXPECT_EQ(manager.GetLayerOffsets(L"round", 2), (PointList{IntPoint(1, 2), IntPoint(0, 5)}));
    EXPECT_TRUE(manager.GetLayerOffsets(L"Round", 2).empty());
    EXPECT_EQ(manager.GetExceptionOffsets(L"round", L"olive").size(), 1u);
    EXPECT_FALSE(manager.LoadLayerOffsets(L"/nonexistent.xml"));
    EXPECT_EQ(manager.GetLayerOffsets(L"round", 2).size(), 2u) << "a failed load keeps the offsets";

    MapImages images;
    images.images[L"R"] = CelImage(4, 4);
    auto base = ReadFood("<Base><Images><RawImage id='R'/></Images><PizzaShopType>round</PizzaShopType></Base>", images);
    auto top = MakeFood(L"Cheese");
    LinkFoods(base, top);
    manager.ApplyLayerOffsets(base);
    EXPECT_EQ(base->GetDrawOffsets().size(), 2u);
}

TEST(FoodCommands, TheCatalogueAnswersItsLoadCommands)
{
    TempFile offsets("cmd_offsets.xml", "<Map><square><Layer id='1'><Point x='3'/></Layer></square></Map>");
    FoodManager& manager = *GetFoodManager();
    EXPECT_TRUE(GetCommandListener().IsCommandRegistered(L"load_food_definitions"));
    EXPECT_TRUE(GetCommandListener().IsCommandRegistered(L"load_food_templates"));
    GetCommandListener().ExecuteCommands(L"load_ssipa_map(" + offsets.WPath() + L")");
    GetCommandListener().Update();
    EXPECT_EQ(manager.GetLayerOffsets(L"square", 1), (PointList{IntPoint(3, 0)}));
}

TEST(RecipeNames, AvailableFoodsListIngredientsOnceFreeShopFoodsAndBoughtComponents)
{
    FoodManager manager;
    RecordingProgress progress;
    progress.components = {L"Sprinkles"};
    auto recipe = [&](const std::wstring& name, int cost) {
        auto first = MakeFood(name), jam = MakeFood(L"Jam"), nut = MakeFood(L"Nut");
        LinkFoods(first, jam);
        LinkFoods(jam, nut);
        manager.AddRecipe(name, first, cost);
    };
    recipe(L"Tart", 0);
    recipe(L"Pie", 0);
    recipe(L"Cake", 40); // neither bought nor free
    auto shopFree = MakeFood(L"Bun");
    manager.AddFood(shopFree);
    EXPECT_EQ(manager.GetAvailableFoodNames(),
        (std::vector<std::wstring>{L"Bun", L"Jam", L"Nut", L"Sprinkles"}));
    manager.ClearBoughtRecipes();
    EXPECT_FALSE(manager.MarkBoughtRecipes({L"Tart", L"Nope", L"Pie"}));
    EXPECT_TRUE(manager.IsRecipeBought(L"Tart"));
    EXPECT_FALSE(manager.IsRecipeBought(L"Pie")) << "names after the unknown one stay unmarked";
}
