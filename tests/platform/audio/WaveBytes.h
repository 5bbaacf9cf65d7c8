#pragma once
// WAV files made in memory for the audio tests.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace testaudio {

inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void Put16(std::vector<uint8_t>& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// format 1 = integer PCM, 3 = float; payload in the file's own sample format.
inline std::vector<uint8_t> WaveFile(int channels, int rate, int bits, const std::vector<uint8_t>& payload, uint16_t format = 1)
{
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, static_cast<uint32_t>(36 + payload.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, format);
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, static_cast<uint32_t>(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

inline std::vector<uint8_t> Wave16(int channels, int rate, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> payload(samples.size() * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        payload[2 * i] = static_cast<uint8_t>(samples[i]);
        payload[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
    }
    return WaveFile(channels, rate, 16, payload);
}

// A stereo sound whose every frame tells which sound and which frame it is: left is
// (frame % 30000) + 1, right is base + frame / 30000. Never silent.
inline std::vector<int16_t> IndexedFrames(size_t frames, int base)
{
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<int16_t>(i % 30000 + 1);
        s[2 * i + 1] = static_cast<int16_t>(base + static_cast<int>(i / 30000));
    }
    return s;
}

// Frame index of an output frame of IndexedFrames (played at full volume, centred),
// or -1 when it is not a frame of that sound.
inline long IndexOf(int16_t left, int16_t right, int base)
{
    if (left < 1 || left > 30000 || right < base || right >= base + 1000)
        return -1;
    return static_cast<long>(right - base) * 30000 + (left - 1);
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace testaudio
