#include "platform/qt/startup_trace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "platform/services.h"

namespace kv::platform::qt {

namespace {

// Sees the first expose of a window before its window does, lets the window
// handle it (paint and hand the picture over), then traces and goes away.
class FirstFrameTrace : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || !window->isExposed()) return false;
        QCoreApplication::instance()->removeEventFilter(this);
        static_cast<QObject*>(window)->event(event);
        traceStartup("first-frame");
        deleteLater();
        return true;
    }
};

}  // namespace

void installStartupTrace() {
    const char* v = std::getenv("KVARNET_TRACE_STARTUP");
    if (!v || std::strcmp(v, "1") != 0) return;
    traceStartup("application");
    QCoreApplication::instance()->installEventFilter(new FirstFrameTrace);
}

}  // namespace kv::platform::qt
