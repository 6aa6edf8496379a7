/*
 * Installs the menu bar on the window and turns each item choice into an onClick event that
 * carries the item's index. The bar's callback calls choose, which hands the firing to the
 * dispatcher instead of firing at once. describe writes the items and the drawing colours back as
 * settings.
 */
#include "elements/menu_ex.h"

#include "core/dispatcher.h"
#include "elements/win.h"

namespace kv {

ThiMenuEx::ThiMenuEx(std::string name, platform::Window& window, const platform::MenuBarSettings& settings)
    : Element(std::move(name)), settings_(settings) {
    window.setMenuBar(settings, [this](int index) { choose(index); });
}

void ThiMenuEx::choose(int index) {
    dispatcher().deliver([this, index] { fireLast(onClick, TData::integer(index)); });
}

// The menu has no inputs.
void ThiMenuEx::handle(int, TData&, std::uint16_t) {}

void ThiMenuEx::describe(SettingsWriter& out) const {
    for (std::size_t i = 0; i < settings_.items.size(); ++i)
        out.text("Item" + std::to_string(i + 1), settings_.items[i]);
    describeFont(out, "Font", settings_.font);
    out.color("HighlightTop", static_cast<std::uint32_t>(settings_.highlightTop));
    out.color("HighlightBottom", static_cast<std::uint32_t>(settings_.highlightBottom));
    out.color("FrameColor", static_cast<std::uint32_t>(settings_.frameColor));
    out.color("HighlightText", static_cast<std::uint32_t>(settings_.highlightText));
    out.color("ShadowColor", static_cast<std::uint32_t>(settings_.shadowColor));
}

}  // namespace kv
