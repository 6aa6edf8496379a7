/*
 * Carries the platform services onto Qt and the POSIX helpers: windows join one WindowRegistry and
 * are looked up through it, regions become QtRegion, timers wrap a QTimer, and file and folder
 * calls pass straight to the os functions. The default constructor works out the program's folder
 * and the user's tests folder, then the other constructor hands them to os::useTestFolders and
 * installs accessibility.
 */
#include "platform/qt/qt_services.h"

#include <cstdlib>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include "platform/qt/accessibility.h"
#include "platform/qt/image_painter.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_region.h"
#include "platform/resources.h"

namespace kv::platform::qt {

namespace {
// A periodic timer on the user-interface thread; starting it again while it
// runs leaves its rhythm alone.
class QtTimer : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {
        timer_.setTimerType(Qt::PreciseTimer);
        // Each timeout calls the stored callback; the connection goes away with timer_.
        QObject::connect(&timer_, &QTimer::timeout, [this] { onTick_(); });
    }
    void start(int intervalMs) override {
        // An interval of 0 or less is raised to 1 ms, and a running timer keeps its old interval.
        if (!timer_.isActive()) timer_.start(std::max(1, intervalMs));
    }
    void stop() override { timer_.stop(); }
    bool isRunning() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> onTick_;
};
}  // namespace

namespace {
os::TestFolders foldersOfThisProgram() {
    std::string program = os::executableFolder();
    // With no folder from the os helper, Qt's application directory is used, in the file system's
    // byte encoding, with a trailing slash added.
    if (program.empty()) program = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    // Either variable may be unset, and getenv then passes a null pointer on.
    return {program, os::userTestsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))};
}
}  // namespace

QtServices::QtServices() : QtServices(foldersOfThisProgram()) {}

QtServices::QtServices(os::TestFolders folders) {
    os::useTestFolders(std::move(folders));
    installAccessibility();
}

QtServices::~QtServices() = default;

std::unique_ptr<Window> QtServices::createMainWindow(const WindowSettings& s) {
    return std::make_unique<QtWindow>(windows_, s, nullptr);
}

std::unique_ptr<Window> QtServices::createSecondaryWindow(Window& owner, const WindowSettings& s) {
    // An owner that is not a QtWindow casts to null, which makes the new window a main window.
    return std::make_unique<QtWindow>(windows_, s, dynamic_cast<QtWindow*>(&owner));
}

std::unique_ptr<Region> QtServices::createRegion(Rect r) {
    return std::make_unique<QtRegion>(r);
}

// With no active window, or one not made here, the result is null.
Window* QtServices::activeWindow() { return windows_.findByWidget(QApplication::activeWindow()); }

Window* QtServices::findWindow(std::int32_t handle) {
    QtWindow* w = windows_.find(handle);
    // A window closed through close() stays registered until it is destroyed, but is not reported
    // here.
    return w && !w->isClosed() ? w : nullptr;
}

void QtServices::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtServices::pause(int ms) {
    // Blocks the thread without handling events.
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void QtServices::quit() {
    // Set first, so quitRequested() reports it even when no loop is running.
    quitRequested_ = true;
    // Ends every running loop of the thread, a message box's included.
    QCoreApplication::exit(0);
}

std::unique_ptr<Timer> QtServices::createTimer(std::function<void()> onTick) {
    return std::make_unique<QtTimer>(std::move(onTick));
}

int QtServices::messageBox(Window* owner, const Bytes& caption, const Bytes& text, int buttons, BoxIcon icon,
                           int defaultButton) {
    auto* window = dynamic_cast<QtWindow*>(owner);
    // A null or foreign owner gives the box no parent widget.
    return showMessageBox(window ? window->widget() : nullptr, toQString(caption), toQString(text), buttons, icon,
                          defaultButton);
}

void QtServices::tone(int hz, int ms) { tone_.play(hz, ms); }

void QtServices::shellOpen(const Bytes& what) {
    // The desktop's default handler; the address is one argument, never seen by a shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {toQString(what)});
}

std::unique_ptr<Painter> QtServices::createPainter(Image& image) { return std::make_unique<ImagePainter>(image); }

Bytes QtServices::resource(std::string_view name) { return Bytes(embeddedResource(name)); }

Bytes QtServices::programFolder() { return os::programFolder(); }

std::vector<DirEntry> QtServices::listFolder(const Bytes& folder) { return os::listFolder(folder); }

bool QtServices::isRegularFile(const Bytes& path) { return os::isRegularFile(path); }

std::optional<Bytes> QtServices::readFile(const Bytes& path) { return os::readFile(path); }

std::uint32_t QtServices::msSinceMidnightUtc() {
    // Milliseconds of the UTC day, 0 to 86 399 999, which fit in 32 bits.
    return static_cast<std::uint32_t>(QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay());
}

}  // namespace kv::platform::qt
