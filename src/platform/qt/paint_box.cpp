/*
 * Keeps its own copy of the last picture and paints it at the widget's top-left corner; QtPaintBox
 * forwards to this widget. A draw can be deferred: setPictureLater stores one pending function and
 * posts a zero-delay call, and that call or the next paintEvent runs it, whichever comes first.
 * setPicture drops any pending draw. The painting_ flag keeps setPicture from calling repaint from
 * inside paintEvent. A screen reader hears of a value only when it changes.
 */
#include "platform/qt/paint_box.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/qt/qt_convert.h"

namespace kv::platform::qt {

void PictureWidget::setPicture(const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        picture_ = QImage();
    } else {
        // The pixels are read at 4 bytes each, so a 10-pixel row spans 40 bytes. copy() gives the
        // QImage its own data instead of pointing into the Image's buffer.
        picture_ = QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                          image.width * 4, QImage::Format_RGB32)
                       .copy();
    }
    pendingDraw_ = nullptr;
    // On the screen at once, not at the next paint (unless it is being painted).
    if (!painting_) repaint();
}

void PictureWidget::setPictureLater(std::function<void()> draw) {
    // Only one draw waits at a time: a second call replaces the first, and timers that fire after
    // it has run find nothing.
    pendingDraw_ = std::move(draw);
    QTimer::singleShot(0, this, [this] { drawPending(); });
}

void PictureWidget::drawPending() {
    if (!pendingDraw_) return;
    // The function is taken out before it runs, so a setPictureLater made inside draw stays
    // pending.
    auto draw = std::move(pendingDraw_);
    pendingDraw_ = nullptr;
    draw();
}

void PictureWidget::setValue(double value, double min, double max) {
    // Only a change of the value itself notifies; a new minimum or maximum alone does not.
    const bool changed = value != value_;
    value_ = value;
    min_ = min;
    max_ = max;
    if (changed) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

void PictureWidget::paintEvent(QPaintEvent*) {
    // A setPicture made by the pending draw must skip repaint() here, and the new picture is then
    // painted below.
    painting_ = true;
    drawPending();
    painting_ = false;
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

QtPaintBox::QtPaintBox(QWidget* parent, const ControlSettings& s)
    : QtControl(new PictureWidget(parent), s), picture_(static_cast<PictureWidget*>(widget())) {
    picture_->setAutoFillBackground(true);
    QPalette p = picture_->palette();
    p.setColor(QPalette::Window, toQColor(s.color));
    picture_->setPalette(p);
}

void QtPaintBox::show(const Image& image) { picture_->setPicture(image); }

void QtPaintBox::showLater(std::function<void()> draw) { picture_->setPictureLater(std::move(draw)); }

void QtPaintBox::setOnClick(std::function<void()> handler) { picture_->onClick = std::move(handler); }

}  // namespace kv::platform::qt
