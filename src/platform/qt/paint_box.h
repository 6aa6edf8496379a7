#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/qt/qt_controls.h"

namespace kv::platform::qt {

// Shows the last picture the scheme painted, at the top-left corner. A
// picture that shows a value tells a screen reader its role and the value
// (see accessibility.h).
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QWidget* parent) : QWidget(parent) {}
    void setPicture(const Image& image);
    // `draw` makes the picture (through setPicture) at the next idle moment
    // or before the first paint, whichever comes first.
    void setPictureLater(std::function<void()> draw);
    std::function<void()> onClick;

    PictureRole role() const { return role_; }
    void setRole(PictureRole role) { role_ = role; }
    double value() const { return value_; }
    double minimum() const { return min_; }
    double maximum() const { return max_; }
    void setValue(double value, double min, double max);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawPending();

    QImage picture_;
    std::function<void()> pendingDraw_;
    bool painting_ = false;
    PictureRole role_ = PictureRole::Picture;
    double value_ = 0, min_ = 0, max_ = 0;
};

class QtPaintBox : public QtControl, public PaintBox {
public:
    QtPaintBox(QWidget* parent, const ControlSettings& s);
    void show(const Image& image) override;
    void showLater(std::function<void()> draw) override;
    void setOnClick(std::function<void()> handler) override;
    void setAccessibleRole(PictureRole role) override { picture_->setRole(role); }
    void setAccessibleValue(double value, double min, double max) override { picture_->setValue(value, min, max); }

private:
    PictureWidget* picture_;
};

}  // namespace kv::platform::qt
