// Dialog effects: movers, show and hide effects over a snapshot, and the four
// graphic effects' stepping.
#include "DialogTestScreen.h"
#include "controls/CommandLog.h"

#include "framework/app/commands/CommandArgs.h"
#include "framework/graphics/Graphics.h"
#include "libCore/DlgEfx.h"
#include "libCore/DlgGraphEffect.h"
#include "libCore/controls/GUILabel.h"
#include "libCore/scenes/DistortionMesh.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Brio {
namespace {

std::unique_ptr<GUIDialog> MakeDialog(const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml);
    EXPECT_FALSE(doc.Error()) << doc.ErrorDesc();
    return std::make_unique<GUIDialog>(doc.RootElement());
}

CommandArgs Efx(const wchar_t* args) { return CommandArgs(L"dlg_efx", args); }

TEST(DlgEfx, TheKindTableKnowsMoverShowAndHideOnly)
{
    EXPECT_EQ(FindDlgEffectKind(L"mover"), 0);
    EXPECT_EQ(FindDlgEffectKind(L"show"), 1);
    EXPECT_EQ(FindDlgEffectKind(L"hide"), 1);
    EXPECT_EQ(FindDlgEffectKind(L"Show"), -1);
    EXPECT_EQ(FindDlgEffectKind(L""), -1);
}

TEST(DlgEfx, AlphaSixFadesTo252InFortyTwoUpdatesThenShowsTheDialogAndQueuesTheFinish)
{
    CommandLog log{L"show_dlg", L"done"};
    auto dialog = MakeDialog(R"(<Help rect="10 10 100 60"/>)");
    auto effect = MakeDlgShowHide(dialog.get(), Efx(L"Help,show,done(1),alpha,6"));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetRect(), Rect(10, 10, 100, 60));
    auto* alpha = dynamic_cast<DlgAlpha*>(effect->mGraphEffect.get());
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(alpha->mSnapshot, nullptr);
    EXPECT_EQ(alpha->mSnapshot->GetWidth(), 100);
    for (int i = 0; i < 42; ++i)
        effect->Update();
    EXPECT_EQ(alpha->mAlpha, 252.0f);
    EXPECT_FALSE(effect->IsFinished());
    EXPECT_TRUE(log.commands.empty());
    effect->Update();
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_FALSE(effect->IsActive());
    // show_dlg ran at once; the finish command waits for the queue.
    EXPECT_EQ(log.commands, (std::vector<std::wstring>{L"show_dlg(Help)"}));
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_dlg(Help)", L"done(1)"}));
}

TEST(DlgEfx, ShowAndHideBuildTheirGraphicEffectFromTheArguments)
{
    CommandLog log{L"show_dlg"};
    auto dialog = MakeDialog(R"(<D rect="0 0 100 60"/>)");
    // No graphic effect: a show shows the dialog at once; "_" as command queues nothing.
    auto none = MakeDlgShowHide(dialog.get(), Efx(L"D,show,_,sparkle"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsFinished());
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"show_dlg(D)"}));
    EXPECT_EQ(MakeDlgShowHide(dialog.get(), Efx(L"D,show")), nullptr);

    auto scale = MakeDlgShowHide(dialog.get(), Efx(L"D,hide,_,scale,-10"));
    auto* s = dynamic_cast<DlgScale*>(scale->mGraphEffect.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mStep, 10.0f) << "steps are kept positive";
    EXPECT_EQ(s->mSize, FloatPoint(100, 60));
    EXPECT_EQ(s->mTarget, FloatPoint(0, 0));
    int updates = 0;
    while (!scale->IsFinished() && updates < 100) {
        scale->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 12); // 116.6 px of diagonal at 10 a step
    EXPECT_TRUE(log.Take().empty()) << "a hide shows nothing";

    auto scroll = MakeDlgShowHide(dialog.get(), Efx(L"D,show,_,scroll,_,5,false"));
    auto* sc = dynamic_cast<DlgScroll*>(scroll->mGraphEffect.get());
    ASSERT_NE(sc, nullptr);
    EXPECT_FALSE(sc->mHorizontal);
    EXPECT_EQ(sc->mStep, 1.0f);
    EXPECT_EQ(sc->mTarget, 50.0f); // the height less two edges

    auto water = MakeDlgShowHide(dialog.get(), Efx(L"D,hide,_,water,4,3"));
    auto* w = dynamic_cast<DlgDistortionMesh*>(water->mGraphEffect.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mMesh->GetColumns(), 4);
    EXPECT_EQ(w->mMesh->GetRows(), 3);
    EXPECT_FLOAT_EQ(w->mTimeStep, 0.01f);

    // A dialog on screen gets no effect: the caller hides it first.
    WidgetManager manager(nullptr);
    manager.AddWidget(dialog.get());
    EXPECT_EQ(MakeDlgShowHide(dialog.get(), Efx(L"D,show,_,alpha")), nullptr);
    manager.RemoveWidget(dialog.get());
}

TEST(DlgEfx, TheSnapshotHoldsTheDialogAtTheOriginAndTheAlphaEffectDrawsItFaded)
{
    auto dialog = MakeDialog(R"(<D rect="300 200 80 60"><Panel><Colors><Bkg>0xFF0000FF</Bkg></Colors></Panel></D>)");
    auto alpha = std::make_shared<DlgAlpha>(dialog.get(), false, 1.0f);
    ASSERT_NE(alpha->mSnapshot, nullptr);
    EXPECT_FALSE(dialog->IsInManager()) << "the temporary manager lets it go";
    const uint32_t* bits = alpha->mSnapshot->GetBits();
    EXPECT_EQ(bits[30 * 80 + 30] & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(bits[2 * 80 + 2] >> 24, 0u);

    MemoryImage target;
    target.Create(80, 60);
    alpha->mAlpha = 0.0f;
    Graphics g(&target);
    alpha->Draw(&g);
    EXPECT_EQ(target.GetBits()[30 * 80 + 30] >> 24, 0u) << "alpha 0 draws nothing";
    alpha->mAlpha = 255.0f;
    alpha->Draw(&g);
    const uint32_t opaque = target.GetBits()[30 * 80 + 30];
    EXPECT_EQ(opaque & 0xFFFF00u, 0u);
    EXPECT_GE(opaque & 0xFFu, 0xFCu); // the colourised blit rounds down by a step
}

TEST(DlgEfx, WaterEndsAfterAboutFiveHundredUpdatesAndAtOnceWithoutAmplitude)
{
    auto dialog = MakeDialog(R"(<D rect="0 0 64 48"/>)");
    struct Case
    {
        const wchar_t* args;
        int minUpdates, maxUpdates;
    } cases[] = {
        {L"D,show,_,water", 495, 505},
        {L"D,hide,_,water,8,8,2", 245, 255},
        {L"D,show,_,water,16,16,1,10,0", 1, 1}, // nothing to ripple or fade
        {L"D,show,_,water,0,100000", 1, 1000},  // counts are bounded, not refused
    };
    for (const Case& c : cases) {
        auto effect = MakeDlgShowHide(dialog.get(), Efx(c.args));
        ASSERT_NE(effect, nullptr);
        int updates = 0;
        while (!effect->IsFinished() && updates < 2000) {
            effect->Update();
            ++updates;
        }
        EXPECT_GE(updates, c.minUpdates) << testing::PrintToString(std::wstring(c.args));
        EXPECT_LE(updates, c.maxUpdates) << testing::PrintToString(std::wstring(c.args));
    }
    // While it shows, the corners fade in.
    auto show = MakeDlgShowHide(dialog.get(), Efx(L"D,show,_,water"));
    auto* water = dynamic_cast<DlgDistortionMesh*>(show->mGraphEffect.get());
    for (int i = 0; i < 250; ++i)
        show->Update();
    const uint32_t a = water->mMesh->GetPointColor(0, 0) >> 24;
    EXPECT_GE(a, 126u);
    EXPECT_LE(a, 128u);
}

TEST(DlgMover, SlidesTheDialogAndItsControlsAndArrivesWithASound)
{
    CommandLog log{L"play_sound", L"moved"};
    auto dialog = MakeDialog(R"(<D rect="0 0 100 50"><GuiRect name="r" offset="10 5"/></D>)");
    Widget* r = dialog->GetControlByName(L"r")->mWidget.get();

    auto mover = MakeDlgMover(dialog.get(), Efx(L"D,mover,moved,0,0,30,40,10"));
    ASSERT_NE(mover, nullptr);
    for (int i = 0; i < 4; ++i)
        mover->Update();
    EXPECT_EQ(dialog->GetRect(), Rect(24, 32, 100, 50));
    EXPECT_EQ(r->mX, 34);
    EXPECT_FALSE(mover->IsFinished());
    mover->Update();
    EXPECT_TRUE(mover->IsFinished());
    EXPECT_EQ(dialog->GetRect(), Rect(30, 40, 100, 50));
    EXPECT_EQ(r->GetRect().mY, 45);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"play_sound(SOUND_TWINKLESUMMARY)", L"moved()"}));

    struct Case
    {
        const wchar_t* args;
        bool made;
        int updatesToArrive; // 0: no mover
        Rect after;
    } cases[] = {
        {L"D,mover,_,5,5,200,100,_", false, 0, Rect(200, 100, 100, 50)}, // "_" jumps
        {L"D,mover,_,5,5,200,100", true, 1, Rect(200, 100, 100, 50)},    // speed 0 arrives at once
        {L"D,mover,_,5,5,200,100,-3", true, 1, Rect(200, 100, 100, 50)},
        {L"D,mover,_,7,8,_,_,50", true, 1, Rect(7, 8, 100, 50)},          // target = start
        {L"D,mover,_,1,2,3", false, 0, Rect(200, 100, 100, 50)},          // too few arguments
    };
    dialog->Resize(0, 0, 100, 50);
    for (const Case& c : cases) {
        if (!c.made)
            dialog->Resize(200, 100, 100, 50);
        auto m = MakeDlgMover(dialog.get(), Efx(c.args));
        EXPECT_EQ(m != nullptr, c.made) << testing::PrintToString(std::wstring(c.args));
        if (m) {
            for (int i = 0; i < c.updatesToArrive; ++i)
                m->Update();
            EXPECT_TRUE(m->IsFinished());
        }
        EXPECT_EQ(dialog->GetRect(), c.after) << testing::PrintToString(std::wstring(c.args));
    }
    log.Take();
}

TEST(DlgMover, ALabelEfxMoverStartsThePendingLabelEffectsOnArrival)
{
    CommandLog log{L"play_sound", L"label_efx"};
    auto dialog = MakeDialog(R"(<D rect="0 0 100 50">
        <Label name="l"><Width>60</Width><Height>20</Height>
          <Efx type="scale"><Size to="50 60" direct="true"/><Speed>3</Speed></Efx></Label>
        <Label name="plain"><Width>60</Width><Height>20</Height></Label></D>)");
    auto* pending = ControlContainer::FindGUILabel(dialog.get(), L"l");
    auto* plain = ControlContainer::FindGUILabel(dialog.get(), L"plain");
    ASSERT_NE(pending, nullptr);
    auto mover = MakeDlgMover(dialog.get(), Efx(L"D,mover,label_efx,0,0,0,0,1"));
    mover->Update();
    EXPECT_TRUE(mover->IsFinished());
    EXPECT_NE(pending->mEffect, nullptr);
    EXPECT_EQ(plain->mEffect, nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"play_sound(SOUND_TWINKLESUMMARY)", L"label_efx()"}));
}

} // namespace
} // namespace Brio
