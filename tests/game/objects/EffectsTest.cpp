#include "game/objects/Check.h"
#include "game/objects/CustomEffect.h"
#include "game/objects/FlyingMoneyX.h"
#include "game/objects/ImageObjectContainer.h"
#include "game/objects/SimpleEffect.h"

#include "framework/graphics/Graphics.h"
#include "framework/resources/CSoundManager.h"
#include "framework/resources/MusicInterface.h"
#include "tests/game/objects/ObjectTestSupport.h"
#include "tests/game/objects/RecordingHosts.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <tinyxml.h>

namespace Brio {
namespace {

using namespace testing_objects;

template <class Done> int UpdatesUntil(ImageObject& object, Done done, int limit = 5000)
{
    for (int i = 1; i <= limit; ++i) {
        object.Update();
        if (done())
            return i;
    }
    return -1;
}

TEST(CheckTest, ReadsTheFileAndDrawsCentred)
{
    const struct {
        const char* text;
        bool ok;
        Color color;
        float scale;
    } cases[] = {
        {"<Check><Image id='CHECK' scale='2'/></Check>", true, Color(255, 255, 255, 150), 2.0f},
        {"<Check><Image id='CHECK'/><AlphedColor alpha='40'/></Check>", true, Color(255, 255, 255, 40), 1.0f},
        {"<Check><Image id='CHECK'/><AlphedColor red='9' green='8' blue='7' alpha='6'/></Check>", true,
            Color(9, 8, 7, 6), 1.0f},
        {"<Check><Image/></Check>", false, Color(0, 0, 0, 255), 1.0f},
        {"<Check/>", false, Color(0, 0, 0, 255), 1.0f},
        {"<Other><Image id='X'/></Other>", false, Color(0, 0, 0, 255), 1.0f},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        document.Parse(c.text);
        Check check;
        EXPECT_EQ(check.ReadDocument(document.RootElement(), L"Check.xml"), c.ok) << c.text;
        EXPECT_EQ(check.mMarkColor, c.color) << c.text;
        EXPECT_FLOAT_EQ(check.GetScale(), c.scale) << c.text;
    }

    MapImages images;
    images.images[L"CHECK"] = SolidImage(4, 4, 0xFF00FF00);
    Check check;
    check.mImageId = L"MISSING";
    check.ReloadImage(images);
    EXPECT_FALSE(check.IsVisible());
    check.mImageId = L"CHECK";
    check.ReloadImage(images);
    EXPECT_TRUE(check.IsVisible());
    check.SetColorMode(1);
    check.SetColorMode(2);
    EXPECT_EQ(check.GetColorMode(), 1);
    check.SetColorMode(0);
    check.SetPosition(10, 10);

    Check copy(check);
    EXPECT_EQ(copy.GetImage().lock(), images.images[L"CHECK"]);
    EXPECT_TRUE(copy.IsVisible());
    MemoryImage target;
    target.Create(20, 20);
    Graphics g(&target);
    copy.Draw(&g);
    EXPECT_GT((PixelAt(target, 9, 9) >> 8) & 0xFF, 200u); // centred on (10, 10)
    EXPECT_EQ(PixelAt(target, 13, 13), 0u);
}

TEST(ContainerTest, BuildsChildrenAndRunsTheirCycles)
{
    MapImages images;
    images.images[L"IMG"] = SolidImage(10, 10, 0xFFFFFFFF, 3, 1);
    ImageObjectDescList descriptions(2);
    auto it = descriptions.begin();
    it->id = L"MOVER";
    it->image = L"IMG";
    it->frames = {0, 1, 2};
    it->pause = 2;
    it->pauseDraw = false;
    it->movePoints = {IntPoint(0, 0), IntPoint(30, 0)};
    it->moveTime = 10;
    it->moveStep = 10;
    ++it;
    it->id = L"GHOST";
    it->image = L"NONE";

    ImageObjectContainer empty;
    EXPECT_FALSE(empty.BuildChildren(ImageObjectDescList(std::next(descriptions.begin()), descriptions.end()), images));
    EXPECT_FALSE(empty.HitTestPoint(1, 1));
    EXPECT_FALSE(empty.IsAnyChildRunning());

    ImageObjectContainer container;
    ASSERT_TRUE(container.BuildChildren(descriptions, images));
    ASSERT_EQ(container.GetAnimationCount(), 1u);
    ImageObject& child = *container.GetChildren()[0];
    EXPECT_FALSE(child.mCycle); // hidden between cycles: its first cycle waits
    // The first cycle starts when the pause timer first reaches the period it has.
    const int started = UpdatesUntil(container, [&] { return child.mCycle; });
    EXPECT_GT(started, 0);
    EXPECT_TRUE(child.mLoop);
    const int arrived = UpdatesUntil(container, [&] { return !child.mCycle; });
    EXPECT_GT(arrived, 0);
    EXPECT_EQ(child.GetPoint(), IntPoint(0, 0)); // back at the first point
    EXPECT_NEAR(UpdatesUntil(container, [&] { return child.mCycle; }), 200, 1);

    // Fading the container fades the children with it.
    container.SetAlpha(100);
    container.Update();
    EXPECT_EQ(child.GetAlpha(), 100);

    // A second build keeps one child per id and appends.
    container.BuildChildren(descriptions, images);
    EXPECT_EQ(container.GetAnimationCount(), 1u);
    EXPECT_EQ(child.GetAnimationCount(), 2u);
    EXPECT_EQ(child.mPathPoints.size(), 4u);
}

TEST(ContainerTest, PauseZeroRepeatsAtOnce)
{
    MapImages images;
    images.images[L"IMG"] = SolidImage(10, 10, 0xFFFFFFFF, 2, 1);
    ImageObjectDescList descriptions(1);
    descriptions.front().id = L"LOOP";
    descriptions.front().image = L"IMG";
    descriptions.front().frames = {0, 1};
    descriptions.front().pause = 0;
    descriptions.front().movePoints = {IntPoint(0, 0), IntPoint(20, 0)};
    descriptions.front().moveTime = 10;
    descriptions.front().moveStep = 10;
    ImageObjectContainer container;
    container.SetPosition(100, 0);
    ASSERT_TRUE(container.BuildChildren(descriptions, images));
    container.StartChildren(0);
    ImageObject& child = *container.GetChildren()[0];
    EXPECT_TRUE(child.mLoop);
    int restarts = 0;
    int lastX = child.GetX();
    for (int i = 0; i < 100; ++i) {
        container.Update();
        restarts += child.GetX() < lastX;
        lastX = child.GetX();
    }
    EXPECT_GT(restarts, 5);
    EXPECT_TRUE(container.HitTestPoint(child.GetX() + 1, 1)); // children are hit where they stand
}

TEST(CustomEffectTest, TravelsHoldsFadesAndSleeps)
{
    auto image = SolidImage(100, 60, 0xFFFFFFFF);
    RecordingParticles particles; // the owner's: it outlives the effect
    CustomEffect effect;
    effect.AddAnimationImage(image, nullptr, 10);
    EXPECT_FALSE(effect.IsVisible());
    effect.mParticles = &particles;

    effect.BuildPath(0, 0);
    const FloatPoint centred = effect.mPathPoints[1];
    effect.mUseTransform = false;
    effect.BuildPath(0, 0);
    EXPECT_FLOAT_EQ(centred.mX - effect.mPathPoints[1].mX, 50.0f);
    EXPECT_FLOAT_EQ(centred.mY - effect.mPathPoints[1].mY, 30.0f);
    effect.mUseTransform = true;

    effect.Start(0, 0);
    EXPECT_TRUE(effect.IsVisible());
    EXPECT_EQ(particles.calls, (std::vector<std::string>{"stop(drop)", "restart(3)", "fire(0,0)"})); // where the object stood
    EXPECT_TRUE(effect.IsMoving());
    effect.Update();
    effect.Update();
    EXPECT_TRUE(effect.mStarted);
    const int held = UpdatesUntil(effect, [&] { return effect.mPhase == CustomEffect::PHASE_HOLD; });
    EXPECT_GT(held, 0);
    EXPECT_FLOAT_EQ(effect.GetScale(), 1.0f);
    EXPECT_EQ(UpdatesUntil(effect, [&] { return effect.mPhase == CustomEffect::PHASE_FADE; }), 150);
    UpdatesUntil(effect, [&] { return !effect.IsVisible(); });
    EXPECT_FALSE(effect.IsVisible());
    EXPECT_GT(particles.moves, 0);

    // A second run has no start delay: it moves at its first move period (2 ticks).
    effect.Start(0, 0);
    const IntPoint before = effect.GetPoint();
    effect.Update();
    effect.Update();
    EXPECT_NE(effect.GetPoint(), before);
}

// Counts what the sound manager asks to play.
class CountingMusic : public MusicInterface
{
public:
    bool LoadMusic(int, const std::string&, int) override { return true; }
    void PlayMusic(int, int, bool) override { ++plays; }
    void FadeIn(int, int, double, bool) override { ++plays; }
    int plays = 0;
};

// The announcement's sound is heard when its first run arrives, not again on later runs.
TEST(CustomEffectTest, TheSoundPlaysOnTheFirstRunOnly)
{
    const std::string list = ::testing::TempDir() + "announce_sounds.xml";
    std::ofstream(list) << "<Sounds><sound alias=\"SOUND_ANNOUNCE\"><file>announce</file></sound></Sounds>";
    CountingMusic music;
    CSoundManager sounds;
    ASSERT_TRUE(sounds.LoadSoundLists(list));
    sounds.SetMusicInterface(&music);
    auto image = SolidImage(100, 60, 0xFFFFFFFF);
    CustomEffect effect;
    effect.AddAnimationImage(image, nullptr, 10);
    effect.SetSoundName("SOUND_ANNOUNCE");
    for (int run = 1; run <= 3; ++run) {
        effect.Start(0, 0);
        UpdatesUntil(effect, [&] { return effect.mPhase == CustomEffect::PHASE_HOLD; });
        EXPECT_EQ(music.plays, 1) << "run " << run;
        UpdatesUntil(effect, [&] { return !effect.IsVisible(); });
    }
    sounds.SetMusicInterface(nullptr);
    std::filesystem::remove(list);
}

TEST(SimpleEffectTest, PlaysOnceThenLeavesAndCountsOnlyWhenStarted)
{
    RecordingSceneHost host;
    CommandRecorder recorder({L"after_sparkle"});
    auto strip = SolidImage(4, 4, 0xFFFFFFFF, 3, 1);
    auto sparkle = std::make_shared<ImageObject>();
    sparkle->AddAnimationImage(strip, "0 1 2", 100);

    SimpleEffect::RunningCount() = 0;
    SimpleEffect effect(sparkle);
    EXPECT_TRUE(effect.IsPlaying());
    effect.Start(L"after_sparkle");
    EXPECT_EQ(SimpleEffect::RunningCount(), 1);
    const int finished = UpdatesUntil(effect, [&] { return effect.IsFinished(); });
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(SimpleEffect::RunningCount(), 0);
    EXPECT_TRUE(host.removed.empty());
    effect.Update();
    EXPECT_EQ(host.removed, std::vector<ImageObject*>{&effect});
    EXPECT_EQ(host.refreshed, 1);
    EXPECT_EQ(recorder.Take(), std::vector<std::wstring>{L"after_sparkle"});
    effect.Update();
    EXPECT_EQ(host.removed.size(), 1u);

    SimpleEffect unstarted(sparkle);
    UpdatesUntil(unstarted, [&] { return unstarted.IsFinished(); });
    unstarted.Update();
    EXPECT_EQ(SimpleEffect::RunningCount(), 0); // never counted, never uncounted

    SimpleEffect frozen(sparkle);
    frozen.Start(L"");
    frozen.Stop();
    for (int i = 0; i < 50; ++i)
        frozen.Update();
    EXPECT_EQ(host.removed.size(), 2u); // only the unstarted one joined
}

TEST(FlyingMoneyXTest, RisesFadesAndLeavesAfterItsLifetime)
{
    RecordingSceneHost host;
    FlyingMoneyX label;
    EXPECT_GE(label.mAmplitude, 20);
    EXPECT_LE(label.mAmplitude, 24);
    for (int i = 0; i < 300; ++i)
        label.Update();
    EXPECT_TRUE(host.removed.empty()); // never started: stays and is not drawn

    label.SetColor(Color(200, 0, 0, 255));
    EXPECT_EQ(label.GetColor(), Color(255, 255, 255, 255));
    label.SetLifetime(0);
    EXPECT_FLOAT_EQ(label.mLifetime, 20.0f);
    label.Start();
    int stoppedAt = -1;
    float alphaBeforeEnd = -1;
    for (int i = 1; i <= 300 && stoppedAt < 0; ++i) {
        label.Update();
        if (i == 199)
            alphaBeforeEnd = (label.mLifetime - label.mAge) * 255.0f / label.mLifetime;
        if (label.IsStopped())
            stoppedAt = i;
    }
    EXPECT_EQ(stoppedAt, 200);
    EXPECT_EQ(static_cast<int>(alphaBeforeEnd), 1);
    EXPECT_EQ(host.removed, std::vector<ImageObject*>{&label});
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// The demo pack's own files read as the game reads them.
TEST(DemoContentTest, CheckFileAndImageListRead)
{
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(BRIO_DATA_DIR "/Resources/Check/Check.xml"));
    Check check;
    EXPECT_TRUE(check.ReadDocument(document.RootElement(), L"Check.xml"));
    EXPECT_EQ(check.mImageId, L"IMAGE_CHECK");
    const ImageObjectDescList list = LoadImageObjectDescFile(BRIO_DATA_DIR "/Resources/Objects/Images.xml", "", true);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(std::next(list.begin())->spline);
}

} // namespace
} // namespace Brio
