#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/services.h"

namespace kv::platform::qt {

class MenuStrip;
class QtWindow;

// The program's windows by handle: small integers that are never reused.
class WindowRegistry {
public:
    std::int32_t add(QtWindow* window);
    void remove(std::int32_t handle) { windows_.erase(handle); }
    QtWindow* find(std::int32_t handle) const;
    QtWindow* findByWidget(const QWidget* widget) const;

private:
    std::map<std::int32_t, QtWindow*> windows_;
    std::int32_t next_ = 1;
};

// The top-level widget: an optional menu strip on top, the client area
// below it. The close request goes to the handler, which decides.
class WindowWidget : public QWidget {
public:
    WindowWidget(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {}

    std::function<void()> onCloseRequest;
    bool closing = false;  // set by QtWindow::close(): the close is carried out
    // Set while a control is greyed: if it has the focus, the focus stays on
    // it instead of moving on to the next control by itself.
    bool holdFocus = false;
    MenuStrip* menu = nullptr;
    QWidget* client = nullptr;
    QPointer<QWidget> fill;  // a control that fills the client area

    void layoutChildren();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool altAlone_ = false;  // Alt is down and no other key came since
};

class QtWindow : public Window {
public:
    // The main window when `owner` is null; else a window owned by it. An
    // owned window is a top-level window of its own for the toolkit too, so
    // that a box modal to its owner leaves it usable.
    QtWindow(WindowRegistry& registry, const WindowSettings& s, QtWindow* owner);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    void show() override;
    void hide() override;
    bool isVisible() const override;
    void activate() override;
    std::int32_t handle() const override { return handle_; }
    Rect outerRect() const override;
    bool setShape(const Region* shape) override;
    void setOnCloseRequest(std::function<void()> handler) override;
    void close() override;

    std::unique_ptr<Label> createLabel(const ControlSettings& s, const Bytes& text, bool autoSize) override;
    std::unique_ptr<Button> createButton(const ControlSettings& s, const Bytes& caption) override;
    std::unique_ptr<ComboBox> createComboBox(const ControlSettings& s) override;
    std::unique_ptr<Control> createHiddenList(const ControlSettings& s) override;
    std::unique_ptr<PaintBox> createPaintBox(const ControlSettings& s) override;
    std::unique_ptr<BitButton> createBitButton(const ControlSettings& s, const BitButtonSettings& b) override;
    std::unique_ptr<Memo> createMemo(const ControlSettings& s) override;
    void setMenuBar(const MenuBarSettings& s, std::function<void(int)> onChoose) override;

    bool isClosed() const { return closed_ || !widget_; }
    QWidget* widget() const { return widget_; }
    QWidget* clientArea() const { return widget_ ? widget_->client : nullptr; }
    MenuStrip* menuStrip() const { return widget_ ? widget_->menu : nullptr; }

private:
    // Where the content starts in window coordinates (from the outer corner).
    QPoint contentOffset() const;

    WindowRegistry& registry_;
    QPointer<WindowWidget> widget_;
    std::int32_t handle_;
    QSize frameExtra_;  // what the desktop the layout was made for adds around the content
    bool closed_ = false;
};

}  // namespace kv::platform::qt
