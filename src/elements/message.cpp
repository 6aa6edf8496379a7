/*
 * Shows a modal message box for each doMessage event and reports which button closed it. The text,
 * caption, buttons, icon and default button are each read through the data-read rule, with the
 * stored settings as the fallback. messageBox returns once the box is closed. Then onButton fires
 * with the code, followed by the matching per-button output with the event's original value.
 */
#include "elements/message.h"

#include "core/dispatcher.h"
#include "core/read_rule.h"

namespace kv {

THIMessage::THIMessage(std::string name, platform::Services& services, platform::Window* owner, Settings settings)
    : Element(std::move(name)), services_(services), owner_(owner), s_(std::move(settings)) {}

void THIMessage::handle(int, TData& value, std::uint16_t) {
    // The value is copied as it arrived, because the reads below get value by reference.
    const TData incoming = value;
    const std::string text = readString(Message, s_.message, value);
    const std::string caption = readString(Caption, s_.caption, value);
    const int buttons = readInteger(Buttons, static_cast<int>(s_.buttons), value);
    const int icon = readInteger(Icon, static_cast<int>(s_.icon), value);
    const int defaultButton = readInteger(DefaultButton, s_.defaultButton, value);
    // Icon codes 1 to 4 map straight onto BoxIcon; any other code, 0 included, shows no icon.
    const auto sign = icon >= 1 && icon <= 4 ? static_cast<platform::BoxIcon>(icon) : platform::BoxIcon::None;

    const int code = services_.messageBox(owner_, caption, text, buttons, sign, defaultButton);

    fire(onButton, TData::integer(code));
    Output* perButton[] = {&onOK, &onCancel, &onAbort, &onRetry, &onIgnore, &onYes, &onNo};
    // Codes 1 to 7 index perButton from 0, so code 6 (Yes) fires onYes. Any other code fires only
    // onButton.
    if (code >= 1 && code <= 7) fireLast(*perButton[code - 1], incoming);
}

void THIMessage::describe(SettingsWriter& out) const {
    out.text("Message", s_.message);
    out.text("Caption", s_.caption);
    out.integer("Buttons", static_cast<int>(s_.buttons));
    out.integer("Icon", static_cast<int>(s_.icon));
    out.integer("DefaultButton", s_.defaultButton);
}

}  // namespace kv
