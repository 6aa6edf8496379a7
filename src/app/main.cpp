// The program entry.

#include <QApplication>
#include <malloc.h>
#include <string>
#include <vector>

#include "app/entry.h"
#include "platform/qt/display_guard.h"
#include "platform/qt/font_warm_up.h"
#include "platform/qt/qt_services.h"
#include "platform/qt/startup_trace.h"

int main(int argc, char* argv[]) {
    // One heap for every thread: the program's own work is all on one thread,
    // and each further arena (the toolkit's reader threads, the font warm-up)
    // would only hold memory of its own.
    mallopt(M_ARENA_MAX, 1);
    // The switch is looked for in the arguments as given, before Qt takes its own out.
    const std::vector<std::string> given(argv, argv + argc);
    std::vector<const char*> args;
    for (const std::string& a : given) args.push_back(a.c_str());

    kv::platform::qt::FontWarmUp fonts;
    // Without an X display to open the program ends here, in one line.
    kv::platform::qt::DisplayGuard guard(given);
    QApplication app(argc, argv);
    guard.done();
    fonts.listFonts();
    kv::platform::qt::installStartupTrace();
    // Fusion draws buttons and lists in the colours the scheme gives them,
    // the same on every desktop; a desktop theme may not.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // The scheme ends the program itself, after its closing sequence.
    QApplication::setQuitOnLastWindowClosed(false);

    kv::platform::qt::QtServices services;
    const int status = kv::runProgram(services, static_cast<int>(args.size()), args.data(), [&services] {
        // A close request during the start has already ended the program.
        if (!services.quitRequested()) QApplication::exec();
        return 0;
    });
    fonts.finish();
    return status;
}
