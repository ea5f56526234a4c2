// The speaker of the windowed backend: a square wave at a given frequency through the default
// audio device, from start until stop. The device is opened when the first tone starts, not
// before: a program that never beeps never touches the audio system, and what its libraries say
// on the terminal about a machine without sound is kept off it. Without an audio device (or with
// sound switched off) the tone stays silent and start and stop do nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace qolmar {

class SdlTone {
  public:
    explicit SdlTone(bool wanted) : wanted_(wanted) {}
    SdlTone(const SdlTone&) = delete;
    SdlTone& operator=(const SdlTone&) = delete;
    ~SdlTone();

    // True once a tone has found an audio device (false before the first start).
    bool hasDevice() const { return device_ != 0; }
    // Starts the tone at frequencyHz (kept to 20..20000 Hz); a frequency of 0 or less is silence.
    void start(int frequencyHz);
    void stop();

  private:
    static void fill(void* self, std::uint8_t* stream, int length);
    // Opens the device the first time it is called; false without one.
    bool open();

    bool wanted_;
    bool tried_ = false;
    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    int sampleRate_ = 0;
    std::atomic<int> frequency_{0};
    double phase_ = 0.0;  // position in the wave's period, 0..1; the audio thread's own
};

}  // namespace qolmar
