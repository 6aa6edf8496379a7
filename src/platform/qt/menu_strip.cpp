/*
 * Draws and runs a one-row menu bar of its own. setMenu lays the items out once into edges_, which
 * holds each item's left edge plus the right end of the last item; itemRect, itemAt, painting and
 * the accessibility code all share that geometry. The mouse highlights the item under it, and a
 * left press and release on one item chooses it. Keyboard mode takes the focus, moves the
 * highlight with the arrow keys and gives the focus back to the widget that had it. Every choice
 * ends in choose, which calls the handler given with the menu.
 */
#include "platform/qt/menu_strip.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"

namespace kv::platform::qt {

namespace {
constexpr Color kButtonFace = systemColor(15);
constexpr int kPadding = 8;     // on each side of an item's text
constexpr int kSmallestPoints = 8;  // smaller sizes are not legible
}  // namespace

MenuStrip::MenuStrip(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The palette's window colour fills the strip, so the space after the last item matches the
    // items' face.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(kButtonFace));
    setPalette(p);
}

void MenuStrip::setMenu(const MenuBarSettings& s, std::function<void(int)> onChoose) {
    settings_ = s;
    onChoose_ = std::move(onChoose);
    // A font under the smallest size is raised to it, e.g. 6 points is laid out as 8.
    font_ = toQFont(s.font, fontPixelHeight(std::max(s.font.points, kSmallestPoints)));
    items_.clear();
    // edges_ keeps one entry more than items_: texts 24 and 44 pixels wide give 0, 40, 100.
    edges_.assign(1, 0);
    const QFontMetrics fm(font_);
    for (const Bytes& item : s.items) {
        items_ << toQString(item);
        edges_.push_back(edges_.back() + fm.horizontalAdvance(items_.back()) + 2 * kPadding);
    }
    // The old indices may name items that no longer exist.
    highlighted_ = pressed_ = -1;
    update();
}

QRect MenuStrip::itemRect(int index) const {
    // An index out of range gives an empty rect, which contains no point; an item spans the
    // strip's full height.
    if (index < 0 || index >= items_.size()) return {};
    return QRect(edges_[index], 0, edges_[index + 1] - edges_[index], height());
}

int MenuStrip::itemAt(QPoint p) const {
    for (int i = 0; i < items_.size(); ++i)
        if (itemRect(i).contains(p)) return i;
    return -1;
}

void MenuStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font_);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    for (int i = 0; i < items_.size(); ++i) {
        const QRect r = itemRect(i);
        const QRect textRect = r.adjusted(kPadding, 0, -kPadding, 0);
        if (i != highlighted_) {
            p.fillRect(r, toQColor(kButtonFace));
            p.setPen(toQColor(settings_.font.color));
            p.drawText(textRect, flags, items_[i]);
            continue;
        }
        // For the highlighted item, the frame colour shows as a one-pixel border around a
        // gradient, and the text gets a shadow one pixel down and right.
        p.fillRect(r, toQColor(settings_.frameColor));
        const QRect inner = r.adjusted(1, 1, -1, -1);
        const QColor top = toQColor(settings_.highlightTop), bottom = toQColor(settings_.highlightBottom);
        for (int row = 0; row < inner.height(); ++row) {
            // t runs from 0 on the first row to 1 on the last, so both ends get exactly the given
            // colours; a single row takes the top colour.
            const double t = inner.height() > 1 ? static_cast<double>(row) / (inner.height() - 1) : 0.0;
            auto mix = [t](int a, int b) { return qRound(a + (b - a) * t); };
            p.fillRect(QRect(inner.left(), inner.top() + row, inner.width(), 1),
                       QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                              mix(top.blue(), bottom.blue())));
        }
        p.setPen(toQColor(settings_.shadowColor));
        p.drawText(textRect.translated(1, 1), flags, items_[i]);
        p.setPen(toQColor(settings_.highlightText));
        p.drawText(textRect, flags, items_[i]);
    }
}

void MenuStrip::setHighlighted(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    update();
}

void MenuStrip::mouseMoveEvent(QMouseEvent* event) {
    // While the keyboard drives the menu, the mouse leaves the highlight alone.
    if (!keyboard_) setHighlighted(itemAt(event->position().toPoint()));
}

void MenuStrip::leaveEvent(QEvent*) {
    if (!keyboard_) setHighlighted(-1);
}

void MenuStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = itemAt(event->position().toPoint());
}

void MenuStrip::mouseReleaseEvent(QMouseEvent* event) {
    const int index = itemAt(event->position().toPoint());
    // Moving to another item between press and release chooses nothing.
    const bool chosen = event->button() == Qt::LeftButton && index >= 0 && index == pressed_;
    pressed_ = -1;
    if (chosen) choose(index);
}

void MenuStrip::enterKeyboardMode() {
    if (items_.isEmpty()) return;
    // A second call while in keyboard mode leaves it, so the call toggles.
    if (keyboard_) {
        leaveKeyboardMode();
        return;
    }
    focusBefore_ = window()->focusWidget();
    keyboard_ = true;
    setFocus(Qt::MenuBarFocusReason);
    setHighlighted(0);
}

void MenuStrip::leaveKeyboardMode() {
    if (!keyboard_) return;
    keyboard_ = false;
    setHighlighted(-1);
    if (focusBefore_ && focusBefore_ != this) giveFocusBack(focusBefore_);
    focusBefore_ = nullptr;
}

void MenuStrip::giveFocusBack(QWidget* widget) {
    auto* frame = dynamic_cast<WindowWidget*>(window());
    if (widget->isEnabled() || !frame) {
        widget->setFocus(Qt::MenuBarFocusReason);
        return;
    }
    // A greyed control that had the focus gets it back greyed: Qt gives no
    // focus to a disabled widget, so it is enabled for the moment of taking it.
    widget->setEnabled(true);
    widget->setFocus(Qt::MenuBarFocusReason);
    // holdFocus is true only while the widget is disabled again; the rollback then restores its
    // former value.
    const QScopedValueRollback hold(frame->holdFocus, true);
    widget->setEnabled(false);
}

void MenuStrip::keyPressEvent(QKeyEvent* event) {
    if (!keyboard_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int n = static_cast<int>(items_.size());
    switch (event->key()) {
    // The highlight wraps round, and adding n keeps the sum non-negative: with 3 items, Left from
    // item 0 gives (0 + 2) % 3 = 2.
    case Qt::Key_Left: setHighlighted((highlighted_ + n - 1) % n); break;
    case Qt::Key_Right: setHighlighted((highlighted_ + 1) % n); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: {
        // The index is taken before leaving keyboard mode, which resets the highlight to -1.
        const int index = highlighted_;
        leaveKeyboardMode();
        choose(index);
        break;
    }
    case Qt::Key_Escape:
    case Qt::Key_F10: leaveKeyboardMode(); break;
    default: event->ignore(); break;  // Alt goes on to the window, which leaves the menu with it
    }
}

// Focus has already gone elsewhere, so the mode ends without giving it back.
void MenuStrip::focusOutEvent(QFocusEvent*) {
    if (!keyboard_) return;
    keyboard_ = false;
    focusBefore_ = nullptr;
    setHighlighted(-1);
}

void MenuStrip::chooseLater(int index) {
    QMetaObject::invokeMethod(this, [this, index] { choose(index); }, Qt::QueuedConnection);
}

void MenuStrip::choose(int index) {
    if (index < 0 || index >= items_.size() || !onChoose_) return;
    // A copy is called, so the handler stays alive even if it calls setMenu and replaces
    // onChoose_.
    auto handler = onChoose_;
    handler(index);
}

}  // namespace kv::platform::qt
