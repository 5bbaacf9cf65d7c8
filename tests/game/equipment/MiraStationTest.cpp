// The heroine's decoration station on a fake clock of 10 ms updates: its description
// (and the faulty ones it refuses), the heroine's animation and its states, and the
// decoration cycle through a real "SDD" dialog with its cake place, against a host
// double that hands out special decorations.
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/stations/MiraStation.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "game/food/SpecialCakeDecorationAdapter.h"
#include "libCore/controls/Control.h"
#include "libCore/controls/GUICakePlace.h"
#include "tests/game/equipment/DecorationHost.h"
#include "tests/game/equipment/EquipmentTestSupport.h"
#include "tests/libCore/DialogTestScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Brio {
namespace {

using namespace testing_equipment;

// Two nut segments 40 pixels apart; the painted nut becomes the cake's topping.
const char* kNutRose = "<NutRose><Segments><Nut x='10' y='10'/><Nut x='50' y='10'/></Segments>"
                       "<Defaults><Cursor>Nut</Cursor></Defaults><Product type='Topping' name='Nut'/>"
                       "<Shapes><Vanilla/></Shapes></NutRose>";

const char* kComponents = "<BakeryComponents>"
                          "<Cake name='Vanilla' price='2'><Images><c id='W'/></Images></Cake>"
                          "<Frosting name='Pink' price='1'><Images><f id='W'/></Images></Frosting>"
                          "<Topping name='Nut' price='1'><Images><t id='W'/></Images></Topping>"
                          "</BakeryComponents>";
const char* kConfigs = "<BakeryConfigs><Config id='tall' width='64' height='64'><ImagesOrder>"
                       "<Object type='cake' image='c'/><Object type='cake' image='c'/><Object type='cake' image='c'/>"
                       "<Object type='cake' image='c'/><Object type='frosting' image='f'/>"
                       "<Object type='topping' image='t'/><Object type='topping' image='t'/>"
                       "</ImagesOrder></Config></BakeryConfigs>";

const char* kDialogs = "<Dialogs><SDD Modal='true' rect='262 184 500 400'>"
                       "<CakePlace name='CakePlace'><Size>0 0 500 400</Size></CakePlace></SDD>"
                       "<Bare Modal='true' rect='0 0 100 100'/></Dialogs>";

std::string StationXml(const std::string& inner = "")
{
    return "<MiraStation productType='Cake'><MiraStation/>"
           "<Images><Image id='IMAGE_STATION'/></Images>"
           "<ProductTrays><ProductTray id='0' x='10' y='10' width='80' height='60'>"
           "<LeftClickCommand>create</LeftClickCommand></ProductTray></ProductTrays>"
           "<EqButtons><EqButton id='1' foodDefinition='Cherry' x='0' y='80'><LeftClickCommand>create</LeftClickCommand>"
           "<Images><ButtonImage id='IMAGE_BUTTON'/><HiliteImage id='IMAGE_BUTTON'/></Images></EqButton>"
           "<EqButton id='2' foodDefinition='Nut' x='40' y='80'><LeftClickCommand>create</LeftClickCommand>"
           "<Images><ButtonImage id='IMAGE_BUTTON'/><HiliteImage id='IMAGE_BUTTON'/></Images></EqButton></EqButtons>"
           "<Segments><Cherry/><!-- none --><Lemon/></Segments>"
           "<FrostImages><Vanilla><Pink x='3' y='4'>IMAGE_FROST</Pink></Vanilla>"
           "<Choc><Pink>IMAGE_FROST</Pink></Choc><choc><Dark x='1'>IMAGE_FROST</Dark></choc></FrostImages>"
           "<PuffAnimation x='5' y='-20' animationID='IMAGE_PUFF' fps='50' scale='0.5'>0 1 2</PuffAnimation>"
           "<MiraAnimation><Idle animationID='IMAGE_MIRA' x='-60'>0 1</Idle>"
           "<WORKING animationID='IMAGE_MIRA' fps='25'>2 3</WORKING><work animationID='IMAGE_NONE'/>"
           "<calling animationID='IMAGE_MIRA'>4</calling><loosing animationID='IMAGE_MIRA' fps='50'>5, 6, 7</loosing>"
           "<working animationID='IMAGE_MIRA_2' y='7'>0 1</working></MiraAnimation>" +
        inner + "</MiraStation>";
}

const char* kPoint = "<StationAttributes><NonCheckedPoint imageID='IMAGE_POINT' x='-4' y='-5' red='9' scale='2'/>"
                     "</StationAttributes>";

class MiraStationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        images.Add(L"IMAGE_STATION", 100, 80);
        images.Add(L"IMAGE_BUTTON", 30, 30);
        images.Add(L"IMAGE_FROST", 64, 48);
        images.Add(L"IMAGE_PUFF", 20, 60, 3);
        images.Add(L"IMAGE_MIRA", 40, 320, 8);
        images.Add(L"IMAGE_MIRA_2", 40, 80, 2);
        images.Add(L"IMAGE_POINT", 8, 8);
        images.images.images[L"W"] = CelImage(4, 4);
        const auto folder = std::filesystem::temp_directory_path() / ("mira_products_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Components.xml") << kComponents;
        std::ofstream(folder / "Configs.xml") << kConfigs;
        std::ofstream(folder / "Templates.xml") << "<BakeryTemplates/>";
        ASSERT_TRUE(GetProductManager()->LoadProducts(folder.wstring() + L"/", {}, images.images));
        std::filesystem::remove_all(folder);
        TiXmlDocument document;
        document.Parse(kDialogs);
        ASSERT_TRUE(dialogs.LoadDialogDocument(document));
        TiXmlDocument decorations;
        decorations.Parse((std::string("<SpecialDecorations>") + kNutRose + "</SpecialDecorations>").c_str());
        ASSERT_TRUE(host.AddAll(decorations.RootElement()));
        SetEquipmentSoundLog(&sounds);
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        manager.ReleaseAll();
        GetProductManager()->Clear();
        GetCommandListener().Update();
    }

    // A placed station: clone of the template, images resolved.
    std::shared_ptr<MiraStation> Place(const std::string& xml)
    {
        auto made = std::dynamic_pointer_cast<MiraStation>(StationFromText(xml, true));
        if (!made)
            return nullptr;
        auto station = std::dynamic_pointer_cast<MiraStation>(CloneEquipment(*made));
        station->SetPosition(300, 200);
        manager.AddEquipment(station);
        return station;
    }
    static std::shared_ptr<BakeryProduct> Cake(const std::vector<std::pair<const wchar_t*, const wchar_t*>>& parts)
    {
        auto cake = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetConfiguration(L"tall"));
        for (auto [kind, name] : parts)
            EXPECT_TRUE(cake->AddComponent({kind, name})) << WStringToString(kind);
        return cake;
    }
    static std::vector<std::pair<const wchar_t*, const wchar_t*>> Frosted()
    {
        return {{L"cake", L"Vanilla"}, {L"frosting", L"Pink"}};
    }
    GUICakePlace* CakePlace()
    {
        auto* dialog = dynamic_cast<GUIDialog*>(dialogs.GetDialog(L"SDD"));
        Control* control = dialog ? dialog->GetControlByName(L"CakePlace") : nullptr;
        return control ? dynamic_cast<GUICakePlace*>(control->mWidget.get()) : nullptr;
    }
    // Paints every point of the decoration that the cake place shows.
    void PaintAll(GUICakePlace& place)
    {
        auto* adapter = dynamic_cast<SpecialCakeDecorationAdapter*>(place.GetDecoration().get());
        ASSERT_TRUE(adapter);
        for (const auto& segment : std::deque<SpecialCakeSegment>(adapter->Get().GetSegments()))
            adapter->Get().Paint(segment.x, segment.y, L"Nut", IntPoint(), brush.get());
    }
    template <class Object>
    static void Run(Object& object, int updates)
    {
        for (int i = 0; i < updates; ++i)
            object.Update();
    }
    bool Shown() { return dialogs.IsDialogShown(L"SDD"); }

    DialogTestApp app;
    DialogsManager dialogs;
    StationImages images;
    DecorationHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    EquipmentManager& manager = GetEquipmentManager();
    std::shared_ptr<MemoryImage> brush = CelImage(6, 6);
};

TEST_F(MiraStationTest, ReadsSegmentsFrostImagesPuffHeroineAndPointAndCopiesThem)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->GetSegments(), (std::deque<std::wstring>{L"Cherry", L"Lemon"}));
    EXPECT_EQ(station->GetSegmentsLowerCase(), (std::vector<std::wstring>{L"cherry", L"lemon"}));
    EXPECT_EQ(station->GetSelectedButtonFoods(), (std::vector<std::wstring>{L"Cherry", L"Lemon"}));

    // "Choc" and "choc" are one cake: the later one whole.
    const auto& ids = station->GetFrostImageIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids.at(L"choc"), (std::map<std::wstring, std::wstring>{{L"dark", L"IMAGE_FROST"}}));
    EXPECT_EQ(station->GetFrostOffsets().at(L"vanilla").at(L"pink"), IntPoint(3, 4));
    EXPECT_EQ(station->GetFrostImages().at(L"vanilla").at(L"pink"), images.images.images[L"IMAGE_FROST"]);

    EXPECT_EQ(station->GetPuff().imageId, L"IMAGE_PUFF");
    EXPECT_EQ(station->GetPuff().offset, IntPoint(5, -20));
    EXPECT_EQ(station->GetPuff().fps, 50);
    EXPECT_FLOAT_EQ(station->GetPuff().scale, 0.5f);
    EXPECT_EQ(station->GetPuffAnimation()->GetFrameCount(), 3u);

    const NonCheckedPointRecord& point = station->GetNonCheckedPoint();
    EXPECT_EQ(point.image.lock(), images.images.images[L"IMAGE_POINT"]);
    EXPECT_EQ(point.offset, IntPoint(-4, -5));
    EXPECT_TRUE(point.color == Color(9, 255, 255, 255));
    EXPECT_FLOAT_EQ(point.scale, 2.0f);

    // "WORKING" is read, "work" is no state, and the later "working" reads over the
    // first: its "fps" stays, its missing "x" reads as 0.
    const auto& records = station->GetHeroineAnimation()->GetRecords();
    EXPECT_EQ(records[MIRA_IDLE].offset, IntPoint(-60, 0));
    EXPECT_EQ(records[MIRA_WORKING].imageId, L"IMAGE_MIRA_2");
    EXPECT_EQ(records[MIRA_WORKING].fps, 25);
    EXPECT_EQ(records[MIRA_WORKING].offset, IntPoint(0, 7));
    EXPECT_EQ(records[MIRA_LOOSING].frames, L"5, 6, 7");
    EXPECT_EQ(station->GetHeroineAnimation()->GetAnimationCount(), 4u);

    // Without "StationAttributes" the rest still loads; the point has no image.
    auto plain = Place(StationXml());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetSegments().size(), 2u);
    EXPECT_EQ(plain->GetHeroineAnimation()->GetAnimationCount(), 4u);
    EXPECT_TRUE(plain->GetNonCheckedPoint().image.expired());

    // The heroine and the puff stand where the station stands.
    station->SetYF(321.0f);
    EXPECT_FLOAT_EQ(station->GetHeroineAnimation()->GetYF(), 321.0f);
    EXPECT_FLOAT_EQ(station->GetPuffAnimation()->GetYF(), 321.0f);
    station->SetPosition(40, 50);
    EXPECT_EQ(station->GetHeroineAnimation()->GetPoint(), IntPoint(40, 50));
    EXPECT_EQ(station->GetPuffAnimation()->GetPoint(), IntPoint(40, 50));
}

// The product lists of the placed stations: left out when asked, else its buttons'
// foods, not its segments.
TEST_F(MiraStationTest, TheProductListsTakeItsButtonsOrLeaveItOut)
{
    ASSERT_TRUE(Place(StationXml()));
    EXPECT_TRUE(manager.GetFoodsByProductType(true).empty());
    EXPECT_EQ(manager.GetFoodsByProductType(false),
        (std::map<std::wstring, std::vector<std::wstring>>{{L"cake", {L"Cherry", L"Nut"}}}));
}

TEST_F(MiraStationTest, NormalizeSegmentKeepsASegmentAndOtherwiseTakesTheLast)
{
    auto station = Place(StationXml());
    ASSERT_TRUE(station);
    for (auto [in, out] : {std::pair{L"cherry", L"cherry"}, {L"LEMON", L"LEMON"}, {L"plum", L"Lemon"}, {L"", L"Lemon"}}) {
        std::wstring name = in;
        station->NormalizeSegment(name);
        EXPECT_EQ(name, out) << WStringToString(in);
    }
    auto bare = Place("<MiraStation><MiraStation/><Images><Image id='IMAGE_STATION'/></Images></MiraStation>");
    ASSERT_TRUE(bare);
    std::wstring name = L"cherry";
    bare->NormalizeSegment(name);
    EXPECT_EQ(name, L"");
    EXPECT_TRUE(bare->GetSelectedButtonFoods().empty());
}

TEST_F(MiraStationTest, AFaultyDescriptionIsRefusedNamingElementAndLine)
{
    struct Case
    {
        const char* inner;
        const char* element;
        const char* cause;
    };
    const std::string puff = "<PuffAnimation animationID='IMAGE_PUFF'>0</PuffAnimation>";
    for (const Case& c : {
             Case{"<Segments/>", "Segments", "no segment elements"},
             Case{"<FrostImages><Vanilla/></FrostImages>", "Vanilla", "without frosting"},
             Case{"<FrostImages><Vanilla><Pink/></Vanilla></FrostImages>", "Pink", "no image id"},
             Case{"<FrostImages><Vanilla><Pink>IMAGE_GONE</Pink></Vanilla></FrostImages>", "Pink", "IMAGE_GONE"},
             Case{"<FrostImages><Vanilla><Pink x='3px'>IMAGE_FROST</Pink></Vanilla></FrostImages>", "Pink", "\"x\""},
             Case{"<PuffAnimation animationID='IMAGE_GONE'/>", "PuffAnimation", "unknown image id"},
             Case{"<PuffAnimation animationID='IMAGE_PUFF'>0 3</PuffAnimation>", "PuffAnimation", "past the 3 cels"},
             Case{"<MiraAnimation/>", "MiraAnimation", "no state animations"},
             Case{"<MiraAnimation><idle>0</idle></MiraAnimation>", "idle", "no \"animationID\""},
             Case{"<MiraAnimation><idle animationID='IMAGE_MIRA' fps='fast'/></MiraAnimation>", "idle", "\"fps\""},
             Case{"<MiraAnimation><idle animationID='IMAGE_MIRA' fps='70000'/></MiraAnimation>", "idle", "\"fps\""},
             Case{"<MiraAnimation><idle animationID='IMAGE_MIRA' scale='big'/></MiraAnimation>", "idle", "\"scale\""},
             Case{"<MiraAnimation><idle animationID='IMAGE_MIRA' y='1.5'/></MiraAnimation>", "idle", "\"y\""},
             Case{"<MiraAnimation><calling animationID='IMAGE_MIRA'>1 x</calling></MiraAnimation>", "calling",
                 "frame \"x\""},
             Case{"<MiraAnimation><calling animationID='IMAGE_MIRA'>8</calling></MiraAnimation>", "calling",
                 "past the 8 cels"},
         }) {
        SCOPED_TRACE(c.inner);
        const int issues = GetEquipmentIssueCount();
        std::wstring error;
        TiXmlDocument document;
        document.Parse(("<MiraStation>\n<MiraStation/>" + std::string(c.inner) + puff + "</MiraStation>").c_str());
        EXPECT_FALSE(CreateEquipmentFromXml(document.RootElement(), true, &error));
        const std::string text = WStringToString(error);
        EXPECT_NE(text.find(std::string(c.element) + ", line 2: "), std::string::npos) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_GT(GetEquipmentIssueCount(), issues);
    }

    // Through the manager: the faulty station is left out, the sound one stays.
    const auto path = std::filesystem::temp_directory_path() / ("mira_templates_" + std::to_string(getpid()) + ".xml");
    std::ofstream(path) << "<Equipment>" << StationXml() << "<Broken><MiraStation/><Segments/></Broken>"
                        << "<Shelf><MiraStation/><Segments><Plum/></Segments></Shelf></Equipment>";
    TempFile mistakes("mira_mistake", "<Customers><Customer><Image><Sequence frames='0'/></Image></Customer></Customers>");
    manager.SetMistakePath(mistakes.WPath());
    ASSERT_TRUE(manager.LoadTemplates(path.wstring(), true, false));
    std::filesystem::remove(path);
    manager.SetMistakePath(EquipmentManager::kMistakeFile);
    EXPECT_TRUE(manager.FindTemplate(L"MiraStation"));
    EXPECT_FALSE(manager.FindTemplate(L"Broken"));
    EXPECT_TRUE(manager.FindTemplate(L"Shelf"));
}

TEST_F(MiraStationTest, StateNamesAndSetState)
{
    for (auto [name, state] : {std::pair{L"idle", MIRA_IDLE}, {L"Working", MIRA_WORKING}, {L"CALLING", MIRA_CALLING},
             {L"loosing", MIRA_LOOSING}, {L"work", MIRA_NO_STATE}, {L"sleeping", MIRA_NO_STATE}, {L"", MIRA_NO_STATE},
             {L"idlee", MIRA_NO_STATE}})
        EXPECT_EQ(MiraAnimation::LookupState(name), state) << WStringToString(name);

    auto station = Place(StationXml());
    ASSERT_TRUE(station);
    MiraAnimation& heroine = *station->GetHeroineAnimation();
    // Idle plays "0 1" at 12 fps and loops.
    heroine.SetState(MIRA_IDLE);
    Run(heroine, 300);
    EXPECT_TRUE(heroine.IsPlaying());
    EXPECT_EQ(heroine.GetCurrentAnimation(), 0u);

    // 4 and above are no state.
    heroine.SetState(MIRA_CALLING);
    heroine.SetState(4);
    heroine.SetState(0xFFFFFFFFu);
    EXPECT_EQ(heroine.GetState(), MIRA_CALLING);
    EXPECT_EQ(heroine.GetCurrentAnimation(), 2u);

    // The current state again starts its animation from the first frame.
    heroine.SetState(MIRA_WORKING);
    Run(heroine, 5);
    EXPECT_EQ(heroine.GetCel(), 1u); // "0 1" at 25 fps: the second frame after 50 ms
    heroine.SetState(MIRA_WORKING);
    EXPECT_EQ(heroine.GetCel(), 0u);

    // Loosing stops on its last frame; idle then loops again.
    heroine.PlayLooseAnimation();
    Run(heroine, 200);
    EXPECT_EQ(heroine.GetState(), MIRA_LOOSING);
    EXPECT_FALSE(heroine.IsPlaying());
    EXPECT_EQ(heroine.GetCel(), 7u);
    heroine.SetState(MIRA_IDLE);
    Run(heroine, 300);
    EXPECT_TRUE(heroine.IsPlaying());
    EXPECT_LE(heroine.GetCel(), 1u);

    // A copy keeps the state and the records.
    MiraAnimation copy(heroine);
    EXPECT_EQ(copy.GetState(), MIRA_IDLE);
    EXPECT_EQ(copy.GetRecords()[MIRA_LOOSING].frames, L"5, 6, 7");
}

TEST_F(MiraStationTest, AStateWhoseImageIsMissingKeepsItsPlace)
{
    auto station = Place(StationXml());
    ASSERT_TRUE(station);
    MiraAnimation& heroine = *station->GetHeroineAnimation();
    images.images.images.erase(L"IMAGE_MIRA_2"); // the working picture is gone
    heroine.ReloadImages();
    ASSERT_EQ(heroine.GetAnimationCount(), 4u);
    heroine.SetState(MIRA_WORKING);
    EXPECT_EQ(heroine.GetCurrentImage(), nullptr);
    heroine.SetState(MIRA_CALLING);
    EXPECT_EQ(heroine.GetCurrentAnimation(), 2u);
    EXPECT_EQ(heroine.GetCurrentImage(), images.images.images[L"IMAGE_MIRA"].get());
    EXPECT_EQ(heroine.GetCel(), 4u);
    Run(heroine, 20); // the empty working animation does not stop the others
    heroine.SetState(MIRA_WORKING);
    Run(heroine, 20);
    EXPECT_EQ(heroine.GetState(), MIRA_WORKING);
}

// Which cakes are decorated: a frosted top, at most four components; a cake without
// a "cake" component picks among all decorations and gets no cake picture.
TEST_F(MiraStationTest, OnlyAFrostedCakeOfAtMostFourComponentsIsDecorated)
{
    using Parts = std::vector<std::pair<const wchar_t*, const wchar_t*>>;
    struct Case
    {
        const char* name;
        Parts parts;
        bool decorated;
        const wchar_t* pick;
    };
    const Parts four = {{L"cake", L"Vanilla"}, {L"cake", L"Vanilla"}, {L"cake", L"Vanilla"}, {L"frosting", L"Pink"}};
    Parts five = four;
    five.insert(five.begin(), {L"cake", L"Vanilla"});
    for (const Case& c : {Case{"frosted", Frosted(), true, L"vanilla"}, Case{"four", four, true, L"vanilla"},
             Case{"five", five, false, nullptr},
             Case{"topping on top", {{L"cake", L"Vanilla"}, {L"frosting", L"Pink"}, {L"topping", L"Nut"}}, false, nullptr},
             Case{"no cake", {{L"frosting", L"Pink"}}, true, L""}}) {
        SCOPED_TRACE(c.name);
        auto station = Place(StationXml(kPoint));
        ASSERT_TRUE(station);
        auto cake = Cake(c.parts);
        cake->SetProductName(L"Own");
        ASSERT_TRUE(station->AcceptProduct(cake, 0));
        host.picks.clear();
        bool started = true;
        EXPECT_EQ(station->MakeProduct(L"Nut", &started), c.decorated);
        EXPECT_EQ(started, c.decorated);
        EXPECT_EQ(Shown(), c.decorated);
        EXPECT_EQ(cake->GetProductName(), c.decorated ? L"NutRose" : L"Own");
        EXPECT_EQ(host.picks, c.pick ? std::vector<std::wstring>{c.pick} : std::vector<std::wstring>{});
        if (c.decorated) {
            auto* shown = dynamic_cast<SpecialCakeDecorationAdapter*>(CakePlace()->GetDecoration().get());
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->Get().GetBackground(),
                std::wstring(c.pick).empty() ? nullptr : images.images.images[L"IMAGE_FROST"].get());
        }
        station->TakeProduct(0);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(MiraStationTest, ADecoratedCakeIsFinishedAfterOneSecondAndTakenBack)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    auto cake = Cake(Frosted());
    ASSERT_TRUE(station->AcceptProduct(cake, 0));
    commands.Flush();
    sounds.clear();

    bool started = false;
    ASSERT_TRUE(station->MakeProduct(L"Nut", &started));
    EXPECT_TRUE(started);
    EXPECT_EQ(cake->GetProductName(), L"NutRose");
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_mirastation_makes_cake_nut)"}));
    EXPECT_EQ(sounds, (std::vector<std::wstring>{L"play SOUND_BUTTONPRESS once no-pause", L"play SOUND_MIRASTATION"}));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_WORKING);

    // The cake place shows a copy of the decoration with the frosted cake and the
    // station's point picture; the cursor is the item.
    GUICakePlace* place = CakePlace();
    ASSERT_TRUE(place);
    auto* shown = dynamic_cast<SpecialCakeDecorationAdapter*>(place->GetDecoration().get());
    ASSERT_TRUE(shown);
    EXPECT_NE(&shown->Get(), host.decorations[L"NutRose"].get());
    EXPECT_EQ(shown->Get().GetCursorName(), L"nut");
    EXPECT_EQ(shown->Get().GetBackground(), images.images.images[L"IMAGE_FROST"].get());
    EXPECT_EQ(shown->Get().GetBackgroundPos(), IntPoint(3, 4));
    for (const auto& segment : shown->Get().GetSegments()) {
        EXPECT_EQ(segment.image, images.images.images[L"IMAGE_POINT"].get());
        EXPECT_EQ(segment.markerImage, images.images.images[L"IMAGE_POINT"].get());
    }

    // The puff plays only while the heroine works.
    Run(*station, 10);
    EXPECT_TRUE(station->GetPuffAnimation()->IsPlaying());
    const unsigned puffFrame = station->GetPuffAnimation()->GetFrame();

    PaintAll(*place);
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_CALLING);
    ASSERT_EQ(cake->GetComponents().size(), 3u);
    EXPECT_EQ(cake->GetComponents().back(), ComponentPair(L"topping", L"nut"));
    EXPECT_TRUE(cake->IsApplied());
    // One second: the timeline's hundredth step of 0.01 lands just under 1.0, the
    // next one ends it.
    Run(*station, 100);
    EXPECT_EQ(station->GetPuffAnimation()->GetFrame(), puffFrame);
    EXPECT_TRUE(Shown());
    commands.Flush();
    station->Update();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_mirastation_work_finished)"}));
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_CALLING);

    EXPECT_EQ(station->TakeProduct(0), cake);
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_IDLE);
    Run(*station, 200);
    EXPECT_TRUE(commands.Flush().empty()); // the finish ran once
}

// A decoration filled as its images load leaves nothing to paint: the station finishes
// it as it opens. Its product names only a kind, so the cake gets that kind's component
// (the one there is); the dialog goes after the finishing second.
TEST_F(MiraStationTest, AnAutoFilledDecorationIsFinishedAsItOpensWithItsKindsComponent)
{
    TiXmlDocument decorations;
    decorations.Parse("<SpecialDecorations><NutDust><Segments><Nut x='10' y='10' imageID='IMAGE_POINT'/>"
                      "<Nut x='50' y='10'/></Segments><Defaults><Cursor>Nut</Cursor><AutoFill>true</AutoFill>"
                      "</Defaults><Product type='Topping'/><Shapes><Vanilla/></Shapes></NutDust>"
                      "</SpecialDecorations>");
    host.decorations.clear();
    ASSERT_TRUE(host.AddAll(decorations.RootElement()));
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    auto cake = Cake(Frosted());
    ASSERT_TRUE(station->AcceptProduct(cake, 0));

    ASSERT_TRUE(station->MakeProduct(L"Nut"));
    EXPECT_TRUE(Shown());
    GUICakePlace* place = CakePlace();
    ASSERT_TRUE(place);
    auto* shown = dynamic_cast<SpecialCakeDecorationAdapter*>(place->GetDecoration().get());
    ASSERT_TRUE(shown);
    for (const auto& segment : shown->Get().GetSegments())
        EXPECT_TRUE(segment.painted);
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_CALLING);
    ASSERT_EQ(cake->GetComponents().size(), 3u);
    EXPECT_EQ(cake->GetComponents().back(), ComponentPair(L"topping", L"nut"));
    EXPECT_TRUE(cake->IsApplied());
    Run(*station, 101);
    EXPECT_FALSE(Shown());
}

TEST_F(MiraStationTest, ARefusedDecorationGivesTheCakeItsNameBackAndLeavesNoDialog)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    auto cake = Cake(Frosted());
    cake->SetProductName(L"Own");
    ASSERT_TRUE(station->AcceptProduct(cake, 0));

    // The tutorial forbids the event of the item.
    host.refused.insert(L"equipment_mirastation_makes_cake_nut");
    EXPECT_FALSE(station->MakeProduct(L"Nut"));
    EXPECT_EQ(cake->GetProductName(), L"Own");
    EXPECT_FALSE(Shown());
    host.refused.clear();

    // The tutorial forbids the event of the decoration's product, asked after the item's.
    host.refused.insert(L"equipment_mirastation_makes_cake_nut");
    host.asked.clear();
    EXPECT_FALSE(station->MakeProduct(L"Cherry"));
    EXPECT_EQ(host.asked.back(), L"equipment_mirastation_makes_cake_nut");
    EXPECT_EQ(cake->GetProductName(), L"Own");
    EXPECT_FALSE(Shown());
    host.refused.clear();

    // A dialog without its cake place is taken down again.
    dialogs.RemoveDialog(L"SDD");
    TiXmlDocument document;
    document.Parse("<Dialogs><SDD Modal='true' rect='0 0 100 100'/></Dialogs>");
    ASSERT_TRUE(dialogs.LoadDialogDocument(document));
    EXPECT_FALSE(station->MakeProduct(L"Nut"));
    EXPECT_EQ(app.screen->shown, (std::vector<std::wstring>{L"SDD"}));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(cake->GetProductName(), L"Own");
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_IDLE);

    // No decoration for the cake at all.
    host.decorations.clear();
    EXPECT_FALSE(station->MakeProduct(L"Nut"));
    EXPECT_EQ(cake->GetProductName(), L"Own");
}

TEST_F(MiraStationTest, SentToItsTrayTheStationDecoratesWithoutTheDialog)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    ASSERT_TRUE(station->AcceptProduct(Cake(Frosted()), 0));
    station->SendHeroine(L"create", L"0", station->GetProductTray(0)->GetImagePart());
    EXPECT_FALSE(station->IsDialogShownOnMake());
    commands.Flush();
    sounds.clear();
    ASSERT_TRUE(station->MakeProduct(L"Nut"));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_IDLE);
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_mirastation_makes_cake_nut)"}));
    EXPECT_EQ(sounds.size(), 2u);
    // Sent anywhere else, it shows the dialog again.
    station->SendHeroine(L"create", L"Nut", *station);
    EXPECT_TRUE(station->IsDialogShownOnMake());
}

TEST_F(MiraStationTest, SddCloseAsksTheTutorialAndTheLostDayHoldsTheLastFrame)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    ASSERT_TRUE(station->AcceptProduct(Cake(Frosted()), 0));
    ASSERT_TRUE(station->MakeProduct(L"Nut"));
    commands.Flush();

    host.refused.insert(L"close_decoration_window");
    GetCommandListener().ExecuteCommands(L"sdd_close");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_WORKING);
    EXPECT_TRUE(commands.Flush().empty());

    host.refused.clear();
    GetCommandListener().ExecuteCommands(L"sdd_close");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_IDLE);
    EXPECT_EQ(commands.Flush(), (std::vector<std::wstring>{L"tutorial_notify(equipment_mirastation_work_finished)"}));

    GetCommandListener().ExecuteCommands(L"sublevel_loosed");
    EXPECT_EQ(station->GetHeroineAnimation()->GetState(), MIRA_LOOSING);
}

TEST_F(MiraStationTest, TheDialogsDecorationOutlivingTheStationCallsNothing)
{
    auto station = Place(StationXml(kPoint));
    ASSERT_TRUE(station);
    ASSERT_TRUE(station->AcceptProduct(Cake(Frosted()), 0));
    ASSERT_TRUE(station->MakeProduct(L"Nut"));
    GUICakePlace* place = CakePlace();
    ASSERT_TRUE(place);
    std::weak_ptr<MiraStation> gone = station;
    manager.ReleaseAll();
    station.reset();
    ASSERT_TRUE(gone.expired());
    PaintAll(*place); // the last point calls back into no station
    EXPECT_TRUE(Shown());
}

} // namespace
} // namespace Brio
