// The square tone of the windowed backend: the audio thread fills the device's buffer from the
// current frequency; the device is paused whenever no tone sounds, so a silent program costs no
// audio work.
#include "platform/sdl/SdlTone.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/QuietStderr.h"

namespace qolmar {

namespace {
constexpr std::int16_t kAmplitude = 6000;  // about a fifth of full scale: audible, not harsh
}

bool SdlTone::open() {
    if (tried_)
        return device_ != 0;
    tried_ = true;
    const QuietStderr quiet;
    if (!wanted_ || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlTone::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ != 0)
        sampleRate_ = have.freq > 0 ? have.freq : want.freq;
    return device_ != 0;
}

SdlTone::~SdlTone() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlTone::start(int frequencyHz) {
    if (frequencyHz <= 0 || !open())
        return;
    SDL_LockAudioDevice(device_);
    frequency_ = std::clamp(frequencyHz, 20, 20000);
    phase_ = 0.0;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlTone::stop() {
    if (device_ == 0)
        return;
    SDL_PauseAudioDevice(device_, 1);
    frequency_ = 0;
}

void SdlTone::fill(void* self, std::uint8_t* stream, int length) {
    auto& tone = *static_cast<SdlTone*>(self);
    const int frequency = tone.frequency_;
    const int samples = length / static_cast<int>(sizeof(std::int16_t));
    if (frequency <= 0 || tone.sampleRate_ <= 0) {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    const double step = static_cast<double>(frequency) / tone.sampleRate_;
    for (int i = 0; i < samples; ++i) {
        const std::int16_t v =
            tone.phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        std::memcpy(stream + i * static_cast<int>(sizeof v), &v, sizeof v);
        tone.phase_ += step;
        if (tone.phase_ >= 1.0)
            tone.phase_ -= 1.0;
    }
}

}  // namespace qolmar
