#include "platform/audio/Decoders.h"

#include <SDL2/SDL.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace platform::audio {

namespace {

// Bytes read in place, for the decoders' read and seek callbacks.
struct MemoryReader
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;

    size_t Read(void* out, size_t bytes)
    {
        size_t n = std::min(bytes, size - position);
        if (n > 0)
            std::memcpy(out, data + position, n);
        position += n;
        return n;
    }

    // Returns the new position, or -1 for a target outside the data.
    int64_t Seek(int64_t offset, int whence)
    {
        int64_t base = whence == SEEK_CUR ? static_cast<int64_t>(position)
            : whence == SEEK_END          ? static_cast<int64_t>(size)
                                          : 0;
        if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset))
            return -1;
        int64_t target = base + offset;
        if (target < 0 || static_cast<uint64_t>(target) > size)
            return -1;
        position = static_cast<size_t>(target);
        return target;
    }
};

bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// Bytes from a file as text for a message: printable ASCII as it is, anything else
// (high bytes, control codes, a NUL that would end the line) as \xNN.
std::string Escaped(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = bytes[i];
        if (b >= 0x20 && b < 0x7F && b != '\\' && b != '\'') {
            text += static_cast<char>(b);
        } else {
            text += "\\x";
            text += digits[b >> 4];
            text += digits[b & 0xF];
        }
    }
    return text;
}

// ---- Length bound -------------------------------------------------------------

std::string Duration(uint64_t frames, int rate)
{
    uint64_t seconds = frames / static_cast<uint64_t>(std::max(rate, 1));
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

// The reason a sound of this many frames is not decoded whole; empty when it may be.
// With atLeast the count is only what was decoded before the bound stopped it.
std::string LengthFault(uint64_t frames, int rate, int channels, bool atLeast)
{
    if (frames <= MaxWholeFrames(rate, channels))
        return std::string();
    const std::string lasts = atLeast ? "sound lasts more than " : "sound lasts ";
    if (frames / static_cast<uint64_t>(std::max(rate, 1)) > kMaxWholeSeconds)
        return lasts + Duration(frames, rate) + ", longer than the " + std::to_string(kMaxWholeSeconds / 60) +
            " minutes a sound decoded whole may last";
    uint64_t mib = frames * static_cast<uint64_t>(channels) * sizeof(int16_t) >> 20;
    return std::string(atLeast ? "sound decodes to more than " : "sound decodes to ") + std::to_string(mib) +
        " MiB at " + std::to_string(rate) + " Hz, more than the " +
        std::to_string(kMaxWholeSamples * sizeof(int16_t) >> 20) + " MiB a sound decoded whole may take";
}

// ---- WAV ------------------------------------------------------------------------

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
        (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kWavePcm = 1, kWaveFloat = 3, kWaveExtensible = 0xFFFE;

// What the chunks of a WAV file say about its samples.
struct WaveLayout
{
    bool haveFormat = false, haveData = false;
    uint16_t format = 0; // the sub-format's tag for an extensible file
    int channels = 0;
    uint32_t rate = 0;
    int bits = 0;
    int blockAlign = 0;
    size_t dataOffset = 0, dataBytes = 0;

    // Integer PCM of 8 to 32 bits or 32-bit float, in whole bytes, one or two
    // channels: samples that are read in place as they play.
    bool Plain() const
    {
        bool integer = format == kWavePcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        bool real = format == kWaveFloat && bits == 32;
        return haveFormat && haveData && (integer || real) && (channels == 1 || channels == 2) && rate > 0 &&
            blockAlign == channels * bits / 8;
    }

    // Most frames the data chunk can decode to: every format the decoder reads spends
    // at least four bits on a sample.
    uint64_t MaxFrames() const
    {
        if (!haveData || channels < 1)
            return 0;
        return uint64_t(dataBytes) * 8 / (static_cast<uint64_t>(channels) * static_cast<uint64_t>(std::max(bits, 4)));
    }
};

// The decoder trusts chunk sizes when it allocates; a size larger than what the file
// holds is refused here first.
bool ReadWaveLayout(const uint8_t* data, size_t size, WaveLayout* layout, std::string* error)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a WAV file (no RIFF WAVE header)");
    size_t at = 12;
    while (at + 8 <= size) {
        uint32_t length = Le32(data + at + 4);
        if (length > size - at - 8)
            return Fail(error, "WAV chunk '" + Escaped(data + at, 4) +
                    "' runs past the end of the file");
        const uint8_t* body = data + at + 8;
        if (!layout->haveFormat && std::memcmp(data + at, "fmt ", 4) == 0 && length >= 16) {
            layout->haveFormat = true;
            layout->format = Le16(body);
            layout->channels = Le16(body + 2);
            layout->rate = Le32(body + 4);
            layout->blockAlign = Le16(body + 12);
            layout->bits = Le16(body + 14);
            if (layout->format == kWaveExtensible && length >= 26)
                layout->format = Le16(body + 24); // the sub-format GUID starts with the tag
        } else if (!layout->haveData && std::memcmp(data + at, "data", 4) == 0) {
            layout->haveData = true;
            layout->dataOffset = at + 8;
            layout->dataBytes = length;
        }
        at += 8 + length + (length & 1);
    }
    return true;
}

bool DecodeWave(const uint8_t* data, size_t size, Pcm* out, std::string* error)
{
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Fail(error, "WAV file too large");
    WaveLayout layout;
    if (!ReadWaveLayout(data, size, &layout, error))
        return false;
    if (layout.haveFormat && layout.rate > 0) {
        std::string fault = LengthFault(layout.MaxFrames(), static_cast<int>(std::min<uint32_t>(layout.rate, INT32_MAX)),
            layout.channels == 1 ? 1 : 2, false);
        if (!fault.empty())
            return Fail(error, "WAV " + fault);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
        return Fail(error, SDL_GetError());
    SDL_AudioSpec waveFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &waveFormat, &buffer, &length))
        return Fail(error, std::string("not a readable WAV file: ") + SDL_GetError());
    std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, SDL_FreeWAV);
    if (length == 0 || !buffer)
        return Fail(error, "WAV file holds no samples");

    int channels = waveFormat.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, waveFormat.format, waveFormat.channels, waveFormat.freq, AUDIO_S16SYS, static_cast<Uint8>(channels), waveFormat.freq);
    if (built < 0)
        return Fail(error, std::string("unsupported WAV sample format: ") + SDL_GetError());
    if (waveFormat.freq <= 0)
        return Fail(error, "WAV file without a sample rate");
    if (length > static_cast<Uint32>(std::numeric_limits<int>::max() / std::max(1, cvt.len_mult)))
        return Fail(error, "WAV file too large");
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), buffer, length);
    cvt.len = static_cast<int>(length);
    cvt.buf = work.data();
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0)
        return Fail(error, std::string("WAV conversion failed: ") + SDL_GetError());
    size_t bytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : length;
    size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
    bytes -= bytes % frameBytes;
    std::string fault = LengthFault(bytes / frameBytes, waveFormat.freq, channels, false);
    if (!fault.empty())
        return Fail(error, "WAV " + fault);
    out->channels = channels;
    out->rate = waveFormat.freq;
    out->samples.resize(bytes / sizeof(int16_t));
    if (bytes > 0)
        std::memcpy(out->samples.data(), work.data(), bytes);
    return true;
}

// A sample of -1 to 1 in 16 bits as the whole decoder makes it: clamped, scaled by
// 32767, rounded to the nearest.
int16_t FromFloat(float v)
{
    if (v != v)
        return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Plain samples read from the data chunk in place as they play, converted to 16
// bits as the whole decoder converts them (all but 16-bit ones through float).
class WaveSource : public Source
{
public:
    WaveSource(const uint8_t* data, const WaveLayout& layout)
        : m_data(data + layout.dataOffset), m_layout(layout),
          m_frames(layout.dataBytes / static_cast<size_t>(layout.blockAlign))
    {
        m_channels = layout.channels;
        m_rate = static_cast<int>(std::min<uint32_t>(layout.rate, INT32_MAX));
    }

    size_t Read(int16_t* out, size_t frames) override
    {
        size_t n = std::min<uint64_t>(frames, m_frames - m_position);
        const size_t samples = n * static_cast<size_t>(m_channels);
        const int bytes = m_layout.bits / 8;
        const uint8_t* in = m_data + m_position * static_cast<uint64_t>(m_layout.blockAlign);
        for (size_t i = 0; i < samples; ++i, in += bytes)
            out[i] = Sample(in);
        m_position += n;
        return n;
    }

    bool Seek(uint64_t frame) override
    {
        if (frame > m_frames)
            return false;
        m_position = frame;
        return true;
    }

    uint64_t Length() const override { return m_frames; }

private:
    int16_t Sample(const uint8_t* in) const
    {
        float v;
        switch (m_layout.bits) {
        case 8:
            v = static_cast<float>(in[0]) * (1.0f / 128.0f) - 1.0f;
            break;
        case 16:
            return static_cast<int16_t>(Le16(in));
        case 24: // as 32 bits with a zero low byte
            v = static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(in[0]) << 8 | static_cast<uint32_t>(in[1]) << 16 |
                    static_cast<uint32_t>(in[2]) << 24) >> 8) * (1.0f / 8388608.0f);
            break;
        default:
            if (m_layout.format == kWaveFloat) {
                uint32_t word = Le32(in);
                std::memcpy(&v, &word, 4);
            } else {
                v = static_cast<float>(static_cast<int32_t>(Le32(in)) >> 8) * (1.0f / 8388608.0f);
            }
            break;
        }
        return FromFloat(v);
    }

    const uint8_t* m_data;
    WaveLayout m_layout;
    uint64_t m_frames;
    uint64_t m_position = 0;
};

// ---- Ogg Vorbis -----------------------------------------------------------------

size_t VorbisRead(void* out, size_t size, size_t count, void* reader)
{
    if (size == 0)
        return 0;
    return static_cast<MemoryReader*>(reader)->Read(out, size * count) / size;
}

int VorbisSeek(void* reader, ogg_int64_t offset, int whence)
{
    return static_cast<MemoryReader*>(reader)->Seek(offset, whence) < 0 ? -1 : 0;
}

long VorbisTell(void* reader) { return static_cast<long>(static_cast<MemoryReader*>(reader)->position); }

std::string Shape(long rate, int channels)
{
    return std::to_string(rate) + " Hz " + (channels == 1 ? std::string("mono") : channels == 2 ? std::string("stereo")
        : std::to_string(channels) + " channels");
}

class VorbisSource : public Source
{
public:
    static std::unique_ptr<VorbisSource> Open(const uint8_t* data, size_t size, std::string* error)
    {
        std::unique_ptr<VorbisSource> source(new VorbisSource);
        source->m_reader.data = data;
        source->m_reader.size = size;
        ov_callbacks callbacks = {VorbisRead, VorbisSeek, nullptr, VorbisTell};
        if (ov_open_callbacks(&source->m_reader, &source->m_file, nullptr, 0, callbacks) != 0) {
            Fail(error, "not a readable Ogg Vorbis file");
            return nullptr;
        }
        source->m_open = true;
        vorbis_info* info = ov_info(&source->m_file, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0) {
            Fail(error, "Ogg Vorbis file with an unsupported channel count or rate");
            return nullptr;
        }
        source->m_channels = info->channels;
        source->m_rate = static_cast<int>(info->rate);
        // A chained file plays its parts in turn; one of another rate or channel count
        // cannot join the channel, so the sound ends where the first such part begins.
        const int parts = static_cast<int>(std::clamp<long>(ov_streams(&source->m_file), 1, INT32_MAX));
        source->m_parts = parts;
        uint64_t total = 0;
        for (int i = 0; i < parts; ++i) {
            vorbis_info* part = ov_info(&source->m_file, i);
            if (!part || part->channels != info->channels || part->rate != info->rate) {
                source->m_parts = i;
                source->m_notice = "chained Ogg Vorbis file: part " + std::to_string(i + 1) + " (" +
                    (part ? Shape(part->rate, part->channels) : std::string("unreadable")) + ") differs from the first (" +
                    Shape(info->rate, info->channels) + "); the sound ends where it begins";
                break;
            }
            ogg_int64_t frames = ov_pcm_total(&source->m_file, i);
            if (frames > 0)
                total += static_cast<uint64_t>(frames);
        }
        source->m_length = total;
        // Opening a chained file leaves the decoder at the start of its last part.
        if (parts > 1 && ov_pcm_seek(&source->m_file, 0) != 0) {
            Fail(error, "not a readable Ogg Vorbis file");
            return nullptr;
        }
        return source;
    }

    const std::string& Notice() const { return m_notice; }

    ~VorbisSource() override
    {
        if (m_open)
            ov_clear(&m_file);
    }

    size_t Read(int16_t* out, size_t frames) override
    {
        size_t done = 0;
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(m_channels);
        while (done < frames && !m_ended) {
            int section = 0;
            size_t want = std::min((frames - done) * frameBytes, static_cast<size_t>(1 << 16));
            long got = ov_read(&m_file, reinterpret_cast<char*>(out + done * static_cast<size_t>(m_channels)), static_cast<int>(want),
                SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
            if (got == OV_HOLE)
                continue; // a gap in the data: decoding goes on after it
            if (got <= 0) {
                m_ended = true;
                break;
            }
            vorbis_info* info = ov_info(&m_file, section);
            if (section >= m_parts || !info || info->channels != m_channels || info->rate != m_rate) {
                m_ended = true; // a chained part of another shape cannot join this channel
                break;
            }
            done += static_cast<size_t>(got) / frameBytes;
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        if (ov_pcm_seek(&m_file, static_cast<ogg_int64_t>(frame)) != 0)
            return false;
        m_ended = false;
        return true;
    }

    uint64_t Length() const override { return m_length; }

private:
    VorbisSource() = default;
    MemoryReader m_reader;
    OggVorbis_File m_file{};
    bool m_open = false;
    bool m_ended = false;
    uint64_t m_length = 0;
    int m_parts = 1; // leading parts of the first part's shape
    std::string m_notice;
};

// ---- MP3 ------------------------------------------------------------------------

ssize_t Mp3Read(void* reader, void* out, size_t bytes)
{
    return static_cast<ssize_t>(static_cast<MemoryReader*>(reader)->Read(out, bytes));
}

off_t Mp3Seek(void* reader, off_t offset, int whence)
{
    return static_cast<off_t>(static_cast<MemoryReader*>(reader)->Seek(offset, whence));
}

class Mp3Source : public Source
{
public:
    static std::unique_ptr<Mp3Source> Open(const uint8_t* data, size_t size, std::string* error)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        std::unique_ptr<Mp3Source> source(new Mp3Source);
        source->m_reader.data = data;
        source->m_reader.size = size;
        int result = MPG123_OK;
        source->m_handle = mpg123_new(nullptr, &result);
        mpg123_handle* mh = source->m_handle;
        if (!mh) {
            Fail(error, "MP3 decoder unavailable");
            return nullptr;
        }
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(mh);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(mh, Mp3Read, Mp3Seek, nullptr) != MPG123_OK
            || mpg123_open_handle(mh, &source->m_reader) != MPG123_OK) {
            Fail(error, "not a readable MP3 file");
            return nullptr;
        }
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 || channels > 2) {
            Fail(error, "not a readable MP3 file");
            return nullptr;
        }
        // Fix the format so that a later frame of another shape cannot change it.
        mpg123_format_none(mh);
        mpg123_format(mh, rate, channels, MPG123_ENC_SIGNED_16);
        source->m_channels = channels;
        source->m_rate = static_cast<int>(rate);
        mpg123_scan(mh);
        off_t length = mpg123_length(mh);
        source->m_length = length > 0 ? static_cast<uint64_t>(length) : 0;
        return source;
    }

    ~Mp3Source() override
    {
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
        }
    }

    size_t Read(int16_t* out, size_t frames) override
    {
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(m_channels);
        size_t done = 0;
        while (done < frames && !m_ended) {
            size_t got = 0;
            int result = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(out + done * static_cast<size_t>(m_channels)),
                (frames - done) * frameBytes, &got);
            done += got / frameBytes;
            if (result == MPG123_NEW_FORMAT)
                continue;
            if (result != MPG123_OK || got == 0) {
                m_ended = true;
                break;
            }
        }
        return done;
    }

    bool Seek(uint64_t frame) override
    {
        if (mpg123_seek(m_handle, static_cast<off_t>(frame), SEEK_SET) < 0)
            return false;
        m_ended = false;
        return true;
    }

    uint64_t Length() const override { return m_length; }

private:
    Mp3Source() = default;
    MemoryReader m_reader;
    mpg123_handle* m_handle = nullptr;
    bool m_ended = false;
    uint64_t m_length = 0;
};

bool LooksLikeMp3(const uint8_t* data, size_t size)
{
    if (size >= 3 && std::memcmp(data, "ID3", 3) == 0)
        return true;
    return size >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x06) != 0;
}

bool DrainSource(Source& source, const char* kind, Pcm* out, std::string* error)
{
    out->channels = source.Channels();
    out->rate = source.Rate();
    out->samples.clear();
    const uint64_t maxFrames = MaxWholeFrames(source.Rate(), source.Channels());
    std::string fault = LengthFault(source.Length(), source.Rate(), source.Channels(), false);
    if (!fault.empty())
        return Fail(error, std::string(kind) + " " + fault);
    out->samples.reserve(static_cast<size_t>(source.Length()) * static_cast<size_t>(out->channels));
    int16_t block[4096 * 2];
    size_t framesPerBlock = sizeof block / sizeof block[0] / static_cast<size_t>(out->channels);
    for (;;) {
        size_t got = source.Read(block, framesPerBlock);
        if (got == 0)
            break;
        out->samples.insert(out->samples.end(), block, block + got * static_cast<size_t>(out->channels));
        // The length a file reports may understate what it holds.
        if (out->Frames() > maxFrames) {
            std::string more = LengthFault(out->Frames(), source.Rate(), source.Channels(), true);
            out->samples.clear();
            out->samples.shrink_to_fit();
            return Fail(error, std::string(kind) + " " + more);
        }
    }
    if (out->samples.empty())
        return Fail(error, std::string(kind) + " file holds no samples");
    return true;
}

// A stream whose data holds no samples at all is refused, as an empty WAV file is.
std::unique_ptr<Source> WithSamples(std::unique_ptr<Source> source, const char* kind, std::string* error)
{
    int16_t frame[2];
    if (source && (source->Read(frame, 1) == 0 || !source->Seek(0))) {
        Fail(error, std::string(kind) + " file holds no samples");
        return nullptr;
    }
    return source;
}

} // namespace

FileFormat SniffFormat(const uint8_t* data, size_t size)
{
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return FileFormat::Wave;
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return FileFormat::Vorbis;
    if (LooksLikeMp3(data, size))
        return FileFormat::Mp3;
    return FileFormat::Unknown;
}

uint64_t MaxWholeFrames(int rate, int channels)
{
    if (rate <= 0 || channels <= 0)
        return 0;
    return std::min(kMaxWholeSeconds * static_cast<uint64_t>(rate), kMaxWholeSamples / static_cast<uint64_t>(channels));
}

bool DecodeWhole(const uint8_t* data, size_t size, Pcm* out, std::string* error, std::string* notice)
{
    switch (SniffFormat(data, size)) {
    case FileFormat::Wave:
        return DecodeWave(data, size, out, error);
    case FileFormat::Vorbis: {
        auto source = VorbisSource::Open(data, size, error);
        if (source && notice)
            *notice = source->Notice();
        return source && DrainSource(*source, "Ogg Vorbis", out, error);
    }
    case FileFormat::Mp3: {
        auto source = Mp3Source::Open(data, size, error);
        return source && DrainSource(*source, "MP3", out, error);
    }
    default:
        return Fail(error, "not a WAV, Ogg Vorbis or MP3 file");
    }
}

std::unique_ptr<Source> OpenStream(const uint8_t* data, size_t size, std::shared_ptr<const Pcm>* whole,
    std::string* error, std::string* notice)
{
    switch (SniffFormat(data, size)) {
    case FileFormat::Wave: {
        WaveLayout layout;
        if (size <= static_cast<size_t>(std::numeric_limits<int>::max()) && ReadWaveLayout(data, size, &layout, nullptr) &&
            layout.Plain()) {
            if (layout.dataBytes < static_cast<size_t>(layout.blockAlign)) {
                Fail(error, "WAV file holds no samples");
                return nullptr;
            }
            return std::make_unique<WaveSource>(data, layout);
        }
        auto pcm = std::make_shared<Pcm>();
        if (DecodeWave(data, size, pcm.get(), error))
            *whole = std::move(pcm);
        return nullptr;
    }
    case FileFormat::Vorbis: {
        auto source = VorbisSource::Open(data, size, error);
        if (source && notice)
            *notice = source->Notice();
        return WithSamples(std::move(source), "Ogg Vorbis", error);
    }
    case FileFormat::Mp3:
        return WithSamples(Mp3Source::Open(data, size, error), "MP3", error);
    default:
        Fail(error, "not a WAV, Ogg Vorbis or MP3 file");
        return nullptr;
    }
}

// ---- Tracker modules ------------------------------------------------------------

std::unique_ptr<ModuleSource> ModuleSource::Open(const uint8_t* data, size_t size, int rate, std::string* error)
{
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<long>::max())) {
        Fail(error, "empty module");
        return nullptr;
    }
    std::unique_ptr<ModuleSource> source(new ModuleSource);
    source->m_context = xmp_create_context();
    if (!source->m_context) {
        Fail(error, "module player unavailable");
        return nullptr;
    }
    xmp_context ctx = static_cast<xmp_context>(source->m_context);
    if (xmp_load_module_from_memory(ctx, data, static_cast<long>(size)) != 0) {
        xmp_free_context(ctx);
        source->m_context = nullptr;
        Fail(error, "not a tracker module this library reads");
        return nullptr;
    }
    source->m_channels = 2;
    source->m_rate = std::clamp(rate, 8000, 48000);
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    source->m_orders = info.mod ? info.mod->len : 0;
    if (!source->Restart()) {
        Fail(error, "module player could not start");
        return nullptr;
    }
    xmp_frame_info frame;
    xmp_get_frame_info(ctx, &frame);
    source->m_lengthFrames = frame.total_time > 0 ? static_cast<uint64_t>(frame.total_time) * static_cast<uint64_t>(source->m_rate) / 1000 : 0;
    return source;
}

ModuleSource::~ModuleSource()
{
    if (!m_context)
        return;
    xmp_context ctx = static_cast<xmp_context>(m_context);
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}

bool ModuleSource::Restart()
{
    xmp_context ctx = static_cast<xmp_context>(m_context);
    xmp_end_player(ctx);
    if (xmp_start_player(ctx, m_rate, 0) != 0)
        return false;
    xmp_set_player(ctx, XMP_PLAYER_INTERP, m_smooth ? XMP_INTERP_SPLINE : XMP_INTERP_LINEAR);
    m_loopCount = 0;
    m_atLoop = false;
    m_ended = false;
    m_order = m_row = 0;
    m_pending.clear();
    m_pendingOffset = 0;
    return true;
}

bool ModuleSource::RenderFrame()
{
    xmp_context ctx = static_cast<xmp_context>(m_context);
    if (xmp_play_frame(ctx) != 0) {
        m_ended = true;
        return false;
    }
    xmp_frame_info frame;
    xmp_get_frame_info(ctx, &frame);
    m_pending.clear();
    m_pendingOffset = 0;
    if (frame.buffer && frame.buffer_size > 0) {
        const int16_t* samples = static_cast<const int16_t*>(frame.buffer);
        m_pending.assign(samples, samples + static_cast<size_t>(frame.buffer_size) / sizeof(int16_t));
    }
    if (frame.loop_count > m_loopCount)
        m_atLoop = true; // this frame already belongs to the pass after the jump back
    else {
        m_order = frame.pos;
        m_row = frame.row;
    }
    return true;
}

size_t ModuleSource::Read(int16_t* out, size_t frames)
{
    size_t done = 0;
    while (done < frames) {
        if (m_pendingOffset < m_pending.size() && !m_atLoop) {
            size_t n = std::min((m_pending.size() - m_pendingOffset) / 2, frames - done);
            std::memcpy(out + done * 2, m_pending.data() + m_pendingOffset, n * 2 * sizeof(int16_t));
            m_pendingOffset += n * 2;
            done += n;
            continue;
        }
        if (m_atLoop || m_ended || !RenderFrame())
            break;
    }
    return done;
}

bool ModuleSource::ContinueLoop()
{
    if (m_ended)
        return Restart();
    if (m_atLoop) {
        xmp_frame_info frame;
        xmp_get_frame_info(static_cast<xmp_context>(m_context), &frame);
        m_loopCount = frame.loop_count;
        m_order = frame.pos;
        m_row = frame.row;
        m_atLoop = false;
    }
    return true;
}

bool ModuleSource::Seek(uint64_t frame)
{
    if (!Restart())
        return false;
    if (frame == 0)
        return true;
    uint64_t ms = frame * 1000 / static_cast<uint64_t>(m_rate);
    if (ms > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return false;
    return xmp_seek_time(static_cast<xmp_context>(m_context), static_cast<int>(ms)) >= 0;
}

uint32_t ModuleSource::OrderPosition() const
{
    return static_cast<uint32_t>(m_order & 0xFFFF) | (static_cast<uint32_t>(m_row & 0x7FFF) << 16);
}

bool ModuleSource::SetOrderPosition(int order, int row)
{
    if (order < 0 || order >= m_orders)
        return false;
    xmp_context ctx = static_cast<xmp_context>(m_context);
    if (m_ended && !Restart())
        return false;
    if (xmp_set_position(ctx, order) < 0)
        return false;
    if (row > 0)
        xmp_set_row(ctx, row);
    m_order = order;
    m_row = row;
    m_atLoop = false;
    m_pending.clear();
    m_pendingOffset = 0;
    return true;
}

void ModuleSource::SetSmooth(bool smooth)
{
    if (smooth == m_smooth)
        return;
    m_smooth = smooth;
    xmp_set_player(static_cast<xmp_context>(m_context), XMP_PLAYER_INTERP, smooth ? XMP_INTERP_SPLINE : XMP_INTERP_LINEAR);
}

} // namespace platform::audio
