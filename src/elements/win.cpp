/*
 * Handles the two inputs shared by windowed elements, doEnabled and doWidth, and passes any other
 * point to handleInput, which does nothing here. describe writes the shared control settings, and
 * describeFont writes a font in the same form for other elements.
 */
#include "elements/win.h"

#include "core/dispatcher.h"

namespace kv {

THIWin::THIWin(std::string name, platform::Services& services, const platform::ControlSettings& settings)
    : Element(std::move(name)), services_(services), settings_(settings) {}

void THIWin::handle(int point, TData& value, std::uint16_t index) {
    if (point == kDoEnabled) {
        // Only an Integer 0 disables; any other value, a Real 0.0 or a string included, enables.
        const bool disable = value.kind() == DataKind::Integer && value.intValue() == 0;
        // The input is ignored while no control is attached.
        if (control_) control_->setEnabled(!disable);
        return;
    }
    if (point == kDoWidth) {
        if (control_) {
            // Only the width changes; left, top and height stay as the control has them, and
            // resized runs after the new rectangle is set.
            platform::Rect r = control_->rect();
            r.width = value.toInteger();
            control_->setRect(r);
            resized();
        }
        return;
    }
    handleInput(point, value, index);
}

void THIWin::handleInput(int, TData&, std::uint16_t) {}


void THIWin::describe(SettingsWriter& out) const {
    out.integer("Left", settings_.rect.left);
    out.integer("Top", settings_.rect.top);
    out.integer("Width", settings_.rect.width);
    out.integer("Height", settings_.rect.height);
    out.color("Color", static_cast<std::uint32_t>(settings_.color));
    describeFont(out, "Font", settings_.font);
    out.integer("Visible", settings_.visible ? 1 : 0);
    out.integer("Enabled", settings_.enabled ? 1 : 0);
    // AccessibleName is written only when it is set, so an empty name leaves no entry.
    if (!settings_.accessibleName.empty()) out.text("AccessibleName", settings_.accessibleName);
}

void describeFont(SettingsWriter& out, std::string_view name, const platform::Font& font) {
    out.font(name, font.face, font.points, font.style, static_cast<std::uint32_t>(font.color), font.charset);
}

}  // namespace kv
