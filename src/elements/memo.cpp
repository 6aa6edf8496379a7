/*
 * Creates the memo control inside the given parent window and fills it once with the given text.
 * The THIWin base takes ownership of it through attach, while a plain pointer is kept for reading
 * the text.
 */
#include "elements/memo.h"

namespace kv {

THIMemo::THIMemo(std::string name, platform::Services& services, platform::Window& parent,
                 const platform::ControlSettings& settings, const std::string& strings)
    : THIWin(std::move(name), services, settings), strings_(strings) {
    auto memo = parent.createMemo(settings);
    memo->setText(strings);
    // The pointer has to be taken before the unique_ptr is moved into attach.
    memo_ = memo.get();
    attach(std::move(memo));
}

void THIMemo::describe(SettingsWriter& out) const {
    THIWin::describe(out);
    out.text("Strings", strings_);
}

}  // namespace kv
