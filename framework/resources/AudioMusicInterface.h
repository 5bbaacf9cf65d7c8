#pragma once
// The music interface over the sound library (see AudioLibraryBinding.h). Files are
// read whole into memory and handed to the library from there; fades are stepped in
// software once per update; a channel that ends is reported to the callback.

#include "framework/resources/AudioLibraryBinding.h"
#include "framework/resources/MusicInterface.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <set>
#include <string>
#include <vector>

namespace Brio {

struct MusicInfo
{
    BrioAudioHandle mHMusic = 0;   // tracker module
    BrioAudioHandle mHStream = 0;
    BrioAudioHandle mHSample = 0;
    BrioAudioHandle mHChannel = 0; // the module, the stream, or the sample's channel
    std::vector<uint8_t> mData;    // the file; the library reads a stream from it while it plays
    double mVolume = 0.0;
    double mStep = 0.0;            // per update: > 0 fading in, < 0 fading out
    double mMaximum = 1.0;
    bool mStopOnFade = false;      // stop the channel when a fade-out reaches silence
    bool mEndReported = false;
    bool mWatchEnd = false;

    // 0 tracker module, 1 sample, 2 stream, -1 none.
    int Kind() const { return mHSample ? 1 : mHStream ? 2 : mHMusic ? 0 : -1; }
};

class AudioMusicInterface : public MusicInterface
{
public:
    // A sound or music file larger than this is refused unread (the game's longest song
    // is a few megabytes).
    static constexpr size_t kMaxSoundFileBytes = size_t(64) << 20;

    // Binds the library from libraryFolder, or from the program's own folder when it
    // is empty, and opens the default output at 44100 Hz. window is the application's
    // window, handed to the library.
    explicit AudioMusicInterface(void* window, const std::string& libraryFolder = std::string());
    ~AudioMusicInterface() override;

    using MusicInterface::PauseAllMusic;
    using MusicInterface::ResumeAllMusic;
    using MusicInterface::StopAllMusic;
    using MusicInterface::UnloadAllMusic;

    bool LoadTrack(int id, const std::string& fileName) override;
    void PlayMusic(int id, int offset, bool noLoop) override;
    void StopMusic(int id) override;
    void PauseMusic(int id) override;
    void ResumeMusic(int id) override;
    void UnloadMusic(int id) override;
    void FadeIn(int id, int offset, double speed, bool noLoop) override;
    void FadeOut(int id, bool stopSong, double speed) override;
    void FadeOutAll(bool stopSong, double speed) override;
    void SetSongVolume(int id, double volume) override;
    void SetSongMaxVolume(int id, double volume) override;
    bool IsPlaying(int id) override;
    void GetPlaying(const int* ids, size_t count, bool* playing) override;
    void SetVolume(double volume) override;
    void SetMusicAmplify(int id, double amplify) override;
    void Update() override;
    bool IsFading(int id) override;
    bool IsFadingIn(int id) override;
    bool IsFadingOut(int id) override;

    bool StartSample(int id, const std::string& fileName, bool noLoop, double fadeInSpeed) override;
    bool LoadMusic(int id, const std::string& fileName, int kind) override;
    bool PreloadSample(const std::string& fileName) override;
    void RestartOutput(bool start) override;
    void StopAllMusic(bool modules, bool samples, bool streams) override;
    void UnloadAllMusic(bool modules, bool samples, bool streams) override;
    void PauseAllMusic(bool modules, bool samples, bool streams) override;
    void ResumeAllMusic(bool modules, bool samples, bool streams) override;
    void FadeOutAllModules(bool stopSong, double speed) override;
    void FadeOutAllSamples(bool stopSong, double speed) override;
    void FadeOutAllStreams(bool stopSong, double speed) override;
    void SetLoop(int id, bool loop) override;
    void SetSampleVolume(double volume) override;
    void SetModuleVolume(double volume) override;
    void SetStreamVolume(double volume) override;
    double GetMasterVolume() override;
    double GetSampleVolume() override;
    double GetModuleVolume() override;
    double GetStreamVolume() override;
    void SetCallback(AudioMusicInterfaceCallback* callback) override { mCallback = callback; }

    bool IsInitialised() const { return mInitialised; }

protected:
    MusicInfo* Find(int id);
    void ApplyVolume(const MusicInfo& info);
    void FreeRecord(MusicInfo& info);
    void StoreRecord(int id, MusicInfo info); // under mLock
    void StartChannel(MusicInfo& info, int offset, bool noLoop, bool fading);
    void FadeOutKind(int kind, bool stopSong, double speed);
    static bool Selected(const MusicInfo& info, bool modules, bool samples, bool streams);

    // Each sample file decoded once, at its first load (the group's), and played from
    // memory through a channel of its own every time after; freed with the samples.
    BrioAudioHandle SampleFor(const std::string& fileName);
    // The same with the interface's lock already held.
    BrioAudioHandle HeldSampleFor(const std::string& fileName);
    void FreeSamples();
    // A file that could not be found or decoded is not read again for the run (the
    // data does not change while the game runs); its message was logged once.
    bool KnownToFail(int kind, const std::string& fileName) const;
    void RememberFailure(int kind, const std::string& fileName);
    static constexpr uint32_t kPlaybacksPerSample = 16;

    std::map<int, MusicInfo> mMusicMap;
    // GetPlaying's question and answer, kept between calls so that asking allocates nothing.
    std::vector<BrioAudioHandle> mAskedChannels;
    std::vector<uint32_t> mChannelStates;
    std::unordered_map<std::string, BrioAudioHandle> mSamples; // decoded once, by file name
    std::set<std::pair<int, std::string>> mFailed; // kind and file name
    int mMaxMusicVolume = 40;
    int mMusicLoadFlags = BRIO_AUDIO_LOOP;
    AudioMusicInterfaceCallback* mCallback = nullptr;
    bool mInitialised = false;
    // An older library cannot be asked for its global volumes: the last ones set.
    double mSampleVolume = 1.0, mModuleVolume = 1.0, mStreamVolume = 1.0;
};

} // namespace Brio
