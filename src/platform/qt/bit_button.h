#pragma once

#include <QAbstractButton>
#include <functional>

#include "platform/qt/qt_controls.h"

namespace kv::platform::qt {

// A flat button that draws itself: its face, a thin frame at rest, a raised
// edge under the mouse, a sunken edge while pressed, and a one-line caption.
class FlatButton : public QAbstractButton {
public:
    FlatButton(QWidget* parent, const ControlSettings& s, const BitButtonSettings& b);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor face_;
    QColor frame_;
    QColor captionColor_;
};

class QtBitButton : public QtControl, public BitButton {
public:
    QtBitButton(QWidget* parent, const ControlSettings& s, const BitButtonSettings& b);
    void setOnClick(std::function<void()> handler) override { onClick_ = std::move(handler); }

private:
    std::function<void()> onClick_;
};

}  // namespace kv::platform::qt
