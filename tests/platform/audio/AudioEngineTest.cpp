// The sound library's mixer driven block by block without an output device, so that
// every frame it produces can be checked.
#include "platform/audio/Engine.h"
#include "platform/system/DebugOutput.h"
#include "tests/platform/audio/Mp3Files.h"
#include "tests/platform/audio/SoundFiles.h"
#include "tests/platform/audio/WaveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using platform::audio::Engine;
using namespace testaudio;

namespace {

class EngineTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.Init(0, 44100)); }

    std::vector<int16_t> Mix(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        engine.Mix(out.data(), frames);
        return out;
    }

    BrioAudioHandle Channel(const std::vector<uint8_t>& file, uint32_t flags = 0)
    {
        BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 1, flags);
        EXPECT_NE(sample, 0u) << Engine::Error();
        return engine.SampleGetChannel(sample, false);
    }

    // Checks that out holds consecutive frames of IndexedFrames(base) from first on.
    static void ExpectFrames(const std::vector<int16_t>& out, long first, int base = 1, long modulo = 0)
    {
        for (size_t i = 0; i < out.size() / 2; ++i) {
            long want = first + static_cast<long>(i);
            if (modulo)
                want %= modulo;
            ASSERT_EQ(IndexOf(out[2 * i], out[2 * i + 1], base), want) << "output frame " << i;
        }
    }

    static bool Silent(const std::vector<int16_t>& out)
    {
        for (int16_t s : out)
            if (s != 0)
                return false;
        return true;
    }

    Engine engine;
};

struct FormatCase
{
    const char* name;
    std::vector<uint8_t> file;
    int kind; // 0 module, 1 sample, 2 stream
    int channels;
    long frames; // expected length; module: expected orders
    long tolerance;
};

TEST_F(EngineTest, DecodesEachFormatFromMemory)
{
    std::vector<uint8_t> float32;
    for (int i = 0; i < 600; ++i) {
        float v = (i % 2 ? -0.25f : 0.25f);
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        float32.insert(float32.end(), b, b + 4);
    }
    std::vector<FormatCase> cases = {
        {"16-bit stereo WAV", Wave16(2, 44100, IndexedFrames(1000, 1)), 1, 2, 1000, 0},
        {"8-bit mono WAV", WaveFile(1, 22050, 8, std::vector<uint8_t>(500, 0x90)), 1, 1, 500, 0},
        {"float stereo WAV", WaveFile(2, 48000, 32, float32, 3), 1, 2, 300, 0},
        {"Ogg Vorbis stream", OggSine(2, 44100, 20000, 440), 2, 2, 20000, 0},
        {"Ogg Vorbis sample", OggSine(1, 32000, 5000, 440), 1, 1, 5000, 0},
        {"MP3 stream", SilentMp3(20), 2, 1, 20 * 1152, 1152},
        {"tracker module", TinyModule(3), 0, 2, 3, 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        BrioAudioHandle channel = 0;
        if (c.kind == 0) {
            channel = engine.MusicLoad(true, c.file.data(), 0, c.file.size(), 0, 0);
            ASSERT_NE(channel, 0u) << Engine::Error();
            EXPECT_EQ(static_cast<long>(engine.MusicGetOrders(channel)), c.frames);
            engine.ChannelPlay(channel, false);
            EXPECT_FALSE(Silent(Mix(2048)));
            continue;
        }
        if (c.kind == 1) {
            channel = Channel(c.file);
        } else {
            channel = engine.StreamCreate(true, c.file.data(), 0, c.file.size(), 0);
        }
        ASSERT_NE(channel, 0u) << Engine::Error();
        long frames = static_cast<long>(engine.ChannelGetLength(channel) / (2 * static_cast<unsigned>(c.channels)));
        EXPECT_NEAR(frames, c.frames, c.tolerance);
    }
}

TEST_F(EngineTest, RefusesBadInputWithTheReason)
{
    std::vector<uint8_t> wave = Wave16(2, 44100, IndexedFrames(100, 1));
    std::vector<uint8_t> truncated(wave.begin(), wave.begin() + 30);
    // A data chunk claiming almost 4 GB in a file of a few hundred bytes.
    std::vector<uint8_t> oversized = wave;
    oversized[40] = 0x00;
    oversized[41] = 0x01;
    oversized[42] = 0xFF;
    oversized[43] = 0xFF;
    std::vector<uint8_t> empty = Wave16(1, 11025, {});
    std::vector<uint8_t> silentOgg = OggHeadersOnly(OggSine(1, 22050, 4000, 440));
    static const char text[] = "this is not a sound";
    struct Case
    {
        const char* name;
        std::function<BrioAudioHandle()> load;
        int32_t error;
    };
    const Case cases[] = {
        {"text as a sample", [&] { return engine.SampleLoad(true, text, 0, sizeof text, 1, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"cut WAV", [&] { return engine.SampleLoad(true, truncated.data(), 0, truncated.size(), 1, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"WAV without samples", [&] { return engine.SampleLoad(true, empty.data(), 0, empty.size(), 1, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"WAV chunk past the end", [&] { return engine.SampleLoad(true, oversized.data(), 0, oversized.size(), 1, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"Ogg Vorbis without audio as a sample", [&] { return engine.SampleLoad(true, silentOgg.data(), 0, silentOgg.size(), 1, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"Ogg Vorbis without audio as a stream", [&] { return engine.StreamCreate(true, silentOgg.data(), 0, silentOgg.size(), 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"memory without a length", [&] { return engine.StreamCreate(true, wave.data(), 0, 0, 0); }, BRIO_AUDIO_ERROR_PARAMETER},
        {"WAV as a module", [&] { return engine.MusicLoad(true, wave.data(), 0, wave.size(), 0, 0); }, BRIO_AUDIO_ERROR_FORMAT},
        {"missing file", [&] { return engine.StreamCreate(false, "/nonexistent/music.ogg", 0, 0, 0); }, BRIO_AUDIO_ERROR_FILE},
        {"folder as a file", [&] { return engine.StreamCreate(false, "/", 0, 0, 0); }, BRIO_AUDIO_ERROR_FILE},
        {"endless device as a file", [&] { return engine.SampleLoad(false, "/dev/zero", 0, 0, 1, 0); }, BRIO_AUDIO_ERROR_FILE},
        {"no playbacks", [&] { return engine.SampleLoad(true, wave.data(), 0, wave.size(), 0, 0); }, BRIO_AUDIO_ERROR_PARAMETER},
        {"bad handle", [&] { return static_cast<BrioAudioHandle>(engine.ChannelPlay(12345, false)); }, BRIO_AUDIO_ERROR_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.load(), 0u);
        EXPECT_EQ(Engine::Error(), c.error);
    }

    Engine idle;
    EXPECT_EQ(idle.SampleLoad(true, wave.data(), 0, wave.size(), 1, 0), 0u);
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_NOT_INIT);
}

TEST(Decoders, MessagesNameTheFaultInPlainText)
{
    // A chunk id of a high byte, a NUL and a line break, claiming more than the file holds.
    std::vector<uint8_t> wave = Wave16(1, 8000, std::vector<int16_t>(8, 1));
    const uint8_t odd[] = {0xC3, 0x00, 'a', '\n', 0xFF, 0xFF, 0, 0};
    wave.insert(wave.end(), odd, odd + sizeof odd);
    std::vector<uint8_t> silentOgg = OggHeadersOnly(OggSine(2, 44100, 4000, 440));
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>* file;
        const char* message;
    };
    const Case cases[] = {
        {"odd chunk id", &wave, "WAV chunk '\\xC3\\x00a\\x0A' runs past the end of the file"},
        {"Ogg Vorbis without audio", &silentOgg, "Ogg Vorbis file holds no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::Pcm pcm;
        std::string error;
        EXPECT_FALSE(platform::audio::DecodeWhole(c.file->data(), c.file->size(), &pcm, &error));
        EXPECT_EQ(error, c.message);
        std::shared_ptr<const platform::audio::Pcm> whole;
        EXPECT_EQ(platform::audio::OpenStream(c.file->data(), c.file->size(), &whole, &error), nullptr);
        EXPECT_EQ(whole, nullptr);
        EXPECT_EQ(error, c.message);
    }
}

// A sound decoded whole lasts at most ten minutes; the length comes from the file
// before anything is decoded (a granule, a frame scan, a data chunk), so a long
// sound costs neither the memory nor the time of its samples.
TEST_F(EngineTest, SoundsHeldWholeAreBoundedByTheLengthTheFileGives)
{
    // Eight frames a second: 6000 bytes last twelve and a half minutes.
    std::vector<uint8_t> slowWave = WaveFile(1, 8, 8, std::vector<uint8_t>(6000, 0x90));
    std::vector<uint8_t> longOgg = OggSine(1, 8000, 8000 * 660, 0); // eleven minutes of silence, 46 KB
    std::vector<uint8_t> longMp3 = SilentMp3(11 * 60 * 44100 / 1152); // eleven minutes
    struct Case
    {
        const char* name;
        const std::vector<uint8_t>* file;
        const char* message;
    };
    const Case cases[] = {
        {"WAV by its data chunk", &slowWave, "WAV sound lasts 12 min 30 s, longer than the 10 minutes a sound decoded whole may last"},
        {"Ogg Vorbis by its last granule", &longOgg, "Ogg Vorbis sound lasts 11 min 0 s, longer than the 10 minutes a sound decoded whole may last"},
        {"MP3 by its frames", &longMp3, "MP3 sound lasts 10 min 59 s, longer than the 10 minutes a sound decoded whole may last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::Pcm pcm;
        std::string error;
        EXPECT_FALSE(platform::audio::DecodeWhole(c.file->data(), c.file->size(), &pcm, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(pcm.samples.capacity(), 0u);
        EXPECT_EQ(engine.SampleLoad(true, c.file->data(), 0, c.file->size(), 1, 0), 0u);
        EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_FORMAT);
    }
    // The same files play as streams: a stream holds a few thousand frames at a time.
    BrioAudioHandle stream = engine.StreamCreate(true, slowWave.data(), 0, slowWave.size(), 0);
    ASSERT_NE(stream, 0u) << Engine::Error();
    EXPECT_EQ(engine.ChannelGetLength(stream), 6000u * 2);
    EXPECT_NE(engine.StreamCreate(true, longMp3.data(), 0, longMp3.size(), 0), 0u);

    // The memory bound counts the rate: ten minutes at 48 kHz stereo, less time above.
    EXPECT_EQ(platform::audio::MaxWholeFrames(44100, 2), 600u * 44100);
    EXPECT_EQ(platform::audio::MaxWholeFrames(96000, 2), 600u * 48000);
    EXPECT_EQ(platform::audio::MaxWholeFrames(96000, 1), 600u * 96000);
}

// A WAV stream (the music) is read from its data chunk as it plays, sample for
// sample what the whole decoder makes of it.
TEST(Decoders, WaveStreamsReadInPlaceWhatTheWholeDecoderGives)
{
    std::vector<uint8_t> bytes24, float32, bytes32;
    for (int i = 0; i < 900; ++i) {
        int32_t v = (i * 7919) % 65536 - 32768;
        bytes24.insert(bytes24.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
        bytes32.insert(bytes32.end(), {static_cast<uint8_t>(i), 0x55, static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
        float f = static_cast<float>(v) / 30000.0f; // past full scale at both ends
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        float32.insert(float32.end(), b, b + 4);
    }
    std::vector<uint8_t> eight(777);
    for (size_t i = 0; i < eight.size(); ++i)
        eight[i] = static_cast<uint8_t>(i * 37);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        bool exact;
    };
    const Case cases[] = {
        {"16-bit stereo", Wave16(2, 44100, IndexedFrames(5000, 1)), true},
        {"8-bit mono", WaveFile(1, 22050, 8, eight), false},
        {"24-bit stereo", WaveFile(2, 48000, 24, bytes24), false},
        {"32-bit mono", WaveFile(1, 32000, 32, bytes32), false},
        {"float stereo", WaveFile(2, 44100, 32, float32, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::Pcm whole;
        std::string error;
        ASSERT_TRUE(platform::audio::DecodeWhole(c.file.data(), c.file.size(), &whole, &error)) << error;
        std::shared_ptr<const platform::audio::Pcm> held;
        std::unique_ptr<platform::audio::Source> stream = platform::audio::OpenStream(c.file.data(), c.file.size(), &held, &error);
        ASSERT_NE(stream, nullptr) << error;
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(stream->Channels(), whole.channels);
        EXPECT_EQ(stream->Rate(), whole.rate);
        EXPECT_EQ(stream->Length(), whole.Frames());
        std::vector<int16_t> read(whole.samples.size() + 64);
        size_t frames = 0, got;
        while ((got = stream->Read(read.data() + frames * static_cast<size_t>(whole.channels), 100)) > 0)
            frames += got;
        read.resize(frames * static_cast<size_t>(whole.channels));
        ASSERT_EQ(read.size(), whole.samples.size());
        // Exact for 16 bits; others round through float, where the last bit may differ.
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_NEAR(read[i], whole.samples[i], c.exact ? 0 : 1) << "sample " << i;
        ASSERT_TRUE(stream->Seek(3));
        int16_t first[2];
        ASSERT_EQ(stream->Read(first, 1), 1u);
        EXPECT_EQ(first[0], read[3 * static_cast<size_t>(whole.channels)]);
    }
}

// The parts of a chained file play in turn while they share the first part's rate and
// channels; the sound ends, with a message, where a part of another shape begins.
TEST_F(EngineTest, ChainedOggEndsWhereAPartOfAnotherShapeBegins)
{
    auto chain = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<uint8_t> first = OggSine(2, 44100, 20000, 440, 1);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        size_t frames;
        const char* notice;
    };
    const Case cases[] = {
        {"same shape", chain(first, OggSine(2, 44100, 10000, 660, 2)), 30000, ""},
        {"half the rate", chain(first, OggSine(2, 22050, 10000, 660, 2)), 20000,
            "chained Ogg Vorbis file: part 2 (22050 Hz stereo) differs from the first (44100 Hz stereo); the sound ends where it begins"},
        {"mono", chain(first, OggSine(1, 44100, 10000, 660, 2)), 20000,
            "chained Ogg Vorbis file: part 2 (44100 Hz mono) differs from the first (44100 Hz stereo); the sound ends where it begins"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::Pcm whole;
        std::string error, notice;
        ASSERT_TRUE(platform::audio::DecodeWhole(c.file.data(), c.file.size(), &whole, &error, &notice)) << error;
        EXPECT_EQ(whole.Frames(), c.frames);
        EXPECT_EQ(whole.rate, 44100);
        EXPECT_EQ(notice, c.notice);

        std::vector<std::string> logged;
        platform::DebugSink previous = platform::SetDebugSink([&](const std::string& line) { logged.push_back(line); });
        BrioAudioHandle stream = engine.StreamCreate(true, c.file.data(), 0, c.file.size(), 0);
        platform::SetDebugSink(previous);
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(engine.ChannelGetLength(stream), c.frames * 4);
        EXPECT_EQ(logged, *c.notice ? std::vector<std::string>{std::string("audio: ") + c.notice + "\n"} : std::vector<std::string>{});
        ASSERT_TRUE(engine.ChannelPlay(stream, false));
        std::vector<int16_t> out = Mix(c.frames + 2048);
        for (size_t i = 0; i < c.frames * 2; ++i)
            ASSERT_EQ(out[i], whole.samples[i]) << "sample " << i;
        EXPECT_TRUE(Silent(std::vector<int16_t>(out.begin() + static_cast<long>(c.frames) * 2, out.end())));
    }
}

// Frequency from the rising zero crossings and level as RMS, over interleaved samples
// of one channel.
void Measure(const std::vector<int16_t>& samples, size_t channels, size_t channel, int rate, double* hz, double* rms)
{
    size_t frames = samples.size() / channels;
    size_t first = 0, last = 0, crossings = 0;
    double sum = 0;
    for (size_t i = 1; i < frames; ++i) {
        int16_t a = samples[(i - 1) * channels + channel], b = samples[i * channels + channel];
        sum += static_cast<double>(b) * b;
        if (a < 0 && b >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    *hz = crossings > 1 ? static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first) : 0;
    *rms = std::sqrt(sum / static_cast<double>(frames));
}

TEST_F(EngineTest, Mp3ToneDecodesToItsFrequencyAndLevel)
{
    struct Case
    {
        int channels, rate;
        double hz, level;
    };
    const Case cases[] = {{1, 44100, 440, 0.5}, {2, 44100, 1000, 0.25}, {2, 22050, 300, 0.7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.rate << " Hz, " << c.hz << " Hz tone");
        const size_t frames = static_cast<size_t>(c.rate); // one second
        std::vector<uint8_t> file = Mp3Sine(c.channels, c.rate, frames, c.hz, c.level);
        ASSERT_FALSE(file.empty());
        // The encoder writes a tone 5% below its input level; its own decoder reads the same.
        const double rms = 0.95 * 32767 * c.level / std::sqrt(2.0);

        platform::audio::Pcm pcm;
        std::string error;
        ASSERT_TRUE(platform::audio::DecodeWhole(file.data(), file.size(), &pcm, &error)) << error;
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.channels, c.channels);
        EXPECT_NEAR(static_cast<double>(pcm.Frames()), static_cast<double>(frames), 2500); // encoder delay and padding
        // The middle half, clear of the encoder's start and end.
        size_t from = pcm.Frames() / 4 * static_cast<size_t>(c.channels);
        std::vector<int16_t> middle(pcm.samples.begin() + static_cast<long>(from), pcm.samples.begin() + static_cast<long>(3 * from));
        for (int channel = 0; channel < c.channels; ++channel) {
            double hz = 0, level = 0;
            Measure(middle, static_cast<size_t>(c.channels), static_cast<size_t>(channel), c.rate, &hz, &level);
            EXPECT_NEAR(hz, c.hz, c.hz * 0.005);
            EXPECT_NEAR(level, rms, rms * 0.02);
        }

        // Played as a stream, at the output's rate.
        BrioAudioHandle stream = engine.StreamCreate(true, file.data(), 0, file.size(), 0);
        ASSERT_NE(stream, 0u) << Engine::Error();
        ASSERT_TRUE(engine.ChannelPlay(stream, false));
        Mix(11025);
        std::vector<int16_t> out = Mix(22050);
        double hz = 0, level = 0;
        Measure(out, 2, 1, 44100, &hz, &level);
        EXPECT_NEAR(hz, c.hz, c.hz * 0.005);
        EXPECT_NEAR(level, rms, rms * 0.02);
        engine.StreamFree(stream);
    }
}

TEST_F(EngineTest, PlaysExactFramesAndKeepsThePositionOverAPause)
{
    BrioAudioHandle channel = Channel(Wave16(2, 44100, IndexedFrames(5000, 1)));
    EXPECT_TRUE(Silent(Mix(100))); // loaded, not started
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    ExpectFrames(Mix(1000), 0);

    ASSERT_TRUE(engine.ChannelPause(channel));
    EXPECT_EQ(engine.ChannelIsActive(channel), BRIO_AUDIO_PAUSED);
    EXPECT_TRUE(Silent(Mix(500)));
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    ExpectFrames(Mix(1000), 1000);
    EXPECT_EQ(engine.ChannelGetPosition(channel), 2000u * 4);

    // Stop rewinds; a position set before playing is where it starts.
    ASSERT_TRUE(engine.ChannelStop(channel));
    EXPECT_EQ(engine.ChannelGetPosition(channel), 0u);
    ASSERT_TRUE(engine.ChannelSetPosition(channel, 4000 * 4));
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    std::vector<int16_t> tail = Mix(1500);
    ExpectFrames(std::vector<int16_t>(tail.begin(), tail.begin() + 2000), 4000);
    EXPECT_TRUE(Silent(std::vector<int16_t>(tail.begin() + 2000, tail.end())));
    EXPECT_EQ(engine.ChannelIsActive(channel), BRIO_AUDIO_STOPPED);
    EXPECT_FALSE(engine.ChannelSetPosition(channel, 5001 * 4));
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_POSITION);
}

struct SyncCounter
{
    int end = 0, once = 0, position = 0;
    uint32_t lastData = 0;
};

void CountEnd(BrioAudioHandle, BrioAudioHandle, uint32_t, void* user) { ++static_cast<SyncCounter*>(user)->end; }
void CountOnce(BrioAudioHandle, BrioAudioHandle, uint32_t, void* user) { ++static_cast<SyncCounter*>(user)->once; }
void CountPosition(BrioAudioHandle, BrioAudioHandle, uint32_t data, void* user)
{
    auto* counter = static_cast<SyncCounter*>(user);
    ++counter->position;
    counter->lastData = data;
}

TEST_F(EngineTest, LoopsWithoutAGapAndFiresItsSyncs)
{
    BrioAudioHandle channel = Channel(Wave16(2, 44100, IndexedFrames(1000, 1)), BRIO_AUDIO_LOOP);
    SyncCounter counter;
    ASSERT_NE(engine.ChannelSetSync(channel, BRIO_AUDIO_SYNC_END, 0, CountEnd, &counter), 0u);
    ASSERT_NE(engine.ChannelSetSync(channel, BRIO_AUDIO_SYNC_END | BRIO_AUDIO_SYNC_ONCE, 0, CountOnce, &counter), 0u);
    BrioAudioHandle sync = engine.ChannelSetSync(channel, BRIO_AUDIO_SYNC_POSITION, 500 * 4, CountPosition, &counter);
    ASSERT_NE(sync, 0u);
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    std::vector<int16_t> out;
    for (int block = 0; block < 7; ++block) {
        std::vector<int16_t> part = Mix(500);
        out.insert(out.end(), part.begin(), part.end());
    }
    ExpectFrames(out, 0, 1, 1000);
    EXPECT_EQ(counter.end, 3);
    EXPECT_EQ(counter.once, 1);
    EXPECT_EQ(counter.position, 3); // at frames 500, 1500 and 2500
    EXPECT_EQ(counter.lastData, 500u * 4);

    ASSERT_TRUE(engine.ChannelRemoveSync(channel, sync));
    ASSERT_TRUE(engine.ChannelSetFlags(channel, 0)); // the loop ends with this pass
    Mix(2000);
    EXPECT_EQ(counter.position, 3);
    EXPECT_EQ(engine.ChannelIsActive(channel), BRIO_AUDIO_STOPPED);
}

TEST_F(EngineTest, AppliesVolumePanSlidesAndReportsLevels)
{
    std::vector<int16_t> level(2000 * 2, 10000);
    BrioAudioHandle channel = Channel(Wave16(2, 44100, level), BRIO_AUDIO_LOOP);
    ASSERT_TRUE(engine.ChannelSetAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 50, -100));
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    std::vector<int16_t> out = Mix(256);
    EXPECT_EQ(out[0], 5000);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(engine.ChannelGetLevel(channel), 5000u);

    // A change while playing is spread over the next block, then holds.
    ASSERT_TRUE(engine.ChannelSetAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 100, 0));
    out = Mix(256);
    EXPECT_NEAR(out[0], 5000, 50);
    EXPECT_NEAR(out[1], 40, 50);
    EXPECT_EQ(out[2 * 255], 10000);
    out = Mix(16);
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 10000);

    ASSERT_TRUE(engine.ChannelSlideAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 0, BRIO_AUDIO_KEEP_PAN, 100));
    EXPECT_EQ(engine.ChannelIsSliding(channel), BRIO_AUDIO_SLIDING_VOLUME);
    int previous = 10000;
    for (int block = 0; block < 10; ++block) { // 100 ms in blocks of 10 ms
        out = Mix(441);
        EXPECT_LE(out.back(), previous);
        previous = out.back();
    }
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(engine.ChannelIsSliding(channel), 0u);
    uint32_t volume = 1;
    ASSERT_TRUE(engine.ChannelGetAttributes(channel, nullptr, &volume, nullptr));
    EXPECT_EQ(volume, 0u);

    ASSERT_TRUE(engine.SetConfig(BRIO_AUDIO_CONFIG_SAMPLE_VOLUME, 25));
    ASSERT_TRUE(engine.ChannelSetAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 100, BRIO_AUDIO_KEEP_PAN));
    Mix(256);
    EXPECT_EQ(Mix(16)[0], 2500);
}

TEST_F(EngineTest, ResamplesToTheOutputRate)
{
    std::vector<int16_t> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 10);
    BrioAudioHandle channel = Channel(Wave16(1, 22050, ramp));
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    std::vector<int16_t> out = Mix(2100);
    for (size_t j = 0; j < 1998; ++j) {
        ASSERT_NEAR(out[2 * j], j * 5, 1) << j; // halfway frames are interpolated
        ASSERT_EQ(out[2 * j], out[2 * j + 1]);  // mono goes to both sides
    }
    EXPECT_EQ(engine.ChannelIsActive(channel), BRIO_AUDIO_STOPPED);

    // At twice its rate it plays frame for frame.
    ASSERT_TRUE(engine.ChannelSetAttributes(channel, 44100, BRIO_AUDIO_KEEP_VOLUME, BRIO_AUDIO_KEEP_PAN));
    ASSERT_TRUE(engine.ChannelPlay(channel, true));
    out = Mix(1000);
    for (size_t j = 0; j < 1000; ++j)
        ASSERT_EQ(out[2 * j], static_cast<int16_t>(j * 10));
}

TEST_F(EngineTest, FrequencySlideChangesTheRateWhilePlaying)
{
    // A rising ramp, one step per source frame: the output's step per frame is the
    // rate played, as a share of the output's.
    std::vector<int16_t> ramp(20000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i);
    BrioAudioHandle channel = Channel(Wave16(1, 11025, ramp));
    ASSERT_TRUE(engine.ChannelSlideAttributes(channel, 44100, BRIO_AUDIO_KEEP_VOLUME, BRIO_AUDIO_KEEP_PAN, 100));
    ASSERT_TRUE(engine.ChannelPlay(channel, false));
    std::vector<double> steps;
    int previous = 0;
    for (int block = 0; block < 12; ++block) { // 10 ms each: the slide takes the first ten
        std::vector<int16_t> out = Mix(441);
        for (size_t i = 0; i < 441; ++i)
            ASSERT_GE(out[2 * i], i == 0 ? previous : out[2 * i - 2]) << "block " << block << ", frame " << i;
        steps.push_back((out[2 * 440] - out[0]) / 440.0);
        previous = out[2 * 440];
    }
    EXPECT_NEAR(steps[0], 14332.5 / 44100, 0.01); // a tenth of the way at the end of the first block
    for (size_t i = 1; i < 10; ++i)
        EXPECT_GT(steps[i], steps[i - 1]);
    EXPECT_EQ(steps[11], 1.0); // frame for frame once it has arrived
    EXPECT_EQ(engine.ChannelIsSliding(channel), 0u);
    uint32_t frequency = 0;
    ASSERT_TRUE(engine.ChannelGetAttributes(channel, &frequency, nullptr, nullptr));
    EXPECT_EQ(frequency, 44100u);
}

TEST_F(EngineTest, StreamPlaysWhatItDecodesAndLoops)
{
    std::vector<uint8_t> ogg = OggSine(2, 44100, 20000, 440);
    platform::audio::Pcm whole;
    std::string error;
    ASSERT_TRUE(platform::audio::DecodeWhole(ogg.data(), ogg.size(), &whole, &error)) << error;
    ASSERT_EQ(whole.Frames(), 20000u);

    BrioAudioHandle stream = engine.StreamCreate(true, ogg.data(), 0, ogg.size(), BRIO_AUDIO_LOOP);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine.ChannelPreBuf(stream));
    ASSERT_TRUE(engine.ChannelPlay(stream, false));
    std::vector<int16_t> out;
    while (out.size() < 25000 * 2) {
        std::vector<int16_t> part = Mix(1024);
        out.insert(out.end(), part.begin(), part.end());
    }
    for (size_t i = 0; i < 25000 * 2; ++i)
        ASSERT_EQ(out[i], whole.samples[i % whole.samples.size()]) << "sample " << i;

    uint8_t recent[400];
    EXPECT_EQ(engine.ChannelGetData(stream, recent, sizeof recent), sizeof recent);
    ASSERT_TRUE(engine.ChannelSetFlags(stream, 0));
    Mix(20000);
    EXPECT_EQ(engine.ChannelIsActive(stream), BRIO_AUDIO_STOPPED);
    ASSERT_TRUE(engine.StreamFree(stream));
    EXPECT_EQ(engine.ChannelGetLength(stream), ~uint64_t(0));
}

TEST_F(EngineTest, ModuleEndsOrLoopsAndTakesOrderPositions)
{
    std::vector<uint8_t> file = TinyModule(2); // about 80 ms
    BrioAudioHandle once = engine.MusicLoad(true, file.data(), 0, file.size(), 0, 0);
    BrioAudioHandle looped = engine.MusicLoad(true, file.data(), 0, file.size(), BRIO_AUDIO_LOOP, 0);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    ASSERT_TRUE(engine.ChannelPlay(once, false));
    ASSERT_TRUE(engine.ChannelPlay(looped, false));
    EXPECT_FALSE(Silent(Mix(1024)));
    Mix(44100);
    EXPECT_EQ(engine.ChannelIsActive(once), BRIO_AUDIO_STOPPED);
    EXPECT_EQ(engine.ChannelIsActive(looped), BRIO_AUDIO_PLAYING);
    EXPECT_FALSE(Silent(Mix(1024)));

    ASSERT_TRUE(engine.ChannelSetPosition(once, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(0x80000001u)))));
    EXPECT_EQ(engine.MusicGetOrderPosition(once) & 0xFFFF, 1u);
    EXPECT_FALSE(engine.ChannelSetPosition(once, BRIO_AUDIO_ORDER_POSITION | 7));
    EXPECT_EQ(engine.MusicSetAttribute(once, BRIO_AUDIO_MUSIC_AMPLIFY, 80), 80u);
    EXPECT_EQ(engine.MusicGetAttribute(once, BRIO_AUDIO_MUSIC_AMPLIFY), 80u);
    EXPECT_EQ(engine.MusicSetAttribute(engine.StreamCreate(false, "/nonexistent", 0, 0, 0), BRIO_AUDIO_MUSIC_AMPLIFY, 50), 0xFFFFFFFFu);
}

TEST_F(EngineTest, SampleChannelsAreLimitedAndFreedWithTheSample)
{
    std::vector<uint8_t> file = Wave16(2, 44100, IndexedFrames(100, 1));
    BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 2, 0);
    ASSERT_NE(sample, 0u);
    BrioAudioHandle first = engine.SampleGetChannel(sample, true);
    BrioAudioHandle second = engine.SampleGetChannel(sample, true);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(engine.SampleGetChannel(sample, true), 0u);
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_NO_CHANNEL);

    BrioAudioHandle third = engine.SampleGetChannel(sample, false); // takes the oldest over
    ASSERT_NE(third, 0u);
    EXPECT_FALSE(engine.ChannelPlay(first, false));
    EXPECT_TRUE(engine.ChannelPlay(second, false));
    ASSERT_TRUE(engine.SampleStop(sample));
    EXPECT_EQ(engine.ChannelIsActive(second), BRIO_AUDIO_STOPPED);

    ASSERT_TRUE(engine.SampleFree(sample));
    EXPECT_FALSE(engine.ChannelPlay(second, false));
    EXPECT_FALSE(engine.ChannelPlay(third, false));
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_HANDLE);
}

// Started in one call, a sample's channel sounds as one taken, set up and played in turns,
// and is taken from the sample by the same rule.
TEST_F(EngineTest, ASampleStartedInOneCallPlaysAsOneStartedInTurns)
{
    std::vector<uint8_t> file = Wave16(2, 44100, IndexedFrames(300, 1));
    const auto played = [&](bool inOneCall, uint32_t flags) {
        BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 1, 0);
        EXPECT_NE(sample, 0u);
        BrioAudioHandle channel = 0;
        if (inOneCall) {
            channel = engine.SampleStart(sample, 40, flags);
        } else {
            channel = engine.SampleGetChannel(sample, false);
            engine.ChannelSetAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 40, BRIO_AUDIO_KEEP_PAN);
            engine.ChannelSetFlags(channel, flags);
            engine.ChannelPlay(channel, true);
        }
        EXPECT_NE(channel, 0u);
        EXPECT_EQ(engine.ChannelIsActive(channel), BRIO_AUDIO_PLAYING);
        uint32_t volume = 0;
        engine.ChannelGetAttributes(channel, nullptr, &volume, nullptr);
        EXPECT_EQ(volume, 40u);
        std::vector<int16_t> out = Mix(500);
        engine.SampleFree(sample);
        return out;
    };
    for (uint32_t flags : {0u, static_cast<uint32_t>(BRIO_AUDIO_LOOP)}) {
        SCOPED_TRACE(flags);
        const std::vector<int16_t> inTurns = played(false, flags);
        EXPECT_FALSE(Silent(inTurns));
        EXPECT_EQ(played(true, flags), inTurns);
    }

    BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 1, 0);
    BrioAudioHandle first = engine.SampleStart(sample, 100, 0);
    BrioAudioHandle second = engine.SampleStart(sample, 100, 0); // takes the only channel over
    ASSERT_NE(second, 0u);
    EXPECT_FALSE(engine.ChannelPlay(first, false));
    EXPECT_EQ(engine.SampleStart(sample, -2, 0), 0u);
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_PARAMETER);
    EXPECT_EQ(engine.ChannelIsActive(second), BRIO_AUDIO_PLAYING) << "a refused start leaves the channel alone";
    EXPECT_EQ(engine.SampleStart(second, 50, 0), 0u) << "a channel is not a sample";
    EXPECT_EQ(Engine::Error(), BRIO_AUDIO_ERROR_HANDLE);
}

// A channel taken over from a sample's busiest keeps nothing of its last play: not its
// position, pan, slides, pause nor its syncs.
TEST_F(EngineTest, ATakenOverChannelStartsAsANewOne)
{
    std::vector<uint8_t> file = Wave16(2, 44100, IndexedFrames(300, 1));
    BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 1, 0);
    ASSERT_NE(sample, 0u);
    ASSERT_NE(engine.SampleStart(sample, 70, 0), 0u);
    const std::vector<int16_t> fresh = Mix(500);

    static int syncs = 0;
    const BrioAudioHandle used = engine.SampleStart(sample, 100, BRIO_AUDIO_LOOP);
    engine.ChannelSetAttributes(used, 22050, BRIO_AUDIO_KEEP_VOLUME, -100);
    engine.ChannelSlideAttributes(used, BRIO_AUDIO_KEEP_FREQUENCY, 0, 100, 1000);
    engine.ChannelSetPosition(used, 120 * 4);
    engine.ChannelSetSync(used, BRIO_AUDIO_SYNC_END, 0, [](BrioAudioHandle, BrioAudioHandle, uint32_t, void*) { ++syncs; }, nullptr);
    Mix(50);
    engine.ChannelPause(used);
    const BrioAudioHandle taken = engine.SampleStart(sample, 70, 0);
    ASSERT_NE(taken, 0u);
    EXPECT_EQ(Mix(500), fresh);
    EXPECT_EQ(syncs, 0);
    engine.SampleFree(sample);
}

} // namespace
