// The customer effects: ice, smoke, lock, mutation and delirium, their files and
// their timing, and the manager's template loaders.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/customers/Bubble.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/effects/CustomerSmoke.h"
#include "game/customers/effects/Delirium.h"
#include "game/customers/effects/Ice.h"
#include "game/customers/effects/Mutation.h"
#include "tests/game/customers/BehaviourTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace Brio {
namespace {

using testing_customers::BakeryFixture;
using testing_food::CelImage;
using testing_food::TempFile;
using testing_objects::SolidImage;

class EffectsTest : public ::testing::Test, public BakeryFixture
{
protected:
    template <typename T>
    std::shared_ptr<T> FromFile(const std::string& text)
    {
        TempFile file("effect.xml", text);
        auto effect = std::make_shared<T>();
        if (!effect->Load(file.WPath()))
            return nullptr;
        return effect;
    }
    static std::shared_ptr<CustomerSmoke> Smoke(const std::string& text)
    {
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        return LoadCustomerSmoke(doc.RootElement());
    }
    // The bounds of the non-black pixels drawn into a clear frame.
    static Rect Painted(MemoryImage& frame)
    {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (int y = 0; y < frame.GetHeight(); ++y)
            for (int x = 0; x < frame.GetWidth(); ++x)
                if (frame.GetBits()[y * frame.GetWidth() + x] & 0x00FFFFFFu) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return x1 < 0 ? Rect() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
};

TEST_F(EffectsTest, IceFadesInThenMeltsWithStarsOnlyWhileMelting)
{
    images.images[L"ICE"] = CelImage(30, 30);
    images.images[L"STAR"] = CelImage(4, 4, 2);
    auto ice = FromFile<Ice>("<Ice timeToFreazing=\"0.5\" timeToUnfreaze=\"3.0\" imageID=\"ICE\">"
                             "<IceStars><Star x=\"1\" y=\"2\" imageID=\"STAR\" sequence=\"0,1\"/>"
                             "<Star imageID=\"NONE\"/></IceStars></Ice>");
    ASSERT_TRUE(ice);
    auto c = Seat(0);
    c->CreateIce(ice);
    EXPECT_EQ(c->GetIce()->GetStarCount(), 1u); // a star without its image has no sprite
    c->Freeze();
    int updates = 0;
    bool starsBeforeTurn = false;
    while (c->IsFrozen() && updates < 1000) {
        Update();
        ++updates;
        if (updates < 50 && c->GetIce()->IsFrozenPhase())
            starsBeforeTurn = true;
    }
    EXPECT_NEAR(updates, 350, 2);
    EXPECT_FALSE(starsBeforeTurn);
    // Without "IceStars" the file loads with no stars.
    EXPECT_TRUE(FromFile<Ice>("<Ice imageID=\"ICE\"/>"));
    EXPECT_FALSE(FromFile<Ice>("<Frost/>"));
}

TEST_F(EffectsTest, AQuickMeltWhileFadingInNeverFreezes)
{
    images.images[L"ICE"] = CelImage(30, 30);
    auto ice = FromFile<Ice>("<Ice timeToFreazing=\"1.0\" timeToUnfreaze=\"3.0\" imageID=\"ICE\"/>");
    auto c = Seat(0);
    c->CreateIce(ice);
    c->Freeze();
    Update(50);
    c->Unfreeze(true);
    // Half faded in: the melt carries half of the fade-in time over.
    EXPECT_NEAR(c->GetIce()->GetFade().mValue, 0.5f, 0.02f);
    int updates = 0;
    while (c->IsFrozen() && updates < 1000) {
        EXPECT_FALSE(c->GetIce()->IsFrozenPhase());
        Update();
        ++updates;
    }
    EXPECT_NEAR(updates, 50, 2);
    // The next freeze fades in over the quick melt's time.
    c->Freeze();
    EXPECT_FLOAT_EQ(c->GetIce()->GetFade().mDuration, 1.0f);
}

TEST_F(EffectsTest, SmokePatternsAndTiming)
{
    const char* image = "<Image imageID=\"SMOKE\" x=\"2\" y=\"3\"/>";
    auto commas = Smoke(std::string("<Smoke><Sequence>1,1,0,0,1,0</Sequence>") + image + "</Smoke>");
    auto blanks = Smoke(std::string("<Smoke><Sequence> 1 1 0\t0 1 0 </Sequence>") + image + "</Smoke>");
    ASSERT_TRUE(commas && blanks);
    EXPECT_EQ(commas->GetPattern(), (std::vector<bool>{true, true, false, false, true, false}));
    EXPECT_EQ(blanks->GetPattern(), commas->GetPattern());
    EXPECT_FLOAT_EQ(commas->GetSmokeTimeline().mDuration, 6.0f);
    EXPECT_FLOAT_EQ(commas->GetBlink().mDuration, 2.0f);
    EXPECT_FALSE(Smoke("<Smoke><Image/></Smoke>"));
    EXPECT_FALSE(Smoke("<Smoke><Sequence>1</Sequence></Smoke>"));

    // Shown below 0.8 s and from 1.6 s of each 2 s pass.
    auto c = Seat(0);
    c->CreateSmoke(commas);
    c->SetState(3, true);
    c->StartSmoke();
    EXPECT_EQ(c->GetState(), 1);
    std::vector<bool> shown;
    Update(20);
    for (int i = 0; i < 5; ++i) {
        shown.push_back(c->GetSmoke()->IsImageShown());
        Update(40);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
    Update(400);
    EXPECT_FALSE(c->IsSmoked());
    EXPECT_EQ(c->GetState(), 1); // the stack handed back is the customer's own

    // A smoke of no time ends on the first update; an empty pattern never shows.
    auto brief = Smoke(std::string("<Smoke timeToSmoke=\"-1\"><Sequence> </Sequence>") + image + "</Smoke>");
    auto d = Seat(1);
    d->CreateSmoke(brief);
    d->StartSmoke();
    EXPECT_TRUE(d->IsSmoked());
    EXPECT_FALSE(d->GetSmoke()->IsImageShown());
    Update();
    EXPECT_FALSE(d->IsSmoked());
}

TEST_F(EffectsTest, LockZoomsToMaxZoomAndHoldersCountOnce)
{
    images.images[L"LOCK"] = CelImage(20, 10, 1, 0xFFFFFFFFu);
    struct Case
    {
        const char* zoom;
        const char* time;
        int width;
    };
    const Case cases[] = {{"", "0.5", 20}, {" maxZoom=\"2\"", "0.5", 40}, {" maxZoom=\"2\"", "0", 40}};
    for (const Case& k : cases) {
        auto locker = FromFile<CustomerLocker>(std::string("<CustomerLocker><Animation imageID=\"LOCK\" x=\"5\" y=\"5\""
                                                           " animationTime=\"")
            + k.time + "\"" + k.zoom + "/></CustomerLocker>");
        ASSERT_TRUE(locker);
        EXPECT_EQ(locker->GetDoubleBubblePosition().mX, 5); // no double position: the single one
        auto c = Seat(0);
        c->CreateLock(locker);
        c->GetLock()->Show();
        for (int i = 0; i < 60; ++i)
            c->GetLock()->Update();
        MemoryImage frame;
        frame.Create(200, 200);
        Graphics g(&frame);
        c->GetLock()->Draw(&g, 50, 50);
        const Rect painted = Painted(frame);
        EXPECT_EQ(painted.mWidth, k.width) << k.zoom << k.time;
        EXPECT_EQ(painted.mX + painted.mWidth / 2, 50 + 5 + 10) << k.zoom; // around the same centre
        manager.customers.clear();
    }
    auto locker = FromFile<CustomerLocker>(
        "<CustomerLocker><Animation imageID=\"LOCK\" animationTime=\"1\"/></CustomerLocker>");
    auto c = Seat(0);
    c->CreateLock(locker);
    int holder = 0;
    c->GetLock()->AddHolder(&holder);
    c->GetLock()->AddHolder(&holder);
    EXPECT_EQ(c->GetLock()->GetHolderCount(), 1u);
    for (int i = 0; i < 50; ++i)
        c->GetLock()->Update();
    c->GetLock()->RemoveHolder(&holder);
    EXPECT_FALSE(c->IsLocked());
    // Hiding half way shrinks from where it was.
    EXPECT_NEAR(c->GetLock()->GetAnimation().mValue, 0.5f, 0.02f);
    EXPECT_FALSE(FromFile<CustomerLocker>("<CustomerLocker/>"));
}

TEST_F(EffectsTest, TheBubbleStepsAndDrawsTheLockOverItselfAtTheSpotOfItsLook)
{
    images.images[L"LOCK"] = SolidImage(10, 10, 0xFF0000FFu);
    images.images[L"BODY"] = SolidImage(60, 40, 0xFFFFFFFFu);
    auto locker = FromFile<CustomerLocker>("<CustomerLocker><Animation imageID=\"LOCK\" x=\"5\" y=\"5\""
                                           " animationTime=\"0.2\"/><DoubleBubbleAnimationPos x=\"40\" y=\"20\"/>"
                                           "</CustomerLocker>");
    ASSERT_TRUE(locker);
    TiXmlDocument doc;
    doc.Parse("<Bubble><Images><NormalImage imageID=\"BODY\"/></Images></Bubble>");
    auto c = Seat(0);
    auto bubble = std::make_shared<Bubble>(c);
    ASSERT_TRUE(bubble->Load(doc.RootElement()));
    bubble->SetCustomer(c);
    bubble->LoadImages();
    bubble->SetPosition(20, 20);
    c->SetBubble(bubble);
    c->CreateLock(locker); // the lock made after the bubble reaches it too
    ASSERT_EQ(bubble->GetLocker(), c->GetLock());
    c->GetLock()->Show();
    for (int i = 0; i < 30; ++i)
        bubble->Update(); // the bubble steps the lock, not the customer
    EXPECT_FLOAT_EQ(c->GetLock()->GetAnimation().mValue, 0.2f);
    for (bool single : {true, false}) {
        bubble->SetLockerOpen(single);
        MemoryImage frame;
        frame.Create(200, 200);
        Graphics g(&frame);
        bubble->Draw(&g);
        const IntPoint at = single ? IntPoint(20 + 5 + 5, 20 + 5 + 5) : IntPoint(20 + 40 + 5, 20 + 20 + 5);
        // Red is the channel that tells the blue lock from the white body (blending may round by one).
        const auto red = [&](IntPoint p) { return (frame.GetBits()[p.mY * 200 + p.mX] >> 16) & 0xFFu; };
        EXPECT_LT(red(at), 0x10u) << "the lock over the body " << single;
        const IntPoint away = single ? IntPoint(20 + 45, 20 + 25) : IntPoint(20 + 10, 20 + 10);
        EXPECT_GT(red(away), 0xF0u) << single;
    }
}

TEST_F(EffectsTest, MutationShowsOneRowPerStep)
{
    images.images[L"MUT"] = CelImage(16, 16, 5);
    auto mutation = FromFile<Mutation>("<Mutation imageID=\"MUT\"/>");
    ASSERT_TRUE(mutation);
    auto c = Seat(0);
    c->SetMutation(mutation);
    ASSERT_TRUE(c->GetMutation());
    EXPECT_EQ(c->GetMutation()->GetFrameCount(), 5);
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        Update(i == 0 ? 1 : 20);
        frames.push_back(c->GetMutation()->CurrentFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4}));
    Update(20);
    EXPECT_FALSE(c->GetMutation()); // finished and dropped
    // With no time it draws its first frame at once.
    auto instant = FromFile<Mutation>("<Mutation imageID=\"MUT\" animationTime=\"0\"/>");
    Mutation copy(*instant);
    copy.SetTarget(c.get());
    copy.Start();
    EXPECT_EQ(copy.CurrentFrame(), 0);
}

TEST_F(EffectsTest, DeliriumShowsEachImageOncePerPass)
{
    for (const wchar_t* id : {L"A", L"B", L"C"})
        images.images[id] = CelImage(8, 8);
    auto delirium = FromFile<Delirium>("<Delirium timeToSequence=\"0.1\"><A/><B/><C/></Delirium>");
    ASSERT_TRUE(delirium);
    EXPECT_EQ(delirium->GetImageIds(), (std::vector<std::wstring>{L"A", L"B", L"C"}));
    auto c = Seat(0);
    c->CreateDelirium(delirium);
    // Before the menu the first image stays.
    const int first = c->GetDelirium()->GetCurrent();
    Update(50);
    EXPECT_EQ(c->GetDelirium()->GetCurrent(), first);
    c->GiveMenu();
    // Each new image starts the sequence again; every three in a row are one pass.
    std::vector<int> shown{c->GetDelirium()->GetCurrent()};
    float previous = c->GetDelirium()->GetSequence().mValue;
    while (shown.size() < 12) {
        Update();
        const float value = c->GetDelirium()->GetSequence().mValue;
        if (value < previous)
            shown.push_back(c->GetDelirium()->GetCurrent());
        previous = value;
    }
    for (size_t pass = 0; pass < 4; ++pass)
        EXPECT_EQ(std::set<int>(shown.begin() + 3 * pass, shown.begin() + 3 * pass + 3), (std::set<int>{0, 1, 2}))
            << pass;
    EXPECT_FLOAT_EQ(FromFile<Delirium>("<Delirium/>")->GetSequence().mDuration, 5.0f);
    EXPECT_FLOAT_EQ(FromFile<Delirium>("<Delirium timeToSequence=\"-1\"/>")->GetSequence().mDuration, 0.0f);
}

TEST_F(EffectsTest, IceStarsShowWhereTheIceWasLastPlacedWhetherItWasOnOrOff)
{
    images.images[L"ICE"] = CelImage(30, 30, 1, 0x00000000u); // only the star paints
    images.images[L"STAR"] = CelImage(4, 4, 1, 0xFFFFFFFFu);
    auto ice = FromFile<Ice>("<Ice timeToFreazing=\"0.1\" timeToUnfreeze=\"3.0\" imageID=\"ICE\">"
                             "<IceStars><Star x=\"5\" y=\"6\" imageID=\"STAR\"/></IceStars></Ice>");
    ASSERT_TRUE(ice);
    auto c = Seat(0);
    c->CreateIce(ice);
    Ice& placed = *c->GetIce();
    auto stars = [&] {
        MemoryImage frame;
        frame.Create(400, 300);
        Graphics g(&frame);
        placed.Draw(&g);
        return Painted(frame);
    };
    // Placed twice while off, then started without another placing.
    placed.SetPosition(40, 30);
    c->RestartIce();
    placed.SetPosition(200, 100);
    c->RestartIce();
    placed.StartFreezing();
    for (int i = 0; i < 100 && !placed.IsFrozenPhase(); ++i)
        Update();
    ASSERT_TRUE(placed.IsFrozenPhase());
    EXPECT_EQ(stars(), Rect(205, 106, 4, 4));
    // Moved while on: the stars go along at once.
    placed.SetPosition(60, 50);
    c->RestartIce();
    EXPECT_EQ(stars(), Rect(65, 56, 4, 4));
}

TEST_F(EffectsTest, FadesOfNoTimeShowAtFullAlpha)
{
    EXPECT_EQ(FadeAlpha(0.0f, 0.0f, 255), 255);
    EXPECT_EQ(FadeAlpha(0.25f, 0.5f, 255), 127);
    EXPECT_EQ(FadeAlpha(1.0f, 0.5f, 255), 255);
    images.images[L"ICE"] = CelImage(10, 10, 1, 0xFFFFFFFFu);
    auto ice = FromFile<Ice>("<Ice imageID=\"ICE\"/>");
    auto c = Seat(0);
    c->CreateIce(ice);
    c->Freeze();
    MemoryImage frame;
    frame.Create(200, 200);
    Graphics g(&frame);
    c->GetIce()->Draw(&g);
    EXPECT_EQ(c->GetIce()->GetAlpha(), 255);
}

TEST_F(EffectsTest, TemplateLoadersKeepTheOldTemplateOnFailure)
{
    CustomerEffectTemplates templates;
    TempFile good("good_ice.xml", "<Ice timeToFreazing=\"0.7\"/>");
    TempFile bad("bad_ice.xml", "<Ice");
    ASSERT_TRUE(templates.LoadIce(good.WPath()));
    const auto kept = templates.GetIce();
    EXPECT_FALSE(templates.LoadIce(bad.WPath()));
    EXPECT_FALSE(templates.LoadIce(L"/nonexistent/Ice.xml"));
    EXPECT_EQ(templates.GetIce(), kept);
    // Delirium files named by commands stay inside the data folder.
    for (const wchar_t* path : {L"/etc/passwd", L"Data/../../secret.xml", L"..\\x.xml"})
        EXPECT_FALSE(templates.LoadDudeDelirium(path)) << path;
    EXPECT_FALSE(templates.GetDudeDelirium());
}

} // namespace
} // namespace Brio
