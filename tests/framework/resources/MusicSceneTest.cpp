// Short scenes played through the music interface into a file by SDL's disk output,
// then read back frame by frame. The sounds' frames tell which sound and which frame
// they are (see IndexedFrames), so the checks hold whatever the timing was.
#include "framework/resources/AudioMusicInterface.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace {

using namespace Brio;
using namespace testaudio;

struct Frame
{
    int16_t left, right;
};

class MusicSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        folder = std::string(root ? root : "/tmp") + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
    }

    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::string path = folder + "/" + name;
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    // Runs the script with the interface writing its output to a file, stepping the
    // interface every 10 ms as the game does; returns what was played.
    std::vector<Frame> Render(const std::function<void(AudioMusicInterface&)>& script)
    {
        std::string output = folder + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        {
            AudioMusicInterface mi(nullptr);
            EXPECT_TRUE(mi.IsInitialised());
            interface = &mi;
            script(mi);
            interface = nullptr;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<Frame> frames(bytes.size() / sizeof(Frame));
        std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(Frame));
        return frames;
    }

    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            interface->Update();
        }
    }

    static bool Silent(const Frame& f) { return f.left == 0 && f.right == 0; }

    // Index runs of one sound in the output: first frame index and length of each
    // stretch of consecutive frames, in order; frames of other sounds end a run.
    static std::vector<std::pair<long, long>> Runs(const std::vector<Frame>& out, int base, long modulo = 0)
    {
        std::vector<std::pair<long, long>> runs;
        long expected = -2;
        for (const Frame& f : out) {
            long index = IndexOf(f.left, f.right, base);
            if (index < 0) {
                expected = -2;
                continue;
            }
            if (index == expected) {
                runs.back().second++;
            } else {
                runs.push_back({index, 1});
            }
            expected = modulo ? (index + 1) % modulo : index + 1;
        }
        return runs;
    }

    std::string folder;
    AudioMusicInterface* interface = nullptr;
};

// When the first sound ends, the callback starts the second at an offset.
class StartNext : public AudioMusicInterfaceCallback
{
public:
    explicit StartNext(AudioMusicInterface*& mi) : m_mi(mi) {}
    void ChannelStopped(int id, int) override
    {
        if (id == 1)
            m_mi->PlayMusic(2, 1000 * 4, true);
    }

private:
    AudioMusicInterface*& m_mi;
};

TEST_F(MusicSceneTest, TheRightSoundStartsAtTheRightPoint)
{
    std::string first = Write("first.wav", Wave16(2, 44100, IndexedFrames(4410, 1)));
    std::string second = Write("second.wav", Wave16(2, 44100, IndexedFrames(8820, 2001)));
    StartNext next(interface);
    std::vector<Frame> out = Render([&](AudioMusicInterface& mi) {
        ASSERT_TRUE(mi.LoadSample(1, first));
        ASSERT_TRUE(mi.LoadStream(2, second));
        mi.SetCallback(&next);
        mi.PlayMusic(1, 0, true);
        Run(500);
    });
    auto a = Runs(out, 1);
    auto b = Runs(out, 2001);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0], std::make_pair(0L, 4410L)); // the whole first sound
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], std::make_pair(1000L, 7820L)); // the second from its offset to its end
    size_t nonSilent = 0;
    for (const Frame& f : out)
        nonSilent += !Silent(f);
    EXPECT_EQ(nonSilent, 4410u + 7820u); // and nothing else
}

TEST_F(MusicSceneTest, AFadeReachesItsVolumeAndAFadeOutStops)
{
    std::string level = Write("level.wav", Wave16(2, 44100, std::vector<int16_t>(22050 * 2, 20000)));
    std::vector<Frame> out = Render([&](AudioMusicInterface& mi) {
        ASSERT_TRUE(mi.LoadSample(1, level));
        mi.SetSongMaxVolume(1, 0.5);
        mi.FadeIn(1, 0, 0.05, false);
        Run(300);
        EXPECT_FALSE(mi.IsFading(1));
        mi.FadeOut(1, true, 0.05);
        Run(300);
        EXPECT_FALSE(mi.IsPlaying(1));
    });
    size_t start = 0;
    while (start < out.size() && Silent(out[start]))
        ++start;
    ASSERT_LT(start, out.size());
    EXPECT_LT(out[start].left, 2000); // from silence
    size_t i = start, plateau = 0;
    for (; i + 1 < out.size() && out[i + 1].left >= out[i].left; ++i)
        plateau = out[i].left == 10000 ? plateau + 1 : 0;
    EXPECT_EQ(out[i].left, 10000);
    EXPECT_GT(plateau, 4410u); // held at the song maximum for more than 100 ms
    for (; i + 1 < out.size() && out[i + 1].left <= out[i].left; ++i) {
    }
    EXPECT_EQ(i + 1, out.size()); // then only down, to silence
    EXPECT_TRUE(Silent(out.back()));
    for (const Frame& f : out)
        ASSERT_EQ(f.left, f.right);
}

TEST_F(MusicSceneTest, ALoopLoopsWithoutAGap)
{
    std::string loop = Write("loop.wav", Wave16(2, 44100, IndexedFrames(1000, 1)));
    std::vector<Frame> out = Render([&](AudioMusicInterface& mi) {
        ASSERT_TRUE(mi.LoadSample(1, loop));
        mi.PlayMusic(1, 0, false);
        Run(200);
        mi.StopMusic(1);
        Run(50);
    });
    auto runs = Runs(out, 1, 1000);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_GT(runs[0].second, 5000); // more than five passes without a break
}

TEST_F(MusicSceneTest, PauseAndResumeKeepThePosition)
{
    std::string music = Write("music.wav", Wave16(2, 44100, IndexedFrames(44100, 1)));
    std::vector<Frame> out = Render([&](AudioMusicInterface& mi) {
        ASSERT_TRUE(mi.LoadStream(1, music));
        mi.PlayMusic(1, 0, true);
        Run(150);
        mi.PauseMusic(1);
        EXPECT_FALSE(mi.IsPlaying(1));
        Run(150);
        mi.ResumeMusic(1);
        EXPECT_TRUE(mi.IsPlaying(1));
        Run(150);
        mi.StopMusic(1);
    });
    // One unbroken run of the music's frames once the silence of the pause is left out.
    std::vector<Frame> heard;
    size_t gap = 0, longestGap = 0;
    bool started = false;
    for (const Frame& f : out) {
        if (Silent(f)) {
            gap += started;
            continue;
        }
        started = true;
        longestGap = std::max(longestGap, gap);
        gap = 0;
        heard.push_back(f);
    }
    auto runs = Runs(heard, 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_GT(longestGap, 2205u); // the pause was heard as more than 50 ms of silence
}

} // namespace
