#include "game/objects/ImageObjectDesc.h"

#include "ObjectTestSupport.h"
#include "RecordingHosts.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectContainer.h"
#include "platform/system/DebugOutput.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

namespace Brio {
namespace {

const TiXmlElement* Parse(TiXmlDocument& document, const char* text)
{
    document.Parse(text);
    return document.RootElement();
}

// An animation's rate from data: 1 to 1000 frames a second; any other text is named
// with the file, line and element, and the default of 12 stays.
TEST(ImageObjectDescTest, AFrameRateOutOfRangeIsNamedAndTheDefaultKept)
{
    const std::pair<const char*, int> cases[] = {{"0", 12}, {"-5", 12}, {"1001", 12}, {"99999999999999999999", 12},
        {"1", 1}, {"1000", 1000}, {"0x18", 24}, {" 30 ", 30}};
    for (const auto& [text, fps] : cases) {
        SCOPED_TRACE(text);
        TiXmlDocument document("Data/Some/objects.xml");
        ImageObjectDesc d;
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        ASSERT_TRUE(ReadImageObjectDesc(
            Parse(document, (std::string("<Image id='A' image='B'>\n<Timing fps='") + text + "'/></Image>").c_str()), d));
        platform::SetDebugSink(previous);
        EXPECT_EQ(d.fps, fps);
        EXPECT_EQ(fps == 12, log.find("Data/Some/objects.xml, line 2: Timing: \"fps\" is not a number from 1 to 1000") !=
                                 std::string::npos) << log;
    }
}

// An object whose picture is unknown is left out of its container, named with the file,
// the line of its element, its id and the picture's name; the others are still built.
TEST(ImageObjectDescTest, AnObjectWithoutItsPictureIsLeftOutAndNamedWithItsFile)
{
    TiXmlDocument document("Data/Some/scene.xml");
    const TiXmlElement* e = Parse(document,
        "<Root><Images>\n<Image id='SIGN' image='IMAGE_SIGN'/>\n<Image id='GONE' image='IMAGE_NONE'/></Images></Root>");
    const ImageObjectDescList list = ReadImageObjectDescList(e, "Images", true);
    ASSERT_EQ(list.size(), 2u);
    testing_objects::MapImages images;
    images.images[L"IMAGE_SIGN"] = testing_objects::SolidImage(30, 10, 0xFFFFFFFF, 1, 1);
    ImageObjectContainer container;
    std::string log;
    const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
    container.BuildChildren(list, images);
    platform::SetDebugSink(previous);
    ASSERT_EQ(container.GetChildren().size(), 1u);
    EXPECT_EQ(container.GetChildren().front()->mId, L"SIGN");
    EXPECT_NE(log.find("Data/Some/scene.xml, line 3: Image \"GONE\" names no image \"IMAGE_NONE\"; skipped"),
        std::string::npos) << log;
}

// Places, times and scales past a million either way, or no number at all, are named
// with the element and the description's id, and the value stays.
TEST(ImageObjectDescTest, NumbersPastAMillionAreNamedAndTheValueKept)
{
    struct Case
    {
        const char* image; // the attributes and children of an Image
        float (*field)(const ImageObjectDesc&);
        float expected;
        const char* named; // empty when nothing is named
    };
    const Case cases[] = {
        {"x='2147483647'", [](const ImageObjectDesc& d) { return float(d.x); }, 0, "Image (line 1, id \"A\"): attribute \"x\" is outside -1000000 to 1000000"},
        {"y='-1000001'", [](const ImageObjectDesc& d) { return float(d.y); }, 0, "attribute \"y\" is outside"},
        {"x='-1000000'", [](const ImageObjectDesc& d) { return float(d.x); }, -1e6f, ""},
        {"scale='nan'", [](const ImageObjectDesc& d) { return d.scale; }, 1, "Image: \"scale\" is not a number"},
        {"scale='1e30'", [](const ImageObjectDesc& d) { return d.scale; }, 1, "Image: \"scale\" is not a number"},
        {"scale='2.5'", [](const ImageObjectDesc& d) { return d.scale; }, 2.5f, ""},
        {"><Scale delta='inf'/", [](const ImageObjectDesc& d) { return d.scaleDelta; }, 0, "Scale: \"delta\""},
        {"><Fade time='99999999999'/", [](const ImageObjectDesc& d) { return float(d.fadeTime); }, float(ImageObjectDesc().fadeTime),
            "attribute \"time\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        TiXmlDocument document("Data/Some/objects.xml");
        ImageObjectDesc d;
        std::string log;
        const platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { log += line; });
        ASSERT_TRUE(ReadImageObjectDesc(Parse(document, (std::string("<Image id='A' image='B' ") + c.image + "></Image>").c_str()), d));
        platform::SetDebugSink(previous);
        EXPECT_FLOAT_EQ(c.field(d), c.expected);
        if (*c.named)
            EXPECT_NE(log.find(c.named), std::string::npos) << log;
        else
            EXPECT_EQ(log, "");
    }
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

namespace Brio {
namespace {

// One "Image" element with every field away from its default, built by both builders
// that turn records into objects (the screens' scene images and the animations'
// container): each field is checked on what each of them made.
TEST(ImageObjectDescTest, EveryFieldOfTheRecordReachesTheObjectOfEitherBuilder)
{
    TiXmlDocument document;
    const TiXmlElement* e = Parse(document,
        "<Root><Images><Image id='SIGN' image='IMAGE_SIGN' x='40' y='50' scale='1.5' rotate='450' layer='3' flip='true'"
        " use_transform='true' do_finger='true' allow_click='true' allow_drag='true' allow_over='true'"
        " use_float='true' draw_mode='9' color='10 20 30 200'>"
        "<Sequence frames='0 1 2' loop_start='1' loop_end='2'/><Timing fps='20' pause='3' pause_draw='false'/>"
        "<Fade step='273' time='40'/><Scale start='1' stop='1.2' delta='0.05' time='30'/>"
        "<Moving points='(1,2)(4,5)' time='50' step='4' spline='true' spline_closed='true' spline_angle='flip_y'/>"
        "<Sound start='SOUND_A' loop='SOUND_B' end='SOUND_C'/>"
        "<Command MouseDoubleClick='twice' MouseClick='show' MouseEnter='over' MouseLeave='hide'/></Image></Images></Root>");
    const ImageObjectDescList list = ReadImageObjectDescList(e, "Images", true);
    ASSERT_EQ(list.size(), 1u);
    const ImageObjectDesc& d = list.front();
    testing_objects::MapImages images;
    images.images[L"IMAGE_SIGN"] = testing_objects::SolidImage(30, 10, 0xFFFFFFFF, 3, 1);

    ImageObject scene;
    ASSERT_TRUE(ApplyImageObjectDesc(scene, d, images.GetImageResource(d.image)));
    ImageObjectContainer container;
    ASSERT_TRUE(container.BuildChildren(list, images));
    ASSERT_EQ(container.GetChildren().size(), 1u);

    using Check = std::function<bool(ImageObject&)>;
    const std::vector<std::pair<const char*, Check>> fields = {
        {"one animation of the listed frames", [](ImageObject& o) { return o.GetAnimations().size() == 1 && o.GetAnimations()[0]->mFrames == std::vector<int>{0, 1, 2}; }},
        {"name", [](ImageObject& o) { return o.mId == L"SIGN" && o.GetName() == L"SIGN"; }},
        {"position", [](ImageObject& o) { return o.GetX() == 40 && o.GetY() == 50; }},
        {"scale", [](ImageObject& o) { return o.GetScale() == 1.5f; }},
        {"rotation modulo 360", [](ImageObject& o) { return o.mRotationDeg == 90 && std::abs(o.mRotationRad - 3.14159265 / 2) < 1e-4; }},
        {"layer", [](ImageObject& o) { return o.mSceneLayer == 3; }},
        {"transform", [](ImageObject& o) { return o.mUseTransform; }},
        {"mirror", [](ImageObject& o) { return o.mMirror; }},
        {"click, drag and hover", [](ImageObject& o) { return o.mAllowClick && o.mAllowDrag && o.mAllowOver; }},
        {"hand cursor", [](ImageObject& o) { return o.mFingerHint; }},
        {"colour", [](ImageObject& o) { return o.mColor == Color(10, 20, 30, 200); }},
        {"draw mode over the float bit", [](ImageObject& o) { return (o.mDrawFlags & ~ImageObject::DRAW_FLOAT_TIME) == 9; }},
        {"pause and pause-draw", [](ImageObject& o) { return o.mPause == 3 && !o.mPauseDraw; }},
        {"loop range", [](ImageObject& o) { return o.mLoopStart == 1 && o.mLoopEnd == 2; }},
        {"frame rate", [](ImageObject& o) { return o.mFramePeriod == 50; }},
        {"fade step (low byte) and time", [](ImageObject& o) { return o.mAlphaStep == 17 && o.mFadeTimer.mPeriod == 4; }},
        {"scale pulse", [](ImageObject& o) { return o.IsScaleAnimationRunning() && o.mScaleAnimStop == 1.2f && o.mScaleAnimStep == 0.05f; }},
        {"path", [](ImageObject& o) { return o.mPathPoints.size() == 2 && o.mPathPoints[1].mX == 4.0f && o.mPathPoints[1].mY == 5.0f; }},
        {"path timing, spline and angle", [](ImageObject& o) { return o.mMoveTime == 50 && o.mMoveStep == 4 && o.mUseSpline && o.mSplineClosed && o.mPathAngleMode == 3; }},
        {"sounds", [](ImageObject& o) { return o.mStartSound == "SOUND_A" && o.mLoopSound == "SOUND_B" && o.mEndSound == "SOUND_C"; }},
        {"mouse commands", [](ImageObject& o) { return o.mDoubleClickCommand == L"twice" && o.mClickCommand == L"show" && o.mMouseEnterCommand == L"over" && o.mMouseLeaveCommand == L"hide"; }},
    };
    for (const auto& [what, check] : fields) {
        EXPECT_TRUE(check(scene)) << "scene image: " << what;
        EXPECT_TRUE(check(*container.GetChildren()[0])) << "container child: " << what;
    }

    // The draw mode replaces the flags, so a float position survives only a mode of 0;
    // the grey overlay comes with the mode's overlay bit.
    const struct
    {
        const char* attributes;
        int flags;
        bool overlay;
    } modes[] = {{"use_float='true'", 1, false}, {"use_float='true' draw_mode='0'", 1 | 8, false},
        {"draw_mode='3'", 3, true}};
    for (const auto& m : modes) {
        TiXmlDocument one;
        ImageObjectDesc record;
        ASSERT_TRUE(ReadImageObjectDesc(
            Parse(one, (std::string("<Image id='A' image='IMAGE_SIGN' ") + m.attributes + "/>").c_str()), record));
        ImageObject object;
        ApplyImageObjectDesc(object, record, images.GetImageResource(L"IMAGE_SIGN"));
        EXPECT_EQ(object.mDrawFlags, m.flags) << m.attributes;
        EXPECT_EQ(object.mOverlayImage != nullptr, m.overlay) << m.attributes;
    }
    ImageObject none;
    EXPECT_FALSE(ApplyImageObjectDesc(none, d, nullptr));
    EXPECT_TRUE(none.mId.empty());
}

} // namespace
} // namespace Brio
