#include "framework/resources/AudioMusicInterface.h"

#include "framework/app/PakInterface.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>

namespace Brio {

namespace {

// Reads a whole sound file into memory. False when the file cannot be opened or read,
// or holds more than a sound file of the game ever does (logged with its name); an
// empty file reads as an empty block.
// Sound files come from the archives first and the data folder second; with
// archivesOnly, the file system is not looked at.
bool ReadMusicFile(const std::string& name, std::vector<uint8_t>* out, bool archivesOnly = false)
{
    std::string bytes, error;
    const size_t limit = AudioMusicInterface::kMaxSoundFileBytes;
    if (!(archivesOnly ? PakReadMember(name, limit, &bytes, &error) : PakReadFile(name, limit, &bytes, &error))) {
        if (!error.empty())
            platform::DebugOutput("sound file \"" + name + "\" " + error + "; not loaded\n");
        return false;
    }
    out->assign(bytes.begin(), bytes.end());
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

AudioMusicInterface::AudioMusicInterface(void* window, const std::string& libraryFolder)
{
    LoadAudioLibrary(libraryFolder);
    if (gAudioLibrary->mVersion2) {
        mInitialised = gAudioLibrary->BrioAudio_Init2(1, 44100, 0, window, nullptr) || gAudioLibrary->BrioAudio_Init2(-1, 44100, 0, window, nullptr);
    } else {
        mInitialised = gAudioLibrary->BrioAudio_Init(-1, 44100, 0, window) != 0;
    }
    if (mInitialised)
        gAudioLibrary->BrioAudio_Start();
    else
        platform::DebugOutput("sound output could not be opened (error " + std::to_string(gAudioLibrary->BrioAudio_ErrorGetCode()) + "); playing without sound\n");
    mMusicLoadFlags = BRIO_AUDIO_LOOP;
}

AudioMusicInterface::~AudioMusicInterface()
{
    // Only the interface that opened the output closes it: another one sharing the
    // library must not free this one's sounds.
    if (gAudioLibrary && mInitialised) {
        gAudioLibrary->BrioAudio_Stop();
        gAudioLibrary->BrioAudio_Free(); // frees every object of the library
    }
    ReleaseAudioLibrary();
    mMusicMap.clear();
}

MusicInfo* AudioMusicInterface::Find(int id)
{
    auto it = mMusicMap.find(id);
    return it == mMusicMap.end() ? nullptr : &it->second;
}

void AudioMusicInterface::ApplyVolume(const MusicInfo& info)
{
    gAudioLibrary->BrioAudio_ChannelSetAttributes(info.mHChannel, BRIO_AUDIO_KEEP_FREQUENCY, ChannelVolume(info.mVolume), BRIO_AUDIO_KEEP_PAN);
}

bool AudioMusicInterface::Selected(const MusicInfo& info, bool modules, bool samples, bool streams)
{
    return (info.mHMusic && modules) || (info.mHSample && samples) || (info.mHStream && streams);
}

// ---- Loading --------------------------------------------------------------------

bool AudioMusicInterface::LoadTrack(int id, const std::string& fileName) { return LoadMusic(id, fileName, 0); }

namespace {

// A sound file by its name, or with the extensions the lists may leave out. Every
// spelling is looked for in the archives before any on disk: a bare name that is an
// archive member with its extension then costs no search of the data folder.
bool ReadSoundFile(const std::string& fileName, std::vector<uint8_t>* data)
{
    static const char* const kExtensions[] = {"", ".wav", ".ogg", ".mp3"};
    bool found = false;
    for (const bool archivesOnly : {true, false})
        for (const char* extension : kExtensions)
            if (!found)
                found = ReadMusicFile(fileName + extension, data, archivesOnly);
    if (!found) {
        platform::DebugOutput("sound file not found: " + fileName + "\n");
        return false;
    }
    if (data->empty()) {
        platform::DebugOutput("sound file is empty: " + fileName + "\n");
        return false;
    }
    return true;
}

} // namespace

bool AudioMusicInterface::KnownToFail(int kind, const std::string& fileName) const
{
    return mFailed.count({kind, fileName}) != 0;
}

void AudioMusicInterface::RememberFailure(int kind, const std::string& fileName)
{
    // Only faults of the file itself: without an output every load fails until it opens.
    const int32_t code = gAudioLibrary->BrioAudio_ErrorGetCode();
    if (code != BRIO_AUDIO_ERROR_NOT_INIT && code != BRIO_AUDIO_ERROR_NO_CHANNEL)
        mFailed.emplace(kind, fileName);
}

BrioAudioHandle AudioMusicInterface::SampleFor(const std::string& fileName)
{
    ScopedCriticalSection lock(mLock);
    return HeldSampleFor(fileName);
}

BrioAudioHandle AudioMusicInterface::HeldSampleFor(const std::string& fileName)
{
    auto known = mSamples.find(fileName);
    if (known != mSamples.end())
        return known->second;
    // Without an output nothing can play: the start said so once, and no file is read.
    if (!mInitialised || KnownToFail(1, fileName))
        return 0;
    std::vector<uint8_t> data;
    if (!ReadSoundFile(fileName, &data)) {
        mFailed.emplace(1, fileName);
        return 0;
    }
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX));
    const BrioAudioHandle sample = gAudioLibrary->BrioAudio_SampleLoad(1, data.data(), 0, size, kPlaybacksPerSample, 0);
    if (!sample) {
        platform::DebugOutput("sound file not playable: " + fileName + " (error " + std::to_string(gAudioLibrary->BrioAudio_ErrorGetCode()) + ")\n");
        RememberFailure(1, fileName);
        return 0;
    }
    mSamples.emplace(fileName, sample);
    return sample;
}

void AudioMusicInterface::FreeSamples()
{
    ScopedCriticalSection lock(mLock);
    for (const auto& entry : mSamples)
        gAudioLibrary->BrioAudio_SampleFree(entry.second);
    mSamples.clear();
}

bool AudioMusicInterface::PreloadSample(const std::string& fileName) { return SampleFor(fileName) != 0; }

bool AudioMusicInterface::LoadMusic(int id, const std::string& fileName, int kind)
{
    if (kind < 0 || kind > 2)
        return false;
    ScopedCriticalSection lock(mLock);
    if (kind == 1) {
        // A sample plays from its decoded copy: no file is read again.
        MusicInfo info;
        info.mHSample = HeldSampleFor(fileName);
        if (!info.mHSample)
            return false;
        info.mHChannel = gAudioLibrary->BrioAudio_SampleGetChannel(info.mHSample, 0);
        if (!info.mHChannel) {
            platform::DebugOutput("sound file not playable: " + fileName + " (error " + std::to_string(gAudioLibrary->BrioAudio_ErrorGetCode()) + ")\n");
            return false;
        }
        StoreRecord(id, std::move(info));
        return true;
    }
    if (!mInitialised || KnownToFail(kind, fileName))
        return false;
    std::vector<uint8_t> data;
    if (!ReadSoundFile(fileName, &data)) {
        mFailed.emplace(kind, fileName);
        return false;
    }

    MusicInfo info;
    const uint32_t size = static_cast<uint32_t>(std::min<size_t>(data.size(), UINT32_MAX));
    if (kind == 2) {
        info.mHStream = gAudioLibrary->BrioAudio_StreamCreateFile(1, data.data(), 0, data.size(), 0);
        info.mHChannel = info.mHStream;
    } else if (gAudioLibrary->mVersion2) {
        // The length goes with the data: memory carries no size of its own.
        info.mHMusic = gAudioLibrary->BrioAudio_MusicLoad2(1, data.data(), 0, size, 0, 0);
        info.mHChannel = info.mHMusic;
    } else {
        info.mHMusic = gAudioLibrary->BrioAudio_MusicLoad(1, data.data(), 0, size, static_cast<uint32_t>(mMusicLoadFlags));
        info.mHChannel = info.mHMusic;
    }
    if (!info.mHChannel) {
        platform::DebugOutput("sound file not playable: " + fileName + " (error " + std::to_string(gAudioLibrary->BrioAudio_ErrorGetCode()) + ")\n");
        RememberFailure(kind, fileName);
        return false;
    }
    info.mData = std::move(data);

    StoreRecord(id, std::move(info));
    return true;
}

bool AudioMusicInterface::StartSample(int id, const std::string& fileName, bool noLoop, double fadeInSpeed)
{
    if (!gAudioLibrary->BrioAudio_SampleStart)
        return MusicInterface::StartSample(id, fileName, noLoop, fadeInSpeed);
    ScopedCriticalSection lock(mLock);
    MusicInfo info;
    info.mHSample = HeldSampleFor(fileName);
    if (!info.mHSample)
        return false;
    // As FadeIn or PlayMusic start a loaded sample, with the channel taken, set up and
    // started by the library in one call.
    info.mStep = fadeInSpeed > 0 ? fadeInSpeed : 0;
    info.mVolume = fadeInSpeed > 0 ? 0.0 : info.mMaximum;
    info.mStopOnFade = noLoop;
    info.mWatchEnd = true;
    info.mHChannel = gAudioLibrary->BrioAudio_SampleStart(info.mHSample, ChannelVolume(info.mVolume), noLoop ? 0 : kLoop);
    if (!info.mHChannel) {
        platform::DebugOutput("sound file not playable: " + fileName + " (error " + std::to_string(gAudioLibrary->BrioAudio_ErrorGetCode()) + ")\n");
        return false;
    }
    StoreRecord(id, std::move(info));
    return true;
}

// A new load into a used id replaces the old sound, which is freed first.
void AudioMusicInterface::StoreRecord(int id, MusicInfo info)
{
    auto it = mMusicMap.find(id);
    if (it != mMusicMap.end()) {
        FreeRecord(it->second);
        it->second = std::move(info);
    } else {
        mMusicMap.emplace(id, std::move(info));
    }
}

void AudioMusicInterface::FreeRecord(MusicInfo& info)
{
    info.mVolume = 0;
    gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, 0);
    if (info.mHStream) {
        gAudioLibrary->BrioAudio_ChannelStop(info.mHStream);
        gAudioLibrary->BrioAudio_StreamFree(info.mHStream);
    } else if (info.mHMusic) {
        gAudioLibrary->BrioAudio_ChannelStop(info.mHMusic);
        gAudioLibrary->BrioAudio_MusicFree(info.mHMusic);
    } else if (info.mHSample) {
        // The decoded sample stays for the next play; only this play's channel stops.
        gAudioLibrary->BrioAudio_ChannelStop(info.mHChannel);
    }
    info.mData.clear();
    info.mData.shrink_to_fit();
}

void AudioMusicInterface::UnloadMusic(int id)
{
    ScopedCriticalSection lock(mLock);
    auto it = mMusicMap.find(id);
    if (it == mMusicMap.end())
        return;
    FreeRecord(it->second);
    mMusicMap.erase(it);
}

void AudioMusicInterface::UnloadAllMusic(bool modules, bool samples, bool streams)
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
    if (samples)
        FreeSamples();
}

// ---- Playing --------------------------------------------------------------------

void AudioMusicInterface::StartChannel(MusicInfo& info, int offset, bool noLoop, bool fading)
{
    const uint32_t loop = noLoop ? 0 : kLoop;
    if (!info.mHSample)
        gAudioLibrary->BrioAudio_ChannelStop(info.mHChannel);
    ApplyVolume(info);
    if (info.mHMusic) {
        if (fading && offset == -1) {
            gAudioLibrary->BrioAudio_ChannelPlay(info.mHChannel, 1);
            return;
        }
        uint32_t extra = gAudioLibrary->mVersion2 ? (fading ? kFadeModuleFlags : kModuleFlags) : 0;
        gAudioLibrary->MusicPlayEx(info.mHChannel, static_cast<uint16_t>(offset & 0xFFFF), loop | extra, false);
        return;
    }
    uint32_t flags = loop;
    if (info.mHStream && !fading)
        flags |= kStreamFlags;
    gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, flags);
    if (offset > 0) {
        // The position is set before the channel starts, so that the mixer never
        // plays the beginning first.
        gAudioLibrary->BrioAudio_ChannelSetPosition(info.mHChannel, static_cast<BrioAudioPosition>(offset));
        gAudioLibrary->BrioAudio_ChannelPlay(info.mHChannel, 0);
        return;
    }
    bool restart = info.mHSample && !fading && offset != -1;
    gAudioLibrary->BrioAudio_ChannelPlay(info.mHChannel, restart ? 1 : 0);
}

void AudioMusicInterface::PlayMusic(int id, int offset, bool noLoop)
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

void AudioMusicInterface::FadeIn(int id, int offset, double speed, bool noLoop)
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

void AudioMusicInterface::StopMusic(int id)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mVolume = 0;
    gAudioLibrary->BrioAudio_ChannelSetFlags(info->mHChannel, 0);
    if (info->mHSample)
        gAudioLibrary->BrioAudio_ChannelStop(info->mHChannel);
    else
        gAudioLibrary->BrioAudio_ChannelStop(info->mHMusic ? info->mHMusic : info->mHStream);
}

void AudioMusicInterface::PauseMusic(int id)
{
    if (MusicInfo* info = Find(id))
        gAudioLibrary->BrioAudio_ChannelPause(info->mHChannel);
}

void AudioMusicInterface::ResumeMusic(int id)
{
    if (MusicInfo* info = Find(id))
        gAudioLibrary->BrioAudio_ChannelPlay(info->mHChannel, 0);
}

bool AudioMusicInterface::IsPlaying(int id)
{
    MusicInfo* info = Find(id);
    return info && gAudioLibrary->BrioAudio_ChannelIsActive(info->mHChannel) == BRIO_AUDIO_PLAYING;
}

void AudioMusicInterface::GetPlaying(const int* ids, size_t count, bool* playing)
{
    if (!gAudioLibrary->BrioAudio_ChannelsAreActive) {
        MusicInterface::GetPlaying(ids, count, playing);
        return;
    }
    // An id without a record asks about handle 0, which names no channel.
    mAskedChannels.resize(count);
    mChannelStates.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const MusicInfo* info = Find(ids[i]);
        mAskedChannels[i] = info ? info->mHChannel : 0;
    }
    gAudioLibrary->BrioAudio_ChannelsAreActive(mAskedChannels.data(), static_cast<uint32_t>(count), mChannelStates.data());
    for (size_t i = 0; i < count; ++i)
        playing[i] = mAskedChannels[i] != 0 && mChannelStates[i] == BRIO_AUDIO_PLAYING;
}

void AudioMusicInterface::StopAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (info.mHSample && samples) {
            gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gAudioLibrary->BrioAudio_ChannelStop(info.mHChannel);
        } else if (info.mHMusic && modules) {
            gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gAudioLibrary->BrioAudio_ChannelStop(info.mHMusic);
        } else if (info.mHStream && streams) {
            gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, 0);
            info.mVolume = 0;
            gAudioLibrary->BrioAudio_ChannelStop(info.mHStream);
        }
    }
}

void AudioMusicInterface::PauseAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (!Selected(info, modules, samples, streams) || gAudioLibrary->BrioAudio_ChannelIsActive(info.mHChannel) != BRIO_AUDIO_PLAYING)
            continue;
        if (!gAudioLibrary->BrioAudio_ChannelPause(info.mHChannel))
            gAudioLibrary->BrioAudio_ChannelStop(info.mHChannel);
    }
}

void AudioMusicInterface::ResumeAllMusic(bool modules, bool samples, bool streams)
{
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (!Selected(info, modules, samples, streams) || gAudioLibrary->BrioAudio_ChannelIsActive(info.mHChannel) != BRIO_AUDIO_PAUSED)
            continue;
        if (!gAudioLibrary->BrioAudio_ChannelPlay(info.mHChannel, 0))
            gAudioLibrary->BrioAudio_ChannelPlay(info.mHChannel, 1);
    }
}

void AudioMusicInterface::SetLoop(int id, bool loop)
{
    if (MusicInfo* info = Find(id))
        gAudioLibrary->BrioAudio_ChannelSetFlags(info->mHChannel, (loop ? kLoop : 0) | (gAudioLibrary->mVersion2 ? kModuleFlags : 0));
}

// ---- Fades and volumes ----------------------------------------------------------

void AudioMusicInterface::FadeOut(int id, bool stopSong, double speed)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    if (info->mVolume != 0)
        info->mStep = -speed;
    info->mStopOnFade = stopSong;
}

void AudioMusicInterface::FadeOutKind(int kind, bool stopSong, double speed)
{
    for (auto& entry : mMusicMap) {
        if (kind >= 0 && entry.second.Kind() != kind)
            continue;
        entry.second.mStep = -speed;
        entry.second.mStopOnFade = stopSong;
    }
}

void AudioMusicInterface::FadeOutAll(bool stopSong, double speed) { FadeOutKind(-1, stopSong, speed); }
void AudioMusicInterface::FadeOutAllModules(bool stopSong, double speed) { FadeOutKind(0, stopSong, speed); }
void AudioMusicInterface::FadeOutAllSamples(bool stopSong, double speed) { FadeOutKind(1, stopSong, speed); }
void AudioMusicInterface::FadeOutAllStreams(bool stopSong, double speed) { FadeOutKind(2, stopSong, speed); }

void AudioMusicInterface::SetSongVolume(int id, double volume)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mVolume = volume;
    ApplyVolume(*info);
}

void AudioMusicInterface::SetSongMaxVolume(int id, double volume)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    info->mMaximum = volume;
    info->mVolume = std::min(info->mVolume, volume);
    ApplyVolume(*info);
}

bool AudioMusicInterface::IsFading(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep != 0;
}

bool AudioMusicInterface::IsFadingIn(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep > 0;
}

bool AudioMusicInterface::IsFadingOut(int id)
{
    MusicInfo* info = Find(id);
    return info && info->mStep < 0;
}

void AudioMusicInterface::SetMusicAmplify(int id, double amplify)
{
    MusicInfo* info = Find(id);
    if (!info)
        return;
    BrioAudioHandle handle = info->mHMusic ? info->mHMusic : info->mHStream ? info->mHStream : info->mHSample;
    gAudioLibrary->BrioAudio_MusicSetAttribute(handle, BRIO_AUDIO_MUSIC_AMPLIFY, static_cast<uint32_t>(Percent(amplify)));
}

void AudioMusicInterface::Update()
{
    // The channels watched for their end are asked about at once, in record order: one
    // look at the mixer's state an update, where each asked on its own waited for the
    // mixer's lock in turn.
    const auto watched = [](const MusicInfo& info) { return info.mStep == 0 && !info.mEndReported && info.mWatchEnd; };
    mAskedChannels.clear();
    if (gAudioLibrary->BrioAudio_ChannelsAreActive)
        for (const auto& entry : mMusicMap)
            if (watched(entry.second))
                mAskedChannels.push_back(entry.second.mHChannel);
    const bool together = !mAskedChannels.empty();
    if (together) {
        mChannelStates.resize(mAskedChannels.size());
        gAudioLibrary->BrioAudio_ChannelsAreActive(mAskedChannels.data(), static_cast<uint32_t>(mAskedChannels.size()),
            mChannelStates.data());
    }
    size_t asked = 0;
    for (auto& entry : mMusicMap) {
        MusicInfo& info = entry.second;
        if (info.mStep == 0) {
            if (info.mEndReported || !info.mWatchEnd)
                continue;
            const uint32_t state = together ? mChannelStates[asked++] : gAudioLibrary->BrioAudio_ChannelIsActive(info.mHChannel);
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
                    gAudioLibrary->BrioAudio_ChannelSetFlags(info.mHChannel, 0);
                    gAudioLibrary->BrioAudio_ChannelStop(info.mHChannel);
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
            break;
        }
    }
    if (mCallback)
        mCallback->Updated();
}

void AudioMusicInterface::SetVolume(double volume)
{
    if (gAudioLibrary->mVersion2) {
        uint32_t value = static_cast<uint32_t>(Percent(volume));
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME, value);
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME, value);
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME, value);
    } else {
        int n = static_cast<int>(mMaxMusicVolume * volume);
        gAudioLibrary->BrioAudio_SetGlobalVolumes(n, n, n);
    }
    mSampleVolume = mModuleVolume = mStreamVolume = volume;
}

void AudioMusicInterface::SetSampleVolume(double volume)
{
    if (gAudioLibrary->mVersion2) {
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gAudioLibrary->BrioAudio_ErrorGetCode();
    } else {
        gAudioLibrary->BrioAudio_SetGlobalVolumes(-1, static_cast<int>(mMaxMusicVolume * volume), -1);
    }
    mSampleVolume = volume;
}

void AudioMusicInterface::SetModuleVolume(double volume)
{
    if (gAudioLibrary->mVersion2) {
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gAudioLibrary->BrioAudio_ErrorGetCode();
    } else {
        gAudioLibrary->BrioAudio_SetGlobalVolumes(static_cast<int>(mMaxMusicVolume * volume), -1, -1);
    }
    mModuleVolume = volume;
}

void AudioMusicInterface::SetStreamVolume(double volume)
{
    if (gAudioLibrary->mVersion2) {
        gAudioLibrary->BrioAudio_SetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME, static_cast<uint32_t>(Percent(volume)));
        gAudioLibrary->BrioAudio_ErrorGetCode();
    } else {
        gAudioLibrary->BrioAudio_SetGlobalVolumes(-1, -1, static_cast<int>(mMaxMusicVolume * volume));
    }
    mStreamVolume = volume;
}

double AudioMusicInterface::GetMasterVolume()
{
    // The current library keeps its master volume from 0 to 100.
    double scale = gAudioLibrary->mVersion2 ? 100.0 : mMaxMusicVolume * 100.0;
    return gAudioLibrary->BrioAudio_GetVolume() / scale;
}

double AudioMusicInterface::GetSampleVolume()
{
    return gAudioLibrary->mVersion2 ? gAudioLibrary->BrioAudio_GetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME) / 100.0 : mSampleVolume;
}

double AudioMusicInterface::GetModuleVolume()
{
    return gAudioLibrary->mVersion2 ? gAudioLibrary->BrioAudio_GetConfig(BRIO_AUDIO_CONFIG_MODULE_VOLUME) / 100.0 : mModuleVolume;
}

double AudioMusicInterface::GetStreamVolume()
{
    return gAudioLibrary->mVersion2 ? gAudioLibrary->BrioAudio_GetConfig(BRIO_AUDIO_CONFIG_STREAM_VOLUME) / 100.0 : mStreamVolume;
}

void AudioMusicInterface::RestartOutput(bool start)
{
    gAudioLibrary->BrioAudio_Stop();
    if (start)
        gAudioLibrary->BrioAudio_Start();
}

} // namespace Brio
