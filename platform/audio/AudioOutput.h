#pragma once
// The system's audio output: 16-bit stereo blocks pulled from a render function on
// the output's own thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::audio {

class AudioOutput
{
public:
    using Render = std::function<void(int16_t* out, size_t frames)>;

    AudioOutput() = default;
    ~AudioOutput() { Close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default output at the rate, paused. False with the reason.
    bool Open(int rate, size_t blockFrames, Render render, std::string* error);
    void Close();
    void Pause(bool pause);
    bool IsOpen() const { return m_device != 0; }
    int Rate() const { return m_rate; }
    size_t BlockFrames() const { return m_blockFrames; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t m_device = 0;
    int m_rate = 0;
    size_t m_blockFrames = 0;
    Render m_render;
};

} // namespace platform::audio
