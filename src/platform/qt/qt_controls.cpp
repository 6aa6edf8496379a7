#include "platform/qt/qt_controls.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QShortcut>

#include <utility>

#include "platform/qt/qt_convert.h"
#include "platform/qt/qt_window.h"

namespace kv::platform::qt {

namespace {
// Windows line breaks as Qt's.
QString plainLines(const Bytes& text) {
    QString s = toQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

// Holds a read-only text and makes its editor only when it is first shown:
// an editor is costly to make (its document, layout and fonts), and the
// memos of the information windows stay hidden until asked for.
class MemoHolder : public QWidget {
public:
    using QWidget::QWidget;

    void setText(QString text) {
        text_ = std::move(text);
        if (edit_) edit_->setPlainText(text_);
    }
    void setEditorName(const QString& name) {
        if (edit_) edit_->setAccessibleName(name);
    }
    QPlainTextEdit* editor() const { return edit_; }

protected:
    void showEvent(QShowEvent* event) override {
        makeEditor();
        QWidget::showEvent(event);
    }
    void resizeEvent(QResizeEvent*) override {
        if (edit_) edit_->setGeometry(rect());
    }

private:
    void makeEditor() {
        if (edit_) return;
        // Font and colours come from the holder.
        edit_ = new QPlainTextEdit(this);
        edit_->setReadOnly(true);
        edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit_->setAccessibleName(accessibleName());
        edit_->setGeometry(rect());
        edit_->setPlainText(text_);
        setFocusProxy(edit_);
        edit_->show();
    }

    QString text_;
    QPlainTextEdit* edit_ = nullptr;
};

// ---------------------------------------------------------------- base

QtControl::QtControl(QWidget* widget, const ControlSettings& s) : widget_(widget) {
    widget->setFont(toQFont(s.font));
    widget->setGeometry(s.rect.left, s.rect.top, s.rect.width, s.rect.height);
    widget->setEnabled(s.enabled);
    widget->setVisible(s.visible);
    if (!s.accessibleName.empty()) widget->setAccessibleName(toQString(s.accessibleName));
}

QtControl::~QtControl() { delete widget_.data(); }

void QtControl::setEnabled(bool enabled) {
    if (!widget_) return;
    auto* window = dynamic_cast<WindowWidget*>(widget_->window());
    if (enabled || !window) {
        widget_->setEnabled(enabled);
        return;
    }
    // A control greyed while it has the focus keeps it (see WindowWidget).
    const QScopedValueRollback hold(window->holdFocus, true);
    widget_->setEnabled(false);
}

bool QtControl::isEnabled() const { return widget_ && widget_->isEnabledTo(widget_->parentWidget()); }

void QtControl::setVisible(bool visible) {
    if (widget_) widget_->setVisible(visible);
}

// Visible as far as the control goes: a control of a hidden window counts as visible.
bool QtControl::isVisible() const { return widget_ && !widget_->isHidden(); }

void QtControl::setRect(Rect r) {
    if (widget_) widget_->setGeometry(r.left, r.top, r.width, r.height);
}

Rect QtControl::rect() const {
    if (!widget_) return {};
    const QRect g = widget_->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void QtControl::setAccessibleName(const Bytes& name) {
    // Qt tells a screen reader of the change itself.
    if (widget_) widget_->setAccessibleName(toQString(name));
}

void QtControl::setColors(QPalette::ColorRole background, Color backgroundColor, QPalette::ColorRole text,
                          Color textColor) {
    QPalette p = widget_->palette();
    p.setColor(background, toQColor(backgroundColor));
    // A disabled control keeps the style's grey text.
    p.setColor(QPalette::Active, text, toQColor(textColor));
    p.setColor(QPalette::Inactive, text, toQColor(textColor));
    widget_->setPalette(p);
}

// ---------------------------------------------------------------- label

QtLabel::QtLabel(QWidget* parent, const ControlSettings& s, const Bytes& text, bool autoSize)
    : QtControl(new QLabel(parent), s), label_(static_cast<QLabel*>(widget())), autoSize_(autoSize) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setWordWrap(!autoSize);
    label_->setFrameShape(QFrame::NoFrame);
    label_->setMargin(0);
    label_->setIndent(0);
    label_->setAutoFillBackground(true);
    setColors(QPalette::Window, s.color, QPalette::WindowText, s.font.color);
    setText(text);
}

void QtLabel::setText(const Bytes& text) {
    text_ = text;
    const QString shown = plainLines(text);
    label_->setText(shown);
    if (autoSize_) {
        const QFontMetrics fm(label_->font());
        QString oneLine = shown;
        oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
        label_->resize(fm.horizontalAdvance(oneLine) + 1, fm.height() + 1);
    }
}

// ---------------------------------------------------------------- button

QtButton::QtButton(QWidget* parent, const ControlSettings& s, const Bytes& caption)
    : QtControl(new QPushButton(toQString(caption), parent), s) {
    auto* button = static_cast<QPushButton*>(widget());
    button->setAutoDefault(false);
    button->setDefault(false);
    setColors(QPalette::Button, s.color, QPalette::ButtonText, s.font.color);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (onClick_) onClick_();
    });
}

void QtButton::setAccessKeys(const Bytes& keys) {
    auto* button = static_cast<QPushButton*>(widget());
    for (QShortcut* old : button->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) delete old;
    for (char key : keys) {
        // Qt names a letter's key by its capital, whatever the case typed.
        const QString text = toQString(Bytes(1, key)).toUpper();
        if (text.size() != 1) continue;
        const int code = text.at(0).unicode();
        QList<QKeySequence> sequences{QKeySequence(code)};
        if (code >= Qt::Key_0 && code <= Qt::Key_9)
            sequences << QKeySequence(QKeyCombination(Qt::KeypadModifier, static_cast<Qt::Key>(code)));
        for (const QKeySequence& sequence : sequences) {
            auto* shortcut = new QShortcut(sequence, button);
            shortcut->setContext(Qt::WindowShortcut);
            // A held key answers once.
            shortcut->setAutoRepeat(false);
            // The path of a mouse click; click() does nothing for a disabled button.
            QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        }
    }
}

// ---------------------------------------------------------------- combo box

namespace {
// A drop-down list that keeps the letters typed while it has the focus: a
// letter picks the next item after the selected one that starts with it (in
// either case, going round to the first), each letter a search of its own,
// and a window shortcut on the same key gives way. Digits and keys with Ctrl
// or Alt stay shortcuts; a greyed list takes no key.
class ChoiceBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && isEnabled() && typesLetter(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QComboBox::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!typesLetter(*event)) {
            QComboBox::keyPressEvent(event);
            return;
        }
        const int n = count();
        for (int step = 1; step <= n; ++step) {
            const int i = (currentIndex() + step + n) % n;
            if (itemText(i).startsWith(event->text(), Qt::CaseInsensitive)) {
                setCurrentIndex(i);
                break;
            }
        }
        event->accept();
    }

private:
    static bool typesLetter(const QKeyEvent& key) {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key.text();
        return text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() && !text.at(0).isDigit();
    }
};
}  // namespace

QtComboBox::QtComboBox(QWidget* parent, const ControlSettings& s)
    : QtControl(new ChoiceBox(parent), s), box_(static_cast<QComboBox*>(widget())) {
    box_->setEditable(false);
    setColors(QPalette::Button, s.color, QPalette::ButtonText, s.font.color);
    setColors(QPalette::Base, s.color, QPalette::Text, s.font.color);
    setColors(QPalette::Window, s.color, QPalette::WindowText, s.font.color);
    // The drop-down list is a window of its own: palettes do not reach it by themselves.
    box_->view()->window()->setPalette(box_->palette());
    box_->view()->setPalette(box_->palette());
    // Only a change of the selection by the user is reported (picking the
    // selected item again is none), through the event queue after the change.
    QObject::connect(box_, &QComboBox::currentIndexChanged, box_, [this](int index) {
        if (programChanges_ || index < 0) return;
        QMetaObject::invokeMethod(
            box_,
            [this, index] {
                if (onSelect_) onSelect_(index);
            },
            Qt::QueuedConnection);
    });
}

void QtComboBox::clear() {
    const QScopedValueRollback quiet(programChanges_, true);
    box_->clear();
}

void QtComboBox::append(const Bytes& item) {
    const QScopedValueRollback quiet(programChanges_, true);
    const bool none = box_->currentIndex() < 0;
    // The item keeps its own bytes: a name that was no UTF-8 on disk may
    // hold a byte that no character stands for (0x98), and only these bytes
    // lead back to its file.
    box_->addItem(toQString(item), QByteArray(item.data(), static_cast<qsizetype>(item.size())));
    // QComboBox selects the first item of an empty list; the list box does not.
    if (none) box_->setCurrentIndex(-1);
}

int QtComboBox::count() const { return box_->count(); }

int QtComboBox::selectedIndex() const { return box_->currentIndex(); }

Bytes QtComboBox::itemText(int index) const {
    if (index < 0 || index >= box_->count()) return {};
    const QByteArray bytes = box_->itemData(index).toByteArray();
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// ---------------------------------------------------------------- hidden list

QtHiddenList::QtHiddenList(QWidget* parent, const ControlSettings& s)
    : QtControl(new QWidget(parent), s), visible_(s.visible) {
    widget()->hide();
}

// ---------------------------------------------------------------- memo

QtMemo::QtMemo(QWidget* parent, const ControlSettings& s)
    : QtControl(new MemoHolder(parent), s), holder_(static_cast<MemoHolder*>(widget())) {
    setColors(QPalette::Base, s.color, QPalette::Text, s.font.color);
    // The selection stays visible when the memo loses the focus.
    QPalette p = holder_->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    holder_->setPalette(p);
}

void QtMemo::setText(const Bytes& text) {
    text_ = text;
    holder_->setText(plainLines(text));
}

void QtMemo::setAccessibleName(const Bytes& name) {
    QtControl::setAccessibleName(name);
    holder_->setEditorName(toQString(name));
}

QPlainTextEdit* QtMemo::editor() const { return holder_->editor(); }

}  // namespace kv::platform::qt
