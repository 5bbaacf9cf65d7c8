// The demo content of foods and products reads cleanly, and every image it names is
// declared in the "Food" group of the manifest.
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "framework/app/StringUtils.h"
#include "libCore/Xml/XmlDocument.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

const std::wstring kData = StringToWString(BRIO_DATA_DIR) + L"/";

// Hands out an image for every id of the manifest's "Food" group and records misses.
class ManifestImages : public ImageSource
{
public:
    ManifestImages()
    {
        // The manifest is read by the framework's own reader; only its Food group is
        // plain enough for TinyXML, so that part is cut out.
        std::ifstream file(std::string(BRIO_DATA_DIR) + "/Properties/resources.xml");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const size_t begin = text.find("<Resources id=\"Food\">");
        const size_t end = text.find("</Resources>", begin);
        EXPECT_NE(begin, std::string::npos);
        if (begin == std::string::npos || end == std::string::npos)
            return;
        TiXmlDocument group;
        group.Parse(text.substr(begin, end + 12 - begin).c_str());
        for (const TiXmlElement* e = group.RootElement()->FirstChildElement("Image"); e;
             e = e->NextSiblingElement("Image"))
            ids.insert(L"IMAGE_" + StringToWString(e->Attribute("id")));
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        if (!ids.count(id)) {
            missing.push_back(id);
            return nullptr;
        }
        auto& image = images[id];
        if (!image)
            image = CelImage(8, 8, 6);
        return image;
    }
    std::set<std::wstring> ids;
    std::map<std::wstring, SharedImageRef> images;
    std::vector<std::wstring> missing;
};

} // namespace

TEST(DemoData, FoodsProductsAndDecorationsLoadCleanly)
{
    ManifestImages images;
    ASSERT_FALSE(images.ids.empty());
    FoodManager foods;
    foods.SetImageSource(&images);
    foods.SetDoneAnimationPath(kData + L"Resources/Food/DoneAnimation.xml");
    ASSERT_TRUE(foods.LoadFoodDefinitions(kData + L"Resources/Food/FoodDefinition.xml"));
    ASSERT_TRUE(foods.LoadFoodDefinitions(kData + L"Resources/Food/Bakery/FoodDefinition.xml"));
    EXPECT_EQ(foods.GetFoodCount(), 6u);
    auto cookie = foods.FindFood(L"cookie");
    ASSERT_NE(cookie, nullptr);
    EXPECT_EQ(cookie->GetAnimationCount(), 10u);
    EXPECT_EQ(cookie->GetSmokes().size(), 1u);
    EXPECT_NE(cookie->GetDoneAnimation(), nullptr);
    EXPECT_TRUE(foods.FindFood(L"coffee")->IsDrinkChain());
    ASSERT_TRUE(foods.LoadLayerOffsets(kData + L"Resources/Food/Bakery/LayerOffsets.xml"));
    EXPECT_EQ(foods.GetLayerOffsets(L"round", 1).size(), 3u);
    ASSERT_TRUE(foods.LoadFoodTemplates(kData + L"Resources/Food/Bakery/FoodTemplates.xml"));
    EXPECT_NE(foods.FindTemplate(L"RoundBread"), nullptr);

    ProductManager& products = *GetProductManager();
    ASSERT_TRUE(products.LoadProducts(kData + L"Resources/Products/Bakery/", {}, images));
    auto cake = products.CreateBakeryProduct(L"BirthdayCake");
    EXPECT_FALSE(cake->IsIncomplete());
    EXPECT_EQ(cake->GetComponents().size(), 3u); // one layer, its coat and a topper

    TiXmlDocument decorations;
    ASSERT_TRUE(LoadXmlDocument(kData + L"Resources/Decorations/Decorations.xml", decorations));
    SpecialCakeDecoration roses;
    roses.SetImageSource(&images);
    ASSERT_TRUE(roses.ReadXml(decorations.RootElement()->FirstChildElement()));
    roses.LoadImages();
    EXPECT_NE(roses.GetSegments()[0].image, nullptr);
    EXPECT_TRUE(cake->Apply(nullptr) == false);
    products.Clear();
    EXPECT_TRUE(images.missing.empty()) << "first missing id: " << WStringToString(images.missing.front());
}
