// Smokes, prototypes, food animations and food templates.
#include "framework/graphics/Graphics.h"
#include "game/food/FoodAnimation.h"
#include "game/food/FoodPrototype.h"
#include "game/food/FoodSmoke.h"
#include "game/food/FoodTemplate.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

TEST(FoodSmoke, FadesInThenOutBeforeTheCookingEnds)
{
    MapImages images;
    images.images[L"R"] = CelImage(8, 8);
    images.images[L"P"] = CelImage(8, 8, 5);
    images.images[L"S"] = CelImage(4, 4, 4);
    auto prototype = ReadFood("<Bun><Images><RawImage id='R'/><PreparingImage id='P'/></Images>"
                              "<Smoke><Animation timeToAlpha='2.0' timeToAnimation='1.0' imageID='S'/></Smoke></Bun>",
        images);
    prototype->LoadSmokeImages(images);
    Food food(*prototype);
    const FoodSmoke& smoke = *food.GetSmokes().front();
    ASSERT_TRUE(food.StartCooking(5.0f));
    int fullAt = -1, fadeAt = -1;
    for (int update = 1; update <= 500 && fadeAt < 0; ++update) {
        food.Update();
        if (fullAt < 0 && smoke.GetAlphaTimeline().mValue >= 2.0f)
            fullAt = update;
        if (smoke.IsFadingOut())
            fadeAt = update;
    }
    EXPECT_NEAR(fullAt, 200, 1);
    EXPECT_NEAR(fadeAt, 300, 1);
    // The cels loop: after 1.0 s the animation timeline started over.
    EXPECT_LT(smoke.GetAnimationTimeline().mValue, 1.0f);
    EXPECT_TRUE(smoke.GetAnimationTimeline().mRunning);
}

TEST(FoodSmoke, DrawsOnlyForAFoodAndSurvivesZeroTimes)
{
    MapImages images;
    images.images[L"S"] = CelImage(4, 4, 3, 0xFFFF0000u);
    TiXmlDocument doc;
    doc.Parse("<Smoke><Animation imageID='S'/><Position x='2' y='1'/></Smoke>");
    FoodSmoke prototype;
    prototype.ReadXml(doc.RootElement());
    prototype.LoadImage(images);
    auto canvas = CelImage(32, 32, 1, 0);
    Graphics g(canvas.get());
    prototype.Start();
    prototype.Draw(&g);
    EXPECT_EQ(canvas->GetBits()[1 * 32 + 2], 0u) << "a prototype smoke has no food";

    Food food(L"Bun");
    food.SetPosition(10, 10);
    FoodSmoke copy(prototype);
    copy.SetFood(&food);
    copy.Start();
    for (int i = 0; i < 5; ++i)
        copy.Update();
    copy.Draw(&g);
    EXPECT_EQ(copy.GetCurrentFrame(), 0);
    EXPECT_EQ(copy.GetCurrentAlpha(), 255);
    const uint32_t drawn = canvas->GetBits()[11 * 32 + 12];
    EXPECT_GE((drawn >> 16) & 0xFFu, 0xF0u);
    EXPECT_EQ((drawn >> 8) & 0xFFu, 0u);
}

TEST(FoodPrototype, StandsOnItsBottomCentre)
{
    MapImages images;
    images.images[L"P"] = CelImage(40, 30, 1, 0xFF00FF00u);
    TiXmlDocument doc;
    doc.Parse("<Bun imageID='P'/>");
    FoodPrototype prototype;
    ASSERT_TRUE(prototype.ReadXml(doc.RootElement()));
    EXPECT_EQ(prototype.GetName(), L"Bun");
    prototype.LoadImage(images);
    auto canvas = CelImage(256, 256, 1, 0);
    Graphics g(canvas.get());
    prototype.Draw(&g, 100, 200);
    EXPECT_GE((canvas->GetBits()[170 * 256 + 80] >> 8) & 0xFFu, 0xF0u);
    EXPECT_EQ(canvas->GetBits()[169 * 256 + 80], 0u);
    EXPECT_EQ(canvas->GetBits()[170 * 256 + 79], 0u);
}

TEST(FoodAnimation, PlaysOnceThenLeavesTheScreenAndNeedsOne)
{
    auto cels = CelImage(4, 4, 3);
    auto source = std::make_shared<ImageObject>();
    ASSERT_TRUE(source->AddAnimationFrames(cels, "0,1,2", 50));
    source->SetPosition(30, 40);
    {
        RecordingScreen screen;
        screen.active = false;
        PlayFoodAnimation(source, 255);
        EXPECT_TRUE(screen.added.empty());
        screen.active = true;
        PlayFoodAnimation(source, 255);
        ASSERT_EQ(screen.added.size(), 1u);
        auto* animation = dynamic_cast<FoodAnimation*>(screen.added[0].get());
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->GetObject()->GetX(), 30);
        for (int i = 0; i < 200 && screen.removed.empty(); ++i)
            animation->Update();
        ASSERT_EQ(screen.removed.size(), 1u);
        EXPECT_EQ(screen.removed[0], animation);
        EXPECT_EQ(animation->GetObject(), nullptr);
    }
    // With a looping animation it never leaves.
    RecordingScreen screen;
    source->SetLoop(true);
    PlayFoodAnimation(source, 3);
    ASSERT_EQ(screen.added.size(), 1u);
    auto* animation = dynamic_cast<FoodAnimation*>(screen.added[0].get());
    animation->GetObject()->SetLoop(true);
    animation->GetObject()->Play(false, 0);
    for (int i = 0; i < 300; ++i)
        animation->Update();
    EXPECT_TRUE(screen.removed.empty());
}

TEST(FoodTemplate, LayersAndBoughtComponents)
{
    TiXmlDocument doc;
    doc.Parse("<Pizza exchangeImageID='X' cat='2' findBy='base'>"
              "<Layer id='1'><Dough/><!-- c --><Thin cooked='true'/></Layer>"
              "<Layer id='2'><Cheese/></Layer><Layer id='3'><Olive/></Layer></Pizza>");
    FoodTemplate pizza;
    ASSERT_TRUE(pizza.ReadXml(doc.RootElement()));
    EXPECT_EQ(pizza.GetName(), L"Pizza");
    EXPECT_EQ(pizza.GetCategory(), 2);
    ASSERT_EQ(pizza.GetLayer(1).size(), 2u);
    EXPECT_TRUE(pizza.GetLayer(1)[1].cooked);
    EXPECT_EQ(pizza.PickRandomFromLayer(9).name, L"");
    EXPECT_EQ(pizza.PickRandomFromLayer(2).name, L"Cheese");

    RecordingProgress progress;
    progress.components = {L"Thin", L"Dough", L"Thin"};
    const FoodLayer built = pizza.BuildFromBoughtComponents();
    ASSERT_EQ(built.size(), 3u);
    EXPECT_TRUE(built[0].name == L"Thin" || built[0].name == L"Dough");
    EXPECT_EQ(built[1].name, L"");
    EXPECT_EQ(built[2].name, L"");
    EXPECT_EQ(progress.asked.front(), std::make_pair(2, 3));
}
