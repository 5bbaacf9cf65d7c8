// The trash, the phone and the TV on the recording host, stepped update by update as
// the screen steps them: what they send to the screen and the customers, their
// sounds, their pictures, and the descriptions they refuse.
#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/SceneObjectList.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/equipment/EquipmentLoadLog.h"
#include "game/equipment/stations/Phone.h"
#include "game/equipment/stations/TV.h"
#include "game/equipment/stations/Trash.h"
#include "game/food/BakeryProduct.h"
#include "tests/game/equipment/EquipmentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Brio {
namespace {

using namespace testing_equipment;

size_t Count(const std::vector<std::wstring>& list, const std::wstring& item)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

class ServiceStationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager.ReleaseAll();
        images.Add(L"IMAGE_TRASH", 40, 40, 1, 0xFF00FF00u);
        images.Add(L"IMAGE_TRASH_LID", 40, 40, 4, 0xFF00FF00u);
        images.Add(L"IMAGE_TV", 10, 10, 1, 0xFF404040u);
        images.Add(L"IMAGE_NOISE", 40, 60, 2, 0xFFC0C0C0u);
        images.Add(L"IMAGE_SHOW", 40, 90, 3, 0xFFFF0000u);
        images.Add(L"IMAGE_BTN", 10, 10, 1, 0xFF0000FFu);
        images.Add(L"IMAGE_PHONE", 30, 20, 1, 0xFF202020u);
        images.Add(L"IMAGE_RING_A", 30, 20, 1, 0xFFFF0000u);
        images.Add(L"IMAGE_RING_B", 30, 20, 1, 0xFF0000FFu);
        SetEquipmentSoundLog(&sounds);
    }
    void TearDown() override
    {
        SetEquipmentSoundLog(nullptr);
        manager.ReleaseAll();
        GetCommandListener().Update();
    }
    template <class T> std::shared_ptr<T> Place(const std::string& text, int x, int y)
    {
        auto station = std::dynamic_pointer_cast<T>(StationFromText(text, true));
        if (!station)
            return nullptr;
        station->SetPosition(x, y);
        manager.AddEquipment(station);
        return station;
    }
    static void Run(Equipment& station, int updates)
    {
        for (int i = 0; i < updates; ++i)
            station.Update();
    }
    std::vector<std::wstring> Commands(const std::wstring& prefix)
    {
        std::vector<std::wstring> found;
        for (const auto& call : commands.Flush())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }

    CursorApp app{"TestStudio\\ServiceStationsTest"};
    StationImages images;
    RecordingEquipmentHost host;
    CommandLog commands;
    std::vector<std::wstring> sounds;
    EquipmentManager& manager = GetEquipmentManager();
};

// ---- trash

const char* kTrash = "<Trash><Trash/><Images><Image id=\"IMAGE_TRASH\"/>"
                     "<Animation id=\"IMAGE_TRASH_LID\" sequence=\"0 1 2 3\"/></Images></Trash>";

TEST_F(ServiceStationsTest, TrashSendsTheHeroineOnlyFromAnOpaquePixel)
{
    // The left half of the bin is see-through.
    auto& bits = *images.images.images[L"IMAGE_TRASH"];
    auto* pixels = static_cast<MemoryImage&>(bits).GetBits();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            pixels[y * 40 + x] = 0;
    auto trash = Place<Trash>(kTrash, 100, 200);
    ASSERT_TRUE(trash);
    app.SetCursor(0);
    EXPECT_FALSE(trash->MouseEnter(105, 210));
    EXPECT_FALSE(trash->MouseDown(105, 210, 0, 1));
    EXPECT_EQ(app.GetCursor(), 0);
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_TRUE(trash->MouseEnter(130, 210));
    EXPECT_EQ(app.GetCursor(), 1);
    EXPECT_TRUE(trash->MouseDown(130, 210, 0, 1));
    EXPECT_EQ(app.GetCursor(), 12);
    ASSERT_EQ(commands.calls.size(), 1u);
    EXPECT_EQ(commands.calls.front().rfind(L"mira_command(equipment,getput,1,Trash,", 0), 0u);
}

TEST_F(ServiceStationsTest, TrashCostsThePriceOncePerProductAndReplaysTheLid)
{
    auto trash = Place<Trash>(kTrash, 100, 200);
    ASSERT_TRUE(trash);
    auto cake = MakeFood(L"Cake", 12.5f);
    ASSERT_TRUE(trash->AcceptProduct(cake, 0));
    Run(*trash, 3);
    ASSERT_TRUE(trash->AcceptProduct(MakeFood(L"Cake", 12.5f), 0));
    EXPECT_EQ(trash->GetCurrentAnimation(), unsigned(Equipment::PICTURE_WORKING));
    EXPECT_EQ(trash->GetFrame(), 0u) << "the second throw starts the lid again";
    EXPECT_EQ(Count(sounds, L"stop SOUND_TRASH"), 2u);
    const auto calls = commands.Flush();
    EXPECT_EQ(Count(calls, L"mira_command(-12.500000,loose_money,120,220)"), 2u) << ::testing::PrintToString(calls);
    EXPECT_EQ(Count(calls, L"tutorial_notify(equipment_trash_accepts_product)"), 2u);
    Run(*trash, 100);
    EXPECT_EQ(trash->GetCurrentAnimation(), unsigned(Equipment::PICTURE_NORMAL));

    // Refusals change nothing: no product, a refused tutorial step, another screen
    // (the product goes, but no money), a station not built for the heroine.
    EXPECT_FALSE(trash->AcceptProduct(nullptr, 0));
    host.refused.insert(L"equipment_trash_accepts_product");
    EXPECT_FALSE(trash->AcceptProduct(cake, 0));
    EXPECT_TRUE(commands.Flush().empty());
    host.refused.clear();
    host.thirdPersonScreen = false;
    EXPECT_TRUE(trash->AcceptProduct(cake, 0));
    EXPECT_TRUE(Commands(L"mira_command").empty());
    auto plain = std::dynamic_pointer_cast<Trash>(StationFromText(kTrash, false));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->AcceptProduct(cake, 0));
}

// ---- TV

const char* kTv =
    "<TV hearts=\"2\"><TV/><Images><Image id=\"IMAGE_TV\"/></Images>"
    "<AnimationRect>20, 20, 40, 30</AnimationRect>"
    "<Chanel chanelID=\"0\" isNoise=\"true\" chanelTime=\"1\"><ChanelAnimation animationID=\"IMAGE_NOISE\" "
    "timeToAnimation=\"0.2\"/></Chanel>"
    "<Chanel chanelID=\"2\" chanelTime=\"9\"><ChanelAnimation animationID=\"IMAGE_SHOW\"/></Chanel>"
    "<Chanel chanelID=\"1\" chanelTime=\"0.5\" broken=\"true\"><ChanelAnimation animationID=\"IMAGE_SHOW\" "
    "timeToAnimation=\"0.3\"/><Button buttonImageID=\"IMAGE_BTN\" x=\"0\" y=\"60\"/></Chanel>"
    "<Chanel chanelID=\"2\" chanelTime=\"0.5\"><ChanelAnimation animationID=\"IMAGE_SHOW\"/>"
    "<Button buttonImageID=\"IMAGE_BTN\" x=\"20\" y=\"60\"/></Chanel>"
    "<Chanel chanelID=\"3\" isTuning=\"true\" chanelTime=\"0.3\"><ChanelAnimation animationID=\"IMAGE_NOISE\"/></Chanel>"
    "<Chanel chanelID=\"4\" chanelTime=\"0\"><ChanelAnimation animationID=\"IMAGE_SHOW\"/>"
    "<Button buttonImageID=\"IMAGE_BTN\" x=\"40\" y=\"60\"/></Chanel>"
    "</TV>";

// The buttons of channels 1, 2 and 4, relative to the TV at (100, 100).
const IntPoint kButton1(105, 165), kButton2(125, 165), kButton4(145, 165);

class TvWatcherDouble : public TvWatcher
{
public:
    explicit TvWatcherDouble(int channel) : favourite(channel) {}
    int GetFavoriteChanel() override { return favourite; }
    int favourite;
};

TEST_F(ServiceStationsTest, TvStartsOnNoiseAndSwitchesOnlyWhenNothingElseIsOn)
{
    auto tv = Place<TV>(kTv, 100, 100);
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->GetChannels().size(), 5u);
    EXPECT_FLOAT_EQ(tv->GetChannels().at(2).GetChannelTimeline().mDuration, 0.5f) << "the later channel 2 replaced";
    EXPECT_EQ(tv->GetCurrentChannelId(), 0);
    EXPECT_TRUE(host.tvStarts.empty()) << "noise is no channel start";
    EXPECT_EQ(Count(sounds, L"play SOUND_CHANGECHANNEL once"), 0u);

    EXPECT_TRUE(tv->MouseDown(kButton2.mX, kButton2.mY, 0, 1));
    EXPECT_EQ(app.GetCursor(), 12);
    EXPECT_EQ(tv->GetCurrentChannelId(), 2);
    EXPECT_EQ(host.tvStarts, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(Count(sounds, L"play SOUND_CHANGECHANNEL once"), 1u);
    EXPECT_EQ(Count(commands.Flush(), L"served_plus(ACTION_TV_STARTED)"), 1u);

    // Refused while channel 2 is on; back to noise after its half second.
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 2);
    Run(*tv, 49);
    EXPECT_EQ(tv->GetCurrentChannelId(), 2);
    Run(*tv, 2);
    EXPECT_EQ(tv->GetCurrentChannelId(), 0);
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 1);
    Run(*tv, 60);

    // A channel that stays on for no time is over after one update.
    EXPECT_TRUE(tv->MouseDown(kButton4.mX, kButton4.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 4);
    Run(*tv, 1);
    EXPECT_EQ(tv->GetCurrentChannelId(), 0);

    // Off the buttons, and under a tutorial, the TV takes no press.
    EXPECT_FALSE(tv->MouseDown(101, 101, 0, 1));
    host.tutorial = true;
    EXPECT_FALSE(tv->MouseDown(kButton2.mX, kButton2.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 0);
}

TEST_F(ServiceStationsTest, TvWatchersChooseTheChannelAndDeadOnesAreSkipped)
{
    auto tv = Place<TV>(kTv, 100, 100);
    ASSERT_TRUE(tv);
    auto fan = std::make_shared<TvWatcherDouble>(2);
    auto other = std::make_shared<TvWatcherDouble>(9);
    tv->AddWatcher(other);
    tv->AddWatcher(fan);
    // The last watcher's channel counts.
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 2);
    Run(*tv, 51);
    tv->RemoveWatcher(fan.get());
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1)) << "the press is taken";
    EXPECT_EQ(tv->GetCurrentChannelId(), 0) << "channel 9 does not exist";
    // A watcher that is gone no longer counts.
    other.reset();
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 1);
    tv->AddWatcher(fan);
    EXPECT_EQ(tv->GetWatcherCount(), 1u);
}

TEST_F(ServiceStationsTest, BrokenTvShowsTheTuningChannelForBrokenChannels)
{
    auto tv = Place<TV>(kTv, 100, 100);
    ASSERT_TRUE(tv);
    tv->SetBroken(true);
    EXPECT_TRUE(tv->MouseDown(kButton1.mX, kButton1.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 3);
    EXPECT_EQ(host.tvStarts.back(), std::make_pair(3, 2));
    Run(*tv, 31);
    EXPECT_EQ(tv->GetCurrentChannelId(), 0);
    EXPECT_TRUE(tv->MouseDown(kButton2.mX, kButton2.mY, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 2) << "a channel not marked broken plays";
}

TEST_F(ServiceStationsTest, TwoNoiseChannelsAndPlacingFromALoadingThread)
{
    const std::string text =
        "<TV><TV/><AnimationRect>0 0 10 10</AnimationRect>"
        "<Chanel chanelID=\"5\" isNoise=\"true\"><ChanelAnimation animationID=\"IMAGE_NOISE\"/>"
        "<Button buttonImageID=\"IMAGE_BTN\" x=\"0\" y=\"0\"/></Chanel>"
        "<Chanel chanelID=\"0\" isNoise=\"true\"><ChanelAnimation animationID=\"IMAGE_NOISE\"/>"
        "<Button buttonImageID=\"IMAGE_BTN\" x=\"20\" y=\"0\"/></Chanel>"
        "<Chanel chanelID=\"1\" chanelTime=\"1\"><ChanelAnimation animationID=\"IMAGE_SHOW\"/></Chanel></TV>";
    auto tv = std::dynamic_pointer_cast<TV>(StationFromText(text, true));
    ASSERT_TRUE(tv);
    // The loading thread places it; the noise starts at the first main-thread update.
    std::thread([&] { manager.AddEquipment(tv); }).join();
    EXPECT_EQ(tv->GetCurrentChannelId(), -1);
    tv->Update();
    EXPECT_EQ(tv->GetCurrentChannelId(), 0) << "the lowest noise channel is shown";
    EXPECT_EQ(tv->GetNoiseChannelId(), 5) << "the highest is the one watchers leave alone";
    auto fan = std::make_shared<TvWatcherDouble>(1);
    tv->AddWatcher(fan);
    EXPECT_TRUE(tv->MouseDown(2, 2, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 5);
    EXPECT_TRUE(tv->MouseDown(22, 2, 0, 1));
    EXPECT_EQ(tv->GetCurrentChannelId(), 1) << "the watcher's channel in place of noise 0";
}

TEST_F(ServiceStationsTest, TvDrawsItsChannelInTheRectAndTheHoveredButton)
{
    auto tv = Place<TV>(kTv, 100, 100);
    ASSERT_TRUE(tv);
    MemoryImage frame;
    frame.Create(300, 300);
    Graphics g(&frame);
    auto at = [&frame](int x, int y) { return frame.GetBits()[y * 300 + x] & 0xFFFFFFu; };
    // The mouse reaches the TV through the scene's hover test, as in play.
    SceneObjectList scene;
    scene.Add(tv, 0);
    scene.MouseMove(kButton2.mX, kButton2.mY);
    EXPECT_TRUE(tv->GetChannels().at(2).IsHovered());
    EXPECT_FALSE(tv->GetChannels().at(1).IsHovered());
    tv->MouseDown(kButton2.mX, kButton2.mY, 0, 1);
    Run(*tv, 10);
    // Channel 2 has no animation time: its first frame stays.
    EXPECT_EQ(tv->GetChannels().at(2).ComputeFrame(), 0);
    tv->Draw(&g);
    EXPECT_GT(at(130, 130) & 0xFF0000u, 0xE00000u) << "the red show inside the rectangle";
    EXPECT_EQ(at(130, 155), 0u) << "nothing below it";
    EXPECT_GT(at(125, 165) & 0xFFu, 0xE0u) << "the blue button under the mouse";
    EXPECT_EQ(at(105, 165), 0u) << "the other buttons are not shown";
}

// ---- phone

const char* kPhone =
    "<Phone ringTime=\"10\" failCallTime=\"3\"><Phone/>"
    "<AnswerCommand>answer</AnswerCommand><GiveOrderCommand>giveorder</GiveOrderCommand>"
    "<Images><Image id=\"IMAGE_PHONE\"/><Sequence timeToSequence=\"0.4\" sequence=\"0 1 0 1\">"
    "<IMAGE_RING_A/><!-- a comment names no picture --><IMAGE_RING_B/></Sequence></Images></Phone>";

// A cake of some layers at a price; cakes of the same layers are equal.
class TestCake : public BakeryProduct
{
public:
    TestCake(int count, float price) : layers(count) { mPrice = price; }
    bool Equals(const Product& other) const override
    {
        auto* cake = dynamic_cast<const TestCake*>(&other);
        return cake && cake->layers == layers;
    }
    int layers;
};

std::shared_ptr<Product> Cake(int layers = 1) { return std::make_shared<TestCake>(layers, 4.0f); }

class FakeCall : public EquipmentPhoneCall
{
public:
    int GetOrderCount() override { return orders; }
    bool HasFirstItem() override { return item; }
    std::shared_ptr<Product> BuildFirstCake(const std::map<std::wstring, std::vector<std::wstring>>&) override
    {
        return cake ? std::make_shared<TestCake>(1, price) : nullptr;
    }
    int GetDifficulty() override { return 1; }
    int orders = 1;
    bool item = true, cake = true;
    float price = 4.0f;
};

class PhoneTest : public ServiceStationsTest
{
protected:
    void SetUp() override
    {
        ServiceStationsTest::SetUp();
        host.workSpots.resize(2);
        host.workSpots[1].allowedCharacters = {L"Heroine", L"OrderPhone"};
        host.workSpots[1].position = IntPoint(300, 50);
        host.workSpots[1].layer = 7;
        phone = Place<Phone>(kPhone, 100, 200);
        ASSERT_TRUE(phone);
    }
    void Properties(int hearts, float rate, float tip = 2.0f)
    {
        auto properties = std::make_shared<PhoneCallProperties>();
        properties->startHearts = hearts;
        properties->heartRate = rate;
        properties->menuRate = 0.5f;
        properties->tip = tip;
        host.callProperties = properties;
    }
    // Rings, is answered by the empty-handed heroine and dictates the order.
    void CallAndDictate(FakeCall& call)
    {
        ASSERT_TRUE(manager.OfferPhoneOrder(call));
        ASSERT_TRUE(phone->Answer());
        Run(*phone, 51);
        ASSERT_TRUE(phone->IsWaiting());
        commands.Flush();
    }
    std::shared_ptr<Phone> phone;
};

TEST_F(PhoneTest, UnansweredRingEndsAfterTenSecondsWithoutMoney)
{
    Properties(3, 1.0f);
    FakeCall call;
    ASSERT_TRUE(manager.OfferPhoneOrder(call));
    EXPECT_TRUE(manager.IsPhoneBusy());
    EXPECT_FALSE(manager.OfferPhoneOrder(call)) << "a busy phone takes no second call";
    EXPECT_EQ(Count(sounds, L"play SOUND_PHONE once"), 1u);
    Run(*phone, 995);
    EXPECT_TRUE(phone->IsRinging());
    EXPECT_TRUE(phone->GetSequenceTimeline().IsRunning()) << "the ring sequence repeats while it rings";
    Run(*phone, 10);
    EXPECT_FALSE(phone->IsRinging());
    EXPECT_FALSE(phone->IsBusy());
    EXPECT_EQ(Count(sounds, L"stop SOUND_PHONE"), 1u);
    EXPECT_TRUE(Commands(L"mira_command").empty());
    EXPECT_FALSE(phone->Answer());
}

TEST_F(PhoneTest, CallsThatAreRefusedLeaveThePhoneIdle)
{
    struct Case
    {
        int orders;
        bool item, cake;
    } cases[] = {{0, true, true}, {1, false, true}, {1, true, false}};
    for (const Case& c : cases) {
        FakeCall call;
        call.orders = c.orders;
        call.item = c.item;
        call.cake = c.cake;
        EXPECT_FALSE(manager.OfferPhoneOrder(call));
        EXPECT_FALSE(phone->IsBusy());
    }
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PhoneTest, ArrivingWithACakeWhileItRingsAnswersAndDeliveryPaysWithTips)
{
    Properties(3, 100.0f, 2.0f);
    FakeCall call;
    ASSERT_TRUE(manager.OfferPhoneOrder(call));
    // While it rings the heroine is sent with the order command, as the press says.
    EXPECT_TRUE(phone->MouseDown(110, 205, 0, 1));
    auto sent = Commands(L"mira_command(equipment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], L"mira_command(equipment,giveorder,1,0,115,210,-1)");

    auto cake = Cake();
    EXPECT_FALSE(phone->AcceptProduct(cake, 0)) << "she keeps the cake and answers";
    EXPECT_TRUE(phone->IsInCall());
    EXPECT_EQ(Count(sounds, L"play SOUND_PHONEORDER once"), 1u);
    ASSERT_EQ(host.bubbles.size(), 1u);
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0].second, 7) << "on the order phone's spot layer";
    EXPECT_EQ(host.bubbles[0]->object->GetPoint(), IntPoint(300, 50));
    EXPECT_EQ(host.bubbles[0]->hearts, 3);
    EXPECT_EQ(host.bubbles[0]->shown, 1u);
    phone->SendHeroine();
    sent = Commands(L"mira_command(equipment");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind(L"mira_command(equipment,answer,1,0,", 0), 0u) << "to the bubble while dictating";

    Run(*phone, 51);
    ASSERT_TRUE(phone->IsWaiting());
    EXPECT_FALSE(phone->AcceptProduct(Cake(2), 0)) << "not what was ordered";
    EXPECT_TRUE(phone->AcceptProduct(cake, 0));
    EXPECT_EQ(Count(sounds, L"play SOUND_CASH no-pause"), 1u);
    EXPECT_EQ(Commands(L"mira_command"), (std::vector<std::wstring>{L"mira_command(4,earn_money_plus_tips,112,231,6)"}));
    EXPECT_FALSE(phone->IsBusy());
    EXPECT_EQ(host.removed, (std::vector<ImageObject*>{host.bubbles[0]->object.get()}));
}

TEST_F(PhoneTest, TheLastPhoneOfItsChainTakesEveryOrderOfTheCall)
{
    Properties(3, 100.0f, 0.5f);
    FakeCall call;
    call.orders = 3;
    CallAndDictate(call);
    EXPECT_FLOAT_EQ(phone->GetOrderValue(), 12.0f);
    EXPECT_EQ(host.bubbles.back()->count, 3);
    auto cake = Cake();
    ASSERT_TRUE(phone->AcceptProduct(cake, 0));
    ASSERT_TRUE(phone->AcceptProduct(cake, 0));
    EXPECT_EQ(phone->GetHearts(), 5) << "each cake but the last gives a heart";
    EXPECT_EQ(host.bubbles.back()->count, 1);
    EXPECT_TRUE(Commands(L"mira_command").empty());
    ASSERT_TRUE(phone->AcceptProduct(cake, 0));
    EXPECT_EQ(Commands(L"mira_command"), (std::vector<std::wstring>{L"mira_command(12,earn_money_plus_tips,112,231,2.5)"}));

    // A phone that can still be upgraded takes one cake per call, every call.
    EquipmentInfo info;
    info.name = L"phone";
    info.next = L"Phone2";
    phone->ApplyInfo(info);
    for (int i = 0; i < 2; ++i) {
        CallAndDictate(call);
        EXPECT_EQ(phone->GetCount(), 1);
        EXPECT_FLOAT_EQ(phone->GetOrderValue(), 4.0f);
        ASSERT_TRUE(phone->AcceptProduct(cake, 0));
        EXPECT_FALSE(phone->IsBusy());
    }
}

TEST_F(PhoneTest, HeartsRunOutWithOneAngryWarningAndTheCallCostsItsValue)
{
    Properties(3, 0.5f);
    FakeCall call;
    call.orders = 2;
    CallAndDictate(call);
    Run(*phone, 101);
    EXPECT_EQ(phone->GetHearts(), 1);
    EXPECT_EQ(Count(sounds, L"play SOUND_ANGRY"), 1u);
    EXPECT_TRUE(host.bubbles.back()->angry);
    // One cake of two raises the hearts above 1: the warning stops.
    ASSERT_TRUE(phone->AcceptProduct(Cake(), 0));
    Run(*phone, 1);
    EXPECT_EQ(Count(sounds, L"stop SOUND_ANGRY"), 1u);
    EXPECT_FALSE(host.bubbles.back()->angry);
    Run(*phone, 200);
    EXPECT_FALSE(phone->IsBusy());
    EXPECT_EQ(Count(sounds, L"play SOUND_ANGRY"), 2u);
    EXPECT_EQ(Commands(L"mira_command"), (std::vector<std::wstring>{L"mira_command(-8.000000,loose_money,115,230)"}));

    host.dailySpecial = true;
    CallAndDictate(call);
    Run(*phone, 200);
    EXPECT_FALSE(phone->IsBusy());
    EXPECT_TRUE(Commands(L"mira_command").empty()) << "a day with a daily special loses nothing";
}

TEST_F(PhoneTest, CallsWithoutAHeartRateCostNoPatience)
{
    for (bool empty : {false, true}) {
        if (empty)
            host.callProperties.reset();
        else
            Properties(2, 0.0f);
        FakeCall call;
        CallAndDictate(call);
        Run(*phone, 3000);
        EXPECT_TRUE(phone->IsWaiting());
        EXPECT_TRUE(Commands(L"mira_command").empty());
        ASSERT_TRUE(phone->AcceptProduct(Cake(), 0));
        EXPECT_EQ(Commands(L"mira_command").size(), 1u);
    }
}

TEST_F(PhoneTest, RingingDrawsTheSequenceFramesAndSkipsComments)
{
    EXPECT_EQ(phone->GetSequenceImageIds(), (std::deque<std::wstring>{L"IMAGE_RING_A", L"IMAGE_RING_B"}));
    MemoryImage frame;
    frame.Create(300, 300);
    Graphics g(&frame);
    // Images are drawn tinted by their colour, which may cost one step per channel.
    auto at = [&frame](int x, int y) {
        const uint32_t p = frame.GetBits()[y * 300 + x];
        uint32_t rounded = 0;
        for (int shift = 0; shift < 24; shift += 8)
            rounded |= ((p >> shift) & 0xFFu) >= 0xF0u ? 0xFFu << shift : (p & (0xFFu << shift));
        return rounded;
    };
    phone->Draw(&g);
    EXPECT_NEAR(static_cast<int>(at(110, 210) & 0xFFu), 0x20, 1) << "the phone's own picture while idle";
    FakeCall call;
    ASSERT_TRUE(manager.OfferPhoneOrder(call));
    Run(*phone, 15); // the second of four frames in 0.4 s
    phone->Draw(&g);
    EXPECT_EQ(at(110, 210), 0x0000FFu);
    Run(*phone, 10);
    phone->Draw(&g);
    EXPECT_EQ(at(110, 210), 0xFF0000u);

    // A sequence of no time shows its first frame.
    auto still = Place<Phone>(std::string(kPhone).replace(std::string(kPhone).find("0.4"), 3, "0"), 0, 0);
    ASSERT_TRUE(still);
    ASSERT_TRUE(still->TakeOrder(call));
    still->Update();
    EXPECT_EQ(still->ComputeSequenceFrame(), 0);
    still->Draw(&g);
    EXPECT_EQ(at(5, 5), 0xFF0000u);
}

// ---- descriptions that are refused

TEST_F(ServiceStationsTest, FaultyDescriptionsLeaveTheStationOutNamingTheFault)
{
    const std::string tv = "<TV><TV/><AnimationRect>0 0 10 10</AnimationRect>";
    const std::string chanel = "<Chanel chanelID=\"1\"><ChanelAnimation animationID=\"IMAGE_SHOW\"/></Chanel>";
    const std::string phone = "<Phone><Phone/><AnswerCommand>a</AnswerCommand><GiveOrderCommand>g</GiveOrderCommand>";
    struct Case
    {
        std::string text;
        const wchar_t* cause;
    } cases[] = {
        {"<TV><TV/>" + chanel + "</TV>", L"\"AnimationRect\""},
        {"<TV><TV/><AnimationRect>1 2 3</AnimationRect></TV>", L"four whole numbers"},
        {"<TV><TV/><AnimationRect>1 2 x 4</AnimationRect></TV>", L"four whole numbers"},
        {"<TV><TV/><AnimationRect>1 2 -3 4</AnimationRect></TV>", L"four whole numbers"},
        {"<TV hearts=\"many\"><TV/><AnimationRect>0 0 1 1</AnimationRect></TV>", L"does not read"},
        {tv + "<Chanel chanelID=\"1\"/></TV>", L"does not read"},
        {tv + "<Chanel chanelID=\"one\"><ChanelAnimation/></Chanel></TV>", L"does not read"},
        {tv + "<Chanel chanelTime=\"-1\"><ChanelAnimation/></Chanel></TV>", L"does not read"},
        {tv + "<Chanel><ChanelAnimation timeToAnimation=\"soon\"/></Chanel></TV>", L"does not read"},
        {tv + "<Chanel><ChanelAnimation animationID=\"IMAGE_NONE\"/></Chanel></TV>", L"does not read"},
        {tv + "<Chanel><ChanelAnimation/><Button buttonImageID=\"IMAGE_NONE\"/></Chanel></TV>", L"does not read"},
        {"<Phone><Phone/><GiveOrderCommand>g</GiveOrderCommand></Phone>", L"\"AnswerCommand\""},
        {"<Phone><Phone/><AnswerCommand>a</AnswerCommand></Phone>", L"\"GiveOrderCommand\""},
        {"<Phone><Phone/><AnswerCommand>a(1)</AnswerCommand><GiveOrderCommand>g</GiveOrderCommand></Phone>", L",;()"},
        {"<Phone><Phone/><AnswerCommand>a</AnswerCommand><GiveOrderCommand>g;x</GiveOrderCommand></Phone>", L",;()"},
        {"<Phone ringTime=\"soon\"><Phone/></Phone>", L"number"},
        {phone + "<Images><Image id=\"IMAGE_NONE\"/></Images></Phone>", L"IMAGE_NONE"},
        {phone + "<Images><Sequence sequence=\"0 x\"><IMAGE_RING_A/></Sequence></Images></Phone>", L"whole numbers"},
        {phone + "<Images><Sequence sequence=\"0 1\"><IMAGE_RING_A/></Sequence></Images></Phone>", L"frame 1"},
        {phone + "<Images><Sequence sequence=\"0\"><IMAGE_NONE/></Sequence></Images></Phone>", L"IMAGE_NONE"},
        {phone + "<Images><Sequence timeToSequence=\"nan\"/></Images></Phone>", L"number"},
    };
    for (const Case& c : cases) {
        const int issues = GetEquipmentIssueCount();
        TiXmlDocument document;
        document.Parse(c.text.c_str());
        std::wstring error;
        EXPECT_FALSE(CreateEquipmentFromXml(document.FirstChildElement(), true, &error)) << c.text;
        EXPECT_NE(error.find(c.cause), std::wstring::npos) << c.text << " -> " << WStringToString(error);
        EXPECT_GT(GetEquipmentIssueCount(), issues) << c.text;
    }
    // The same elements without the fault load.
    EXPECT_TRUE(StationFromText(tv + chanel + "</TV>", true));
    EXPECT_TRUE(StationFromText(phone + "<Images><Image id=\"IMAGE_TRASH\"/></Images></Phone>", true));
}

} // namespace
} // namespace Brio
