// Mixing one second of 32 playing channels to 44.1 kHz stereo, in the output's
// blocks of 1024 frames, from sources at the output's rate and at 11.025, 22.05 and
// 48 kHz (resampled), beside the plain loop a programmer would write to sum 32
// decoded buffers already at the output's rate (32-bit sums, clamped to 16 bits).
#include "platform/audio/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kChannels = 32;
constexpr size_t kRate = 44100;
constexpr size_t kBlock = 1024;

std::vector<int16_t> Noise(size_t frames, int channels, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> value(-3000, 3000);
    std::vector<int16_t> s(frames * static_cast<size_t>(channels));
    for (int16_t& v : s)
        v = static_cast<int16_t>(value(rng));
    return s;
}

std::vector<uint8_t> Wave(int channels, int rate, const std::vector<int16_t>& samples)
{
    auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [](std::vector<uint8_t>& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    put32(b, static_cast<uint32_t>(36 + samples.size() * 2));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * 2));
    put16(b, static_cast<uint16_t>(channels * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, static_cast<uint32_t>(samples.size() * 2));
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    b.insert(b.end(), bytes, bytes + samples.size() * 2);
    return b;
}

void Mixer(benchmark::State& state, int sourceRate, int channels)
{
    platform::audio::Engine engine;
    engine.Init(0, kRate);
    for (int c = 0; c < kChannels; ++c) {
        size_t frames = static_cast<size_t>(sourceRate);
        std::vector<uint8_t> file = Wave(channels, sourceRate, Noise(frames, channels, static_cast<unsigned>(c)));
        BrioAudioHandle sample = engine.SampleLoad(true, file.data(), 0, file.size(), 1, BRIO_AUDIO_LOOP);
        BrioAudioHandle channel = engine.SampleGetChannel(sample, false);
        engine.ChannelSetAttributes(channel, BRIO_AUDIO_KEEP_FREQUENCY, 40 + c, c * 6 - 96);
        engine.ChannelPlay(channel, false);
    }
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < kRate; done += kBlock) {
            size_t n = std::min(kBlock, kRate - done);
            engine.Mix(out.data(), n);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRate));
}

void BM_Mixer32Channels(benchmark::State& state) { Mixer(state, 44100, 2); }
void BM_Mixer32ChannelsResampled11k(benchmark::State& state) { Mixer(state, 11025, 2); }
void BM_Mixer32ChannelsResampled22k(benchmark::State& state) { Mixer(state, 22050, 2); }
void BM_Mixer32ChannelsResampled48k(benchmark::State& state) { Mixer(state, 48000, 2); }
// The demo's sound effects: mono at 22.05 kHz.
void BM_Mixer32ChannelsResampled22kMono(benchmark::State& state) { Mixer(state, 22050, 1); }

void BM_PlainSum32Channels(benchmark::State& state)
{
    std::vector<std::vector<int16_t>> sources;
    for (int c = 0; c < kChannels; ++c)
        sources.push_back(Noise(kRate, 2, static_cast<unsigned>(c)));
    std::vector<int32_t> sum(kBlock * 2);
    std::vector<int16_t> out(kBlock * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < kRate; done += kBlock) {
            size_t n = std::min(kBlock, kRate - done);
            std::fill(sum.begin(), sum.begin() + static_cast<long>(n * 2), 0);
            for (const auto& source : sources) {
                const int16_t* s = source.data() + done * 2;
                for (size_t i = 0; i < n * 2; ++i)
                    sum[i] += s[i];
            }
            for (size_t i = 0; i < n * 2; ++i)
                out[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRate));
}

} // namespace

// On a shared machine the fastest repetition is the least disturbed one.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_PlainSum32Channels)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Mixer32Channels)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Mixer32ChannelsResampled11k)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Mixer32ChannelsResampled22k)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Mixer32ChannelsResampled48k)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Mixer32ChannelsResampled22kMono)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
