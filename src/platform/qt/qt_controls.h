#pragma once
// The standard controls of a window's client area. Each wrapper owns its
// widget: destroying the wrapper removes the widget from the window.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/services.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kv::platform::qt {

class QtControl : public virtual Control {
public:
    // Applies the shared settings (place, font, enabled, visible) to `widget`.
    QtControl(QWidget* widget, const ControlSettings& s);
    ~QtControl() override;
    QtControl(const QtControl&) = delete;
    QtControl& operator=(const QtControl&) = delete;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setRect(Rect r) override;
    Rect rect() const override;
    void setAccessibleName(const Bytes& name) override;

    QWidget* widget() const { return widget_; }

protected:
    // Paints `background` and `text` roles of the widget in the control's
    // colour and its font's colour.
    void setColors(QPalette::ColorRole background, Color backgroundColor, QPalette::ColorRole text, Color textColor);

private:
    QPointer<QWidget> widget_;
};

// Plain text, top-left, wrapped at the label's width; an auto-size label
// takes its one-line text's size plus one pixel each way.
class QtLabel : public QtControl, public Label {
public:
    QtLabel(QWidget* parent, const ControlSettings& s, const Bytes& text, bool autoSize);
    void setText(const Bytes& text) override;
    Bytes text() const override { return text_; }

private:
    QLabel* label_;
    Bytes text_;
    bool autoSize_;
};

class QtButton : public QtControl, public Button {
public:
    QtButton(QWidget* parent, const ControlSettings& s, const Bytes& caption);
    void setOnClick(std::function<void()> handler) override { onClick_ = std::move(handler); }
    // Window shortcuts of the button: they match only while it is enabled and
    // visible and its window is the active one (not while a modal box is open),
    // and a letter not while a drop-down list that takes it has the focus.
    void setAccessKeys(const Bytes& keys) override;

private:
    std::function<void()> onClick_;
};

// A drop-down list the user can only choose from. Appending to an empty list
// selects nothing; a change of the selection by the user (a pick in the
// dropped-down list, an arrow key, a typed letter) is reported through the
// event queue. While it has the focus it keeps the letters typed.
class QtComboBox : public QtControl, public ComboBox {
public:
    QtComboBox(QWidget* parent, const ControlSettings& s);
    void clear() override;
    void append(const Bytes& item) override;
    int count() const override;
    int selectedIndex() const override;
    Bytes itemText(int index) const override;
    void setOnSelect(std::function<void(int)> handler) override { onSelect_ = std::move(handler); }

private:
    QComboBox* box_;
    std::function<void(int)> onSelect_;
    bool programChanges_ = false;  // set while the program changes the items
};

// A list that holds strings for the scheme and is never shown.
class QtHiddenList : public QtControl {
public:
    QtHiddenList(QWidget* parent, const ControlSettings& s);
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }

private:
    bool visible_;
};

class MemoHolder;

// Read-only text with a vertical scroll bar, wrapped at its width. Its editor
// is made when it is first shown.
class QtMemo : public QtControl, public Memo {
public:
    QtMemo(QWidget* parent, const ControlSettings& s);
    void setText(const Bytes& text) override;
    Bytes text() const override { return text_; }
    void setAccessibleName(const Bytes& name) override;
    // Nothing until the memo was first shown.
    QPlainTextEdit* editor() const;

private:
    MemoHolder* holder_;
    Bytes text_;
};

}  // namespace kv::platform::qt
