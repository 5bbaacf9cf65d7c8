// The mixer's resampler against the plain frame-by-frame loop it replaced, on seeded
// random sounds, for the source rates the game meets, volumes, pans and gain ramps.
#include "platform/audio/MixKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace platform::audio;

namespace {

// The plain loop: one output frame at a time, the same arithmetic.
template <int C, bool Ramp>
void ReferenceResampled(int32_t* mix, const int16_t* src, size_t last, uint64_t pos, uint64_t step, size_t n, float gl, float gr,
    float dl, float dr)
{
    int32_t fixedLeft = static_cast<int32_t>(gl + 0.5f), fixedRight = static_cast<int32_t>(gr + 0.5f);
    for (size_t i = 0; i < n; ++i) {
        size_t k = static_cast<size_t>(pos >> 32);
        size_t k1 = std::min(k + 1, last);
        int32_t f = static_cast<int32_t>(static_cast<uint32_t>(pos) >> 17);
        int32_t a = src[k * C], b = src[k1 * C];
        int32_t l = a + (((b - a) * f) >> 15);
        int32_t r = l;
        if (C == 2) {
            int32_t c = src[k * C + 1], d = src[k1 * C + 1];
            r = c + (((d - c) * f) >> 15);
        }
        if (Ramp) {
            float t = static_cast<float>(i);
            fixedLeft = static_cast<int32_t>(gl + dl * t + 0.5f);
            fixedRight = static_cast<int32_t>(gr + dr * t + 0.5f);
        }
        mix[2 * i] += (l * fixedLeft) >> kGainBits;
        mix[2 * i + 1] += (r * fixedRight) >> kGainBits;
        pos += step;
    }
}

void Reference(int32_t* mix, const int16_t* src, int channels, size_t last, uint64_t pos, uint64_t step, size_t n, float gl, float gr,
    float dl, float dr, bool ramp)
{
    if (channels == 2)
        ramp ? ReferenceResampled<2, true>(mix, src, last, pos, step, n, gl, gr, dl, dr)
             : ReferenceResampled<2, false>(mix, src, last, pos, step, n, gl, gr, dl, dr);
    else
        ramp ? ReferenceResampled<1, true>(mix, src, last, pos, step, n, gl, gr, dl, dr)
             : ReferenceResampled<1, false>(mix, src, last, pos, step, n, gl, gr, dl, dr);
}

// Gains as the mixer derives them from a volume (0 to 1) and a pan (-1 to 1).
void GainsOf(double volume, double pan, float* left, float* right)
{
    const double unit = 1 << kGainBits;
    *left = static_cast<float>(unit * volume * (pan > 0 ? 1.0 - pan : 1.0));
    *right = static_cast<float>(unit * volume * (pan < 0 ? 1.0 + pan : 1.0));
}

TEST(MixKernels, ResampledOutputMatchesTheFrameByFrameLoop)
{
    struct Rate
    {
        double hz;
        bool anyFraction; // start between frames, as after a slide or a position change
    };
    // 30011 Hz stands for a rate part-way through a slide.
    const Rate rates[] = {{11025, false}, {11025, true}, {22050, false}, {22050, true}, {44100, true}, {48000, false}, {48000, true}, {30011, true}};
    struct Level
    {
        double volume, pan;
    };
    const Level levels[] = {{1.0, 0.0}, {0.5, -1.0}, {0.73, 0.4}, {0.05, -0.25}, {0.0, 0.0}};

    std::mt19937 rng(20260101);
    int worst = 0;
    for (const Rate& rate : rates) {
        const uint64_t step = static_cast<uint64_t>(std::llround(rate.hz / 44100.0 * 4294967296.0));
        for (int channels : {1, 2}) {
            for (size_t l = 0; l < std::size(levels); ++l) {
                for (bool ramp : {false, true}) {
                    SCOPED_TRACE(testing::Message() << rate.hz << " Hz, " << channels << " channels, volume " << levels[l].volume
                                                    << ", pan " << levels[l].pan << (ramp ? ", ramp" : ""));
                    for (int trial = 0; trial < 12; ++trial) {
                        // The whole range of sample values, in a buffer of exactly the
                        // sound's size, so that a read past its end is seen.
                        size_t frames = 40 + rng() % 3000;
                        std::vector<int16_t> src(frames * static_cast<size_t>(channels));
                        for (int16_t& s : src)
                            s = static_cast<int16_t>(rng());
                        const size_t last = frames - 1;
                        uint64_t pos = (static_cast<uint64_t>(rng() % (frames / 2)) << 32) | (rate.anyFraction ? rng() : 0);
                        // As the mixer does: either the sound ends here and the last frame
                        // may be played, or more data follows and it waits for its successor.
                        bool ends = trial % 2 == 0;
                        uint64_t usable = ends ? frames : last;
                        uint64_t span = (usable << 32) - pos;
                        size_t most = static_cast<size_t>((span + step - 1) / step);
                        size_t n = trial % 3 == 0 ? most : std::min<size_t>(most, 1 + rng() % 1100);

                        float gl, gr, gl1, gr1;
                        GainsOf(levels[l].volume, levels[l].pan, &gl, &gr);
                        GainsOf(levels[(l + 1) % std::size(levels)].volume, levels[(l + 1) % std::size(levels)].pan, &gl1, &gr1);
                        float dl = ramp ? (gl1 - gl) / static_cast<float>(n) : 0.0f;
                        float dr = ramp ? (gr1 - gr) / static_cast<float>(n) : 0.0f;
                        if (ramp) {
                            gl += dl;
                            gr += dr;
                        }

                        std::vector<int32_t> mix(n * 2), expected;
                        for (int32_t& m : mix)
                            m = static_cast<int32_t>(rng() % 20001) - 10000; // other channels already mixed
                        expected = mix;
                        Reference(expected.data(), src.data(), channels, last, pos, step, n, gl, gr, dl, dr, ramp);
                        AddResampled(mix.data(), src.data(), channels, last, pos, step, n, gl, gr, dl, dr, ramp);
                        for (size_t i = 0; i < mix.size(); ++i) {
                            int difference = std::abs(mix[i] - expected[i]);
                            worst = std::max(worst, difference);
                            ASSERT_LE(difference, 1) << "sample " << i << " of " << n << " frames from position " << (pos >> 32)
                                                     << " + " << static_cast<uint32_t>(pos) << ", trial " << trial;
                        }
                    }
                }
            }
        }
    }
    RecordProperty("largest difference", worst);
}

} // namespace
