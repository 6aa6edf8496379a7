#pragma once
// The first text the program measures would otherwise wait for the font
// configuration (some sixty files of rules and the font caches) and for the
// toolkit's list of the fonts on the system. Both are read instead on a
// thread of their own while the program does other things: the configuration
// while the application object is being made, the list while the window is
// being built.

#include <thread>

namespace kv::platform::qt {

class FontWarmUp {
public:
    // Starts reading the font configuration. Make this before the QApplication.
    FontWarmUp();
    // Waits for the thread (at once when it is done).
    ~FontWarmUp();
    // Once the QApplication exists: lists the fonts on the system next.
    void listFonts();
    // Waits for the thread; call before the QApplication goes.
    void finish();

    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace kv::platform::qt
