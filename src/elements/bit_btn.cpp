/*
 * Wraps a platform bit button. The constructor creates it in the parent, routes its click to
 * click() and hands it to the element. Each click then fires the stored Data, and describe writes
 * the face settings.
 */
#include "elements/bit_btn.h"

#include "core/dispatcher.h"

namespace kv {

THIBitBtn::THIBitBtn(std::string name, platform::Services& services, platform::Window& parent,
                     const platform::ControlSettings& settings, const platform::BitButtonSettings& face, TData data)
    : THIWin(std::move(name), services, settings), face_(face), data_(std::move(data)) {
    auto button = parent.createBitButton(settings, face);
    // The callback captures this, so it calls into this element for as long as the button lives.
    button->setOnClick([this] { click(); });
    attach(std::move(button));
}

void THIBitBtn::click() {
    // The fire is handed to the dispatcher as a task rather than run directly inside the window
    // system's click callback.
    dispatcher().deliver([this] { fireLast(onClick, data_); });
}

void THIBitBtn::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.text("Caption", face_.caption);
    out.color("CaptionColor", static_cast<std::uint32_t>(face_.captionColor));
    out.color("FrameColor", static_cast<std::uint32_t>(face_.frameColor));
    out.text("Hint", face_.hint);
    // Data is written last, after the base settings and the face's caption, colours and hint.
    out.data("Data", data_);
}

}  // namespace kv
