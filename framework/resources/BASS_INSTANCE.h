#pragma once
// The binding to the sound library. The library is not linked: it is opened at run
// time from the program's own folder and its functions are found by name. One
// instance is shared by every music interface through gBass and a count of users.
//
// Two generations of the library are accepted: the current one, recognised by
// BASS_SetConfig, and an older one without the configuration functions, whose
// BASS_Init and BASS_MusicLoad take one argument less.

#include "platform/audio/AudioLibrary.h"
#include "platform/system/DynamicLibrary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Brio {

// The file name of the library in the program's folder.
extern const char* const kAudioLibraryFile;

using BassInitOldFn = BrioAudioBool (*)(int32_t device, uint32_t frequency, uint32_t flags, void* window);
using BassMusicLoadOldFn = BrioAudioHandle (*)(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t flags);

struct BASS_INSTANCE
{
    // Opens the library at the absolute path and looks its functions up; a library
    // that lacks a required function ends the program with a message.
    explicit BASS_INSTANCE(const std::string& path);
    virtual ~BASS_INSTANCE();
    BASS_INSTANCE(const BASS_INSTANCE&) = delete;
    BASS_INSTANCE& operator=(const BASS_INSTANCE&) = delete;

    // Starts a tracker module at an order position. reset is accepted and unused.
    void MusicPlayEx(BrioAudioHandle handle, uint16_t position, uint32_t flags, bool reset);

    std::unique_ptr<platform::DynamicLibrary> mModule; // null when the library could not be opened
    bool mVersion2 = false;

    decltype(&::BASS_GetVersion) BASS_GetVersion = nullptr;
    BassInitOldFn BASS_Init = nullptr;         // older generation
    decltype(&::BASS_Init) BASS_Init2 = nullptr; // current generation
    decltype(&::BASS_Free) BASS_Free = nullptr;
    decltype(&::BASS_Stop) BASS_Stop = nullptr;
    decltype(&::BASS_Start) BASS_Start = nullptr;
    decltype(&::BASS_SetGlobalVolumes) BASS_SetGlobalVolumes = nullptr;
    decltype(&::BASS_SetVolume) BASS_SetVolume = nullptr;
    decltype(&::BASS_GetVolume) BASS_GetVolume = nullptr;
    decltype(&::BASS_GetInfo) BASS_GetInfo = nullptr;
    decltype(&::BASS_SetConfig) BASS_SetConfig = nullptr;
    decltype(&::BASS_GetConfig) BASS_GetConfig = nullptr;
    decltype(&::BASS_ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&::BASS_ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&::BASS_ChannelPause) BASS_ChannelPause = nullptr;
    decltype(&::BASS_ChannelSetAttributes) BASS_ChannelSetAttributes = nullptr;
    decltype(&::BASS_ChannelGetAttributes) BASS_ChannelGetAttributes = nullptr;
    decltype(&::BASS_ChannelSetPosition) BASS_ChannelSetPosition = nullptr;
    decltype(&::BASS_ChannelGetPosition) BASS_ChannelGetPosition = nullptr;
    decltype(&::BASS_ChannelSetFlags) BASS_ChannelSetFlags = nullptr;
    decltype(&::BASS_ChannelIsActive) BASS_ChannelIsActive = nullptr;
    decltype(&::BASS_ChannelSlideAttributes) BASS_ChannelSlideAttributes = nullptr;
    decltype(&::BASS_ChannelIsSliding) BASS_ChannelIsSliding = nullptr;
    decltype(&::BASS_ChannelGetLevel) BASS_ChannelGetLevel = nullptr;
    decltype(&::BASS_ChannelSetFX) BASS_ChannelSetFX = nullptr;
    decltype(&::BASS_ChannelRemoveFX) BASS_ChannelRemoveFX = nullptr;
    decltype(&::BASS_ChannelGetLength) BASS_ChannelGetLength = nullptr;
    decltype(&::BASS_ChannelGetData) BASS_ChannelGetData = nullptr;
    decltype(&::BASS_ChannelPreBuf) BASS_ChannelPreBuf = nullptr;
    decltype(&::BASS_ChannelSetSync) BASS_ChannelSetSync = nullptr;
    decltype(&::BASS_ChannelRemoveSync) BASS_ChannelRemoveSync = nullptr;
    BassMusicLoadOldFn BASS_MusicLoad = nullptr;         // older generation
    decltype(&::BASS_MusicLoad) BASS_MusicLoad2 = nullptr; // current generation
    decltype(&::BASS_MusicFree) BASS_MusicFree = nullptr;
    decltype(&::BASS_StreamCreateFile) BASS_StreamCreateFile = nullptr;
    decltype(&::BASS_StreamFree) BASS_StreamFree = nullptr;
    decltype(&::BASS_FXSetParameters) BASS_FXSetParameters = nullptr;
    decltype(&::BASS_FXGetParameters) BASS_FXGetParameters = nullptr;
    decltype(&::BASS_MusicGetAttribute) BASS_MusicGetAttribute = nullptr;
    decltype(&::BASS_MusicSetAttribute) BASS_MusicSetAttribute = nullptr;
    decltype(&::BASS_MusicGetOrders) BASS_MusicGetOrders = nullptr;
    decltype(&::BASS_MusicGetOrderPosition) BASS_MusicGetOrderPosition = nullptr;
    decltype(&::BASS_PluginLoad) BASS_PluginLoad = nullptr;
    decltype(&::BASS_SampleLoad) BASS_SampleLoad = nullptr;
    decltype(&::BASS_SampleFree) BASS_SampleFree = nullptr;
    decltype(&::BASS_SampleSetInfo) BASS_SampleSetInfo = nullptr;
    decltype(&::BASS_SampleGetInfo) BASS_SampleGetInfo = nullptr;
    decltype(&::BASS_SampleGetChannel) BASS_SampleGetChannel = nullptr;
    decltype(&::BASS_SampleStop) BASS_SampleStop = nullptr;
    decltype(&::BASS_ErrorGetCode) BASS_ErrorGetCode = nullptr;

private:
    template <class F>
    void Find(F& member, const char* name)
    {
        member = reinterpret_cast<F>(mModule->Symbol(name));
    }
};

// The shared instance (null until first needed and after the last release) and
// its number of users.
extern BASS_INSTANCE* gBass;
extern std::atomic<int32_t> gBassRefCount;

// Adds a user and, when there is no instance yet, opens the library from the folder.
// The folder must be absolute; an empty or relative one is taken from the program's
// own folder, never from the current one. A library that cannot be opened ends the
// program with a message.
void LoadBassLibrary(std::string directory);
// Drops a user; the last one frees the instance and closes the library.
void ReleaseBassLibrary();
// Ends the program with a message naming the function when the pointer is null.
void ReportMissingBassFunction(const void* function, const char* name);

} // namespace Brio
