#pragma once

#include <string>

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// A modal message box owned by the main window. doMessage returns after the
// box is closed; then onButton fires with the code of the closing button, and
// after it that button's own output with the event's value.
class THIMessage : public Element {
public:
    struct Settings {
        std::string message;  // empty: the event's value, as text
        std::string caption;
        int buttons = 0;       // 0 OK, 1 OK Cancel, 2 Yes No, 3 Yes No Cancel, 4 Retry Cancel, 5 Abort Retry Ignore
        int icon = 0;          // 0 none, 1 stop, 2 question, 3 exclamation, 4 information
        int defaultButton = 0;
    };
    THIMessage(std::string name, platform::Services& services, platform::Window* owner, Settings settings);

    InputRef doMessage() { return input(0, "doMessage"); }
    Output onButton{this, "onButton"};
    // One per button code: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
    Output onOK{this, "onOK"}, onCancel{this, "onCancel"}, onAbort{this, "onAbort"}, onRetry{this, "onRetry"},
        onIgnore{this, "onIgnore"}, onYes{this, "onYes"}, onNo{this, "onNo"};
    DataInput Message{this, "Message"}, Caption{this, "Caption"}, Buttons{this, "Buttons"}, Icon{this, "Icon"},
        DefaultButton{this, "DefaultButton"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    platform::Services& services_;
    platform::Window* owner_;
    Settings s_;
};

}  // namespace kv
