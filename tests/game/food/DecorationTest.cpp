// Special cake decorations: reading, painting within reach, completion and drawing.
#include "framework/graphics/Graphics.h"
#include "game/food/BakeryProduct.h"
#include "game/food/SpecialCakeDecoration.h"

#include "FoodTestSupport.h"

#include <gtest/gtest.h>

using namespace Brio;
using namespace Brio::testing_food;

namespace {

SpecialCakeDecoration Read(const std::string& text)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    SpecialCakeDecoration decoration;
    EXPECT_TRUE(decoration.ReadXml(doc.RootElement()));
    return decoration;
}

const char* kHeart = "<Heart maxRadius='20'><Segments><Rose x='0' y='0' imageID='SEG'/><Rose x='-5' y='0'/>"
                     "<Any x='100' y='100' multySegment='true'/></Segments>"
                     "<Defaults><Cursor>pen</Cursor></Defaults><Sublevels>1, 3 4</Sublevels>"
                     "<Product type='topping' name='plain'/><Shapes><HEART/><round/></Shapes></Heart>";

} // namespace

TEST(SpecialCakeDecoration, ReadsItsDescription)
{
    SpecialCakeDecoration d = Read(kHeart);
    EXPECT_EQ(d.GetName(), L"Heart");
    ASSERT_EQ(d.GetSegments().size(), 3u);
    EXPECT_TRUE(d.GetSegments()[2].multi);
    EXPECT_EQ(d.GetCursorName(), L"pen");
    EXPECT_EQ(d.GetSublevels(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(d.GetProduct(), ComponentPair(L"topping", L"plain"));
    EXPECT_TRUE(d.HasShape(L"Heart"));
    EXPECT_FALSE(d.HasShape(L"star"));
    SpecialCakeDecoration copy(d);
    EXPECT_EQ(copy.GetSegments().size(), 3u);
}

TEST(SpecialCakeDecoration, PaintsTheFirstSegmentWithinReachThatTakesTheDecoration)
{
    auto cursor = CelImage(2, 2);
    struct Case
    {
        int x, y;
        const wchar_t* decoration;
        int painted; // index, or -1
    };
    const Case cases[] = {
        {12, 16, L"Rose", 0},  // exactly 20 away
        {12, 17, L"Rose", -1}, // just out of reach
        {-1, 0, L"Rose", 0},   // two in reach: the first in document order
        {0, 0, L"rose", -1},   // names compare exactly
        {100, 100, L"rose", 2} // a multi-segment takes any decoration
    };
    for (const Case& c : cases) {
        SpecialCakeDecoration d = Read(kHeart);
        d.Paint(c.x, c.y, c.decoration, IntPoint(1, 2), cursor.get());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d.GetSegments()[i].painted, i == c.painted) << c.x << "," << c.y << " segment " << i;
    }
    SpecialCakeDecoration d = Read(kHeart);
    d.Paint(0, 0, L"Rose", IntPoint(), nullptr);
    EXPECT_FALSE(d.GetSegments()[0].painted) << "no cursor image, no paint";
    auto paint = CelImage(2, 2);
    d.SetAllDefaultPaintImages(paint.get(), IntPoint(7, 8));
    d.Paint(0, 0, L"Rose", IntPoint(1, 1), cursor.get());
    EXPECT_EQ(d.GetSegments()[0].image, paint.get());
    EXPECT_EQ(d.GetSegments()[0].paintOffsetX, 7);
}

TEST(SpecialCakeDecoration, CompletionNamesTheProductAndCallsBackOnce)
{
    auto cursor = CelImage(2, 2);
    SpecialCakeDecoration d = Read(kHeart);
    int calls = 0;
    d.GetCompletionCallback() = [&](SpecialCakeDecoration* done) {
        ++calls;
        EXPECT_EQ(done, &d);
    };
    d.Paint(0, 0, L"Rose", IntPoint(), cursor.get());
    d.Paint(-5, 0, L"Rose", IntPoint(), cursor.get());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(d.GetProduct().second, L"plain");
    d.Paint(100, 100, L"Rose", IntPoint(), cursor.get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.GetProduct().second, L"Rose");
    EXPECT_FALSE(d.HasParticles()) << "no cake image, no outline effect";

    // AutoFill paints everything at load without completing.
    SpecialCakeDecoration fill = Read("<A><Segments><B/><C/></Segments><Defaults><Cursor>p</Cursor>"
                                      "<AutoFill>true</AutoFill></Defaults></A>");
    MapImages images;
    fill.SetImageSource(&images);
    fill.GetCompletionCallback() = [&](SpecialCakeDecoration*) { ++calls; };
    fill.LoadImages();
    EXPECT_TRUE(fill.GetSegments()[0].painted && fill.GetSegments()[1].painted);
    EXPECT_EQ(calls, 1);
}

TEST(SpecialCakeDecoration, AnUnpaintedMultiSegmentWithoutMarkerIsABlackSquare)
{
    SpecialCakeDecoration d = Read("<A><Segments><M x='20' y='20' multySegment='true'/></Segments></A>");
    auto canvas = CelImage(40, 40, 1, 0xFFFFFFFFu);
    Graphics g(canvas.get());
    d.Draw(&g);
    EXPECT_EQ(canvas->GetBits()[15 * 40 + 15], 0xFF000000u);
    EXPECT_EQ(canvas->GetBits()[24 * 40 + 24], 0xFF000000u);
    EXPECT_EQ(canvas->GetBits()[25 * 40 + 25], 0xFFFFFFFFu);
    EXPECT_EQ(canvas->GetBits()[14 * 40 + 14], 0xFFFFFFFFu);
}
