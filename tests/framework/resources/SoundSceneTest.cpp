// A short scene played by alias through the sound manager and the real music interface,
// written to a file by SDL's disk output and read back. The music carries its frame
// number on the left channel and the effects theirs on the right, so the mix of both
// can still be told apart frame by frame.
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/AudioMusicInterface.h"
#include "framework/resources/CSoundManager.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using namespace Brio;
using namespace testaudio;

struct Frame
{
    int16_t left, right;
};

constexpr int kRate = 44100;
constexpr int kMusicFrames = 4410; // 100 ms, looped
constexpr int kEffectFrames = 2205;

// Frames whose left channel counts 1, 2, ... (the right silent), or the other way round.
std::vector<int16_t> Counting(int frames, int first, bool left)
{
    std::vector<int16_t> s(static_cast<size_t>(frames) * 2, 0);
    for (int i = 0; i < frames; ++i)
        s[2 * static_cast<size_t>(i) + (left ? 0 : 1)] = static_cast<int16_t>(first + i);
    return s;
}

// Runs of consecutive values on one channel within [first, first + length): the output
// frame where each starts, the value it starts with and how many frames it lasts.
struct Run
{
    long at;
    int from;
    long length;
};
std::vector<Run> Runs(const std::vector<Frame>& out, bool left, int first, int length, int modulo = 0)
{
    std::vector<Run> runs;
    int expected = -1;
    for (size_t i = 0; i < out.size(); ++i) {
        int v = left ? out[i].left : out[i].right;
        if (v < first || v >= first + length) {
            expected = -1;
            continue;
        }
        if (v == expected)
            runs.back().length++;
        else
            runs.push_back({static_cast<long>(i), v, 1});
        expected = v + 1;
        if (modulo && expected == first + modulo)
            expected = first;
    }
    return runs;
}

TEST(SoundSceneTest, SoundsPlayedByAliasStartAtTheirUpdateAndTheMusicLoops)
{
    const char* root = std::getenv("BRIO_TEST_ROOT");
    std::string folder = std::string(root ? root : "/tmp") + "/sound_scene";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteFile(folder + "/music.wav", Wave16(2, kRate, Counting(kMusicFrames, 1, true))));
    ASSERT_TRUE(WriteFile(folder + "/ding.wav", Wave16(2, kRate, Counting(kEffectFrames, 1000, false))));
    ASSERT_TRUE(WriteFile(folder + "/first.wav", Wave16(2, kRate, Counting(kEffectFrames, 10000, false))));
    ASSERT_TRUE(WriteFile(folder + "/second.wav", Wave16(2, kRate, Counting(kEffectFrames, 20000, false))));
    // Sound files are named inside the data folder, the working one.
    std::filesystem::current_path(folder);
    std::ofstream(folder + "/sounds.xml") << "<Sounds>\n"
        "  <music alias=\"MUSIC_LOOP\"><file loop=\"true\" FadeInSpeed=\"0\">music</file></music>\n"
        "  <sound alias=\"SOUND_DING\"><file FadeInSpeed=\"0\">ding.wav</file></sound>\n"
        "  <sound alias=\"SOUND_TWO\" list=\"true\"><file FadeInSpeed=\"0\">first</file>"
        "<file FadeInSpeed=\"0\">second</file></sound>\n"
        "</Sounds>\n";

    std::string output = folder + "/output.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    CSoundManager sounds;
    ASSERT_TRUE(sounds.LoadSoundLists(folder + "/sounds.xml"));
    double dingAtMs = 0, listAtMs = 0;
    {
        AudioMusicInterface mi(nullptr);
        ASSERT_TRUE(mi.IsInitialised());
        sounds.SetMusicInterface(&mi);
        // The game's update: the commands run, then the interface steps.
        auto start = std::chrono::steady_clock::now();
        auto elapsedMs = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
        for (int update = 0; update < 80; ++update) {
            if (update == 0)
                GetCommandListener().ExecuteCommands(L"play_sound(MUSIC_LOOP)");
            if (update == 20) {
                dingAtMs = elapsedMs();
                GetCommandListener().ExecuteCommands(L"play_sound(SOUND_DING)");
            }
            if (update == 40) {
                listAtMs = elapsedMs();
                GetCommandListener().ExecuteCommands(L"play_sound(SOUND_TWO)");
            }
            mi.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(sounds.IsSoundPlaying("MUSIC_LOOP"));
        EXPECT_FALSE(sounds.HasSound("SOUND_NONE"));
        ASSERT_EQ(sounds.GetPlayingSounds().size(), 1u); // the effects were cleaned up
        sounds.SetMusicInterface(nullptr);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Frame> out(bytes.size() / sizeof(Frame));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Frame));

    // The music from its first frame on, looping without a gap to the end.
    auto music = Runs(out, true, 1, kMusicFrames, kMusicFrames);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].from, 1);
    EXPECT_GT(music[0].length, 6 * kMusicFrames);
    const long musicStart = music[0].at;

    // Each effect plays whole, once, where its update put it; the tolerance is the
    // output's buffering plus one update.
    auto msAfterMusic = [&](long frame) { return (frame - musicStart) * 1000.0 / kRate; };
    auto ding = Runs(out, false, 1000, kEffectFrames);
    ASSERT_EQ(ding.size(), 1u);
    EXPECT_EQ(ding[0].from, 1000);
    EXPECT_EQ(ding[0].length, kEffectFrames);
    EXPECT_NEAR(msAfterMusic(ding[0].at), dingAtMs, 60.0);

    // The list's second file follows its first on the update after the first ends.
    auto first = Runs(out, false, 10000, kEffectFrames);
    auto second = Runs(out, false, 20000, kEffectFrames);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].length, kEffectFrames);
    EXPECT_EQ(second[0].length, kEffectFrames);
    EXPECT_NEAR(msAfterMusic(first[0].at), listAtMs, 60.0);
    double gapMs = (second[0].at - (first[0].at + first[0].length)) * 1000.0 / kRate;
    EXPECT_GE(gapMs, 0.0);
    EXPECT_LE(gapMs, 50.0);
}

} // namespace
