#pragma once
// The framework's audio interface: numbered music ids, each holding one loaded sound
// (tracker module, sample or stream) with the channel that plays it. This base class
// does nothing; the application runs with it when sound is off. Every operation the
// game uses is declared here, so that callers never need to know which one they hold.

#include "framework/app/CriticalSection.h"
#include "framework/resources/AudioMusicInterfaceCallback.h"

#include <cstddef>
#include <string>

namespace Brio {

class MusicInterface
{
public:
    MusicInterface() = default;
    virtual ~MusicInterface() = default;
    MusicInterface(const MusicInterface&) = delete;
    MusicInterface& operator=(const MusicInterface&) = delete;

    virtual bool LoadTrack(int id, const std::string& fileName);
    virtual void PlayMusic(int id, int offset, bool noLoop);
    virtual void StopMusic(int id);
    virtual void PauseMusic(int id);
    virtual void ResumeMusic(int id);
    // The forms without arguments act on every kind of sound.
    virtual void StopAllMusic();
    virtual void UnloadMusic(int id);
    virtual void UnloadAllMusic();
    virtual void PauseAllMusic();
    virtual void ResumeAllMusic();
    virtual void FadeIn(int id, int offset, double speed, bool noLoop);
    virtual void FadeOut(int id, bool stopSong, double speed);
    virtual void FadeOutAll(bool stopSong, double speed);
    virtual void SetSongVolume(int id, double volume);
    virtual void SetSongMaxVolume(int id, double volume);
    virtual bool IsPlaying(int id);
    // IsPlaying of each id, answered for all of them at one moment where the sound
    // library allows (one look instead of one per id); by default id by id.
    virtual void GetPlaying(const int* ids, size_t count, bool* playing);
    virtual void SetVolume(double volume);
    virtual void SetMusicAmplify(int id, double amplify);
    virtual void Update();
    virtual bool IsFading(int id);
    virtual bool IsFadingIn(int id);
    virtual bool IsFadingOut(int id);

    // kind: 0 tracker module, 1 sample, 2 stream.
    virtual bool LoadMusic(int id, const std::string& fileName, int kind);
    virtual bool LoadSample(int id, const std::string& fileName);
    // The sample loaded into the id and started from its beginning, as LoadSample and then
    // FadeIn (a positive speed) or PlayMusic at offset 0 do; false, with nothing started,
    // when it cannot be loaded.
    virtual bool StartSample(int id, const std::string& fileName, bool noLoop, double fadeInSpeed);
    // Reads and decodes a sample file ahead of its first play; false when it cannot.
    virtual bool PreloadSample(const std::string& fileName);
    virtual bool LoadStream(int id, const std::string& fileName);
    virtual void RestartOutput(bool start);
    virtual void StopAllMusic(bool modules, bool samples, bool streams);
    virtual void UnloadAllMusic(bool modules, bool samples, bool streams);
    virtual void PauseAllMusic(bool modules, bool samples, bool streams);
    virtual void ResumeAllMusic(bool modules, bool samples, bool streams);
    virtual void FadeOutAllModules(bool stopSong, double speed);
    virtual void FadeOutAllSamples(bool stopSong, double speed);
    virtual void FadeOutAllStreams(bool stopSong, double speed);
    virtual void SetLoop(int id, bool loop);
    virtual void SetSampleVolume(double volume);
    virtual void SetModuleVolume(double volume);
    virtual void SetStreamVolume(double volume);
    virtual double GetMasterVolume();
    virtual double GetSampleVolume();
    virtual double GetModuleVolume();
    virtual double GetStreamVolume();
    // Not owned; null for none.
    virtual void SetCallback(AudioMusicInterfaceCallback* callback);

protected:
    CriticalSection mLock;
};

} // namespace Brio
