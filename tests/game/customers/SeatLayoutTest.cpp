// The seats as the player sees them after each update: when several customers change
// their pictures in one update (a party's child with its parent, a move between seats
// asked for beside them), every customer, child, bubble and ice stands where a fresh
// layout of the seats would put it, on its spot by its new picture's size.
#include "framework/app/StringUtils.h"
#include "game/customers/CustomerManager.h"
#include "game/customers/TPSBubble.h"
#include "game/customers/effects/Ice.h"
#include "tests/game/customers/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace Brio {
namespace {

using testing_customers::ManagerFixture;

class SeatLayoutTest : public ::testing::Test, public ManagerFixture
{
protected:
    SeatLayoutTest()
    {
        // A picture of its own size for each state the test shows.
        const struct
        {
            int state;
            const wchar_t* image;
            int width, height;
        } looks[] = {{STATE_IDLE, L"tall_idle", 40, 80}, {STATE_UPSET, L"tall_upset", 70, 120},
            {STATE_MENU, L"tall_menu", 56, 100}, {STATE_EATING, L"tall_eating", 30, 90}};
        auto t = std::make_shared<CustomerTemplate>();
        t->name = L"Tall";
        t->properties->startHearts = 4;
        t->properties->heartRate = 100.0f;
        for (const auto& look : looks) {
            images.images[look.image] = testing_food::CelImage(look.width, look.height);
            auto set = std::make_shared<CustomerAnimation>();
            TiXmlElement element("Image");
            element.SetAttribute("id", "ID_TALL");
            element.SetAttribute("image", WStringToString(look.image).c_str());
            set->Load(&element);
            t->animations[look.state] = set;
        }
        CustomerManager::GetTables().AddTemplate(t);
        images.images[L"ICE"] = testing_food::CelImage(30, 30);
    }

    // Where everything of the seated customers stands and faces, seat by seat.
    std::string Layout()
    {
        std::ostringstream out;
        const auto place = [&out](const char* what, ImageObject& o) {
            out << what << ' ' << o.GetX() << ',' << o.GetY() << ' ' << o.GetImageWidth() << 'x'
                << o.GetImageHeight() << (o.GetFlip() ? " flipped" : "") << " layer " << o.mSceneLayer << "; ";
        };
        for (const CustomerPtr& c : manager.GetCustomers()) {
            if (!c)
                continue;
            out << "seat " << c->GetSeatIndex() << ": ";
            place("customer", *c);
            if (const auto child = c->GetChildCustomer())
                place("child", *child);
            if (const auto bubble = c->GetBubble()) {
                place("bubble", *bubble);
                if (const auto* tps = dynamic_cast<const TPSBubble*>(bubble.get()))
                    for (const auto& product : tps->GetProducts())
                        out << "order " << product->GetX() << ',' << product->GetY() << " scale " << product->GetScale() << "; ";
            }
            if (const auto ice = c->GetIce())
                out << "ice " << ice->GetPosition().mX << ',' << ice->GetPosition().mY << "; ";
            out << '\n';
        }
        return out.str();
    }
};

TEST_F(SeatLayoutTest, AfterAnUpdateOfManyPictureChangesTheSeatsStandAsAFreshLayoutPutsThem)
{
    manager.Activate(true);
    CustomerPtr a = Seat(L"Tall", 0), parent = Seat(L"Tall", 1), c = Seat(L"Tall", 2);
    ASSERT_TRUE(a && parent && c);
    CustomerPtr child = manager.MakeCustomer(L"Tall", -1);
    ASSERT_TRUE(child && parent->SetChildCustomer(child));
    // Customers waiting for their cakes, so that they may be moved.
    for (const CustomerPtr& customer : {a, parent, c})
        dynamic_cast<TPSCustomer&>(*customer).AppendOrderPart({std::make_shared<BakeryProduct>()});
    testing_food::TempFile file("ice.xml", "<Ice timeToFreazing=\"0.5\" timeToUnfreeze=\"3.0\" imageID=\"ICE\"/>");
    auto ice = std::make_shared<Ice>();
    ASSERT_TRUE(ice->Load(file.WPath()));
    a->CreateIce(ice);
    a->Freeze();
    Step(2);

    struct Round
    {
        const char* what;
        std::vector<std::pair<CustomerPtr, int>> states;
        int moveTo; // seat c moves to in the same update; -1 for none
    };
    const Round rounds[] = {
        {"two customers and a party change at once", {{a, STATE_UPSET}, {parent, STATE_MENU}, {c, STATE_EATING}}, -1},
        {"a party changes while a move is asked for", {{parent, STATE_UPSET}}, 4},
        {"one changes back while another moves", {{a, STATE_IDLE}, {c, STATE_MENU}}, 3},
        {"a customer changes twice in one update", {{a, STATE_MENU}, {a, STATE_EATING}}, -1},
    };
    for (const Round& round : rounds) {
        for (const auto& [customer, state] : round.states)
            customer->SetState(state, false);
        if (round.moveTo >= 0) {
            ASSERT_TRUE(manager.MoveCustomerToSeat(c, round.moveTo)) << round.what;
        }
        Step();
        const std::string seen = Layout();
        manager.ArrangeCustomers();
        EXPECT_EQ(seen, Layout()) << round.what;
    }

    // By the sizes of the pictures shown last: seat 0's customer is eating (30 x 90),
    // standing centred on its spot at (100, 500), its ice over it.
    EXPECT_EQ(a->GetImageWidth(), 30);
    EXPECT_EQ(a->GetX(), 100 - 15);
    EXPECT_EQ(a->GetY(), 500 - 90);
    EXPECT_EQ(a->GetIce()->GetPosition().mX, 100 - 15);
    // The party on seat 1, upset: the parent on its spot, the child on the seat's second.
    EXPECT_EQ(parent->GetImageWidth(), 70);
    EXPECT_EQ(parent->GetX(), 250 - 35);
    EXPECT_EQ(child->GetImageWidth(), 70);
    EXPECT_EQ(c->GetSeatIndex(), 3);
    EXPECT_EQ(c->GetX(), 550 - 28) << "the customer moved to seat 3 shows the menu picture there";
}

// A seat laid out once is laid out again only when something it shows changed: whatever
// moved one of its objects since, the next arrangement puts it back.
TEST_F(SeatLayoutTest, AnArrangementPutsBackWhatMovedSinceTheLastOne)
{
    manager.SetBubbleTemplate(ParseTPSBubble("<Bubble><FoodPositions><FoodPosition x='5' y='6' scale='0.5'/>"
                                             "</FoodPositions></Bubble>",
                                  L"single"),
        0);
    manager.Activate(true);
    CustomerPtr a = Seat(L"Tall", 0), parent = Seat(L"Tall", 1);
    ASSERT_TRUE(a && parent);
    CustomerPtr child = manager.MakeCustomer(L"Tall", -1);
    ASSERT_TRUE(child && parent->SetChildCustomer(child));
    auto cake = std::make_shared<BakeryProduct>();
    dynamic_cast<TPSCustomer&>(*a).AppendOrderPart({cake});
    testing_food::TempFile file("ice.xml", "<Ice timeToFreazing=\"0.5\" timeToUnfreeze=\"3.0\" imageID=\"ICE\"/>");
    auto ice = std::make_shared<Ice>();
    ASSERT_TRUE(ice->Load(file.WPath()));
    a->CreateIce(ice);
    a->GetBubble()->RefreshItems();
    manager.RequestArrange();
    Step(2);
    const std::string laidOut = Layout();
    ASSERT_NE(laidOut.find("order "), std::string::npos) << laidOut;
    ASSERT_NE(laidOut.find("ice "), std::string::npos) << laidOut;

    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a customer moved", [&] { a->SetPositionF(3.0f, 4.0f, true); }},
        {"a child moved", [&] { child->SetPosition(9, 9); }},
        {"a bubble moved", [&] { parent->GetBubble()->SetPositionF(1.0f, 2.0f, true); }},
        {"a bubble mirrored", [&] { parent->GetBubble()->SetFlip(!parent->GetBubble()->GetFlip()); }},
        {"the order in a bubble moved and grew", [&] {
             cake->SetPositionF(0.0f, 0.0f, true);
             cake->SetScale(2.0f);
         }},
        {"the layer of a customer changed", [&] { a->mSceneLayer = 0; }},
        {"an ice moved", [&] { a->GetIce()->SetPosition(1, 1); }},
    };
    for (const auto& change : changes) {
        change.change();
        manager.RequestArrange();
        Step();
        EXPECT_EQ(laidOut, Layout()) << change.what;
    }
}

} // namespace
} // namespace Brio
