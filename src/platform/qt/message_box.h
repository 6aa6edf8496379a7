#pragma once

#include <QString>
#include <functional>

#include "platform/services.h"

class QMessageBox;
class QWidget;

namespace kv::platform::qt {

// Shows a modal box and returns the code of the button that closed it
// (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). With an owner the
// box is modal to that window, without one to the whole program.
// `buttons`: 0 OK; 1 OK, Cancel; 2 Yes, No; 3 Yes, No, Cancel; 4 Retry, Cancel;
// 5 Abort, Retry, Ignore. `defaultButton` counts the buttons from 0.
int showMessageBox(QWidget* owner, const QString& caption, const QString& text, int buttons, BoxIcon icon,
                   int defaultButton);

// For tests: called with every box once its loop runs; it is expected to
// close the box (click a button, or reject it). Empty: the user answers.
void setMessageBoxHook(std::function<void(QMessageBox&)> hook);

}  // namespace kv::platform::qt
