// The order bubble and its parts, the take-away box, the money pile, and two
// customers drawn into a frame the way the player sees them.
#include "framework/app/Timeline.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Box.h"
#include "game/customers/BubbleParts.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/Money.h"
#include "game/customers/UniqueDataBlinker.h"
#include "game/food/Food.h"
#include "game/food/FoodManager.h"
#include "platform/system/DebugOutput.h"
#include "tests/game/customers/RecordingCustomerHosts.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace Brio {
namespace {

using testing_customers::CustomerFixture;
using testing_food::CelImage;
using testing_food::MakeFood;
using testing_objects::PixelAt;
using testing_objects::SolidImage;

// Blending rounds; a channel may be one off.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 2 || e - a > 2)
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
    }
    return ::testing::AssertionSuccess();
}

const char* kBubbleXml = "<Bubble><Images><NormalImage imageID=\"B_N\"/><NormalHL imageID=\"B_H\"/>"
                         "<NormalRed imageID=\"B_R\"/><MenuImage imageID=\"B_MENU\"/><QuestionImage imageID=\"B_Q\"/>"
                         "</Images><EtalonHeart><AppearHeart animationTime=\"0.2\" x=\"1\"/>"
                         "<DisappearHeart animationTime=\"0.3\"/></EtalonHeart>"
                         "<FoodPositions><FoodPosition x=\"5\" y=\"6\" width=\"20\" height=\"20\"/>"
                         "<FoodPosition x=\"30\" scale=\"0.5\"/></FoodPositions>"
                         "<MenuPosition x=\"10\" y=\"8\"/><QuestionPosition x=\"12\"/>"
                         "<Hearts><Heart x=\"4\" y=\"40\"/><Heart x=\"16\" y=\"40\"/><Heart x=\"28\" y=\"40\"/>"
                         "<Heart x=\"40\" y=\"40\"/><Heart x=\"52\" y=\"40\"/></Hearts>"
                         "<BlinkColor red=\"10\"/></Bubble>";

class BubbleTest : public ::testing::Test, public CustomerFixture
{
protected:
    void SetUp() override
    {
        images.images[L"B_N"] = SolidImage(70, 60, 0xFFFFFFFFu);
        images.images[L"B_H"] = SolidImage(70, 60, 0xFFFFFF80u);
        images.images[L"B_R"] = SolidImage(70, 60, 0xFFFF2020u);
        images.images[L"B_MENU"] = SolidImage(20, 20, 0xFF2040FFu);
        images.images[L"B_Q"] = SolidImage(20, 20, 0xFF20A020u);
        images.images[L"IMAGE_BUBBLES_HEART"] = SolidImage(10, 10, 0xFFE00000u);
        images.images[L"IMAGE_BUBBLES_HEART_APPEAR"] = CelImage(10, 10, 4, 0xFFFF8080u);
        images.images[L"IMAGE_BUBBLES_HEART_DISAPPEAR"] = CelImage(10, 10, 4, 0xFF800000u);
    }
    std::shared_ptr<Bubble> Template(const char* xml = kBubbleXml)
    {
        TiXmlDocument doc;
        doc.Parse(xml);
        auto bubble = std::make_shared<Bubble>();
        EXPECT_TRUE(bubble->Load(doc.RootElement()));
        return bubble;
    }
    std::shared_ptr<Customer> Make(int hearts)
    {
        auto c = std::make_shared<Customer>();
        CustomerProperties p;
        p.startHearts = hearts;
        p.heartRate = 100.0f;
        c->SetProperties(p);
        c->SetState(1, false);
        return c;
    }
    std::shared_ptr<Bubble> BubbleFor(const std::shared_ptr<Customer>& c)
    {
        auto bubble = std::make_shared<Bubble>(c);
        bubble->Assign(*Template());
        bubble->SetCustomer(c);
        bubble->LoadImages();
        bubble->RefreshItems();
        c->SetBubble(bubble);
        return bubble;
    }
};

// A bubble's flash timer from data: a time of at most a day and a count of at most
// 1000; past them, or no number, the timer is not taken.
TEST(FlashTimerLoad, TimesAndCountsOutOfRangeAreRefused)
{
    const std::tuple<const char*, const char*, bool> cases[] = {{"2.5", "3", true}, {"0", "0", true},
        {"nan", "3", false}, {"1e308", "3", false}, {"-1", "3", false}, {"2", "99999999999999999999", false},
        {"2", "-1", false}, {"2", "1001", false}};
    for (const auto& [time, count, taken] : cases) {
        SCOPED_TRACE(std::string(time) + " " + count);
        TiXmlDocument document;
        document.Parse((std::string("<Bubble><FlashTimer timeToFlashing='") + time + "' flashCount='" + count +
                        "'/></Bubble>").c_str());
        FlashTimer timer;
        EXPECT_EQ(taken, timer.Load(document.RootElement()));
        if (taken) {
            EXPECT_FLOAT_EQ(std::stof(time), timer.GetTimeToFlashing());
            EXPECT_EQ(std::stoi(count), timer.GetFlashCount());
        }
    }
}

TEST_F(BubbleTest, FileReadsLookHeartsAndDefaults)
{
    auto bubble = Template();
    EXPECT_EQ(bubble->GetMenuImageId(), L"B_MENU");
    EXPECT_EQ(bubble->GetFoodPositionCount(), 2u);
    EXPECT_FLOAT_EQ(bubble->GetFoodScales()[1], 0.5f);
    EXPECT_EQ(bubble->GetMenuPosition().mX, 10);
    EXPECT_EQ(bubble->GetQuestionPosition().mY, 0);
    ASSERT_EQ(bubble->GetHearts().size(), 5u);
    EXPECT_FLOAT_EQ(bubble->GetHearts()[0]->GetAppearTime(), 0.2f); // from the reference heart
    EXPECT_EQ(bubble->GetBlinkColor(), Color(10, 255, 255, 255));
    auto bare = Template("<Bubble><Images><NormalImage imageID=\"B_N\"/></Images></Bubble>");
    EXPECT_TRUE(bare->GetHearts().empty());
    EXPECT_EQ(bare->GetFoodPositionCount(), 0u);
    EXPECT_EQ(bare->GetBlinkColor(), Color(0, 0, 0, 255));
}

TEST_F(BubbleTest, TemplateFilesThatCannotBeReadGiveNoTemplate)
{
    testing_food::TempFile broken("bubble_broken.xml", "<Bubble><Images>");
    testing_food::TempFile wrong("bubble_wrong.xml", "<Bubbles/>");
    testing_food::TempFile good("bubble_good.xml", kBubbleXml);
    EXPECT_FALSE(LoadBubbleTemplate(broken.WPath()));
    EXPECT_FALSE(LoadBubbleTemplate(wrong.WPath()));
    EXPECT_FALSE(LoadBubbleTemplate(L"/nonexistent/bubble.xml"));
    ASSERT_TRUE(LoadBubbleTemplate(good.WPath()));
}

TEST_F(BubbleTest, HeartsFollowTheCustomer)
{
    for (auto [hearts, shown] : {std::pair{2, 2}, {7, 5}, {0, 0}}) {
        auto c = Make(hearts);
        auto bubble = BubbleFor(c);
        int appearing = 0;
        for (const auto& heart : bubble->GetHearts())
            appearing += heart->GetState() == Heart::APPEARING ? 1 : 0;
        EXPECT_EQ(appearing, shown) << hearts;
    }
    Heart heart;
    heart.Disappear(); // already empty
    EXPECT_EQ(heart.GetState(), Heart::EMPTY);
    heart.SetState(4);
    heart.SetState(-1);
    EXPECT_EQ(heart.GetState(), Heart::EMPTY);
    heart.mAppearTime = 0.0f;
    heart.Appear();
    heart.Update();
    EXPECT_EQ(heart.GetState(), Heart::FULL);
    heart.Appear();
    EXPECT_EQ(heart.GetState(), Heart::FULL);
    heart.Disappear();
    heart.Update();
    heart.Appear(); // a disappearing heart starts appearing from 0
    EXPECT_EQ(heart.GetState(), Heart::APPEARING);
    EXPECT_FLOAT_EQ(heart.GetTimer(), 0.0f);
}

TEST_F(BubbleTest, FlashIsRedForTheFirstHalfOfEachPeriod)
{
    auto c = Make(1);
    auto bubble = BubbleFor(c);
    bubble->StartFlashing(true);
    const std::pair<int, unsigned> samples[] = {{30, 2}, {50, 0}, {70, 2}};
    int done = 0;
    for (auto [tick, look] : samples) {
        for (; done < tick; ++done)
            bubble->GetFlashTimer()->Update();
        EXPECT_EQ(bubble->GetCurrentAnimation(), look) << tick;
    }
    // A run that ends at one heart starts again; at two it stops on the normal look.
    for (; done < 201; ++done)
        bubble->GetFlashTimer()->Update();
    EXPECT_TRUE(bubble->IsFlashing());
    c->SetHearts(2);
    for (int i = 0; i < 201; ++i)
        bubble->GetFlashTimer()->Update();
    EXPECT_FALSE(bubble->IsFlashing());
    EXPECT_EQ(bubble->GetCurrentAnimation(), 0u);
    // No flashes: no red phase at all.
    bubble->GetFlashTimer()->SetFlashCount(0);
    bubble->GetFlashTimer()->SetFlashCount(-1);
    bubble->GetFlashTimer()->SetTimeToFlashing(0.0f);
    EXPECT_EQ(bubble->GetFlashTimer()->GetFlashCount(), 0);
    EXPECT_FLOAT_EQ(bubble->GetFlashTimer()->GetTimeToFlashing(), 2.0f);
    bubble->StartFlashing(false);
    for (int i = 0; i < 150; ++i) {
        bubble->GetFlashTimer()->Update();
        ASSERT_NE(bubble->GetCurrentAnimation(), 2u) << i;
    }
}

TEST_F(BubbleTest, BlinkerFollowsTheCountdownAndNeverLightsWithoutAPeriod)
{
    auto bubble = Template();
    Timeline countdown;
    countdown.mDuration = 3.0f;
    countdown.Start(Timeline::Up);
    bubble->SetTimeline(&countdown);
    UniqueDataBlinker& blinker = *bubble->GetBlinker();
    blinker.Update();
    EXPECT_TRUE(blinker.IsLit());
    EXPECT_EQ(bubble->GetColor(), Color(10, 255, 255, 255));
    for (int i = 0; i < 120 && blinker.IsLit(); ++i)
        blinker.Update();
    EXPECT_FALSE(blinker.IsLit());
    EXPECT_EQ(bubble->GetColor(), Color(255, 255, 255, 255));

    TiXmlDocument doc;
    doc.Parse("<X><BlinkData dev=\"0\" maxFreq=\"9\"/></X>");
    UniqueDataBlinker still(bubble.get());
    ASSERT_TRUE(still.Load(doc.RootElement()));
    EXPECT_FLOAT_EQ(still.GetMinFreq(), 1.0f);
    still.SetTimeline(&countdown);
    for (int i = 0; i < 300; ++i) {
        countdown.Step();
        still.Update();
        ASSERT_FALSE(still.IsLit());
    }
}

TEST_F(BubbleTest, ContentFollowsMenuAndState)
{
    auto c = Make(3);
    c->AddOrderPart({MakeFood(L"Tea")});
    auto bubble = BubbleFor(c);
    bubble->SetPosition(100, 100);
    MemoryImage frame;
    frame.Create(300, 300);
    auto drawn = [&] {
        frame.Create(300, 300);
        Graphics g(&frame);
        bubble->Draw(&g);
        return std::pair{PixelAt(frame, 115, 113), PixelAt(frame, 117, 105)};
    };
    c->SetState(3, true); // no menu yet: the menu icon even in state 3
    EXPECT_TRUE(Near(drawn().first, 0xFF2040FFu));
    c->GiveMenu();
    EXPECT_TRUE(Near(drawn().second, 0xFF20A020u)); // the question mark
    c->SetState(6, false);
    EXPECT_EQ(drawn().first, 0u); // a leaving customer shows no bubble
}

TEST_F(BubbleTest, HoveringTheCustomerHighlightsWithoutClaimingTheHover)
{
    auto c = Make(3);
    c->AddOrderPart({MakeFood(L"Tea")});
    images.images[L"C"] = SolidImage(40, 40, 0xFF000000u); // sprites hold their images weakly
    c->AddAnimationImage(images.images[L"C"], nullptr, 0);
    c->SetPosition(200, 200);
    auto bubble = BubbleFor(c);
    bubble->SetPosition(0, 0);
    commands.Take();
    EXPECT_FALSE(bubble->HitTestIfOverAllowed(210, 210));
    EXPECT_EQ(bubble->GetCurrentAnimation(), 1u);
    EXPECT_TRUE(commands.Take().empty());
    EXPECT_TRUE(bubble->HitTestIfOverAllowed(10, 10));
    EXPECT_EQ(commands.Take(), std::vector<std::wstring>{L"finger_on"});
    bubble->StartFlashing(false);
    EXPECT_FALSE(bubble->HitTestIfOverAllowed(500, 500));
    EXPECT_EQ(bubble->GetCurrentAnimation(), 1u); // flashing keeps the look
}

// ---- box ----

class BoxTest : public BubbleTest
{
protected:
    std::shared_ptr<Box> Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        auto box = std::make_shared<Box>();
        EXPECT_TRUE(box->ReadTemplate(doc.RootElement(), L"test"));
        return box;
    }
};

TEST_F(BoxTest, WaitThenBoxingWithTheFrameWindow)
{
    images.images[L"BOX_ANIM"] = CelImage(30, 30, 8, 0xFF603000u);
    images.images[L"BOX_BACK"] = SolidImage(30, 30, 0xFF00FF00u);
    auto boxTemplate = Load("<BoxTemplate hideProductFrame=\"6\" drawBackWallFrom=\"2\" waitTime=\"0.5\">"
                            "<Images><Animation imageID=\"BOX_ANIM\"/><BackWall imageID=\"BOX_BACK\"/>"
                            "<Cake imageID=\"CAKE_ANIM\" seq=\"1, 2;3\"/></Images>"
                            "<ProductPosition x=\"3\" y=\"4\"/><BackWallPosition x=\"40\"/></BoxTemplate>");
    EXPECT_EQ(boxTemplate->GetImages().at(L"Cake").frames, (std::vector<int>{1, 2, 3}));
    Box box(*boxTemplate);
    box.SetOwner(nullptr);
    EXPECT_EQ(box.GetAnimationImageId(), L"BOX_ANIM");
    // A food moves itself; any other product is put at the product position.
    auto cake = std::make_shared<ImageObject>();
    box.SetProduct(cake, L"Cake");
    EXPECT_EQ(cake->GetX(), 0); // not placed before the box is
    box.SetPositionF(50, 60);
    EXPECT_EQ(cake->GetX(), 53);
    box.SetProduct(MakeFood(L"Tea"), L"Tea");
    box.StartWait();
    for (int i = 0; i < 50; ++i)
        box.Update();
    EXPECT_TRUE(sounds.Take().empty());
    EXPECT_TRUE(box.GetWait().IsRunning());
    box.Update();
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"SOUND_BOXIT"});
    // Frames 2 to 5 show the back wall; from 6 on only the box.
    for (unsigned frame = 0; frame < 8; ++frame) {
        box.SetFrame(frame);
        MemoryImage target;
        target.Create(200, 200);
        Graphics g(&target);
        box.Draw(&g);
        const bool wall = Near(PixelAt(target, 100, 70), 0xFF00FF00u);
        EXPECT_EQ(wall, frame >= 2 && frame < 6) << frame;
    }
}

// Frame numbers and places of a box, and a bubble's places and food scales, out of range
// or no number at all, are named with the file, line, element and attribute; the default
// stays.
TEST_F(BoxTest, NumbersOutOfRangeAreNamedAndTheDefaultKept)
{
    struct Case
    {
        const char* xml;
        std::function<bool(const Box&)> kept;
        const char* named;
    };
    const Case boxes[] = {
        {"<BoxTemplate hideProductFrame=\"99999999999\"/>", [](const Box& b) { return b.GetHideProductFrame() == -1; },
            "test, line 1: BoxTemplate: \"hideProductFrame\" is not a number from -1 to 100000"},
        {"<BoxTemplate drawBackWallFrom=\"-3\"/>", [](const Box& b) { return b.GetDrawBackWallFrom() == 0; },
            "\"drawBackWallFrom\" is not a number from 0 to 100000"},
        {"<BoxTemplate><Images>\n<Boxing imageID=\"A\" seq=\"0 x\"/></Images></BoxTemplate>",
            [](const Box& b) { return b.GetImages().at(L"Boxing").frames.empty(); },
            "test, line 2: Boxing: \"seq\" is not a list of frames from 0 to 100000 (\"0 x\")"},
        {"<BoxTemplate><Images><Boxing imageID=\"A\" seq=\"0 100001\"/></Images></BoxTemplate>",
            [](const Box& b) { return b.GetImages().at(L"Boxing").frames.empty(); }, "\"seq\" is not a list of frames"},
        {"<BoxTemplate><Images><Boxing imageID=\"A\" seq=\"0, 3 2\"/></Images></BoxTemplate>",
            [](const Box& b) { return b.GetImages().at(L"Boxing").frames == std::vector<int>{0, 3, 2}; }, nullptr},
        {"<BoxTemplate><ProductPosition x=\"1e9\" y=\"4\"/></BoxTemplate>",
            [](const Box&) { return true; },
            "ProductPosition: \"x\" is not a number from -1000000 to 1000000 (\"1e9\")"},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.xml);
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        auto box = Load(c.xml);
        platform::SetDebugSink(previous);
        EXPECT_TRUE(c.kept(*box));
        if (c.named)
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
    const std::pair<const char*, const char*> bubbles[] = {
        {"<Bubble><FoodPositions><FoodPosition x=\"2\" scale=\"nan\"/></FoodPositions></Bubble>", "\"scale\" is not a number from 0 to 100"},
        {"<Bubble><FoodPositions><FoodPosition x=\"2\" width=\"-4\"/></FoodPositions></Bubble>", "\"width\" is not a number from 0 to 1000000"},
        {"<Bubble><MenuPosition x=\"2147483648\"/></Bubble>", "MenuPosition: \"x\" is not a number from -1000000 to 1000000"},
    };
    for (const auto& [xml, named] : bubbles) {
        SCOPED_TRACE(xml);
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        auto bubble = Template(xml);
        platform::SetDebugSink(previous);
        EXPECT_NE(log.find(named), std::string::npos) << log;
        EXPECT_EQ(bubble->GetMenuPosition().mX, 0);
        if (bubble->GetFoodPositionCount()) {
            EXPECT_FLOAT_EQ(bubble->GetFoodScales()[0], 1.0f);
            EXPECT_EQ(bubble->GetFoodPositions()[0].mWidth, 0);
            EXPECT_EQ(bubble->GetFoodPositions()[0].mX, 2);
        }
    }
}

TEST_F(BoxTest, KindsPickTheirImagesAndFallBackToTheDefaults)
{
    auto box = Load("<BoxTemplate><Images><Animation imageID=\"A\"/><BackWall imageID=\"W\"/>"
                    "<Pie imageID=\"PIE\"/><PieBackWall imageID=\"PIE_W\"/></Images></BoxTemplate>");
    box->SetProduct(MakeFood(L"x"), L"Pie");
    EXPECT_EQ(box->GetAnimationImageId(), L"PIE");
    EXPECT_EQ(box->GetBackWallImageId(), L"PIE_W");
    box->SetProduct(MakeFood(L"y"), L"Tea");
    EXPECT_EQ(box->GetAnimationImageId(), L"A");
    EXPECT_EQ(box->GetBackWallImageId(), L"W");
    EXPECT_TRUE(box->GetPreviousFood()); // the earlier food is kept and drawn
    auto bare = Load("<BoxTemplate hideProductFrame=\"x\" waitTime=\"-1\"/>");
    bare->ApplyImages();
    EXPECT_EQ(bare->GetAnimationImageId(), L"ID_IMAGE_BOX_ANIMATION");
    EXPECT_EQ(bare->GetBackWallImageId(), L"ID_IMAGE_BOX_BACK");
    EXPECT_EQ(bare->GetHideProductFrame(), -1);
    EXPECT_FLOAT_EQ(bare->GetWait().mDuration, 0.0f);
    Box missing;
    EXPECT_FALSE(missing.LoadTemplate(L"/nonexistent/box.xml"));
}

TEST_F(BoxTest, ExchangeTakesThePrototypesLookUnlessTheFoodHasItsOwnText)
{
    images.images[L"PIE_LOOK"] = CelImage(12, 12);
    auto prototype = MakeFood(L"Pie");
    prototype->AddAnimationImage(images.images[L"PIE_LOOK"], nullptr, 0);
    GetFoodManager()->AddFood(prototype);
    auto boxTemplate = Load("<BoxTemplate><ProductPosition x=\"3\" y=\"4\"/><ExchangePosition x=\"10\" y=\"20\"/>"
                            "</BoxTemplate>");
    for (bool ownText : {false, true}) {
        Box box(*boxTemplate);
        auto food = MakeFood(L"Dough");
        if (ownText)
            food->SetExtraText(L"kept");
        box.SetPositionF(50, 60);
        box.SetProduct(food, L"Pie");
        box.BoxIt();
        EXPECT_EQ(food->GetX(), ownText ? 0 : 63) << ownText;
        EXPECT_EQ(food->GetY(), ownText ? 0 : 84) << ownText;
        EXPECT_EQ(food->GetAnimationCount(), ownText ? 0u : 1u) << ownText;
    }
    GetFoodManager()->ClearFoods();
}

// ---- money ----

TEST_F(BubbleTest, PilesGrowWithTheAmount)
{
    for (int i = 0; i < 3; ++i) {
        images.images[L"IMAGE_MONEY_" + std::to_wstring(i)] = SolidImage(10, 10, 0xFF000000u + 0x40u * i);
        images.images[L"IMAGE_MONEY_" + std::to_wstring(i) + L"_HL"] = SolidImage(10, 10, 0xFFF00000u + 0x40u * i);
    }
    const std::pair<float, uint32_t> cases[] = {{5.0f, 0}, {5.01f, 1}, {10.0f, 1}, {10.5f, 2}};
    for (auto [amount, picture] : cases) {
        Money pile(amount, 100.0f);
        ASSERT_TRUE(pile.LoadImages());
        MemoryImage target;
        target.Create(10, 10);
        Graphics g(&target);
        pile.Draw(&g);
        EXPECT_TRUE(Near(PixelAt(target, 5, 5), 0xFF000000u + 0x40u * picture)) << amount;
    }
    Money pile(1.0f, 0.0f);
    pile.LoadImages();
    commands.Take();
    pile.HitTestIfOverAllowed(5, 5);
    EXPECT_EQ(pile.GetCurrentAnimation(), 1u);
    EXPECT_EQ(commands.Take(), std::vector<std::wstring>{L"finger_on"});
    pile.HitTestIfOverAllowed(50, 50);
    EXPECT_EQ(pile.GetCurrentAnimation(), 0u);
    EXPECT_FALSE(pile.Click(50, 50, 0));
    Money empty(1.0f, 0.0f);
    images.images.erase(L"IMAGE_MONEY_0_HL");
    EXPECT_FALSE(empty.LoadImages());
}

// ---- a frame as the player sees it ----

bool WritePng(const MemoryImage& image, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    const int w = const_cast<MemoryImage&>(image).GetWidth(), h = const_cast<MemoryImage&>(image).GetHeight();
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    const uint32_t* bits = const_cast<MemoryImage&>(image).GetBits();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t p = bits[y * w + x];
            row[x * 4 + 0] = (p >> 16) & 0xFF, row[x * 4 + 1] = (p >> 8) & 0xFF, row[x * 4 + 2] = p & 0xFF;
            row[x * 4 + 3] = (p >> 24) & 0xFF;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return true;
}

TEST_F(BubbleTest, TwoCustomersWithBubblesAndHeartsInAFrame)
{
    images.images[L"GIRL"] = testing_objects::MakeImage(80, 160, 1, 1, [](int x, int y) {
        const int dx = x - 40, dy = y - 40;
        if (dx * dx + dy * dy < 900)
            return 0xFFF0C8A0u; // head
        return y > 70 && x > 10 && x < 70 ? 0xFF3060C0u : 0u;
    });
    MemoryImage frame;
    frame.Create(1024, 768);
    Graphics g(&frame);
    g.SetColor(Color(250, 240, 220, 255));
    g.FillRect(0, 0, 1024, 768);
    std::vector<std::shared_ptr<Customer>> customers;
    for (int i = 0; i < 2; ++i) {
        auto c = Make(i == 0 ? 5 : 2);
        c->AddAnimationImage(images.images[L"GIRL"], nullptr, 0);
        c->SetPosition(200 + i * 400, 400);
        c->AddOrderPart({MakeFood(L"Tea")});
        auto bubble = BubbleFor(c);
        bubble->SetPosition(250 + i * 400, 300);
        if (i == 0)
            c->GiveMenu();
        for (int t = 0; t < 150; ++t)
            bubble->Update();
        c->Draw(&g);
        bubble->Draw(&g);
        customers.push_back(c);
    }
    const auto path = std::filesystem::temp_directory_path() / "customers_frame.png";
    ASSERT_TRUE(WritePng(frame, path.string()));
    EXPECT_TRUE(Near(PixelAt(frame, 240, 440), 0xFFF0C8A0u));                // a face
    EXPECT_TRUE(Near(PixelAt(frame, 250 + 4 + 5, 300 + 40 + 5), 0xFFE00000u)); // first heart of the first bubble
    EXPECT_TRUE(Near(PixelAt(frame, 250 + 52 + 5, 300 + 40 + 5), 0xFFE00000u)); // five hearts
    EXPECT_TRUE(Near(PixelAt(frame, 650 + 28 + 5, 300 + 40 + 5), 0xFFFFFFFFu)); // two hearts: the third is empty
    EXPECT_TRUE(Near(PixelAt(frame, 650 + 10 + 5, 300 + 8 + 5), 0xFF2040FFu));  // the second still wants the menu
}

} // namespace
} // namespace Brio
