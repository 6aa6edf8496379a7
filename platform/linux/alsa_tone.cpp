#include "platform/linux/alsa_tone.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace kv::platform::os {

namespace {
constexpr unsigned kRate = 44100;
constexpr unsigned kLatencyUs = 50000;
constexpr auto kRetryAfter = std::chrono::seconds(5);
constexpr double kAmplitude = 0.3 * 32767;
constexpr int kFadeSamples = kRate * 2 / 1000;  // 2 ms in and out, against clicks

// ALSA reports a missing card on stderr; a missing sound output is normal here.
void quiet(const char*, int, const char*, int, const char*, ...) {}

// libasound, loaded at the first tone rather than at start: the first tone
// comes long after the window is up. Without the library there are no tones,
// as without a sound card.
struct Alsa {
    decltype(&snd_lib_error_set_handler) lib_error_set_handler;
    decltype(&snd_pcm_open) pcm_open;
    decltype(&snd_pcm_nonblock) pcm_nonblock;
    decltype(&snd_pcm_set_params) pcm_set_params;
    decltype(&snd_pcm_close) pcm_close;
    decltype(&snd_pcm_state) pcm_state;
    decltype(&snd_pcm_prepare) pcm_prepare;
    decltype(&snd_pcm_writei) pcm_writei;
    decltype(&snd_pcm_recover) pcm_recover;
    decltype(&snd_pcm_drain) pcm_drain;
};

template <class F>
bool find(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

std::optional<Alsa> load() {
    // Kept loaded to the end of the program.
    void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    Alsa a{};
    if (!find(library, "snd_lib_error_set_handler", a.lib_error_set_handler) ||
        !find(library, "snd_pcm_open", a.pcm_open) || !find(library, "snd_pcm_nonblock", a.pcm_nonblock) ||
        !find(library, "snd_pcm_set_params", a.pcm_set_params) || !find(library, "snd_pcm_close", a.pcm_close) ||
        !find(library, "snd_pcm_state", a.pcm_state) || !find(library, "snd_pcm_prepare", a.pcm_prepare) ||
        !find(library, "snd_pcm_writei", a.pcm_writei) || !find(library, "snd_pcm_recover", a.pcm_recover) ||
        !find(library, "snd_pcm_drain", a.pcm_drain)) {
        dlclose(library);
        return std::nullopt;
    }
    a.lib_error_set_handler(quiet);
    return a;
}

// The library, or null without it; looked for once.
const Alsa* alsa() {
    static const std::optional<Alsa> loaded = load();
    return loaded ? &*loaded : nullptr;
}

std::vector<std::int16_t> sine(int hz, int ms) {
    const auto n = static_cast<std::size_t>(static_cast<long long>(kRate) * ms / 1000);
    std::vector<std::int16_t> samples(n);
    const double step = 2.0 * std::numbers::pi * hz / kRate;
    const auto fade = static_cast<std::size_t>(std::min<std::size_t>(kFadeSamples, n / 2));
    for (std::size_t i = 0; i < n; ++i) {
        double gain = 1.0;
        if (i < fade) gain = static_cast<double>(i) / fade;
        if (n - 1 - i < fade) gain = static_cast<double>(n - 1 - i) / fade;
        samples[i] = static_cast<std::int16_t>(std::lround(kAmplitude * gain * std::sin(step * static_cast<double>(i))));
    }
    return samples;
}
}  // namespace

AlsaTone::~AlsaTone() { close(); }

bool AlsaTone::open() {
    if (pcm_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextTry_) return false;
    const Alsa* const a = alsa();
    if (!a) {
        nextTry_ = std::chrono::steady_clock::time_point::max();
        return false;
    }
    // Opened without blocking, so a busy device does not hold the program up.
    snd_pcm_t* pcm = nullptr;
    if (a->pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        nextTry_ = now + kRetryAfter;
        return false;
    }
    if (a->pcm_nonblock(pcm, 0) < 0 ||
        a->pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1, kLatencyUs) < 0) {
        a->pcm_close(pcm);
        nextTry_ = now + kRetryAfter;
        return false;
    }
    pcm_ = pcm;
    return true;
}

void AlsaTone::close() {
    // Only an opened device has the library behind it.
    if (pcm_) alsa()->pcm_close(pcm_);
    pcm_ = nullptr;
}

void AlsaTone::play(int hz, int ms) {
    if (ms <= 0) return;
    if (hz <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (!open()) return;
    const Alsa& a = *alsa();
    const std::vector<std::int16_t> samples = sine(hz, ms);
    if (a.pcm_state(pcm_) != SND_PCM_STATE_PREPARED && a.pcm_prepare(pcm_) < 0) {
        close();
        return;
    }
    std::size_t done = 0;
    while (done < samples.size()) {
        snd_pcm_sframes_t n = a.pcm_writei(pcm_, samples.data() + done, samples.size() - done);
        if (n < 0) n = a.pcm_recover(pcm_, static_cast<int>(n), 1);
        if (n < 0) {
            close();  // the output went away; it is looked for again at the next tone
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    // Returns when the last sample has been played.
    a.pcm_drain(pcm_);
}

}  // namespace kv::platform::os
