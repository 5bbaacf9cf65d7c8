// The exported functions: each hands its arguments to the engine.
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/Engine.h"

using platform::audio::Engine;

namespace {

Engine& E() { return Engine::Instance(); }

BrioAudioBool B(bool value) { return value ? 1 : 0; }

BrioAudioBool NotAvailable()
{
    Engine::SetError(BRIO_AUDIO_ERROR_NOT_AVAILABLE);
    return 0;
}

} // namespace

BRIO_AUDIO_API uint32_t BrioAudio_GetVersion()
{
    Engine::SetError(BRIO_AUDIO_OK);
    return 0x00020000u;
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_Init(int32_t device, uint32_t frequency, uint32_t, void*, const void*)
{
    return B(E().Init(device, frequency));
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_Free() { return B(E().Free()); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_Stop() { return B(E().Stop()); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_Start() { return B(E().Start()); }

BRIO_AUDIO_API BrioAudioBool BrioAudio_SetGlobalVolumes(int32_t modules, int32_t samples, int32_t streams)
{
    return B(E().SetGlobalVolumes(modules, samples, streams));
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_SetVolume(uint32_t volume) { return B(E().SetVolume(volume)); }
BRIO_AUDIO_API int32_t BrioAudio_GetVolume() { return E().GetVolume(); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_GetInfo(BrioAudioInfo* info) { return B(E().GetInfo(info)); }
BRIO_AUDIO_API uint32_t BrioAudio_SetConfig(uint32_t option, uint32_t value) { return E().SetConfig(option, value); }
BRIO_AUDIO_API uint32_t BrioAudio_GetConfig(uint32_t option) { return E().GetConfig(option); }

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelStop(BrioAudioHandle channel) { return B(E().ChannelStop(channel)); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPlay(BrioAudioHandle channel, BrioAudioBool restart) { return B(E().ChannelPlay(channel, restart != 0)); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPause(BrioAudioHandle channel) { return B(E().ChannelPause(channel)); }

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan)
{
    return B(E().ChannelSetAttributes(channel, frequency, volume, pan));
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelGetAttributes(BrioAudioHandle channel, uint32_t* frequency, uint32_t* volume, int32_t* pan)
{
    return B(E().ChannelGetAttributes(channel, frequency, volume, pan));
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetPosition(BrioAudioHandle channel, BrioAudioPosition position)
{
    return B(E().ChannelSetPosition(channel, position));
}

BRIO_AUDIO_API BrioAudioPosition BrioAudio_ChannelGetPosition(BrioAudioHandle channel) { return E().ChannelGetPosition(channel); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetFlags(BrioAudioHandle channel, uint32_t flags) { return B(E().ChannelSetFlags(channel, flags)); }
BRIO_AUDIO_API uint32_t BrioAudio_ChannelIsActive(BrioAudioHandle channel) { return E().ChannelIsActive(channel); }

BRIO_AUDIO_API void BrioAudio_ChannelsAreActive(const BrioAudioHandle* channels, uint32_t count, uint32_t* states)
{
    E().ChannelsAreActive(channels, count, states);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSlideAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan, uint32_t time)
{
    return B(E().ChannelSlideAttributes(channel, frequency, volume, pan, time));
}

BRIO_AUDIO_API uint32_t BrioAudio_ChannelIsSliding(BrioAudioHandle channel) { return E().ChannelIsSliding(channel); }
BRIO_AUDIO_API uint32_t BrioAudio_ChannelGetLevel(BrioAudioHandle channel) { return E().ChannelGetLevel(channel); }

BRIO_AUDIO_API BrioAudioHandle BrioAudio_ChannelSetFX(BrioAudioHandle, uint32_t, int32_t) { return NotAvailable(); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelRemoveFX(BrioAudioHandle, BrioAudioHandle) { return NotAvailable(); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_FXSetParameters(BrioAudioHandle, const void*) { return NotAvailable(); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_FXGetParameters(BrioAudioHandle, void*) { return NotAvailable(); }

BRIO_AUDIO_API BrioAudioPosition BrioAudio_ChannelGetLength(BrioAudioHandle channel) { return E().ChannelGetLength(channel); }

BRIO_AUDIO_API uint32_t BrioAudio_ChannelGetData(BrioAudioHandle channel, void* buffer, uint32_t length)
{
    return E().ChannelGetData(channel, buffer, length);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPreBuf(BrioAudioHandle channel) { return B(E().ChannelPreBuf(channel)); }

BRIO_AUDIO_API BrioAudioHandle BrioAudio_ChannelSetSync(BrioAudioHandle channel, uint32_t type, BrioAudioPosition parameter, BrioAudioSyncProc proc, void* user)
{
    return E().ChannelSetSync(channel, type, parameter, proc, user);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelRemoveSync(BrioAudioHandle channel, BrioAudioHandle sync) { return B(E().ChannelRemoveSync(channel, sync)); }

BRIO_AUDIO_API BrioAudioHandle BrioAudio_MusicLoad(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t flags, uint32_t frequency)
{
    return E().MusicLoad(fromMemory != 0, file, offset, length, flags, frequency);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_MusicFree(BrioAudioHandle module) { return B(E().MusicFree(module)); }
BRIO_AUDIO_API uint32_t BrioAudio_MusicGetAttribute(BrioAudioHandle module, uint32_t attribute) { return E().MusicGetAttribute(module, attribute); }

BRIO_AUDIO_API uint32_t BrioAudio_MusicSetAttribute(BrioAudioHandle module, uint32_t attribute, uint32_t value)
{
    return E().MusicSetAttribute(module, attribute, value);
}

BRIO_AUDIO_API uint32_t BrioAudio_MusicGetOrders(BrioAudioHandle module) { return E().MusicGetOrders(module); }
BRIO_AUDIO_API uint32_t BrioAudio_MusicGetOrderPosition(BrioAudioHandle module) { return E().MusicGetOrderPosition(module); }

BRIO_AUDIO_API BrioAudioHandle BrioAudio_StreamCreateFile(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, BrioAudioPosition length, uint32_t flags)
{
    return E().StreamCreate(fromMemory != 0, file, offset, length, flags);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_StreamFree(BrioAudioHandle stream) { return B(E().StreamFree(stream)); }
BRIO_AUDIO_API BrioAudioHandle BrioAudio_PluginLoad(const char*, uint32_t) { return NotAvailable(); }

BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleLoad(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t maxPlaybacks, uint32_t flags)
{
    return E().SampleLoad(fromMemory != 0, file, offset, length, maxPlaybacks, flags);
}

BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleFree(BrioAudioHandle sample) { return B(E().SampleFree(sample)); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleSetInfo(BrioAudioHandle sample, const BrioAudioSampleInfo* info) { return B(E().SampleSetInfo(sample, info)); }
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleGetInfo(BrioAudioHandle sample, BrioAudioSampleInfo* info) { return B(E().SampleGetInfo(sample, info)); }
BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleGetChannel(BrioAudioHandle sample, BrioAudioBool onlyNew) { return E().SampleGetChannel(sample, onlyNew != 0); }
BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleStart(BrioAudioHandle sample, int32_t volume, uint32_t flags)
{
    return E().SampleStart(sample, volume, flags);
}
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleStop(BrioAudioHandle sample) { return B(E().SampleStop(sample)); }
BRIO_AUDIO_API int32_t BrioAudio_ErrorGetCode() { return Engine::Error(); }
