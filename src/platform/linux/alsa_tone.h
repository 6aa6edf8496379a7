#pragma once
// Tones through ALSA's "default" device (which reaches PulseAudio or
// PipeWire on a desktop). libasound is loaded at the first tone.

#include <chrono>
#include <memory>
#include <string>

#include <thread>

namespace kv::platform::os {

class TonePlayer;

class AlsaTone {
public:
    // How long past a tone's own length its caller waits for the device.
    static constexpr std::chrono::milliseconds kDefaultMargin{200};

    explicit AlsaTone(std::string device = "default", std::chrono::milliseconds margin = kDefaultMargin);
    ~AlsaTone();
    AlsaTone(const AlsaTone&) = delete;
    AlsaTone& operator=(const AlsaTone&) = delete;

    // Plays a sine of `hz` for `ms` and returns when it has been played; 0 Hz
    // waits in silence. Without a sound output the tone is skipped at once.
    // The device is fed by a thread of its own, so that a device that never
    // takes its samples (or never opens: ALSA's file output waits in open()
    // for a reader of a named pipe) holds the caller up for at most the
    // tone's length plus the margin; until that device comes back, the
    // tones after it are skipped at once.
    void play(int hz, int ms);

private:
    std::string device_;
    std::chrono::milliseconds margin_;
    // Shared with the thread, which is left behind, never waited for, while
    // it hangs on a stalled device; both are made at the first tone.
    std::shared_ptr<TonePlayer> player_;
    std::thread thread_;
};

}  // namespace kv::platform::os
