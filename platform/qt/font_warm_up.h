#pragma once
// The font configuration (some sixty files of rules and the font caches) is
// read the first time any text is measured, which would hold up the first
// window by several milliseconds. It is read instead on a thread of its own
// while the application object is being made, which takes longer and needs
// no fonts.

#include <thread>

namespace kv::platform::qt {

class FontWarmUp {
public:
    // Starts reading the font configuration. Make this before the QApplication.
    FontWarmUp();
    // Waits until it is read (at once when it already is).
    ~FontWarmUp();
    // Waits until it is read; call before the first text is measured or drawn.
    void finish();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace kv::platform::qt
