// The cake place against a recording decoration: picking from the palette by name
// and by click, handing clicks to the decoration, the overlay fade and drawing; its
// palette buttons; and the wrapper place, which does nothing.
#include "ControlResources.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/CakeDecoration.h"
#include "libCore/controls/GUICakePlace.h"
#include "libCore/controls/GUIWrapperPlace.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace Brio {
namespace {

struct Calls
{
    std::vector<std::wstring> log;
    int clones = 0;
};

// Writes each call down; copies share the log of their template.
struct RecordingDecoration : CakeDecoration
{
    explicit RecordingDecoration(Calls& calls) : mCalls(calls) {}
    std::shared_ptr<CakeDecoration> Clone() const override
    {
        ++mCalls.clones;
        auto copy = std::make_shared<RecordingDecoration>(mCalls);
        copy->mCursorName = mCursorName;
        return copy;
    }
    void Draw(Graphics*) override { mCalls.log.push_back(L"draw"); }
    void UnpaintAll() override { mCalls.log.push_back(L"unpaint"); }
    void Paint(int x, int y, const std::wstring& name, const IntPoint& shift, Image* image) override
    {
        mCalls.log.push_back(L"paint " + std::to_wstring(x) + L"," + std::to_wstring(y) + L" " + name + L" " +
            std::to_wstring(shift.mX) + L"," + std::to_wstring(shift.mY) + (image ? L" image" : L" none"));
    }
    void SetBackground(Image* image, const IntPoint& p) override
    {
        mCalls.log.push_back(L"background " + std::wstring(image ? L"image " : L"none ") + std::to_wstring(p.mX));
    }
    std::wstring& GetCursorName() override { return mCursorName; }
    void Update() override { mCalls.log.push_back(L"update"); }
    void SetAllImages(Image*, const IntPoint&) override { mCalls.log.push_back(L"first"); }
    void SetAllDefaultPaintImages(Image*, const IntPoint&) override { mCalls.log.push_back(L"second"); }
    void SetAllMarkerImages(Image*, const IntPoint&) override { mCalls.log.push_back(L"highlight"); }
    void SetSoundName(const std::wstring& name) override { mCalls.log.push_back(L"sound " + name); }

    Calls& mCalls;
    std::wstring mCursorName;
};

// A place at (100, 50) with three palette buttons: "Cream" and "nut" 40 x 30 (the
// nut overlapping the cream), and "Berry", disabled.
struct Place : ::testing::Test
{
    Place()
    {
        cream = resources.AddImage("IMG_CREAM", 40, 30, 0xFFFFFFFFu);
        nut = resources.AddImage("IMG_NUT", 40, 30, 0xFF804000u);
        resources.AddImage("IMG_BERRY", 40, 30, 0xFFFF0000u);
        doc.Parse("<CakePlace><Size>100 50 300 200</Size><Buttons>"
                  "<Cream x=\"10\" y=\"20\" imageID=\"IMG_CREAM\" cursorShift=\"-5 -6\" imageShift=\"1 2\"/>"
                  "<nut x=\"30\" y=\"20\" imageID=\"IMG_NUT\"/>"
                  "<Berry x=\"200\" y=\"20\" imageID=\"IMG_BERRY\" disabled=\"true\"/>"
                  "</Buttons><SegmentSound>SOUND_DAB</SegmentSound></CakePlace>");
        EXPECT_TRUE(place.Load(doc.RootElement()));
        decoration.mCursorName = L"CREAM";
    }

    ControlResources resources;
    MemoryImage* cream;
    MemoryImage* nut;
    TiXmlDocument doc;
    Calls calls;
    RecordingDecoration decoration{calls};
    GUICakePlace place;
};

TEST_F(Place, ADecorationIsACopyOfTheTemplateThatPicksItsDefault)
{
    place.SelectDecoration(L"nut"); // no decoration yet: nothing to pick for
    EXPECT_EQ(place.mSelectedImage, nullptr);
    place.SetDecoration(decoration);
    EXPECT_EQ(calls.clones, 1);
    EXPECT_NE(place.GetDecoration().get(), &decoration);
    EXPECT_EQ(calls.log, (std::vector<std::wstring>{L"sound SOUND_DAB"}));
    EXPECT_EQ(place.mSelectedName, L"Cream"); // "CREAM" matched, the button's own case kept
    EXPECT_EQ(place.mSelectedImage, cream);
    EXPECT_EQ(place.mCursorShift, IntPoint(-5, -6));
    EXPECT_EQ(place.mImageShift, IntPoint(1, 2));

    place.SelectDecoration(L"Walnut"); // no such button: the pick stays
    EXPECT_EQ(place.mSelectedName, L"Cream");
    EXPECT_EQ(place.mSelectedImage, cream);
    place.SelectDecoration(L"NUT");
    EXPECT_EQ(place.mSelectedName, L"nut");
    EXPECT_EQ(place.mImageShift, IntPoint(0, 0));
}

TEST_F(Place, AClickPaintsWithThePickFirstThenPicksAnew)
{
    decoration.mCursorName.clear();
    place.SetDecoration(decoration);
    EXPECT_EQ(place.mSelectedImage, nullptr); // no default named: nothing picked
    calls.log.clear();
    place.MouseDown(60, 40, 0, 1); // on both buttons: the later one wins
    place.MouseDown(60, 40, 0, 1);
    place.MouseDown(20, 25, 1, 1); // paints with the nut, then picks the cream
    place.MouseDown(210, 25, 0, 1); // the disabled berry is never picked
    EXPECT_EQ(calls.log, (std::vector<std::wstring>{L"paint 60,40  0,0 none", L"paint 60,40 nut 0,0 image",
                             L"paint 20,25 nut 0,0 image", L"paint 210,25 Cream 1,2 image"}));
    EXPECT_EQ(place.mSelectedName, L"Cream");
}

TEST_F(Place, PaletteButtonsAndTheStationsCalls)
{
    CPButton button;
    button.mPos = IntPoint(10, 20);
    EXPECT_FALSE(button.Contains(10, 20)); // no image
    button.SetImage(cream);
    for (auto [x, y, inside] : {std::tuple{50, 50, true}, {10, 20, true}, {51, 20, false}, {9, 20, false}})
        EXPECT_EQ(button.Contains(x, y), inside) << x << "," << y;
    button.SetDisabled(true);
    EXPECT_FALSE(button.Contains(50, 50));

    place.SetDecoration(decoration);
    place.UpdateButtons({L"NUT", L"berry"});
    EXPECT_TRUE(place.mButtons[0]->mDisabled);
    EXPECT_FALSE(place.mButtons[1]->mDisabled);
    EXPECT_FALSE(place.mButtons[2]->mDisabled);
    place.UpdateButtons({});
    for (auto& b : place.mButtons)
        EXPECT_TRUE(b->mDisabled);

    calls.log.clear();
    place.ClearDecoration();
    place.SetCakeImage(cream, IntPoint(7, 8));
    place.SetSegmentImage(nullptr, IntPoint());
    place.SetSegmentSecondImage(nullptr, IntPoint());
    place.SetSegmentHighlight(nullptr, IntPoint());
    place.Update();
    EXPECT_EQ(calls.log, (std::vector<std::wstring>{L"unpaint", L"background image 7", L"first", L"second",
                             L"highlight", L"update"}));
    EXPECT_EQ(place.mCakeImage, cream);
}

TEST_F(Place, TheOverlayFadesInAndThePickFollowsTheMouse)
{
    MemoryImage screen;
    screen.Create(300, 200);
    Graphics g(&screen);
    auto at = [&](int x, int y) { return screen.GetBits()[y * 300 + x]; };
    MemoryImage* overlay = resources.AddImage("IMG_SHINE", 10, 10, 0xFF0000FFu);
    place.SetOverlay(overlay, IntPoint(250, 150));
    for (auto [counter, blue] : {std::pair{200, 0u}, {250, 0u}, {100, 127u}, {0, 255u}}) {
        std::fill(screen.GetBits(), screen.GetBits() + 300 * 200, 0xFF000000u);
        place.SetOverlayCounter(counter);
        place.Draw(&g);
        EXPECT_NEAR(int(at(255, 155) & 0xFF), int(blue), 1) << counter;
    }
    EXPECT_TRUE(g.GetColor() == Color(255, 255, 255, 255));
    EXPECT_FALSE(g.GetColorizeImages());
    place.SetOverlayCounter(2);
    place.Update();
    place.Update();
    place.Update();
    EXPECT_EQ(place.mOverlayCounter, 0);

    struct Host : WidgetHost
    {
        bool StepApplication(bool*) override { return true; }
        bool KillDialog(int) override { return false; }
        void SetCursor(int c) override { cursor = c; }
        int cursor = -1;
    } host;
    WidgetManager manager(nullptr);
    manager.mHost = &host;
    manager.MouseMove(130, 90);
    manager.AddWidget(&place);
    EXPECT_EQ(place.mCursorPos, IntPoint(30, 40)); // the manager's mouse, in the place
    manager.MouseMove(140, 95);
    EXPECT_EQ(host.cursor, -1); // nothing picked: the cursor is left alone
    place.SetDecoration(decoration);
    manager.MouseMove(250, 170);
    EXPECT_EQ(host.cursor, 11); // the system cursor hides behind the pick
    std::fill(screen.GetBits(), screen.GetBits() + 300 * 200, 0xFF000000u);
    place.SetOverlay(nullptr, IntPoint());
    place.Draw(&g);
    EXPECT_GE(at(150 - 5, 120 - 6) & 0xFF, 0xFEu); // the cream at the mouse and its shift
    EXPECT_EQ(at(150 - 6, 120 - 6) & 0xFFFFFF, 0u);
    manager.RemoveWidget(&place);
}

TEST_F(Place, ACopySharesTheDecorationAndCopiesThePalette)
{
    place.SetDecoration(decoration);
    place.SetOverlayCounter(50);
    GUICakePlace copy;
    copy.CopyFrom(place);
    EXPECT_EQ(copy.GetDecoration(), place.GetDecoration());
    ASSERT_EQ(copy.mButtons.size(), 3u);
    EXPECT_NE(copy.mButtons[0], place.mButtons[0]);
    EXPECT_EQ(copy.mButtons[0]->GetName(), L"Cream");
    EXPECT_EQ(copy.mSelectedImage, cream);
    EXPECT_EQ(copy.GetRect(), place.GetRect());
    EXPECT_EQ(copy.mOverlayCounter, 0);
    EXPECT_TRUE(copy.mSegmentSound.empty());
    place.CopyFrom(place);
    EXPECT_EQ(place.mButtons.size(), 3u);
}

TEST(WrapperPlace, DrawsAndDoesNothing)
{
    MemoryImage screen;
    screen.Create(20, 20);
    WidgetManager manager(nullptr);
    manager.mImage = &screen;
    GUIWrapperPlace place;
    EXPECT_TRUE(place.Load(nullptr));
    place.Resize(0, 0, 20, 20);
    manager.AddWidget(&place);
    manager.MarkAllDirty();
    manager.DrawScreen();
    manager.MouseMove(5, 5);
    manager.MouseDown(5, 5, 1);
    manager.MouseUp(5, 5, 1);
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ(screen.GetBits()[i], 0u);
    manager.RemoveWidget(&place);
}

} // namespace
} // namespace Brio
