#pragma once

#include <QWidget>
#include <functional>

#include "platform/services.h"

namespace kv::platform::qt {

// The main window's menu bar: items on the bar itself, no drop-downs, drawn
// here. An item is highlighted while the mouse is over it or while it is
// selected from the keyboard (F10 or Alt, then Left/Right and Enter).
class MenuStrip : public QWidget {
public:
    static constexpr int kHeight = 19;

    explicit MenuStrip(QWidget* parent);
    void setMenu(const MenuBarSettings& s, std::function<void(int)> onChoose);

    // Keyboard selection: the first item is highlighted and takes the keys.
    void enterKeyboardMode();
    int highlighted() const { return highlighted_; }
    QRect itemRect(int index) const;
    int itemCount() const { return static_cast<int>(items_.size()); }
    QString itemText(int index) const { return items_.value(index); }
    // Chooses an item once the running event is done (a screen reader's "Press").
    void chooseLater(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int itemAt(QPoint p) const;
    void setHighlighted(int index);
    void leaveKeyboardMode();
    // Back to the control that had the focus before the keyboard came here.
    void giveFocusBack(QWidget* widget);
    void choose(int index);

    MenuBarSettings settings_;
    QStringList items_;
    std::vector<int> edges_;  // left edge of each item, then the right edge of the last
    std::function<void(int)> onChoose_;
    QFont font_;
    int highlighted_ = -1;
    int pressed_ = -1;
    bool keyboard_ = false;
    QWidget* focusBefore_ = nullptr;
};

}  // namespace kv::platform::qt
