// The presentation commands: cursor shapes, hints, the image look-up order, the
// particle grid (cells used once, delays on the spawned copies, the grid cap) and the
// wave paths with the four edge waves.
#include "game/screen/Screen.h"
#include "particles/ParticleTemplateSource.h"

#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectTextBox.h"
#include "particles/ParticleSprite.h"
#include "particles/zelParticleManager.h"
#include "particles/zelParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brio;

namespace {

// Records the calls the commands make on it.
struct Recorded : ImageObject
{
    explicit Recorded(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void FadeIn() override { log.push_back(name + " in"); }
    void FadeOut() override { log.push_back(name + " out"); }
    void Rewind() override { log.push_back(name + " rewind"); }
    void Play(bool, int) override { log.push_back(name + " play"); }
    std::vector<std::string>& log;
    std::string name;
};

struct RecordedHint : ImageObjectTextBox
{
    explicit RecordedHint(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void FadeIn() override { log.push_back(name + " in"); }
    void FadeOut() override { log.push_back(name + " out"); }
    std::vector<std::string>& log;
    std::string name;
};

struct PresentationScreen : Screen
{
    PresentationScreen() : Screen(L"Bakery") {}
    void Put(std::map<std::wstring, ObjectPtr>& map, const wchar_t* id, const char* name)
    {
        map[id] = std::make_shared<Recorded>(log, name);
    }
    void FillImages()
    {
        Put(sceneImages, L"both", "scene");
        Put(interiorObjects, L"both", "interior");
        Put(backImages, L"back", "back");
        Put(equipmentObjects, L"oven", "equipment");
        Put(interiorObjects, L"plant", "interior");
        Put(sceneImages, L"sign", "sign");
        textHints[L"h1"] = std::make_shared<RecordedHint>(log, "h1");
        textHints[L"h2"] = std::make_shared<RecordedHint>(log, "h2");
    }
    bool Run(const std::wstring& name, const std::wstring& args) { return HandleScreenCommand(name, args); }
    std::vector<std::string> Take()
    {
        auto out = std::move(log);
        log.clear();
        return out;
    }
    std::vector<std::string> log;
};

struct Particles : ::testing::Test, ParticleTemplateSource
{
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return n == 3 ? templ.get() : nullptr; }
    Particles()
    {
        auto picture = std::make_shared<MemoryImage>();
        picture->Create(4, 4);
        ParticleParams params;
        params.mImageId = "IMAGE_SPARK";
        params.mStartDelay = 0.25f;
        templ = std::make_unique<Zel::zelParticleSystem>(params, std::make_shared<ParticleSprite>(picture));
        SetParticleTemplateSource(this);
    }
    ~Particles() override
    {
        SetParticleTemplateSource(nullptr);
        GetCommandListener().Update();
    }
    std::vector<float> Delays(const Screen& screen, const std::wstring& group)
    {
        std::vector<float> out;
        auto found = screen.GetParticleEffects().find(group);
        if (found != screen.GetParticleEffects().end())
            for (const auto& handle : found->second)
                if (auto system = handle.lock())
                    out.push_back(system->GetStartDelay());
        return out;
    }
    std::unique_ptr<Zel::zelParticleSystem> templ;
};

} // namespace

TEST(ScreenPresentation, CursorShapes)
{
    const struct
    {
        int before;
        const wchar_t* command;
        int after;
    } cases[] = {
        {0, L"finger_on", 1}, {1, L"finger_off", 0}, {2, L"finger_off", 2}, {1, L"finger_on_press", 12},
        {0, L"finger_on_press", 0}, {0, L"show_dragging", 2}, {12, L"show_pointer", 0},
    };
    PresentationScreen screen;
    screen.SetOwnCursor(true); // the screen keeps the number itself without an application
    for (const auto& c : cases) {
        screen.SetCursor(c.before);
        EXPECT_TRUE(screen.Run(c.command, L"")) << c.command;
        EXPECT_EQ(screen.GetCursor(), c.after) << c.command << " from " << c.before;
    }
}

// A picture that covers only its own small square.
struct Square : ImageObject
{
    void Draw(Graphics* g) override
    {
        g->SetColor(Color(0, 0, 255, 255));
        g->FillRect(x, y, 10, 10);
    }
    int x = 5, y = 5;
};

TEST(ScreenPresentation, AScreenPaintsItsWholeRectangleEveryFrame)
{
    // The frame still holds the previous screen; nothing of it or of an earlier frame
    // may show where the screen's pictures leave gaps.
    MemoryImage frame;
    frame.Create(64, 48);
    uint32_t* bits = frame.GetBits();
    std::fill(bits, bits + 64 * 48, 0xFFFF0000u);
    PresentationScreen screen;
    screen.Resize(0, 0, 64, 48);
    auto square = std::make_shared<Square>();
    screen.GetSceneObjects().Add(square, 0);
    auto paint = [&] {
        Graphics g(&frame);
        screen.Draw(&g);
        return frame.GetBits();
    };
    bits = paint();
    EXPECT_EQ(bits[8 * 64 + 8], 0xFF0000FFu);
    EXPECT_EQ(bits[40 * 64 + 60], 0xFF000000u);
    EXPECT_EQ(bits[0], 0xFF000000u);
    square->x = 30;
    square->y = 20;
    bits = paint();
    EXPECT_EQ(bits[8 * 64 + 8], 0xFF000000u) << "the square left a trail";
    EXPECT_EQ(bits[25 * 64 + 35], 0xFF0000FFu);
}

TEST(ScreenPresentation, HintsAndImagesByTheirLookUpOrder)
{
    PresentationScreen screen;
    screen.FillImages();
    const struct
    {
        const wchar_t* command;
        const wchar_t* args;
        std::vector<std::string> calls;
    } cases[] = {
        {L"show_image", L"both", {"scene in"}}, // the screen's own image comes first
        {L"hide_image", L"back", {"back out"}},
        {L"show_image", L"oven", {"equipment in"}},
        {L"hide_image", L"plant", {"interior out"}},
        {L"animate_image", L"back", {}}, // only the screen's images animate
        {L"animate_image", L"sign", {"sign rewind", "sign play"}},
        {L"show_image", L"", {}},
        {L"show_image", L"nobody", {}},
        {L"show_hint", L"h2", {"h2 in"}},
        {L"hide_hint", L"h1", {"h1 out"}},
        {L"show_hint", L"none", {}},
        {L"hide_all_hints", L"", {"h1 out", "h2 out"}},
        {L"add_image_to_scene", L"plant", {"interior in", "interior play"}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(screen.Run(c.command, c.args)) << c.command;
        EXPECT_EQ(screen.Take(), c.calls) << c.command << "(" << c.args << ")";
    }
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 1u);
    EXPECT_TRUE(screen.Run(L"remove_image_from_scene", L"plant"));
    EXPECT_EQ(screen.GetSceneObjects().GetCount(), 0u);
    EXPECT_FALSE(screen.Run(L"screen_show_layer", L"x")) << "left to the scene";
}

TEST_F(Particles, TheGridUsesEachCellOnceWithGrowingDelaysOnTheCopies)
{
    PresentationScreen screen;
    EXPECT_TRUE(screen.Run(L"screen_particles", L"2,2,10,10,0.5,0.5,3,100,200,64,32"));
    const std::vector<float> delays = Delays(screen, L"screen_particles");
    EXPECT_EQ(delays, (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f})) << "four cells, one system each";
    EXPECT_FLOAT_EQ(templ->GetStartDelay(), 0.25f) << "the shared template keeps its own delay";
    for (const auto& handle : screen.GetParticleEffects().at(L"screen_particles")) {
        const FloatPoint at = handle.lock()->GetPosition();
        EXPECT_GE(at.mX, 100.0f);
        EXPECT_LE(at.mX, 164.0f);
        EXPECT_GE(at.mY, 200.0f);
        EXPECT_LE(at.mY, 232.0f);
    }

    const struct
    {
        const wchar_t* args;
        bool handled;
    } cases[] = {
        {L"2,2,10,10,0.5,0.5", false},           // six arguments
        {L"0,5,10,10,0.5,0.5,3", true},          // no cells
        {L"100000,100000,1,1,0,0,3", true},      // refused: too many cells to list
        {L"-2,-2,1,1,0,0,3", true},              // refused
        {L"2,2,1,1,0,0,7", true},                // no such template
    };
    for (const auto& c : cases) {
        PresentationScreen other;
        EXPECT_EQ(other.Run(L"screen_particles", c.args), c.handled) << c.args;
        EXPECT_EQ(other.GetParticleManager()->GetSystemCount(), 0) << c.args;
    }
}

TEST_F(Particles, WavePathsAndTheFourEdges)
{
    struct Queued : CommandHandler
    {
        Queued() { GetCommandListener().RegisterCommand(L"done_flying", this); }
        ~Queued() override { GetCommandListener().UnregisterHandler(this); }
        void OnCommand(const std::wstring&, const std::wstring&) override { ++count; }
        int count = 0;
    } queued;
    const struct
    {
        const wchar_t* command;
        const wchar_t* args;
        bool handled;
        int systems;
    } cases[] = {
        {L"play_efx_on", L"10,10,300,0,3", false, 0}, // no amplitude at either end
        {L"play_efx_on", L"10,10,300,0,3,20", true, 1},
        {L"play_efx_on", L"10,10,0,20,3", false, 0},  // no length
        {L"play_efx_on", L"10,10,300,20", false, 0},  // four arguments
        {L"play_efx_half_sin", L"10,10,300,20,3,true,90,2.0,3,4", true, 1},
        {L"play_efx_half_sin", L"10,10,0,20,3", false, 0},
        {L"start_efx_half_sin", L"", false, 0},
        {L"start_efx_half_sin", L"3", true, 4}, // once per screen edge
    };
    Screen::BuildEdgeEffectPaths();
    ASSERT_EQ(Screen::GetEdgeEffectPaths().size(), 4u);
    for (const auto& c : cases) {
        PresentationScreen screen;
        EXPECT_EQ(screen.Run(c.command, c.args), c.handled) << c.command << "(" << c.args << ")";
        EXPECT_EQ(screen.GetParticleManager()->GetSystemCount(), c.systems) << c.command << "(" << c.args << ")";
    }
    PresentationScreen screen;
    EXPECT_TRUE(screen.Run(L"play_efx_on", L"10,10,300,20,3,0,0,1.0,1,2,done_flying"));
    EXPECT_EQ(queued.count, 0) << "queued, not run during the command";
    GetCommandListener().Update();
    EXPECT_EQ(queued.count, 1);
}
