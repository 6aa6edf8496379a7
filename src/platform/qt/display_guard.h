#pragma once
// The application object of the toolkit cannot be made without a window
// system to talk to, and the toolkit then aborts with a core dump and the
// advice to reinstall the program. A guard made before the QApplication
// turns the one case a user meets, an X display that cannot be opened (none
// set, or no server behind it), into one line on standard error and the exit
// status 1. Any other failure of the toolkit's start goes on as before.

#include <string>
#include <vector>

namespace kv::platform::qt {

class DisplayGuard {
public:
    // `args`: the command line as given, for -platform and -display.
    explicit DisplayGuard(const std::vector<std::string>& args);
    // Once the QApplication exists: the toolkit's own messages of its start
    // (held back until now) are passed on, and the guard is gone.
    void done();
    ~DisplayGuard() { done(); }

    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // What the guard says when the display named `display` (empty: none is
    // set) cannot be opened, without the line break.
    static std::string message(const std::string& display);

private:
    bool active_ = true;
};

}  // namespace kv::platform::qt
