// Bakery catalogues, products, their component rules and the product manager, on
// small product folders written per test.
#include "framework/app/StringUtils.h"
#include "framework/graphics/MemoryImage.h"
#include "game/food/ProductManager.h"

#include "FoodTestSupport.h"

#include "game/food/SpecialCakeDecoration.h"
#include "game/food/FoodTemplate.h"
#include "platform/system/DebugOutput.h"
#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

class Folder
{
public:
    explicit Folder(const std::string& components, const std::string& configs, const std::string& templates = "")
        : path(std::filesystem::temp_directory_path() / ("products_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        Write("Components.xml", components);
        if (!configs.empty())
            Write("Configs.xml", configs);
        Write("Templates.xml", templates.empty() ? "<BakeryTemplates/>" : templates);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(path / name) << text; }
    std::wstring WPath() const { return path.wstring() + L"/"; }
    std::filesystem::path path;
};

const char* kComponents = "<BakeryComponents>"
                          "<Layer name='Vanilla' price='2'><Images><Cake id='W'/><Chocolate id='B'/></Images></Layer>"
                          "<layer name='chocolate' price='3'><Images><cake id='B'/></Images></layer>"
                          "<Topping name='Cherry' price='5'><Images><Chocolate id='R'/><Base id='W'/></Images></Topping>"
                          "<Topping name='Mint' price='1'><Images><Chocolate id='G'/></Images></Topping>"
                          "<Cream name='Plain' price='0'><Images><c id='W'/></Images></Cream>"
                          "<Base name='Round' price='1'><Images><b id='W'/></Images></Base>"
                          "<Candle name='Red' price='-1'><Images><c id='R'/></Images></Candle>"
                          "<Candle name='Blue' price='1'><Images><c id='G'/></Images></Candle>"
                          "</BakeryComponents>";

class Bakery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        images.images[L"W"] = CelImage(4, 4, 1, 0xFFFFFFFFu);
        images.images[L"B"] = CelImage(4, 4, 1, 0xFF202020u);
        images.images[L"R"] = CelImage(4, 4, 1, 0xFFFF0000u);
        images.images[L"G"] = CelImage(4, 4, 1, 0xFF00FF00u);
    }
    void TearDown() override { GetProductManager()->Clear(); }
    bool Load(const std::string& configs, const std::string& templates = "")
    {
        Folder folder(kComponents, configs, templates);
        return GetProductManager()->LoadProducts(folder.WPath(), {}, images);
    }
    MapImages images;
};

std::string Config(const std::string& id, const std::string& slots, const std::string& extra = "",
    const std::string& attributes = "")
{
    return "<Config id='" + id + "' width='64' height='64' " + attributes + "><ImagesOrder>" + slots +
        "</ImagesOrder>" + extra + "</Config>";
}

std::string Slot(const std::string& type, const std::string& image, const std::string& more = "")
{
    return "<Object type='" + type + "' image='" + image + "' " + more + "/>";
}

uint32_t CanvasPixel(BakeryProduct& cake, int x, int y)
{
    auto* canvas = dynamic_cast<MemoryImage*>(cake.GetCanvasImage());
    return canvas->GetBits()[y * canvas->GetWidth() + x];
}

} // namespace

TEST_F(Bakery, CatalogueLookupsAreCaseBlindAndTheLaterTwinWins)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("b", Slot("layer", "cake")) + Config("a", Slot("layer", "cake")) +
        "<Config id='empty' width='1' height='1'/></BakeryConfigs>"));
    auto& components = GetBakeryProductComponents();
    EXPECT_EQ(components.GetComponentPrice(L"LAYER", L"Chocolate"), 3);
    EXPECT_EQ(components.GetComponentPrice(L"cream", L"plain"), 0);
    EXPECT_EQ(components.GetComponentPrice(L"layer", L"lemon"), -1);
    EXPECT_TRUE(components.HasComponent({L"Topping", L""}));
    std::wstring name = L"vanilla";
    EXPECT_EQ(components.GetComponentImage(L"layer", name, L"CHOCOLATE"), images.images[L"B"]);
    EXPECT_EQ(GetBakeryProductConfiguration().GetConfiguration(L"").id, L"a");
    EXPECT_EQ(GetBakeryProductConfiguration().GetCount(), 2u) << "a configuration without slots is dropped";
}

TEST_F(Bakery, AMissingConfigsFileKeepsThePreviousConfigurationsAndTemplates)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake")) + "</BakeryConfigs>",
        "<BakeryTemplates default='t'><T id='t' definition='a'><layer name='vanilla'/></T></BakeryTemplates>"));
    Folder folder("<BakeryComponents><Layer name='Lemon' price='4'><Images><Cake id='W'/></Images></Layer>"
                  "</BakeryComponents>",
        "");
    std::filesystem::remove(folder.path / "Configs.xml");
    EXPECT_FALSE(GetProductManager()->LoadProducts(folder.WPath(), {}, images));
    EXPECT_EQ(GetBakeryProductComponents().GetComponentPrice(L"layer", L"lemon"), 4);
    EXPECT_EQ(GetBakeryProductConfiguration().GetCount(), 1u);
    EXPECT_TRUE(GetProductManager()->HasTemplate(L"t"));
    // A broken component entry keeps the whole previous catalogue.
    folder.Write("Components.xml", "<BakeryComponents><Layer price='1'><Images/></Layer></BakeryComponents>");
    EXPECT_FALSE(GetProductManager()->LoadProducts(folder.WPath(), {}, images));
    EXPECT_EQ(GetBakeryProductComponents().GetComponentPrice(L"layer", L"lemon"), 4);
}

// The numbers of a cake's slots, orders and counts, a decoration's segment places and a
// food template's category are bounded: one out of range is named with its file, line,
// element and attribute and the default stays.
TEST_F(Bakery, NumbersOutOfRangeAreNamedAndTheDefaultKept)
{
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    ASSERT_TRUE(Load("<BakeryConfigs>" +
        Config("a", Slot("layer", "cake", "xdec='3000000' scale='nan'") + Slot("layer", "cake", "rotate='99999'"),
            "<TypesOrder><layer order='5000'/><cream order='2'/></TypesOrder>"
            "<AddCountOrder><layer count='-7' indexes='0'/></AddCountOrder>") +
        "</BakeryConfigs>"));
    platform::SetDebugSink(previous);
    const BakeryProductConfig config = GetBakeryProductConfiguration().GetConfiguration(L"a");
    ASSERT_EQ(config.imagesOrder.size(), 2u);
    EXPECT_EQ(config.imagesOrder[0].xdec, ImagesOrderObject().xdec);
    EXPECT_EQ(config.imagesOrder[0].scale, ImagesOrderObject().scale);
    EXPECT_EQ(config.imagesOrder[1].rotate, ImagesOrderObject().rotate);
    EXPECT_EQ(config.typesOrder.count(L"layer"), 0u);
    EXPECT_EQ(config.typesOrder.at(L"cream"), 2);
    EXPECT_EQ(config.addCountOrder.at(L"layer").count(-1), 1u);
    for (const char* named : {"Object: \"xdec\" is not a number from -1000000 to 1000000", "Object: \"scale\" is not a number from 0 to 100",
             "Object: \"rotate\" is not a number from -3600 to 3600", "layer: \"order\" is not a number from 0 to 1000",
             "layer: \"count\" is not a number from -1 to 1000"})
        EXPECT_NE(log.find(named), std::string::npos) << named << "\n" << log;
    EXPECT_NE(log.find("Configs.xml, line 1: Object"), std::string::npos) << log;

    const std::pair<const char*, const char*> elements[] = {
        {"<Cake><Segments>\n<Rose x='2147483648' y='3'/></Segments></Cake>", "Data/Cakes.xml, line 2: Rose: \"x\" is not a number from -1000000 to 1000000"},
        {"<Bun cat='-1'/>", "Data/Cakes.xml, line 1: Bun: \"cat\" is not a number from 0 to 1000"},
    };
    for (const auto& [xml, named] : elements) {
        SCOPED_TRACE(xml);
        TiXmlDocument document("Data/Cakes.xml");
        document.Parse(xml);
        log.clear();
        previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        SpecialCakeDecoration decoration;
        FoodTemplate food;
        if (document.RootElement()->FirstChildElement("Segments")) {
            decoration.ReadXml(document.RootElement());
            ASSERT_EQ(decoration.GetSegments().size(), 1u);
            EXPECT_EQ(decoration.GetSegments()[0].x, 0);
            EXPECT_EQ(decoration.GetSegments()[0].y, 3);
        } else {
            food.ReadXml(document.RootElement());
            EXPECT_EQ(food.GetCategory(), FoodTemplate().GetCategory());
        }
        platform::SetDebugSink(previous);
        EXPECT_NE(log.find(named), std::string::npos) << log;
    }
}

TEST_F(Bakery, CapacityOrderAndPrice)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake") + Slot("layer", "cake")) +
        "</BakeryConfigs>"));
    BakeryProduct cake;
    ASSERT_TRUE(cake.AddComponent({L"layer", L"vanilla"}));
    ASSERT_TRUE(cake.AddComponent({L"Layer", L"Chocolate"}));
    EXPECT_FALSE(cake.AddComponent({L"layer", L"vanilla"})) << "two slots hold two layers";
    EXPECT_FLOAT_EQ(cake.GetPrice(), 5.0f);
    EXPECT_EQ(cake.GetAnimations()[0]->mImage.lock(), images.images[L"B"]) << "chocolate sorts first";
    EXPECT_EQ(cake.GetAnimations()[1]->mImage.lock(), images.images[L"W"]);
    EXPECT_EQ(cake.GetTopComponent(), ComponentPair(L"layer", L"vanilla"));
    EXPECT_FALSE(cake.AddComponent({L"layer", L"lemon"}));
}

TEST_F(Bakery, FixedOrderSlotsAndTheImageOfThePreviousComponent)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" +
        Config("a", Slot("layer", "base") + Slot("topping", "_CREATE_FROM_PREVIOUS_NAME_"),
            "<TypesOrder fixed='true'><layer order='0'/><topping order='0'/></TypesOrder>") +
        Config("b", Slot("layer", "cake") + Slot("layer", "cake") + Slot("topping", "chocolate"),
            "<TypesOrder fixed='true'><layer order='0'/><topping order='0'/></TypesOrder>") +
        Config("c", Slot("layer", "cake") + Slot("cream", "c") + Slot("topping", "chocolate"),
            "<TypesOrder fixed='true'><layer order='0'/><cream order='0'/><topping order='0'/></TypesOrder>") +
        "</BakeryConfigs>"));
    auto config = [](const wchar_t* id) { return GetBakeryProductConfiguration().GetConfiguration(id); };
    BakeryProduct previous(config(L"a"));
    ASSERT_TRUE(previous.AddComponent({L"layer", L"chocolate"}));
    ASSERT_TRUE(previous.AddComponent({L"topping", L"cherry"}));
    EXPECT_EQ(previous.GetAnimations()[1]->mImage.lock(), images.images[L"R"]);

    BakeryProduct skip(config(L"b"));
    ASSERT_TRUE(skip.AddComponent({L"layer", L"vanilla"}));
    EXPECT_TRUE(skip.CanAdd(L"topping"));
    ASSERT_TRUE(skip.AddComponent({L"topping", L"mint"}));
    EXPECT_EQ(skip.GetAnimations()[2]->mImage.lock(), images.images[L"G"]);

    BakeryProduct noSkip(config(L"c"));
    ASSERT_TRUE(noSkip.AddComponent({L"layer", L"vanilla"}));
    EXPECT_FALSE(noSkip.CanAdd(L"topping"));
}

TEST_F(Bakery, StagesFollowTheTypesOrder)
{
    const std::string slots = Slot("layer", "cake") + Slot("cream", "c") + Slot("topping", "chocolate");
    const std::string order = "<layer order='0'/><cream order='1'/><topping order='2'/>";
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", slots, "<TypesOrder>" + order + "</TypesOrder>") +
        Config("f", slots, "<TypesOrder fixed='true'>" + order + "</TypesOrder>") + "</BakeryConfigs>"));
    for (bool fixed : {false, true}) {
        BakeryProduct cake(GetBakeryProductConfiguration().GetConfiguration(fixed ? L"f" : L"a"));
        EXPECT_EQ(cake.GetCurrentOrder(), 0);
        EXPECT_FALSE(cake.CanAdd(L"topping"));
        ASSERT_TRUE(cake.AddComponent({L"layer", L"vanilla"}));
        ASSERT_TRUE(cake.AddComponent({L"cream", L"plain"}));
        EXPECT_TRUE(cake.CanAdd(L"topping"));
        ASSERT_TRUE(cake.AddComponent({L"topping", L"mint"}));
        EXPECT_EQ(cake.GetCurrentOrder(), 2);
        EXPECT_FLOAT_EQ(cake.GetPrice(), 3.0f) << "a price of 0 adds nothing";
    }
}

TEST_F(Bakery, AddCountOrderPlacesCandles)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" +
        Config("a", Slot("base", "b") + Slot("candle", "c") + Slot("candle", "c") + Slot("candle", "c"),
            "<AddCountOrder><candle count='1' indexes='2'/><candle count='2' indexes='1 3'/></AddCountOrder>") +
        "</BakeryConfigs>"));
    BakeryProduct bare;
    EXPECT_FALSE(bare.CanAdd(L"candle")) << "no entry for a count of 0";
    BakeryProduct cake;
    ASSERT_TRUE(cake.AddComponent({L"base", L"round"}));
    ASSERT_TRUE(cake.AddComponent({L"candle", L"red"}));
    EXPECT_EQ(cake.GetAnimations()[2]->mImage.lock(), images.images[L"R"]);
    ASSERT_TRUE(cake.AddComponent({L"candle", L"blue"}));
    EXPECT_EQ(cake.GetAnimations()[1]->mImage.lock(), images.images[L"G"]);
    EXPECT_EQ(cake.GetAnimations()[2]->mImage.lock(), nullptr);
    EXPECT_EQ(cake.GetAnimations()[3]->mImage.lock(), images.images[L"R"]);
    EXPECT_FLOAT_EQ(cake.GetPrice(), 2.0f) << "a negative price never counts";
}

TEST_F(Bakery, PlacementRelativeAndAbsolute)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" +
        Config("r", Slot("layer", "cake", "xdec='10'") + Slot("cream", "c", "xdec='10'") +
                Slot("topping", "chocolate", "xdec='10'"),
            "", "relative_pos='true' relative_start='0 20'") +
        Config("s", Slot("layer", "cake", "xdec='5' ydec='5' scale='0.5'")) + "</BakeryConfigs>"));
    BakeryProduct relative(GetBakeryProductConfiguration().GetConfiguration(L"r"));
    ASSERT_TRUE(relative.AddComponent({L"layer", L"chocolate"}));
    ASSERT_TRUE(relative.AddComponent({L"topping", L"cherry"}));
    // Drawn through a transform, colours may land a step or two off.
    EXPECT_NEAR(static_cast<int>(CanvasPixel(relative, 10, 20) & 0xFFu), 0x20, 3);
    EXPECT_NEAR(static_cast<int>((CanvasPixel(relative, 20, 20) >> 16) & 0xFFu), 0xFF, 3);
    EXPECT_EQ((CanvasPixel(relative, 20, 20) >> 8) & 0xFFu, 0u);
    EXPECT_EQ(CanvasPixel(relative, 15, 20) >> 24, 0u);
    EXPECT_EQ(CanvasPixel(relative, 30, 20) >> 24, 0u);

    images.images[L"BIG"] = CelImage(40, 20, 1, 0xFFFFFFFFu);
    Folder folder("<BakeryComponents><Layer name='Big' price='1'><Images><Cake id='BIG'/></Images></Layer>"
                  "</BakeryComponents>",
        "<BakeryConfigs>" + Config("s", Slot("layer", "cake", "xdec='5' ydec='5' scale='0.5'")) +
            "</BakeryConfigs>");
    ASSERT_TRUE(GetProductManager()->LoadProducts(folder.WPath(), {}, images));
    BakeryProduct scaled;
    ASSERT_TRUE(scaled.AddComponent({L"layer", L"big"}));
    EXPECT_EQ(CanvasPixel(scaled, 6, 6) >> 24, 0xFFu);
    EXPECT_EQ(CanvasPixel(scaled, 23, 13) >> 24, 0xFFu);
    EXPECT_EQ(CanvasPixel(scaled, 3, 3) >> 24, 0u);
    EXPECT_EQ(CanvasPixel(scaled, 27, 17) >> 24, 0u);
}

TEST_F(Bakery, EqualityIsOverTheMultisetOfComponents)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake") + Slot("layer", "cake")) +
        "</BakeryConfigs>"));
    BakeryProduct a, b, c;
    a.AddComponent({L"layer", L"chocolate"});
    a.AddComponent({L"layer", L"vanilla"});
    b.AddComponent({L"layer", L"vanilla"});
    b.AddComponent({L"layer", L"chocolate"});
    c.AddComponent({L"layer", L"chocolate"});
    c.AddComponent({L"layer", L"chocolate"});
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_TRUE(a.SameComponents({{L"LAYER", L"Vanilla"}, {L"layer", L"chocolate"}}));
    EXPECT_FALSE(a.Equals(Food(L"Cake")));
    EXPECT_FALSE(Food(L"Cake").Equals(a));
}

TEST_F(Bakery, RemovingAndReplacingTheTopComponent)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake") + Slot("topping", "chocolate")) +
        "</BakeryConfigs>"));
    auto cake = std::make_shared<BakeryProduct>();
    ASSERT_TRUE(cake->AddComponent({L"layer", L"chocolate"}));
    ASSERT_TRUE(cake->AddComponent({L"topping", L"mint"}));
    EXPECT_TRUE(cake->AddReplace({L"topping", L"cherry"}));
    EXPECT_FLOAT_EQ(cake->GetPrice(), 8.0f);
    EXPECT_EQ(cake->GetTopComponent(), ComponentPair(L"topping", L"cherry"));

    // All or nothing: the second component of the other product does not fit.
    auto other = std::make_shared<BakeryProduct>();
    other->AddComponent({L"layer", L"vanilla"});
    other->AddComponent({L"topping", L"mint"});
    auto half = std::make_shared<BakeryProduct>();
    half->AddComponent({L"topping", L"cherry"});
    EXPECT_FALSE(half->AddProduct(other));
    EXPECT_EQ(half->GetComponents().size(), 1u);
    EXPECT_TRUE(half->AddProduct(std::make_shared<BakeryProduct>()));

    BakeryProduct cheap;
    cheap.AddComponent({L"layer", L"chocolate"});
    cheap.AddComponent({L"topping", L"cherry"});
    cheap.RemoveTopComponent();
    cheap.RemoveTopComponent();
    EXPECT_FLOAT_EQ(cheap.GetPrice(), 0.0f) << "the price floors at 0";
    EXPECT_EQ(cheap.GetTopComponent(), ComponentPair());
}

// A component whose price rose after it went on (the catalogue read again) takes the
// product's price to 0 when it comes off, never below.
TEST_F(Bakery, ThePriceNeverFallsBelowZero)
{
    const std::string configs = "<BakeryConfigs>" + Config("a", Slot("layer", "cake")) + "</BakeryConfigs>";
    ASSERT_TRUE(Load(configs));
    BakeryProduct cake;
    ASSERT_TRUE(cake.AddComponent({L"layer", L"chocolate"}));
    EXPECT_FLOAT_EQ(cake.GetPrice(), 3.0f);
    Folder dearer("<BakeryComponents><layer name='chocolate' price='10'><Images><cake id='B'/></Images></layer>"
                  "</BakeryComponents>",
        configs);
    ASSERT_TRUE(GetProductManager()->LoadProducts(dearer.WPath(), {}, images));
    cake.RemoveTopComponent();
    EXPECT_TRUE(cake.GetComponents().empty());
    EXPECT_FLOAT_EQ(cake.GetPrice(), 0.0f);
}

// The filter keeps a component only when its type is a key and its lower-case name is
// among that key's names; an empty filter keeps every component.
TEST_F(Bakery, TheComponentFilterKeepsOnlyWhatItNames)
{
    const std::string configs = "<BakeryConfigs>" + Config("a", Slot("layer", "cake")) + "</BakeryConfigs>";
    Folder folder(kComponents, configs);
    struct Case
    {
        ComponentFilter filter;
        std::vector<ComponentPair> kept, dropped;
    };
    const Case cases[] = {
        {{{L"layer", {L"vanilla"}}}, {{L"layer", L"vanilla"}}, {{L"layer", L"chocolate"}, {L"topping", L"cherry"}}},
        {{{L"topping", {L"cherry", L"mint"}}, {L"base", {}}}, {{L"topping", L"cherry"}, {L"topping", L"mint"}},
            {{L"layer", L"vanilla"}, {L"base", L"round"}}},
        {{{L"layer", {L"Vanilla"}}}, {}, {{L"layer", L"vanilla"}}}, // the filter's names are lower case
        {{}, {{L"layer", L"vanilla"}, {L"topping", L"mint"}, {L"base", L"round"}}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(GetProductManager()->LoadProducts(folder.WPath(), c.filter, images));
        for (const ComponentPair& pair : c.kept)
            EXPECT_TRUE(GetBakeryProductComponents().HasComponent(pair)) << WStringToUtf8(pair.second);
        for (const ComponentPair& pair : c.dropped)
            EXPECT_FALSE(GetBakeryProductComponents().HasComponent(pair)) << WStringToUtf8(pair.second);
    }
}

TEST_F(Bakery, ProductOperationsByName)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake") + Slot("topping", "chocolate")) +
            "</BakeryConfigs>",
        "<BakeryTemplates><T id='t' definition='a'><layer name='vanilla'/><topping/></T></BakeryTemplates>"));
    ProductManager& manager = *GetProductManager();
    std::shared_ptr<Product> slot;
    EXPECT_FALSE(manager.ProductOperation(L"create", L"layer", L"lemon", slot));
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(manager.ProductOperation(L"CHECK_TO_ADD", L"layer", L"vanilla", slot));
    EXPECT_TRUE(manager.ProductOperation(L"Create", L"layer", L"vanilla", slot));
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(manager.ProductOperation(L"ADD", L"topping", L"mint", slot));
    EXPECT_TRUE(manager.ProductOperation(L"add_replace", L"topping", L"cherry", slot));
    EXPECT_FALSE(manager.ProductOperation(L"bake", L"topping", L"cherry", slot));
    EXPECT_FLOAT_EQ(slot->GetPrice(), 7.0f);
    std::shared_ptr<Product> food = std::make_shared<Food>(L"Bun");
    EXPECT_FALSE(manager.ProductOperation(L"add", L"layer", L"vanilla", food));

    auto fromTemplate = manager.CreateBakeryProduct(L"t");
    EXPECT_EQ(fromTemplate->GetComponents().size(), 2u) << "an empty name takes a random topping";
    EXPECT_FALSE(fromTemplate->IsIncomplete());
    auto rebuilt = BakeryProduct(ComponentList{{L"topping", L"mint"}, {L"layer", L"chocolate"}, {L"layer", L"x"}},
        L"a");
    EXPECT_EQ(rebuilt.GetComponents().size(), 2u);
}

// However a cake is put together (in one go from a list or a recipe, as a copy, or by
// adding another product to it), its picture shows every layer it holds, as one built a
// component at a time does.
TEST_F(Bakery, ACakeBuiltInOneGoShowsEveryLayerItHolds)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" +
            Config("a", Slot("layer", "cake", "xdec='0'") + Slot("topping", "chocolate", "xdec='20'")) +
            "</BakeryConfigs>",
        "<BakeryTemplates><T id='t' definition='a'><layer name='chocolate'/><topping name='mint'/></T>"
        "</BakeryTemplates>"));
    const BakeryProductConfig& a = GetBakeryProductConfiguration().GetConfiguration(L"a");
    BakeryProduct reference(a);
    ASSERT_TRUE(reference.AddComponent({L"layer", L"chocolate"}));
    ASSERT_TRUE(reference.AddComponent({L"topping", L"mint"}));
    // Drawn through a transform, colours may land a step off.
    ASSERT_NEAR(static_cast<int>(CanvasPixel(reference, 2, 2) & 0xFFFFFFu), 0x1F1F1F, 0x010101) << "the chocolate layer";
    ASSERT_GT((CanvasPixel(reference, 22, 2) >> 8) & 0xFFu, 0xF0u) << "the mint beside it";
    const auto picture = [](BakeryProduct& cake) {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pixels.push_back(CanvasPixel(cake, x, y));
        return pixels;
    };

    BakeryProduct fromList(ComponentList{{L"topping", L"mint"}, {L"layer", L"chocolate"}}, L"a");
    BakeryProduct fromRecipe(L"t");
    BakeryProduct copy(reference);
    BakeryProduct added(ComponentPair{L"layer", L"chocolate"}, L"a");
    auto mint = std::make_shared<BakeryProduct>(a);
    ASSERT_TRUE(mint->AddComponent({L"topping", L"mint"}));
    ASSERT_TRUE(added.AddProduct(mint));
    BakeryProduct replaced(ComponentPair{L"layer", L"chocolate"}, L"a");
    ASSERT_TRUE(replaced.AddComponent({L"topping", L"cherry"}));
    ASSERT_TRUE(replaced.AddReplace({L"topping", L"mint"}));
    const struct
    {
        const char* how;
        BakeryProduct& cake;
    } cases[] = {{"from a list", fromList}, {"from a recipe", fromRecipe}, {"as a copy", copy},
        {"by adding a product", added}, {"by replacing the top", replaced}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.cake.GetComponents().size(), 2u) << c.how;
        EXPECT_TRUE(picture(c.cake) == picture(reference)) << c.how;
    }
}

TEST_F(Bakery, ACanvasHoldsOnlyItsLayersAndIsClearElsewhere)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake") + Slot("topping", "chocolate", "xdec='20'")) +
        "</BakeryConfigs>"));
    const BakeryProductConfig& a = GetBakeryProductConfiguration().GetConfiguration(L"a");
    // A cake of no layers yet, one composed afresh, and the same cake again from the
    // composed canvases kept: transparent wherever no layer was drawn.
    BakeryProduct empty(a);
    BakeryProduct composed(ComponentPair{L"layer", L"chocolate"}, L"a");
    BakeryProduct again(ComponentPair{L"layer", L"chocolate"}, L"a");
    const struct
    {
        const char* how;
        BakeryProduct& cake;
        bool layer;
    } cases[] = {{"empty", empty, false}, {"composed", composed, true}, {"reused", again, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasPixel(c.cake, 1, 1) >> 24, c.layer ? 0xFFu : 0u) << c.how;
        for (int y = 0; y < 64; y += 7)
            for (int x = 0; x < 64; x += 7) {
                if (!c.layer || x >= 8 || y >= 8) {
                    EXPECT_EQ(CanvasPixel(c.cake, x, y), 0u) << c.how << " at " << x << "," << y;
                }
            }
    }
}

TEST_F(Bakery, ACakeComposedBeforeIsNotReusedOnceALayerPictureChanges)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("a", Slot("layer", "cake")) + "</BakeryConfigs>"));
    BakeryProduct first(ComponentPair{L"layer", L"chocolate"}, L"a");
    BakeryProduct again(ComponentPair{L"layer", L"chocolate"}, L"a");
    EXPECT_EQ(CanvasPixel(again, 1, 1), CanvasPixel(first, 1, 1));
    ASSERT_NEAR(static_cast<int>(CanvasPixel(first, 1, 1) & 0xFFu), 0x20, 3);

    // The picture behind the layer is painted over in place: the next cake shows it.
    auto* chocolate = dynamic_cast<MemoryImage*>(images.images[L"B"].get());
    ASSERT_NE(chocolate, nullptr);
    std::fill(chocolate->GetBits(), chocolate->GetBits() + 16, 0xFFFF0000u);
    chocolate->BitsChanged();
    BakeryProduct repainted(ComponentPair{L"layer", L"chocolate"}, L"a");
    EXPECT_NEAR(static_cast<int>((CanvasPixel(repainted, 1, 1) >> 16) & 0xFFu), 0xFF, 3);
    EXPECT_EQ(CanvasPixel(repainted, 1, 1) & 0xFFu, 0u);
}

// Cakes the game builds by configuration id share the catalogue's layout of it: they
// come out as a cake put together on a copy of the configuration (types written in any
// case, stages), and they and their copies keep that layout when the catalogue is read
// again with another one.
TEST_F(Bakery, CakesOnTheCataloguesLayoutMatchOnesOnItsConfigurationAndOutliveAReload)
{
    ASSERT_TRUE(Load("<BakeryConfigs>" +
        Config("Mixed", Slot("Layer", "Cake") + Slot("layer", "cake") + Slot("TOPPING", "Chocolate"),
            "<TypesOrder><Layer order='3'/><topping order='5'/></TypesOrder>") +
        "</BakeryConfigs>"));
    const ComponentList wanted{{L"Topping", L"Mint"}, {L"layer", L"chocolate"}, {L"LAYER", L"Vanilla"}};
    auto byId = std::make_shared<BakeryProduct>(wanted, L"Mixed");
    BakeryProduct byHand(GetBakeryProductConfiguration().GetConfiguration(L"Mixed"));
    EXPECT_EQ(byHand.GetCurrentOrder(), 3);
    for (const ComponentPair& c : {wanted[1], wanted[2], wanted[0]})
        ASSERT_TRUE(byHand.AddComponent(c));
    const auto canvas = [](BakeryProduct& cake) {
        auto* bits = dynamic_cast<MemoryImage*>(cake.GetCanvasImage());
        return std::vector<uint32_t>(bits->GetBits(), bits->GetBits() + 64 * 64);
    };
    for (BakeryProduct* cake : {byId.get(), &byHand}) {
        EXPECT_FALSE(cake->IsIncomplete());
        EXPECT_EQ(cake->GetComponents(),
            (ComponentList{{L"layer", L"chocolate"}, {L"layer", L"vanilla"}, {L"topping", L"mint"}}));
        EXPECT_FLOAT_EQ(cake->GetPrice(), 6.0f);
        EXPECT_EQ(cake->GetCurrentOrder(), 5);
        EXPECT_EQ(cake->GetKind(), L"mixed");
        EXPECT_EQ(cake->GetSlots().size(), 3u);
        EXPECT_FALSE(cake->CanAdd(L"Layer")) << "both layer slots are taken";
    }
    EXPECT_EQ(canvas(*byId), canvas(byHand));
    EXPECT_TRUE(byId->Equals(byHand));

    ASSERT_TRUE(Load("<BakeryConfigs>" + Config("Mixed", Slot("layer", "cake")) + "</BakeryConfigs>"));
    BakeryProduct copy(*byId);
    for (BakeryProduct* cake : {byId.get(), &copy}) {
        EXPECT_EQ(cake->GetSlots().size(), 3u);
        EXPECT_EQ(cake->GetConfig().typesOrder.size(), 2u);
        EXPECT_EQ(cake->GetComponents().size(), 3u);
    }
    EXPECT_EQ(canvas(copy), canvas(byHand));
    copy.RemoveTopComponent();
    EXPECT_TRUE(copy.CanAdd(L"topping")) << "the copy's names are its own";
    EXPECT_FALSE(byId->CanAdd(L"topping"));
    BakeryProduct fresh(ComponentPair{L"layer", L"vanilla"}, L"Mixed");
    EXPECT_EQ(fresh.GetSlots().size(), 1u);
}
