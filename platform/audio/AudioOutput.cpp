#include "platform/audio/AudioOutput.h"

#include <SDL2/SDL.h>

namespace platform::audio {

bool AudioOutput::Open(int rate, size_t blockFrames, Render render, std::string* error)
{
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = std::string("no audio system: ") + SDL_GetError();
        return false;
    }
    m_render = std::move(render);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the device, so the mixer always works in
    // the format and rate it was asked for.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (error)
            *error = std::string("cannot open the audio output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_render = nullptr;
        return false;
    }
    m_device = device;
    m_rate = have.freq;
    m_blockFrames = have.samples;
    return true;
}

void AudioOutput::Close()
{
    if (m_device == 0)
        return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_render = nullptr;
}

void AudioOutput::Pause(bool pause)
{
    if (m_device != 0)
        SDL_PauseAudioDevice(m_device, pause ? 1 : 0);
}

void AudioOutput::Callback(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<AudioOutput*>(self);
    output->m_render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / (2 * sizeof(int16_t)));
}

} // namespace platform::audio
