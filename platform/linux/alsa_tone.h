#pragma once
// Tones through ALSA's "default" device (which reaches PulseAudio or
// PipeWire on a desktop). libasound is loaded at the first tone.

#include <chrono>
#include <string>

struct _snd_pcm;

namespace kv::platform::os {

class AlsaTone {
public:
    explicit AlsaTone(std::string device = "default") : device_(std::move(device)) {}
    ~AlsaTone();
    AlsaTone(const AlsaTone&) = delete;
    AlsaTone& operator=(const AlsaTone&) = delete;

    // Plays a sine of `hz` for `ms` and returns when it has been played; 0 Hz
    // waits in silence. Without a sound output the tone is skipped at once.
    void play(int hz, int ms);

private:
    bool open();
    void close();

    std::string device_;
    _snd_pcm* pcm_ = nullptr;
    // After a failed open the device is tried again only after a while, so a
    // machine without sound does not pay for it on every tone.
    std::chrono::steady_clock::time_point nextTry_{};
};

}  // namespace kv::platform::os
