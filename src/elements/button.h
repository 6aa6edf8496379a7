#pragma once

#include "elements/win.h"

namespace kv {

// A push button; onClick fires a copy of Data for each click of the enabled
// button, by the mouse, Space when it has the focus, or one of its access
// keys (Windows-1251 characters) from anywhere in the window.
class THIButton : public THIWin {
public:
    THIButton(std::string name, platform::Services& services, platform::Window& parent,
              const platform::ControlSettings& settings, const std::string& caption, TData data = {},
              const std::string& accessKeys = {});

    Output onClick{this, "onClick"};

    // What a click of the window system runs.
    void click();

    void describe(SettingsWriter& out) const override;

private:
    std::string caption_;
    TData data_;
    std::string accessKeys_;
};

}  // namespace kv
