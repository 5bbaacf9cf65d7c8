// Reading foods from definition elements, and the bought-recipe save fragment.
#include "game/food/Food.h"
#include "game/food/FoodSmoke.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

class FoodXml : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* id : {L"R", L"C", L"D", L"I"})
            images.images[id] = CelImage(6, 6);
    }
    MapImages images;
};

TEST_F(FoodXml, AttributesAndMode)
{
    auto food = ReadFood("<Cookie price='1.5' cooked='true' mouseXOffset='3' mouseYOffset='-2'/>", images);
    EXPECT_EQ(food->GetType(), L"Cookie");
    EXPECT_FLOAT_EQ(food->GetOwnPrice(), 1.5f);
    EXPECT_TRUE(food->IsCooked());
    EXPECT_FLOAT_EQ(food->GetMouseOffsetX(), 3.0f);
    EXPECT_EQ(food->GetMode(), 0);
    EXPECT_EQ(ReadFood("<Tea itDrink='true'/>", images)->GetMode(), 1);
    EXPECT_EQ(food->GetAnimationCount(), 0u) << "no Images, no animation";
    EXPECT_EQ(ReadFood("<Tea><Images><RawImage id='missing'/></Images></Tea>", images)->GetAnimationCount(), 0u);
}

TEST_F(FoodXml, ImageValuesAreInheritedFromTheElementReadBefore)
{
    auto food = ReadFood("<A><Images><RawImage id='R' ox='5' oy='3' scale='2'/><CookedImage id='C'/>"
                         "<IconImage id='I' ox='1'/></Images></A>",
        images);
    ASSERT_EQ(food->GetAnimationCount(), 10u);
    const auto& animations = food->GetAnimations();
    EXPECT_EQ(animations[3]->mOffset.mX, 5);
    EXPECT_EQ(animations[3]->mOffset.mY, 3);
    EXPECT_EQ(animations[3]->mImage.lock(), images.images[L"C"]);
    EXPECT_EQ(animations[5]->mOffset.mX, 1);
    EXPECT_EQ(animations[6]->mImage.lock(), images.images[L"I"]) << "cooked icon copies the icon";
    EXPECT_EQ(animations[2]->mImage.lock(), images.images[L"R"]) << "cooked drag copies the drag image";
    EXPECT_FALSE(food->HasCookedDragImage());
    EXPECT_EQ(food->GetCurrentAnimation(), 0u);
    EXPECT_EQ(food->GetState(), 10);
}

TEST_F(FoodXml, ChildElements)
{
    auto food = ReadFood("<A><Images><RawImage id='R'/><TransformColor red='10' alpha='20'/></Images>"
                         "<FoodTrayOffset x='4'/><ExchangeGroup>cups</ExchangeGroup><DoneAnimationPos y='9'/>"
                         "<PizzaShopType x='7' y='8'/><ShopScreenDetails unlockAfter='3' shopPrice='2.5'>"
                         "<ShopScreenName>Bun</ShopScreenName></ShopScreenDetails>"
                         "<Smoke><Animation timeToAlpha='-1' timeToAnimation='0.5' imageID='S'/>"
                         "<Position x='2' y='3'/></Smoke><Smoke/></A>",
        images);
    EXPECT_TRUE(food->HasTransformColor());
    EXPECT_EQ(food->GetTransformColor(), Color(10, 255, 255, 20));
    EXPECT_EQ(food->GetFoodTrayOffset(), IntPoint(4, 0));
    EXPECT_EQ(food->GetExchangeGroup(), L"cups");
    EXPECT_EQ(food->GetDoneAnimationPos(), IntPoint(0, 9));
    EXPECT_EQ(food->GetReadyPos(), IntPoint(7, 8));
    EXPECT_FALSE(food->HasShopType());
    EXPECT_EQ(food->GetReadyImageName(), L"");
    EXPECT_EQ(food->GetUnlockAfter(), 3);
    EXPECT_FLOAT_EQ(food->GetShopPrice(), 2.5f);
    EXPECT_EQ(food->GetShopScreenName(), L"Bun");
    EXPECT_EQ(food->GetShopScreenDesc(), L"") << "a missing description reads as empty text";
    ASSERT_EQ(food->GetSmokes().size(), 2u);
    EXPECT_FLOAT_EQ(food->GetSmokes()[0]->GetTimeToAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(food->GetSmokes()[0]->GetTimeToAnimation(), 0.5f);
    EXPECT_EQ(food->GetSmokes()[0]->GetSmokePosition(), IntPoint(2, 3));
    EXPECT_FALSE(food->HasDefaultOffset()) << "DefOffset is read only on request";
}

