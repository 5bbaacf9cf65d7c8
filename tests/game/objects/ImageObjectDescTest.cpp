#include "game/objects/ImageObjectDesc.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Brio {
namespace {

const TiXmlElement* Parse(TiXmlDocument& document, const char* text)
{
    document.Parse(text);
    return document.RootElement();
}

TEST(ImageObjectDescTest, ReadsEveryPartOfAnImage)
{
    TiXmlDocument document;
    const TiXmlElement* e = Parse(document,
        "<Image id='SIGN' image='IMAGE_SIGN' xdec='5' x='99' y='0x10' scale='1.5' rotate='450' layer='3'"
        " flip='true' allow_click='TRUE' use_float='false' draw_mode='6' color='1 2 3 4'>"
        "<Sequence frames='0 1 2' loop_start='1' loop_end='2'/><Timing fps='20' pause='3'/>"
        "<Fade step='17' time='40'/><Scale start='1' stop='1.2' delta='0.05' time='30'/>"
        "<Moving points='(1,2)(3)(4,5)' time='50' step='4' spline='true' spline_angle='FLIP_XY'/>"
        "<Sound start='SOUND_A'/><Command MouseClick='show' MouseLeave='hide'/></Image>");
    ImageObjectDesc d;
    ASSERT_TRUE(ReadImageObjectDesc(e, d));
    EXPECT_EQ(d.id, L"SIGN");
    EXPECT_EQ(d.image, L"IMAGE_SIGN");
    EXPECT_EQ(d.x, 5);
    EXPECT_EQ(d.y, 16);
    EXPECT_FLOAT_EQ(d.scale, 1.5f);
    EXPECT_EQ(d.rotate, 450);
    EXPECT_EQ(d.layer, 3);
    EXPECT_TRUE(d.flip);
    EXPECT_TRUE(d.allowClick);
    EXPECT_FALSE(d.useFloat);
    EXPECT_EQ(d.drawMode, 6);
    EXPECT_EQ(d.color, Color(1, 2, 3, 4));
    EXPECT_EQ(d.frames, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(d.loopStart, 1);
    EXPECT_EQ(d.fps, 20);
    EXPECT_EQ(d.pause, 3);
    EXPECT_TRUE(d.pauseDraw);
    EXPECT_EQ(d.fadeStep, 17);
    EXPECT_FLOAT_EQ(d.scaleStop, 1.2f);
    EXPECT_EQ(d.movePoints, (std::deque<IntPoint>{IntPoint(1, 2), IntPoint(4, 5)}));
    EXPECT_EQ(d.moveTime, 50);
    EXPECT_TRUE(d.spline);
    EXPECT_EQ(d.splineAngle, 4);
    EXPECT_EQ(d.soundStart, L"SOUND_A");
    EXPECT_EQ(d.commandClick, L"show");
    EXPECT_EQ(d.commandLeave, L"hide");
}

TEST(ImageObjectDescTest, MissingAndBadValuesKeepTheCallersDefaults)
{
    TiXmlDocument document;
    ImageObjectDesc d;
    d.x = 70;
    d.y = 80;
    d.flip = true;
    d.soundStart = L"OLD";
    ASSERT_TRUE(ReadImageObjectDesc(Parse(document,
        "<Image id='A' image='B' layer='many' flip='false'><Timing fps='x'/>"
        "<Moving time='5'/><Sequence frames=''/></Image>"), d));
    EXPECT_EQ(d.x, 70);
    EXPECT_EQ(d.y, 80);
    EXPECT_EQ(d.layer, 0);
    EXPECT_TRUE(d.flip);
    EXPECT_EQ(d.fps, 12);
    EXPECT_EQ(d.moveTime, 100); // no points: the rest of Moving is not read
    EXPECT_TRUE(d.soundStart.empty());
    EXPECT_TRUE(d.pauseDraw);

    ImageObjectDesc other;
    TiXmlDocument noImage, noId, withAngle;
    EXPECT_FALSE(ReadImageObjectDesc(Parse(noImage, "<Image id='A'/>"), other));
    EXPECT_FALSE(ReadImageObjectDesc(Parse(noId, "<Image image='A'/>"), other));
    EXPECT_FALSE(ReadImageObjectDesc(nullptr, other));
    ImageObjectDesc angle;
    ReadImageObjectDesc(Parse(withAngle, "<Image id='A' image='B'><Moving points='(0,0)' spline_angle='sideways'/></Image>"),
        angle);
    EXPECT_EQ(angle.splineAngle, 0);
}

TEST(ImageObjectDescTest, ListsReadGroupsInOrder)
{
    const char* text = "<Screen><Images><Image id='1' image='I'/><Image id='2'/><Image id='3' image='I'/></Images>"
                       "<BackImages><Image id='B' image='I'/></BackImages>"
                       "<Images layer='7'><Image id='4' image='I'/></Images></Screen>";
    TiXmlDocument document;
    const TiXmlElement* root = Parse(document, text);
    const auto ids = [](const ImageObjectDescList& list) {
        std::vector<std::wstring> out;
        for (const auto& d : list)
            out.push_back(d.id);
        return out;
    };
    EXPECT_EQ(ids(ReadImageObjectDescList(root, "", false)), (std::vector<std::wstring>{L"1", L"3"}));
    EXPECT_EQ(ids(ReadImageObjectDescList(root, "", true)), (std::vector<std::wstring>{L"1", L"3", L"4"}));
    EXPECT_EQ(ids(ReadImageObjectDescList(root, "BackImages", true)), (std::vector<std::wstring>{L"B"}));
    EXPECT_TRUE(ReadImageObjectDescList(nullptr, "", true).empty());

    int layer = -1;
    const TiXmlElement* last = root->LastChild("Images")->ToElement();
    EXPECT_EQ(ReadImageObjectGroup(last, "ignored", &layer).size(), 1u);
    EXPECT_EQ(layer, 7);
    TiXmlDocument empty;
    layer = -1;
    EXPECT_TRUE(ReadImageObjectGroup(Parse(empty, "<G layer='2'/>"), "", &layer).empty());
    EXPECT_EQ(layer, 2);

    const auto path = std::filesystem::temp_directory_path() / ("images_" + std::to_string(getpid()) + ".xml");
    std::ofstream(path) << text;
    EXPECT_EQ(LoadImageObjectDescFile(path.string(), "", true).size(), 3u);
    std::ofstream(path) << "<Screen><Images><Image id='1' image='I'/>";
    EXPECT_TRUE(LoadImageObjectDescFile(path.string(), "", true).empty());
    std::filesystem::remove(path);
    EXPECT_TRUE(LoadImageObjectDescFile("/nonexistent/images.xml", "", true).empty());
}

} // namespace
} // namespace Brio
