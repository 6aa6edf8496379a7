#include "platform/linux/alsa_tone.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <optional>
#include <system_error>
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

// The device and the thread that feeds it. The caller hands a tone over and
// waits a bounded time for it; everything that may block on the device
// (open, write, drain, close) happens on the thread.
class TonePlayer {
public:
    explicit TonePlayer(std::string device) : device_(std::move(device)) {}

    // On the caller's thread: the tone is played and waited for, at most for
    // its length plus `margin`. A tone that arrives while the thread still
    // hangs on an earlier one is skipped.
    void play(int hz, int ms, std::chrono::milliseconds margin) {
        std::unique_lock lock(mutex_);
        if (requested_ || busy_) return;
        requested_ = true;
        hz_ = hz;
        ms_ = ms;
        const std::uint64_t ticket = ++asked_;
        changed_.notify_all();
        if (!changed_.wait_for(lock, std::chrono::milliseconds(ms) + margin, [&] { return played_ == ticket; }))
            givenUp_ = true;
    }

    // On the caller's thread: asks the thread to close the device and end.
    // True when it has ended within `margin`; a thread that hangs on the
    // device is not waited for at all.
    bool stop(std::chrono::milliseconds margin) {
        std::unique_lock lock(mutex_);
        quit_ = true;
        changed_.notify_all();
        if (busy_) return false;
        return changed_.wait_for(lock, margin, [&] { return exited_; });
    }

    // The thread's body.
    void run() {
        // A pipe whose reader has gone (ALSA's file output into a named pipe
        // or a command) fails the write instead of ending the program.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        for (;;) {
            int hz = 0;
            int ms = 0;
            std::uint64_t ticket = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return requested_ || quit_; });
                if (quit_) break;
                requested_ = false;
                busy_ = true;
                hz = hz_;
                ms = ms_;
                ticket = asked_;
            }
            sound(hz, ms);
            bool late = false;
            {
                std::lock_guard lock(mutex_);
                late = givenUp_;
            }
            if (late) {
                // A device that kept the caller waiting is let go, and looked
                // for again only after the pause that a missing one gets.
                close();
                nextTry_ = std::chrono::steady_clock::now() + kRetryAfter;
            }
            std::lock_guard lock(mutex_);
            givenUp_ = false;
            busy_ = false;
            played_ = ticket;
            changed_.notify_all();
        }
        close();
        std::lock_guard lock(mutex_);
        exited_ = true;
        changed_.notify_all();
    }

private:
    bool open() {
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

    void close() {
        // Only an opened device has the library behind it.
        if (pcm_) alsa()->pcm_close(pcm_);
        pcm_ = nullptr;
    }

    void sound(int hz, int ms) {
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

    const std::string device_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_.
    bool requested_ = false;  // a tone waits for the thread
    int hz_ = 0;
    int ms_ = 0;
    std::uint64_t asked_ = 0;   // number of the last tone handed over
    std::uint64_t played_ = 0;  // number of the last tone the thread has finished
    bool busy_ = false;         // the thread is at a tone
    bool givenUp_ = false;      // the caller stopped waiting for the tone at hand
    bool quit_ = false;
    bool exited_ = false;
    // The thread's own.
    snd_pcm_t* pcm_ = nullptr;
    // After a failed open the device is tried again only after a while, so a
    // machine without sound does not pay for it on every tone.
    std::chrono::steady_clock::time_point nextTry_{};
};

AlsaTone::AlsaTone(std::string device, std::chrono::milliseconds margin)
    : device_(std::move(device)), margin_(margin) {}

AlsaTone::~AlsaTone() {
    if (!thread_.joinable()) return;
    // A thread that hangs on the device is left to the end of the process.
    if (player_->stop(margin_))
        thread_.join();
    else
        thread_.detach();
}

void AlsaTone::play(int hz, int ms) {
    if (ms <= 0) return;
    if (hz <= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    if (!player_) {
        player_ = std::make_shared<TonePlayer>(device_);
        try {
            thread_ = std::thread([player = player_] { player->run(); });
        } catch (const std::system_error&) {
            // No thread to be had: no tones, as without a sound output.
        }
    }
    if (thread_.joinable()) player_->play(hz, ms, margin_);
}

}  // namespace kv::platform::os
