#pragma once
// The state behind the library's exported functions: output, samples, channels and
// the mixer. One instance per process; every public operation records the calling
// thread's error code.

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/Decoders.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

class Engine
{
public:
    static Engine& Instance();
    static void SetError(int32_t code);
    static int32_t Error();

    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    bool Init(int32_t device, uint32_t frequency);
    bool Free();
    bool Start();
    bool Stop();
    bool GetInfo(BrioAudioInfo* info);

    bool SetGlobalVolumes(int32_t modules, int32_t samples, int32_t streams);
    bool SetVolume(uint32_t volume);
    int32_t GetVolume();
    uint32_t SetConfig(uint32_t option, uint32_t value);
    uint32_t GetConfig(uint32_t option);

    bool ChannelStop(BrioAudioHandle channel);
    bool ChannelPlay(BrioAudioHandle channel, bool restart);
    bool ChannelPause(BrioAudioHandle channel);
    bool ChannelSetAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan);
    bool ChannelGetAttributes(BrioAudioHandle channel, uint32_t* frequency, uint32_t* volume, int32_t* pan);
    bool ChannelSlideAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan, uint32_t time);
    uint32_t ChannelIsSliding(BrioAudioHandle channel);
    bool ChannelSetPosition(BrioAudioHandle channel, uint64_t position);
    uint64_t ChannelGetPosition(BrioAudioHandle channel);
    uint64_t ChannelGetLength(BrioAudioHandle channel);
    bool ChannelSetFlags(BrioAudioHandle channel, uint32_t flags);
    uint32_t ChannelIsActive(BrioAudioHandle channel);
    // The state of each channel, under one taking of the lock.
    void ChannelsAreActive(const BrioAudioHandle* channels, uint32_t count, uint32_t* states);
    uint32_t ChannelGetLevel(BrioAudioHandle channel);
    uint32_t ChannelGetData(BrioAudioHandle channel, void* buffer, uint32_t length);
    bool ChannelPreBuf(BrioAudioHandle channel);
    BrioAudioHandle ChannelSetSync(BrioAudioHandle channel, uint32_t type, uint64_t parameter, BrioAudioSyncProc proc, void* user);
    bool ChannelRemoveSync(BrioAudioHandle channel, BrioAudioHandle sync);

    BrioAudioHandle MusicLoad(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags, uint32_t frequency);
    bool MusicFree(BrioAudioHandle module);
    uint32_t MusicGetAttribute(BrioAudioHandle module, uint32_t attribute);
    uint32_t MusicSetAttribute(BrioAudioHandle module, uint32_t attribute, uint32_t value);
    uint32_t MusicGetOrders(BrioAudioHandle module);
    uint32_t MusicGetOrderPosition(BrioAudioHandle module);

    BrioAudioHandle StreamCreate(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags);
    bool StreamFree(BrioAudioHandle stream);

    BrioAudioHandle SampleLoad(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t maxPlaybacks, uint32_t flags);
    bool SampleFree(BrioAudioHandle sample);
    bool SampleSetInfo(BrioAudioHandle sample, const BrioAudioSampleInfo* info);
    bool SampleGetInfo(BrioAudioHandle sample, BrioAudioSampleInfo* info);
    BrioAudioHandle SampleGetChannel(BrioAudioHandle sample, bool onlyNew);
    BrioAudioHandle SampleStart(BrioAudioHandle sample, int32_t volume, uint32_t flags);
    bool SampleStop(BrioAudioHandle sample);

    // Mixes the next frames of every playing channel as interleaved stereo into out,
    // then runs the syncs that fired. The output thread calls it; so do benchmarks.
    void Mix(int16_t* out, size_t frames);

private:
    bool SetOutputPaused(bool paused);
    enum class Kind { Sample, Stream, Module };
    bool FreeVoice(BrioAudioHandle handle, Kind kind);

    struct Sync
    {
        BrioAudioHandle handle = 0;
        uint32_t type = 0;
        uint64_t frame = 0; // position syncs
        BrioAudioSyncProc proc = nullptr;
        void* user = nullptr;
    };

    struct Slide
    {
        bool active = false;
        double target = 0;
        uint64_t remaining = 0; // output frames
    };

    struct Voice
    {
        BrioAudioHandle handle = 0;
        Kind kind = Kind::Stream;
        BrioAudioHandle sample = 0; // the sample a sample channel belongs to
        uint32_t state = BRIO_AUDIO_STOPPED;
        uint32_t flags = 0;
        double volume = 1.0;    // 0..1
        double pan = 0.0;       // -1..1
        double frequency = 0.0; // Hz, 0 = the sound's own rate
        Slide slides[3];        // frequency, volume, pan
        uint32_t amplify = 50;  // modules
        int channels = 2;
        int rate = 44100;

        std::shared_ptr<const Pcm> pcm;  // data held whole (samples, WAV streams)
        std::unique_ptr<Source> source;  // data decoded while playing
        ModuleSource* module = nullptr;  // source, when it is a module
        std::vector<uint8_t> fileBytes;  // a stream's file when it was loaded from a path

        // Decoded frames around the position; for held data, all of it.
        std::vector<int16_t> window;
        uint64_t windowStart = 0;
        size_t windowFrames = 0;
        bool sourceDone = false;

        uint64_t position = 0; // frame
        uint32_t fraction = 0; // of a frame, 32-bit fixed point
        float gainLeft = -1, gainRight = -1; // last block's gains (16384 is unity); -1: none yet, start without a ramp

        std::vector<Sync> syncs;

        const int16_t* Data() const { return pcm ? pcm->samples.data() : window.data(); }
        size_t FrameBytes() const { return sizeof(int16_t) * static_cast<size_t>(channels); }
    };

    struct SampleData
    {
        std::shared_ptr<const Pcm> pcm;
        BrioAudioSampleInfo info{};
        std::vector<BrioAudioHandle> channels; // oldest first
    };

    struct Event
    {
        BrioAudioSyncProc proc;
        BrioAudioHandle sync, channel;
        uint32_t data;
        void* user;
    };

    // Each sets the calling thread's error: a bad handle, a handle of another kind, or none.
    Voice* FindVoice(BrioAudioHandle handle);
    Voice* FindVoice(BrioAudioHandle handle, Kind kind);
    SampleData* FindSample(BrioAudioHandle handle);
    // Under the lock, body (the voice or sample) for a handle that names one, else
    // failed with the handle's error recorded.
    template <class R, class F>
    R OnVoice(BrioAudioHandle handle, R failed, F&& body);
    template <class R, class F>
    R OnVoice(BrioAudioHandle handle, Kind kind, R failed, F&& body);
    template <class R, class F>
    R OnSample(BrioAudioHandle handle, R failed, F&& body);
    BrioAudioHandle NewHandle();
    // Under the lock held by the caller: a new stopped channel of the sample (the oldest
    // taken over when it has all it may have, unless onlyNew), or 0 with the error set.
    BrioAudioHandle TakeSampleChannel(BrioAudioHandle sample, SampleData& data, bool onlyNew);
    // Under the lock: whether the engine is set up (a not-initialised error when not).
    bool IsInitialised();
    // Under the lock held by the caller: a new handle for the voice, which the engine
    // takes; 0 when the engine is not set up.
    BrioAudioHandle AdoptVoice(std::unique_ptr<Voice> voice);
    bool ReadInput(bool fromMemory, const void* file, uint64_t offset, uint64_t length, std::vector<uint8_t>* owned,
        const uint8_t** data, size_t* size);
    // A whole load's input: in the caller's memory, or read into `owned`.
    struct InputBytes {
        std::vector<uint8_t> owned;
        const uint8_t* data = nullptr;
        size_t size = 0;
    };
    // A load's bytes once its own arguments were found good (a parameter error when not).
    bool ReadLoadInput(bool argumentsValid, bool fromMemory, const void* file, uint64_t offset, uint64_t length,
        InputBytes& input);
    void AttachSource(Voice& voice, std::unique_ptr<Source> source);
    void Rewind(Voice& voice);
    void ResetWindow(Voice& voice);
    void Refill(Voice& voice);
    void AdvanceSlides(Voice& voice, size_t frames);
    void Gains(const Voice& voice, float* left, float* right) const;
    void MixVoice(Voice& voice, int32_t* mix, size_t frames);
    void EndReached(Voice& voice, bool* keepPlaying);
    void PositionSyncs(Voice& voice, uint64_t from, uint64_t to);

    std::mutex m_deviceLock; // Init, Free, Start, Stop; never held by the mixing thread
    AudioOutput m_output;

    std::mutex m_lock; // everything below; held by the mixing thread while it mixes
    bool m_initialised = false;
    int m_rate = 44100;
    BrioAudioHandle m_nextHandle = 1;
    uint32_t m_master = 100;
    uint32_t m_sampleVolume = 100, m_streamVolume = 100, m_moduleVolume = 100;
    std::map<BrioAudioHandle, std::unique_ptr<Voice>> m_voices;
    std::map<BrioAudioHandle, SampleData> m_samples;
    std::vector<int32_t> m_mix;
    std::vector<Event> m_events;
};

} // namespace platform::audio
