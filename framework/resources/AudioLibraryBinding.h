#pragma once
// The binding to the sound library. The library is not linked: it is opened at run
// time from the program's own folder and its functions are found by name. One
// instance is shared by every music interface through gAudioLibrary and a count of
// users.
//
// Two generations of the library are accepted: the current one, recognised by
// BrioAudio_SetConfig, and an older one without the configuration functions, whose
// BrioAudio_Init and BrioAudio_MusicLoad take one argument less.

#include "platform/audio/AudioLibrary.h"
#include "platform/system/DynamicLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Brio {

// The file name of the library in the program's folder.
extern const char* const kAudioLibraryFile;

using AudioInitOldFn = BrioAudioBool (*)(int32_t device, uint32_t frequency, uint32_t flags, void* window);
using AudioMusicLoadOldFn = BrioAudioHandle (*)(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t flags);

struct AudioLibraryBinding
{
    // Opens the library at the absolute path and looks its functions up; a library
    // that lacks a required function ends the program with a message.
    explicit AudioLibraryBinding(const std::string& path);
    virtual ~AudioLibraryBinding();
    AudioLibraryBinding(const AudioLibraryBinding&) = delete;
    AudioLibraryBinding& operator=(const AudioLibraryBinding&) = delete;

    // Starts a tracker module at an order position. reset is accepted and unused.
    void MusicPlayEx(BrioAudioHandle handle, uint16_t position, uint32_t flags, bool reset);

    std::unique_ptr<platform::DynamicLibrary> mModule; // null when the library could not be opened
    bool mVersion2 = false;

    decltype(&::BrioAudio_GetVersion) BrioAudio_GetVersion = nullptr;
    AudioInitOldFn BrioAudio_Init = nullptr;               // older generation
    decltype(&::BrioAudio_Init) BrioAudio_Init2 = nullptr; // current generation
    decltype(&::BrioAudio_Free) BrioAudio_Free = nullptr;
    decltype(&::BrioAudio_Stop) BrioAudio_Stop = nullptr;
    decltype(&::BrioAudio_Start) BrioAudio_Start = nullptr;
    decltype(&::BrioAudio_SetGlobalVolumes) BrioAudio_SetGlobalVolumes = nullptr;
    decltype(&::BrioAudio_SetVolume) BrioAudio_SetVolume = nullptr;
    decltype(&::BrioAudio_GetVolume) BrioAudio_GetVolume = nullptr;
    decltype(&::BrioAudio_GetInfo) BrioAudio_GetInfo = nullptr;
    decltype(&::BrioAudio_SetConfig) BrioAudio_SetConfig = nullptr;
    decltype(&::BrioAudio_GetConfig) BrioAudio_GetConfig = nullptr;
    decltype(&::BrioAudio_ChannelStop) BrioAudio_ChannelStop = nullptr;
    decltype(&::BrioAudio_ChannelPlay) BrioAudio_ChannelPlay = nullptr;
    decltype(&::BrioAudio_ChannelPause) BrioAudio_ChannelPause = nullptr;
    decltype(&::BrioAudio_ChannelSetAttributes) BrioAudio_ChannelSetAttributes = nullptr;
    decltype(&::BrioAudio_ChannelGetAttributes) BrioAudio_ChannelGetAttributes = nullptr;
    decltype(&::BrioAudio_ChannelSetPosition) BrioAudio_ChannelSetPosition = nullptr;
    decltype(&::BrioAudio_ChannelGetPosition) BrioAudio_ChannelGetPosition = nullptr;
    decltype(&::BrioAudio_ChannelSetFlags) BrioAudio_ChannelSetFlags = nullptr;
    decltype(&::BrioAudio_ChannelIsActive) BrioAudio_ChannelIsActive = nullptr;
    // Optional: without it every channel is asked on its own.
    decltype(&::BrioAudio_ChannelsAreActive) BrioAudio_ChannelsAreActive = nullptr;
    decltype(&::BrioAudio_ChannelSlideAttributes) BrioAudio_ChannelSlideAttributes = nullptr;
    decltype(&::BrioAudio_ChannelIsSliding) BrioAudio_ChannelIsSliding = nullptr;
    decltype(&::BrioAudio_ChannelGetLevel) BrioAudio_ChannelGetLevel = nullptr;
    decltype(&::BrioAudio_ChannelSetFX) BrioAudio_ChannelSetFX = nullptr;
    decltype(&::BrioAudio_ChannelRemoveFX) BrioAudio_ChannelRemoveFX = nullptr;
    decltype(&::BrioAudio_ChannelGetLength) BrioAudio_ChannelGetLength = nullptr;
    decltype(&::BrioAudio_ChannelGetData) BrioAudio_ChannelGetData = nullptr;
    decltype(&::BrioAudio_ChannelPreBuf) BrioAudio_ChannelPreBuf = nullptr;
    decltype(&::BrioAudio_ChannelSetSync) BrioAudio_ChannelSetSync = nullptr;
    decltype(&::BrioAudio_ChannelRemoveSync) BrioAudio_ChannelRemoveSync = nullptr;
    AudioMusicLoadOldFn BrioAudio_MusicLoad = nullptr;               // older generation
    decltype(&::BrioAudio_MusicLoad) BrioAudio_MusicLoad2 = nullptr; // current generation
    decltype(&::BrioAudio_MusicFree) BrioAudio_MusicFree = nullptr;
    decltype(&::BrioAudio_StreamCreateFile) BrioAudio_StreamCreateFile = nullptr;
    decltype(&::BrioAudio_StreamFree) BrioAudio_StreamFree = nullptr;
    decltype(&::BrioAudio_FXSetParameters) BrioAudio_FXSetParameters = nullptr;
    decltype(&::BrioAudio_FXGetParameters) BrioAudio_FXGetParameters = nullptr;
    decltype(&::BrioAudio_MusicGetAttribute) BrioAudio_MusicGetAttribute = nullptr;
    decltype(&::BrioAudio_MusicSetAttribute) BrioAudio_MusicSetAttribute = nullptr;
    decltype(&::BrioAudio_MusicGetOrders) BrioAudio_MusicGetOrders = nullptr;
    decltype(&::BrioAudio_MusicGetOrderPosition) BrioAudio_MusicGetOrderPosition = nullptr;
    decltype(&::BrioAudio_PluginLoad) BrioAudio_PluginLoad = nullptr;
    decltype(&::BrioAudio_SampleLoad) BrioAudio_SampleLoad = nullptr;
    decltype(&::BrioAudio_SampleFree) BrioAudio_SampleFree = nullptr;
    decltype(&::BrioAudio_SampleSetInfo) BrioAudio_SampleSetInfo = nullptr;
    decltype(&::BrioAudio_SampleGetInfo) BrioAudio_SampleGetInfo = nullptr;
    decltype(&::BrioAudio_SampleGetChannel) BrioAudio_SampleGetChannel = nullptr;
    // Optional: a library without it takes, sets up and plays a sample's channel in turns.
    decltype(&::BrioAudio_SampleStart) BrioAudio_SampleStart = nullptr;
    decltype(&::BrioAudio_SampleStop) BrioAudio_SampleStop = nullptr;
    decltype(&::BrioAudio_ErrorGetCode) BrioAudio_ErrorGetCode = nullptr;

private:
    template <class F>
    void Find(F& member, const char* name)
    {
        member = reinterpret_cast<F>(mModule->Symbol(name));
    }
};

// The shared instance (null until first needed and after the last release) and
// its number of users.
extern AudioLibraryBinding* gAudioLibrary;
extern std::atomic<int32_t> gAudioLibraryRefCount;

// Adds a user and, when there is no instance yet, opens the library from the folder.
// The folder must be absolute; an empty or relative one is taken from the program's
// own folder, never from the current one. A library that cannot be opened ends the
// program with a message.
void LoadAudioLibrary(std::string directory);
// Drops a user; the last one frees the instance and closes the library.
void ReleaseAudioLibrary();
// Ends the program with a message naming the function when the pointer is null.
void ReportMissingAudioFunction(const void* function, const char* name);

} // namespace Brio
