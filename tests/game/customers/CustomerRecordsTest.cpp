// Customer templates, difficulties, sequence files and prototypes read from files.
#include "framework/app/StringUtils.h"
#include "game/customers/Box.h"
#include "game/customers/Bubble.h"
#include "game/customers/CustomerPrototype.h"
#include "game/customers/CustomerRecords.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>

namespace Brio {
namespace {

namespace fs = std::filesystem;

// Runs in a private folder holding a "Data/Resources/Customers" tree.
class CustomerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        root = fs::temp_directory_path() / ("customer_files_" + std::to_string(getpid()));
        fs::create_directories(root / "Data/Resources/Customers");
        fs::current_path(root);
        Write("seq/seen.xml", "<Customers><Customer><Image id=\"ID_IDLE\" image=\"IMG\"/></Customer></Customers>");
        tables.SetManifestParser([this](const std::string& path) {
            manifests.push_back(path);
            return manifestOk;
        });
    }
    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories(fs::path("Data/Resources/Customers/" + name).parent_path());
        std::ofstream("Data/Resources/Customers/" + name) << text;
    }
    // A template's own pictures, for the cases about something else.
    static constexpr const char* kSeen = "<Animation sequenceFile=\"Data/Resources/Customers/seq/seen.xml\"/>";
    void Templates(const std::string& body) { Write("CustomerTemplates.xml", "<Customers>" + body + "</Customers>"); }

    fs::path previous, root;
    CustomerTables tables;
    std::vector<std::string> manifests;
    bool manifestOk = true;
};

const char* kSequence = "<Customers><Customer>"
                        "<Image id=\"ID_IDLE\" image=\"IMG_IDLE\" x=\"3\" y=\"4\"/>"
                        "<Image id=\"ID_HAPPY\" image=\"IMG_HAPPY\"/>"
                        "<Image id=\"ID_IDLE\" image=\"IMG_IDLE2\"/>"
                        "</Customer><Customer><Image id=\"ID_UPSET\" image=\"IMG_UPSET\"/></Customer></Customers>";

TEST_F(CustomerFilesTest, TemplatesLoadByCaseBlindNameWithTheirSequenceSets)
{
    Write("seq/girl.xml", kSequence);
    Templates("<Customer id=\"1\" name=\"Girl\" sound=\"SOUND_GIRL\">"
              "<Properties startHearts=\"4\" heartRate=\"5.5\" itPhone=\"true\" tip=\"0x2\"/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/girl.xml\"/></Customer>"
              "<Customer id=\"2\" name=\"Boy\"><Properties/>" + std::string(kSeen) + "</Customer>"
              "<Customer id=\"3\" name=\"boy\"><Properties menu=\"2\"/><Animation sequenceFile=\"nowhere.xml\"/></Customer>");
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    EXPECT_EQ(manifests, std::vector<std::string>{"Data/Resources/Customers/CustomerResources.xml"});
    auto girl = tables.FindTemplate(L"GIRL");
    ASSERT_TRUE(girl);
    EXPECT_EQ(girl->sound, L"SOUND_GIRL");
    EXPECT_EQ(girl->properties->startHearts, 4);
    EXPECT_FLOAT_EQ(girl->properties->heartRate, 5.5f);
    EXPECT_TRUE(girl->HasPhoneFlag());
    // Only the first Customer of the sequence file counts; the later set of a state stays.
    ASSERT_EQ(girl->animations.size(), 2u);
    EXPECT_EQ(girl->animations.at(1)->GetImageId(), L"IMG_IDLE2");
    EXPECT_EQ(girl->animations.count(2), 0u);
    // "boy", whose sequence file is missing, has no picture to be drawn by: left out,
    // it does not replace "Boy".
    auto boy = tables.FindTemplate(L"Boy");
    ASSERT_TRUE(boy);
    EXPECT_EQ(boy->id, 2);
    EXPECT_EQ(boy->animations.size(), 1u);
    EXPECT_EQ(boy->fullName, L"");
    EXPECT_EQ(tables.GetTemplates().size(), 2u);
}

TEST_F(CustomerFilesTest, BadTemplatesAreLeftOutAndTheOthersLoad)
{
    Write("seq/bad.xml", "<Customers><Customer><Image id=\"ID_WALK\" image=\"X\"/></Customer></Customers>");
    Write("seq/broken.xml", "<Customers><Custo");
    Write("seq/noroot.xml", "<Other/>");
    Templates("<Customer name=\"NoId\"><Properties/></Customer>"
              "<Customer id=\"1\"><Properties/></Customer>"
              "<Customer id=\"2\" name=\"NoProps\"/>"
              "<Customer id=\"3\" name=\"UnknownState\"><Properties/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/bad.xml\"/></Customer>"
              "<Customer id=\"4\" name=\"NoRoot\"><Properties/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/noroot.xml\"/></Customer>"
              "<Customer id=\"5\" name=\"Escapes\"><Properties/><Animation sequenceFile=\"../../etc/passwd\"/></Customer>"
              "<Customer id=\"6\" name=\"Absolute\"><Properties/><Animation sequenceFile=\"/etc/passwd\"/></Customer>"
              "<Customer id=\"7\" name=\"NoFile\"><Properties/><Animation/></Customer>"
              "<Customer id=\"8\" name=\"Broken\"><Properties/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/broken.xml\"/></Customer>"
              "<Customer id=\"9\" name=\"Good\"><Properties/>" + std::string(kSeen) + "</Customer>");
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    std::vector<std::wstring> names;
    for (const auto& [key, value] : tables.GetTemplates())
        names.push_back(value->name);
    // An unreadable sequence file leaves the template without pictures: left out too.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Good"}));
}

// A number a customer cannot live with is named with its file, line, element and
// attribute, and the template's default stays; a difficulty's offsets may be negative.
TEST_F(CustomerFilesTest, NumbersOutOfRangeAreNamedAndTheDefaultKept)
{
    struct Case
    {
        const char* attribute;
        const char* text;
        float (*field)(const CustomerProperties&);
        float kept; // the value read, or the default kept
        bool named;
    };
    auto hearts = [](const CustomerProperties& p) { return static_cast<float>(p.startHearts); };
    auto rate = [](const CustomerProperties& p) { return p.heartRate; };
    auto tip = [](const CustomerProperties& p) { return p.tip; };
    auto seat = [](const CustomerProperties& p) { return static_cast<float>(p.specialPosition); };
    auto treat = [](const CustomerProperties& p) { return static_cast<float>(p.reactions[REACTION_TREAT]); };
    const Case cases[] = {
        {"startHearts", "-2147483648", hearts, 0, true},
        {"startHearts", "99999999999999999999", hearts, 0, true},
        {"startHearts", "6", hearts, 0, true},
        {"startHearts", "5", hearts, 5, false},
        {"startHearts", "0x3", hearts, 3, false},
        {"heartRate", "nan", rate, 0, true},
        {"heartRate", "inf", rate, 0, true},
        {"heartRate", "-1", rate, 0, true},
        {"heartRate", "12.5", rate, 12.5f, false},
        {"tip", "1e308", tip, 0, true},
        {"tip", "1e39", tip, 0, true},
        {"tip", "0.75", tip, 0.75f, false},
        {"specialPosition", "2147483647", seat, -1, true},
        {"treatReaction", "-3", treat, -3, false},
        {"treatReaction", "12abc", treat, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
        Write("seq/one.xml", "<Customers><Customer><Image id=\"ID_IDLE\" image=\"IMG\"/></Customer></Customers>");
        Templates(std::string("<Customer id=\"1\" name=\"One\">\n<Properties ") + c.attribute + "=\"" + c.text +
                  "\"/><Animation sequenceFile=\"Data/Resources/Customers/seq/one.xml\"/></Customer>");
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        const bool loaded = tables.LoadCustomerTemplates();
        platform::SetDebugSink(previous);
        ASSERT_TRUE(loaded);
        const CustomerTemplatePtr one = tables.FindTemplate(L"One");
        ASSERT_TRUE(one);
        EXPECT_FLOAT_EQ(c.kept, c.field(*one->properties));
        const std::string named = "Data/Resources/Customers/CustomerTemplates.xml, line 2: Properties: \"" +
                                  std::string(c.attribute) + "\" is not a number from ";
        EXPECT_EQ(c.named, log.find(named) != std::string::npos) << log;
    }

    Write("CustomerDifficulties.xml", "<Difficulties><Property id=\"1\" heartRate=\"-2\" startHearts=\"-1\"/>"
                                      "<Property id=\"2\" heartRate=\"nan\" tip=\"-1e308\"/></Difficulties>");
    std::string log;
    const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    EXPECT_TRUE(tables.LoadCustomerDifficulties());
    platform::SetDebugSink(previous);
    EXPECT_FLOAT_EQ(-2, tables.GetDifficulty(1)->heartRate);
    EXPECT_EQ(-1, tables.GetDifficulty(1)->startHearts);
    EXPECT_FLOAT_EQ(0, tables.GetDifficulty(2)->heartRate);
    EXPECT_FLOAT_EQ(0, tables.GetDifficulty(2)->tip);
    EXPECT_NE(log.find("CustomerDifficulties.xml, line 1: Property: \"heartRate\""), std::string::npos) << log;
    EXPECT_NE(log.find("CustomerDifficulties.xml, line 1: Property: \"tip\""), std::string::npos) << log;
}

// A sequence file that holds no picture would seat a customer nobody sees nor serves:
// the template is left out, naming the file.
TEST_F(CustomerFilesTest, ACustomerWithoutAPictureIsLeftOutNamingTheFile)
{
    Write("seq/empty.xml", "<Customers><Customer><Sound id=\"ID_IDLE\"/></Customer></Customers>");
    Write("seq/good.xml", "<Customers><Customer><Image id=\"ID_IDLE\" image=\"IMG\"/></Customer></Customers>");
    Templates("<Customer id=\"1\" name=\"Unseen\"><Properties/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/empty.xml\"/></Customer>"
              "<Customer id=\"2\" name=\"Seen\"><Properties/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/good.xml\"/></Customer>"
              "\n<Customer id=\"3\" name=\"Bare\"><Properties/></Customer>");
    std::string log;
    const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    platform::SetDebugSink(previous);
    EXPECT_FALSE(tables.FindTemplate(L"Unseen"));
    EXPECT_TRUE(tables.FindTemplate(L"Seen"));
    EXPECT_NE(log.find("Data/Resources/Customers/seq/empty.xml: Customer holds no Image; template \"Unseen\" left out"),
        std::string::npos) << log;
    EXPECT_FALSE(tables.FindTemplate(L"Bare"));
    EXPECT_NE(log.find("CustomerTemplates.xml, line 2: Customer \"Bare\" has no Animation; template left out"),
        std::string::npos) << log;
}

// A difficulty's offset that takes a template past 0 to 5 hearts is named with the file,
// its line, the difficulty and the template, and a customer made with it holds 0 or 5.
TEST_F(CustomerFilesTest, ADifficultyPastTheHeartsIsNamedAndHeld)
{
    Write("seq/good.xml", "<Customers><Customer><Image id=\"ID_IDLE\" image=\"IMG\"/></Customer></Customers>");
    Templates("<Customer id=\"1\" name=\"Fond\"><Properties startHearts=\"4\"/>"
              "<Animation sequenceFile=\"Data/Resources/Customers/seq/good.xml\"/></Customer>");
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    Write("CustomerDifficulties.xml", "<Difficulties><Property id=\"1\" startHearts=\"1\"/>\n"
                                      "<Property id=\"2\" startHearts=\"3\"/>\n<Property id=\"3\" startHearts=\"-5\"/>"
                                      "</Difficulties>");
    std::string log;
    const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    ASSERT_TRUE(tables.LoadCustomerDifficulties());
    platform::SetDebugSink(previous);
    const std::pair<int, int> cases[] = {{1, 5}, {2, 5}, {3, 0}};
    for (const auto& [difficulty, hearts] : cases) {
        CustomerProperties customer = *tables.FindTemplate(L"Fond")->properties;
        customer.AddDifficulty(*tables.GetDifficulty(difficulty));
        EXPECT_EQ(customer.startHearts, hearts) << difficulty;
    }
    EXPECT_EQ(log.find("Property 1:"), std::string::npos) << log;
    EXPECT_NE(log.find("CustomerDifficulties.xml, line 2: Property 2: \"startHearts\" takes \"Fond\" to 7 hearts; held at 5"),
        std::string::npos) << log;
    EXPECT_NE(log.find("line 3: Property 3: \"startHearts\" takes \"Fond\" to -1 hearts; held at 0"), std::string::npos)
        << log;
}

TEST_F(CustomerFilesTest, FailedLoadsKeepTheTables)
{
    Templates("<Customer id=\"1\" name=\"Kept\"><Properties/>" + std::string(kSeen) + "</Customer>");
    ASSERT_TRUE(tables.LoadCustomerTemplates());
    manifestOk = false;
    EXPECT_FALSE(tables.LoadCustomerTemplates());
    manifestOk = true;
    Write("CustomerTemplates.xml", "<Customers><Cus");
    EXPECT_FALSE(tables.LoadCustomerTemplates());
    EXPECT_TRUE(tables.FindTemplate(L"kept"));
    // A document without the root element empties the table.
    Write("CustomerTemplates.xml", "<Other/>");
    EXPECT_FALSE(tables.LoadCustomerTemplates());
    EXPECT_FALSE(tables.FindTemplate(L"kept"));
}

TEST_F(CustomerFilesTest, DifficultiesLaterIdWinsAndMissingIdStopsTheLoad)
{
    Write("CustomerDifficulties.xml", "<Difficulties><Property id=\"1\" startHearts=\"1\"/>"
                                      "<Property id=\"1\" startHearts=\"2\" heartRate=\"-1.5\"/>"
                                      "<Property id=\"2\" tip=\"0.5\"/><Property startHearts=\"9\"/>"
                                      "<Property id=\"3\"/></Difficulties>");
    EXPECT_FALSE(tables.LoadCustomerDifficulties());
    ASSERT_TRUE(tables.GetDifficulty(1));
    EXPECT_EQ(tables.GetDifficulty(1)->startHearts, 2);
    ASSERT_TRUE(tables.GetDifficulty(2));
    // An offset the record does not write adds nothing: a template's menu rate stays.
    CustomerProperties customer;
    customer.menuRate = 2.0f;
    customer.AddDifficulty(*tables.GetDifficulty(2));
    EXPECT_FLOAT_EQ(customer.menuRate, 2.0f);
    EXPECT_FLOAT_EQ(customer.tip, 0.5f);
    EXPECT_FALSE(tables.GetDifficulty(3));
    Write("CustomerDifficulties.xml", "<Nothing/>");
    EXPECT_FALSE(tables.LoadCustomerDifficulties());
    EXPECT_EQ(tables.GetDifficultyCount(), 2u) << "the two read before the record without an id stay";
}

TEST(CustomerPropertiesTest, DefaultsReadingAndDifficultyOffsets)
{
    TiXmlDocument doc;
    doc.Parse("<P/>");
    CustomerProperties empty;
    empty.noUpdate = true;
    empty.Load(doc.RootElement());
    EXPECT_EQ(empty.startHearts, 0);
    EXPECT_FLOAT_EQ(empty.menuRate, 1.0f);
    EXPECT_EQ(empty.specialPosition, -1);
    EXPECT_FALSE(empty.noUpdate); // a missing bool clears the flag

    CustomerProperties base;
    base.startHearts = 4;
    base.heartRate = 10.0f;
    base.reactions = {1, 1, 1, 1, 7, 1};
    base.tutorialDialog = L"Keep";
    base.specialPosition = 2;
    base.flags = {true, true, false, true};
    CustomerProperties d;
    d.startHearts = -1;
    d.heartRate = -2.0f;
    d.menuRate = 0.5f;
    d.reactions = {9, 2, 2, 2, 2, 2};
    d.tip = 1.5f;
    d.noUpdate = true;
    d.tutorialDialog = L"Other";
    d.specialPosition = 5;
    d.flags = {false, false, true, false};
    base.AddDifficulty(d);
    EXPECT_EQ(base.startHearts, 3);
    EXPECT_FLOAT_EQ(base.heartRate, 8.0f);
    EXPECT_FLOAT_EQ(base.menuRate, 1.5f);
    EXPECT_EQ(base.reactions, (std::array<int, 6>{9, 3, 3, 3, 7, 3}));
    EXPECT_FLOAT_EQ(base.tip, 1.5f);
    EXPECT_TRUE(base.noUpdate);
    EXPECT_EQ(base.tutorialDialog, L"Keep");
    EXPECT_EQ(base.specialPosition, 2);
    EXPECT_EQ(base.flags, (std::array<bool, 4>{true, true, true, false}));
    // Offsets from a file saturate instead of overflowing.
    CustomerProperties huge;
    huge.startHearts = INT_MAX;
    huge.menu = INT_MIN;
    CustomerProperties sum = huge;
    sum.AddDifficulty(huge);
    EXPECT_EQ(sum.startHearts, 5); // and hearts stay 0 to 5
    EXPECT_EQ(sum.menu, INT_MIN);
}

TEST(CustomerStateNamesTest, ExactIdsOnly)
{
    const std::pair<const wchar_t*, int> cases[] = {{L"ID_HAPPY", 0}, {L"ID_AWAY2", 7}, {L"ID_SPECIAL", 11},
        {L"ID_SPECIAL2", 12}, {L"id_special2", 13}, {L"", 13}, {L"ID_WAIT", 13}};
    for (const auto& [id, state] : cases)
        EXPECT_EQ(GetStateForAnimationName(id), state) << id;
}

TEST(ConfinedPathTest, OnlyRelativePathsInsideTheDataFolder)
{
    const std::pair<const wchar_t*, bool> cases[] = {{L"Data/a.xml", true}, {L"Data\\b\\c.xml", true},
        {L"a..b.xml", true}, {L"../a.xml", false}, {L"Data/../../a", false}, {L"Data\\..\\x", false},
        {L"/etc/passwd", false}, {L"\\x", false}, {L"C:\\x", false}, {L"", false}, {L"Data/..", false}};
    for (const auto& [path, ok] : cases)
        EXPECT_EQ(IsConfinedDataPath(path), ok) << path;
}

// ---- prototypes ----

CustomerPrototype Read(const std::string& text, bool* ok = nullptr)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    CustomerPrototype prototype;
    const bool result = prototype.Load(doc.RootElement(), false);
    if (ok)
        *ok = result;
    return prototype;
}

TEST(CustomerPrototypeTest, NameOnlyGivesTheDefaults)
{
    bool ok = false;
    auto p = Read("<Customer name=\"Girl\"/>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.GetName(), L"Girl");
    EXPECT_EQ(p.GetDifficulty(), 0);
    EXPECT_FLOAT_EQ(p.GetDeltaTime(), 0.0f);
    EXPECT_EQ(p.GetSpecialPosition(), -1);
    EXPECT_TRUE(p.GetOrders().empty());
    EXPECT_FALSE(p.IsPhone());
    EXPECT_FALSE(p.GetChildCustomer());
    Read("<Customer difficulty=\"2\"/>", &ok);
    EXPECT_FALSE(ok);
}

TEST(CustomerPrototypeTest, OrdersKeepTheirListsParallel)
{
    auto p = Read("<Customer name=\"G\" difficulty=\"-1\" deltaTime=\"2.5\" useText=\"true\" specialPosition=\"3\">"
                  "<Phone/><Orders wrap=\"true\"><Cake specialOrderID=\"s1\"/><Tea/></Orders>"
                  "<Orders><!-- nothing -->text</Orders><Orders><Pie/></Orders></Customer>");
    EXPECT_EQ(p.GetDifficulty(), -1);
    EXPECT_FLOAT_EQ(p.GetDeltaTime(), 2.5f);
    EXPECT_TRUE(p.GetUseText());
    EXPECT_FALSE(p.GetUseColor());
    EXPECT_TRUE(p.IsPhone());
    EXPECT_EQ(p.GetSpecialPosition(), 3);
    ASSERT_EQ(p.GetOrders().size(), 2u);
    ASSERT_EQ(p.GetSpecialOrderIds().size(), 2u);
    ASSERT_EQ(p.GetWraps().size(), 2u);
    EXPECT_EQ(p.GetOrders()[0], (std::deque<std::wstring>{L"Cake", L"Tea"}));
    EXPECT_EQ(p.GetSpecialOrderIds()[0], (std::deque<std::wstring>{L"s1", L""}));
    EXPECT_EQ(p.GetOrders()[1], std::deque<std::wstring>{L"Pie"});
    EXPECT_EQ(p.GetWraps(), (std::list<bool>{true, false}));
}

TEST(CustomerPrototypeTest, ChildrenNestUpToTheCapAndNeedNames)
{
    auto nested = [](int depth, const char* innerName) {
        std::string text = "<Customer name=\"P\">";
        for (int i = 0; i < depth; ++i)
            text += i + 1 == depth ? std::string("<ChildCustomer name=\"") + innerName + "\"/>" : "<ChildCustomer name=\"C\">";
        for (int i = 0; i + 1 < depth; ++i)
            text += "</ChildCustomer>";
        return text + "</Customer>";
    };
    bool ok = false;
    auto p = Read(nested(8, "Last"), &ok);
    EXPECT_TRUE(ok);
    const CustomerPrototype* at = &p;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(at->GetChildCustomer());
        at = at->GetChildCustomer().get();
    }
    EXPECT_EQ(at->GetName(), L"Last");
    Read(nested(9, "Last"), &ok);
    EXPECT_FALSE(ok);
    p = Read("<Customer name=\"P\"><ChildCustomer><ChildCustomer name=\"x\"/></ChildCustomer></Customer>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.GetChildCustomer()); // the child stays stored
}

TEST(CustomerPrototypeTest, BehavioursComeFromTheFactoryInOrder)
{
    std::vector<std::string> made;
    SetUniqueDataFactory([&made](const TiXmlElement* element) -> UniqueDataPtr {
        if (std::string(element->Value()) == "Unknown")
            return nullptr;
        made.push_back(element->Value());
        // A stand-in object: the behaviour classes land later; only the count matters here.
        auto owner = std::make_shared<int>(0);
        return UniqueDataPtr(owner, reinterpret_cast<UniqueData*>(owner.get()));
    });
    bool ok = false;
    auto p = Read("<Customer name=\"G\"><UniqueData><Vip/><!-- c --><Dude/></UniqueData></Customer>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(made, (std::vector<std::string>{"Vip", "Dude"}));
    EXPECT_EQ(p.GetUniqueData().size(), 2u);
    // A behaviour the registry does not know refuses the customer, and so its day.
    p = Read("<Customer name=\"G\"><UniqueData><Vip/><Unknown/></UniqueData></Customer>", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(p.GetUniqueData().empty());
    // So does any behaviour while none are registered; a customer without any loads.
    SetUniqueDataFactory(nullptr);
    Read("<Customer name=\"G\"><UniqueData><Dude/></UniqueData></Customer>", &ok);
    EXPECT_FALSE(ok);
    Read("<Customer name=\"G\"><UniqueData/></Customer>", &ok);
    EXPECT_TRUE(ok);
    Read("<Customer name=\"G\"/>", &ok);
    EXPECT_TRUE(ok);
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// The demo content pack's customers load as the game reads them, and every image
// they name is declared in the "Customers" group with a file behind it.
TEST(CustomerDemoDataTest, TemplatesDifficultiesBubblesAndBoxLoad)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BRIO_DATA_DIR).parent_path());
    CustomerTables tables;
    tables.SetManifestParser([](const std::string&) { return true; });
    EXPECT_TRUE(tables.LoadCustomerTemplates());
    EXPECT_TRUE(tables.LoadCustomerDifficulties());
    auto single = LoadBubbleTemplate(L"Data/Resources/Customers/Bubbles/TPSBubble.xml");
    auto big = LoadBubbleTemplate(L"Data/Resources/Customers/Bubbles/TPSBubbleBig.xml");
    Box box;
    EXPECT_TRUE(box.LoadTemplate(L"Data/Resources/Customers/Boxes/TPS_Box.xml"));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(single && big);
    EXPECT_EQ(single->GetHearts().size(), 5u);
    ASSERT_TRUE(tables.FindTemplate(L"girl"));
    EXPECT_EQ(tables.FindTemplate(L"girl")->animations.size(), 10u);
    ASSERT_TRUE(tables.FindTemplate(L"caller"));
    EXPECT_TRUE(tables.FindTemplate(L"caller")->HasPhoneFlag());
    EXPECT_EQ(tables.GetDifficultyCount(), 3u) << "plain, impatient and patient";

    TiXmlDocument manifest;
    ASSERT_TRUE(manifest.LoadFile((std::string(BRIO_DATA_DIR) + "/Resources/Customers/CustomerResources.xml").c_str()));
    const TiXmlElement* group = manifest.RootElement()->FirstChildElement("Resources");
    ASSERT_TRUE(group);
    EXPECT_STREQ(group->Attribute("id"), "Customers");
    std::set<std::wstring> declared;
    for (const TiXmlElement* image = group->FirstChildElement("Image"); image;
         image = image->NextSiblingElement("Image")) {
        declared.insert(L"IMAGE_" + ToWString(image->Attribute("id")));
        EXPECT_TRUE(std::filesystem::exists(std::string(BRIO_DATA_DIR) + "/Images/Customers/"
            + image->Attribute("path") + ".png")) << image->Attribute("path");
    }
    std::vector<std::wstring> used = {single->GetNormalImageId(), single->GetHighlightImageId(),
        single->GetRedImageId(), single->GetMenuImageId(), single->GetQuestionImageId(), big->GetNormalImageId(),
        L"IMAGE_BUBBLES_HEART", L"IMAGE_BUBBLES_HEART_APPEAR", L"IMAGE_BUBBLES_HEART_DISAPPEAR",
        L"IMAGE_MONEY_0", L"IMAGE_MONEY_0_HL", L"IMAGE_MONEY_2_HL", L"IMAGE_BOX_ANIMATION", L"IMAGE_BOX_BACK"};
    for (const auto& [name, customerTemplate] : tables.GetTemplates())
        for (const auto& [state, set] : customerTemplate->animations)
            used.push_back(set->GetImageId());
    for (const std::wstring& id : used)
        EXPECT_EQ(declared.count(id), 1u) << ToString(id);
}

} // namespace
} // namespace Brio
