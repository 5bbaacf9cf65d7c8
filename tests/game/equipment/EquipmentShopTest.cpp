// A station in the shop (its pictures found, built once and shared with later copies),
// one button selected by index, and the rush outline: a fresh copy of a round station
// rendered off screen gives the particles the circle of its opaque pixels.
#include "framework/graphics/MemoryImage.h"
#include "particles/ParticleTemplateSource.h"
#include "game/equipment/parts/EqButton.h"
#include "game/food/FoodHosts.h"
#include "game/food/FoodManager.h"
#include "particles/zelParticleSystem.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Brio {
namespace {

using namespace testing_equipment;

const char* kShopStation =
    "<Mixer><Food foodType=\"Dough\"/><Images><Image id=\"IMAGE_MIXER\"/>"
    "<ImageShop id=\"IMAGE_MIXER_SHOP\" ox=\"4\" oy=\"5\" scale=\"0.5\"/>"
    "<ImageShopExchange id=\"IMAGE_MIXER_EXCHANGE\"/></Images>"
    "<EqButtons><EqButton id=\"1\" foodDefinition=\"Dough\"><Images><ButtonImage id=\"IMAGE_MIXER\"/>"
    "<HiliteImage id=\"IMAGE_MIXER\"/></Images></EqButton>"
    "<EqButton id=\"2\" foodDefinition=\"Dough\"><Images><ButtonImage id=\"IMAGE_MIXER\"/>"
    "<HiliteImage id=\"IMAGE_MIXER\"/></Images></EqButton></EqButtons></Mixer>";

class ShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        GetFoodManager()->AddFood(MakeFood(L"Dough"));
        images.Add(L"IMAGE_MIXER", 20, 20);
        images.Add(L"IMAGE_MIXER_SHOP", 40, 30);
        images.Add(L"IMAGE_MIXER_EXCHANGE", 30, 30);
        images.Add(L"IMAGE_MIXER_BROKEN", 40, 30);
    }
    void TearDown() override
    {
        manager.ReleaseAll();
        GetFoodManager()->ClearFoods();
    }
    Image* Img(const wchar_t* id) { return images.images.images[id].get(); }

    StationImages images;
    EquipmentManager& manager = GetEquipmentManager();
};

TEST_F(ShopTest, PicturesAreFoundBuiltOnceAndShared)
{
    auto station = StationFromText(kShopStation);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetShopImage(false).get(), Img(L"IMAGE_MIXER_SHOP"));
    EXPECT_EQ(station->GetShopImage(true), nullptr) << "no fall-back from the broken picture";
    EXPECT_EQ(station->LoadShopImage(true), nullptr);
    EXPECT_EQ(station->LoadShopExchangeImage(true), nullptr);

    const auto& picture = station->LoadShopImage(false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetCurrentImage(), Img(L"IMAGE_MIXER_SHOP"));
    EXPECT_EQ(picture->GetAnimations().front()->mOffset, IntPoint(4, 5));
    EXPECT_FLOAT_EQ(picture->GetAnimations().front()->mScale, 0.5f);
    EXPECT_EQ(station->LoadShopImage(true), picture) << "the first picture stays";
    EXPECT_EQ(station->GetShopImage(false).get(), Img(L"IMAGE_MIXER_EXCHANGE"));

    const auto& exchange = station->LoadShopExchangeImage(false);
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->GetCurrentImage(), Img(L"IMAGE_MIXER_EXCHANGE"));
    EXPECT_EQ(station->GetShopImage(false), nullptr) << "both pictures are built";
    auto copy = CloneEquipment(*station);
    EXPECT_EQ(copy->GetShopPicture(), picture);
    EXPECT_EQ(copy->GetExchangePicture(), exchange);

    auto broken = StationFromText("<Old><Food foodType=\"Dough\"/><Images><Image id=\"IMAGE_MIXER\"/>"
                                  "<ImageBrokenShop id=\"IMAGE_MIXER_BROKEN\"/></Images></Old>");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->GetShopImage(true).get(), Img(L"IMAGE_MIXER_BROKEN"));
    EXPECT_EQ(broken->GetShopImage(false), nullptr);
    EXPECT_EQ(broken->LoadShopExchangeImage(true)->GetCurrentImage(), Img(L"IMAGE_MIXER_BROKEN"));
}

TEST_F(ShopTest, OnlyAButtonInRangeIsSelected)
{
    auto station = StationFromText(kShopStation);
    ASSERT_TRUE(station);
    ASSERT_EQ(station->GetButtons().size(), 2u);
    for (int index : {-1, 2})
        station->SetButtonSelected(index, false);
    EXPECT_TRUE(station->GetButtons()[0]->IsSelected());
    EXPECT_TRUE(station->GetButtons()[1]->IsSelected());
    station->SetButtonSelected(1, false);
    EXPECT_TRUE(station->GetButtons()[0]->IsSelected());
    EXPECT_FALSE(station->GetButtons()[1]->IsSelected());
}

// Particle template 8 of the application, as the rush takes it.
class RushParticles : public ParticleTemplateSource
{
public:
    RushParticles() { SetParticleTemplateSource(this); }
    ~RushParticles() override { SetParticleTemplateSource(nullptr); }
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return n == 8 ? &mTemplate : nullptr; }

private:
    Zel::zelParticleSystem mTemplate{ParticleParams(), nullptr};
};

// An opaque disc of radius 20 in a 50 x 50 picture, transparent around it.
std::shared_ptr<MemoryImage> Disc()
{
    std::vector<uint32_t> bits(50 * 50, 0u);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (std::hypot(x - 24.5, y - 24.5) <= 20.0)
                bits[static_cast<size_t>(y) * 50 + x] = 0xFFC08040u;
    auto image = std::make_shared<MemoryImage>();
    image->SetBits(bits.data(), 50, 50, true);
    return image;
}

TEST_F(ShopTest, TheRushFollowsTheOutlineOfARoundStation)
{
    RushParticles particles;
    images.images.images[L"IMAGE_DISC"] = Disc();
    auto round = StationFromText("<Round><Food foodType=\"Dough\"/><Images><Image id=\"IMAGE_DISC\" ox=\"7\" oy=\"3\"/>"
                                 "</Images></Round>");
    ASSERT_TRUE(round);
    manager.AddTemplate(round);
    auto station = manager.CreateEquipmentByName(L"Round");
    station->SetPosition(300, 200, true);
    manager.AddEquipment(station);
    station->SetRushMode(true);
    ASSERT_TRUE(station->GetRushEffect());
    const auto& outline = station->GetRushEffect()->GetEmissionPath().Points();
    ASSERT_GE(outline.size(), 24u);
    for (const FloatPoint& p : outline) {
        // Relative to the emitter, which stands at the station; the drawing offset of
        // the picture does not shift the copy rendered for it.
        const double r = std::hypot(p.mX - 24.5, p.mY - 24.5);
        EXPECT_GT(r, 18.5);
        EXPECT_LT(r, 20.5);
    }
    EXPECT_EQ(station->GetRushEffect()->GetPosition(), FloatPoint(300.0f, 200.0f));
    for (int i = 0; i < 100 && station->GetRushEffect()->GetParticleCount() == 0; ++i)
        station->Update();
    ASSERT_GT(station->GetRushEffect()->GetParticleCount(), 0);
    // The rush's end takes its particles with it: none waits, frozen, for the next rush.
    station->SetRushMode(false);
    EXPECT_EQ(station->GetRushEffect()->GetParticleCount(), 0);
    station->Update();

    // A station whose template is gone keeps an unshaped effect.
    auto orphan = CloneEquipment(*round);
    manager.ClearTemplates();
    orphan->SetRushMode(true);
    ASSERT_TRUE(orphan->GetRushEffect());
    EXPECT_TRUE(orphan->GetRushEffect()->GetEmissionPath().Points().empty());
}

} // namespace
} // namespace Brio
