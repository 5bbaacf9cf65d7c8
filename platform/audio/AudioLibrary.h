#pragma once
// The sound library the game loads at run time and binds by function name. It mixes
// samples (sound effects decoded whole), streams (music decoded while it plays) and
// tracker modules on the system's audio output.
//
// Conventions shared by every function:
// - Handles are 32-bit and never 0; 0 is the failure result of a function returning one.
// - Every call records an error code for the calling thread (BRIO_AUDIO_OK on success),
//   read back with BrioAudio_ErrorGetCode.
// - Volumes run from 0 to 100, pans from -100 (left) to 100 (right).
// - Positions and lengths of samples and streams are byte offsets into their decoded
//   data: 16-bit samples at the sound's own rate with its own channel count. A tracker
//   module's position is an order position (see BRIO_AUDIO_ORDER_POSITION).
// - Memory handed to the stream loader must stay valid until the stream is freed;
//   samples and modules are decoded or parsed at once and keep no reference to it.

#include <cstdint>

typedef uint32_t BrioAudioHandle;
typedef uint64_t BrioAudioPosition;
typedef int32_t BrioAudioBool;

// Error codes.
enum : int32_t {
    BRIO_AUDIO_OK = 0,
    BRIO_AUDIO_ERROR_MEMORY = 1,       // out of memory
    BRIO_AUDIO_ERROR_FILE = 2,         // the file could not be opened or read
    BRIO_AUDIO_ERROR_DEVICE = 3,       // no such output device, or it could not be opened
    BRIO_AUDIO_ERROR_HANDLE = 4,       // not a valid handle of the kind the call takes
    BRIO_AUDIO_ERROR_FORMAT = 5,       // the data is not a sound this library decodes
    BRIO_AUDIO_ERROR_POSITION = 6,     // position outside the sound
    BRIO_AUDIO_ERROR_NOT_INIT = 7,     // BrioAudio_Init has not succeeded
    BRIO_AUDIO_ERROR_ALREADY = 8,      // already initialised / already in that state
    BRIO_AUDIO_ERROR_NO_CHANNEL = 9,   // a sample has no free channel and a new one was required
    BRIO_AUDIO_ERROR_PARAMETER = 10,   // an argument is out of its range
    BRIO_AUDIO_ERROR_TYPE = 11,        // the handle is of a kind the call does not apply to
    BRIO_AUDIO_ERROR_NOT_AVAILABLE = 12, // the library does not offer this (effects, plug-ins)
    BRIO_AUDIO_ERROR_NOT_PLAYING = 13, // the channel is not playing
};

// Channel and load flags.
enum : uint32_t {
    BRIO_AUDIO_LOOP = 4,             // the sound starts again at its end (a module at its own loop point)
    BRIO_AUDIO_MODULE_SMOOTH = 0x200, // modules: cubic interpolation of their instruments
    // Bits this library does not define are kept with the channel and have no effect.
};

// Channel states returned by BrioAudio_ChannelIsActive.
enum : uint32_t {
    BRIO_AUDIO_STOPPED = 0,
    BRIO_AUDIO_PLAYING = 1,
    BRIO_AUDIO_PAUSED = 3,
};

// Configuration options (BrioAudio_SetConfig / BrioAudio_GetConfig), values 0 to 100.
enum : uint32_t {
    BRIO_AUDIO_CONFIG_SAMPLE_VOLUME = 4,
    BRIO_AUDIO_CONFIG_STREAM_VOLUME = 5,
    BRIO_AUDIO_CONFIG_MODULE_VOLUME = 6,
};

// Module attributes (BrioAudio_MusicSetAttribute / BrioAudio_MusicGetAttribute).
enum : uint32_t {
    BRIO_AUDIO_MUSIC_AMPLIFY = 0, // 0 to 100; 50 plays the module at its own level
};

// A module position with this bit set is an order position: the order in the low
// 16 bits and the row in bits 16 to 30; the bits above 31 are ignored.
enum : uint64_t { BRIO_AUDIO_ORDER_POSITION = 0x80000000u };

// Attribute values meaning "leave unchanged".
enum : int32_t {
    BRIO_AUDIO_KEEP_FREQUENCY = -1, // 0 means the sound's own rate
    BRIO_AUDIO_KEEP_VOLUME = -1,
    BRIO_AUDIO_KEEP_PAN = -101,
};

// Bits of BrioAudio_ChannelIsSliding's result.
enum : uint32_t {
    BRIO_AUDIO_SLIDING_FREQUENCY = 1,
    BRIO_AUDIO_SLIDING_VOLUME = 2,
    BRIO_AUDIO_SLIDING_PAN = 4,
};

// Sync kinds (BrioAudio_ChannelSetSync).
enum : uint32_t {
    BRIO_AUDIO_SYNC_POSITION = 0,       // the playing position passes the byte position given
    BRIO_AUDIO_SYNC_END = 2,            // the channel reaches the end of its data (also when it loops)
    BRIO_AUDIO_SYNC_ONCE = 0x80000000u, // flag: the sync is removed after it has fired once
};

// Called on the mixing thread, after the block in which the event happened has been
// mixed and with no lock of the library held. It must return quickly and must not
// call BrioAudio_Free. data: the channel's byte position for a position sync, 0 otherwise.
typedef void (*BrioAudioSyncProc)(BrioAudioHandle sync, BrioAudioHandle channel, uint32_t data, void* user);

struct BrioAudioInfo
{
    uint32_t frequency;    // output rate in Hz
    uint32_t channels;     // output channels (2)
    uint32_t bufferFrames; // frames mixed per block
    uint32_t latencyMs;    // length of one block
    uint32_t playing;      // channels playing now
};

struct BrioAudioSampleInfo
{
    uint32_t frequency; // default playback rate of new channels, Hz
    uint32_t volume;    // default volume of new channels, 0 to 100
    int32_t pan;        // default pan of new channels
    uint32_t flags;     // default flags of new channels (BRIO_AUDIO_LOOP)
    uint32_t length;    // bytes of decoded data (read only)
    uint32_t channels;  // 1 or 2 (read only)
    uint32_t maxPlaybacks; // channels that may play the sample at once, at least 1
};

#define BRIO_AUDIO_API extern "C" __attribute__((visibility("default")))

// Version of this library: major in the high 16 bits, minor in the low 16.
BRIO_AUDIO_API uint32_t BrioAudio_GetVersion();

// Opens the output: device -1 or 1 is the system's default output, 0 no output at
// all (everything else works, nothing is heard). frequency: output rate (8000 to
// 192000). flags, window and classId are accepted for callers that pass them; unused.
// The output starts at once.
BRIO_AUDIO_API BrioAudioBool BrioAudio_Init(int32_t device, uint32_t frequency, uint32_t flags, void* window, const void* classId);
// Closes the output and frees every sample, stream, module, channel and sync.
BRIO_AUDIO_API BrioAudioBool BrioAudio_Free();
// Stops and starts the whole output; channels keep their state and position meanwhile.
BRIO_AUDIO_API BrioAudioBool BrioAudio_Stop();
BRIO_AUDIO_API BrioAudioBool BrioAudio_Start();

// Global volumes of modules, samples and streams, 0 to 100; -1 leaves one unchanged.
BRIO_AUDIO_API BrioAudioBool BrioAudio_SetGlobalVolumes(int32_t modules, int32_t samples, int32_t streams);
// Master volume over everything, 0 to 100.
BRIO_AUDIO_API BrioAudioBool BrioAudio_SetVolume(uint32_t volume);
BRIO_AUDIO_API int32_t BrioAudio_GetVolume(); // -1 on failure
BRIO_AUDIO_API BrioAudioBool BrioAudio_GetInfo(BrioAudioInfo* info);
// Returns the value set, or 0xFFFFFFFF on failure.
BRIO_AUDIO_API uint32_t BrioAudio_SetConfig(uint32_t option, uint32_t value);
BRIO_AUDIO_API uint32_t BrioAudio_GetConfig(uint32_t option); // 0xFFFFFFFF on failure

// Channels: the handle of a stream, of a module, or one taken from a sample.
// Stop halts the channel and rewinds it; Pause halts it where it is. Play starts a
// stopped channel at its position (the start, unless it was set since), resumes a
// paused one, and with restart set starts again from the beginning.
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelStop(BrioAudioHandle channel);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPlay(BrioAudioHandle channel, BrioAudioBool restart);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPause(BrioAudioHandle channel);
// frequency in Hz (0 the sound's own rate, -1 unchanged), volume 0..100 (-1
// unchanged), pan -100..100 (-101 unchanged). Setting an attribute ends its slide.
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan);
// Any of the pointers may be null.
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelGetAttributes(BrioAudioHandle channel, uint32_t* frequency, uint32_t* volume, int32_t* pan);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetPosition(BrioAudioHandle channel, BrioAudioPosition position);
// 0xFFFFFFFFFFFFFFFF on failure; a module answers with its order position (order |
// row << 16).
BRIO_AUDIO_API BrioAudioPosition BrioAudio_ChannelGetPosition(BrioAudioHandle channel);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSetFlags(BrioAudioHandle channel, uint32_t flags);
BRIO_AUDIO_API uint32_t BrioAudio_ChannelIsActive(BrioAudioHandle channel); // BRIO_AUDIO_STOPPED for a bad handle
// The states of count channels at one moment, as BrioAudio_ChannelIsActive gives each.
BRIO_AUDIO_API void BrioAudio_ChannelsAreActive(const BrioAudioHandle* channels, uint32_t count, uint32_t* states);
// Moves attributes to new values over time milliseconds of playback (the same
// "unchanged" values as BrioAudio_ChannelSetAttributes).
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelSlideAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan, uint32_t time);
BRIO_AUDIO_API uint32_t BrioAudio_ChannelIsSliding(BrioAudioHandle channel); // BRIO_AUDIO_SLIDING_* bits
// Peak level of the last 20 ms played, after volume and pan: left in the low 16 bits,
// right in the high 16 (0 to 32768). 0xFFFFFFFF on failure.
BRIO_AUDIO_API uint32_t BrioAudio_ChannelGetLevel(BrioAudioHandle channel);
// Effects are not offered: these fail with BRIO_AUDIO_ERROR_NOT_AVAILABLE.
BRIO_AUDIO_API BrioAudioHandle BrioAudio_ChannelSetFX(BrioAudioHandle channel, uint32_t type, int32_t priority);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelRemoveFX(BrioAudioHandle channel, BrioAudioHandle fx);
BRIO_AUDIO_API BrioAudioBool BrioAudio_FXSetParameters(BrioAudioHandle fx, const void* parameters);
BRIO_AUDIO_API BrioAudioBool BrioAudio_FXGetParameters(BrioAudioHandle fx, void* parameters);
// Bytes of decoded data (a module: its playing time at the output rate, stereo
// 16-bit); 0xFFFFFFFFFFFFFFFF on failure.
BRIO_AUDIO_API BrioAudioPosition BrioAudio_ChannelGetLength(BrioAudioHandle channel);
// Copies up to length bytes of the data the channel played last, in its own format
// (16-bit, its channel count), oldest first; returns the bytes copied, 0xFFFFFFFF on
// failure.
BRIO_AUDIO_API uint32_t BrioAudio_ChannelGetData(BrioAudioHandle channel, void* buffer, uint32_t length);
// Decodes the start of a stream ahead so that playing begins without delay.
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelPreBuf(BrioAudioHandle channel);
BRIO_AUDIO_API BrioAudioHandle BrioAudio_ChannelSetSync(BrioAudioHandle channel, uint32_t type, BrioAudioPosition parameter, BrioAudioSyncProc proc, void* user);
BRIO_AUDIO_API BrioAudioBool BrioAudio_ChannelRemoveSync(BrioAudioHandle channel, BrioAudioHandle sync);

// Loaders. fromMemory set: file points to length bytes of data, offset is added to
// it and length must not be 0. Otherwise file is an 8-bit path: offset bytes are
// skipped and length 0 reads to the end.
// Tracker modules (the formats libxmp reads); frequency 0 renders at the output rate.
BRIO_AUDIO_API BrioAudioHandle BrioAudio_MusicLoad(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t flags, uint32_t frequency);
BRIO_AUDIO_API BrioAudioBool BrioAudio_MusicFree(BrioAudioHandle module);
BRIO_AUDIO_API uint32_t BrioAudio_MusicGetAttribute(BrioAudioHandle module, uint32_t attribute); // 0xFFFFFFFF on failure
BRIO_AUDIO_API uint32_t BrioAudio_MusicSetAttribute(BrioAudioHandle module, uint32_t attribute, uint32_t value); // the value, 0xFFFFFFFF on failure
BRIO_AUDIO_API uint32_t BrioAudio_MusicGetOrders(BrioAudioHandle module);        // 0xFFFFFFFF on failure
BRIO_AUDIO_API uint32_t BrioAudio_MusicGetOrderPosition(BrioAudioHandle module); // order | row << 16
// Streams: WAV, Ogg Vorbis and MP3, decoded as they play (WAV is decoded at once).
BRIO_AUDIO_API BrioAudioHandle BrioAudio_StreamCreateFile(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, BrioAudioPosition length, uint32_t flags);
BRIO_AUDIO_API BrioAudioBool BrioAudio_StreamFree(BrioAudioHandle stream);
// Plug-ins are not loaded (no outside code runs in the mixer): always 0 with
// BRIO_AUDIO_ERROR_NOT_AVAILABLE.
BRIO_AUDIO_API BrioAudioHandle BrioAudio_PluginLoad(const char* file, uint32_t flags);
// Samples: WAV, Ogg Vorbis and MP3 decoded whole. maxPlaybacks: channels that may
// play it at once (at least 1); flags: default flags of its channels.
BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleLoad(BrioAudioBool fromMemory, const void* file, BrioAudioPosition offset, uint32_t length, uint32_t maxPlaybacks, uint32_t flags);
// Frees the sample and every channel taken from it.
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleFree(BrioAudioHandle sample);
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleSetInfo(BrioAudioHandle sample, const BrioAudioSampleInfo* info);
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleGetInfo(BrioAudioHandle sample, BrioAudioSampleInfo* info);
// A stopped channel for the sample with its defaults. When maxPlaybacks channels exist
// already: with onlyNew set the call fails (BRIO_AUDIO_ERROR_NO_CHANNEL), otherwise the
// oldest of them is taken over (its old handle becomes invalid).
BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleGetChannel(BrioAudioHandle sample, BrioAudioBool onlyNew);
// A new channel of the sample (the oldest taken over as by BrioAudio_SampleGetChannel)
// started at once from the beginning with this volume (-1 the sample's own) and these
// channel flags: what taking a channel, setting its volume and flags and playing it do,
// in one call. The channel's handle, or 0.
BRIO_AUDIO_API BrioAudioHandle BrioAudio_SampleStart(BrioAudioHandle sample, int32_t volume, uint32_t flags);
// Stops every channel of the sample.
BRIO_AUDIO_API BrioAudioBool BrioAudio_SampleStop(BrioAudioHandle sample);
BRIO_AUDIO_API int32_t BrioAudio_ErrorGetCode();
