// The music interface over the real sound library, on SDL's dummy output.
#include "framework/resources/AudioMusicInterface.h"
#include "platform/system/DebugOutput.h"
#include "tests/platform/audio/SoundFiles.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace {

using namespace Brio;
using namespace testaudio;

// Lets the tests look at the records.
class ProbedInterface : public AudioMusicInterface
{
public:
    using AudioMusicInterface::AudioMusicInterface;
    MusicInfo* Info(int id) { return Find(id); }
    uint32_t LibraryVolume(int id)
    {
        uint32_t volume = 0;
        gAudioLibrary->BrioAudio_ChannelGetAttributes(Find(id)->mHChannel, nullptr, &volume, nullptr);
        return volume;
    }
};

struct Report
{
    int id, kind;
};

class Recorder : public AudioMusicInterfaceCallback
{
public:
    void ChannelStopped(int id, int kind) override { reports.push_back({id, kind}); }
    // The number of reports when each update said it was over.
    void Updated() override { updates.push_back(reports.size()); }
    std::vector<Report> reports;
    std::vector<size_t> updates;
};

class MusicInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        folder = std::string(root ? root : "/tmp") + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(WriteFile(folder + "/long.wav", Wave16(2, 44100, IndexedFrames(88200, 1))));
        ASSERT_TRUE(WriteFile(folder + "/short.wav", Wave16(2, 44100, IndexedFrames(441, 1))));
        ASSERT_TRUE(WriteFile(folder + "/shorter.wav", Wave16(2, 44100, IndexedFrames(220, 1))));
        mi = std::make_unique<ProbedInterface>(nullptr);
        ASSERT_TRUE(mi->IsInitialised());
        mi->SetCallback(&recorder);
    }

    std::string Path(const char* name) const { return folder + "/" + name; }

    static void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    std::string folder;
    Recorder recorder;
    std::unique_ptr<ProbedInterface> mi;
};

TEST_F(MusicInterfaceTest, FadeOutReachesSilenceThenStopsThenReports)
{
    ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
    mi->PlayMusic(1, 0, false);
    EXPECT_EQ(mi->LibraryVolume(1), 100u);
    mi->FadeOut(1, true, 0.5);
    EXPECT_TRUE(mi->IsFadingOut(1));
    mi->Update();
    EXPECT_EQ(mi->LibraryVolume(1), 50u);
    mi->Update();
    EXPECT_DOUBLE_EQ(mi->Info(1)->mVolume, 0.0);
    EXPECT_TRUE(mi->IsFading(1)); // exactly silent does not end the fade yet
    EXPECT_TRUE(mi->IsPlaying(1));
    mi->Update();
    EXPECT_FALSE(mi->IsFading(1));
    EXPECT_FALSE(mi->IsPlaying(1));
    EXPECT_TRUE(recorder.reports.empty());
    mi->Update();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].id, 1);
    EXPECT_EQ(recorder.reports[0].kind, 1);
}

TEST_F(MusicInterfaceTest, FadeInRisesFromSilenceToTheSongMaximum)
{
    ASSERT_TRUE(mi->LoadStream(1, Path("long.wav")));
    mi->SetSongMaxVolume(1, 0.5);
    mi->FadeIn(1, 0, 0.25, false);
    EXPECT_EQ(mi->LibraryVolume(1), 0u);
    EXPECT_TRUE(mi->IsFadingIn(1));
    mi->Update();
    EXPECT_EQ(mi->LibraryVolume(1), 25u);
    mi->Update();
    mi->Update();
    EXPECT_FALSE(mi->IsFading(1));
    EXPECT_EQ(mi->LibraryVolume(1), 50u);
    EXPECT_TRUE(mi->IsPlaying(1));

    // A lower maximum lowers the volume at once; a higher one leaves it.
    mi->SetSongMaxVolume(1, 0.3);
    EXPECT_EQ(mi->LibraryVolume(1), 30u);
    mi->SetSongMaxVolume(1, 0.9);
    EXPECT_EQ(mi->LibraryVolume(1), 30u);

    // Fading out what is already silent starts no fade.
    mi->SetSongVolume(1, 0.0);
    mi->FadeOut(1, true, 0.1);
    EXPECT_FALSE(mi->IsFading(1));
    EXPECT_TRUE(mi->Info(1)->mStopOnFade);
}

TEST_F(MusicInterfaceTest, SampleRestartsOnlyWhenAskedTo)
{
    ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
    BrioAudioHandle channel = mi->Info(1)->mHChannel;
    mi->PlayMusic(1, 0, true);
    Sleep(150);
    BrioAudioPosition before = gAudioLibrary->BrioAudio_ChannelGetPosition(channel);
    EXPECT_GT(before, 0u);
    mi->PlayMusic(1, -1, true); // goes on
    EXPECT_GE(gAudioLibrary->BrioAudio_ChannelGetPosition(channel), before);
    mi->FadeIn(1, 0, 0.5, true); // goes on too
    EXPECT_GE(gAudioLibrary->BrioAudio_ChannelGetPosition(channel), before);
    mi->PlayMusic(1, 0, true); // starts again
    EXPECT_LT(gAudioLibrary->BrioAudio_ChannelGetPosition(channel), before);
    mi->PlayMusic(1, 4000 * 4, true); // at an offset
    EXPECT_GE(gAudioLibrary->BrioAudio_ChannelGetPosition(channel), 4000u * 4);
}

// A sample started as it is loaded stands as one loaded and then faded in or played.
TEST_F(MusicInterfaceTest, ASampleStartedAsItLoadsIsOneLoadedThenStarted)
{
    const struct
    {
        bool noLoop;
        double fadeIn;
    } cases[] = {{true, 0.0}, {false, 0.0}, {true, 0.5}, {false, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "noLoop " << c.noLoop << ", fade-in " << c.fadeIn);
        ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
        if (c.fadeIn > 0)
            mi->FadeIn(1, 0, c.fadeIn, c.noLoop);
        else
            mi->PlayMusic(1, 0, c.noLoop);
        ASSERT_TRUE(mi->StartSample(2, Path("long.wav"), c.noLoop, c.fadeIn));
        const MusicInfo &inTurns = *mi->Info(1), &started = *mi->Info(2);
        EXPECT_EQ(started.mHSample, inTurns.mHSample);
        EXPECT_NE(started.mHChannel, inTurns.mHChannel);
        EXPECT_EQ(started.mVolume, inTurns.mVolume);
        EXPECT_EQ(started.mStep, inTurns.mStep);
        EXPECT_EQ(started.mStopOnFade, inTurns.mStopOnFade);
        EXPECT_EQ(started.mWatchEnd, inTurns.mWatchEnd);
        EXPECT_EQ(mi->LibraryVolume(2), mi->LibraryVolume(1));
        EXPECT_TRUE(mi->IsPlaying(1));
        EXPECT_TRUE(mi->IsPlaying(2));
        mi->UnloadMusic(1);
        mi->UnloadMusic(2);
    }
    // A start into a used id replaces its sound; a file that cannot load starts nothing.
    ASSERT_TRUE(mi->StartSample(3, Path("long.wav"), true, 0));
    const BrioAudioHandle first = mi->Info(3)->mHChannel;
    ASSERT_TRUE(mi->StartSample(3, Path("short.wav"), true, 0));
    EXPECT_NE(gAudioLibrary->BrioAudio_ChannelIsActive(first), static_cast<uint32_t>(BRIO_AUDIO_PLAYING));
    EXPECT_TRUE(mi->IsPlaying(3));
    EXPECT_FALSE(mi->StartSample(4, Path("missing.wav"), true, 0));
    EXPECT_EQ(mi->Info(4), nullptr);
}

// An update asks about every watched channel at once: among playing and fading sounds,
// only the one that ended is reported, and the fade goes on.
TEST_F(MusicInterfaceTest, AnUpdateReportsTheSoundThatEndedAmongOthersPlayingOrFading)
{
    ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
    ASSERT_TRUE(mi->LoadSample(2, Path("long.wav")));
    ASSERT_TRUE(mi->LoadSample(3, Path("shorter.wav")));
    ASSERT_TRUE(mi->LoadSample(4, Path("long.wav")));
    mi->PlayMusic(1, 0, true);
    mi->FadeIn(2, 0, 0.001, true);
    mi->PlayMusic(3, 0, true);
    mi->PlayMusic(4, 0, true);
    for (int i = 0; i < 40 && mi->IsPlaying(3); ++i)
        Sleep(10);
    ASSERT_FALSE(mi->IsPlaying(3));
    const double fading = mi->Info(2)->mVolume;
    for (int i = 0; i < 3; ++i)
        mi->Update();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].id, 3);
    EXPECT_GT(mi->Info(2)->mVolume, fading);
    EXPECT_TRUE(mi->IsPlaying(1));
    EXPECT_TRUE(mi->IsPlaying(4));
}

TEST_F(MusicInterfaceTest, LoadsByNameWithTheFirstExtensionFound)
{
    std::vector<uint8_t> mp3 = SilentMp3(10);
    ASSERT_TRUE(WriteFile(Path("both.wav"), Wave16(2, 44100, IndexedFrames(441, 1))));
    ASSERT_TRUE(WriteFile(Path("both.mp3"), mp3));
    ASSERT_TRUE(WriteFile(Path("only.mp3"), mp3));
    ASSERT_TRUE(WriteFile(Path("empty.wav"), {}));

    EXPECT_FALSE(mi->LoadMusic(1, Path("both"), 3));
    EXPECT_EQ(mi->Info(1), nullptr);
    ASSERT_TRUE(mi->LoadSample(1, Path("both")));
    EXPECT_EQ(gAudioLibrary->BrioAudio_ChannelGetLength(mi->Info(1)->mHChannel), 441u * 4);
    ASSERT_TRUE(mi->LoadStream(2, Path("only")));
    EXPECT_EQ(gAudioLibrary->BrioAudio_ChannelGetLength(mi->Info(2)->mHChannel), 10u * 1152 * 2);
    EXPECT_FALSE(mi->LoadSample(3, Path("missing")));
    EXPECT_FALSE(mi->LoadSample(3, Path("empty")));
    EXPECT_FALSE(mi->LoadSample(3, folder)); // a folder is not a sound file
    EXPECT_EQ(mi->Info(3), nullptr);
}

TEST_F(MusicInterfaceTest, OnlyRegularFilesOfBoundedSizeAreRead)
{
    // A device never ends and a FIFO without a writer never answers: both are refused
    // at once. A file past the limit is refused unread (a sparse one takes no disk).
    ASSERT_EQ(::mkfifo(Path("fifo.wav").c_str(), 0600), 0);
    {
        std::ofstream big(Path("huge.wav"), std::ios::binary);
    }
    std::filesystem::resize_file(Path("huge.wav"), AudioMusicInterface::kMaxSoundFileBytes + 1);
    for (const std::string& name : {std::string("/dev/zero"), Path("fifo"), Path("huge")}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(mi->LoadSample(3, name));
        EXPECT_EQ(mi->Info(3), nullptr);
    }
}

TEST_F(MusicInterfaceTest, ReloadingAnIdReplacesItsSoundAndEachSampleIsDecodedOnce)
{
    ASSERT_TRUE(mi->LoadSample(1, Path("short.wav")));
    BrioAudioHandle old = mi->Info(1)->mHSample;
    EXPECT_FALSE(mi->LoadSample(1, Path("missing.wav")));
    EXPECT_EQ(mi->Info(1)->mHSample, old);

    ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
    EXPECT_EQ(gAudioLibrary->BrioAudio_ChannelGetLength(mi->Info(1)->mHChannel), 88200u * 4);
    // The first sound stays decoded: its next play reads no file, in a channel of its own.
    std::filesystem::remove(Path("short.wav"));
    ASSERT_TRUE(mi->LoadSample(2, Path("short.wav")));
    ASSERT_TRUE(mi->LoadSample(3, Path("short.wav")));
    EXPECT_EQ(mi->Info(2)->mHSample, old);
    EXPECT_NE(mi->Info(2)->mHChannel, mi->Info(3)->mHChannel);
    mi->PlayMusic(2, 0, true);
    mi->PlayMusic(3, 0, true);
    EXPECT_TRUE(mi->IsPlaying(2));
    EXPECT_TRUE(mi->IsPlaying(3));
}

TEST_F(MusicInterfaceTest, UnloadingSomeKindsKeepsTheOthers)
{
    ASSERT_TRUE(mi->LoadSample(1, Path("long.wav")));
    ASSERT_TRUE(mi->LoadStream(2, Path("long.wav")));
    BrioAudioHandle sample = mi->Info(1)->mHSample;
    mi->UnloadAllMusic(false, true, false);
    EXPECT_EQ(mi->Info(1), nullptr);
    BrioAudioSampleInfo info{};
    EXPECT_FALSE(gAudioLibrary->BrioAudio_SampleGetInfo(sample, &info));
    ASSERT_NE(mi->Info(2), nullptr);
    mi->PlayMusic(2, 0, true);
    EXPECT_TRUE(mi->IsPlaying(2));

    // The forms without arguments take every kind.
    mi->PauseAllMusic();
    EXPECT_FALSE(mi->IsPlaying(2));
    mi->ResumeAllMusic();
    EXPECT_TRUE(mi->IsPlaying(2));
    mi->StopAllMusic();
    EXPECT_FALSE(mi->IsPlaying(2));
    mi->UnloadAllMusic();
    EXPECT_EQ(mi->Info(2), nullptr);
}

// The answers for many ids at once are those each id gets on its own: playing, paused,
// stopped, ended, unloaded, never loaded, and one id asked twice.
TEST_F(MusicInterfaceTest, PlayingStatesAskedTogetherAreThoseAskedOneByOne)
{
    for (int id : {1, 2, 3, 4, 5})
        ASSERT_TRUE(mi->LoadSample(id, Path(id == 4 ? "shorter.wav" : "long.wav")));
    ASSERT_TRUE(mi->LoadStream(6, Path("long.wav")));
    for (int id : {1, 2, 3, 4, 5, 6})
        mi->PlayMusic(id, 0, true);
    mi->PauseMusic(2);
    mi->StopMusic(3);
    mi->UnloadMusic(5);
    for (int i = 0; i < 100 && mi->IsPlaying(4); ++i)
        Sleep(10);
    const std::vector<int> ids{6, 1, 2, 3, 4, 5, 9, -1, 1};
    const std::vector<bool> expected{true, true, false, false, false, false, false, false, true};
    bool together[9] = {};
    mi->GetPlaying(ids.data(), ids.size(), together);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(together[i], expected[i]) << "id " << ids[i];
        EXPECT_EQ(mi->IsPlaying(ids[i]), expected[i]) << "id " << ids[i];
    }
    mi->GetPlaying(ids.data(), 0, together); // nothing asked, nothing written
}

TEST_F(MusicInterfaceTest, EndsInOneUpdateAreReportedOnePerUpdateLowerIdFirst)
{
    ASSERT_TRUE(mi->LoadSample(2, Path("short.wav")));
    ASSERT_TRUE(mi->LoadSample(1, Path("shorter.wav")));
    ASSERT_TRUE(mi->LoadStream(3, Path("long.wav")));
    mi->PlayMusic(2, 0, true);
    mi->PlayMusic(1, 0, true);
    mi->PlayMusic(3, 0, true);
    for (int i = 0; i < 100 && (mi->IsPlaying(1) || mi->IsPlaying(2)); ++i)
        Sleep(10);
    ASSERT_FALSE(mi->IsPlaying(1));
    ASSERT_FALSE(mi->IsPlaying(2));
    mi->Update();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].id, 1);
    mi->Update();
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[1].id, 2);
    mi->Update();
    EXPECT_EQ(recorder.reports.size(), 2u); // each end once; the stream still plays
    EXPECT_EQ(recorder.updates, (std::vector<size_t>{1, 2, 2})); // every update ends so, after its report
}

// Without a sound output the start says once that the game plays without sound; the
// sounds it then asks for are neither read nor each reported again.
TEST(MusicInterfaceWithoutOutput, SaysSoOnceAndReadsNoSound)
{
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::string folder = std::string(root ? root : "/tmp") + "/MusicInterfaceWithoutOutput";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteFile(folder + "/short.wav", Wave16(2, 44100, IndexedFrames(441, 1))));
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string before = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "no-such-output", 1);
    std::vector<std::string> logged;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { logged.push_back(line); });
    {
        AudioMusicInterface off(nullptr);
        EXPECT_FALSE(off.IsInitialised());
        EXPECT_FALSE(off.LoadSample(1, folder + "/short"));
        EXPECT_FALSE(off.LoadStream(2, folder + "/short"));
        EXPECT_FALSE(off.PreloadSample(folder + "/short"));
    }
    platform::SetDebugSink(previous);
    if (driver)
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "" : logged.back());
    EXPECT_NE(logged[0].find("playing without sound"), std::string::npos) << logged[0];
}

TEST(MusicInterfaceBase, DoesNothingAndSaysSo)
{
    MusicInterface off;
    Recorder recorder;
    off.SetCallback(&recorder);
    EXPECT_FALSE(off.LoadSample(1, "anything"));
    EXPECT_FALSE(off.LoadStream(1, "anything"));
    EXPECT_FALSE(off.LoadTrack(1, "anything"));
    off.PlayMusic(1, 0, false);
    off.FadeIn(1, 0, 0.1, false);
    off.StopAllMusic();
    off.StopAllMusic(false, true, false);
    off.SetLoop(1, true);
    off.SetSampleVolume(0.5);
    off.Update();
    EXPECT_FALSE(off.IsPlaying(1));
    EXPECT_FALSE(off.IsFading(1));
    EXPECT_TRUE(recorder.reports.empty());
}

} // namespace
