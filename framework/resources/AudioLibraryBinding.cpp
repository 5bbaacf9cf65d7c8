#include "framework/resources/AudioLibraryBinding.h"

#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>

namespace Brio {

const char* const kAudioLibraryFile = BRIO_AUDIO_LIBRARY_FILE;

AudioLibraryBinding* gAudioLibrary = nullptr;
std::atomic<int32_t> gAudioLibraryRefCount{0};

namespace {

std::unique_ptr<AudioLibraryBinding> g_instance; // owns what gAudioLibrary points to

// The sound library is part of the program: without it, or with a wrong one, the
// program does not run. The exit code says that it failed.
[[noreturn]] void Fatal(const std::string& text)
{
    platform::ShowMessageBox("Error", text, platform::MessageBoxKind::Error);
    std::exit(1);
}

std::string LibraryFolder(const std::string& directory)
{
    if (!directory.empty() && directory[0] == '/')
        return directory;
    std::string program = platform::ExecutableFolder();
    if (directory.empty() || directory == ".")
        return program;
    return program + "/" + directory;
}

} // namespace

void ReportMissingAudioFunction(const void* function, const char* name)
{
    if (function)
        return;
    char text[1024];
    std::snprintf(text, sizeof text, "%s function not found in %s", name, kAudioLibraryFile);
    Fatal(text);
}

AudioLibraryBinding::AudioLibraryBinding(const std::string& path)
{
    std::string error;
    mModule = platform::DynamicLibrary::Open(path, &error);
    if (!mModule) {
        platform::DebugOutput("cannot open the sound library: " + error + "\n");
        return;
    }
    auto required = [this](auto& member, const char* name) {
        Find(member, name);
        ReportMissingAudioFunction(reinterpret_cast<const void*>(member), name);
    };
    required(BrioAudio_Init, "BrioAudio_Init");
    required(BrioAudio_Free, "BrioAudio_Free");
    required(BrioAudio_Stop, "BrioAudio_Stop");
    required(BrioAudio_Start, "BrioAudio_Start");
    Find(BrioAudio_SetGlobalVolumes, "BrioAudio_SetGlobalVolumes");
    Find(BrioAudio_SetVolume, "BrioAudio_SetVolume");
    if (!BrioAudio_SetGlobalVolumes && !BrioAudio_SetVolume)
        Fatal(std::string("Neither BrioAudio_SetGlobalVolumes or BrioAudio_SetVolume found in ") + kAudioLibraryFile);
    Find(BrioAudio_SetConfig, "BrioAudio_SetConfig");
    Find(BrioAudio_GetConfig, "BrioAudio_GetConfig");
    required(BrioAudio_GetVolume, "BrioAudio_GetVolume");
    required(BrioAudio_GetInfo, "BrioAudio_GetInfo");
    required(BrioAudio_GetVersion, "BrioAudio_GetVersion");
    required(BrioAudio_ChannelStop, "BrioAudio_ChannelStop");
    required(BrioAudio_ChannelPlay, "BrioAudio_ChannelPlay");
    required(BrioAudio_ChannelPause, "BrioAudio_ChannelPause");
    required(BrioAudio_ChannelSetAttributes, "BrioAudio_ChannelSetAttributes");
    required(BrioAudio_ChannelGetAttributes, "BrioAudio_ChannelGetAttributes");
    required(BrioAudio_ChannelSetPosition, "BrioAudio_ChannelSetPosition");
    required(BrioAudio_ChannelGetPosition, "BrioAudio_ChannelGetPosition");
    required(BrioAudio_ChannelIsActive, "BrioAudio_ChannelIsActive");
    Find(BrioAudio_ChannelsAreActive, "BrioAudio_ChannelsAreActive");
    required(BrioAudio_ChannelSetFlags, "BrioAudio_ChannelSetFlags");
    required(BrioAudio_ChannelSlideAttributes, "BrioAudio_ChannelSlideAttributes");
    required(BrioAudio_ChannelIsSliding, "BrioAudio_ChannelIsSliding");
    required(BrioAudio_ChannelGetLevel, "BrioAudio_ChannelGetLevel");
    required(BrioAudio_ChannelSetSync, "BrioAudio_ChannelSetSync");
    required(BrioAudio_ChannelRemoveSync, "BrioAudio_ChannelRemoveSync");
    required(BrioAudio_ChannelGetData, "BrioAudio_ChannelGetData");
    required(BrioAudio_FXSetParameters, "BrioAudio_FXSetParameters");
    required(BrioAudio_FXGetParameters, "BrioAudio_FXGetParameters");
    required(BrioAudio_ChannelSetFX, "BrioAudio_ChannelSetFX");
    required(BrioAudio_ChannelRemoveFX, "BrioAudio_ChannelRemoveFX");
    required(BrioAudio_MusicLoad, "BrioAudio_MusicLoad");
    required(BrioAudio_MusicFree, "BrioAudio_MusicFree");
    required(BrioAudio_MusicGetAttribute, "BrioAudio_MusicGetAttribute");
    required(BrioAudio_MusicSetAttribute, "BrioAudio_MusicSetAttribute");
    required(BrioAudio_MusicGetOrders, "BrioAudio_MusicGetOrders");
    required(BrioAudio_MusicGetOrderPosition, "BrioAudio_MusicGetOrderPosition");
    required(BrioAudio_StreamCreateFile, "BrioAudio_StreamCreateFile");
    required(BrioAudio_StreamFree, "BrioAudio_StreamFree");
    required(BrioAudio_SampleLoad, "BrioAudio_SampleLoad");
    required(BrioAudio_SampleFree, "BrioAudio_SampleFree");
    required(BrioAudio_SampleSetInfo, "BrioAudio_SampleSetInfo");
    required(BrioAudio_SampleGetInfo, "BrioAudio_SampleGetInfo");
    required(BrioAudio_SampleGetChannel, "BrioAudio_SampleGetChannel");
    Find(BrioAudio_SampleStart, "BrioAudio_SampleStart");
    required(BrioAudio_SampleStop, "BrioAudio_SampleStop");
    required(BrioAudio_ErrorGetCode, "BrioAudio_ErrorGetCode");

    mVersion2 = BrioAudio_SetConfig != nullptr;
    if (mVersion2) {
        // The same two symbols, with the current generation's extra argument.
        Find(BrioAudio_Init2, "BrioAudio_Init");
        BrioAudio_Init = nullptr;
        Find(BrioAudio_MusicLoad2, "BrioAudio_MusicLoad");
        BrioAudio_MusicLoad = nullptr;
        Find(BrioAudio_PluginLoad, "BrioAudio_PluginLoad");
        Find(BrioAudio_ChannelGetLength, "BrioAudio_ChannelGetLength");
        Find(BrioAudio_ChannelPreBuf, "BrioAudio_ChannelPreBuf");
    }
}

AudioLibraryBinding::~AudioLibraryBinding() = default;

void AudioLibraryBinding::MusicPlayEx(BrioAudioHandle handle, uint16_t position, uint32_t flags, bool)
{
    // An order position has bit 31 set; as a signed 32-bit value widened to 64 bits.
    int32_t order = static_cast<int32_t>(static_cast<uint32_t>(position) | 0x80000000u);
    BrioAudio_ChannelStop(handle);
    BrioAudio_ChannelSetPosition(handle, static_cast<BrioAudioPosition>(static_cast<int64_t>(order)));
    BrioAudio_ChannelSetFlags(handle, flags);
    BrioAudio_ChannelPlay(handle, 0);
}

void LoadAudioLibrary(std::string directory)
{
    ++gAudioLibraryRefCount;
    if (gAudioLibrary)
        return;
    std::string path = LibraryFolder(directory) + "/" + kAudioLibraryFile;
    g_instance = std::make_unique<AudioLibraryBinding>(path);
    gAudioLibrary = g_instance.get();
    if (!gAudioLibrary->mModule)
        Fatal(std::string("Can't find ") + kAudioLibraryFile + ".");
}

void ReleaseAudioLibrary()
{
    if (!gAudioLibrary)
        return;
    if (--gAudioLibraryRefCount < 1) {
        gAudioLibrary = nullptr;
        g_instance.reset();
        gAudioLibraryRefCount = 0;
    }
}

} // namespace Brio
