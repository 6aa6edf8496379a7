#pragma once
// The service layer on Qt 6 Widgets, POSIX files and ALSA.

#include <memory>

#include "platform/linux/alsa_tone.h"
#include "platform/linux/posix_files.h"
#include "platform/qt/qt_window.h"
#include "platform/services.h"

namespace kv::platform::qt {

class QtServices : public Services {
public:
    // The tests are looked for in the program's own folder and in the user's
    // tests folder named by the environment.
    QtServices();
    explicit QtServices(os::TestFolders folders);
    ~QtServices() override;

    std::unique_ptr<Window> createMainWindow(const WindowSettings& s) override;
    std::unique_ptr<Window> createSecondaryWindow(Window& owner, const WindowSettings& s) override;
    std::unique_ptr<Region> createRegion(Rect r) override;
    Window* activeWindow() override;
    Window* findWindow(std::int32_t handle) override;

    void processEvents() override;
    void pause(int ms) override;
    void quit() override;
    // True once quit() was called, also before the message loop runs.
    bool quitRequested() const { return quitRequested_; }

    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    int messageBox(Window* owner, const Bytes& caption, const Bytes& text, int buttons, BoxIcon icon,
                   int defaultButton) override;
    void tone(int hz, int ms) override;
    void shellOpen(const Bytes& what) override;
    std::unique_ptr<Painter> createPainter(Image& image) override;
    Bytes resource(std::string_view name) override;

    Bytes programFolder() override;
    std::vector<DirEntry> listFolder(const Bytes& folder) override;
    bool isRegularFile(const Bytes& path) override;
    std::optional<Bytes> readFile(const Bytes& path) override;
    std::uint32_t msSinceMidnightUtc() override;

private:
    WindowRegistry windows_;
    os::AlsaTone tone_;
    bool quitRequested_ = false;
};

}  // namespace kv::platform::qt
