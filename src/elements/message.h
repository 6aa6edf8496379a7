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
    // The buttons of the box, by their stored code.
    enum class ButtonSet : std::uint8_t {
        Ok = 0,
        OkCancel = 1,
        YesNo = 2,
        YesNoCancel = 3,
        RetryCancel = 4,
        AbortRetryIgnore = 5,
    };

    struct Settings {
        std::string message;  // empty: the event's value, as text
        std::string caption;
        ButtonSet buttons = ButtonSet::Ok;
        platform::BoxIcon icon = platform::BoxIcon::None;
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
