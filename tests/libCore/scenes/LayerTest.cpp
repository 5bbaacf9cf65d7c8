// Scene layers: carried widgets in front of the controls, scrolling, and cinema
// layers whose draw list follows the layer in and out of the widget manager.
#include "libCore/scenes/Layer.h"

#include "framework/widgets/WidgetManager.h"
#include "libCore/controls/Control.h"
#include "libCore/scenes/Cinema.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

using namespace Brio;

namespace {

std::vector<Widget*> Order(const WidgetManager& m) { return {m.mWidgets.begin(), m.mWidgets.end()}; }

struct LoadedLayer
{
    explicit LoadedLayer(const char* xml)
    {
        doc.Parse(xml);
        layer.Load(doc.RootElement());
    }
    TiXmlDocument doc;
    Layer layer;
};

} // namespace

TEST(Layer, CarriedWidgetsStandInFrontOfControlsAndComeBackWithTheLayer)
{
    WidgetManager manager(nullptr);
    LoadedLayer l(R"(<L><GuiRect name="r"/></L>)");
    Widget* rect = l.layer.GetControlByName(L"r")->mWidget.get();
    Widget a, b;

    l.layer.AddWidget(&a); // in no manager yet: nothing placed
    EXPECT_TRUE(l.layer.GetCarriedWidgets().empty());

    manager.AddWidget(&l.layer);
    Widget other;
    manager.AddWidget(&other);
    l.layer.AddWidget(&a);
    l.layer.AddWidget(&b);
    l.layer.AddWidget(&a); // already carried: kept once, not moved
    EXPECT_EQ(l.layer.GetCarriedWidgets(), (std::vector<Widget*>{&a, &b}));
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&l.layer, rect, &a, &b, &other}));

    manager.RemoveWidget(&l.layer);
    EXPECT_EQ(Order(manager), std::vector<Widget*>{&other});
    manager.AddWidget(&l.layer);
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&other, &l.layer, rect, &a, &b}));

    l.layer.RemoveWidget(&a);
    EXPECT_EQ(l.layer.GetCarriedWidgets(), std::vector<Widget*>{&b});
    EXPECT_EQ(Order(manager), (std::vector<Widget*>{&other, &l.layer, rect, &b}));
    manager.RemoveWidget(&l.layer);
    manager.RemoveWidget(&other);
}

TEST(Layer, ScrollsOnlyWithTheFlagByTheRoundedOffset)
{
    WidgetManager manager(nullptr);
    LoadedLayer l(R"(<L><GuiRect name="r" rect="10 20 5 5"/></L>)");
    Widget* rect = l.layer.GetControlByName(L"r")->mWidget.get();
    manager.AddWidget(&l.layer);
    Widget carried;
    l.layer.AddWidget(&carried);
    const int rx = rect->mX, ry = rect->mY;

    l.layer.ScrollBy(FloatPoint(2.5f, -2.5f));
    EXPECT_EQ(rect->mX, rx);
    EXPECT_EQ(carried.mX, 0);

    l.layer.mScroll = true;
    l.layer.ScrollBy(FloatPoint(2.5f, -2.5f));
    EXPECT_EQ(rect->mX, rx + 3);
    EXPECT_EQ(rect->mY, ry - 3);
    EXPECT_EQ(carried.mX, 3);
    EXPECT_EQ(carried.mY, -3);
    manager.RemoveWidget(&l.layer);
}

TEST(CinemaLayer, LoadsKnownObjectsAndUpdatesEachOnceAfterReAdding)
{
    TiXmlDocument doc;
    doc.Parse(R"(<CINEMA><SCRIPTOBJ><Cmd>x()</Cmd></SCRIPTOBJ><MYSTERY/><LabelObj/></CINEMA>)");
    CinemaLayer layer;
    EXPECT_FALSE(layer.LoadFromXml(nullptr));
    ASSERT_TRUE(layer.LoadFromXml(doc.RootElement()));
    ASSERT_EQ(layer.GetObjects().size(), 2u);
    auto* script = dynamic_cast<ScriptCinema*>(layer.GetObjects()[0].get());
    ASSERT_TRUE(script && script->GetWidget());

    layer.Update(); // in no manager: the draw list is empty
    EXPECT_EQ(script->GetWidget()->mTickCounter, 0.0f);

    WidgetManager manager(nullptr);
    manager.AddWidget(&layer);
    manager.RemoveWidget(&layer);
    manager.AddWidget(&layer);
    layer.Update();
    EXPECT_EQ(script->GetWidget()->mTickCounter, 1.0f);

    manager.RemoveWidget(&layer);
    layer.Unload();
    EXPECT_TRUE(layer.GetObjects().empty());
    layer.Update();
}
