// The studio's check box, edit field, rich-text list, scroll bar and slider: what
// their descriptions read, and how they draw and react through a real manager.
#include "CommandLog.h"
#include "ControlResources.h"

#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/controls/GUICakePlace.h"
#include "libCore/controls/GUICheckbox.h"
#include "libCore/controls/GUIEdit.h"
#include "libCore/controls/GUIImage.h"
#include "libCore/controls/GUIList.h"
#include "libCore/controls/GUIPolytypicList.h"
#include "libCore/controls/GUIScrollbar.h"
#include "libCore/controls/GUISlider.h"
#include "libCore/controls/GUIWrapperPlace.h"
#include "libCore/scenes/Document.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <functional>

namespace Brio {
namespace {

const uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

// Blending may round a channel by one.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int(actual >> shift & 0xFF), e = int(expected >> shift & 0xFF);
        if (a < e - 1 || a > e + 1)
            return false;
    }
    return true;
}

struct Readers : ::testing::Test
{
    Readers()
    {
        resources.AddImage("IMG_BOX", 20, 10, kRed);
        resources.AddImage("IMG_STRIP", 30, 6, kGreen);
        resources.AddImage("IMG_THUMB", 12, 20, kBlue);
    }
    // The container of one control description.
    std::unique_ptr<ControlContainer> Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(("<Dlg>" + xml + "</Dlg>").c_str());
        EXPECT_FALSE(doc.Error()) << xml;
        auto container = std::make_unique<ControlContainer>();
        EXPECT_TRUE(container->Load(doc.RootElement()));
        EXPECT_EQ(container->GetControls().size(), 1u);
        return container;
    }
    template <class T> T* Only(ControlContainer& container)
    {
        auto* widget = dynamic_cast<T*>(container.GetControls().at(0)->mWidget.get());
        EXPECT_NE(widget, nullptr);
        return widget;
    }

    ControlResources resources;
};

TEST_F(Readers, CheckBoxImagesSizeAndColours)
{
    auto c = Load("<Checkbox><Unchecked>IMG_BOX</Unchecked><Checked>IMG_THUMB</Checked>"
                  "<Over rect=\"0 0 5 5\">IMG_STRIP</Over><Colors><Check>0xFFFF0000</Check></Colors></Checkbox>");
    auto* box = Only<GUICheckbox>(*c);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetRect(), Rect(0, 0, 20, 10)); // from the unchecked image
    EXPECT_NE(box->mCheckedImage, nullptr);
    EXPECT_EQ(box->mDisabledCheckedImage, nullptr);
    EXPECT_EQ(box->mOverRect, Rect(0, 0, 5, 5));
    EXPECT_EQ(box->mOverCheckedImage, nullptr);
    EXPECT_EQ(box->mCheckColor.ToInt(), kRed);
}

TEST_F(Readers, EditLimitsFiltersLooks)
{
    auto c = Load("<Edit><MaxChars>8</MaxChars><Width>120</Width><Height>24</Height><DenyChars>q</DenyChars>"
                  "<Colors><Outline>0xFF00FF00</Outline></Colors><Bkg rect=\"0 0 9 9\">IMG_BOX</Bkg>"
                  "<DrawOutline>true</DrawOutline></Edit>");
    auto* edit = Only<GUIEdit>(*c);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->mMaxChars, 8);
    EXPECT_EQ(edit->GetRect(), Rect(0, 0, 120, 24));
    EXPECT_EQ(edit->mDenyChars, L"q");
    EXPECT_EQ(edit->mAllowChars, L"");
    EXPECT_EQ(edit->GetColor(1).ToInt(), kGreen);
    EXPECT_EQ(edit->mBkgRect, Rect(0, 0, 9, 9));
    EXPECT_TRUE(edit->mDrawOutline);
}

// The record's "AllowChar" list is the container's filter for every key typed
// through the manager into the focused field.
TEST_F(Readers, AnEditsAllowCharListFiltersWhatIsTypedIntoIt)
{
    auto c = Load("<Edit><Width>120</Width><Height>24</Height><AllowChar>0123456789</AllowChar>"
                  "<Snd><ButtonPress>SOUND_CLICK</ButtonPress></Snd></Edit>");
    Control& record = *c->GetControls().at(0);
    EXPECT_EQ(record.mAllowedChars, L"0123456789");
    EXPECT_EQ(record.mSndMap.at(L"ButtonPress"), L"SOUND_CLICK");
    auto* edit = Only<GUIEdit>(*c);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->mAllowChars, L""); // the field's own list is a separate setting

    WidgetManager manager(nullptr);
    manager.AddWidget(c.get());
    manager.SetFocus(edit);
    for (wchar_t ch : std::wstring(L"4a2 9x"))
        manager.KeyChar(ch);
    EXPECT_EQ(edit->mString, L"429");
    EXPECT_FALSE(c->AllowChar(record.mId + 1000, L'4')); // no such record

    auto open = Load("<Edit><Width>120</Width><Height>24</Height></Edit>");
    auto* free = Only<GUIEdit>(*open);
    ASSERT_NE(free, nullptr);
    manager.AddWidget(open.get());
    manager.SetFocus(free);
    for (wchar_t ch : std::wstring(L"4a"))
        manager.KeyChar(ch);
    EXPECT_EQ(free->mString, L"4a"); // no list: anything goes
    manager.RemoveWidget(open.get());
    manager.RemoveWidget(c.get());
}

TEST_F(Readers, SliderSizeComesFromTheGivenSizeTheThumbOrTheTrack)
{
    const struct
    {
        const char* xml;
        Rect size;
    } cases[] = {
        {"<Slider><Track>IMG_STRIP</Track><Thumb>IMG_THUMB</Thumb></Slider>", Rect(0, 0, 12, 20)},
        {"<Slider><Track>IMG_STRIP</Track><Thumb>IMG_THUMB</Thumb><Width>150</Width><Height>30</Height></Slider>",
            Rect(0, 0, 150, 30)},
        {"<Slider><Track>IMG_STRIP</Track></Slider>", Rect(0, 0, 30, 6)},
    };
    for (const auto& k : cases) {
        auto c = Load(k.xml);
        auto* slider = Only<GUISlider>(*c);
        ASSERT_NE(slider, nullptr) << k.xml;
        EXPECT_EQ(slider->GetRect(), k.size) << k.xml;
        EXPECT_NE(slider->mTrackImage, nullptr);
    }
}

TEST_F(Readers, ScrollBarThumbButtonsAndAxis)
{
    auto c = Load("<Scrollbar><Horizontal>true</Horizontal><Width>100</Width><Height>16</Height>"
                  "<Thumb rect=\"0 0 20 16\">IMG_THUMB</Thumb><Bkg>IMG_STRIP</Bkg><ThumbDisable>true</ThumbDisable>"
                  "<ButtonUp><Normal>IMG_BOX</Normal></ButtonUp></Scrollbar>");
    auto* bar = Only<GUIScrollbar>(*c);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->mHorizontal);
    EXPECT_TRUE(bar->mDownButton->mHorizontal);
    EXPECT_EQ(bar->GetRect(), Rect(0, 0, 100, 16));
    EXPECT_EQ(bar->mThumbRect, Rect(0, 0, 20, 16));
    EXPECT_EQ(bar->mTrackRect, Rect(0, 0, 30, 6));
    EXPECT_TRUE(bar->mThumbDisable);
    EXPECT_NE(dynamic_cast<GUIScrollbutton*>(bar->mUpButton.get()), nullptr);
    EXPECT_NE(bar->mUpButton->mButtonImage, nullptr);
    EXPECT_EQ(bar->mDownButton->mButtonImage, nullptr);
}

TEST_F(Readers, AListsScrollBarIsAChildRecordBesideOrBelowIt)
{
    const struct
    {
        const char* bar;
        Rect place;
    } cases[] = {
        {"<Scrollbar><Width>16</Width></Scrollbar>", Rect(110, 20, 16, 80)},
        {"<Scrollbar><Horizontal>TRUE</Horizontal><Height>12</Height></Scrollbar>", Rect(10, 100, 100, 12)},
    };
    for (const auto& k : cases) {
        auto c = Load(std::string("<List offset=\"10 20\"><Font>FONT_LIST</Font><Width>100</Width><Height>80</Height>"
                                  "<DrawOutline>false</DrawOutline>") +
            k.bar + "</List>");
        auto* list = Only<GUIList>(*c);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->mFont, resources.ListFont()); // the application's font itself
        EXPECT_FALSE(list->mDrawOutline);
        const Control& record = *c->GetControls()[0];
        ASSERT_EQ(record.mChildren.size(), 1u);
        auto* bar = dynamic_cast<GUIScrollbar*>(record.mChildren[0]->mWidget.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(list->mScrollbar, bar);
        EXPECT_EQ(bar->GetRect(), k.place) << k.bar;
        EXPECT_NE(record.mChildren[0]->mId, record.mId);

        // The bar scrolls the list, and the list's lines set the bar's range.
        for (int i = 0; i < 40; ++i)
            list->AddLine(L"line", false);
        EXPECT_EQ(bar->mMaxValue, 40.0);
        bar->SetValue(7);
        EXPECT_EQ(list->mPosition, 7.0);
    }
}

TEST_F(Readers, PolytypicListTemplateAndScrollBar)
{
    auto c = Load("<PolytypicList><Width>200</Width><Height>100</Height><Line>Row</Line>"
                  "<Colors><Bkg>0xFF0000FF</Bkg></Colors><Scrollbar><Width>16</Width></Scrollbar></PolytypicList>");
    auto* list = Only<GUIPolytypicList>(*c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mLineTemplate, L"Row");
    EXPECT_EQ(list->GetColor(0).ToInt(), kBlue);
    ASSERT_NE(list->mScrollbar, nullptr);
    EXPECT_EQ(list->mScrollbar->GetRect(), Rect(200, 0, 16, 100));
}

TEST_F(Readers, PlacesReadTheirOwnElement)
{
    auto c = Load("<CakePlace><Size>1, 2, 300, 200</Size><Buttons><Cream x=\"5\" y=\"6\" imageID=\"IMG_BOX\" "
                  "cursorShift=\"-3 4\" imageShift=\"7 8\"/><!-- skipped -->text<Nut disabled=\"true\"/></Buttons>"
                  "<SegmentSound>SOUND_CREAM</SegmentSound></CakePlace>");
    auto* place = Only<GUICakePlace>(*c);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->GetRect(), Rect(0, 0, 300, 200)); // the container places it at its offset
    ASSERT_EQ(place->mButtons.size(), 2u);
    const CPButton& cream = *place->mButtons[0];
    EXPECT_EQ(cream.GetName(), L"Cream");
    EXPECT_EQ(cream.mImageId, L"IMG_BOX");
    EXPECT_EQ(cream.mPos, IntPoint(5, 6));
    EXPECT_EQ(cream.GetCursorShift(), IntPoint(-3, 4));
    EXPECT_EQ(cream.GetImageShift(), IntPoint(7, 8));
    EXPECT_EQ(cream.GetImage(), nullptr); // images are looked up when the decoration comes
    EXPECT_TRUE(place->mButtons[1]->mDisabled);
    EXPECT_EQ(place->mSegmentSound, L"SOUND_CREAM");

    TiXmlDocument doc;
    doc.Parse("<CakePlace><Size>1 2 3 4</Size><Buttons><A/></Buttons></CakePlace><CakePlace><Size>4 5 6</Size></CakePlace>");
    GUICakePlace alone;
    ASSERT_TRUE(alone.Load(doc.RootElement()));
    EXPECT_EQ(alone.GetRect(), Rect(1, 2, 3, 4));
    ASSERT_TRUE(alone.Load(doc.RootElement()->NextSiblingElement())); // fewer than four numbers
    EXPECT_EQ(alone.GetRect(), Rect(0, 0, 0, 0));
    EXPECT_TRUE(alone.mButtons.empty()); // each load starts a new palette
    EXPECT_FALSE(alone.Load(nullptr));
    auto wrapper = Load("<WrapperPlace><Size>1 2 3 4</Size></WrapperPlace>");
    EXPECT_EQ(Only<GUIWrapperPlace>(*wrapper)->GetRect(), Rect(0, 0, 0, 0));
}

// Paints a manager's tree into a screen image and reads pixels back.
struct Screen : ::testing::Test
{
    Screen()
    {
        image.Create(200, 200);
        manager.mImage = &image;
    }
    uint32_t At(int x, int y) { return image.GetBits()[y * 200 + x]; }
    void Paint(bool all = true)
    {
        if (all)
            manager.MarkAllDirty();
        manager.DrawScreen();
    }

    ControlResources resources;
    WidgetManager manager{nullptr};
    MemoryImage image;
};

TEST_F(Screen, ACheckBoxShowsItsHoverImageOnlyForTheStateThatHasOne)
{
    GUICheckbox box(1, nullptr);
    box.mUncheckedImage = resources.AddImage("U", 20, 20, kRed);
    box.mCheckedImage = resources.AddImage("C", 20, 20, kGreen);
    box.SetImage(2, L"O");
    EXPECT_EQ(box.mOverImage, nullptr); // no such image yet
    resources.AddImage("O", 20, 20, kBlue);
    box.SetImage(2, L"O");
    box.Resize(10, 10, 20, 20);
    manager.AddWidget(&box);
    Paint();
    EXPECT_TRUE(Near(At(15, 15), kRed));
    manager.MouseMove(15, 15);
    Paint(false); // the hover asked for its own repaint
    EXPECT_TRUE(Near(At(15, 15), kBlue));
    manager.MouseDown(15, 15, 1); // now checked, still hovered: no hover look for it
    manager.MouseUp(15, 15, 1);
    Paint();
    EXPECT_TRUE(Near(At(15, 15), kGreen));
    manager.RemoveWidget(&box);
}

// Both the hover glow and the stretched look may reach past the control's rectangle.
TEST_F(Screen, AnImagesHoverGlowAndStretchedLookDrawPastItsRectangle)
{
    MemoryImage* red = resources.AddImage("IMG_RED", 20, 20, kRed);
    GUIImage control(1, nullptr);
    control.mNormalImage = red;
    control.SetImage(1, L"IMG_GLOW");
    EXPECT_EQ(control.mHoverImage, nullptr);
    resources.AddImage("IMG_GLOW", 40, 40, kBlue);
    control.SetImage(1, L"IMG_GLOW");
    control.Resize(50, 50, 20, 20);
    manager.AddWidget(&control);
    manager.MouseMove(60, 60);
    Paint();
    EXPECT_TRUE(Near(At(42, 42), kBlue)); // the glow is centred behind the image
    EXPECT_TRUE(Near(At(60, 60), kRed));
    manager.MouseMove(150, 150);

    // Stretched: the image, scaled by the factors, is centred on |2 (size - size * factor)|.
    struct Case
    {
        FloatPoint stretch;
        IntPoint inside, outside;
    };
    const Case cases[] = {
        {FloatPoint(1.0f, 1.0f), IntPoint(42, 42), IntPoint(62, 62)}, // centred on the corner
        {FloatPoint(0.5f, 0.5f), IntPoint(70, 70), IntPoint(60, 60)}, // 10 wide, centred on (20, 20)
    };
    control.mRenderMode = 1;
    for (const Case& c : cases) {
        control.mStretch = c.stretch;
        std::fill(image.GetBits(), image.GetBits() + 200 * 200, 0u);
        Paint();
        EXPECT_TRUE(Near(At(c.inside.mX, c.inside.mY), kRed)) << c.stretch.mX;
        EXPECT_FALSE(Near(At(c.outside.mX, c.outside.mY), kRed)) << c.stretch.mX;
    }
    manager.RemoveWidget(&control);
}

TEST_F(Screen, AnEditBackgroundNeedsASourceRectAndTheOutlineItsSwitch)
{
    GUIEdit edit(1, nullptr);
    edit.Resize(0, 0, 100, 30);
    edit.SetColor(0, Color(0, 0, 255, 255));
    edit.SetColor(1, Color(0, 255, 0, 255));
    edit.SetImage(L"IMG_BOX");
    resources.AddImage("IMG_BOX", 12, 12, kRed);
    edit.SetImage(L"IMG_BOX");
    manager.AddWidget(&edit);
    Paint();
    EXPECT_TRUE(Near(At(50, 28), kBlue)); // a zero rect: filled with colour 0
    EXPECT_TRUE(Near(At(0, 0), kBlue)); // and no outline
    edit.mBkgRect = Rect(0, 0, 12, 12);
    edit.mDrawOutline = true;
    Paint();
    EXPECT_TRUE(Near(At(50, 28), kRed)); // the box stretched over the field
    EXPECT_TRUE(Near(At(0, 0), kGreen));
    manager.RemoveWidget(&edit);
}

TEST(GUIEdit, DenyWinsOverAllowAndCaseMatters)
{
    ControlResources resources;
    GUIEdit edit(1, nullptr);
    edit.Resize(0, 0, 200, 20);
    edit.mDenyChars = L"x";
    edit.mAllowChars = L"xyzA";
    for (wchar_t c : std::wstring(L"xyaYAz"))
        edit.KeyChar(c);
    EXPECT_EQ(edit.mString, L"yAz");
    EXPECT_FALSE(edit.IsCharAllowed(L'x'));
    edit.mAllowChars.clear();
    EXPECT_TRUE(edit.IsCharAllowed(L'Y'));
    // Compared as 16-bit units: U+10078 has the unit of 'x'.
    EXPECT_FALSE(edit.IsCharAllowed(static_cast<wchar_t>(0x10078)));
}

void ExpectInStep(GUIList& list)
{
    ASSERT_EQ(list.mDocuments.size(), list.mLines.size());
    for (size_t i = 0; i < list.mLines.size(); ++i)
        EXPECT_EQ(list.mDocuments[i]->GetText(), list.mLines[i]) << i;
}

TEST(GUIList, DocumentsFollowTheLinesThroughEveryChange)
{
    ControlResources resources;
    MemoryImage screen;
    screen.Create(100, 100);
    Graphics g(&screen);
    GUIList list(1, resources.ListFont(), nullptr);
    GUIList column(2, resources.ListFont(), nullptr);
    list.mChildList = &column;
    column.mParentList = &list;
    list.Resize(0, 0, 100, 100);
    column.Resize(0, 0, 100, 100);
    const std::function<void()> steps[] = {
        [&] { list.AddLine(L"b", true), list.AddLine(L"d", true), list.AddLine(L"a", true); },
        [&] { list.SetLine(1, L"^COLOR:255,0,0^c"); },
        [&] { list.SetLine(9, L"none"), list.RemoveLine(9), list.RemoveLine(-1); },
        [&] { list.Sort(false); },
        [&] { list.RemoveLine(0); },
        [&] { column.AddLine(L"own", false); },
        [&] { list.RemoveAll(); },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i]();
        // A column's lines change through its linked list: caught up when drawn.
        list.Draw(&g);
        column.Draw(&g);
        ExpectInStep(list);
        ExpectInStep(column);
    }
    list.AddLine(L"x", false);
    EXPECT_EQ(list.mDocuments[0]->GetText(), L"x");
}

TEST(GUIList, OnlyTheLinesInViewAreDrawnAndEachKeepsItsColour)
{
    ControlResources resources;
    MemoryImage screen;
    screen.Create(100, 200);
    Graphics g(&screen);
    GUIList list(1, resources.ListFont(), nullptr);
    list.Resize(0, 0, 100, 200);
    list.SetColor(0, Color(255, 255, 255, 255));
    list.SetColor(1, Color(0, 255, 0, 255));
    const int h = list.mItemHeight;
    auto inkInRow = [&](int row) {
        int ink = 0;
        // Inside the row: a descender may reach a pixel into the next.
        for (int y = 4 + row * h + 2; y < 4 + (row + 1) * h - 2 && y < 196; ++y)
            for (int x = 4; x < 96; ++x)
                ink += (screen.GetBits()[y * 100 + x] & 0xFFFFFF) != 0xFFFFFF;
        return ink;
    };
    list.Draw(&g); // empty: the background and the outline
    EXPECT_EQ(screen.GetBits()[0], kGreen);
    EXPECT_EQ(inkInRow(0), 0);

    for (const wchar_t* line : {L"Wheat", L"Rye", L"Spelt"})
        list.AddLine(line, false);
    list.SetLineColor(1, Color(255, 0, 0, 255));
    list.SetSelect(1);
    list.SetColor(4, Color(0, 0, 255, 255));
    list.Draw(&g);
    EXPECT_GT(inkInRow(0), 0);
    EXPECT_GT(inkInRow(2), 0);
    EXPECT_EQ(inkInRow(3), 0);
    // The selected line sits on its band in its own red.
    int red = 0;
    for (int y = 4 + h; y < 4 + 2 * h; ++y)
        for (int x = 4; x < 96; ++x)
            red += (screen.GetBits()[y * 100 + x] & 0xFF0000) > 0x800000;
    EXPECT_GT(red, 0);
    EXPECT_EQ(screen.GetBits()[(4 + h) * 100 + 97], kBlue);

    list.mPosition = 2.0; // scrolled: the third line at the top, nothing after it
    list.Draw(&g);
    EXPECT_GT(inkInRow(0), 0);
    EXPECT_EQ(inkInRow(1), 0);

    GUIList bare(2, nullptr, nullptr); // no font: background and outline only
    bare.Resize(0, 0, 100, 200);
    bare.AddLine(L"x", false);
    bare.Draw(&g);
    EXPECT_EQ(inkInRow(0), 0);
}

TEST(GUIList, ScrollToEndShowsTheLastPage)
{
    ControlResources resources;
    GUIList list(1, resources.ListFont(), nullptr);
    list.Resize(0, 0, 100, 8 + 10 * list.mItemHeight); // a page of 10 lines
    list.ScrollToEnd();
    EXPECT_EQ(list.mPosition, 0.0);
    for (int i = 0; i < 30; ++i)
        list.AddLine(L"line", false);
    list.ScrollToEnd();
    EXPECT_EQ(list.mPosition, 20.0);

    GUIScrollbar bar(3, &list);
    list.mScrollbar = &bar;
    bar.SetMaxValue(30);
    bar.SetPageSize(10);
    bar.SetValue(0);
    list.ScrollToEnd();
    EXPECT_EQ(bar.mValue, 20.0);
    EXPECT_EQ(list.mPosition, 20.0);
}

struct ImageBar : Screen
{
    ImageBar()
    {
        bar.ResizeScrollbar(0, 0, 20, 150); // a 110-pixel track
        bar.SetMaxValue(100);
        bar.SetPageSize(10);
        bar.mThumbImage = resources.AddImage("T", 20, 40, kBlue);
        bar.mThumbRect = Rect(0, 0, 20, 20);
        manager.AddWidget(&bar);
    }
    ~ImageBar() override { manager.RemoveWidget(&bar); }
    GUIScrollbar bar{1, nullptr};
};

TEST_F(ImageBar, AnImageThumbKeepsItsSourceLength)
{
    for (double page : {10.0, 50.0, 99.0}) {
        bar.SetPageSize(page);
        EXPECT_EQ(bar.GetThumbSize(), 20) << page;
    }
    bar.SetPageSize(200); // the base has no thumb: neither has the image
    EXPECT_EQ(bar.GetThumbSize(), 0);
    bar.SetPageSize(10);
    bar.SetValue(90); // the thumb's far end meets the track's
    Paint();
    EXPECT_TRUE(Near(At(10, 20 + 110 - 1), kBlue));
    EXPECT_FALSE(Near(At(10, 20 + 110 - 21), kBlue));
}

TEST_F(ImageBar, ThumbDisableHidesTheBarAndRefusesPressesButNotTheArrows)
{
    bar.mThumbDisable = true;
    manager.MouseMove(10, 100);
    manager.MouseDown(10, 100, 1); // on the track after the thumb
    manager.MouseUp(10, 100, 1);
    EXPECT_EQ(bar.mValue, 0.0);
    manager.MouseMove(10, 145); // the down arrow is a child of its own
    manager.MouseDown(10, 145, 1);
    manager.MouseUp(10, 145, 1);
    EXPECT_EQ(bar.mValue, 1.0);
    bar.mUpButton->mButtonImage = resources.AddImage("UP", 20, 20, kRed);
    std::fill(image.GetBits(), image.GetBits() + 200 * 200, 0u);
    Paint();
    EXPECT_EQ(At(10, 60), 0u); // the bar draws nothing; its buttons still do
    EXPECT_TRUE(Near(At(10, 5), kRed)); // an arrow with a button image shows the image
    EXPECT_NE(At(10, 145), 0u); // one without draws its arrow
    EXPECT_FALSE(Near(At(10, 145), kRed));
}

} // namespace
} // namespace Brio
