// The third-person customer, its order from the display stand and composed cakes,
// and the third-person and phone bubbles, on a small bakery catalogue.
#include "game/customers/TPSCustomer.h"
#include "game/customers/behaviours/CopyOrder.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Brio {
namespace {

using testing_customers::ManagerFixture;
using testing_customers::Prototype;
using testing_customers::TrayDouble;

const char* kComponents = "<BakeryComponents>"
                          "<Layer name='Vanilla' price='2'><Images><Cake id='W'/></Images></Layer>"
                          "<Layer name='Chocolate' price='3'><Images><Cake id='B'/></Images></Layer>"
                          "<Topping name='Cherry' price='5'><Images><Top id='R'/></Images></Topping>"
                          "<Topping name='Mint' price='1'><Images><Top id='G'/></Images></Topping>"
                          "</BakeryComponents>";
const char* kConfigs = "<BakeryConfigs><Config id='Cake' width='20' height='20'><ImagesOrder>"
                       "<Object type='layer' image='cake'/><Object type='topping' image='top'/>"
                       "</ImagesOrder></Config></BakeryConfigs>";
const char* kTemplates = "<BakeryTemplates default='cherrycake'>"
                         "<T id='cherrycake' definition='Cake'><layer name='Vanilla'/><topping name='Cherry'/></T>"
                         "<T id='anylayer' definition='Cake'><layer/></T>"
                         "<T id='vanillacake' definition='Cake'><layer name='Vanilla'/></T>"
                         "<T id='unoffered' definition='Cake'><Layer name='lemon'/><Topping name='lime'/></T>"
                         "<T id='icing' definition='Cake'><icing name='pink'/></T>"
                         "</BakeryTemplates>";

class TPSTest : public ::testing::Test, public ManagerFixture
{
protected:
    void SetUp() override
    {
        for (auto [id, color] : {std::pair{L"W", 0xFFFFFFFFu}, {L"B", 0xFF202020u}, {L"R", 0xFFFF0000u},
                 {L"G", 0xFF00FF00u}})
            images.images[id] = testing_food::CelImage(20, 20, 1, color);
        const auto folder = std::filesystem::temp_directory_path() / ("tps_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Components.xml") << kComponents;
        std::ofstream(folder / "Configs.xml") << kConfigs;
        std::ofstream(folder / "Templates.xml") << kTemplates;
        ASSERT_TRUE(GetProductManager()->LoadProducts(folder.wstring() + L"/", {}, images));
        std::filesystem::remove_all(folder);
        orders.offered = {{L"layer", {L"chocolate", L"vanilla"}}, {L"topping", {L"cherry", L"mint"}}};
        manager.Activate(true);
    }
    void TearDown() override { GetProductManager()->Clear(); }

    static std::shared_ptr<BakeryProduct> Cake(const std::wstring& layer, const std::wstring& topping = L"")
    {
        ComponentList list{{L"layer", layer}};
        if (!topping.empty())
            list.emplace_back(L"topping", topping);
        return std::make_shared<BakeryProduct>(list, L"Cake");
    }
    static std::vector<ComponentPair> Components(const std::shared_ptr<BakeryProduct>& p)
    {
        return p ? p->GetComponents() : std::vector<ComponentPair>{};
    }
    std::shared_ptr<TPSCustomer> SeatTps(const TPSCustomer::TpsOrderPart& order)
    {
        auto c = std::dynamic_pointer_cast<TPSCustomer>(Seat());
        c->AppendOrderPart(order);
        c->GiveMenu();
        c->SetState(STATE_WAITING, false);
        return c;
    }
};

// ---- order cakes ----

TEST_F(TPSTest, OrderCakesTakePreferredOfferedOrFallbackComponents)
{
    using Pairs = std::vector<ComponentPair>;
    EXPECT_EQ(Components(BuildOrderCake(L"cherrycake", orders.offered)),
        (Pairs{{L"layer", L"vanilla"}, {L"topping", L"cherry"}}));
    // Neither preferred component is offered: the last candidate of the last kind.
    EXPECT_EQ(Components(BuildOrderCake(L"unoffered", orders.offered)), (Pairs{{L"topping", L"mint"}}));
    // An empty preference draws one of its kind.
    auto any = Components(BuildOrderCake(L"anylayer", orders.offered));
    ASSERT_EQ(any.size(), 1u);
    EXPECT_EQ(any[0].first, L"layer");
    // A kind nobody offers, and an unknown template, give the default template's cake.
    const Pairs fallback{{L"layer", L"vanilla"}, {L"topping", L"cherry"}};
    EXPECT_EQ(Components(BuildOrderCake(L"icing", orders.offered)), fallback);
    EXPECT_EQ(Components(BuildOrderCake(L"nosuch", orders.offered)), fallback);
    EXPECT_EQ(Components(BuildOrderCake(L"cherrycake", {})), fallback);
}

TEST_F(TPSTest, StandProductsAreTakenByChanceAndNeverABareCake)
{
    struct Case
    {
        int chance;
        int expectTaken; // out of 200 draws with one eligible tray
    };
    for (const Case& c : {Case{20, 42}, Case{101, 200}, Case{-1, 0}}) {
        int taken = 0;
        for (int i = 0; i < 200; ++i) {
            auto tray = std::make_shared<TrayDouble>(Cake(L"vanilla", L"mint"));
            orders.trays = {tray};
            if (PickDisplayStandProduct(c.chance)) {
                ++taken;
                EXPECT_TRUE(tray->reserved);
            }
        }
        if (c.chance == 20) {
            EXPECT_GT(taken, 20);
            EXPECT_LT(taken, 70);
        } else {
            EXPECT_EQ(taken, c.expectTaken);
        }
    }
    // A reserved tray, an empty tray and a bare cake base are passed over.
    auto reserved = std::make_shared<TrayDouble>(Cake(L"vanilla"));
    reserved->reserved = true;
    auto bare = std::make_shared<TrayDouble>(std::make_shared<BakeryProduct>(ComponentList{{L"layer", L"cake"}}, L"Cake"));
    orders.trays = {reserved, std::make_shared<TrayDouble>(nullptr),
        std::make_shared<TrayDouble>(std::make_shared<BakeryProduct>()), bare};
    EXPECT_EQ(PickDisplayStandProduct(101), nullptr);
}

TEST_F(TPSTest, OrdersComeFromTheStandUnlessATutorialRuns)
{
    auto tray = std::make_shared<TrayDouble>(Cake(L"chocolate", L"mint"));
    orders.trays = {tray};
    SetDCWatcherQuery([](const Customer&) { return true; });
    auto prototype = Prototype("<Customer name='Girl' difficulty='-1'><Orders><cherrycake/><anylayer/><cherrycake/></Orders>"
                               "<Orders><nosuch/></Orders></Customer>");
    scene.tutorial = true;
    auto inTutorial = std::dynamic_pointer_cast<TPSCustomer>(manager.MakeCustomerFromPrototype(prototype));
    ASSERT_TRUE(inTutorial);
    EXPECT_FALSE(tray->reserved);
    scene.tutorial = false;
    auto watcher = std::dynamic_pointer_cast<TPSCustomer>(manager.MakeCustomerFromPrototype(prototype));
    SetDCWatcherQuery(nullptr);
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(tray->reserved);
    ASSERT_EQ(watcher->GetTpsOrderParts().size(), 2u);
    EXPECT_EQ(watcher->GetTpsOrderParts()[0].size(), 3u);
    EXPECT_EQ(watcher->GetTpsOrderParts()[1].size(), 1u);
    EXPECT_EQ(Components(watcher->GetTpsOrderParts()[0][0]),
        (std::vector<ComponentPair>{{L"layer", L"chocolate"}, {L"topping", L"mint"}}));
    EXPECT_EQ(watcher->GetTpsOrderParts()[0][0]->GetProductName(), L"cherrycake");
}

// ---- the hand-over ----

TEST_F(TPSTest, TreatAsksEventSeventeenBeforeAndAfter)
{
    auto c = SeatTps({Cake(L"vanilla", L"cherry"), Cake(L"chocolate")});
    int asked = 0;
    bool allow = false;
    c->GetDelegate()->AddTreat([&](const std::shared_ptr<Product>&) {
        ++asked;
        return allow;
    });
    EXPECT_FALSE(c->Treat(Cake(L"vanilla", L"cherry"))) << "vetoed";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c->GetCurrentItemCount(), 2u);
    allow = true;
    asked = 0;
    EXPECT_TRUE(c->Treat(Cake(L"vanilla", L"cherry")));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(c->GetCurrentItemCount(), 1u);
    EXPECT_FLOAT_EQ(c->GetItemMoney(), 7.0f);

    asked = 0;
    EXPECT_FALSE(c->Treat(Cake(L"vanilla")));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(c->GetBubble()->IsFlashing()) << "a product that matches nothing flashes the bubble";
    auto treat = std::make_shared<BakeryProduct>();
    treat->SetName(L"Treat");
    EXPECT_TRUE(c->Treat(treat));
    EXPECT_EQ(asked, 0) << "a treat fires nothing";

    EXPECT_TRUE(c->Treat(Cake(L"chocolate")));
    EXPECT_TRUE(c->IsOrderComplete());
    EXPECT_TRUE(c->IsLockExempt());
    sounds.Take();
    EXPECT_FALSE(c->Treat(Cake(L"chocolate")));
}

// An order served by the automatic server (its icon held when the guest is clicked) is
// not spread to the other guests afterwards: the customer's copy-order behaviour is
// reset by the hand-over, and only by one that was taken.
TEST_F(TPSTest, AnAutomaticHandOverStopsTheOrderSpreading)
{
    struct Icon : HeldServerIcon
    {
        void RemoveFromScreen() override {}
        void NotifyUsed() override { ++used; }
        int used = 0;
    };
    for (const bool taken : {true, false}) {
        auto c = SeatTps({Cake(L"vanilla", L"cherry")});
        auto copier = std::make_shared<CopyOrder>();
        c->AddUniqueData(copier);
        copier->OnGiveMenu();
        ASSERT_TRUE(copier->GetDelay().IsRunning());
        if (!taken)
            c->GetDelegate()->AddTreat([](const std::shared_ptr<Product>&) { return false; });
        auto icon = std::make_shared<Icon>();
        manager.HoldAutoServerIcon(icon);
        c->Serve();
        EXPECT_EQ(icon->used, taken ? 1 : 0);
        EXPECT_EQ(c->IsOrderComplete(), taken);
        EXPECT_EQ(copier->GetDelay().IsRunning(), !taken) << (taken ? "served" : "vetoed");
    }
}

// A special order wants its cake with the decoration the heroine's station paints on
// it (here a mint crown on the cherry cake).
TEST_F(TPSTest, ASpecialOrderTakesOnlyTheDecoratedCake)
{
    auto crown = std::make_shared<SpecialCakeDecoration>();
    crown->GetProduct() = {L"topping", L"mint"};
    orders.decorations[L"Crown"] = crown;
    orders.station = true;
    // The vanilla cake as the catalogue composes it, which can take its crown.
    const auto vanilla = [&] { return BuildOrderCake(L"vanillacake", orders.offered); };
    const auto decorated = [&](const std::wstring& name) {
        auto cake = vanilla();
        cake->SetProductName(name);
        EXPECT_TRUE(cake->Apply(crown.get()));
        return cake;
    };
    using Pairs = std::vector<ComponentPair>;
    const Pairs crowned{{L"layer", L"vanilla"}, {L"topping", L"mint"}};

    // Ordered while the station stands: the entry carries the crown.
    auto c = std::dynamic_pointer_cast<TPSCustomer>(Seat());
    manager.MakeOrder(Prototype("<Customer name='Girl'><Orders><vanillacake specialOrderID='Crown'/></Orders></Customer>"), c);
    c->GiveMenu();
    c->SetState(STATE_WAITING, false);
    ASSERT_EQ(c->GetFrontOrderPart().size(), 1u);
    EXPECT_EQ(Components(std::dynamic_pointer_cast<BakeryProduct>(c->GetFrontOrderPart().front())), crowned);
    auto plain = vanilla();
    plain->SetProductName(L"Crown");
    EXPECT_FALSE(c->Treat(plain)) << "the cake without its crown";
    EXPECT_EQ(c->GetCurrentItemCount(), 1u);
    EXPECT_TRUE(c->GetBubble()->IsFlashing());
    EXPECT_EQ(Components(plain), (Pairs{{L"layer", L"vanilla"}})) << "left as it was";
    auto painted = decorated(L"Crown");
    EXPECT_TRUE(c->Treat(painted));
    EXPECT_TRUE(c->IsOrderComplete());
    EXPECT_EQ(Components(painted), crowned) << "not decorated a second time";

    // An entry without its decoration yet: the matching cake is decorated and refused,
    // the entry takes the crown too, and the same cake brought back is taken.
    auto d = SeatTps({vanilla()});
    d->GetFrontOrderPart().front()->SetName(L"Crown");
    d->GetFrontOrderPart().front()->SetProductName(L"vanillacake");
    auto brought = vanilla();
    brought->SetProductName(L"Crown");
    EXPECT_FALSE(d->Treat(brought));
    ASSERT_TRUE(brought->IsApplied());
    EXPECT_EQ(Components(std::dynamic_pointer_cast<BakeryProduct>(d->GetFrontOrderPart().front())), crowned);
    EXPECT_FALSE(d->Treat(vanilla())) << "a plain cake no longer matches";
    EXPECT_TRUE(d->Treat(brought));
    EXPECT_TRUE(d->IsOrderComplete());
}

// The bakery products live in the customer's one order: what the customer core asks
// of the order (parts, items, completion, copies) sees them.
TEST_F(TPSTest, TheOrderIsTheCustomersOneQueue)
{
    auto c = SeatTps({Cake(L"vanilla"), Cake(L"chocolate")});
    c->AppendOrderPart({Cake(L"vanilla", L"cherry")});
    const Customer& core = *c;
    EXPECT_EQ(core.GetOrderPartCount(), 2u);
    EXPECT_EQ(core.GetCurrentItemCount(), 2u);
    ASSERT_EQ(core.GetOrder().size(), 2u);
    EXPECT_EQ(core.GetOrder()[1].size(), 1u);
    EXPECT_TRUE(core.GetCurrentItems().empty()) << "no foods among the products";
    EXPECT_FLOAT_EQ(core.GetOrderValue(), -5.0f);

    // A copy carries the order along.
    TPSCustomer copy;
    copy.AssignFrom(*c);
    ASSERT_EQ(copy.GetTpsOrderParts().size(), 2u);
    EXPECT_EQ(Components(copy.GetOrderItem(1)), Components(Cake(L"chocolate")));

    // A listener that gives the customer a new order while a product is taken: the
    // hand-over takes the product and the new order stays whole.
    c->GetDelegate()->AddTreat([&](const std::shared_ptr<Product>&) {
        if (c->GetOrderPartCount() == 2) {
            c->ClearOrder();
            c->AppendOrderPart({Cake(L"chocolate", L"mint")});
        }
        return true;
    });
    EXPECT_TRUE(c->Treat(Cake(L"vanilla")));
    ASSERT_EQ(c->GetOrderPartCount(), 1u);
    EXPECT_EQ(Components(c->GetOrderItem(0)), Components(Cake(L"chocolate", L"mint")));
    EXPECT_TRUE(c->Treat(Cake(L"chocolate", L"mint")));
    EXPECT_TRUE(core.IsOrderComplete());
}

TEST_F(TPSTest, TheParentVetoesBeforeTheChildTakes)
{
    auto parent = SeatTps({Cake(L"vanilla")});
    auto child = std::make_shared<TPSCustomer>();
    child->SetState(STATE_WAITING, false);
    child->AppendOrderPart({Cake(L"chocolate")});
    LinkDoubleCustomer(parent, child);
    bool allow = false;
    parent->GetDelegate()->AddTreat([&](const std::shared_ptr<Product>&) { return allow; });
    sounds.Take();
    EXPECT_FALSE(parent->Treat(Cake(L"chocolate")));
    EXPECT_EQ(child->GetCurrentItemCount(), 1u) << "the child keeps its item";
    EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"SOUND_WRONG"}));
    allow = true;
    EXPECT_TRUE(parent->Treat(Cake(L"chocolate")));
    EXPECT_EQ(child->GetCurrentItemCount(), 0u);
    EXPECT_EQ(parent->GetCurrentItemCount(), 1u);
}

TEST_F(TPSTest, ClicksSendTheHeroine)
{
    auto c = std::dynamic_pointer_cast<TPSCustomer>(Seat());
    c->SetSeatNumber(7);
    commands.Take();
    c->Serve();
    auto sent = commands.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].rfind(L"mira_command(customer,want_menu,7,NULL,", 0), 0u) << ToString(sent[0]);
    c->GiveMenu();
    commands.Take();
    c->Serve();
    sent = commands.Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().rfind(L"mira_command(customer,get,7,NULL,", 0), 0u);
    c->TakeMoney();
    EXPECT_TRUE(commands.Take().empty()) << "no pile, no request";
    c->GetDelegate()->AddServe([] { return false; });
    c->Serve();
    EXPECT_TRUE(commands.Take().empty());
}

// ---- bubbles ----

const char* kBubble = "<Bubble><FoodPositions><FoodPosition x='10' y='5' scale='0.5'/>"
                      "<FoodPosition x='40' y='5'/></FoodPositions>"
                      "<ProductExceptions><!-- note --><Cake x='1' y='1'/><Cake x='3' y='-2'/></ProductExceptions>"
                      "<TextOptions font='label' red='10' alpha='200'/></Bubble>";

TEST_F(TPSTest, TheBubbleLaysOutProductsWithExceptions)
{
    auto look = ParseTPSBubble(kBubble, L"test");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->GetProductException(L"Cake"), IntPoint(3, -2)) << "the later twin wins";
    EXPECT_EQ(look->GetTextColor(), Color(10, 0, 0, 200));
    EXPECT_EQ(look->GetFont(), nullptr) << "no Point, no font";
    manager.SetBubbleTemplate(look, 0);
    auto c = SeatTps({Cake(L"vanilla"), Cake(L"chocolate"), Cake(L"vanilla", L"mint")});
    auto* bubble = dynamic_cast<TPSBubble*>(c->GetBubble().get());
    ASSERT_TRUE(bubble);
    bubble->SetPositionF(100, 200);
    bubble->RefreshItems();
    const auto& products = bubble->GetProducts();
    ASSERT_EQ(products.size(), 3u);
    // Placed at the position plus the exception, then centred 10 pixels lower.
    const int w = products[0]->GetImageWidth(), h = products[0]->GetImageHeight();
    EXPECT_EQ(products[0]->GetCenter(), IntPoint(100 + 10 + 3 + w / 2, 200 + 5 - 2 + h / 2 + 10));
    EXPECT_FLOAT_EQ(products[0]->GetScale(), 0.5f);
    EXPECT_FLOAT_EQ(products[2]->GetScale(), 1.0f) << "a third product has no position";

    EXPECT_EQ(ParseTPSBubble("<Bubble><broken", L"test"), nullptr);
    EXPECT_EQ(ParseTPSBubble("<Other/>", L"test"), nullptr);
}

TEST_F(TPSTest, APairIsDressedWithTheDoubleTemplateUntilOneItemIsLeft)
{
    auto single = ParseTPSBubble(kBubble, L"single");
    auto big = ParseTPSBubble("<Bubble><FoodPositions><FoodPosition x='1' y='1'/></FoodPositions></Bubble>", L"big");
    manager.SetBubbleTemplate(single, 0);
    manager.SetBubbleTemplate(big, 1);
    auto parent = SeatTps({Cake(L"vanilla")});
    auto child = std::make_shared<TPSCustomer>();
    child->AppendOrderPart({Cake(L"chocolate")});
    LinkDoubleCustomer(parent, child);
    // Seated, reading the menu or waiting with it, the pair's bubble is the wide one.
    for (const int state : {STATE_SEATED, STATE_MENU, STATE_WAITING}) {
        parent->SetState(state, false);
        EXPECT_EQ(parent->GetBubble()->GetFoodPositionCount(), 1u) << "state " << state;
        EXPECT_FALSE(parent->GetBubble()->IsLockerOpen()) << "state " << state;
    }
    // One item left: the single one.
    child->ClearOrder();
    parent->RefreshBubble();
    EXPECT_EQ(parent->GetBubble()->GetFoodPositionCount(), 2u);
    EXPECT_TRUE(parent->GetBubble()->IsLockerOpen());
    // A guest alone with two items keeps the single one.
    auto alone = SeatTps({Cake(L"vanilla"), Cake(L"chocolate")});
    alone->RefreshBubble();
    EXPECT_EQ(alone->GetBubble()->GetFoodPositionCount(), 2u);
    // Without a template the bubble keeps the look it has.
    manager.SetBubbleTemplate(nullptr, 1);
    child->AppendOrderPart({Cake(L"chocolate")});
    parent->RefreshBubble();
    EXPECT_EQ(parent->GetBubble()->GetFoodPositionCount(), 2u);
}

// Bubble looks of their own pictures and hearts: a single and a double template.
class TPSBubbleLooks : public TPSTest
{
protected:
    void SetUp() override
    {
        TPSTest::SetUp();
        images.images[L"HEART"] = testing_food::CelImage(6, 6, 1, 0xFFFF00FFu);
        images.images[L"HEART_IN"] = testing_food::CelImage(6, 6, 4, 0xFF00FFFFu);
        images.images[L"HEART_OUT"] = testing_food::CelImage(6, 6, 4, 0xFF0000FFu);
        const auto hearts = [](int y) {
            std::string list = "<Hearts>";
            for (int x : {0, 8, 16})
                list += "<Heart x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'><NormalHeart imageID='HEART'/>"
                    + "<AppearHeart imageID='HEART_IN' animationTime='0.4'/>"
                    + "<DisappearHeart imageID='HEART_OUT' animationTime='0.4'/></Heart>";
            return list + "</Hearts>";
        };
        const auto looks = [](const char* body) {
            return std::string("<Images><NormalImage imageID='") + body
                + "'/><NormalHL imageID='B'/><NormalRed imageID='R'/><MenuImage imageID='G'/>"
                  "<QuestionImage imageID='R'/></Images>";
        };
        manager.SetBubbleTemplate(ParseTPSBubble("<Bubble>" + looks("W")
                                                     + "<FoodPositions><FoodPosition x='2' y='1' scale='0.5'/>"
                                                       "<FoodPosition x='12' y='1' scale='0.5'/></FoodPositions>"
                                                     + hearts(24) + "</Bubble>",
                                      L"single"),
            0);
        manager.SetBubbleTemplate(ParseTPSBubble("<Bubble>" + looks("G")
                                                     + "<FoodPositions><FoodPosition x='1' y='2'/><FoodPosition x='9' y='2'/>"
                                                       "</FoodPositions>" + hearts(30) + "</Bubble>",
                                      L"double"),
            1);
    }

    static std::vector<uint32_t> Drawn(Bubble& bubble)
    {
        MemoryImage frame;
        frame.Create(160, 120);
        Graphics g(&frame);
        bubble.Draw(&g);
        return std::vector<uint32_t>(frame.GetBits(), frame.GetBits() + 160 * 120);
    }

    // What a bubble the manager builds for the customer now looks like, with these hearts.
    std::vector<uint32_t> Fresh(const std::shared_ptr<TPSCustomer>& c, const std::vector<Bubble::HeartState>& hearts)
    {
        const BubblePtr old = c->GetBubble();
        BubblePtr made = manager.MakeBubble(c);
        made->SetFlip(old->GetFlip());
        made->SetPositionF(old->GetXF(), old->GetYF());
        made->CopyHeartStates(hearts);
        made->RefreshItems();
        c->SetBubble(old);
        return Drawn(*made);
    }
};

// A bubble dressed again at every state change (and once with the double look, of
// other pictures and hearts) must look as one the manager builds fresh for the
// customer at that moment, with the hearts as they stood.
TEST_F(TPSBubbleLooks, ABubbleDressedAgainDrawsAsAFreshOne)
{
    // No more products than the looks have places: one left without a place keeps
    // wherever an earlier layout left it.
    auto c = SeatTps({Cake(L"vanilla", L"cherry")});
    ASSERT_TRUE(c->GetBubble());
    c->GetBubble()->SetPositionF(40, 30);
    c->ChangeHearts(-1);
    for (int i = 0; i < 20; ++i)
        c->GetBubble()->Update(); // the hearts midway through their animations
    for (int state : {STATE_SEATED, STATE_WAITING, STATE_MENU, STATE_SEATED, STATE_WAITING}) {
        if (state == STATE_WAITING)
            c->GiveMenu(); // a seated customer has lost the menu
        const auto kept = c->GetBubble()->GetHeartStates();
        c->SetState(state, false);
        const auto now = Drawn(*c->GetBubble());
        EXPECT_NE(std::count(now.begin(), now.end(), 0u), static_cast<long>(now.size())) << "state " << state;
        EXPECT_EQ(now, Fresh(c, kept)) << "state " << state;
        c->GetBubble()->Update();
    }
    auto child = std::make_shared<TPSCustomer>();
    child->AppendOrderPart({Cake(L"chocolate")});
    LinkDoubleCustomer(c, child);
    const auto kept = c->GetBubble()->GetHeartStates();
    c->RefreshBubble();
    EXPECT_EQ(c->GetBubble()->GetFoodPositionCount(), 2u) << "the double look";
    const auto now = Drawn(*c->GetBubble());
    const uint32_t doubleBody = 0xFF00FF00u;
    EXPECT_GT(std::count(now.begin(), now.end(), doubleBody), 0);
    const auto& taken = c->GetBubble()->GetHearts();
    const auto& given = manager.GetBubbleTemplate(1)->GetHearts();
    ASSERT_EQ(taken.size(), given.size());
    for (size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i]->mPosition, given[i]->mPosition) << "heart " << i << " of the double look";
    EXPECT_EQ(now, Fresh(c, kept));
}

// A picture not loaded when a bubble is first dressed (its body, the menu it shows) is
// worn from the next redress on, as by a bubble built fresh at that moment, and every
// later redress with the look it already wears draws as a fresh one.
TEST_F(TPSBubbleLooks, PicturesLoadedLaterShowAtTheNextRedress)
{
    const auto body = images.images[L"W"], menu = images.images[L"G"];
    images.images.erase(L"W");
    images.images.erase(L"G");
    auto c = SeatTps({Cake(L"vanilla", L"cherry")});
    ASSERT_TRUE(c->GetBubble());
    c->GetBubble()->SetPositionF(40, 30);
    c->SetState(STATE_WAITING, false);
    EXPECT_NE(c->GetBubble()->GetCurrentImage(), body.get()) << "no body yet";
    EXPECT_EQ(c->GetBubble()->GetAnimationCount(), 2u) << "the highlight and the red look only";
    const auto without = Drawn(*c->GetBubble());
    EXPECT_EQ(std::count(without.begin(), without.end(), 0xFF00FF00u), 0) << "no menu drawn yet";
    images.images[L"W"] = body;
    images.images[L"G"] = menu;
    for (int state : {STATE_SEATED, STATE_WAITING, STATE_SEATED, STATE_WAITING}) {
        const auto kept = c->GetBubble()->GetHeartStates();
        c->SetState(state, false);
        EXPECT_EQ(c->GetBubble()->GetCurrentImage(), body.get()) << "the body, state " << state;
        EXPECT_EQ(c->GetBubble()->GetAnimationCount(), 3u) << "state " << state;
        const auto now = Drawn(*c->GetBubble());
        EXPECT_GT(std::count(now.begin(), now.end(), 0xFF00FF00u), 0) << "the menu, state " << state;
        EXPECT_EQ(now, Fresh(c, kept)) << "state " << state;
        for (int i = 0; i < 30; ++i)
            c->GetBubble()->Update();
    }
}

// A cake handed over leaves the bubble showing what is still wanted, in the look a fresh
// bubble has, for a guest alone and for a pair whose child takes the cake (the pair's
// look turns single once one item is left).
TEST_F(TPSBubbleLooks, AfterAHandOverTheBubbleShowsWhatIsLeftAsAFreshOne)
{
    auto alone = SeatTps({Cake(L"vanilla", L"cherry"), Cake(L"chocolate")});
    alone->GetBubble()->SetPositionF(40, 30);
    const auto before = Drawn(*alone->GetBubble());
    ASSERT_TRUE(alone->Treat(Cake(L"chocolate")));
    EXPECT_EQ(alone->GetState(), STATE_HAPPY);
    const auto after = Drawn(*alone->GetBubble());
    EXPECT_NE(after, before) << "the chocolate cake is no longer shown";
    EXPECT_EQ(after, Fresh(alone, alone->GetBubble()->GetHeartStates()));

    auto parent = SeatTps({Cake(L"vanilla")});
    auto child = std::make_shared<TPSCustomer>();
    child->AppendOrderPart({Cake(L"chocolate")});
    LinkDoubleCustomer(parent, child);
    parent->RefreshBubble();
    parent->GetBubble()->SetPositionF(40, 30);
    ASSERT_EQ(parent->GetBubble()->GetFoodPositionCount(), 2u) << "the double look";
    ASSERT_TRUE(parent->Treat(Cake(L"chocolate")));
    EXPECT_FALSE(parent->GetBubble()->GetFoodPositionCount() == 2u && !parent->GetBubble()->IsLockerOpen())
        << "one item left: the single look";
    EXPECT_EQ(Drawn(*parent->GetBubble()), Fresh(parent, parent->GetBubble()->GetHeartStates()));
}

// What a redress sets on a bubble that a player can see or that decides what happens next.
struct DressedState
{
    unsigned animation;
    Image* image;
    bool hovered, allowClick, allowOver, moving, playing, flashing, blinking;
    unsigned frame, cel;
    int layerOffset, sceneLayer, drawX, drawY, framePeriod, timerPeriod;
    uint32_t color;
    float scale;
    std::vector<Bubble::HeartState> hearts;
    std::vector<uint32_t> drawn;
};

// A bubble whose look nothing changed is dressed again without a copy of the look: it
// must come out of a state change as one whose look was copied anew does, whatever the
// player did to it in between (hovered, flashing, played, moved, tinted).
TEST_F(TPSBubbleLooks, ABubbleWearingItsLookComesOutOfARedressAsOneDressedAnew)
{
    const auto state = [this](Bubble& b) {
        DressedState s{b.GetCurrentAnimation(), b.GetCurrentImage(), b.IsHovered(), b.GetAllowClick(),
            b.GetAllowOver(), b.IsMoving(), b.IsPlaying(), b.IsFlashing(), b.GetBlinker() != nullptr,
            b.mFrameIndex, b.mCel, b.mLayerOffset, b.mSceneLayer, b.mDrawX, b.mDrawY,
            static_cast<int>(b.mFramePeriod), static_cast<int>(b.mFrameTimer.mPeriod), b.GetColor().ToInt(),
            b.GetScale(), b.GetHeartStates(), Drawn(b)};
        return s;
    };
    auto fast = SeatTps({Cake(L"vanilla", L"cherry")});
    auto copied = SeatTps({Cake(L"vanilla", L"cherry")});
    const BubblePtr look = manager.GetBubbleTemplate(0);
    for (const auto& c : {fast, copied}) {
        Bubble& b = *c->GetBubble();
        b.SetFlip(false); // seats of either side
        b.SetPositionF(40, 30);
        b.HitTestIfOverAllowed(45, 35); // the highlighted look
        b.StartFlashing(true);
        b.SetAllowClick(false);
        b.SetColor(Color(10, 20, 30, 40));
        b.SetScale(2.0f);
        b.MoveTo(90, 90, 0, 0, 100, 4);
        b.Play();
        c->ChangeHearts(-1);
        for (int i = 0; i < 7; ++i)
            b.Update();
    }
    // A changed look (its places set again) makes the next redress copy the template.
    copied->GetBubble()->ClearFoodPositions();
    ASSERT_TRUE(fast->GetBubble()->WearsLookOf(*look));
    ASSERT_FALSE(copied->GetBubble()->WearsLookOf(*look));
    for (int s : {STATE_SEATED, STATE_WAITING, STATE_MENU}) {
        fast->SetState(s, false);
        copied->SetState(s, false);
        const DressedState a = state(*fast->GetBubble()), b = state(*copied->GetBubble());
        EXPECT_EQ(b.allowClick, look->GetAllowClick()) << "the redress takes the template's";
        const auto same = std::tie(a.animation, a.image, a.hovered, a.allowClick, a.allowOver, a.moving, a.playing,
            a.flashing, a.blinking, a.frame, a.cel, a.layerOffset, a.sceneLayer, a.drawX, a.drawY, a.framePeriod,
            a.timerPeriod, a.color, a.scale);
        EXPECT_EQ(same, std::tie(b.animation, b.image, b.hovered, b.allowClick, b.allowOver, b.moving, b.playing,
                            b.flashing, b.blinking, b.frame, b.cel, b.layerOffset, b.sceneLayer, b.drawX, b.drawY,
                            b.framePeriod, b.timerPeriod, b.color, b.scale))
            << "state " << s;
        ASSERT_EQ(a.hearts.size(), b.hearts.size());
        for (size_t i = 0; i < a.hearts.size(); ++i)
            EXPECT_EQ(std::tie(a.hearts[i].state, a.hearts[i].timer), std::tie(b.hearts[i].state, b.hearts[i].timer));
        EXPECT_EQ(a.drawn, b.drawn) << "state " << s;
        EXPECT_TRUE(fast->GetBubble()->WearsLookOf(*look)) << "state " << s;
        EXPECT_TRUE(copied->GetBubble()->WearsLookOf(*look)) << "dressed anew, it wears the look again";
        for (const auto& c : {fast, copied}) {
            c->GetBubble()->HitTestIfOverAllowed(45, 35);
            c->GetBubble()->Update();
        }
    }
    // A look read again is another look: the bubble is dressed from it anew.
    const std::string text = "<Bubble><Images><NormalImage imageID='B'/><NormalHL imageID='B'/><NormalRed imageID='R'/>"
                             "<MenuImage imageID='G'/><QuestionImage imageID='R'/></Images></Bubble>";
    ASSERT_TRUE(ReadBubbleText(text, L"again", *look));
    EXPECT_FALSE(fast->GetBubble()->WearsLookOf(*look));
    fast->SetState(STATE_WAITING, false);
    EXPECT_EQ(fast->GetBubble()->GetCurrentImage(), images.images[L"B"].get());
    EXPECT_TRUE(fast->GetBubble()->GetHearts().empty());
}

class PhoneDouble : public PhoneBubbleSource
{
public:
    std::vector<std::shared_ptr<Product>> GetOrderProducts() override { return products; }
    bool IsRinging() override { return false; }
    bool IsOrderTaken() override { return true; }
    int GetHearts() override { return hearts; }
    void RequestHeroine() override { ++requests; }
    bool HitTest(int, int) override { return false; }
    std::vector<std::shared_ptr<Product>> products;
    int hearts = 2;
    int requests = 0;
};

TEST_F(TPSTest, ThePhoneBubbleCountsAndCopiesItsOrder)
{
    PhoneDouble phone;
    phone.products = {Cake(L"vanilla"), std::make_shared<Product>(), Cake(L"chocolate")};
    PhoneBubble bubble(&phone);
    bubble.CopyFromTemplate(*ParseTPSBubble(kBubble, L"phone"));
    bubble.RefreshItems();
    ASSERT_EQ(bubble.GetProducts().size(), 2u) << "only bakery products are shown";
    EXPECT_NE(bubble.GetProducts()[0], phone.products[0]) << "copies";
    struct Case
    {
        int set;
        int count;
        std::wstring label;
    };
    for (const Case& c : {Case{1, 1, L""}, Case{4, 4, L"4x"}, Case{0, 4, L"4x"}, Case{-2, 4, L"4x"}}) {
        bubble.SetCount(c.set);
        EXPECT_EQ(bubble.GetCount(), c.count);
        EXPECT_EQ(bubble.GetCountLabel(), c.label);
    }
    bubble.RefreshItems();
    EXPECT_EQ(bubble.GetCount(), 0);
    PhoneBubble copy(bubble);
    EXPECT_EQ(copy.GetProductException(L"Cake"), IntPoint(3, -2));
}

TEST_F(TPSTest, APhoneOrderAtItsLastHeartKeepsFlashingAndWarning)
{
    PhoneDouble phone;
    phone.hearts = 1;
    PhoneBubble bubble(&phone);
    bubble.CopyFromTemplate(*ParseTPSBubble("<Bubble><Images><NormalImage imageID='W'/><NormalHL imageID='B'/>"
                                            "<NormalRed imageID='R'/></Images></Bubble>",
        L"phone"));
    bubble.LoadImages();
    FlashTimer& timer = *bubble.GetFlashTimer();
    const int run = static_cast<int>(timer.GetTimeToFlashing() * 100.0f) + 1;
    sounds.Take();
    bubble.StartFlashing(true);
    for (int i = 0; i < run; ++i)
        timer.Update();
    EXPECT_EQ(sounds.Take(), std::vector<std::string>{"SOUND_ANGRY"});
    for (int i = 0; i < 30; ++i)
        timer.Update();
    EXPECT_EQ(bubble.GetCurrentAnimation(), 2u) << "the second run flashes red again";
    // Without the repeat flag the run ends quietly and the bubble stops flashing red.
    bubble.StartFlashing(false);
    for (int i = 0; i < run + 30; ++i)
        timer.Update();
    EXPECT_TRUE(sounds.Take().empty());
    EXPECT_NE(bubble.GetCurrentAnimation(), 2u);
}

} // namespace
} // namespace Brio
