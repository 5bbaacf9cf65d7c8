#include "framework/resources/BASS_INSTANCE.h"

#include "platform/paths/Paths.h"
#include "platform/system/DebugOutput.h"
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>

namespace Brio {

const char* const kAudioLibraryFile = BRIO_AUDIO_LIBRARY_FILE;

BASS_INSTANCE* gBass = nullptr;
std::atomic<int32_t> gBassRefCount{0};

namespace {

std::unique_ptr<BASS_INSTANCE> g_instance; // owns what gBass points to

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

void ReportMissingBassFunction(const void* function, const char* name)
{
    if (function)
        return;
    char text[1024];
    std::snprintf(text, sizeof text, "%s function not found in %s", name, kAudioLibraryFile);
    Fatal(text);
}

BASS_INSTANCE::BASS_INSTANCE(const std::string& path)
{
    std::string error;
    mModule = platform::DynamicLibrary::Open(path, &error);
    if (!mModule) {
        platform::DebugOutput("cannot open the sound library: " + error + "\n");
        return;
    }
    auto required = [this](auto& member, const char* name) {
        Find(member, name);
        ReportMissingBassFunction(reinterpret_cast<const void*>(member), name);
    };
    required(BASS_Init, "BASS_Init");
    required(BASS_Free, "BASS_Free");
    required(BASS_Stop, "BASS_Stop");
    required(BASS_Start, "BASS_Start");
    Find(BASS_SetGlobalVolumes, "BASS_SetGlobalVolumes");
    Find(BASS_SetVolume, "BASS_SetVolume");
    if (!BASS_SetGlobalVolumes && !BASS_SetVolume)
        Fatal(std::string("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in ") + kAudioLibraryFile);
    Find(BASS_SetConfig, "BASS_SetConfig");
    Find(BASS_GetConfig, "BASS_GetConfig");
    required(BASS_GetVolume, "BASS_GetVolume");
    required(BASS_GetInfo, "BASS_GetInfo");
    required(BASS_GetVersion, "BASS_GetVersion");
    required(BASS_ChannelStop, "BASS_ChannelStop");
    required(BASS_ChannelPlay, "BASS_ChannelPlay");
    required(BASS_ChannelPause, "BASS_ChannelPause");
    required(BASS_ChannelSetAttributes, "BASS_ChannelSetAttributes");
    required(BASS_ChannelGetAttributes, "BASS_ChannelGetAttributes");
    required(BASS_ChannelSetPosition, "BASS_ChannelSetPosition");
    required(BASS_ChannelGetPosition, "BASS_ChannelGetPosition");
    required(BASS_ChannelIsActive, "BASS_ChannelIsActive");
    required(BASS_ChannelSetFlags, "BASS_ChannelSetFlags");
    required(BASS_ChannelSlideAttributes, "BASS_ChannelSlideAttributes");
    required(BASS_ChannelIsSliding, "BASS_ChannelIsSliding");
    required(BASS_ChannelGetLevel, "BASS_ChannelGetLevel");
    required(BASS_ChannelSetSync, "BASS_ChannelSetSync");
    required(BASS_ChannelRemoveSync, "BASS_ChannelRemoveSync");
    required(BASS_ChannelGetData, "BASS_ChannelGetData");
    required(BASS_FXSetParameters, "BASS_FXSetParameters");
    required(BASS_FXGetParameters, "BASS_FXGetParameters");
    required(BASS_ChannelSetFX, "BASS_ChannelSetFX");
    required(BASS_ChannelRemoveFX, "BASS_ChannelRemoveFX");
    required(BASS_MusicLoad, "BASS_MusicLoad");
    required(BASS_MusicFree, "BASS_MusicFree");
    required(BASS_MusicGetAttribute, "BASS_MusicGetAttribute");
    required(BASS_MusicSetAttribute, "BASS_MusicSetAttribute");
    required(BASS_MusicGetOrders, "BASS_MusicGetOrders");
    required(BASS_MusicGetOrderPosition, "BASS_MusicGetOrderPosition");
    required(BASS_StreamCreateFile, "BASS_StreamCreateFile");
    required(BASS_StreamFree, "BASS_StreamFree");
    required(BASS_SampleLoad, "BASS_SampleLoad");
    required(BASS_SampleFree, "BASS_SampleFree");
    required(BASS_SampleSetInfo, "BASS_SampleSetInfo");
    required(BASS_SampleGetInfo, "BASS_SampleGetInfo");
    required(BASS_SampleGetChannel, "BASS_SampleGetChannel");
    required(BASS_SampleStop, "BASS_SampleStop");
    required(BASS_ErrorGetCode, "BASS_ErrorGetCode");

    mVersion2 = BASS_SetConfig != nullptr;
    if (mVersion2) {
        // The same two symbols, with the current generation's extra argument.
        Find(BASS_Init2, "BASS_Init");
        BASS_Init = nullptr;
        Find(BASS_MusicLoad2, "BASS_MusicLoad");
        BASS_MusicLoad = nullptr;
        Find(BASS_PluginLoad, "BASS_PluginLoad");
        Find(BASS_ChannelGetLength, "BASS_ChannelGetLength");
        Find(BASS_ChannelPreBuf, "BASS_ChannelPreBuf");
    }
}

BASS_INSTANCE::~BASS_INSTANCE() = default;

void BASS_INSTANCE::MusicPlayEx(BrioAudioHandle handle, uint16_t position, uint32_t flags, bool)
{
    // An order position has bit 31 set; as a signed 32-bit value widened to 64 bits.
    int32_t order = static_cast<int32_t>(static_cast<uint32_t>(position) | 0x80000000u);
    BASS_ChannelStop(handle);
    BASS_ChannelSetPosition(handle, static_cast<BrioAudioPosition>(static_cast<int64_t>(order)));
    BASS_ChannelSetFlags(handle, flags);
    BASS_ChannelPlay(handle, 0);
}

void LoadBassLibrary(std::string directory)
{
    ++gBassRefCount;
    if (gBass)
        return;
    std::string path = LibraryFolder(directory) + "/" + kAudioLibraryFile;
    g_instance = std::make_unique<BASS_INSTANCE>(path);
    gBass = g_instance.get();
    if (!gBass->mModule)
        Fatal(std::string("Can't find ") + kAudioLibraryFile + ".");
}

void ReleaseBassLibrary()
{
    if (!gBass)
        return;
    if (--gBassRefCount < 1) {
        gBass = nullptr;
        g_instance.reset();
        gBassRefCount = 0;
    }
}

} // namespace Brio
