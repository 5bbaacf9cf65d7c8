// What each control type reads from its element, the drawing of bars and tabs, and
// cel animations.
#include "framework/graphics/Graphics.h"
#include "CommandLog.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/ControlReaders.h"
#include "libCore/controls/GUIButton.h"
#include "libCore/controls/GUIGroupBox.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUIPage.h"
#include "libCore/controls/GUIProgressBar.h"
#include "libCore/controls/GUIRect.h"
#include "libCore/controls/GUITab.h"
#include "libCore/controls/SprAni.h"
#include "libCore/controls/Sprite.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>

namespace Brio {
namespace {

uint32_t Packed(const Color& c) { return c.ToInt(); }

struct ReaderCase
{
    const char* name;
    const char* xml; // one control inside a container
    std::function<void(Widget*)> check;
};

const Color kRed(255, 0, 0, 255);

const ReaderCase kReaders[] = {
    {"button colours fall back to the text colour",
        "<Button><Colors><Text>0xFFFF0000</Text></Colors></Button>",
        [](Widget* w) {
            for (int i : {0, 2, 3, 4})
                EXPECT_EQ(Packed(w->GetColor(i)), Packed(kRed)) << i;
            EXPECT_EQ(Packed(w->GetColor(1)), Packed(Color(0, 0, 0, 255)));
            EXPECT_EQ(Packed(w->GetColor(5)), Packed(Color(212, 212, 212, 255)));
        }},
    {"button size needs both width and height",
        "<Button><Width>30</Width></Button>", [](Widget* w) { EXPECT_EQ(w->GetRect(), Rect(0, 0, 0, 0)); }},
    {"button timing, render mode and switches",
        "<Button><Width>30</Width><Height>12</Height><RenderMode>box</RenderMode><DownTickDelay>4</DownTickDelay>"
        "<Inverted>TRUE</Inverted><DoFinger>false</DoFinger></Button>",
        [](Widget* w) {
            auto* b = dynamic_cast<GUIButton*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->GetRect(), Rect(0, 0, 30, 12));
            EXPECT_EQ(b->mRenderMode, 2);
            EXPECT_TRUE(b->mRepeatCounter.HasLimit());
            EXPECT_TRUE(b->mInverted);
            EXPECT_FALSE(b->mDoFinger);
        }},
    {"selectable button starts selected from its attribute",
        "<BtnSelected selected=\"true\"/>",
        [](Widget* w) {
            auto* b = dynamic_cast<GUIBtnSelect*>(w);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->mSelected);
            EXPECT_TRUE(b->mDoFinger);
        }},
    {"progress bar value: a minimum above the maximum is read as the maximum and refused",
        "<ProgressBar><Width>200</Width><Height>10</Height><Horizontal>false</Horizontal>"
        "<Value><Min>10</Min><Max>5</Max><Pos>9</Pos></Value></ProgressBar>",
        [](Widget* w) {
            auto* bar = dynamic_cast<GUIProgressBar*>(w);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->mMinimum, 0.0);
            EXPECT_EQ(bar->mMaximum, 5.0);
            EXPECT_EQ(bar->mValue, 5.0);
            EXPECT_FALSE(bar->mHorizontal);
            EXPECT_EQ(bar->GetRect(), Rect(0, 0, 200, 10));
        }},
    {"pages: every element after the first Page is a page",
        "<Page><Width>300</Width><Height>200</Height><ActivePage>2</ActivePage><Pages>"
        "<Page name=\"a\"/><Other name=\"b\"/><Page name=\"c\"><GuiRect/></Page></Pages></Page>",
        [](Widget* w) {
            auto* page = dynamic_cast<GUIPage*>(w);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetPageCount(), 3u);
            EXPECT_EQ(page->GetActivePageIndex(), 2u);
            EXPECT_EQ(page->FindPage(L"b"), 1u);
            EXPECT_EQ(page->FindPage(L"none"), GUIPage::kNoPage);
            EXPECT_EQ(page->GetPage(page->FindPage(L"none")), nullptr);
            EXPECT_EQ(page->GetPage(1)->GetRect(), Rect(0, 0, 300, 200));
            EXPECT_EQ(page->GetActivePage()->GetControls().size(), 1u);
        }},
    {"rectangle colours, size and the common keys",
        "<GuiRect visible=\"false\"><Width>7</Width><Height>8</Height><AllowMouse>false</AllowMouse>"
        "<Colors><Outline>0xFFFF0000</Outline></Colors></GuiRect>",
        [](Widget* w) {
            ASSERT_NE(dynamic_cast<GUIRect*>(w), nullptr);
            EXPECT_EQ(w->GetRect(), Rect(0, 0, 7, 8));
            EXPECT_FALSE(w->mVisible);
            EXPECT_TRUE(w->mWidgetFlagsMod.mRemoveFlags & WIDGETFLAGS_ALLOW_MOUSE);
            EXPECT_EQ(Packed(w->GetColor(1)), Packed(kRed));
            EXPECT_EQ(Packed(w->GetColor(0)), Packed(Color(128, 128, 128, 255)));
        }},
    {"group box keeps its size and holds its own controls",
        "<GroupBox><Width>50</Width><Height>60</Height><Controls><GuiRect name=\"in\"/></Controls></GroupBox>",
        [](Widget* w) {
            auto* box = dynamic_cast<GUIGroupBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->mWidth, 50);
            EXPECT_EQ(box->mHeight, 60);
            EXPECT_NE(box->GetControlByName(L"in"), nullptr);
        }},
    {"tab selects its Default tab after loading",
        "<Tab><Tabs><Button name=\"first\"/><Button name=\"Default\"/></Tabs></Tab>",
        [](Widget* w) {
            auto* tab = dynamic_cast<GUITab*>(w);
            ASSERT_NE(tab, nullptr);
            EXPECT_FALSE(tab->GetControlByName(L"first")->mWidget->mDisabled);
            EXPECT_TRUE(tab->GetControlByName(L"Default")->mWidget->mDisabled);
        }},
    {"image rotation and centre",
        "<Image><Rot>90</Rot><RotCenter>4 5</RotCenter><DrawOutline>true</DrawOutline></Image>",
        [](Widget* w) {
            auto* image = dynamic_cast<GUIImage*>(w);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->mRotation, 90);
            EXPECT_EQ(image->mRotCenter, IntPoint(4, 5));
            EXPECT_TRUE(image->mDrawOutline);
        }},
};

TEST(ControlReaders, EachTypeReadsItsElement)
{
    for (const ReaderCase& c : kReaders) {
        TiXmlDocument doc;
        doc.Parse((std::string("<Dlg>") + c.xml + "</Dlg>").c_str());
        ASSERT_FALSE(doc.Error()) << c.name;
        ControlContainer container;
        ASSERT_TRUE(container.Load(doc.RootElement())) << c.name;
        ASSERT_EQ(container.GetControls().size(), 1u) << c.name;
        SCOPED_TRACE(c.name);
        c.check(container.GetControls()[0]->mWidget.get());
    }
}

TEST(ControlReaders, ProgressBarsFillTheirShareAlongTheirAxis)
{
    MemoryImage image;
    image.Create(200, 100);
    auto filledRows = [&](GUIProgressBar& bar) {
        image.Create(bar.mWidth, bar.mHeight);
        Graphics g(&image);
        bar.Draw(&g);
        int red = 0;
        for (int i = 0; i < bar.mWidth * bar.mHeight; ++i)
            red += (image.GetBits()[i] & 0xffffff) == 0xff0000;
        return red;
    };
    GUIProgressBar bar(1, nullptr);
    bar.mWidth = 200;
    bar.mHeight = 4;
    bar.SetMaximum(50);
    bar.SetValue(25);
    EXPECT_EQ(filledRows(bar), 100 * 4);
    EXPECT_EQ(image.GetBits()[99] & 0xffffff, 0xff0000u);
    EXPECT_NE(image.GetBits()[100] & 0xffffff, 0xff0000u);
    bar.SetValue(0);
    EXPECT_EQ(filledRows(bar), 0);
    bar.SetMinimum(10); // above the maximum? no: 10 <= 50 is taken
    bar.SetMaximum(3);  // below the minimum: refused
    EXPECT_EQ(bar.mMaximum, 50.0);

    GUIProgressBar up(2, nullptr);
    up.mHorizontal = false;
    up.mWidth = 3;
    up.mHeight = 100;
    up.SetMaximum(10);
    up.SetValue(5);
    EXPECT_EQ(filledRows(up), 3 * 50);
    EXPECT_NE(image.GetBits()[49 * 3] & 0xffffff, 0xff0000u); // the upper half stays empty
    up.SetValue(10);
    EXPECT_EQ(filledRows(up), 3 * 100);
    GUIProgressBar flat(3, nullptr);
    flat.SetMaximum(0);
    EXPECT_EQ(flat.GetPercent(), 0);
}

TEST(ControlReaders, TheTabPointerCentresOnTheSelectedTabBetweenItsLines)
{
    TiXmlDocument doc;
    doc.Parse("<Tabs rect=\"0 0 400 30\"><Button name=\"t\" offset=\"100 0\"><Width>60</Width><Height>20</Height>"
              "</Button></Tabs>");
    GUITab tab(1);
    MemoryImage pointer;
    pointer.Create(20, 8);
    tab.mPointerImage = &pointer;
    tab.mPointerRect = Rect(0, 0, 20, 8);
    tab.mLineRect = Rect(0, 0, 9, 3);
    ASSERT_TRUE(tab.Load(doc.RootElement()));
    tab.SelectTabByName(L"t");
    EXPECT_EQ(tab.mPointerPlace, Rect(120, 22, 20, 8));
    EXPECT_EQ(tab.mLeftLine, Rect(0, 22, 118, 3));
    EXPECT_EQ(tab.mRightLine.mX, 142);
    EXPECT_EQ(tab.mRightLine.mWidth, 400 - 142);
}

TEST(ControlReaders, ThreePatchStripsTooSmallDrawNothing)
{
    MemoryImage strip, screen;
    strip.Create(2, 2);
    uint32_t* bits = strip.GetBits();
    for (int i = 0; i < 4; ++i)
        bits[i] = 0xffff0000;
    strip.BitsChanged();
    screen.Create(10, 4);
    Graphics g(&screen);
    DrawThreePatch(&g, &strip, 10, 4, Rect(0, 0, 2, 2), true);
    DrawThreePatch(&g, &strip, 10, 4, Rect(0, 0, 2, 2), false);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(screen.GetBits()[i] & 0xffffff, 0u);
}

struct AniCase
{
    const char* xml;
    std::vector<int> frameMap;
    int totalTime;
};

TEST(SprAni, FramesRangesLoopTypesAndDelays)
{
    const AniCase cases[] = {
        {"<Ani delay=\"10\"><Frame>0,3</Frame><Frame>5</Frame></Ani>", {0, 1, 2, 3, 5}, 50},
        {"<Ani delay=\"10\"><Frame>3 0</Frame></Ani>", {3, 2, 1, 0}, 40},
        {"<Ani delay=\"10\" type=\"pingpong\" num_frame=\"4\"/>", {0, 1, 2, 3, 2, 1}, 60},
        {"<Ani delay=\"10\" begin_delay=\"500\" num_frame=\"3\"/>", {}, 520},
        {"<Ani delay=\"10\"><Frame delay=\"0\">1</Frame><Frame delay=\"30\">2</Frame></Ani>", {1, 2}, 40},
        {"<Ani delay=\"10\" type=\"PINGPONG\"><Frame delay=\"5\">0 2</Frame></Ani>", {0, 1, 2, 1}, 20},
        {"<Ani delay=\"1\"><Frame>0 999999999</Frame></Ani>", {}, 4096}, // capped
        {"<Ani type=\"sideways\"/>", {}, 1},
    };
    for (const AniCase& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        SprAni ani;
        ReadSpriteAnimation(doc.RootElement(), &ani);
        if (!c.frameMap.empty()) {
            EXPECT_EQ(ani.mFrameMap, c.frameMap) << c.xml;
        }
        EXPECT_EQ(ani.mTotalAnimTime, c.totalTime) << c.xml;
        EXPECT_LE(ani.mPerFrameDelay.size(), static_cast<size_t>(ani.mNumCels)) << c.xml;
        for (int t = 0; t < ani.mTotalAnimTime + 20; t += 3)
            ani.GetFlip(t); // never past the tables
    }
    FlipPair flip;
    EXPECT_TRUE(ParseFlip(L"true", flip));
    EXPECT_EQ(flip, FlipPair(true, false));
    EXPECT_TRUE(ParseFlip(L"false,TRUE", flip));
    EXPECT_EQ(flip, FlipPair(false, true));
    EXPECT_FALSE(ParseFlip(L"", flip));
    EXPECT_EQ(ParseLoopType(L"Loop"), 3);
    // The same from an attribute or from the element's text; missing parts give false.
    TiXmlDocument doc;
    doc.Parse(R"(<Flip side="true, true">false true</Flip>)");
    const TiXmlElement* element = doc.RootElement();
    flip = FlipPair(false, false);
    EXPECT_TRUE(ReadFlipAttribute(element, L"side", flip));
    EXPECT_EQ(flip, FlipPair(true, true));
    EXPECT_TRUE(ReadFlipText(element, flip));
    EXPECT_EQ(flip, FlipPair(false, true));
    EXPECT_FALSE(ReadFlipAttribute(element, L"other", flip));
    EXPECT_FALSE(ReadFlipText(nullptr, flip));
    EXPECT_EQ(flip, FlipPair(false, true)); // untouched by the misses
}

TEST(Sprite, DrawsTheCelOfItsAnimationAndNeedsAnImageToLoad)
{
    MemoryImage strip, screen;
    strip.Create(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            strip.GetBits()[y * 8 + x] = x < 4 ? 0xffff0000u : 0xff00ff00u;
    strip.mNumCols = 2;
    strip.BitsChanged();
    screen.Create(32, 32);
    Sprite sprite;
    sprite.SetImage(&strip);
    EXPECT_EQ(sprite.CelWidth(), 4);
    auto ani = std::make_shared<SprAni>();
    ani->mFrameMap = {1, 7}; // the second step names a cel the strip lacks: clamped
    ani->mFrameDelay = 10;
    ani->Compute(2, 0, 0, FlipPair());
    sprite.SetAnimation(ani);
    for (int time : {0, 10}) {
        Graphics g(&screen);
        g.ClearRect(0, 0, 32, 32);
        sprite.Draw(&g, FloatPoint(12, 12), time);
        int red = 0, green = 0;
        for (int i = 0; i < 32 * 32; ++i) {
            const uint32_t p = screen.GetBits()[i]; // the blend may round a channel slightly
            red += ((p >> 16) & 0xff) > 0xf0;
            green += ((p >> 8) & 0xff) > 0xf0 && ((p >> 16) & 0xff) < 0x10;
        }
        EXPECT_EQ(red, 0) << time;
        EXPECT_GT(green, 0) << time;
    }
    TiXmlDocument doc;
    doc.Parse("<Sprite><Color>0xFF00FF00</Color></Sprite>");
    Sprite loaded;
    EXPECT_FALSE(Sprite::Load(doc.RootElement(), loaded)); // no image
}

TEST(GUIImage, EffectsWaitTheirDelayThenScaleWhileTurningOrFlyAnArc)
{
    CommandLog log{L"play_sound_no_pause"};
    WidgetManager manager(nullptr);
    MemoryImage picture;
    picture.Create(100, 100);
    TiXmlDocument doc;
    doc.Parse("<Dlg><Image name=\"grow\" offset=\"200 200\"><Efx type=\"scale\"><Size from=\"0,0\" to=\"100 100\"/>"
              "<Speed shift=\"0\">2</Speed></Efx></Image>"
              "<Image name=\"fly\" offset=\"300 300\"><Efx type=\"other\" mod=\"fly\"><Eclipse axisA=\"50\" axisB=\"20\" "
              "numSteps=\"50\" beginAngle=\"0\" endAngle=\"180\"/></Efx></Image>"
              "<Image name=\"still\"><Efx type=\"scale\"><Size to=\"0 0\"/></Efx></Image></Dlg>");
    ControlContainer container;
    ASSERT_TRUE(container.Load(doc.RootElement()));
    auto* grow = ControlContainer::FindGUIImage(&container, L"grow");
    auto* fly = ControlContainer::FindGUIImage(&container, L"fly");
    auto* still = ControlContainer::FindGUIImage(&container, L"still");
    ASSERT_TRUE(grow && fly && still);
    EXPECT_EQ(grow->mDelay, 0.5f); // a shift of 0 keeps the default
    EXPECT_EQ(fly->mEffectKind, 3);
    for (GUIImage* image : {grow, fly, still})
        image->mNormalImage = &picture;
    manager.AddWidget(&container);

    still->StartEffect(); // nothing to grow to: over at once
    EXPECT_FALSE(still->mEffect);

    grow->StartEffect();
    EXPECT_EQ(grow->GetRect(), Rect(150, 150, 100, 100)); // centred on its position
    int updates = 0;
    while (!grow->mRunning && updates < 100) {
        manager.UpdateFrame();
        ++updates;
    }
    EXPECT_NEAR(updates, 50, 1); // half a second of timeline steps
    while (grow->mEffect && updates < 1000) {
        manager.UpdateFrame();
        ++updates;
    }
    EXPECT_FALSE(grow->mEffect);
    EXPECT_NEAR(grow->mCurScale.mX, 1.0f, 0.03f);
    EXPECT_EQ(grow->mAngle, 0.0f); // one full turn on the way

    fly->StartEffect();
    EXPECT_EQ(fly->mPath.size(), 26u);
    for (int i = 0; i < 200 && fly->mEffect; ++i) {
        manager.UpdateFrame();
        manager.MarkAllDirty();
        MemoryImage screen;
        screen.Create(8, 8);
        Graphics g(&screen);
        fly->Draw(&g); // one path point per draw
    }
    EXPECT_FALSE(fly->mEffect);
    EXPECT_EQ(log.Take(), (std::vector<std::wstring>{L"play_sound_no_pause(SOUND_END_SUPERSTAR,iterate)"}));
    manager.RemoveWidget(&container);
}

} // namespace
} // namespace Brio
