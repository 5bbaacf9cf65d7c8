#pragma once
// MP3 files made in memory for the audio tests, with Debian's LAME encoder.

#include <lame/lame.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace testaudio {

// A sine of the given frequency and peak level (0 to 1), encoded as MP3 at 128 kbit/s.
inline std::vector<uint8_t> Mp3Sine(int channels, int rate, size_t frames, double hz, double level)
{
    std::vector<uint8_t> out;
    lame_global_flags* lame = lame_init();
    if (!lame)
        return out;
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    std::vector<int16_t> pcm(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(32767 * level * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate)));
    std::vector<unsigned char> buffer(frames * 5 / 4 + 7200 + 2 * 7200);
    int n = channels == 1 ? lame_encode_buffer(lame, pcm.data(), nullptr, static_cast<int>(frames), buffer.data(), static_cast<int>(buffer.size()))
                          : lame_encode_buffer_interleaved(lame, pcm.data(), static_cast<int>(frames), buffer.data(), static_cast<int>(buffer.size()));
    if (n >= 0) {
        out.assign(buffer.begin(), buffer.begin() + n);
        n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
        if (n >= 0)
            out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    lame_close(lame);
    return out;
}

} // namespace testaudio
