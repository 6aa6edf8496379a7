/*
 * Builds a Qt message box from a button-set number, an icon and a default index, runs it modally
 * and turns the Qt button that closed it back into a numeric code. choicesOf pairs each Qt button
 * with its code, in the order the buttons are added, and defaultButton indexes that order. A hook
 * set through setMessageBoxHook is posted to run once the box's event loop starts, so a test can
 * close the box.
 */
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace kv::platform::qt {

namespace {
std::function<void(QMessageBox&)>& hook() {
    static std::function<void(QMessageBox&)> h;
    return h;
}

struct Choice {
    QMessageBox::StandardButton button;
    int code;
};

// The vector's order is the button order that defaultButton counts: buttons 3 with defaultButton 2
// makes Cancel the default. An unknown number gives OK only.
std::vector<Choice> choicesOf(int buttons) {
    constexpr Choice ok{QMessageBox::Ok, 1}, cancel{QMessageBox::Cancel, 2}, abort{QMessageBox::Abort, 3},
        retry{QMessageBox::Retry, 4}, ignore{QMessageBox::Ignore, 5}, yes{QMessageBox::Yes, 6}, no{QMessageBox::No, 7};
    switch (buttons) {
    case 1: return {ok, cancel};
    case 2: return {yes, no};
    case 3: return {yes, no, cancel};
    case 4: return {retry, cancel};
    case 5: return {abort, retry, ignore};
    default: return {ok};
    }
}

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Exclamation: return QMessageBox::Warning;
    case BoxIcon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
}  // namespace

void setMessageBoxHook(std::function<void(QMessageBox&)> h) { hook() = std::move(h); }

int showMessageBox(QWidget* owner, const QString& caption, const QString& text, int buttons, BoxIcon icon,
                   int defaultButton) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(qtIcon(icon));
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    const std::vector<Choice> choices = choicesOf(buttons);
    for (const Choice& c : choices) box.addButton(c.button);
    if (defaultButton >= 0 && defaultButton < static_cast<int>(choices.size()))
        box.setDefaultButton(choices[static_cast<std::size_t>(defaultButton)].button);

    if (hook()) {
        // The lambda keeps its own copy, so it runs the hook as set now even if setMessageBoxHook
        // replaces it before the loop starts.
        auto h = hook();
        // A zero delay fires only once exec() runs its loop; with the box as context, the call is
        // dropped if the box is gone first.
        QTimer::singleShot(0, &box, [&box, h] { h(box); });
    }
    box.exec();

    // Escape and the close button count as the box's escape button (OK for
    // a box with OK only); a box without one cannot be closed that way.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == clicked) return c.code;
    // When no choice matches, a one-button box answers 1 and any other answers 2, the Cancel code,
    // whatever buttons it has.
    return choices.size() == 1 ? 1 : 2;
}

}  // namespace kv::platform::qt
