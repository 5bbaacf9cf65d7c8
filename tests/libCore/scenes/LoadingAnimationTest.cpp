// The loading animation: unloaded it never holds up a screen change; loaded it waits,
// fades in, blinks, fades out on Finish and hands its frozen picture to the chosen
// transition, and is idle once that transition is over and gone.
#include "libCore/scenes/LoadingAnimation.h"

#include "ImageObjectAnimation.h"
#include "MarkupTestFont.h"
#include "TransitionTestSupport.h"

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/scenes/TransitionCircleFlow.h"
#include "libCore/scenes/TransitionWarps.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Brio;

namespace {

// An animation whose alpha moves 51 per update towards its fade target.
class RecordingAnimation : public AnimationContainer
{
public:
    RecordingAnimation(int children, std::vector<std::wstring>& files) : mChildren(children), files(files) {}
    bool LoadFromFile(const std::wstring& file) override
    {
        files.push_back(file);
        return mChildren > 0;
    }
    int GetAnimationCount() override { return mChildren; }
    void RewindAll() override { ++rewinds; }
    void RestartAll(bool) override { ++restarts; }
    void Draw(Graphics*) override { ++draws; }
    void Update() override
    {
        if (mTarget > mAlpha)
            mAlpha = std::min(255, mAlpha + 51);
        else if (mTarget < mAlpha)
            mAlpha = std::max(0, mAlpha - 51);
    }
    uint8_t GetAlpha() override { return static_cast<uint8_t>(mAlpha); }
    void SetAlpha(uint8_t alpha) override { mAlpha = alpha; }
    void FadeIn() override { mTarget = 255; }
    void FadeOut() override { mTarget = 0; }
    bool GetFirstObjectRect(Rect& rect) override
    {
        rect = Rect(100, 200, 300, 40);
        return true;
    }

    int mChildren;
    int mAlpha = 0;
    int mTarget = 0;
    std::vector<std::wstring>& files; // the factory's: an empty container is deleted by Load
    int rewinds = 0, restarts = 0, draws = 0;
};

// Installs a factory for the test's lifetime; the last container made is kept in view.
struct AnimationFactory
{
    explicit AnimationFactory(int children)
    {
        SetAnimationContainerFactory([this, children] {
            auto animation = std::make_unique<RecordingAnimation>(children, files);
            made = animation.get();
            return animation;
        });
    }
    ~AnimationFactory() { SetAnimationContainerFactory(nullptr); }
    RecordingAnimation* made = nullptr;
    std::vector<std::wstring> files;
};

// Reaches the font the animation would take from the application's resources.
class TestLoadingAnimation : public LoadingAnimation
{
public:
    void UseFont(Font* font) { mFont = font; }
};

} // namespace

TEST(LoadingAnimation, WithoutImageObjectsItStaysUnloadedAndIdle)
{
    for (int children : {-1, 0}) {
        test::SizedApp sized(64, 48);
        std::unique_ptr<AnimationFactory> factory;
        if (children == 0)
            factory = std::make_unique<AnimationFactory>(0); // the file gave nothing
        LoadingAnimation loading;
        loading.Load();
        EXPECT_FALSE(loading.IsLoaded());
        loading.Start(0, -1, false);
        loading.Finish();
        for (int i = 0; i < 200; ++i)
            loading.Update();
        // Finish does nothing while unloaded: the screen change never waits on it.
        EXPECT_TRUE(loading.IsIdle());
        EXPECT_FALSE(loading.IsActive());
        EXPECT_EQ(loading.GetTransition(), nullptr);
        if (factory) {
            EXPECT_EQ(factory->files, std::vector<std::wstring>{kLoadingAnimationFile});
        }
    }
}

TEST(LoadingAnimation, WaitsFadesInBlinksThenFinishesThroughTheTransition)
{
    test::DisplayApp display(320, 240);
    ASSERT_EQ(display.result, RESULT_OK);
    display.ShowBackdrop(Color(200, 10, 10, 255));
    AnimationFactory factory(3);
    LoadingAnimation loading;
    loading.Load();
    ASSERT_TRUE(loading.IsLoaded());
    EXPECT_EQ(loading.GetTextRect(), Rect(100, 200, 300, 40));
    RecordingAnimation& animation = *factory.made;

    display.app.SetCursor(1);
    loading.Start(0, 2, false); // the screen fade
    EXPECT_EQ(display.app.GetCursor(), 1);
    ASSERT_NE(loading.GetSnapshot(), nullptr);
    EXPECT_NEAR(static_cast<int>((loading.GetSnapshot()->GetBits()[0] >> 16) & 0xFF), 200, 2);
    EXPECT_TRUE(loading.IsActive());

    for (int i = 0; i < 35; ++i)
        loading.Update();
    EXPECT_EQ(animation.GetAlpha(), 0); // the wait of 35 updates
    for (int i = 0; i < 5; ++i)
        loading.Update();
    EXPECT_EQ(animation.GetAlpha(), 255);
    EXPECT_FALSE(loading.IsBlinking());
    loading.Update(); // faded in
    loading.Update(); // blinking from here
    EXPECT_TRUE(loading.IsBlinking());
    for (int i = 0; i < 100; ++i)
        loading.Update();
    EXPECT_EQ(loading.GetBlinkCounter(), 2); // steps on update counts 50 and 100
    EXPECT_EQ(loading.GetDisplayedText(), L"ID_TEXT__LOADING");

    loading.Finish();
    EXPECT_FALSE(loading.IsIdle());
    int updates = 0;
    while (!loading.GetTransition() && updates < 50) {
        loading.Update();
        ++updates;
    }
    // Five updates of fading out, one faded out, then the launch.
    EXPECT_EQ(updates, 7);
    const Transitions* fade = loading.GetTransition();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(typeid(*fade), typeid(TransitionScreenFade));
    EXPECT_FALSE(loading.IsActive());
    EXPECT_GE(animation.rewinds, 1);

    updates = 0;
    while (loading.IsTransitionRunning() && updates < 200) {
        EXPECT_FALSE(loading.IsIdle());
        loading.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 85); // the fade tells of its end in its 85th update
    EXPECT_FALSE(loading.IsIdle());
    loading.Update();
    EXPECT_EQ(loading.GetTransition(), nullptr);
    EXPECT_EQ(loading.GetSnapshot(), nullptr);
    EXPECT_TRUE(loading.IsIdle());
}

TEST(LoadingAnimation, FinishRightAfterStartSkipsTheWaitAndRemovalDropsTheTransition)
{
    test::DisplayApp display(320, 240);
    ASSERT_EQ(display.result, RESULT_OK);
    AnimationFactory factory(1);
    // The dissolve shuffles its pixels at random, from the animation's own sequence:
    // the game's seeded one is left as it was.
    SeedGlobalRandom(77);
    MersenneTwister game(77);
    LoadingAnimation loading;
    loading.Load();
    display.app.mWidgetManager->AddWidget(&loading);
    loading.Start(0, 1, false); // the dissolve
    loading.Finish();
    loading.Update(); // the alpha never rose: faded out at once
    EXPECT_EQ(loading.GetTransition(), nullptr);
    loading.Update();
    const Transitions* pixelate = loading.GetTransition();
    ASSERT_NE(pixelate, nullptr);
    EXPECT_EQ(typeid(*pixelate), typeid(TransitionPixelate));
    loading.Update();
    EXPECT_EQ(GlobalRandom(), game.Next());

    display.app.mWidgetManager->RemoveWidget(&loading);
    EXPECT_EQ(loading.GetTransition(), nullptr);
    EXPECT_EQ(loading.GetSnapshot(), nullptr);
    EXPECT_TRUE(loading.IsIdle());

    // Without a picture the end of loading starts nothing and the animation goes idle.
    loading.StartOverStars(); // no resources, so no stars image
    loading.Finish();
    loading.Update();
    loading.Update();
    EXPECT_EQ(loading.GetTransition(), nullptr);
    EXPECT_TRUE(loading.IsIdle());
}

TEST(LoadingAnimation, TextIsDrawnAtFourFifthsAlphaOverAWhiteCopy)
{
    test::SizedApp sized(320, 240);
    AnimationFactory factory(1);
    TestLoadingAnimation loading;
    loading.Load();
    BrioTest::MarkupTestFont font;
    loading.UseFont(&font);
    loading.Start(0, 2, false);
    for (int i = 0; i < 45; ++i)
        loading.Update();
    auto screen = test::SolidImage(320, 240, 0xFF000000u);
    Graphics g(screen.get());
    font.ownRuns.clear();
    loading.Draw(&g);
    ASSERT_EQ(font.ownRuns.size(), 2u);
    // "ID_TEXT__LOADING" is 160 wide, centred under (100, 200, 300, 40).
    EXPECT_EQ(font.ownRuns[0].x, 139);
    EXPECT_EQ(font.ownRuns[0].y, 239);
    EXPECT_EQ(font.ownRuns[0].color, Color(255, 255, 255, 204));
    EXPECT_EQ(font.ownRuns[1].x, 140);
    EXPECT_EQ(font.ownRuns[1].y, 240);
    const int g1 = loading.GetBlinkCounter() % 2 == 1 ? 180 : 138;
    EXPECT_EQ(font.ownRuns[1].color, Color(0, g1, 255, 204));
    EXPECT_EQ(factory.made->draws, 1);

    // Hidden: neither the animation nor the text.
    loading.Start(0, 2, true);
    font.ownRuns.clear();
    loading.Draw(&g);
    EXPECT_TRUE(font.ownRuns.empty());
}

TEST(LoadingAnimation, TransitionKindsFollowTheTypeAndTheSeededDraw)
{
    struct Threshold { int draw, kind; };
    for (Threshold t : {Threshold{0, 0}, {19, 0}, {20, 1}, {39, 1}, {40, 2}, {59, 2}, {60, 3}, {79, 3}, {80, 4},
             {99, 4}})
        EXPECT_EQ(LoadingTransitionKind(t.draw), t.kind) << t.draw;

    test::SizedApp sized(64, 48);
    auto image = test::SolidImage(64, 48, 0xFFFFFFFFu);
    auto kindOf = [&](int type) {
        std::unique_ptr<Transitions> t = CreateLoadingTransition(type, &sized.app, nullptr, image.get());
        if (!t)
            return -2;
        const Transitions& made = *t;
        const std::type_info& info = typeid(made);
        if (info == typeid(TransitionTwist))
            return 0;
        if (info == typeid(TransitionPixelate))
            return 1;
        if (info == typeid(TransitionScreenFade))
            return 2;
        if (info == typeid(TransitionPageSkew))
            return 3;
        return info == typeid(TransitionPageFlip) ? 4 : -1;
    };
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(kindOf(type), type);
    EXPECT_EQ(kindOf(7), 2);
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        MersenneTwister expected(seed);
        SeedGlobalRandom(seed);
        EXPECT_EQ(kindOf(-1), LoadingTransitionKind(static_cast<int>(expected.Next() % 100u))) << seed;
    }
}

TEST(LoadingAnimation, TheDemoAnimationFileLoadsAndPlaysThroughToIdle)
{
    test::SizedApp sized(1024, 768);
    test::AnyImage images;
    SetAnimationContainerFactory([&images] { return std::make_unique<test::ImageObjectAnimation>(images); });
    LoadingAnimation loading;
    loading.SetAnimationFile(BRIO_DATA_DIR L"/Resources/Loading/Animation.xml");
    loading.Load();
    ASSERT_TRUE(loading.IsLoaded());
    EXPECT_EQ(loading.GetAnimation()->GetAnimationCount(), 2);
    EXPECT_EQ(loading.GetTextRect().mX, 464);
    EXPECT_EQ(loading.GetTextRect().mY, 300);
    loading.Start(0, -1, false);
    int updates = 0;
    while (loading.GetAnimation()->GetAlpha() < 255 && updates < 500) {
        loading.Update();
        ++updates;
    }
    EXPECT_LT(updates, 500);
    loading.Finish();
    while (!loading.IsIdle() && updates < 1000) {
        loading.Update();
        ++updates;
    }
    // No display, so no picture: the end of loading goes idle without a transition.
    EXPECT_TRUE(loading.IsIdle());
    EXPECT_EQ(loading.GetTransition(), nullptr);

    // A path point far off the screen starts at once instead of queueing a walk of
    // billions of steps.
    LoadingAnimation far;
    far.SetAnimationFile(L"animation_corpus/far_point.xml");
    far.Load();
    ASSERT_TRUE(far.IsLoaded());
    far.Start(0, -1, false);
    for (int i = 0; i < 50; ++i)
        far.Update();
    EXPECT_TRUE(far.IsActive());
    SetAnimationContainerFactory(nullptr);
}
