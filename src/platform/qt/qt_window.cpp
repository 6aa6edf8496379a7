#include "platform/qt/qt_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include "platform/bitmap_file.h"
#include "platform/qt/bit_button.h"
#include "platform/qt/menu_strip.h"
#include "platform/qt/paint_box.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_region.h"
#include "platform/resources.h"

// After all Qt headers.
#include <xcb/xcb.h>

namespace kv::platform::qt {

namespace {
// The window metrics the layout was made for: the outer sizes the scheme
// gives include them, the client areas do not. Whatever frame the window
// manager draws comes on top of the client area.
constexpr int kCaption = 19;
constexpr int kFixedFrame = 3;
constexpr int kSizeableFrame = 4;

// Qt keeps X requests in its buffer until its loop would wait; a new shape
// must reach the X server now, so that the pending messages processed next
// already paint what it uncovers.
void flushToWindowSystem() {
    // Other window systems (and Qt's offscreen one) have nothing to flush.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (xcb_connection_t* connection = x11->connection()) xcb_flush(connection);
}
}  // namespace

// ---------------------------------------------------------------- registry

std::int32_t WindowRegistry::add(QtWindow* window) {
    windows_[next_] = window;
    return next_++;
}

QtWindow* WindowRegistry::find(std::int32_t handle) const {
    const auto it = windows_.find(handle);
    return it == windows_.end() ? nullptr : it->second;
}

QtWindow* WindowRegistry::findByWidget(const QWidget* widget) const {
    for (const auto& [handle, window] : windows_)
        if (widget && window->widget() == widget) return window;
    return nullptr;
}

// ---------------------------------------------------------------- widget

void WindowWidget::layoutChildren() {
    const int menuHeight = menu ? MenuStrip::kHeight : 0;
    if (menu) menu->setGeometry(0, 0, width(), menuHeight);
    if (client) client->setGeometry(0, menuHeight, width(), height() - menuHeight);
    if (fill && client) fill->setGeometry(client->rect());
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The handler may call QtWindow::close() (which cannot start a second
    // close while this one runs): then this close is carried out.
    if (!closing && onCloseRequest) {
        auto handler = onCloseRequest;
        handler();
    }
    if (closing || !onCloseRequest)
        event->accept();
    else
        event->ignore();
}

void WindowWidget::resizeEvent(QResizeEvent*) { layoutChildren(); }

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // Some window systems already count Alt among the modifiers of its own press.
    altAlone_ = event->key() == Qt::Key_Alt &&
                !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier));
    if (menu && event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        menu->enterKeyboardMode();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A greyed control keeps the focus, as the window system the program was
// made for keeps it: keys then reach nothing that acts (Space presses no
// other button) until the user moves the focus, and Tab and Shift+Tab go on
// from the greyed control's place in the tab order. Qt would move the focus
// to the next enabled control by asking here.
bool WindowWidget::focusNextPrevChild(bool next) {
    if (holdFocus) return true;
    return QWidget::focusNextPrevChild(next);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* event) {
    if (menu && altAlone_ && event->key() == Qt::Key_Alt) {
        altAlone_ = false;
        menu->enterKeyboardMode();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// ---------------------------------------------------------------- window

QtWindow::QtWindow(WindowRegistry& registry, const WindowSettings& s, QtWindow* owner) : registry_(registry) {
    const Qt::WindowFlags buttons = s.sizeable ? Qt::WindowMinMaxButtonsHint : Qt::WindowMinimizeButtonHint;
    // No window of the toolkit's own parent: a box modal to the owner blocks
    // the owner's whole family of windows in Qt, and the information windows
    // must stay usable while a verdict box is open on the main window. (A
    // plain window is not transient for its parent on X11 either.)
    widget_ = new WindowWidget(nullptr,
                               Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | buttons);
    handle_ = registry_.add(this);
    if (owner) widget_->setAttribute(Qt::WA_QuitOnClose, false);

    widget_->setWindowTitle(toQString(s.caption));
    widget_->setFont(toQFont(s.font));
    widget_->setAutoFillBackground(true);
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, toQColor(s.color));
    widget_->setPalette(p);
    if (const auto icon = decodeBitmapFile(embeddedResource(s.icon))) {
        const QImage picture(reinterpret_cast<const uchar*>(icon->pixels.data()), icon->width, icon->height,
                             icon->width * 4, QImage::Format_ARGB32);
        widget_->setWindowIcon(QPixmap::fromImage(picture));
    } else if (owner && owner->widget()) {
        // A window without an icon of its own shows its owner's.
        widget_->setWindowIcon(owner->widget()->windowIcon());
    }

    // The main window has its menu bar from the start: the client area keeps its size.
    if (!owner) widget_->menu = new MenuStrip(widget_);
    widget_->client = new QWidget(widget_);

    const int frame = s.sizeable ? kSizeableFrame : kFixedFrame;
    frameExtra_ = QSize(2 * frame, 2 * frame + kCaption);
    const QSize content = QSize(s.rect.width, s.rect.height) - frameExtra_;
    if (s.sizeable)
        widget_->resize(content);
    else
        widget_->setFixedSize(content);
    widget_->move(s.rect.left, s.rect.top);  // the frame's corner
    widget_->layoutChildren();
}

QtWindow::~QtWindow() {
    registry_.remove(handle_);
    delete widget_.data();
}

void QtWindow::show() {
    if (!widget_) return;
    widget_->show();
    // The window system starts putting the window up while the program goes on.
    flushToWindowSystem();
}

void QtWindow::hide() {
    if (widget_) widget_->hide();
}

bool QtWindow::isVisible() const { return widget_ && widget_->isVisible(); }

void QtWindow::activate() {
    if (!widget_ || !widget_->isVisible()) return;
    if (widget_->isMinimized()) widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->raise();
    widget_->activateWindow();
}

Rect QtWindow::outerRect() const {
    if (!widget_) return {};
    const QRect g = widget_->frameGeometry();
    // Until a window manager has told its frame (or when there is none), the
    // window counts with the frame the layout was made for; so does contentOffset().
    if (g.size() == widget_->size()) {
        const QSize outer = g.size() + frameExtra_;
        return {g.x(), g.y(), outer.width(), outer.height()};
    }
    return {g.x(), g.y(), g.width(), g.height()};
}

QPoint QtWindow::contentOffset() const {
    const QRect frame = widget_->frameGeometry();
    if (frame.size() != widget_->size()) return widget_->geometry().topLeft() - frame.topLeft();
    const int side = frameExtra_.width() / 2;
    return {side, frameExtra_.height() - side};
}

bool QtWindow::setShape(const Region* shape) {
    if (!widget_) return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    if (!shape) {
        widget_->clearMask();
        flushToWindowSystem();
        return true;
    }
    const auto* region = dynamic_cast<const QtRegion*>(shape);
    if (!region) return false;
    QRegion mask = region->region().translated(-contentOffset());
    // Qt takes an empty mask for "no mask"; one pixel outside the window shows nothing.
    if (mask.isEmpty()) mask = QRegion(-2, -2, 1, 1);
    widget_->setMask(mask);
    flushToWindowSystem();
    return true;
}

void QtWindow::setOnCloseRequest(std::function<void()> handler) {
    if (widget_) widget_->onCloseRequest = std::move(handler);
}

void QtWindow::close() {
    closed_ = true;
    if (!widget_) return;
    widget_->closing = true;
    widget_->close();
}

std::unique_ptr<Label> QtWindow::createLabel(const ControlSettings& s, const Bytes& text, bool autoSize) {
    return std::make_unique<QtLabel>(clientArea(), s, text, autoSize);
}

std::unique_ptr<Button> QtWindow::createButton(const ControlSettings& s, const Bytes& caption) {
    return std::make_unique<QtButton>(clientArea(), s, caption);
}

std::unique_ptr<ComboBox> QtWindow::createComboBox(const ControlSettings& s) {
    return std::make_unique<QtComboBox>(clientArea(), s);
}

std::unique_ptr<Control> QtWindow::createHiddenList(const ControlSettings& s) {
    return std::make_unique<QtHiddenList>(clientArea(), s);
}

std::unique_ptr<PaintBox> QtWindow::createPaintBox(const ControlSettings& s) {
    return std::make_unique<QtPaintBox>(clientArea(), s);
}

std::unique_ptr<BitButton> QtWindow::createBitButton(const ControlSettings& s, const BitButtonSettings& b) {
    return std::make_unique<QtBitButton>(clientArea(), s, b);
}

std::unique_ptr<Memo> QtWindow::createMemo(const ControlSettings& s) {
    auto memo = std::make_unique<QtMemo>(clientArea(), s);
    widget_->fill = memo->widget();
    widget_->layoutChildren();
    return memo;
}

void QtWindow::setMenuBar(const MenuBarSettings& s, std::function<void(int)> onChoose) {
    if (!widget_) return;
    if (!widget_->menu) {
        widget_->menu = new MenuStrip(widget_);
        widget_->menu->show();
        widget_->layoutChildren();
    }
    widget_->menu->setMenu(s, std::move(onChoose));
}

}  // namespace kv::platform::qt
