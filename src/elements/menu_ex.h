#pragma once

#include "core/element.h"
#include "platform/services.h"

namespace kv {

// The window's menu bar, every item drawn by the program. onClick carries the
// chosen item's 0-based index as an Integer. Items on the bar itself are
// drawn without pictures, so the bar takes no picture list.
class ThiMenuEx : public Element {
public:
    ThiMenuEx(std::string name, platform::Window& window, const platform::MenuBarSettings& settings);

    Output onClick{this, "onClick"};

    void handle(int point, TData& value, std::uint16_t index) override;
    void describe(SettingsWriter& out) const override;

private:
    void choose(int index);

    platform::MenuBarSettings settings_;
};

}  // namespace kv
