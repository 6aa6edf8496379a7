#include "platform/qt/bit_button.h"

#include <QPainter>

#include "platform/qt/qt_convert.h"

namespace kv::platform::qt {

namespace {
constexpr Color kWindow = systemColor(5);
constexpr Color kShadow = systemColor(16);
constexpr Color kHighlight = systemColor(20);

// A one-pixel edge: `topLeft` along the top and left, `bottomRight` along the others.
void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
}  // namespace

FlatButton::FlatButton(QWidget* parent, const ControlSettings& s, const BitButtonSettings& b)
    : QAbstractButton(parent),
      caption_(toQString(b.caption)),
      face_(toQColor(s.color)),
      frame_(toQColor(b.frameColor)),
      captionColor_(toQColor(b.captionColor)) {
    // The caption is drawn here, not given to QAbstractButton: an "&" stays an ampersand.
    setAccessibleName(caption_);
    // The tooltip text is never shown; a screen reader reads it as the button's description.
    setAccessibleDescription(toQString(b.hint));
    setAttribute(Qt::WA_Hover);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, face_);
    const bool pressed = isDown();
    if (pressed)
        drawEdge(p, r, toQColor(kShadow), toQColor(kHighlight));
    else if (underMouse() && isEnabled())
        drawEdge(p, r, toQColor(kHighlight), toQColor(kShadow));
    else {
        p.setPen(frame_);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }

    p.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (!isEnabled()) {
        p.setPen(toQColor(kWindow));
        p.drawText(r.translated(1, 1), flags, caption_);
        p.setPen(toQColor(kShadow));
        p.drawText(r, flags, caption_);
        return;
    }
    p.setPen(captionColor_);
    p.drawText(pressed ? r.translated(1, 1) : r, flags, caption_);
}

QtBitButton::QtBitButton(QWidget* parent, const ControlSettings& s, const BitButtonSettings& b)
    : QtControl(new FlatButton(parent, s, b), s) {
    auto* button = static_cast<FlatButton*>(widget());
    QObject::connect(button, &QAbstractButton::clicked, button, [this] {
        if (onClick_) onClick_();
    });
}

}  // namespace kv::platform::qt
