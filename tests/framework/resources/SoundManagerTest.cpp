// The sound manager over a music interface whose channels play until the test ends
// them, so that what the manager asks of the interface and when a channel ends are
// both in the test's hands.
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/resources/CSoundManager.h"
#include "platform/system/DebugOutput.h"
#include "framework/app/PakInterface.h"
#include "framework/resources/AudioMusicInterface.h"
#include "framework/resources/MusicInterface.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <chrono>

namespace {

using namespace Brio;

class ChannelsInterface : public MusicInterface
{
public:
    struct Channel
    {
        std::string file;
        int kind = 0;
        bool playing = false;
        bool paused = false;
        bool loop = false;
    };

    bool LoadMusic(int id, const std::string& fileName, int kind) override
    {
        if (missing.count(fileName))
            return false;
        Channel c;
        c.file = fileName;
        c.kind = kind;
        channels[id] = c;
        ++loads;
        return true;
    }
    void PlayMusic(int id, int, bool noLoop) override { Start(id, noLoop, "play"); }
    void FadeIn(int id, int, double, bool noLoop) override { Start(id, noLoop, "fadein"); }
    void StopMusic(int id) override
    {
        if (Channel* c = Find(id))
            c->playing = c->paused = false;
    }
    void PauseMusic(int id) override
    {
        if (Channel* c = Find(id); c && c->playing)
            c->playing = false, c->paused = true;
    }
    void ResumeMusic(int id) override
    {
        if (Channel* c = Find(id); c && c->paused)
            c->playing = true, c->paused = false;
    }
    void UnloadMusic(int id) override { channels.erase(id); }
    bool IsPlaying(int id) override { return Find(id) && Find(id)->playing; }
    void SetLoop(int id, bool loop) override
    {
        if (Channel* c = Find(id))
            c->loop = loop;
    }
    void FadeOut(int id, bool stopSong, double speed) override
    {
        std::ostringstream s;
        s << "fadeout " << id << " stop=" << stopSong << " speed=" << speed;
        log.push_back(s.str());
    }
    void StopAllMusic(bool modules, bool samples, bool streams) override
    {
        for (auto& [id, c] : channels) {
            if ((c.kind == 0 && modules) || (c.kind == 1 && samples) || (c.kind == 2 && streams))
                c.playing = false;
        }
    }
    void SetVolume(double v) override { log.push_back("master " + std::to_string(v)); }
    void SetStreamVolume(double v) override { log.push_back("streams " + std::to_string(v)); }
    void SetSampleVolume(double v) override { log.push_back("samples " + std::to_string(v)); }
    void SetCallback(AudioMusicInterfaceCallback* cb) override { callback = cb; }

    // The channel reaches its end, and the interface's update reports it.
    void End(int id)
    {
        Channel* c = Find(id);
        ASSERT_NE(c, nullptr) << id;
        c->playing = false;
        if (callback)
            callback->ChannelStopped(id, c->kind);
    }
    // A channel's end that the interface has not reported yet.
    void EndUnreported(int id)
    {
        if (Channel* c = Find(id))
            c->playing = false;
    }

    Channel* Find(int id)
    {
        auto it = channels.find(id);
        return it == channels.end() ? nullptr : &it->second;
    }

    std::map<int, Channel> channels;
    std::set<std::string> missing;
    std::vector<std::string> log;
    AudioMusicInterfaceCallback* callback = nullptr;
    int loads = 0;

private:
    void Start(int id, bool noLoop, const char* how)
    {
        if (Channel* c = Find(id)) {
            c->playing = true;
            c->paused = false;
            c->loop = !noLoop;
            log.push_back(std::string(how) + " " + c->file);
        }
    }
};

const char kSounds[] = R"(<Sounds>
  <sound alias="SOUND_PICKUP"><file FadeInSpeed="0">pickup</file></sound>
  <sound alias="SOUND_CASH"><file FadeOutSpeed="0.5">cash</file></sound>
  <sound alias="SOUND_VARIED"><file>varied1</file><file>varied2</file><file>varied3</file></sound>
  <sound alias="SOUND_STEPS" list="true"><file>step1</file><file>step2</file><file>step3</file></sound>
  <sound alias="SOUND_TUT_POPUP"><file>popup</file></sound>
  <sound alias="SOUND_LOOPED"><file loop="true">looped</file></sound>
  <sound alias="SOUND_NOFILES"><file/><file></file></sound>
  <sound alias="SOUND_PICKUP"><file>second_definition</file></sound>
  <sound><file>no_alias</file></sound>
  <music alias="MUSIC_START" list="TRUE"><file loop="true" FadeInSpeed="0.02">start_loop</file></music>
</Sounds>)";

class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* root = std::getenv("BRIO_TEST_ROOT");
        folder = std::string(root ? root : "/tmp") + "/sound_manager_" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder);
        soundFile = Write("sounds.xml", kSounds);
        EXPECT_FALSE(sounds.LoadSoundLists(soundFile)); // the element without an alias
        sounds.SetMusicInterface(&mi);
    }
    void TearDown() override { sounds.SetMusicInterface(nullptr); }

    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = folder + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // "name:id" of each playing record, in order.
    std::string Playing()
    {
        std::string out;
        for (const SoundInfo& r : sounds.GetPlayingSounds())
            out += (out.empty() ? "" : " ") + r.mName + ":" + std::to_string(r.mId);
        return out;
    }

    std::string folder, soundFile;
    ChannelsInterface mi;
    CSoundManager sounds;
};

TEST_F(SoundManagerTest, DescriptionFilesFillTheAliasTable)
{
    struct Row
    {
        const char* alias;
        std::vector<std::string> files;
        bool isMusic, isList, loop;
        double fadeIn, fadeOut;
    };
    const Row rows[] = {
        {"SOUND_PICKUP", {"pickup"}, false, false, false, 0.0, 1.0}, // the first definition wins
        {"SOUND_CASH", {"cash"}, false, false, false, 1.0, 0.5},
        {"SOUND_VARIED", {"varied1", "varied2", "varied3"}, false, false, false, 1.0, 1.0},
        {"SOUND_STEPS", {"step1", "step2", "step3"}, false, true, false, 1.0, 1.0},
        {"SOUND_LOOPED", {"looped"}, false, false, true, 1.0, 1.0},
        {"MUSIC_START", {"start_loop"}, true, false, true, 0.02, 1.0}, // "TRUE" is not "true"
        {"SOUND_NOFILES", {}, false, false, false, 1.0, 1.0},           // files without text add nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.alias);
        std::vector<SoundInfo> entries = sounds.GetAliasEntries(row.alias);
        ASSERT_EQ(entries.size(), row.files.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].mFile, row.files[i]);
            EXPECT_EQ(entries[i].mName, row.alias);
            EXPECT_EQ(entries[i].mId, -1);
            EXPECT_EQ(entries[i].mIndex, -1);
            EXPECT_EQ(entries[i].mIsMusic, row.isMusic);
            EXPECT_EQ(entries[i].mIsList, row.isList);
            EXPECT_EQ(entries[i].mLoop, row.loop);
            EXPECT_DOUBLE_EQ(entries[i].mFadeInSpeed, row.fadeIn);
            EXPECT_DOUBLE_EQ(entries[i].mFadeOutSpeed, row.fadeOut);
        }
    }
    EXPECT_FALSE(sounds.HasSound("SOUND_NOFILES"));
    EXPECT_FALSE(sounds.HasSound("sound_pickup")); // aliases are case-sensitive

    // A later file cannot redefine an alias; unloading takes back what it names.
    std::string later = Write("later.xml",
        R"(<x><sound alias="SOUND_CASH"><file>other</file></sound><sound alias="SOUND_NEW"><file>new</file></sound></x>)");
    EXPECT_TRUE(sounds.LoadSoundLists(later));
    EXPECT_EQ(sounds.GetAliasEntries("SOUND_CASH")[0].mFile, "cash");
    EXPECT_TRUE(sounds.HasSound("SOUND_NEW"));
    sounds.UnloadSoundLists(later);
    EXPECT_FALSE(sounds.HasSound("SOUND_NEW"));
    EXPECT_FALSE(sounds.HasSound("SOUND_CASH"));
    EXPECT_TRUE(sounds.HasSound("SOUND_PICKUP"));
    EXPECT_EQ(sounds.PlaySound("SOUND_CASH", false), -1);

    // Files that cannot be read change nothing.
    EXPECT_FALSE(sounds.LoadSoundLists(folder + "/missing.xml"));
    EXPECT_FALSE(sounds.LoadSoundLists(Write("empty.xml", "<!-- nothing -->")));
    EXPECT_FALSE(sounds.LoadSoundLists(Write("broken.xml", "<Sounds><sound alias=\"SOUND_BROKEN\">")));
    EXPECT_FALSE(sounds.HasSound("SOUND_BROKEN"));
    EXPECT_TRUE(sounds.HasSound("SOUND_PICKUP"));
}

TEST_F(SoundManagerTest, SoundPathsLeavingTheDataFolderAreRefused)
{
    // A sound list that sends one alias to a device outside the data folder: that entry
    // is refused with the list and the alias named, and the others load as names inside
    // the data, with "/" for "\\".
    CSoundManager sounds;
    std::string log;
    platform::DebugSink previous = platform::SetDebugSink([&log](const std::string& line) { log += line; });
    const bool loaded = sounds.LoadSoundLists("fixtures/sounds_outside_data.xml");
    platform::SetDebugSink(previous);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(sounds.HasSound("SOUND_CASH"));
    EXPECT_NE(log.find("The sound file \"fixtures/sounds_outside_data.xml\" names \"..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero\" "
                       "for \"SOUND_CASH\" (line 14), outside the data folder; not used"),
        std::string::npos)
        << log;
    ASSERT_EQ(sounds.GetAliasEntries("SOUND_PICKUP").size(), 1u);
    EXPECT_EQ(sounds.GetAliasEntries("SOUND_PICKUP")[0].mFile, "Data/Sounds/pickup");
    EXPECT_EQ(sounds.GetAliasEntries("MUSIC_START").size(), 1u);
}

TEST_F(SoundManagerTest, Commands)
{
    struct Row
    {
        const char* commands;
        const char* playing;              // records afterwards
        std::vector<std::string> log;     // what the interface was asked, in order
        std::vector<int> looping = {};    // ids whose channel loops afterwards
    };
    const Row rows[] = {
        // Without an option a second play stops the first instance and starts it anew.
        {"play_sound(SOUND_PICKUP);play_sound(SOUND_PICKUP)", "SOUND_PICKUP:0", {"play pickup", "play pickup"}},
        {"play_sound(SOUND_PICKUP,iterate);play_sound(SOUND_PICKUP,iterate)", "SOUND_PICKUP:0 SOUND_PICKUP:1",
            {"play pickup", "play pickup"}},
        {"play_sound(SOUND_CASH,LOOP)", "SOUND_CASH:0", {"fadein cash"}, {0}},
        {"play_sound(SOUND_CASH,whatever)", "SOUND_CASH:0", {"fadein cash"}},
        {"play_sound_no_pause(SOUND_CASH,iterate);play_sound_no_pause(SOUND_CASH,iterate)",
            "SOUND_CASH:0 SOUND_CASH:1", {"fadein cash", "fadein cash"}},
        {"play_sound(SOUND_LOOPED)", "SOUND_LOOPED:0", {"fadein looped"}, {0}},
        {"play_sound(SOUND_CASH);fade_sound(SOUND_CASH)", "SOUND_CASH:0", {"fadein cash", "fadeout 0 stop=1 speed=0.5"}},
        {"play_sound(SOUND_LOOPED);fade_sound(SOUND_LOOPED)", "SOUND_LOOPED:0",
            {"fadein looped", "fadeout 0 stop=1 speed=1"}, {0}},
        {"play_sound(SOUND_CASH);fade_sound()", "SOUND_CASH:0", {"fadein cash"}},
        {"play_sound(SOUND_CASH);stop_sound(SOUND_CASH)", "", {"fadein cash"}},
        {"play_sound(SOUND_CASH);play_sound(SOUND_PICKUP);fade_all_sound", "SOUND_CASH:0 SOUND_PICKUP:1",
            {"fadein cash", "play pickup", "fadeout 0 stop=1 speed=0.5", "fadeout 1 stop=1 speed=1"}},
        {"play_sound(SOUND_UNKNOWN);play_sound();play_sound_no_pause()", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.commands);
        {
            ChannelsInterface fresh;
            sounds.SetMusicInterface(&fresh);
            GetCommandListener().ExecuteCommands(Brio::ToWString(row.commands));
            EXPECT_EQ(Playing(), row.playing);
            EXPECT_EQ(fresh.log, row.log);
            for (auto& [id, channel] : fresh.channels)
                EXPECT_EQ(channel.loop, std::count(row.looping.begin(), row.looping.end(), id) == 1) << id;
            sounds.SetMusicInterface(nullptr);
        }
    }
    for (const char* name : {"play_sound", "play_sound_no_pause", "fade_sound", "stop_sound", "fade_all_sound"})
        EXPECT_EQ(GetCommandListener().FindCommand(Brio::ToWString(name))->mHandler, &sounds) << name;
}

TEST_F(SoundManagerTest, NoPauseAndMarkedSoundsKeepPlaying)
{
    int music = sounds.PlaySound("MUSIC_START", false);
    int effect = sounds.PlaySound("SOUND_CASH", true);
    int popup = sounds.PlaySound("SOUND_TUT_POPUP", true);
    int noPause = sounds.PlaySoundNoPause("SOUND_PICKUP", true);
    sounds.PauseAllSounds(true);
    EXPECT_TRUE(mi.IsPlaying(music));
    EXPECT_TRUE(mi.IsPlaying(popup));
    EXPECT_TRUE(mi.IsPlaying(noPause));
    EXPECT_TRUE(mi.Find(effect)->paused);
    sounds.StopSound("SOUND_UNKNOWN", true); // a clean-up pass
    EXPECT_EQ(sounds.GetPlayingSounds().size(), 4u); // the paused one survives cleanup
    sounds.PauseAllSounds(false);
    EXPECT_TRUE(mi.IsPlaying(effect));

    mi.log.clear();
    sounds.FadeOutUnkeptSounds(true); // the kept ones are the ones a pause leaves playing
    EXPECT_EQ(mi.log, (std::vector<std::string>{"fadeout " + std::to_string(effect) + " stop=1 speed=0.5"}));

    sounds.StopAllSounds(); // effects stop, music goes on
    EXPECT_EQ(Playing(), "MUSIC_START:" + std::to_string(music));
    EXPECT_TRUE(mi.IsPlaying(music));
    EXPECT_EQ(mi.Find(music)->kind, 2); // music is a stream
}

TEST_F(SoundManagerTest, EffectsFadeWithoutTheMusicAndStopById)
{
    int music = sounds.PlaySound("MUSIC_START", false);
    int cash = sounds.PlaySound("SOUND_CASH", true);
    int looped = sounds.PlaySound("SOUND_LOOPED", true);
    mi.log.clear();
    sounds.FadeOutAllSoundEffects(false);
    EXPECT_EQ(mi.log, (std::vector<std::string>{"fadeout " + std::to_string(cash) + " stop=1 speed=0.5",
                          "fadeout " + std::to_string(looped) + " stop=0 speed=1"}));
    EXPECT_TRUE(mi.Find(music)->loop);
    EXPECT_FALSE(mi.Find(looped)->loop);

    sounds.StopSoundById(cash, true);
    EXPECT_EQ(mi.Find(cash), nullptr);
    EXPECT_EQ(Playing(), "MUSIC_START:" + std::to_string(music) + " SOUND_LOOPED:" + std::to_string(looped));
    sounds.StopSoundById(music + looped + cash + 1, true); // no such id: nothing changes
    EXPECT_TRUE(mi.IsPlaying(music));
}

TEST_F(SoundManagerTest, AListPlaysItsFilesInTurnOnOneChannel)
{
    int id = sounds.PlaySound("SOUND_STEPS", true);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(mi.Find(id)->file, "step1");
    mi.End(id);
    ASSERT_NE(mi.Find(id), nullptr);
    EXPECT_EQ(mi.Find(id)->file, "step2");
    EXPECT_TRUE(mi.IsPlaying(id));

    // Another sound played after the entry ended but before the end is reported does
    // not cut the list short.
    mi.EndUnreported(id);
    int other = sounds.PlaySound("SOUND_PICKUP", true);
    EXPECT_NE(other, id);
    mi.End(id);
    ASSERT_NE(mi.Find(id), nullptr);
    EXPECT_EQ(mi.Find(id)->file, "step3");
    EXPECT_EQ(Playing(), "SOUND_PICKUP:1 SOUND_STEPS:0");

    mi.End(id);
    EXPECT_EQ(mi.Find(id), nullptr); // unloaded after its last file
    EXPECT_EQ(Playing(), "SOUND_PICKUP:1");
    EXPECT_EQ(sounds.PlaySound("SOUND_CASH", true), 0); // and its id is free again
}

TEST_F(SoundManagerTest, AStoppedListDoesNotGoOn)
{
    int id = sounds.PlaySound("SOUND_STEPS", true);
    sounds.StopSound("SOUND_STEPS", false);
    mi.End(id);
    EXPECT_EQ(mi.Find(id), nullptr);
    EXPECT_EQ(Playing(), "");
}

TEST_F(SoundManagerTest, AnAliasWithSeveralFilesPicksOneAtRandom)
{
    std::srand(7);
    std::set<std::string> played;
    for (int i = 0; i < 60; ++i) {
        int id = sounds.PlaySound("SOUND_VARIED", false);
        ASSERT_GE(id, 0);
        played.insert(mi.Find(id)->file);
    }
    EXPECT_EQ(played, (std::set<std::string>{"varied1", "varied2", "varied3"}));
    EXPECT_EQ(sounds.GetPlayingSounds().size(), 1u);
    EXPECT_EQ(mi.channels.size(), 1u); // the stopped instances were let go
}

// A play leaves what ended to the interface's update; a caller that looks sees it gone.
TEST_F(SoundManagerTest, EndedSoundsGoAtTheUpdateAndWhenLookedAt)
{
    const int pickup = sounds.PlaySound("SOUND_PICKUP", true);
    mi.EndUnreported(pickup);
    const int cash = sounds.PlaySound("SOUND_CASH", true);
    sounds.Updated();
    EXPECT_EQ(mi.Find(pickup), nullptr);
    EXPECT_EQ(Playing(), "SOUND_CASH:" + std::to_string(cash));
    EXPECT_EQ(sounds.PlaySound("SOUND_PICKUP", true), pickup); // its id is free again

    mi.EndUnreported(cash);
    EXPECT_EQ(Playing(), "SOUND_PICKUP:" + std::to_string(pickup));
    EXPECT_EQ(mi.Find(cash), nullptr);
}

// An instance that ended before the update never stands for the one that plays: asked
// about, stopped, looped or played again by name, the playing one is meant.
TEST_F(SoundManagerTest, AnEndedInstanceDoesNotHideThePlayingOne)
{
    const auto twoInstances = [&] {
        sounds.StopAllSounds();
        const int ended = sounds.PlaySound("SOUND_CASH", true);
        mi.EndUnreported(ended);
        return sounds.PlaySound("SOUND_CASH", true);
    };
    int playing = twoInstances();
    EXPECT_TRUE(sounds.IsSoundPlaying("SOUND_CASH"));
    playing = twoInstances();
    sounds.SetSoundLoop("SOUND_CASH", true);
    EXPECT_TRUE(mi.Find(playing)->loop);
    playing = twoInstances();
    sounds.StopSound("SOUND_CASH", false);
    EXPECT_FALSE(mi.Find(playing)->playing);
    twoInstances();
    ASSERT_GE(sounds.PlaySound("SOUND_CASH", false), 0);
    int instances = 0;
    for (const auto& [id, channel] : mi.channels)
        instances += channel.playing;
    EXPECT_EQ(instances, 1) << "the replay restarts the playing instance, not the ended one beside it";
}

// Wide names are looked up in a table of their own: it follows the lists as they are
// taken out and read again, and a name no list gives still stops what plays under it.
TEST_F(SoundManagerTest, WideNamesFollowTheListsAsTheyAreReloaded)
{
    ASSERT_GE(sounds.PlaySoundW(L"SOUND_CASH", false), 0);
    sounds.UnloadSoundLists(soundFile);
    EXPECT_EQ(sounds.PlaySoundW(L"SOUND_CASH", false), -1);
    EXPECT_FALSE(sounds.IsSoundPlaying("SOUND_CASH"));

    ASSERT_TRUE(sounds.LoadSoundLists(Write("other.xml", R"(<Sounds><sound alias="SOUND_CASH"><file>till</file></sound></Sounds>)")));
    const int till = sounds.PlaySoundW(L"SOUND_CASH", false);
    ASSERT_GE(till, 0);
    EXPECT_EQ(mi.Find(till)->file, "till");
    EXPECT_EQ(sounds.PlaySoundW(L"SOUND_PICKUP", false), -1); // gone with its file
}

TEST_F(SoundManagerTest, FailuresGiveMinusOneAndKeepTheIdFree)
{
    mi.missing.insert("cash");
    EXPECT_EQ(sounds.PlaySound("SOUND_CASH", false), -1);
    EXPECT_EQ(sounds.PlaySound("SOUND_PICKUP", false), 0);
    EXPECT_EQ(sounds.PlaySound("", false), -1);
    EXPECT_EQ(sounds.PlaySoundW(L"", false), -1);
    EXPECT_EQ(sounds.PlaySoundW(L"SOUND_PICKUP", true), 1);

    // Sound off: the plain interface plays nothing, and nothing breaks.
    MusicInterface off;
    sounds.SetMusicInterface(&off);
    EXPECT_EQ(sounds.PlaySound("SOUND_PICKUP", false), -1);
    sounds.StopAllSounds();
    sounds.PauseAllSounds(true);
    sounds.FadeOutAllSounds(true);
    sounds.SetMusicInterface(nullptr);
    EXPECT_EQ(sounds.PlaySound("SOUND_PICKUP", false), -1);
    EXPECT_FALSE(sounds.IsSoundPlaying("SOUND_PICKUP"));
}

TEST_F(SoundManagerTest, VolumesGoToTheirKinds)
{
    sounds.SetMasterVolume(0.25);
    sounds.SetMusicVolume(0.5);
    sounds.SetSfxVolume(0.75);
    EXPECT_EQ(mi.log, (std::vector<std::string>{"master 0.250000", "streams 0.500000", "samples 0.750000"}));
}

// The demo data as the game reads it: from main.pak, through the real interface. The
// lists name the files without their extensions; the archive's member is found before
// anything of the current folder, where a stray file of the bare name lies here.
TEST(DemoSounds, EveryAliasOfTheDataPlays)
{
    PakInterface pak;
    ASSERT_EQ(GetPakInterface(), &pak);
    ASSERT_TRUE(pak.AddPakFile(BRIO_MAIN_PAK));
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::filesystem::path folder = std::filesystem::path(root ? root : "/tmp") / "DemoSoundsStray";
    std::filesystem::create_directories(folder / "Data" / "Sounds");
    std::ofstream(folder / "Data" / "Sounds" / "pickup") << "not a sound";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    CSoundManager sounds;
    ASSERT_TRUE(sounds.LoadSoundLists("Data\\Sounds\\Sounds.xml"));
    AudioMusicInterface mi(nullptr);
    sounds.SetMusicInterface(&mi);
    for (const char* alias : {"MUSIC_START", "SOUND_PICKUP", "SOUND_CASH", "SOUND_CAKEREADY", "SOUND_CUSTOMER_GIVEMENU",
             "SOUND_BUTTONPRESS"}) {
        EXPECT_GE(sounds.PlaySound(alias, true), 0) << alias;
        EXPECT_TRUE(sounds.IsSoundPlaying(alias)) << alias;
    }
    EXPECT_TRUE(sounds.GetAliasEntries("MUSIC_START").at(0).mIsMusic);
    EXPECT_TRUE(sounds.GetAliasEntries("MUSIC_START").at(0).mLoop);
    sounds.SetMusicInterface(nullptr);
    std::filesystem::current_path(before);
}

// A sound that cannot be played is found out once: later plays of its alias neither
// read the file again nor log again, though the file has been mended meanwhile.
TEST(RealSounds, ASoundThatFailedIsRememberedAndToldOnce)
{
    using namespace testaudio;
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::string folder = std::string(root ? root : "/tmp") + "/RealSoundsRemembered";
    std::filesystem::create_directories(folder);
    // Sound files are named relative to the data folder, the working folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    auto Path = [](const char* name) { return std::string(name); };
    // Eight frames a second: 6000 bytes last twelve and a half minutes, too long to hold.
    ASSERT_TRUE(WriteFile(Path("slow.wav"), WaveFile(1, 8, 8, std::vector<uint8_t>(6000, 0x90))));
    ASSERT_TRUE(WriteFile(Path("noise.ogg"), std::vector<uint8_t>{'O', 'g', 'g', 'S', 1, 2, 3}));
    std::ofstream(Path("sounds.xml")) << "<Sounds><music alias=\"MUSIC_BAD\"><file>" << Path("noise") << "</file></music>"
                                      << "<sound alias=\"SOUND_SLOW\"><file>" << Path("slow") << "</file></sound>"
                                      << "<sound alias=\"SOUND_GONE\"><file>" << Path("gone") << "</file></sound></Sounds>";
    AudioMusicInterface real(nullptr);
    CSoundManager sounds;
    ASSERT_TRUE(sounds.LoadSoundLists(Path("sounds.xml")));
    sounds.SetMusicInterface(&real);
    std::vector<std::string> logged;
    platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { logged.push_back(line); });
    const char* const aliases[] = {"SOUND_SLOW", "MUSIC_BAD", "SOUND_GONE"};
    for (const char* alias : aliases)
        EXPECT_EQ(sounds.PlaySound(alias, false), -1) << alias;
    const std::vector<std::string> first = logged;
    ASSERT_TRUE(WriteFile(Path("slow.wav"), Wave16(2, 44100, IndexedFrames(441, 1))));
    ASSERT_TRUE(WriteFile(Path("noise.ogg"), Wave16(2, 44100, IndexedFrames(441, 1))));
    ASSERT_TRUE(WriteFile(Path("gone.wav"), Wave16(2, 44100, IndexedFrames(441, 1))));
    for (int play = 0; play < 3; ++play)
        for (const char* alias : aliases)
            EXPECT_EQ(sounds.PlaySound(alias, true), -1) << alias;
    platform::SetDebugSink(previous);
    sounds.SetMusicInterface(nullptr);
    std::filesystem::current_path(before);

    EXPECT_EQ(logged, first);
    auto count = [&](const std::string& part) {
        return std::count_if(first.begin(), first.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("sound file not playable: " + Path("slow")), 1);
    EXPECT_EQ(count("sound file not playable: " + Path("noise")), 1);
    EXPECT_EQ(count("sound file not found: " + Path("gone")), 1);
    EXPECT_EQ(count("Cannot load the sound"), 3);
}

// Over the real interface, whose channels end on their own: a sweep removes the
// sounds that ended and only those (not a paused one, not a list's entry that waits
// for its report, not one still playing), and their ids are handed out again.
TEST(RealSounds, ASweepRemovesExactlyTheSoundsThatEnded)
{
    using namespace testaudio;
    const char* root = std::getenv("BRIO_TEST_ROOT");
    const std::string folder = std::string(root ? root : "/tmp") + "/RealSoundsSweep";
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // Five seconds: still playing however slowly the short ones are seen to end.
    ASSERT_TRUE(WriteFile("long.wav", Wave16(2, 44100, IndexedFrames(220500, 1))));
    ASSERT_TRUE(WriteFile("short.wav", Wave16(2, 44100, IndexedFrames(441, 1))));
    std::ofstream("sounds.xml") << "<Sounds><sound alias=\"SOUND_LONG\"><file FadeInSpeed=\"0\">long</file></sound>"
                                << "<sound alias=\"SOUND_SHORT\"><file FadeInSpeed=\"0\">short</file></sound>"
                                << "<sound alias=\"SOUND_LIST\" list=\"true\"><file FadeInSpeed=\"0\">short</file>"
                                << "<file FadeInSpeed=\"0\">long</file></sound></Sounds>";
    AudioMusicInterface real(nullptr);
    {
        CSoundManager sounds;
        ASSERT_TRUE(sounds.LoadSoundLists("sounds.xml"));
        sounds.SetMusicInterface(&real);
        const int shortOne = sounds.PlaySound("SOUND_SHORT", true);
        const int longOne = sounds.PlaySound("SOUND_LONG", true);
        const int shortTwo = sounds.PlaySound("SOUND_SHORT", true);
        const int list = sounds.PlaySound("SOUND_LIST", true);
        const int paused = sounds.PlaySound("SOUND_LONG", true);
        for (int id : {shortOne, longOne, shortTwo, list, paused})
            ASSERT_GE(id, 0);
        real.PauseMusic(paused); // the interface's own pause: the record is not held
        for (int i = 0; i < 200 && (real.IsPlaying(shortOne) || real.IsPlaying(shortTwo) || real.IsPlaying(list)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(real.IsPlaying(shortOne));
        ASSERT_FALSE(real.IsPlaying(list));
        sounds.FadeSound("SOUND_NONE", true); // nothing to fade: only the sweep
        std::vector<int> left;
        for (const SoundInfo& record : sounds.GetPlayingSounds())
            left.push_back(record.mId);
        EXPECT_EQ(left, (std::vector<int>{longOne, list})) << "the paused channel does not play: it goes too";
        // The smallest freed id comes first again.
        EXPECT_EQ(sounds.PlaySound("SOUND_LONG", true), std::min({shortOne, shortTwo, paused}));
        sounds.SetMusicInterface(nullptr);
    }
    std::filesystem::current_path(before);
}

TEST(IdPool, HandsOutTheSmallestFreeIdAndNeverOneTwice)
{
    // "+n" allocates and expects n; "-n" releases n.
    struct Row
    {
        const char* name;
        std::vector<std::string> steps;
        int next;
    };
    const Row rows[] = {
        {"counts up", {"+0", "+1", "+2"}, 3},
        {"smallest freed first", {"+0", "+1", "+2", "+3", "-2", "-0", "+0", "+2", "+4"}, 5},
        {"the top lowers next", {"+0", "+1", "+2", "-2", "+2"}, 3},
        {"free ids below the top go with it", {"+0", "+1", "+2", "-1", "-2", "+1", "+2"}, 3},
        {"a second release is ignored", {"+0", "+1", "+2", "-1", "-2", "-1", "+1", "+2", "+3"}, 4},
        {"unknown ids are ignored", {"+0", "-5", "-1", "-7", "+1"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IdPool pool;
        std::set<int> inUse;
        for (const std::string& step : row.steps) {
            int n = std::stoi(step.substr(1));
            if (step[0] == '-') {
                pool.Release(n);
                inUse.erase(n);
                continue;
            }
            int id = pool.Allocate();
            EXPECT_EQ(id, n) << step;
            EXPECT_TRUE(inUse.insert(id).second) << "id " << id << " handed out twice";
        }
        EXPECT_EQ(pool.Next(), row.next);
    }
}

} // namespace
