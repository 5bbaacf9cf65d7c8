// The layout reader: bands, way-points, work spots with their attributes and
// defaults, and the refusals that name the file before anything is built.
#include "game/objects/SceneObjectList.h"
#include "game/screen/ScreenLayout.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace Brio;

namespace {

struct Read
{
    explicit Read(const std::string& xml)
    {
        doc.Parse(xml.c_str());
        ok = ReadLayout(doc.RootElement(), "layout.xml", layout, objects, points, &error);
    }
    TiXmlDocument doc;
    ScreenLayout layout;
    SceneObjectList objects;
    PointsSet points;
    std::string error;
    bool ok = false;
};

const char* kLayout = R"(<Layout>
  <DefaultCharacterPoint spot_index="2"/>
  <Layers amount="2"><L id="0" val="300"/><L id="1" val="500"/><L id="7" val="900"/></Layers>
  <Paths nodes="3">
    <P id="0" x="0" y="0" path="1"/>
    <P id="1" x="30" y="40" path="0,2"/>
    <P id="2" x="60" y="80" path="1"/>
  </Paths>
  <WorkSpots amount="3">
    <S id="0" layer="4" x="10" y="20" x1="11" orientation="TOPLEFT" allow="oven, tray" flip="true" default="Oven1"/>
    <S id="1" layer="-1" x="5" y="100" x1="7" y1="8" nearest="0 1" neighbor="0" allow="customer" flip="True"/>
  </WorkSpots>
</Layout>)";

} // namespace

TEST(ScreenLayout, ReadsBandsPathsAndSpots)
{
    Read r(kLayout);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.layout.defaultCharacterSpot, 2);
    EXPECT_EQ(r.objects.GetLayerForY(400), 0);
    EXPECT_EQ(r.objects.GetLayerForY(600), 1);

    ASSERT_EQ(r.layout.pathNodes.size(), 3u);
    EXPECT_EQ(r.layout.pathLinks[1], (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(r.points.GetPath(0, 2), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(r.points.GetRadiusSq(), 40000);

    ASSERT_EQ(r.layout.workSpots.size(), 3u);
    const LayoutSpot& a = r.layout.workSpots[0];
    EXPECT_EQ(a.spot.index, 0);
    EXPECT_EQ(a.spot.layer, 4);
    EXPECT_EQ(a.spot.orientation, 0);
    EXPECT_TRUE(a.spot.flip);
    EXPECT_EQ(a.secondPosition, IntPoint(10, 20)); // x1 without y1
    EXPECT_EQ(a.spot.allowedCharacters, (std::vector<std::wstring>{L"oven", L"", L"tray"}));
    EXPECT_EQ(r.layout.spotDefaults.at(0), L"oven1");

    const LayoutSpot& b = r.layout.workSpots[1];
    EXPECT_EQ(b.spot.layer, 0); // automatic layer, Y below every band: the first band
    EXPECT_EQ(b.spot.orientation, 1);
    EXPECT_FALSE(b.spot.flip); // only exactly "true"
    EXPECT_EQ(b.secondPosition, IntPoint(7, 8));
    EXPECT_EQ(b.spot.nearest, (std::vector<int>{0, 1}));
    EXPECT_TRUE(IsAllowed(b.spot, L"Customer"));
    EXPECT_FALSE(IsAllowed(b.spot, L"oven"));

    EXPECT_EQ(r.layout.workSpots[2].spot.index, -1); // named by no child
    EXPECT_EQ(r.layout.workSpots[2].spot.layer, -1);
}

TEST(ScreenLayout, RefusesBadCountsAndIndexesNamingTheFile)
{
    struct Case { const char* xml; const char* fault; bool graphKept; };
    const Case cases[] = {
        {"<L><Paths nodes='101'><P id='0' x='0' y='0' path=''/></Paths></L>", "nodes 101", false},
        {"<L><Paths nodes='2'><P id='2' x='0' y='0' path=''/></Paths></L>", "way-point id", false},
        {"<L><Paths nodes='2'><P x='0' y='0' path=''/></Paths></L>", "way-point id", false},
        {"<L><WorkSpots amount='2000000000'/></L>", "amount 2000000000", true},
        {"<L><Layers amount='99999999'/></L>", "amount 99999999", true},
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1'/><P id='1' x='9' y='0' path='0'/></Paths>"
         "<WorkSpots amount='1'><S id='-1' layer='0' x='0' y='0'/></WorkSpots></L>", "work-spot id", true},
        // A second record of one id would replace the first, and its station or seat with it.
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1'/><P id='1' x='9' y='0' path='0'/></Paths>"
         "<WorkSpots amount='1'><S id='0' layer='0' x='660' y='190' allow='orderphone'/>\n"
         "<S id='0' layer='0' x='120' y='200' allow='tv'/></WorkSpots></L>",
            "<S> line 2: work-spot id \"0\" is given twice (first on line 1)", true},
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1'/><P id='0' x='9' y='0' path='0'/></Paths></L>",
            "way-point id \"0\" is given twice", false},
        // Links to way-points or spots the file lacks are refused, not dropped.
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1 2'/><P id='1' x='9' y='0' path='0'/></Paths></L>",
            "way-point 0: path names way-point 2, which is not in 0..1", false},
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='-1'/><P id='1' x='9' y='0' path='0'/></Paths></L>",
            "path names way-point -1", false},
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1'/><P id='1' x='9' y='0' path='0'/></Paths>"
         "<WorkSpots amount='1'><S id='0' layer='0' x='0' y='0' nearest='1 2'/></WorkSpots></L>",
            "work spot 0: nearest names way-point 2, and the paths have 2", true},
        {"<L><WorkSpots amount='1'><S id='0' layer='0' x='0' y='0' nearest='0'/></WorkSpots></L>",
            "nearest names way-point 0, and the paths have 0", false},
        {"<L><Paths nodes='2'><P id='0' x='0' y='0' path='1'/><P id='1' x='9' y='0' path='0'/></Paths>"
         "<WorkSpots amount='1'><S id='0' layer='0' x='0' y='0' neighbor='1'/></WorkSpots></L>",
            "work spot 0: neighbor names work spot 1, which is not in 0..0", true},
    };
    for (const Case& c : cases) {
        Read r(c.xml);
        EXPECT_FALSE(r.ok) << c.xml;
        EXPECT_NE(r.error.find("layout.xml"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
        EXPECT_EQ(r.points.HasPaths(), c.graphKept && r.layout.pathNodes.size() == 2) << c.xml;
        EXPECT_TRUE(r.layout.workSpots.size() <= 1) << c.xml;
    }
}

TEST(ScreenLayout, MissingSectionsLeaveThemEmptyAndAnUnreadableFileChangesNothing)
{
    Read r("<L><WorkSpots amount='0'/></L>");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.layout.defaultCharacterSpot, -1);
    EXPECT_TRUE(r.layout.pathNodes.empty());
    EXPECT_FALSE(r.points.HasPaths());
    EXPECT_EQ(r.points.FindNearestPoint(0, 0), -1);

    Read kept(kLayout);
    ASSERT_TRUE(kept.ok);
    std::string error;
    EXPECT_FALSE(LoadLayoutFile("/nonexistent/screen/layout.xml", kept.layout, kept.objects, kept.points, &error));
    EXPECT_NE(error.find("/nonexistent/screen/layout.xml"), std::string::npos);
    EXPECT_EQ(kept.layout.workSpots.size(), 3u);
    EXPECT_TRUE(kept.points.HasPaths());
}
