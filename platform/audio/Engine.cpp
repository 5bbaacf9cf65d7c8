#include "platform/audio/Engine.h"

#include "platform/audio/MixKernels.h"
#include "platform/file/ReadFile.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <cerrno>
#include <unistd.h>


namespace platform::audio {

namespace {

thread_local int32_t t_error = BRIO_AUDIO_OK;

constexpr uint64_t kUnitStep = uint64_t(1) << 32; // one source frame per output frame
constexpr size_t kHistory = 2048;                 // frames kept behind the position of a decoded stream
constexpr size_t kChunk = 4096;                   // frames decoded ahead at a time
constexpr uint32_t kFailed32 = 0xFFFFFFFFu;
constexpr uint64_t kFailed64 = ~uint64_t(0);

void Log(const std::string& text) { DebugOutput("audio: " + text + "\n"); }

bool ValidFrequency(int32_t frequency) { return frequency == 0 || (frequency >= 100 && frequency <= 200000); }

// Frequency, volume and pan as a channel's attributes take them, each either kept or in range.
bool ValidAttributes(int32_t frequency, int32_t volume, int32_t pan)
{
    return (frequency == BRIO_AUDIO_KEEP_FREQUENCY || ValidFrequency(frequency)) && volume >= BRIO_AUDIO_KEEP_VOLUME
        && (pan == BRIO_AUDIO_KEEP_PAN || (pan >= -100 && pan <= 100));
}

// The entry a handle names in one of the handle maps; null with a handle error when none.
template <class Map>
typename Map::mapped_type* FindEntry(Map& map, BrioAudioHandle handle)
{
    auto it = map.find(handle);
    if (it == map.end()) {
        Engine::SetError(BRIO_AUDIO_ERROR_HANDLE);
        return nullptr;
    }
    Engine::SetError(BRIO_AUDIO_OK);
    return &it->second;
}

} // namespace

Engine& Engine::Instance()
{
    static Engine engine;
    return engine;
}

void Engine::SetError(int32_t code) { t_error = code; }
int32_t Engine::Error() { return t_error; }

Engine::~Engine() { m_output.Close(); }

// ---- Output ---------------------------------------------------------------------

bool Engine::Init(int32_t device, uint32_t frequency)
{
    std::lock_guard<std::mutex> device_guard(m_deviceLock);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_initialised) {
            SetError(BRIO_AUDIO_ERROR_ALREADY);
            return false;
        }
    }
    if (frequency < 8000 || frequency > 192000) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    if (device != -1 && device != 0 && device != 1) {
        SetError(BRIO_AUDIO_ERROR_DEVICE);
        return false;
    }
    if (device != 0) {
        std::string error;
        size_t block = frequency <= 48000 ? 1024 : 2048;
        if (!m_output.Open(static_cast<int>(frequency), block, [this](int16_t* out, size_t frames) { Mix(out, frames); }, &error)) {
            Log(error);
            SetError(BRIO_AUDIO_ERROR_DEVICE);
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_initialised = true;
        m_rate = static_cast<int>(frequency);
    }
    m_output.Pause(false);
    SetError(BRIO_AUDIO_OK);
    return true;
}

bool Engine::Free()
{
    std::lock_guard<std::mutex> device_guard(m_deviceLock);
    if (!IsInitialised())
        return false;
    m_output.Close();
    std::lock_guard<std::mutex> guard(m_lock);
    m_voices.clear();
    m_samples.clear();
    m_initialised = false;
    SetError(BRIO_AUDIO_OK);
    return true;
}

bool Engine::SetOutputPaused(bool paused)
{
    std::lock_guard<std::mutex> device_guard(m_deviceLock);
    if (!IsInitialised())
        return false;
    m_output.Pause(paused);
    SetError(BRIO_AUDIO_OK);
    return true;
}

bool Engine::Start() { return SetOutputPaused(false); }

bool Engine::Stop() { return SetOutputPaused(true); }

bool Engine::GetInfo(BrioAudioInfo* info)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_initialised) {
        SetError(BRIO_AUDIO_ERROR_NOT_INIT);
        return false;
    }
    if (!info) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    info->frequency = static_cast<uint32_t>(m_rate);
    info->channels = 2;
    info->bufferFrames = static_cast<uint32_t>(m_output.BlockFrames());
    info->latencyMs = m_rate > 0 ? static_cast<uint32_t>(m_output.BlockFrames() * 1000 / static_cast<size_t>(m_rate)) : 0;
    info->playing = static_cast<uint32_t>(std::count_if(m_voices.begin(), m_voices.end(),
        [](const auto& entry) { return entry.second->state == BRIO_AUDIO_PLAYING; }));
    SetError(BRIO_AUDIO_OK);
    return true;
}

// ---- Volumes and configuration --------------------------------------------------

bool Engine::SetGlobalVolumes(int32_t modules, int32_t samples, int32_t streams)
{
    for (int32_t v : {modules, samples, streams}) {
        if (v < -1 || v > 100) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return false;
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (modules >= 0)
        m_moduleVolume = static_cast<uint32_t>(modules);
    if (samples >= 0)
        m_sampleVolume = static_cast<uint32_t>(samples);
    if (streams >= 0)
        m_streamVolume = static_cast<uint32_t>(streams);
    SetError(BRIO_AUDIO_OK);
    return true;
}

bool Engine::SetVolume(uint32_t volume)
{
    if (volume > 100) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_master = volume;
    SetError(BRIO_AUDIO_OK);
    return true;
}

int32_t Engine::GetVolume()
{
    std::lock_guard<std::mutex> guard(m_lock);
    SetError(BRIO_AUDIO_OK);
    return static_cast<int32_t>(m_master);
}

uint32_t Engine::SetConfig(uint32_t option, uint32_t value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    uint32_t* target = option == BRIO_AUDIO_CONFIG_SAMPLE_VOLUME ? &m_sampleVolume
        : option == BRIO_AUDIO_CONFIG_STREAM_VOLUME              ? &m_streamVolume
        : option == BRIO_AUDIO_CONFIG_MODULE_VOLUME              ? &m_moduleVolume
                                                                 : nullptr;
    if (!target || value > 100) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return kFailed32;
    }
    *target = value;
    SetError(BRIO_AUDIO_OK);
    return value;
}

uint32_t Engine::GetConfig(uint32_t option)
{
    std::lock_guard<std::mutex> guard(m_lock);
    SetError(BRIO_AUDIO_OK);
    switch (option) {
    case BRIO_AUDIO_CONFIG_SAMPLE_VOLUME:
        return m_sampleVolume;
    case BRIO_AUDIO_CONFIG_STREAM_VOLUME:
        return m_streamVolume;
    case BRIO_AUDIO_CONFIG_MODULE_VOLUME:
        return m_moduleVolume;
    default:
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return kFailed32;
    }
}

// ---- Handles and loading --------------------------------------------------------

bool Engine::IsInitialised()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_initialised)
        SetError(BRIO_AUDIO_ERROR_NOT_INIT);
    return m_initialised;
}

BrioAudioHandle Engine::AdoptVoice(std::unique_ptr<Voice> voice)
{
    if (!m_initialised) {
        SetError(BRIO_AUDIO_ERROR_NOT_INIT);
        return 0;
    }
    voice->handle = NewHandle();
    BrioAudioHandle handle = voice->handle;
    m_voices.emplace(handle, std::move(voice));
    SetError(BRIO_AUDIO_OK);
    return handle;
}

Engine::Voice* Engine::FindVoice(BrioAudioHandle handle)
{
    std::unique_ptr<Voice>* voice = FindEntry(m_voices, handle);
    return voice ? voice->get() : nullptr;
}

Engine::Voice* Engine::FindVoice(BrioAudioHandle handle, Kind kind)
{
    Voice* voice = FindVoice(handle);
    if (voice && voice->kind != kind) {
        SetError(BRIO_AUDIO_ERROR_TYPE);
        return nullptr;
    }
    return voice;
}

Engine::SampleData* Engine::FindSample(BrioAudioHandle handle) { return FindEntry(m_samples, handle); }

template <class R, class F>
R Engine::OnVoice(BrioAudioHandle handle, R failed, F&& body)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = FindVoice(handle);
    return voice ? body(*voice) : failed;
}

template <class R, class F>
R Engine::OnVoice(BrioAudioHandle handle, Kind kind, R failed, F&& body)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = FindVoice(handle, kind);
    return voice ? body(*voice) : failed;
}

template <class R, class F>
R Engine::OnSample(BrioAudioHandle handle, R failed, F&& body)
{
    std::lock_guard<std::mutex> guard(m_lock);
    SampleData* sample = FindSample(handle);
    return sample ? body(*sample) : failed;
}

BrioAudioHandle Engine::NewHandle()
{
    for (;;) {
        BrioAudioHandle handle = m_nextHandle++;
        if (handle != 0 && !m_voices.count(handle) && !m_samples.count(handle))
            return handle;
    }
}

bool Engine::ReadInput(bool fromMemory, const void* file, uint64_t offset, uint64_t length, std::vector<uint8_t>* owned,
    const uint8_t** data, size_t* size)
{
    if (!file) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    if (!IsInitialised())
        return false;
    if (fromMemory) {
        // Memory has no size of its own: without a length the data cannot be bounded.
        if (length == 0 || length > std::numeric_limits<size_t>::max() || offset > std::numeric_limits<uintptr_t>::max() - reinterpret_cast<uintptr_t>(file)) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return false;
        }
        *data = static_cast<const uint8_t*>(file) + offset;
        *size = static_cast<size_t>(length);
        return true;
    }
    const char* path = static_cast<const char*>(file);
    // Opened as every file is read: a FIFO or device is refused without waiting on it.
    ReadableFile in;
    std::string why;
    if (!in.Open(path, {}, &why)) {
        Log(std::string("cannot read \"") + path + "\": it " + why);
        SetError(BRIO_AUDIO_ERROR_FILE);
        return false;
    }
    const uint64_t fileSize = in.Size();
    if (offset > fileSize) {
        SetError(BRIO_AUDIO_ERROR_FILE);
        return false;
    }
    uint64_t available = fileSize - offset;
    uint64_t count = length == 0 ? available : std::min(length, available);
    owned->resize(static_cast<size_t>(count));
    size_t done = 0;
    while (done < owned->size()) {
        ssize_t n = ::pread(in.Descriptor(), owned->data() + done, owned->size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Log(std::string("cannot read \"") + path + "\"");
            SetError(BRIO_AUDIO_ERROR_FILE);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    *data = owned->data();
    *size = owned->size();
    return true;
}

void Engine::AttachSource(Voice& voice, std::unique_ptr<Source> source)
{
    voice.channels = source->Channels();
    voice.rate = source->Rate();
    voice.source = std::move(source);
}

bool Engine::ReadLoadInput(bool argumentsValid, bool fromMemory, const void* file, uint64_t offset, uint64_t length,
    InputBytes& input)
{
    if (!argumentsValid) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    return ReadInput(fromMemory, file, offset, length, &input.owned, &input.data, &input.size);
}

BrioAudioHandle Engine::SampleLoad(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t maxPlaybacks, uint32_t flags)
{
    InputBytes input;
    if (!ReadLoadInput(maxPlaybacks != 0 && maxPlaybacks <= 65535, fromMemory, file, offset, length, input))
        return 0;
    auto pcm = std::make_shared<Pcm>();
    std::string error, notice;
    bool decoded = DecodeWhole(input.data, input.size, pcm.get(), &error, &notice);
    if (!notice.empty())
        Log(notice);
    if (!decoded) {
        Log(error);
        SetError(BRIO_AUDIO_ERROR_FORMAT);
        return 0;
    }
    SampleData sample;
    sample.info.frequency = static_cast<uint32_t>(pcm->rate);
    sample.info.volume = 100;
    sample.info.pan = 0;
    sample.info.flags = flags;
    sample.info.length = static_cast<uint32_t>(std::min<uint64_t>(pcm->samples.size() * sizeof(int16_t), kFailed32));
    sample.info.channels = static_cast<uint32_t>(pcm->channels);
    sample.info.maxPlaybacks = maxPlaybacks;
    sample.pcm = std::move(pcm);
    // Its channels' list grows to its bound while the sample plays, not in a play.
    sample.channels.reserve(std::min<uint32_t>(maxPlaybacks, 64));
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_initialised) {
        SetError(BRIO_AUDIO_ERROR_NOT_INIT);
        return 0;
    }
    BrioAudioHandle handle = NewHandle();
    m_samples.emplace(handle, std::move(sample));
    SetError(BRIO_AUDIO_OK);
    return handle;
}

BrioAudioHandle Engine::StreamCreate(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags)
{
    auto voice = std::make_unique<Voice>();
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (!ReadInput(fromMemory, file, offset, length, &voice->fileBytes, &data, &size))
        return 0;
    std::shared_ptr<const Pcm> whole;
    std::string error, notice;
    std::unique_ptr<Source> source = OpenStream(data, size, &whole, &error, &notice);
    if (!notice.empty())
        Log(notice);
    if (source) {
        AttachSource(*voice, std::move(source));
    } else if (whole) {
        voice->channels = whole->channels;
        voice->rate = whole->rate;
        voice->pcm = std::move(whole);
        ResetWindow(*voice);
        voice->fileBytes.clear(); // decoded whole: the file is no longer read
        voice->fileBytes.shrink_to_fit();
    } else {
        Log(error);
        SetError(BRIO_AUDIO_ERROR_FORMAT);
        return 0;
    }
    voice->kind = Kind::Stream;
    voice->flags = flags;
    std::lock_guard<std::mutex> guard(m_lock);
    return AdoptVoice(std::move(voice));
}

BrioAudioHandle Engine::MusicLoad(bool fromMemory, const void* file, uint64_t offset, uint64_t length, uint32_t flags, uint32_t frequency)
{
    InputBytes input;
    if (!ReadLoadInput(frequency == 0 || (frequency >= 8000 && frequency <= 192000), fromMemory, file, offset, length,
            input))
        return 0;
    int rate;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        rate = frequency != 0 ? static_cast<int>(frequency) : m_rate;
    }
    std::string error;
    std::unique_ptr<ModuleSource> module = ModuleSource::Open(input.data, input.size, std::min(rate, 48000), &error);
    if (!module) {
        Log(error);
        SetError(BRIO_AUDIO_ERROR_FORMAT);
        return 0;
    }
    module->SetSmooth((flags & BRIO_AUDIO_MODULE_SMOOTH) != 0);
    auto voice = std::make_unique<Voice>();
    voice->kind = Kind::Module;
    voice->flags = flags;
    voice->module = module.get();
    AttachSource(*voice, std::move(module));
    std::lock_guard<std::mutex> guard(m_lock);
    return AdoptVoice(std::move(voice));
}

bool Engine::FreeVoice(BrioAudioHandle handle, Kind kind)
{
    return OnVoice(handle, kind, false, [&](Voice&) -> bool {
        m_voices.erase(handle);
        return true;
    });
}

bool Engine::StreamFree(BrioAudioHandle stream) { return FreeVoice(stream, Kind::Stream); }

bool Engine::MusicFree(BrioAudioHandle module) { return FreeVoice(module, Kind::Module); }

// ---- Samples --------------------------------------------------------------------

bool Engine::SampleFree(BrioAudioHandle sample)
{
    return OnSample(sample, false, [&](SampleData& data) -> bool {
        for (BrioAudioHandle channel : data.channels)
            m_voices.erase(channel);
        m_samples.erase(sample);
        return true;
    });
}

bool Engine::SampleSetInfo(BrioAudioHandle sample, const BrioAudioSampleInfo* info)
{
    return OnSample(sample, false, [&](SampleData& data) -> bool {
        if (!info || info->volume > 100 || info->pan < -100 || info->pan > 100 || info->maxPlaybacks == 0 || info->maxPlaybacks > 65535
            || info->frequency > 200000 || !ValidFrequency(static_cast<int32_t>(info->frequency))) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return false;
        }
        BrioAudioSampleInfo& target = data.info;
        target.frequency = info->frequency == 0 ? static_cast<uint32_t>(data.pcm->rate) : info->frequency;
        target.volume = info->volume;
        target.pan = info->pan;
        target.flags = info->flags;
        target.maxPlaybacks = info->maxPlaybacks;
        return true;
    });
}

bool Engine::SampleGetInfo(BrioAudioHandle sample, BrioAudioSampleInfo* info)
{
    return OnSample(sample, false, [&](SampleData& data) -> bool {
        if (!info) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return false;
        }
        *info = data.info;
        return true;
    });
}

BrioAudioHandle Engine::TakeSampleChannel(BrioAudioHandle sample, SampleData& data, bool onlyNew)
{
    decltype(m_voices)::node_type taken;
    if (data.channels.size() >= data.info.maxPlaybacks) {
        if (onlyNew) {
            SetError(BRIO_AUDIO_ERROR_NO_CHANNEL);
            return 0;
        }
        // The oldest channel's voice and its place in the table serve the new one, as
        // they are: a play of a busy sample then allocates and frees nothing.
        taken = m_voices.extract(data.channels.front());
        data.channels.erase(data.channels.begin());
    }
    std::unique_ptr<Voice> voice;
    if (!taken.empty() && taken.mapped()) {
        voice = std::move(taken.mapped());
        *voice = Voice();
    } else {
        voice = std::make_unique<Voice>();
    }
    voice->kind = Kind::Sample;
    voice->sample = sample;
    voice->pcm = data.pcm;
    voice->channels = data.pcm->channels;
    voice->rate = data.pcm->rate;
    voice->windowFrames = data.pcm->Frames();
    voice->flags = data.info.flags;
    voice->volume = data.info.volume / 100.0;
    voice->pan = data.info.pan / 100.0;
    voice->frequency = data.info.frequency == static_cast<uint32_t>(data.pcm->rate) ? 0.0 : data.info.frequency;
    voice->handle = NewHandle();
    BrioAudioHandle handle = voice->handle;
    data.channels.push_back(handle);
    if (taken.empty()) {
        m_voices.emplace(handle, std::move(voice));
    } else {
        taken.key() = handle;
        taken.mapped() = std::move(voice);
        m_voices.insert(std::move(taken));
    }
    return handle;
}

BrioAudioHandle Engine::SampleGetChannel(BrioAudioHandle sample, bool onlyNew)
{
    return OnSample(sample, BrioAudioHandle(0),
        [&](SampleData& data) -> BrioAudioHandle { return TakeSampleChannel(sample, data, onlyNew); });
}

BrioAudioHandle Engine::SampleStart(BrioAudioHandle sample, int32_t volume, uint32_t flags)
{
    if (!ValidAttributes(BRIO_AUDIO_KEEP_FREQUENCY, volume, BRIO_AUDIO_KEEP_PAN)) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return 0;
    }
    return OnSample(sample, BrioAudioHandle(0), [&](SampleData& data) -> BrioAudioHandle {
        const BrioAudioHandle channel = TakeSampleChannel(sample, data, false);
        Voice& voice = *m_voices.at(channel);
        if (volume != BRIO_AUDIO_KEEP_VOLUME)
            voice.volume = std::min(volume, 100) / 100.0;
        voice.flags = flags;
        Rewind(voice);
        voice.state = BRIO_AUDIO_PLAYING;
        return channel;
    });
}

bool Engine::SampleStop(BrioAudioHandle sample)
{
    return OnSample(sample, false, [&](SampleData& data) -> bool {
        for (BrioAudioHandle channel : data.channels) {
            Voice& voice = *m_voices.at(channel);
            voice.state = BRIO_AUDIO_STOPPED;
            Rewind(voice);
        }
        return true;
    });
}

// ---- Channels -------------------------------------------------------------------

void Engine::ResetWindow(Voice& voice)
{
    if (voice.pcm) {
        voice.windowStart = 0;
        voice.windowFrames = voice.pcm->Frames();
        return;
    }
    voice.windowStart = voice.position;
    voice.windowFrames = 0;
    voice.sourceDone = false;
}

void Engine::Rewind(Voice& voice)
{
    voice.position = 0;
    voice.fraction = 0;
    voice.gainLeft = voice.gainRight = -1;
    if (voice.source && !voice.source->Seek(0))
        voice.sourceDone = true;
    ResetWindow(voice);
}

bool Engine::ChannelStop(BrioAudioHandle channel)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        voice.state = BRIO_AUDIO_STOPPED;
        Rewind(voice);
        return true;
    });
}

bool Engine::ChannelPlay(BrioAudioHandle channel, bool restart)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        if (restart)
            Rewind(voice);
        else if (voice.state == BRIO_AUDIO_STOPPED)
            voice.gainLeft = voice.gainRight = -1;
        voice.state = BRIO_AUDIO_PLAYING;
        return true;
    });
}

bool Engine::ChannelPause(BrioAudioHandle channel)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        if (voice.state != BRIO_AUDIO_PLAYING) {
            SetError(BRIO_AUDIO_ERROR_NOT_PLAYING);
            return false;
        }
        voice.state = BRIO_AUDIO_PAUSED;
        return true;
    });
}

uint32_t Engine::ChannelIsActive(BrioAudioHandle channel)
{
    return OnVoice(channel, uint32_t(BRIO_AUDIO_STOPPED), [](Voice& voice) { return voice.state; });
}

void Engine::ChannelsAreActive(const BrioAudioHandle* channels, uint32_t count, uint32_t* states)
{
    if (count == 0)
        return;
    if (!channels || !states) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    // A handle naming no channel answers stopped, as on its own; it is no error here.
    for (uint32_t i = 0; i < count; ++i) {
        auto it = m_voices.find(channels[i]);
        states[i] = it == m_voices.end() ? uint32_t(BRIO_AUDIO_STOPPED) : it->second->state;
    }
    SetError(BRIO_AUDIO_OK);
}

bool Engine::ChannelSetAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan)
{
    if (!ValidAttributes(frequency, volume, pan)) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        if (frequency != BRIO_AUDIO_KEEP_FREQUENCY) {
            voice.frequency = frequency;
            voice.slides[0].active = false;
        }
        if (volume != BRIO_AUDIO_KEEP_VOLUME) {
            voice.volume = std::min(volume, 100) / 100.0;
            voice.slides[1].active = false;
        }
        if (pan != BRIO_AUDIO_KEEP_PAN) {
            voice.pan = pan / 100.0;
            voice.slides[2].active = false;
        }
        return true;
    });
}

bool Engine::ChannelGetAttributes(BrioAudioHandle channel, uint32_t* frequency, uint32_t* volume, int32_t* pan)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        if (frequency)
            *frequency = static_cast<uint32_t>(std::lround(voice.frequency > 0 ? voice.frequency : voice.rate));
        if (volume)
            *volume = static_cast<uint32_t>(std::lround(voice.volume * 100));
        if (pan)
            *pan = static_cast<int32_t>(std::lround(voice.pan * 100));
        return true;
    });
}

bool Engine::ChannelSlideAttributes(BrioAudioHandle channel, int32_t frequency, int32_t volume, int32_t pan, uint32_t time)
{
    if (!ValidAttributes(frequency, volume, pan)) {
        SetError(BRIO_AUDIO_ERROR_PARAMETER);
        return false;
    }
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        uint64_t frames = static_cast<uint64_t>(time) * static_cast<uint64_t>(m_rate) / 1000;
        auto start = [&](int index, double target) {
            Slide& slide = voice.slides[index];
            if (frames == 0) {
                (index == 0 ? voice.frequency : index == 1 ? voice.volume : voice.pan) = target;
                slide.active = false;
                return;
            }
            slide.active = true;
            slide.target = target;
            slide.remaining = frames;
        };
        if (frequency != BRIO_AUDIO_KEEP_FREQUENCY)
            start(0, frequency == 0 ? voice.rate : frequency);
        if (volume != BRIO_AUDIO_KEEP_VOLUME)
            start(1, std::min(volume, 100) / 100.0);
        if (pan != BRIO_AUDIO_KEEP_PAN)
            start(2, pan / 100.0);
        return true;
    });
}

uint32_t Engine::ChannelIsSliding(BrioAudioHandle channel)
{
    return OnVoice(channel, uint32_t(0), [&](Voice& voice) -> uint32_t {
        uint32_t sliding = 0;
        if (voice.slides[0].active)
            sliding |= BRIO_AUDIO_SLIDING_FREQUENCY;
        if (voice.slides[1].active)
            sliding |= BRIO_AUDIO_SLIDING_VOLUME;
        if (voice.slides[2].active)
            sliding |= BRIO_AUDIO_SLIDING_PAN;
        return sliding;
    });
}

bool Engine::ChannelSetPosition(BrioAudioHandle channel, uint64_t position)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        voice.fraction = 0;
        if (voice.module) {
            uint64_t high = position >> 32;
            bool orderForm = (position & BRIO_AUDIO_ORDER_POSITION) != 0 && (high == 0 || high == 0xFFFFFFFFu);
            bool done = orderForm ? voice.module->SetOrderPosition(static_cast<int>(position & 0xFFFF), static_cast<int>((position >> 16) & 0x7FFF))
                                  : voice.module->Seek(position / voice.FrameBytes());
            ResetWindow(voice);
            if (!done) {
                SetError(BRIO_AUDIO_ERROR_POSITION);
                return false;
            }
            return true;
        }
        uint64_t frame = position / voice.FrameBytes();
        uint64_t length = voice.pcm ? voice.pcm->Frames() : voice.source->Length();
        if ((voice.pcm && frame > length) || (voice.source && !voice.source->Seek(frame))) {
            SetError(BRIO_AUDIO_ERROR_POSITION);
            return false;
        }
        voice.position = frame;
        ResetWindow(voice);
        return true;
    });
}

uint64_t Engine::ChannelGetPosition(BrioAudioHandle channel)
{
    return OnVoice(channel, kFailed64, [&](Voice& voice) -> uint64_t {
        if (voice.module)
            return voice.module->OrderPosition();
        return voice.position * voice.FrameBytes();
    });
}

uint64_t Engine::ChannelGetLength(BrioAudioHandle channel)
{
    return OnVoice(channel, kFailed64, [&](Voice& voice) -> uint64_t {
        uint64_t frames = voice.pcm ? voice.pcm->Frames() : voice.source->Length();
        return frames * voice.FrameBytes();
    });
}

bool Engine::ChannelSetFlags(BrioAudioHandle channel, uint32_t flags)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        voice.flags = flags;
        if (voice.module)
            voice.module->SetSmooth((flags & BRIO_AUDIO_MODULE_SMOOTH) != 0);
        return true;
    });
}

uint32_t Engine::ChannelGetLevel(BrioAudioHandle channel)
{
    return OnVoice(channel, kFailed32, [&](Voice& voice) -> uint32_t {
        if (voice.state != BRIO_AUDIO_PLAYING)
            return 0;
        uint64_t span = static_cast<uint64_t>(voice.rate) / 50;
        uint64_t end = std::min(voice.position, voice.windowStart + voice.windowFrames);
        uint64_t from = std::max(voice.windowStart, end > span ? end - span : 0);
        int peak[2] = {0, 0};
        const int16_t* data = voice.Data();
        size_t c = static_cast<size_t>(voice.channels);
        for (uint64_t f = from; f < end; ++f) {
            const int16_t* frame = data + (f - voice.windowStart) * c;
            peak[0] = std::max(peak[0], std::abs(static_cast<int>(frame[0])));
            peak[1] = std::max(peak[1], std::abs(static_cast<int>(frame[c - 1])));
        }
        float left, right;
        Gains(voice, &left, &right);
        auto level = [](float v) { return static_cast<uint32_t>(std::clamp(v / (1 << kGainBits), 0.0f, 32768.0f)); };
        return level(peak[0] * left) | (level(peak[1] * right) << 16);
    });
}

uint32_t Engine::ChannelGetData(BrioAudioHandle channel, void* buffer, uint32_t length)
{
    return OnVoice(channel, kFailed32, [&](Voice& voice) -> uint32_t {
        if (!buffer) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return kFailed32;
        }
        uint64_t wanted = length / voice.FrameBytes();
        uint64_t end = std::min(voice.position, voice.windowStart + voice.windowFrames);
        uint64_t from = std::max(voice.windowStart, end > wanted ? end - wanted : 0);
        size_t bytes = static_cast<size_t>(end - from) * voice.FrameBytes();
        if (bytes > 0)
            std::memcpy(buffer, voice.Data() + (from - voice.windowStart) * static_cast<size_t>(voice.channels), bytes);
        return static_cast<uint32_t>(bytes);
    });
}

bool Engine::ChannelPreBuf(BrioAudioHandle channel)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        if (voice.source && !voice.sourceDone)
            Refill(voice);
        return true;
    });
}

BrioAudioHandle Engine::ChannelSetSync(BrioAudioHandle channel, uint32_t type, uint64_t parameter, BrioAudioSyncProc proc, void* user)
{
    return OnVoice(channel, BrioAudioHandle(0), [&](Voice& voice) -> BrioAudioHandle {
        uint32_t kind = type & ~BRIO_AUDIO_SYNC_ONCE;
        if (!proc || (kind != BRIO_AUDIO_SYNC_POSITION && kind != BRIO_AUDIO_SYNC_END)) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return 0;
        }
        if (kind == BRIO_AUDIO_SYNC_POSITION && voice.module) {
            SetError(BRIO_AUDIO_ERROR_TYPE);
            return 0;
        }
        Sync sync;
        sync.handle = NewHandle();
        sync.type = type;
        sync.frame = parameter / voice.FrameBytes();
        sync.proc = proc;
        sync.user = user;
        voice.syncs.push_back(sync);
        return sync.handle;
    });
}

bool Engine::ChannelRemoveSync(BrioAudioHandle channel, BrioAudioHandle sync)
{
    return OnVoice(channel, false, [&](Voice& voice) -> bool {
        auto it = std::find_if(voice.syncs.begin(), voice.syncs.end(), [sync](const Sync& s) { return s.handle == sync; });
        if (it == voice.syncs.end()) {
            SetError(BRIO_AUDIO_ERROR_HANDLE);
            return false;
        }
        voice.syncs.erase(it);
        return true;
    });
}

// ---- Modules --------------------------------------------------------------------

uint32_t Engine::MusicGetAttribute(BrioAudioHandle module, uint32_t attribute)
{
    return OnVoice(module, Kind::Module, kFailed32, [&](Voice& voice) -> uint32_t {
        if (attribute != BRIO_AUDIO_MUSIC_AMPLIFY) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return kFailed32;
        }
        return voice.amplify;
    });
}

uint32_t Engine::MusicSetAttribute(BrioAudioHandle module, uint32_t attribute, uint32_t value)
{
    return OnVoice(module, Kind::Module, kFailed32, [&](Voice& voice) -> uint32_t {
        if (attribute != BRIO_AUDIO_MUSIC_AMPLIFY || value > 100) {
            SetError(BRIO_AUDIO_ERROR_PARAMETER);
            return kFailed32;
        }
        voice.amplify = value;
        return value;
    });
}

uint32_t Engine::MusicGetOrders(BrioAudioHandle module)
{
    return OnVoice(module, Kind::Module, kFailed32, [](Voice& voice) { return static_cast<uint32_t>(voice.module->Orders()); });
}

uint32_t Engine::MusicGetOrderPosition(BrioAudioHandle module)
{
    return OnVoice(module, Kind::Module, kFailed32, [](Voice& voice) { return voice.module->OrderPosition(); });
}

// ---- Mixing ---------------------------------------------------------------------

void Engine::Refill(Voice& voice)
{
    const size_t c = static_cast<size_t>(voice.channels);
    uint64_t keep = voice.position > kHistory ? voice.position - kHistory : 0;
    keep = std::max(keep, voice.windowStart);
    size_t drop = static_cast<size_t>(std::min<uint64_t>(keep - voice.windowStart, voice.windowFrames));
    if (drop > 0) {
        std::memmove(voice.window.data(), voice.window.data() + drop * c, (voice.windowFrames - drop) * c * sizeof(int16_t));
        voice.windowFrames -= drop;
        voice.windowStart += drop;
    }
    const size_t capacity = kHistory + kChunk;
    if (voice.window.size() < capacity * c)
        voice.window.resize(capacity * c);
    while (voice.windowFrames < capacity && !voice.sourceDone) {
        size_t got = voice.source->Read(voice.window.data() + voice.windowFrames * c, capacity - voice.windowFrames);
        if (got == 0)
            voice.sourceDone = true;
        voice.windowFrames += got;
    }
}

void Engine::AdvanceSlides(Voice& voice, size_t frames)
{
    double* values[3] = {&voice.frequency, &voice.volume, &voice.pan};
    for (int i = 0; i < 3; ++i) {
        Slide& slide = voice.slides[i];
        if (!slide.active)
            continue;
        double& value = *values[i];
        if (i == 0 && value == 0)
            value = voice.rate;
        uint64_t n = std::min<uint64_t>(frames, slide.remaining);
        value += (slide.target - value) * static_cast<double>(n) / static_cast<double>(slide.remaining);
        slide.remaining -= n;
        if (slide.remaining == 0) {
            value = slide.target;
            slide.active = false;
        }
    }
}

void Engine::Gains(const Voice& voice, float* left, float* right) const
{
    uint32_t kind = voice.kind == Kind::Sample ? m_sampleVolume : voice.kind == Kind::Stream ? m_streamVolume : m_moduleVolume;
    double gain = voice.volume * (kind / 100.0) * (m_master / 100.0);
    if (voice.kind == Kind::Module)
        gain *= voice.amplify / 50.0;
    const double unit = 1 << kGainBits;
    *left = static_cast<float>(std::min(32767.0, unit * gain * (voice.pan > 0 ? 1.0 - voice.pan : 1.0)));
    *right = static_cast<float>(std::min(32767.0, unit * gain * (voice.pan < 0 ? 1.0 + voice.pan : 1.0)));
}

void Engine::PositionSyncs(Voice& voice, uint64_t from, uint64_t to)
{
    auto fired = [&](const Sync& sync) {
        if ((sync.type & ~BRIO_AUDIO_SYNC_ONCE) != BRIO_AUDIO_SYNC_POSITION || sync.frame < from || sync.frame >= to)
            return false;
        m_events.push_back({sync.proc, sync.handle, voice.handle, static_cast<uint32_t>(sync.frame * voice.FrameBytes()), sync.user});
        return (sync.type & BRIO_AUDIO_SYNC_ONCE) != 0;
    };
    voice.syncs.erase(std::remove_if(voice.syncs.begin(), voice.syncs.end(), fired), voice.syncs.end());
}

void Engine::EndReached(Voice& voice, bool* keepPlaying)
{
    auto fired = [&](const Sync& sync) {
        if ((sync.type & ~BRIO_AUDIO_SYNC_ONCE) != BRIO_AUDIO_SYNC_END)
            return false;
        m_events.push_back({sync.proc, sync.handle, voice.handle, 0, sync.user});
        return (sync.type & BRIO_AUDIO_SYNC_ONCE) != 0;
    };
    voice.syncs.erase(std::remove_if(voice.syncs.begin(), voice.syncs.end(), fired), voice.syncs.end());

    bool keep = false;
    if (voice.flags & BRIO_AUDIO_LOOP) {
        if (voice.pcm) {
            voice.position = 0;
            voice.fraction = 0;
            keep = true;
        } else if (voice.module) {
            keep = voice.module->ContinueLoop(); // on from the module's own loop point
            voice.sourceDone = false;
        } else {
            keep = voice.source->Seek(0);
            voice.position = 0;
            voice.fraction = 0;
            ResetWindow(voice);
        }
    }
    if (!keep) {
        voice.state = BRIO_AUDIO_STOPPED;
        Rewind(voice);
    }
    *keepPlaying = keep;
}

void Engine::MixVoice(Voice& voice, int32_t* mix, size_t frames)
{
    AdvanceSlides(voice, frames);
    float gl1, gr1;
    Gains(voice, &gl1, &gr1);
    float gl0 = voice.gainLeft < 0 ? gl1 : voice.gainLeft;
    float gr0 = voice.gainRight < 0 ? gr1 : voice.gainRight;
    // A change of volume or pan is spread over the block, so that fades stepped a few
    // times a second do not click.
    bool ramp = gl0 != gl1 || gr0 != gr1;
    float dl = ramp ? (gl1 - gl0) / static_cast<float>(frames) : 0.0f;
    float dr = ramp ? (gr1 - gr0) / static_cast<float>(frames) : 0.0f;
    double rate = voice.frequency > 0 ? voice.frequency : voice.rate;
    uint64_t step = std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(rate / m_rate * 4294967296.0)));

    size_t done = 0;
    bool mixedSinceLoop = true;
    while (done < frames && voice.state == BRIO_AUDIO_PLAYING) {
        if (voice.source && !voice.sourceDone && voice.position + 1 >= voice.windowStart + voice.windowFrames)
            Refill(voice);
        uint64_t end = voice.windowStart + voice.windowFrames;
        if (voice.position >= end) {
            bool keep = false;
            EndReached(voice, &keep);
            if (keep && !mixedSinceLoop) { // a loop over no data at all
                voice.state = BRIO_AUDIO_STOPPED;
                Rewind(voice);
            }
            mixedSinceLoop = false;
            continue;
        }
        size_t avail = static_cast<size_t>(end - voice.position);
        const int16_t* src = voice.Data() + static_cast<size_t>(voice.position - voice.windowStart) * static_cast<size_t>(voice.channels);
        // The ramp reaches the new gains on the block's last frame.
        float gl = ramp ? gl0 + dl * static_cast<float>(done + 1) : gl1;
        float gr = ramp ? gr0 + dr * static_cast<float>(done + 1) : gr1;
        int32_t* out = mix + done * 2;
        uint64_t before = voice.position;
        size_t n;
        if (step == kUnitStep && voice.fraction == 0) {
            n = std::min(frames - done, avail);
            if (ramp)
                AddFramesRamp(out, src, voice.channels, n, gl, gr, dl, dr);
            else
                AddFrames(out, src, voice.channels, n, FixedGain(gl), FixedGain(gr));
            voice.position += n;
        } else {
            // While more data can come, the last frame waits for its successor.
            bool more = voice.source && !voice.sourceDone && avail > 1;
            size_t usable = more ? avail - 1 : avail;
            uint64_t span = (static_cast<uint64_t>(usable) << 32) - voice.fraction;
            n = static_cast<size_t>(std::min<uint64_t>(frames - done, (span + step - 1) / step));
            AddResampled(out, src, voice.channels, avail - 1, voice.fraction, step, n, gl, gr, dl, dr, ramp);
            uint64_t moved = voice.fraction + static_cast<uint64_t>(n) * step;
            voice.position += moved >> 32;
            voice.fraction = static_cast<uint32_t>(moved);
        }
        if (n > 0)
            mixedSinceLoop = true;
        if (!voice.syncs.empty())
            PositionSyncs(voice, before, voice.position);
        done += n;
    }
    voice.gainLeft = gl1;
    voice.gainRight = gr1;
}

void Engine::Mix(int16_t* out, size_t frames)
{
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_mix.assign(frames * 2, 0);
        for (auto& entry : m_voices) {
            if (entry.second->state == BRIO_AUDIO_PLAYING)
                MixVoice(*entry.second, m_mix.data(), frames);
        }
        const int32_t* mix = m_mix.data();
        for (size_t i = 0; i < frames * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp(mix[i], -32768, 32767));
        events.swap(m_events);
    }
    // Outside the lock, so that a sync may call the library.
    for (const Event& event : events)
        event.proc(event.sync, event.channel, event.data, event.user);
}

} // namespace platform::audio
