/*
 * Builds the parts both information windows share and keeps them in one owning list. makeWindow
 * has to run before makeText, because the memo is made inside that window and joins its
 * dispatcher. Both helpers return a raw pointer that stays valid for as long as the scheme lives.
 */
#include "schemes/info/info_window.h"

#include "core/cp1251.h"
#include "elements/main_form.h"
#include "elements/memo.h"

namespace kv {

// Popping from the back destroys the elements last-first, so each memo goes before the window that
// holds it.
InfoWindowScheme::~InfoWindowScheme() {
    while (!elements_.empty()) elements_.pop_back();
}

THIMainForm* InfoWindowScheme::makeWindow(std::string name, platform::Services& services, THIMainForm& owner,
                                          platform::Rect rect) {
    platform::WindowSettings w;
    w.rect = rect;
    // Every window made here gets this caption, the licence window included.
    w.caption = "Помощь"_cp1251;
    w.color = platform::systemColor(15);
    w.font = {"MS Sans Serif", 8, 0, 0, 1};
    w.sizeable = true;
    // The program has no icon of this name, so the window shows the main
    // window's icon.
    w.icon = "ASMA";
    // The owner is passed as the parent, so the window is a secondary window of the main form.
    auto window = std::make_unique<THIMainForm>(std::move(name), services, w, &owner);
    THIMainForm* raw = window.get();
    raw->join(owner.dispatcher());
    elements_.push_back(std::move(window));
    return raw;
}

THIMemo* InfoWindowScheme::makeText(std::string name, platform::Services& services, THIMainForm& window, int width,
                                    int height, std::string_view textResource) {
    platform::ControlSettings s;
    s.rect = {0, 0, width, height};
    s.color = 0x00F0FBFF;                             // cream
    s.font = {"MS Sans Serif", 8, 0, 0x00800000, 1};  // navy letters
    auto memo = std::make_unique<THIMemo>(std::move(name), services, window.window(), s,
                                          platform::textResource(services, textResource));
    THIMemo* raw = memo.get();
    raw->join(window.dispatcher());
    elements_.push_back(std::move(memo));
    return raw;
}

}  // namespace kv
