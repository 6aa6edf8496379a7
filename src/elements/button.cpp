/*
 * Wraps a platform push button. The constructor creates it in the parent, routes its click to
 * click() and sets any access keys before handing it over. Each click fires the stored Data, and
 * describe writes caption, Data and keys.
 */
#include "elements/button.h"

#include "core/dispatcher.h"

namespace kv {

THIButton::THIButton(std::string name, platform::Services& services, platform::Window& parent,
                     const platform::ControlSettings& settings, const std::string& caption, TData data,
                     const std::string& accessKeys)
    : THIWin(std::move(name), services, settings), caption_(caption), data_(std::move(data)), accessKeys_(accessKeys) {
    auto button = parent.createButton(settings, caption);
    button->setOnClick([this] { click(); });
    // Access keys are set only when some are given.
    if (!accessKeys.empty()) button->setAccessKeys(accessKeys);
    attach(std::move(button));
}

void THIButton::click() {
    // The fire is queued through the dispatcher rather than run inside the window system's click
    // callback.
    dispatcher().deliver([this] { fireLast(onClick, data_); });
}

void THIButton::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.text("Caption", caption_);
    out.data("Data", data_);
    // AccessKeys is written only when it is non-empty, matching the constructor.
    if (!accessKeys_.empty()) out.text("AccessKeys", accessKeys_);
}

}  // namespace kv
