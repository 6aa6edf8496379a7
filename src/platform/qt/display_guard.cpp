#include "platform/qt/display_guard.h"

#include <QtGlobal>
#include <QString>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include <xcb/xcb.h>

namespace kv::platform::qt {

namespace {

// A message of the toolkit, kept until the start is known to have worked.
struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

struct State {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    std::vector<Held> held;
    bool usesX = true;    // the X platform is among those the toolkit tries
    std::string display;  // the display it opens (empty: none set)
};

State& state() {
    static State s;
    return s;
}

// The value after `name` (or --name) on the command line; the toolkit reads
// these two options itself.
const std::string* option(const std::vector<std::string>& args, const char* name) {
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == std::string("-") + name || args[i] == std::string("--") + name) return &args[i + 1];
    return nullptr;
}

// Whether the X platform is among the platforms asked for: a list parted by
// ";", each a plugin name with options after a ":". Nothing asked for means
// the default, X.
bool asksForX(const std::string& platforms) {
    if (platforms.empty()) return true;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = platforms.find(';', from);
        const std::string entry = platforms.substr(from, end - from);
        if (entry.substr(0, entry.find(':')) == "xcb") return true;
        if (end == std::string::npos) return false;
        from = end + 1;
    }
}

bool displayOpens(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    State& s = state();
    if (type == QtFatalMsg && s.usesX && !displayOpens(s.display)) {
        const std::string line = DisplayGuard::message(s.display) + "\n";
        // No abort and no clean-up: nothing has been made that needs one.
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
        ::_exit(1);
    }
    const std::lock_guard lock(s.mutex);
    if (type == QtFatalMsg) {
        // Some other failure: everything as the toolkit would have said it.
        for (const Held& h : s.held)
            s.previous(h.type, QMessageLogContext(h.file.constData(), h.line, h.function.constData(), h.category.constData()),
                       h.text);
        s.held.clear();
        s.previous(type, context, text);
        return;
    }
    s.held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

std::string DisplayGuard::message(const std::string& display) {
    if (display.empty()) return "kvarnet: cannot open an X display: DISPLAY is not set";
    return "kvarnet: cannot open the X display \"" + display + "\"";
}

DisplayGuard::DisplayGuard(const std::vector<std::string>& args) {
    State& s = state();
    const std::string* platform = option(args, "platform");
    const char* env = std::getenv("QT_QPA_PLATFORM");
    s.usesX = asksForX(platform ? *platform : env ? env : "");
    const std::string* display = option(args, "display");
    const char* named = std::getenv("DISPLAY");
    s.display = display ? *display : named ? named : "";
    s.previous = qInstallMessageHandler(hold);
}

void DisplayGuard::done() {
    if (!active_) return;
    active_ = false;
    State& s = state();
    qInstallMessageHandler(s.previous);
    std::vector<Held> held;
    {
        const std::lock_guard lock(s.mutex);
        held.swap(s.held);
    }
    for (const Held& h : held)
        s.previous(h.type, QMessageLogContext(h.file.constData(), h.line, h.function.constData(), h.category.constData()),
                   h.text);
}

}  // namespace kv::platform::qt
