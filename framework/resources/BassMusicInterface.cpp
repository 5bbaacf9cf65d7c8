#include "framework/resources/BassMusicInterface.h"

#include "framework/app/PakInterface.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>

namespace Brio {

namespace {

// Reads a whole sound file into memory. False when the file cannot be opened or
// read; an empty file reads as an empty block.
// Sound files come from the archives first and the data folder second.
bool ReadMusicFile(const std::string& name, std::vector<uint8_t>* out)
{
    PFILE* file = PakFOpen(name.c_str(), "rb");
    if (!file)
        return false;
    out->clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = PakFRead(buffer, 1, sizeof buffer, file)) > 0)
        out->insert(out->end(), buffer, buffer + n);
    PakFClose(file);
    return true;
}

int Percent(double volume) { return static_cast<int>(volume * 100); }

// The library's volume for a song volume: truncated to whole percent, within 0 to 100.
int ChannelVolume(double volume) { return std::clamp(Percent(volume), 0, 100); }

constexpr uint32_t kLoop = BRIO_AUDIO_LOOP;
constexpr uint32_t kModuleFlags = 0x8200;   // passed to current libraries with module starts and loop changes
constexpr uint32_t kFadeModuleFlags = 0x200;
constexpr uint32_t kStreamFlags = 0x40000;

} // namespace

BassMusicInterface::BassMusicInterface(void* window, const std::string& libraryFolder)
{
    LoadBassLibrary(libraryFolder);
    if (gBass->mVersion2) {
        mInitialised = gBass->BASS_Init2(1, 44100, 0, window, nullptr) || gBass->BASS_Init2(-1, 44100, 0, window, nullptr);
    } else {
        mInitialised = gBass->BASS_Init(-1, 44100, 0, window) != 0;
    }
    if (mInitialised)
        gBass->BASS_Start();
    else
        platform::DebugOutput("sound output could not be opened (error " + std::to_string(gBass->BASS_ErrorGetCode()) + "); playing without sound\n");
    mMusicLoadFlags = BRIO_AUDIO_LOOP;
}

BassMusicInterface::~BassMusicInterface()
{
    // Only the interface that opened the output closes it: another one sharing the
    // library must not free this one's sounds.
    if (gBass && mInitialised) {
        gBass->BASS_Stop();
        gBass->BASS_Free(); // frees every object of the library
    }
    ReleaseBassLibrary();
    mMusicMap.clear();
}

MusicInfo* BassMusicInterface::Find(int id)
{
    auto it = mMusicMap.find(id);
    return it == mMusicMap.end() ? nullptr : &it->second;
}

void BassMusicInterface::ApplyVolume(const MusicInfo& info)
{
    gBass->BASS_ChannelSetAttributes(info.mHChannel, BRIO_AUDIO_KEEP_FREQUENCY, ChannelVolume(info.mVolume), BRIO_AUDIO_KEEP_PAN);
}

bool BassMusicInterface::Selected(const MusicInfo& info, bool modules, bool samples, bool streams)
{
    return (info.mHMusic && modules) || (info.mHSample && samples) || (info.mHStream && streams);
}

// ---- Loading --------------------------------------------------------------------

bool BassMusicInterface::LoadTrack(int id, const std::string& fileName) { return LoadMusic(id, fileName, 0); }

bool BassMusicInterface::LoadMusic(int id, const std::string& fileName, int kind)
{
    if (kind < 0 || kind > 2)
        return false;
    ScopedCriticalSection lock(mLock);
    std::vector<uint8_t> data;
    if (!ReadMusicFile(fileName, &data) && !ReadMusicFile(fileName + ".wav", &data) && !ReadMusicFile(fileName + ".ogg", &data)
        && !ReadMusicFile(fileName + ".mp3", &data)) {
        platform::DebugOutput("sound file not found: " + fileName + "\n");
        return false;
    }
    if (data.empty()) {
        platform::DebugOutput("sound file is empty: " + fileName + "\n");
        return false;
    }

    MusicInfo info;
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX));
    if (kind == 2) {
        info.mHStream = gBass->BASS_StreamCreateFile(1, data.data(), 0, data.size(), 0);
        info.mHChannel = info.mHStream;
    } else if (kind == 1) {
        info.mHSample = gBass->BASS_SampleLoad(1, data.data(), 0, size, 1, 0);
        if (info.mHSample) {
            info.mHChannel = gBass->BASS_SampleGetChannel(info.mHSample, 0);
            if (!info.mHChannel) {
                gBass->BASS_SampleFree(info.mHSample);
                info.mHSample = 0;
            }
        }
    } else if (gBass->mVersion2) {
        // The length goes with the data: memory carries no size of its own.
        info.mHMusic = gBass->BASS_MusicLoad2(1, data.data(), 0, size, 0, 0);
        info.mHChannel = info.mHMusic;
    } else {
        info.mHMusic = gBass->BASS_MusicLoad(1, data.data(), 0, size, static_cast<uint32_t>(mMusicLoadFlags));
        info.mHChannel = info.mHMusic;
    }
    if (!info.mHChannel) {
        platform::DebugOutput("sound file not playable: " + fileName + " (error " + std::to_string(gBass->BASS_ErrorGetCode()) + ")\n");
        return false;
    }
    info.mData = std::move(data);

    // A new load into a used id replaces the old sound, which is freed first.
    auto it = mMusicMap.find(id);
    if (it != mMusicMap.end()) {
        FreeRecord(it->second);
        it->second = std::move(info);
    } else {
        mMusicMap.emplace(id, std::move(info));
    }
    return true;
}

void BassMusicInterface::FreeRecord(MusicInfo& info)
{
    info.mVolume = 0;
    gBass->BASS_ChannelSetFlags(info.mHChannel, 0);
    if (info.mHStream) {
        gBass->BASS_ChannelStop(info.mHStream);
        gBass->BASS_StreamFree(info.mHStream);
    } else if (info.mHMusic) {
        gBass->BASS_ChannelStop(info.mHMusic);
        gBass->BASS_MusicFree(info.mHMusic);
    } else if (info.mHSample) {
        gBass->BASS_SampleStop(info.mHSample);
        gBass->BASS_SampleFree(info.mHSample);
    }
    info.mData.clear();
    info.mData.shrink_to_fit();
}

void BassMusicInterface::UnloadMusic(int id)
{
    ScopedCriticalSection lock(mLock);
    auto it = mMusicMap.find(id);
    if (it == mMusicMap.end())
        return;
    FreeRecord(it->second);
    mMusicMap.erase(it);
}

void BassMusicInterface::UnloadAllMusic(bool modules, bool samples, bool streams)
{
    ScopedCriticalSection lock(mLock);
    // Only what is freed is removed: a record of a kind not selected keeps its sound.
    for (auto it = mMusicMap.begin(); it != mMusicMap.end();) {
        if (Selected(it->second, modules, samples, streams)) {
            FreeRecord(it->second);
            it = mMusicMap.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Playing --------------------------------------------------------------------

void BassMusicInterface::StartChannel(MusicInfo& info, int offset, bool noLoop, bool fading)
{
    const uint32_t loop = noLoop ? 0 : kLoop;
    if (!info.mHSample)
        gBass->BASS_ChannelStop(info.mHChannel);
    ApplyVolume(info);
    if (info.mHMusic) {
        if (fading && offset == -1) {
            gBass->BASS_ChannelPlay(info.mHChannel, 1);
            return;
        }
        uint32_t extra = gBass->mVersion2 ? (fading ? kFadeModuleFlags : kModuleFlags) : 0;
        gBass->MusicPlayEx(info.mHChannel, static_cast<uint16_t>(offset & 0xFFFF), loop | extra, false);
        return;
    }
    uint32_t flags = loop;
    if (info.mHStream && !fading)
        flags |= kStreamFlags;
    gBass->BASS_ChannelSetFlags(info.mHChannel, flags);
    if (offset > 0) {
        // The position is set before the channel starts, so that the mixer never
        // plays the beginning first.
        gBass->BASS_ChannelSetPosition(info.mHChannel, static_cast<BrioAudioPosition>(offset));
        gBass->BASS_ChannelPlay(info.mHChannel, 0);
        return;
    }
    bool restart = info.mHSample && !fading && offset != -1;
    gBass->BASS_ChannelPlay(info.mHChannel, restart ? 1 : 0);
}

void BassMusicInterface::PlayMusic(int id, int offset, bool noLoop)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mVolume = info->mMaximum;
    info->mStep = 0;
    info->mStopOnFade = noLoop;
    info->mWatchEnd = true;
    StartChannel(*info, offset, noLoop, false);
}

void BassMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    // A fade-in rises from silence; without a positive speed there is no fade.
    info->mStep = speed > 0 ? speed : 0;
    info->mVolume = speed > 0 ? 0.0 : info->mMaximum;
    info->mStopOnFade = noLoop;
    info->mWatchEnd = true;
    StartChannel(*info, offset, noLoop, true);
}

void BassMusicInterface::StopMusic(int id)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mVolume = 0;
    gBass->BASS_ChannelSetFlags(info->mHChannel, 0);
    if (info->mHSample)
        gBass->BASS_SampleStop(info->mHSample);
    else
        gBass->BASS_ChannelStop(info->mHMusic ? info->mHMusic : info->mHStream);
}

void BassMusicInterface::PauseMusic(int id)
{
    if (MusicInfo* info = Find(id))
        gBass->BASS_ChannelPause(info->mHChannel);
}

void BassMusicInterface::ResumeMusic(int id)
{
    if (MusicInfo* info = Find(id))
        gBass->BASS_ChannelPlay(info->mHChannel, 0);
}

bool BassMusicInterface::IsPlaying(int id)
{
    MusicInfo* info = Find(id);
    return info && gBass->BASS_ChannelIsActive(info->mHChannel) == BRIO_AUDIO_PLAYING;
}

void BassMusicInterface::StopAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (info.mHSample && samples) {
            gBass->BASS_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gBass->BASS_SampleStop(info.mHSample);
        } else if (info.mHMusic && modules) {
            gBass->BASS_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gBass->BASS_ChannelStop(info.mHMusic);
        } else if (info.mHStream && streams) {
            gBass->BASS_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gBass->BASS_ChannelStop(info.mHStream);
        }
    }
}

void BassMusicInterface::PauseAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (!Selected(info, modules, samples, streams) || gBass->BASS_ChannelIsActive(info.mHChannel) != BRIO_AUDIO_PLAYING)
            continue;
        if (!gBass->BASS_ChannelPause(info.mHChannel))
            gBass->BASS_ChannelStop(info.mHChannel);
    }
}

void BassMusicInterface::ResumeAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (!Selected(info, modules, samples, streams) || gBass->BASS_ChannelIsActive(info.mHChannel) != BRIO_AUDIO_PAUSED)
            continue;
        if (!gBass->BASS_ChannelPlay(info.mHChannel, 0))
            gBass->BASS_ChannelPlay(info.mHChannel, 1);
    }
}

void BassMusicInterface::SetLoop(int id, bool loop)
{
    if (MusicInfo* info = Find(id))
        gBass->BASS_ChannelSetFlags(info->mHChannel, (loop ? kLoop : 0) | (gBass->mVersion2 ? kModuleFlags : 0));
}

// ---- Fades and volumes ----------------------------------------------------------

void BassMusicInterface::FadeOut(int id, bool stopSong, double speed)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    if (info->mVolume != 0)
        info->mStep = -speed;
    info->mStopOnFade = stopSong;
}

void BassMusicInterface::FadeOutKind(int kind, bool stopSong, double speed)
{
    for (auto& entry : mMusicMap) {
        if (kind >= 0 && entry.second.Kind() != kind)
            continue;
        entry.second.mStep = -speed;
        entry.second.mStopOnFade = stopSong;
    }
}

void BassMusicInterface::FadeOutAll(bool stopSong, double speed) { FadeOutKind(-1, stopSong, speed); }
void BassMusicInterface::FadeOutAllModules(bool stopSong, double speed) { FadeOutKind(0, stopSong, speed); }
void BassMusicInterface::FadeOutAllSamples(bool stopSong, double speed) { FadeOutKind(1, stopSong, speed); }
void BassMusicInterface::FadeOutAllStreams(bool stopSong, double speed) { FadeOutKind(2, stopSong, speed); }

void BassMusicInterface::SetSongVolume(int id, double volume)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mVolume = volume;
    ApplyVolume(*info);
}

void BassMusicInterface::SetSongMaxVolume(int id, double volume)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mMaximum = volume;
    info->mVolume = std::min(info->mVolume, volume);
    ApplyVolume(*info);
}

bool BassMusicInterface::IsFading(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep != 0;
}

bool BassMusicInterface::IsFadingIn(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep > 0;
}

bool BassMusicInterface::IsFadingOut(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep < 0;
}

void BassMusicInterface::SetMusicAmplify(int id, double amplify)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    BrioAudioHandle handle = info->mHMusic ? info->mHMusic : info->mHStream ? info->mHStream : info->mHSample;
    gBass->BASS_MusicSetAttribute(handle, BRIO_AUDIO_MUSIC_AMPLIFY, static_cast<uint32_t>(Percent(amplify)));
}

void BassMusicInterface::Update()
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (info.mStep == 0) {
            if (info.mEndReported || !info.mWatchEnd)
                continue;
            uint32_t state = gBass->BASS_ChannelIsActive(info.mHChannel);
            if (state == BRIO_AUDIO_PLAYING || state == BRIO_AUDIO_PAUSED)
                continue;
        } else {
            info.mVolume += info.mStep;
            if (info.mVolume > info.mMaximum) {
                info.mVolume = info.mMaximum;
                info.mStep = 0;
            } else if (info.mVolume < 0) {
                info.mVolume = 0;
                info.mStep = 0;
                if (info.mStopOnFade) {
                    gBass->BASS_ChannelSetFlags(info.mHChannel, 0);
                    gBass->BASS_ChannelStop(info.mHChannel);
                }
            }
            ApplyVolume(info);
            continue; // an end is reported by a later update, once the fade is over
        }
        info.mEndReported = true;
        info.mWatchEnd = false;
        if (mCallback) {
            // The callback may unload this id: the records after it wait for the next update.
            mCallback->ChannelStopped(entry.first, info.Kind());
            return;
        }
    }
}

void BassMusicInterface::SetVolume(double volume)
{
    if (gBass->mVersion2) {
        uint32_t value = static_cast<uint32_t>(Percent(volume));
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME, value);
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME, value);
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME, value);
    } else {
        int n = static_cast<int>(mMaxMusicVolume * volume);
        gBass->BASS_SetGlobalVolumes(n, n, n);
    }
    mSampleVolume = mModuleVolume = mStreamVolume = volume;
}

void BassMusicInterface::SetSampleVolume(double volume)
{
    if (gBass->mVersion2) {
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gBass->BASS_ErrorGetCode();
    } else {
        gBass->BASS_SetGlobalVolumes(-1, static_cast<int>(mMaxMusicVolume * volume), -1);
    }
    mSampleVolume = volume;
}

void BassMusicInterface::SetModuleVolume(double volume)
{
    if (gBass->mVersion2) {
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gBass->BASS_ErrorGetCode();
    } else {
        gBass->BASS_SetGlobalVolumes(static_cast<int>(mMaxMusicVolume * volume), -1, -1);
    }
    mModuleVolume = volume;
}

void BassMusicInterface::SetStreamVolume(double volume)
{
    if (gBass->mVersion2) {
        gBass->BASS_SetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gBass->BASS_ErrorGetCode();
    } else {
        gBass->BASS_SetGlobalVolumes(-1, -1, static_cast<int>(mMaxMusicVolume * volume));
    }
    mStreamVolume = volume;
}

double BassMusicInterface::GetMasterVolume()
{
    // The current library keeps its master volume from 0 to 100.
    double scale = gBass->mVersion2 ? 100.0 : mMaxMusicVolume * 100.0;
    return gBass->BASS_GetVolume() / scale;
}

double BassMusicInterface::GetSampleVolume()
{
    return gBass->mVersion2 ? gBass->BASS_GetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME) / 100.0 : mSampleVolume;
}

double BassMusicInterface::GetModuleVolume()
{
    return gBass->mVersion2 ? gBass->BASS_GetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME) / 100.0 : mModuleVolume;
}

double BassMusicInterface::GetStreamVolume()
{
    return gBass->mVersion2 ? gBass->BASS_GetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME) / 100.0 : mStreamVolume;
}

void BassMusicInterface::RestartOutput(bool start)
{
    gBass->BASS_Stop();
    if (start)
        gBass->BASS_Start();
}

} // namespace Brio
